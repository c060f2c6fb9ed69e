// The RotoKnob build's preview input: doDraw applies a preview record and
// paints the knob straight into the record's device context.
#include "KnobFixture.h"

namespace {

// Runs a knob through doDraw with a preview record and checks the result both in the knob's own
// state and in the pixels of a host bitmap. PluginKnob builds the knob, Draw hands it the record,
// and the painting test reads the host back once GDI has finished. The host starts magenta, so
// pixels the knob left alone can be counted.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

struct PreviewTest : KnobTest {
    // The hidden form's knob as the plug-in builds it.
    TZORotoKnob& PluginKnob()
    {
        KnobValues s;
        s.Left = s.Top = 0;
        s.Color = 0xFF00000F;
        s.TickColor = 0x808080;
        s.TickSize = 7;
        s.ButtonEdge = 20;
        s.Position = 50;
        return MakeKnob(s);
    }

    static void Draw(TZORotoKnob& knob, const TRotoKnobPreview& preview)
    {
        TData data;
        MakeNull(data);
        // The record travels as its address in the integer field, so it has to stay alive until
        // doDraw returns.
        data.IntValue = static_cast<int32_t>(reinterpret_cast<uintptr_t>(&preview));
        knob.doDraw(data, 0);
    }
};

TEST_F(PreviewTest, InitLeavesThePositionToThePreview)
{
    // The knob was given Position 50, so 0 shows that building it did not apply that value.
    EXPECT_EQ(0, PluginKnob().CurrentPosition());
}

TEST_F(PreviewTest, PaintsASquareOfTheRecordsWidthIntoTheDC)
{
    TZORotoKnob& knob = PluginKnob();
    zo::DibBitmap host(120, 120, 32);
    host.Fill(kMagenta);
    TRotoKnobPreview preview{host.DC(), 80, 40, RGB(0xC0, 0xDC, 0xC0), 100, 0, 150, 0x808080, 3,
                             RGB(64, 128, 192), psDot, 40, 20};
    Draw(knob, preview);
    // GDI may batch drawing, and the checks read the bitmap's memory directly, so pending calls
    // must finish first.
    GdiFlush();

    EXPECT_EQ(80, knob.Control->Width());
    EXPECT_EQ(80, knob.Control->Height());
    EXPECT_EQ(150, knob.CurrentPosition()) << "taken unclamped";
    EXPECT_TRUE(Log.Values.empty()) << "and without the position event";
    EXPECT_EQ(RGB(0, 0, 64), knob.DimPointerColor());
    EXPECT_EQ(12, knob.TickLength());
    EXPECT_EQ(KnobRadius(80, 80, 12), knob.Radius());
    EXPECT_EQ(320, knob.WorkBitmap().Width());
    EXPECT_EQ(11u, knob.Ticks().size());

    auto at = [&](int x, int y) {
        const uint8_t* p = host.ScanLine(y) + 4 * x;
        return RGB(p[2], p[1], p[0]);
    };
    int outside = 0, inside = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            (x < 80 && y < 80 ? inside : outside) += at(x, y) == kMagenta;
    EXPECT_EQ(0, inside) << "the whole 80 x 80 square is painted";
    EXPECT_EQ(120 * 120 - 80 * 80, outside) << "nothing beyond it";
    const POINT c = KnobCentre(knob.DialSize());
    EXPECT_EQ(RGB(0xC0, 0xDC, 0xC0), at(c.x / 4, c.y / 4));
    // The pointer shows 150 where the linear formula puts it, in PointerColor.
    const int32_t r = KnobInnerRadius(knob.Radius(), 20);
    // Dial geometry is in work bitmap pixels, 320 for 80, hence the division by 4 below. With r =
    // 100 the dot sits at 100 - 4000 / 200 = 80 from the centre.
    const POINT dot = PointOnCircle(DialAngle(150, 0, 100), c, r - 40 * r / 200);
    EXPECT_EQ(RGB(64, 128, 192), at(dot.x / 4, dot.y / 4));

    // A smaller preview resizes the surfaces again.
    host.Fill(kMagenta);
    preview.Width = 60;
    preview.Position = 0;
    Draw(knob, preview);
    GdiFlush();
    EXPECT_EQ(240, knob.WorkBitmap().Width());
    EXPECT_NE(kMagenta, at(59, 59));
    EXPECT_EQ(kMagenta, at(60, 59));
    EXPECT_EQ(kMagenta, at(59, 60));
}

}  // namespace
