// The RotoKnob scheme in-process: what the knob receives from Draw.

#include "plugins/RotoKnob/zoChildForm_AE9290.h"
#include "plugins/RotoKnob/zoDLL_36CC8B0.h"
#include "tools/previewhost/PreviewHost.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" void __cdecl Draw(const TPropEntry* list, uint32_t reserved, HDC dc);

namespace {

// Background of each fresh bitmap. CountOther counts the pixels that differ from it, so painted
// area is measured by what is no longer this colour. The drawing must not contain it, or the
// counts would fall short.
constexpr COLORREF kMarker = RGB(1, 254, 3);

// Builds a new container for each test and reaches the scheme through the owner of the container's
// child element. Tests then draw through the exported Draw function and read the results back from
// the knob and the form.
class RotoKnobScheme : public testing::Test {
protected:
    RotoKnobScheme()
        : container_(new TClassDLL_36CC8B0()),
          scheme_(static_cast<TClassChildForm_AE9290*>(container_->MultiElement->Child->Owner))
    {
    }

    // Draws list, with the designer's defaults after it, into a fresh bitmap.
    std::unique_ptr<preview::MemoryBitmap> DrawList(preview::PropertyList& list, bool defaults = true)
    {
        // Appended last on purpose: the entry with the lower index wins, so the values a test has
        // put in take precedence over the defaults.
        if (defaults)
            preview::AddRotoKnobDefaults(list);
        // Larger than the sizes drawn, so that painting beyond the expected square shows up in the
        // margin.
        auto bitmap = std::make_unique<preview::MemoryBitmap>(120, 120, kMarker);
        Draw(reinterpret_cast<const TPropEntry*>(list.Entries()), 0, bitmap->DC());
        return bitmap;
    }

    TZORotoKnob& Knob() { return *scheme_->Knob; }
    zo::Control& Form() { return *scheme_->Form->Control; }

    TClassDLL_36CC8B0* container_;  // lives until the process ends, as in the plug-in
    TClassChildForm_AE9290* scheme_;
};

TEST_F(RotoKnobScheme, SchemeExistsWithAHiddenForm)
{
    EXPECT_EQ(scheme_->Inline, InlineCode);
    ASSERT_NE(nullptr, Form().Handle());
    EXPECT_FALSE(IsWindowVisible(Form().Handle()));
    EXPECT_EQ(Form().Handle(), GetParent(Knob().Control->Handle()));
}

TEST_F(RotoKnobScheme, PaintsASquareOfTheWidthAtTheOrigin)
{
    preview::PropertyList list;
    list.AddInteger("Width", 80);
    list.AddInteger("Height", 40);
    auto bitmap = DrawList(list);
    // All 6400 pixels of the square must be painted. The two checks that follow cover the rest of
    // the 120 by 120 bitmap, the strip to the right and the one below.
    EXPECT_EQ(80 * 80, bitmap->CountOther(RECT{0, 0, 80, 80}, kMarker));
    EXPECT_EQ(0, bitmap->CountOther(RECT{80, 0, 120, 120}, kMarker));
    EXPECT_EQ(0, bitmap->CountOther(RECT{0, 80, 80, 120}, kMarker));
    // The hubs resize the form only; the knob is squared by its own input.
    RECT client{};
    GetClientRect(Form().Handle(), &client);
    EXPECT_EQ(80, client.right);
    EXPECT_EQ(40, client.bottom);
}

TEST_F(RotoKnobScheme, ValuesArriveResolvedAndUnclamped)
{
    preview::PropertyList list;
    list.AddInteger("Color", static_cast<int32_t>(0xFF00000F));
    list.AddInteger("PointerColor", RGB(64, 128, 192));
    list.AddInteger("Position", 150);
    list.AddInteger("TickSize", 3);
    DrawList(list);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), Knob().FaceColor());
    // The expected value is what taking 128 off each channel with a floor of 0 gives: 64 and 128
    // become 0, and 192 becomes 64.
    EXPECT_EQ(RGB(0, 0, 64), Knob().DimPointerColor());
    EXPECT_EQ(150, Knob().CurrentPosition());
    EXPECT_EQ(12, Knob().TickLength());

    preview::PropertyList red;
    // A colour value holds red in its low byte, so 0x000000FF is pure red. The second Draw must
    // also replace the system colour left by the first.
    red.AddInteger("Color", 0x000000FF);
    DrawList(red);
    EXPECT_EQ(RGB(255, 0, 0), Knob().FaceColor());
}

TEST_F(RotoKnobScheme, NamesFoldAsciiCaseAndTheLowerIndexWins)
{
    preview::PropertyList list;
    // With its trailing space this is another name and must not supply 77. Of the two real
    // matches, 20 stands before 30, and both stand before the appended defaults.
    list.AddInteger("Position ", 77);
    list.AddInteger("POSITION", 20);
    list.AddInteger("position", 30);
    list.AddInteger("pointercolor", RGB(0, 200, 0));
    DrawList(list);
    EXPECT_EQ(20, Knob().CurrentPosition());
    EXPECT_EQ(RGB(0, 200, 0), Knob().DrawPointerColor());
}

TEST_F(RotoKnobScheme, MissingNamesKeepTheKnobsValues)
{
    // The first Draw gives the knob a known position. The second has to leave the defaults out,
    // because an appended Position would overwrite the 30 that is to survive. The new width still
    // takes effect, giving 70 by 70 painted pixels.
    preview::PropertyList first;
    first.AddInteger("Position", 30);
    first.AddInteger("Width", 50);
    DrawList(first);

    // The list ends after Width: no other name is there to be found.
    preview::PropertyList partial;
    partial.AddInteger("Width", 70);
    auto bitmap = DrawList(partial, false);
    EXPECT_EQ(30, Knob().CurrentPosition());
    EXPECT_EQ(70 * 70, bitmap->CountOther(RECT{0, 0, 70, 70}, kMarker));
}

}  // namespace
