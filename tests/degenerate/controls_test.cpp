// Controls at the edges of what their properties allow: empty and inverted
// knob ranges, positions at the 32-bit ends, windows of no size, one pixel
// and thousands of pixels, empty and enormous texts and colour lists. Each
// must survive its input, stop repainting once painted, and show something
// that makes sense.

#include "degenerate/Degenerate.h"
#include "fuzz/CrashExit.h"

#include "common/PixelReader.h"
#include "controls/zoColorListBox.h"
#include "controls/zoOvalKey.h"
#include "controls/zoRotoKnob.h"
#include "controls/zoTextFader.h"
#include "windows/WinFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <string>

namespace {

using degenerate::PaintCounter;
using degenerate::ZeroDivideTraps;

// Read as a COLORREF this is red 0xC8, green 0xD0, blue 0xD4; DiagonalShade measures from the
// green value, 208.
constexpr uint32_t kFormColor = 0xD4D0C8;

// Pixels of the picture that differ from color.
int CountOther(const zotest::WindowPixels& px, COLORREF color)
{
    // Counts by subtraction, so a picture of no size gives 0.
    return px.Width() * px.Height() - px.Count(RECT{0, 0, px.Width(), px.Height()}, color);
}

class Degenerate : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        Form->Control->SetColor(kFormColor);
    }

    // Places the element and gives it a default font before setup runs, so setup can override any
    // of these, as MakeFader does with the font. Init and the first round of messages then run
    // with the zero-divide traps on: a division by a zero range or size faults here instead of
    // passing on an infinity. The traps are off again when Add returns.
    template <typename T, typename Setup>
    T& Add(T* element, int left, int top, int width, int height, Setup setup)
    {
        element->AnchorLeft = element->AnchorTop = 1;
        element->Left = left;
        element->Top = top;
        element->Width = width;
        element->Height = height;
        element->Font = MakeFontRec("MS Sans Serif", 8, 0, DEFAULT_CHARSET, 0);
        setup(*element);
        {
            ZeroDivideTraps traps;
            element->Init();
            zotest::PumpPending();
        }
        Children.push_back(element);
        return *element;
    }

    static HWND Wnd(TZOWin& element) { return element.Control->Handle(); }

    // The queue is pumped while the traps are still on, so that repainting caused by the message
    // is covered as well as its handler.
    static void Send(TZOWin& element, UINT msg, WPARAM wp, LPARAM lp)
    {
        ZeroDivideTraps traps;
        SendMessageW(Wnd(element), msg, wp, lp);
        zotest::PumpPending();
    }
};

// ---------------------------------------------------------------- knob

struct KnobCase {
    const char* name;
    int width;
    int32_t min, max, position;
};

TEST_F(Degenerate, KnobsSurviveEmptyInvertedAndExtremeRangesAndSizes)
{
    // Each row is name, width, Min, Max, Position; the width serves as height too. The inverted
    // row has Min 80 above Max 10, and its Position 0 lies outside both.
    const KnobCase cases[] = {
        {"Max = Min", 60, 50, 50, 50},
        {"Max < Min", 60, 80, 10, 0},
        {"Position 2^31-1", 60, -INT_MAX, INT_MAX, INT_MAX},
        {"Position -(2^31-1)", 60, -INT_MAX, INT_MAX, -INT_MAX},
        {"Position 2^31-1 beyond Max", 60, 0, 100, INT_MAX},
        {"width 0", 0, 0, 100, 0},
        {"width 1", 1, 0, 100, 0},
        {"width 2", 2, 0, 100, 0},
        {"width 4000", 4000, 0, 100, 50},
    };
    for (const KnobCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& knob = Add(new TZORotoKnob(Form->Control), 10, 10, c.width, c.width, [&](TZORotoKnob& k) {
                k.Color = 0xFF00000F;
                k.Max = c.max;
                k.Min = c.min;
                k.Position = c.position;
                k.TickColor = 0;
                k.TickSize = 4;
                k.PointerColor = 0x0000FF;
                k.PointerShape = psTriangle;
                k.PointerSize = 30;
                k.ButtonEdge = 10;
            });
        // Attached after Add has pumped the queue, so paints handled there are not counted.
        PaintCounter paints(Wnd(knob));
        EXPECT_LE(paints.PaintsInASecond(), 2);

        // The face is at least 15 work units in radius: a knob of a few
        // pixels shows no more than the background at its corner.
        if (c.width >= 60) {
            zotest::WindowPixels px(Wnd(knob));
            const COLORREF centre = px.At(c.width / 2, c.width / 2);
            EXPECT_NE(kFormColor, centre) << "the flat top or the pointer in the middle";
        }

        // Every way of turning it, then the ends.
        for (WPARAM key : {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_LEFT, VK_RIGHT})
            Send(knob, WM_KEYDOWN, key, 1);
        // The high word of wParam is the wheel distance: 0x0078 is 120, one notch forward, and
        // 0xFF88 is -120, one notch back.
        Send(knob, WM_MOUSEWHEEL, 0x00780000u, 0);
        Send(knob, WM_MOUSEWHEEL, 0xFF880000u, 0);
        // Drags with the left button held. The remainder by width + 1 keeps the points within 0 to
        // width and avoids dividing by zero at width 0. At width 60 the last point is (49, 21); at
        // width 0 all are (0, 0).
        for (int i = 0; i < 8; ++i)
            Send(knob, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(i * 7 % (c.width + 1), i * 3 % (c.width + 1)));
        // Only low is sorted; high stays Max because End is expected to go there even in an
        // inverted range. For Min 80 and Max 10 the position may lie anywhere from 10 to 80 at
        // this point, while End and Home must both give 10.
        const int32_t low = std::min(c.min, c.max), high = c.max;
        EXPECT_GE(knob.CurrentPosition(), low);
        EXPECT_LE(knob.CurrentPosition(), std::max(c.min, c.max));
        Send(knob, WM_KEYDOWN, VK_END, 1);
        EXPECT_EQ(high, knob.CurrentPosition()) << "End goes to Max";
        Send(knob, WM_KEYDOWN, VK_HOME, 1);
        EXPECT_EQ(c.min <= c.max ? c.min : c.max, knob.CurrentPosition())
            << "Home goes to Min, or to Max where Max is below it";
        EXPECT_LE(paints.PaintsInASecond(), 2);
    }
}

