// Knob geometry, angles, tick spacing, the 4 x 4 reduction and the face
// renderer, called directly.
#include "controls/zoRotoKnob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

TEST(KnobGeometry, NumbersOfTheTwoTestbenchKnobs)
{
    struct Case {
        int width, tickSize, buttonEdge;
        int radius, dialSize, centre, inset, inner;
    };
    // All but the width are in quarter pixels. For 60 pixels: 240 / 2 - 16 - 5 = 99 for the
    // radius, and the centre is 239 / 2 = 119. The inset is ButtonEdge percent of the radius,
    // rounded: 9.9 gives 10 and 47.8 gives 48. The inner radius is one less than what the inset
    // leaves: 99 - 10 - 1 = 88.
    const Case cases[] = {
        {60, 4, 10, 99, 239, 119, 10, 88},
        {130, 4, 20, 239, 519, 259, 48, 190},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The tick size is in window pixels and the tick length in work units, hence the factor 4
        // here and in the dial size.
        const int radius = KnobRadius(c.width, c.width, 4 * c.tickSize);
        EXPECT_EQ(c.radius, radius);
        const int dial = KnobDialSize(radius, 4 * c.tickSize);
        EXPECT_EQ(c.dialSize, dial);
        EXPECT_EQ(4 * c.width, dial + 1) << "the dial image fills the work surface";
        EXPECT_EQ(c.centre, KnobCentre(dial).x);
        EXPECT_EQ(c.centre, KnobCentre(dial).y);
        EXPECT_EQ(c.inset, KnobFlatTopInset(radius, c.buttonEdge));
        EXPECT_EQ(c.inner, KnobInnerRadius(radius, c.buttonEdge));
    }
}

TEST(KnobGeometry, RadiusNeverBelow15)
{
    // By the sum that gives 99 for a 60 pixel knob, this one would get 10 - 16 - 5 = -11. The
    // floor keeps the later geometry working with a positive radius.
    EXPECT_EQ(15, KnobRadius(5, 5, 16));
    EXPECT_EQ(15, KnobRadius(60, 60, 1000));
    EXPECT_EQ(15, KnobRadius(0, 0, 0));
}

TEST(KnobGeometry, TriangleOf60PixelKnob)
{
    // ButtonEdge 10, PointerSize 30: r = 88, side 26.
    const POINT c{119, 119};
    // Dial angles are tenths of a degree: the Min end, straight up, an odd value in between and
    // the Max end.
    for (int angle : {300, 1800, 2345, 3300}) {
        const TKnobPointer p = KnobPointerGeometry(psTriangle, 30, angle, c, 88);
        ASSERT_TRUE(p.Valid);
        ASSERT_EQ(3, p.Count);
        // The tip lies on the inner radius and the other two corners are measured from it, after
        // it was rounded to whole units.
        const POINT tip = PointOnCircle(angle, c, 88);
        EXPECT_EQ(tip.x, p.Points[0].x);
        EXPECT_EQ(tip.y, p.Points[0].y);
        // The way from the tip back to the centre is angle + 1800. Turning 1500 either way from
        // the angle ends 300 short of it on each side, so the two sides open by 60 degrees and the
        // triangle is equilateral.
        EXPECT_EQ(PointOnCircle(static_cast<int16_t>(angle - 1500), tip, 26).x, p.Points[1].x);
        EXPECT_EQ(PointOnCircle(static_cast<int16_t>(angle + 1500), tip, 26).y, p.Points[2].y);
        // The side is 30 percent of 88, cut from 26.4 to 26. The corners are rounded to whole
        // units, so lengths are compared with a tolerance; the base lies between two rounded
        // corners and gets a little more.
        EXPECT_NEAR(26.0, std::hypot(p.Points[1].x - tip.x, p.Points[1].y - tip.y), 1.0);
        EXPECT_NEAR(26.0, std::hypot(p.Points[2].x - p.Points[1].x, p.Points[2].y - p.Points[1].y), 1.5);
    }
}

