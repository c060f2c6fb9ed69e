// The RotoKnob build's preview input keeps the face of the last preview when
// the values it is made from did not change. Whatever the order of previews,
// each picture must be the one a knob that never saw the earlier ones paints.
#include "knob/KnobFixture.h"

#include <vector>

namespace {

constexpr COLORREF kMarker = RGB(1, 254, 3);

const TRotoKnobPreview kBase{nullptr, 60, 60, RGB(0xD4, 0xD0, 0xC8), 100, 0, 30, 0x808080, 7,
                             RGB(255, 0, 0), psTriangle, 30, 20};

struct Variation {
    const char* name;
    void (*apply)(TRotoKnobPreview&);
};

const Variation kVariations[] = {
    {"same values", [](TRotoKnobPreview&) {}},
    {"position", [](TRotoKnobPreview& p) { p.Position = 77; }},
    {"pointer colour", [](TRotoKnobPreview& p) { p.PointerColor = RGB(0, 0, 255); }},
    {"pointer shape", [](TRotoKnobPreview& p) { p.PointerShape = psDot; }},
    {"no pointer", [](TRotoKnobPreview& p) { p.PointerShape = 5; }},
    {"pointer size", [](TRotoKnobPreview& p) { p.PointerSize = 60; }},
    {"colour", [](TRotoKnobPreview& p) { p.Color = RGB(0x0A, 0x24, 0x6A); }},
    {"tick colour", [](TRotoKnobPreview& p) { p.TickColor = RGB(255, 255, 0); }},
    {"tick size", [](TRotoKnobPreview& p) { p.TickSize = 3; }},
    {"button edge", [](TRotoKnobPreview& p) { p.ButtonEdge = 45; }},
    {"range", [](TRotoKnobPreview& p) { p.Min = -50, p.Max = 50; }},
    {"width", [](TRotoKnobPreview& p) { p.Width = p.Height = 90; }},
    {"height only", [](TRotoKnobPreview& p) { p.Height = 40; }},
};

class KnobPreviewEquality : public KnobTest {
protected:
    TZORotoKnob& PluginKnob()
    {
        KnobValues s;
        s.Left = s.Top = 0;
        s.Color = 0xFF00000F;
        s.TickColor = 0x808080;
        s.TickSize = 7;
        s.ButtonEdge = 20;
        s.TabOrder = -1;  // no focus frame over the marker below
        return MakeKnob(s);
    }

    // The picture doDraw paints into a fresh 100 x 100 DC.
    static std::vector<uint32_t> Draw(TZORotoKnob& knob, TRotoKnobPreview preview)
    {
        zo::DibBitmap host(100, 100, 32);
        host.Fill(RGB(255, 0, 255));
        preview.DC = host.DC();
        TData data;
        MakeNull(data);
        data.IntValue = static_cast<int32_t>(reinterpret_cast<uintptr_t>(&preview));
        knob.doDraw(data, 0);
        GdiFlush();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                pixels.push_back(reinterpret_cast<const uint32_t*>(host.ScanLine(y))[x] & 0xFFFFFF);
        return pixels;
    }

    // Paints kMarker into the face's top-left 4 x 4 work units: the focus
    // strip is restored from the face on every paint, so the marker shows in
    // pixel (0, 0) for as long as the face is not rendered again.
    static void MarkFace(TZORotoKnob& knob)
    {
        auto& face = const_cast<zo::DibBitmap&>(knob.FaceBitmap());
        face.Flush();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                reinterpret_cast<uint32_t*>(face.ScanLine(y))[x] =
                    GetBValue(kMarker) | GetGValue(kMarker) << 8 | GetRValue(kMarker) << 16;
    }

    static uint32_t Marker() { return GetBValue(kMarker) | GetGValue(kMarker) << 8 | GetRValue(kMarker) << 16; }
};

TEST_F(KnobPreviewEquality, EachPreviewAfterAnotherMatchesAFreshKnob)
{
    TZORotoKnob& knob = PluginKnob();
    for (const Variation& v : kVariations) {
        SCOPED_TRACE(v.name);
        TRotoKnobPreview changed = kBase;
        v.apply(changed);
        const std::vector<uint32_t> fresh = Draw(PluginKnob(), changed);
        Draw(knob, kBase);
        EXPECT_EQ(fresh, Draw(knob, changed));
        // And back again.
        EXPECT_EQ(Draw(PluginKnob(), kBase), Draw(knob, kBase));
    }
}

TEST_F(KnobPreviewEquality, OnlyValuesOfTheFaceRenderItAgain)
{
    for (const Variation& v : kVariations) {
        SCOPED_TRACE(v.name);
        TZORotoKnob& knob = PluginKnob();
        TRotoKnobPreview changed = kBase;
        v.apply(changed);
        Draw(knob, kBase);
        MarkFace(knob);
        // The knob stays square by its width: a new height alone changes nothing.
        const bool faceValue = changed.Color != kBase.Color || changed.TickColor != kBase.TickColor ||
                               changed.TickSize != kBase.TickSize || changed.ButtonEdge != kBase.ButtonEdge ||
                               changed.Min != kBase.Min || changed.Max != kBase.Max || changed.Width != kBase.Width;
        const std::vector<uint32_t> picture = Draw(knob, changed);
        EXPECT_EQ(faceValue, picture[0] != Marker());
    }
}

}  // namespace