// ---------------------------------------------------------------- oval key

// The green value most different from the form's on the diagonal of a
// square picture, every pixel from halfway out (past the caption) to the
// upper-left (direction -1) or lower-right (1) corner: a large key's ring
// is one or two pixels wide.
int DiagonalShade(const zotest::WindowPixels& px, int direction)
{
    // For a side of 3000, half is 1500 and t runs from 750 to 1499, so direction -1 reads the
    // pixels from (750, 750) to (1, 1) and direction 1 those from (2250, 2250) to (2999, 2999).
    // The result keeps its sign: positive is lighter than the form, negative darker, 0 no
    // difference.
    const int half = px.Width() / 2, base = GetGValue(kFormColor);
    int best = 0;
    for (int t = half / 2; t < half; ++t) {
        const int d = GetGValue(px.At(half + direction * t, half + direction * t)) - base;
        if (std::abs(d) > std::abs(best))
            best = d;
    }
    return best;
}

TEST_F(Degenerate, OvalKeysOfNoSizeOnePixelAndThreeThousandPixels)
{
    for (int side : {0, 1, 3000}) {
        SCOPED_TRACE(side);
        auto& key = Add(new TZOOvalKey(Form->Control), 5, 5, side, side, [](TZOOvalKey& k) { k.Caption = "Push"; });
        PaintCounter paints(Wnd(key));
        EXPECT_LE(paints.PaintsInASecond(), 2);
        // Integer halves: side 1 presses at (0, 0), side 3000 at (1500, 1500).
        const LPARAM centre = MAKELPARAM(side / 2, side / 2);
        Send(key, WM_LBUTTONDOWN, MK_LBUTTON, centre);
        Send(key, WM_LBUTTONUP, 0, centre);
        EXPECT_LE(paints.PaintsInASecond(), 2);
        if (side == 3000) {
            // The raised ring: lit at the upper left, shaded at the lower right.
            zotest::WindowPixels px(Wnd(key));
            EXPECT_GT(DiagonalShade(px, -1), 0);
            EXPECT_LT(DiagonalShade(px, 1), 0);
            // Counts pure black pixels in a 40 by 20 box around the centre, 800 in all; blended
            // edge pixels of the letters don't count.
            int ink = 0;
            for (int y = side / 2 - 10; y < side / 2 + 10; ++y)
                for (int x = side / 2 - 20; x < side / 2 + 20; ++x)
                    ink += px.At(x, y) == RGB(0, 0, 0);
            EXPECT_GT(ink, 10) << "the caption in the middle";
        }
    }
}

// ---------------------------------------------------------------- text fader

class DegenerateFader : public Degenerate {
protected:
    // Builds a fader on a white background, which Dark depends on. The font set here replaces the
    // one from Add.
    TZOTextFader& MakeFader(const std::string& texts, int width, int height)
    {
        return Add(new TZOTextFader(Form->Control), 10, 10, width, height, [&](TZOTextFader& f) {
                       f.Color = 0xFFFFFF;
                       f.Font = MakeFontRec("Tahoma", 10, 0, DEFAULT_CHARSET, 0);
                       f.TextAlign = 2;
                       f.WordWrap = 1;
                       f.Texts = texts;
                       f.FadeStep = 100;
                   });
    }

    // Calls Tick directly instead of waiting for a timer, so the number of steps is exact and any
    // zero division in them faults.
    static void Ticks(TZOTextFader& fader, int count)
    {
        ZeroDivideTraps traps;
        for (int i = 0; i < count; ++i)
            fader.Tick();
    }

    // Counts pixels whose red value is below 128. White background has 255, so it adds nothing,
    // and neither do the paler edges of smoothed letters.
    static int Dark(TZOTextFader& fader)
    {
        zotest::WindowPixels px(fader.Control->Handle());
        int dark = 0;
        for (int y = 0; y < px.Height(); ++y)
            for (int x = 0; x < px.Width(); ++x)
                dark += GetRValue(px.At(x, y)) < 128;
        return dark;
    }
};