TEST(KnobGeometry, DotOf130PixelKnob)
{
    // ButtonEdge 20, PointerSize 15: r = 190, d = 14, centre at radius 176.
    const POINT c{259, 259};
    const TKnobPointer up = KnobPointerGeometry(psDot, 15, 1800, c, 190);
    ASSERT_TRUE(up.Valid);
    // The dot's radius is 15 * 190 / 200 = 14.25, cut to 14, so it is 28 across. Its centre sits
    // 14 inside the inner radius, so the dot reaches just to that radius.
    EXPECT_EQ(28, up.Rect.right - up.Rect.left);
    EXPECT_EQ(28, up.Rect.bottom - up.Rect.top);
    EXPECT_EQ(259 - 176, (up.Rect.top + up.Rect.bottom) / 2);
    // Right of and below the centre the dot's middle moves one unit outwards.
    const TKnobPointer max = KnobPointerGeometry(psDot, 15, 3300, c, 190);
    const POINT m = PointOnCircle(3300, c, 176);
    EXPECT_EQ(m.x + 1, (max.Rect.left + max.Rect.right) / 2);
    EXPECT_EQ(m.y + 1, (max.Rect.top + max.Rect.bottom) / 2);
}

TEST(KnobGeometry, LineAndNoPointer)
{
    const POINT c{100, 100};
    const TKnobPointer line = KnobPointerGeometry(psLine, 30, 1800, c, 80);
    ASSERT_TRUE(line.Valid);
    // The outer end lies on the inner radius: 100 - 80 = 20.
    EXPECT_EQ(20, line.Points[0].y);
    // 71 * 80 / 100 is 56 in whole numbers, so the inner end is at 44 and the line does not reach
    // the centre.
    EXPECT_EQ(100 - (71 * 80) / 100, line.Points[1].y);
    EXPECT_EQ(20, line.Rect.top);
    EXPECT_EQ(100 - 56, line.Rect.bottom);
    // A shape that is none of the three styles yields no geometry, and Valid tells the caller that
    // there is nothing to draw.
    EXPECT_FALSE(KnobPointerGeometry(5, 30, 1800, c, 80).Valid);
}

TEST(KnobAngles, DialAngle)
{
    struct Case {
        int value, min, max, angle;
    };
    // The angle is 300 + 3000 * (value - min) / (max - min), so 50 in 0..100 gives 300 + 1500.
    // Values outside the range follow the same line: 150 gives 300 + 4500. 2000 gives 60300, which
    // is 65536 too much for its 16-bit reading of -5236. The product must be formed in more than
    // 32 bits for the rows near the integer limits.
    const Case cases[] = {
        {0, 0, 100, 300},
        {100, 0, 100, 3300},
        {50, 0, 100, 1800},
        {-500, -500, 500, 300},
        {-1, 0, 7, -128},          // 3000 * -1 / 7 truncates towards zero
        {150, 0, 100, 4800},       // outside the range: the linear formula
        {2000, 0, 100, -5236},     // 60300 taken as a signed 16-bit value
        {5, 0, 0, 300},            // empty range: the Min end
        {7, 7, 7, 300},
        {0x7FFFFFFF, 0, 1, 3300},  // quotient beyond 32 bits: the nearer end
        {-0x7FFFFFFF - 1, 0, 1, 300},
        {0x7FFFFFFF, -0x7FFFFFFF - 1, 0x7FFFFFFF, 3300},
        {0, 100, 0, 3300},         // Max below Min
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.angle, DialAngle(c.value, c.min, c.max)) << c.value << " in " << c.min << ".." << c.max;
}

TEST(KnobAngles, RoundHalfEven)
{
    // Ties go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2. std::round would give 1 for
    // the first and 3 for 2.5.
    const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {-2.6, -3}};
    for (auto [value, rounded] : cases)
        EXPECT_EQ(rounded, RoundHalfEven(value)) << value;
}

