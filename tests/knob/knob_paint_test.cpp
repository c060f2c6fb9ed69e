// Pixels of real paints of the knob's window, and handle probes over many
// paints and recolours.
#include "KnobFixture.h"

#include "common/HandleProbe.h"

#include <cmath>

namespace {

// These are compared with exact pixels, so they must stay equal to the colours that the form and
// the default knob really paint with. As COLORREF values they have red in the lowest byte.
constexpr COLORREF kBackground = 0xD4D0C8;
constexpr COLORREF kFace = 0xC0DCC0;
constexpr COLORREF kPointer = RGB(0, 255, 0);
// The pointer colour without the focus: each channel less 128, stopping at 0.
constexpr COLORREF kDimPointer = RGB(0, 127, 0);

// The large knob of the test window with a dot big enough to hold whole pixels.
KnobValues DotKnob()
{
    KnobValues s;
    s.Width = 130;
    s.PointerShape = psDot;
    // With an inner radius of 190 the dot's radius is 40 * 190 / 200 = 38 work units, so it is 19
    // window pixels across.
    s.PointerSize = 40;
    s.ButtonEdge = 20;
    s.PointerColor = kPointer;
    return s;
}

// One window pixel is the average of a block of 4 x 4 work units, and the division finds the block
// that holds the point.
POINT Pixel(POINT work) { return POINT{work.x / 4, work.y / 4}; }

// The pixel in the middle of the dot for a position.
POINT DotPixel(const TZORotoKnob& knob, int32_t position)
{
    // Repeats the dot's geometry from the knob's current values. For DotKnob at 50 in 0..100 the
    // centre is 190 - 38 = 152 units above (259, 259), at (259, 107), which is pixel (64, 26).
    const int32_t r = KnobInnerRadius(knob.Radius(), knob.ButtonEdge);
    const int32_t d = knob.PointerSize * r / 200;
    return Pixel(PointOnCircle(DialAngle(position, knob.Min, knob.Max), KnobCentre(knob.DialSize()), r - d));
}

POINT CentrePixel(const TZORotoKnob& knob) { return Pixel(KnobCentre(knob.DialSize())); }

using KnobPaint = KnobTest;

TEST_F(KnobPaint, PointerAt7For12And5OClock)
{
    struct Case {
        int32_t position;
        int dx, dy;  // sign of the pointer's offset from the centre
        const char* where;
    };
    // y grows downwards, so a dy of 1 means below the centre.
    const Case cases[] = {
        {0, -1, 1, "Min at 7 o'clock"},
        {50, 0, -1, "the middle straight up"},
        {100, 1, 1, "Max at 5 o'clock"},
    };
    TZORotoKnob& knob = MakeKnob(DotKnob());
    const POINT c = CentrePixel(knob);
    for (const Case& k : cases) {
        knob.SetPosition(k.position);
        const zotest::WindowPixels pixels = Paint(knob);
        const POINT p = DotPixel(knob, k.position);
        EXPECT_EQ(kDimPointer, pixels.At(p.x, p.y)) << k.where;
        RECT covered = KnobPointerGeometry(psDot, 40, DialAngle(k.position, 0, 100), KnobCentre(knob.DialSize()),
                                           KnobInnerRadius(knob.Radius(), 20)).Rect;
        // PointerRect is the pointer's own rectangle with a margin of one work unit on each side.
        InflateRect(&covered, 1, 1);
        const RECT drawn = knob.PointerRect();
        EXPECT_TRUE(EqualRect(&covered, &drawn)) << k.where;
        // The difference of the two comparisons is -1, 0 or 1. In x two pixels either way still
        // count as the middle.
        EXPECT_EQ(k.dx, (p.x > c.x + 2) - (p.x < c.x - 2)) << k.where;
        EXPECT_EQ(k.dy, (p.y > c.y) - (p.y < c.y)) << k.where;
        // The same knob takes the three positions in turn, so a pointer left over from an earlier
        // one would be found here.
        for (const Case& other : cases) {
            if (other.position == k.position)
                continue;
            const POINT q = DotPixel(knob, other.position);
            EXPECT_NE(kDimPointer, pixels.At(q.x, q.y)) << k.where << ", nothing at " << other.where;
        }
    }
}

TEST_F(KnobPaint, TriangleAndLinePointersPointTheSameWay)
{
    for (uint8_t shape : {psLine, psTriangle}) {
        KnobValues s = DotKnob();
        // 10 + 130 ends before 150, so the two knobs do not overlap.
        s.Left = shape == psLine ? 10 : 150;
        s.PointerShape = shape;
        s.Position = 100;
        TZORotoKnob& knob = MakeKnob(s);
        const zotest::WindowPixels pixels = Paint(knob);
        // Count pointer pixels in each quadrant around the centre.
        const POINT c = CentrePixel(knob);
        // Only pixels that are wholly pointer match the colour exactly; those on its edges are
        // averaged with the face and are not counted.
        int lowerRight = 0, elsewhere = 0;
        for (int y = 0; y < pixels.Height(); ++y)
            for (int x = 0; x < pixels.Width(); ++x)
                if (pixels.At(x, y) == kDimPointer)
                    ++((x > c.x && y > c.y) ? lowerRight : elsewhere);
        EXPECT_GT(lowerRight, 0) << int(shape);
        EXPECT_EQ(0, elsewhere) << int(shape);
    }
}

TEST_F(KnobPaint, FocusBrightensThePointerAndFramesTheKnob)
{
    KnobValues s = DotKnob();
    TZORotoKnob& knob = MakeKnob(s);
    s.Left = 150;
    s.TabOrder = -1;
    TZORotoKnob& untabbed = MakeKnob(s);
    const POINT p = DotPixel(knob, 0);

    const zotest::WindowPixels before = Paint(knob);
    EXPECT_EQ(kDimPointer, before.At(p.x, p.y));
    // The same edge pixel is checked again with the focus, so its colour before the frame is
    // pinned down first.
    EXPECT_EQ(kBackground, before.At(40, 0));

    Focus(knob);
    const zotest::WindowPixels focused = Paint(knob);
    EXPECT_EQ(kPointer, focused.At(p.x, p.y));
    EXPECT_NE(kBackground, focused.At(40, 0)) << "dotted focus frame along the edge";
    EXPECT_NE(kBackground, focused.At(0, 40));
    EXPECT_NE(kBackground, focused.At(129, 90));
    EXPECT_NE(kBackground, focused.At(90, 129));

    // Gives the focus to the knob with the negative tab order, which takes it from the first knob
    // as well.
    Focus(untabbed);
    const zotest::WindowPixels lost = Paint(knob);
    EXPECT_EQ(kDimPointer, lost.At(p.x, p.y));
    const zotest::WindowPixels negative = Paint(untabbed);
    EXPECT_EQ(kPointer, negative.At(p.x, p.y)) << "focused, but a negative tab order";
    // Without a frame both edges look as before the focus came.
    for (int i = 0; i < 130; ++i) {
        for (POINT e : {POINT{i, 0}, POINT{0, i}, POINT{i, 129}, POINT{129, i}}) {
            // A mismatch ends the test here, which avoids up to 1040 messages of the same kind.
            ASSERT_EQ(before.At(e.x, e.y), lost.At(e.x, e.y)) << e.x << "," << e.y;
            ASSERT_EQ(before.At(e.x, e.y), negative.At(e.x, e.y)) << e.x << "," << e.y;
        }
    }
}

TEST_F(KnobPaint, ShapeFiveShowsFaceAndTicksOnly)
{
    KnobValues s = DotKnob();
    s.PointerShape = 5;
    TZORotoKnob& knob = MakeKnob(s);
    const zotest::WindowPixels pixels = Paint(knob);
    // The picture is the cached face, ticks included, reduced.
    const zo::DibBitmap& face = knob.FaceBitmap();
    int differing = 0;
    for (int y = 0; y < 130; ++y) {
        for (int x = 0; x < 130; ++x) {
            unsigned sum[3] = {0, 0, 0};
            // j runs through the 16 work pixels under one window pixel, row j / 4 and column j %
            // 4. The shift by 4 divides by 16 and cuts, as the reduction does, so the match can be
            // exact.
            for (int j = 0; j < 16; ++j)
                for (int ch = 0; ch < 3; ++ch)
                    sum[ch] += face.ScanLine(4 * y + j / 4)[4 * (4 * x + j % 4) + ch];
            differing += pixels.At(x, y) != RGB(sum[2] >> 4, sum[1] >> 4, sum[0] >> 4);
        }
    }
    EXPECT_EQ(0, differing);
    // A black tick at 12 o'clock (value 50), halfway along.
    const POINT c = KnobCentre(knob.DialSize());
    // Halfway along the tick is 239 + 8 units above the centre: 259 - 247 = 12, which is pixel row
    // 3.
    const POINT tick = Pixel(POINT{c.x, c.y - knob.Radius() - knob.TickLength() / 2});
    // The tick need not cover the whole pixel, so the test asks for a dark pixel and not for pure
    // black.
    EXPECT_LT(GetGValue(pixels.At(tick.x, tick.y)), 0x80);
    EXPECT_EQ(kFace, pixels.At(CentrePixel(knob).x, CentrePixel(knob).y));
}

TEST_F(KnobPaint, RecolourBeforeTheFirstPaintChangesTheFirstPicture)
{
    TZORotoKnob& knob = MakeKnob(DotKnob());
    TData blue;
    MakeInteger(blue, 0xFF0000);
    knob.doColor(blue, 0);
    // Before the first paint a recolour merely stores the colour and leaves the face stale;
    // nothing is rendered yet.
    EXPECT_TRUE(knob.FaceBitmap().Empty());
    EXPECT_TRUE(knob.FaceStale());
    const POINT c = CentrePixel(knob);
    EXPECT_EQ(0xFF0000u, Paint(knob).At(c.x, c.y));

    // Once painted, a recolour renders the face at once.
    TData green;
    MakeInteger(green, 0x00FF00);
    // Empties the update region, so that the repaint found below was asked for by the recolour.
    ValidateRect(Wnd(knob), nullptr);
    knob.doColor(green, 0);
    EXPECT_FALSE(knob.FaceStale());
    EXPECT_TRUE(GetUpdateRect(Wnd(knob), nullptr, FALSE));
    EXPECT_EQ(0x00FF00u, Paint(knob).At(c.x, c.y));
}

TEST_F(KnobPaint, SystemColourChangeRendersTheRimAgain)
{
    TZORotoKnob& knob = MakeKnob(DotKnob());
    // Halfway across the rim on the upper-left diagonal: lit by the highlight.
    const int e = KnobFlatTopInset(knob.Radius(), knob.ButtonEdge);
    // For this knob the inset is 48, so (239 - 24) / 1.414 gives 152 and the point is at 259 - 152
    // = 107 in both directions, pixel 26.
    const int along = static_cast<int>((knob.Radius() - e / 2) / std::sqrt(2.0));
    const POINT rim = Pixel(POINT{KnobCentre(knob.DialSize()).x - along, KnobCentre(knob.DialSize()).y - along});
    const COLORREF before = Paint(knob).At(rim.x, rim.y);

    const int index = COLOR_BTNHIGHLIGHT;
    // System colours belong to the whole desktop, so the old value is kept and put back as soon as
    // the second picture is taken, before the comparisons.
    const COLORREF saved = GetSysColor(index);
    const COLORREF blue = RGB(0, 0, 255);
    SetSysColors(1, &index, &blue);
    // Top-level windows hear of the change; the form passes it down to the knob.
    SendMessageW(GetAncestor(Wnd(knob), GA_ROOT), WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_TRUE(knob.FaceStale());
    const COLORREF after = Paint(knob).At(rim.x, rim.y);
    SetSysColors(1, &index, &saved);

    // The new highlight has no red or green, so both channels of the lit rim must fall by more
    // than 20 levels.
    EXPECT_LT(GetRValue(after) + 20, GetRValue(before)) << std::hex << before << " " << after;
    EXPECT_LT(GetGValue(after) + 20, GetGValue(before));
}

TEST_F(KnobPaint, EmptyRangeShowsThePointerAtTheMinEnd)
{
    KnobValues empty = DotKnob();
    empty.Min = empty.Max = 0;
    TZORotoKnob& knob = MakeKnob(empty);
    // With an empty range the dial angle is 300, the Min end, so the dot belongs at the lower
    // left.
    const POINT expected = DotPixel(knob, 0);
    const POINT c = CentrePixel(knob);
    EXPECT_LT(expected.x, c.x);
    EXPECT_GT(expected.y, c.y);
    EXPECT_EQ(kDimPointer, Paint(knob).At(expected.x, expected.y));
}

TEST_F(KnobPaint, PositionBeyondTheDialPinsToTheNearerEnd)
{
    struct Case {
        int32_t position;
        int sign;
    };
    // In the range 0..1 these positions would turn the dial far past its ends. The knob keeps the
    // number as it is, and the drawing alone is held at 3300 or 300.
    for (const Case k : {Case{0x7FFFFFFF, 1}, Case{-0x7FFFFFFF - 1, -1}}) {
        KnobValues s = DotKnob();
        s.Left = k.sign > 0 ? 10 : 150;
        s.Max = 1;
        s.Position = k.position;
        TZORotoKnob& knob = MakeKnob(s);
        EXPECT_EQ(k.position, knob.CurrentPosition());
        const POINT expected = DotPixel(knob, k.sign > 0 ? 1 : 0);
        EXPECT_EQ(kDimPointer, Paint(knob).At(expected.x, expected.y)) << k.position;
    }
}

TEST_F(KnobPaint, NoLeaksOverRecoloursPaintsAndKnobs)
{
    KnobValues captioned = DotKnob();
    captioned.Left = 300;
    captioned.Caption = "Volume";
    auto makeAndDrop = [&] {
        // The new knob is the last entry of Knobs, so dropping that entry takes away the one just
        // painted and leaves the two used below.
        Paint(MakeKnob(captioned));
        Knobs.pop_back();
    };
    TZORotoKnob& knob = MakeKnob(DotKnob());
    KnobValues small;
    small.Left = 150;
    TZORotoKnob& second = MakeKnob(small);
    zo::DibBitmap target(130, 130, 32);
    // One round first: the system caches a few objects on first use (the
    // first label, window DCs after focus changes); growth after it is ours.
    auto focusRound = [&] {
        Focus(knob);
        Paint(knob);
        Focus(second);
        Paint(second);
    };
    focusRound();
    makeAndDrop();
    // Counted after the first round, so that what the system keeps for itself is already included.
    const int gdi = zotest::GdiProbe();
    const int user = zotest::UserProbe();

    for (int i = 0; i < 1000; ++i) {
        TData color;
        // The colour alternates so that each call is a real change. The knob has been painted, so
        // each one renders the face at once.
        MakeInteger(color, i % 2 ? 0x0000FF : 0xFF000F);
        knob.doColor(color, 0);
    }
    for (int i = 0; i < 10000; ++i) {
        TZORotoKnob& k = i % 2 ? knob : second;
        // Runs through 0..100, and as 101 is odd both knobs get to see even and odd positions.
        k.SetPosition(i % 101);
        // Paints straight into one shared bitmap, so the loop itself creates no GDI objects.
        SendMessageW(Wnd(k), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target.DC()), PRF_CLIENT);
    }
    for (int i = 0; i < 20; ++i) {
        focusRound();
        makeAndDrop();
    }
    // Lets queued messages run before the counts are taken.
    zotest::PumpPending();
    // The counts must match exactly; one object lost per paint would add up to thousands by now.
    EXPECT_EQ(gdi, zotest::GdiProbe());
    EXPECT_EQ(user, zotest::UserProbe());
}

}  // namespace