TEST_F(DegenerateFader, EmptyTextsShowTheBackgroundOnly)
{
    TZOTextFader& fader = MakeFader("", 200, 60);
    Ticks(fader, 5);
    EXPECT_EQ("", fader.CurrentText);
    EXPECT_EQ(0, Dark(fader));
    PaintCounter paints(fader.Control->Handle());
    EXPECT_LE(paints.PaintsInASecond(), 2);
}

TEST_F(DegenerateFader, OnePixelWindowKeepsCycling)
{
    TZOTextFader& fader = MakeFader("A\r\nB", 1, 1);
    Ticks(fader, 5);
    // Five ticks show A, B, A, B, A: the list has started over twice, hence a PassCount of 2.
    EXPECT_EQ("A", fader.CurrentText);
    EXPECT_EQ(2, fader.PassCount);
    PaintCounter paints(fader.Control->Handle());
    EXPECT_LE(paints.PaintsInASecond(), 2);
}

TEST_F(DegenerateFader, FiveThousandTextsAreShownInTurnAndWrap)
{
    std::string texts;
    for (int i = 0; i < 5000; ++i)
        texts += "Line " + std::to_string(i) + "\r\n";
    TZOTextFader& fader = MakeFader(texts, 200, 60);
    // The last line ends in a break too, and that must not add an empty text.
    ASSERT_EQ(5000, fader.TextList.Count());
    // One tick per text: tick 5000 shows the last one without having wrapped, and the next tick
    // returns to the first and raises PassCount to 1.
    Ticks(fader, 5000);
    EXPECT_EQ("Line 4999", fader.CurrentText);
    EXPECT_EQ(0, fader.PassCount);
    EXPECT_GT(Dark(fader), 20);
    Ticks(fader, 1);
    EXPECT_EQ("Line 0", fader.CurrentText);
    EXPECT_EQ(1, fader.PassCount);
}

TEST_F(DegenerateFader, OneTextOfFiveThousandLinesShowsItsMiddle)
{
    std::string text;
    // The escaped "\\n" puts a backslash and an n into the text, not a line break. With no real
    // break in it, the list holds one text, and the fader is expected to turn the 5000 pairs into
    // line feeds.
    for (int i = 0; i < 5000; ++i)
        text += "Line " + std::to_string(i) + "\\n";
    TZOTextFader& fader = MakeFader(text, 200, 60);
    Ticks(fader, 1);
    EXPECT_EQ(5000, std::count(fader.CurrentText.begin(), fader.CurrentText.end(), '\n'));
    EXPECT_GT(Dark(fader), 20) << "lines of the centred block cross the strip";
    PaintCounter paints(fader.Control->Handle());
    EXPECT_LE(paints.PaintsInASecond(), 2);
}

// ---------------------------------------------------------------- colour list

TEST_F(Degenerate, ColourListOfTenThousandLinesWithAndWithoutEquals)
{
    std::string lines;
    for (int i = 0; i < 10000; ++i) {
        char line[32];
        if (i % 3 == 2)
            std::snprintf(line, sizeof line, "%06X\r\n", i * 97);  // no "=": name and value alike
        else
            std::snprintf(line, sizeof line, "Colour %d=$%06X\r\n", i, i * 131);
        lines += line;
    }
    auto& list = Add(new TZOColorListBox(Form->Control), 10, 10, 160, 250, [&](TZOColorListBox& l) {
                         l.Color = 0xFF000005;
                         l.CustomColors = lines;
                     });
    ASSERT_EQ(10000, list.RowCount());
    // Row 2 is the one without "=" here; 0, 4998 and 9999 are multiples of 3 and have a name. The
    // line is rebuilt without its break and parsed to get the expected name and value.
    for (int row : {0, 2, 4998, 9999}) {
        char line[32];
        if (row % 3 == 2)
            std::snprintf(line, sizeof line, "%06X", row * 97);
        else
            std::snprintf(line, sizeof line, "Colour %d=$%06X", row, row * 131);
        const TColorEntry expected = ParseColorLine(line, false);
        EXPECT_EQ(expected.Name, list.RowCaption(row)) << row;
        EXPECT_EQ(expected.Value, list.RowColor(row)) << row;
    }
    PaintCounter paints(Wnd(list));
    EXPECT_LE(paints.PaintsInASecond(), 2);

    // To the last row and back; the choice follows.
    Send(list, WM_KEYDOWN, VK_END, 1);
    EXPECT_EQ(9999, list.SelectedRow());
    // Row 9999 was written as $13FCAD, which is 1309869, and must come back as the same number.
    EXPECT_EQ(static_cast<uint32_t>(9999 * 131), list.LastColor);
    Send(list, WM_KEYDOWN, VK_HOME, 1);
    EXPECT_EQ(0, list.SelectedRow());
    zotest::WindowPixels px(Wnd(list));
    EXPECT_GT(CountOther(px, GetSysColor(COLOR_WINDOW)), 100) << "swatches and names";
}

}  // namespace