TEST(KnobAngles, PointOnCircle)
{
    const POINT c{100, 100};
    struct Case {
        int angle, x, y;
    };
    // Angles start at 6 o'clock and grow clockwise, while y grows downwards. For 300, which is 30
    // degrees, x is 100 - 50 and y is 100 + 86.6, rounded to 187. Negative angles wrap round: -900
    // is the same point as 2700.
    const Case cases[] = {
        {0, 100, 200},     // 6 o'clock
        {900, 0, 100},     // 9 o'clock
        {1800, 100, 0},    // 12 o'clock
        {2700, 200, 100},  // 3 o'clock
        {300, 50, 187},    // Min, 7 o'clock
        {3300, 150, 187},  // Max, 5 o'clock
        {-900, 200, 100},
    };
    for (const Case& k : cases) {
        const POINT p = PointOnCircle(k.angle, c, 100);
        EXPECT_EQ(k.x, p.x) << k.angle;
        EXPECT_EQ(k.y, p.y) << k.angle;
    }
}

TEST(KnobAngles, MouseAngle)
{
    struct Case {
        int x, y, angle;
        const char* where;
    };
    // Unlike the dial angles these are whole degrees, counted counter-clockwise from 3 o'clock.
    // The result stays in -60..240; the 60 degrees at the bottom are the dead zone and are held at
    // the nearer end. (20, 50) would be about 243 and gives 240, (40, 50) about -63 and gives -60.
    // The centre has no angle of its own and counts as straight up.
    const Case cases[] = {
        {30, 0, 90, "straight above"},
        {30, 59, 240, "straight below"},
        {30, 30, 90, "the centre itself"},
        {0, 30, 180, "left"},
        {59, 30, 0, "right"},
        {40, 20, 45, "upper right"},
        {20, 20, 135, "upper left"},
        {20, 50, 240, "dead zone, left of the vertical"},
        {40, 50, -60, "dead zone, right of the vertical"},
        {10, 50, 225, "lower left, outside the dead zone"},
        {50, 50, -45, "lower right, outside the dead zone"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.angle, KnobMouseAngle(c.x, c.y, 30, 30)) << c.where;
}

TEST(KnobTicks, Candidates)
{
    struct Case {
        int min, max, countIn, countOut;
        std::vector<int64_t> values;
    };
    // Both ends come first, then countOut values from Min upwards. Repeats of the ends and values
    // beyond Max are still in this list; the knob drops them when it builds its ticks. 0..15 shows
    // the effect of rounding the spacing: ten steps of 2 run on to 18.
    const Case cases[] = {
        {0, 100, 10, 10, {0, 100, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {0, 5, 10, 5, {0, 5, 0, 1, 2, 3, 4}},
        {20, 30, 10, 10, {20, 30, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65}},
        {0, 0, 10, 0, {0, 0}},
        {0, 15, 10, 10, {0, 15, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18}},  // 1.5 rounds to 2
        {0, 25, 10, 10, {0, 25, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18}},  // 2.5 rounds to 2
    };
    for (const Case& c : cases) {
        // The count goes in as the wanted number and comes back as the number used, so each case
        // needs its own variable.
        int32_t count = c.countIn;
        EXPECT_EQ(c.values, KnobTickCandidates(c.min, c.max, count)) << c.min << ".." << c.max;
        EXPECT_EQ(c.countOut, count);
    }
    int32_t count = 10;
    // The span of the full 32-bit range does not fit an int32_t, so the values are 64 bits wide.
    // The size of 12 is the two ends plus ten candidates.
    const auto wide = KnobTickCandidates(-0x7FFFFFFF - 1, 0x7FFFFFFF, count);
    EXPECT_EQ(0x7FFFFFFF, wide[1]);
    EXPECT_EQ(12u, wide.size());
}

TEST(KnobColors, DimBlendShadow)
{
    EXPECT_EQ(RGB(127, 0, 0), DimColor(RGB(255, 0, 0)));
    // Each channel loses 128 and stops at 0: 64 and 128 become 0, and 192 becomes 64. Halving
    // would give other numbers here, though 255 gives 127 both ways.
    EXPECT_EQ(RGB(0, 0, 64), DimColor(RGB(64, 128, 192)));
    // The factor is the share of the first colour. Half of the second colour's blue, 0.5, ends up
    // as 0.
    EXPECT_EQ(RGB(100, 10, 0), BlendColor(RGB(200, 20, 0), RGB(0, 0, 1), 0.5));
    EXPECT_EQ(RGB(255, 255, 255), BlendColor(RGB(255, 255, 255), RGB(0, 0, 0), 1.0));
    // The shadow is the face colour, the second argument, with each channel halved and cut: 0xDC
    // gives 0x6E, and 1 gives 0.
    EXPECT_EQ(RGB(0x60, 0x6E, 0x60), KnobFaceColors(0, RGB(0xC0, 0xDC, 0xC0)).Shadow);
    EXPECT_EQ(RGB(127, 0, 127), KnobFaceColors(0, RGB(255, 1, 255)).Shadow);
}

// ---------------------------------------------------------------- reduction

struct Planes {
    // The source has four times the pixels in both directions at 4 bytes each, so a row takes 16 *
    // w bytes against 4 * w in the result. The padding is added to both.
    int width, height, srcStride, dstStride;
    std::vector<uint8_t> src, plain, fast;
    Planes(int w, int h, int pad) : width(w), height(h), srcStride(16 * w + pad), dstStride(4 * w + pad)
    {
        src.resize(static_cast<size_t>(srcStride) * 4 * h);
        // Both results start with the same filler. The whole buffers are compared later, so a
        // write into the padding by one of the two routines shows up as a difference.
        plain.assign(static_cast<size_t>(dstStride) * h, 0xEE);
        fast = plain;
    }
};

TEST(KnobReduction, AveragesAndTruncates)
{
    Planes p(1, 1, 0);
    // Channel 0 sums to 16 * 10 + 15, channel 1 to 16 * 255, channel 2 to 15, channel 3 to 16.
    for (int i = 0; i < 16; ++i) {
        // i counts through the block: i / 4 is the row and i % 4 the column.
        uint8_t* px = &p.src[(i / 4) * p.srcStride + (i % 4) * 4];
        px[0] = static_cast<uint8_t>(i == 0 ? 25 : 10);
        px[1] = 255;
        px[2] = i < 15 ? 1 : 0;
        px[3] = 1;
    }
    ReduceBox4x4Plain(p.src.data(), p.srcStride, p.plain.data(), p.dstStride, 1, 1);
    ReduceBox4x4(p.src.data(), p.srcStride, p.fast.data(), p.dstStride, 1, 1);
    // The sums are 175, 4080, 15 and 16. Divided by 16 and cut they give 10, 255, 0 and 1;
    // rounding would make 11 and 1 of the first and third.
    const std::vector<uint8_t> expected{10, 255, 0, 1};
    EXPECT_EQ(expected, p.plain);
    EXPECT_EQ(expected, p.fast);
}

TEST(KnobReduction, Sse2MatchesPlainLoop)
{
    // The fixed seed gives the same pixels in each run, so a failure can be repeated.
    std::mt19937 random(5);
    // Widths on both sides of 4 and 8 leave different remainders after whole groups of pixels,
    // which is where a vector loop and its tail can disagree.
    for (int width : {1, 3, 4, 5, 7, 8, 9, 60, 130}) {
        for (int pad : {0, 4, 12}) {
            Planes p(width, 3, pad);
            for (auto& b : p.src)
                b = static_cast<uint8_t>(random());
            // Extremes in the first block: the sums must not wrap.
            for (int row = 0; row < 4; ++row)
                std::fill_n(&p.src[row * p.srcStride], 16, uint8_t{255});
            ReduceBox4x4Plain(p.src.data(), p.srcStride, p.plain.data(), p.dstStride, width, 3);
            ReduceBox4x4(p.src.data(), p.srcStride, p.fast.data(), p.dstStride, width, 3);
            EXPECT_EQ(p.plain, p.fast) << "width " << width << " padding " << pad;
            // 16 * 255 = 4080 must be held in more than 8 bits to come back as 255.
            EXPECT_EQ(255, p.fast[0]);
        }
    }
}

// ---------------------------------------------------------------- face

// Both renderings of the rim, reduced, agree within 1 level on 99 % of the
// channels and within 8 everywhere.
TEST(KnobFace, DirectRimMatchesPieFans)
{
    struct Case {
        int width, tickSize, buttonEdge;
        COLORREF face, background;
    };
    const Case cases[] = {
        {60, 4, 10, RGB(0xC0, 0xDC, 0xC0), RGB(0xD4, 0xD0, 0xC8)},
        {130, 4, 20, RGB(0x0A, 0x24, 0x6A), RGB(0xD4, 0xD0, 0xC8)},
        {130, 7, 50, RGB(255, 0, 0), RGB(0, 0, 0)},
        {33, 2, 0, RGB(20, 200, 90), RGB(255, 255, 255)},
        {97, 0, 90, RGB(128, 128, 128), RGB(40, 50, 60)},
        {80, 3, 100, RGB(250, 180, 20), RGB(10, 10, 10)},
        {60, 4, 180, RGB(90, 90, 200), RGB(212, 208, 200)},  // flat top rectangle turned inside out
        {60, 4, -20, RGB(90, 90, 200), RGB(212, 208, 200)},  // flat top wider than the face
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const int tickLength = 4 * c.tickSize;
        const int radius = KnobRadius(c.width, c.width, tickLength);
        const int dial = KnobDialSize(radius, tickLength);
        const TKnobFaceColors colors = KnobFaceColors(c.background, c.face);
        // One more than the dial size makes the side a multiple of 4, so the reduction finds whole
        // blocks.
        zo::DibBitmap pies(dial + 1, dial + 1, 32), direct(dial + 1, dial + 1, 32);
        RenderKnobFace(pies, radius, dial, c.buttonEdge, colors, TRimMethod::Pies);
        RenderKnobFace(direct, radius, dial, c.buttonEdge, colors, TRimMethod::Direct);
        // The bits are read directly below, so drawing that GDI still holds in its batch has to be
        // finished first.
        GdiFlush();
        const int side = (dial + 1) / 4;
        zo::DibBitmap a(side, side, 32), b(side, side, 32);
        // Both pictures go through the plain loop, so a difference can only stem from the two ways
        // of drawing the rim.
        ReduceBox4x4Plain(pies.ScanLine(0), pies.Stride(), a.ScanLine(0), a.Stride(), side, side);
        ReduceBox4x4Plain(direct.ScanLine(0), direct.Stride(), b.ScanLine(0), b.Stride(), side, side);
        int total = 0, close = 0, worst = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // Blue, green and red are compared; the fourth byte of a pixel is left out.
                for (int ch = 0; ch < 3; ++ch) {
                    const int d = std::abs(a.ScanLine(y)[4 * x + ch] - b.ScanLine(y)[4 * x + ch]);
                    ++total;
                    close += d <= 1;
                    worst = std::max(worst, d);
                }
            }
        }
        // The share is tested in whole numbers. At width 60 there are 60 * 60 * 3 = 10800
        // channels, so up to 108 may differ by more than 1.
        EXPECT_GE(close * 100, total * 99) << close << " of " << total;
        EXPECT_LE(worst, 8);
        // The rim is really shaded: on the upper-left diagonal, halfway
        // across the rim, the colour lies between highlight and face.
        if (c.buttonEdge >= 10 && c.buttonEdge <= 100) {
            const int e = KnobFlatTopInset(radius, c.buttonEdge);
            // The distance from the centre is split evenly into x and y by the square root of 2.
            // For the 60 pixel knob (99 - 5) / 1.414 gives 66, so the point is at 119 - 66 = 53.
            const int along = static_cast<int>((radius - e / 2) / std::sqrt(2.0));
            const int at = KnobCentre(dial).x - along;
            // On the diagonal x equals y, so the same number picks the row and the column.
            const uint8_t* px = direct.ScanLine(at) + 4 * at;
            // The bytes of a pixel are stored blue first, so they are taken in reverse.
            const COLORREF rim = RGB(px[2], px[1], px[0]);
            EXPECT_NE(c.face, rim);
            EXPECT_NE(c.background, rim);
        }
    }
}

}  // namespace
