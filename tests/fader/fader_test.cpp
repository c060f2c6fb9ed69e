// The text fader: escapes and the blend as plain functions, then real faders
// on a form whose timer is driven by the test (Tick), read back as pixels.

#include "controls/zoTextFader.h"

#include "common/HandleProbe.h"
#include "common/PixelReader.h"
#include "windows/WinFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// ---------------------------------------------------------------- model

TEST(FaderModel, ExpandsEscapes)
{
    // Each literal is itself escaped for C++, so "a\\nb" hands the function four characters: a,
    // backslash, n, b. Pairs are consumed from left to right. The input of three backslashes and
    // an n gives one backslash from the first pair and a line break from the second, while two
    // backslashes and an n give a backslash and a plain n. A lone backslash at the end vanishes.
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"a\\nb", "a\r\nb"},  {"a\\qb", "ab"},   {"a\\\\b", "a\\b"}, {"a\\tb", "a\tb"},
        {"ab\\", "ab"},       {"\\", ""},        {"", ""},           {"\\\\n", "\\n"},
        {"\\\\\\n", "\\\r\n"}, {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ExpandEscapes(c.line)) << "line " << c.line;
}

// Every pair of byte values, at every position, in lines whose lengths also
// exercise the per-pixel tail of the fast path.
TEST(FaderModel, FastBlendMatchesReferenceForEveryByteAndPosition)
{
    // Each pixel brings three new pairs in its colour bytes, so 65536 / 3 = 21845 pixels reach
    // only pair 65534; the extra pixels take in the last one.
    constexpr int kPixels = 65536 / 3 + 3;
    std::vector<uint8_t> front(kPixels * 4), back(kPixels * 4);
    for (int i = 0; i < kPixels * 4; ++i) {
        // The pair number is split into a front byte and a back byte. Pixel 100, channel 2 has
        // pair 302 = 0x12E, so front is 0x2E and back is 0x01. The fourth byte repeats the pair of
        // the next pixel's first byte.
        const int pair = (i / 4) * 3 + (i % 4);
        front[i] = static_cast<uint8_t>(pair & 0xFF);
        back[i] = static_cast<uint8_t>((pair >> 8) & 0xFF);
    }
    for (int pos = 0; pos <= 100; ++pos) {
        for (int length : {kPixels, 1, 3, 5, 7}) {
            // The blend overwrites its first argument, so both variants need a fresh copy of the
            // front line for each position and length.
            std::vector<uint8_t> fast = front, slow = front;
            BlendScanLine(fast.data(), back.data(), length, static_cast<uint8_t>(pos));
            BlendScanLineReference(slow.data(), back.data(), length, static_cast<uint8_t>(pos));
            // The whole buffers are compared, not just the blended pixels, so with a length of 1
            // to 7 a write past the requested end would show up as well.
            ASSERT_EQ(slow, fast) << "pos " << pos << ", " << length << " pixels";
        }
    }
}

TEST(FaderModel, ReferenceBlendUsesTruncatingIntegerMixAndKeepsFourthByte)
{
    uint8_t front[4] = {200, 0, 255, 77};
    const uint8_t back[4] = {50, 255, 0, 11};
    BlendScanLineReference(front, back, 1, 30);
    EXPECT_EQ(95, front[0]);   // (200*30 + 50*70) div 100
    EXPECT_EQ(178, front[1]);  // 255*70 div 100 = 178.5
    EXPECT_EQ(76, front[2]);   // 255*30 div 100 = 76.5
    // A mixed fourth byte would be (77*30 + 11*70) div 100 = 30, so 77 shows that the front value
    // was left as it was.
    EXPECT_EQ(77, front[3]);
}

// ---------------------------------------------------------------- element

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Builds faders on the form of the base fixture, with a recorder wired to their events. Tests
// usually call Tick themselves, then compare the public fields, the recorded events and the pixels
// of the window.
class FaderTest : public FormTest {
protected:
    // A 200 x 60 fader at (10, 10): white, black bold Tahoma 20, centred,
    // one text per tick (FadeStep 100) unless setup says otherwise.
    TZOTextFader& Make(const std::string& texts, const std::function<void(TZOTextFader&)>& setup = {})
    {
        auto* fader = new TZOTextFader(Form->Control);
        fader->AnchorLeft = fader->AnchorTop = 1;
        fader->Left = 10;
        fader->Top = 10;
        fader->Width = 200;
        fader->Height = 60;
        fader->Color = kWhite;
        fader->Font = MakeFontRec("Tahoma", 20, frBold, DEFAULT_CHARSET, kBlack);
        fader->TextAlign = 2;
        fader->WordWrap = 1;
        fader->Texts = texts;
        fader->FadeStep = 100;
        fader->HoldTime = 2000;
        fader->FadeInterval = 30;
        if (setup)
            setup(*fader);
        // Setup has to run before this call so that its overrides are in place when the control is
        // initialised. The recorder is wired only afterwards, so events raised during Init would
        // not be recorded.
        fader->Init();
        Children.push_back(fader);
        rec.Wire(fader->onTextChange, "change");
        rec.Wire(fader->onTextShown, "shown");
        rec.Wire(fader->onClick, "click");
        return *fader;
    }

    static zotest::WindowPixels Frame(TZOTextFader& fader) { return zotest::WindowPixels(fader.Control->Handle()); }

    // What is on the window now, copied from its own device context.
    static std::unique_ptr<zo::DibBitmap> OnWindow(TZOTextFader& fader)
    {
        auto copy = std::make_unique<zo::DibBitmap>(fader.Control->ClientWidth(), fader.Control->ClientHeight(), 32);
        // The temporary device context lives until the end of this full expression, which is long
        // enough for the copy.
        BitBlt(copy->DC(), 0, 0, copy->Width(), copy->Height(), zo::ClientDC(fader.Control->Handle()), 0, 0, SRCCOPY);
        // GDI may batch drawing calls, so they have to be finished before PixelOf reads the bitmap
        // memory directly.
        copy->Flush();
        return copy;
    }

    static COLORREF PixelOf(const zo::DibBitmap& bitmap, int x, int y)
    {
        // Pixels take four bytes in the order blue, green, red, unused, hence the reversed indices
        // when the COLORREF is put together.
        const uint8_t* p = bitmap.ScanLine(y) + x * 4;
        return RGB(p[2], p[1], p[0]);
    }

    // Darkest red channel of the frame: 0 where a black text is fully shown.
    static int Darkest(const zotest::WindowPixels& px)
    {
        // Looking at red alone keeps the Stop mark out of the result: pure red has a red channel
        // of 255 and counts as no darker than the white background.
        int darkest = 255;
        for (int y = 0; y < px.Height(); ++y)
            for (int x = 0; x < px.Width(); ++x)
                darkest = std::min<int>(darkest, GetRValue(px.At(x, y)));
        return darkest;
    }

    // SendMessageW returns only after the window has handled the message, so a test can check the
    // outcome right after this call. The coordinates are client coordinates, and the real mouse is
    // not involved.
    static void ClickOn(TZOTextFader& fader)
    {
        const HWND wnd = fader.Control->Handle();
        SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }

    // Collects events as "name:argument" in the order they arrive; Join puts spaces between them.
    // A click has no argument and appears as "click:".
    Recorder rec;
};

TEST_F(FaderTest, EndlessPassesCycleTheTextsAndCountTheWrap)
{
    TZOTextFader& fader = Make("A\r\nB\r\nC");
    ASSERT_TRUE(fader.GetTimer()->Enabled());
    // Before the first tick the timer runs at a short start interval, not at HoldTime; the hold of
    // 2000 ms applies once a text is fully shown.
    EXPECT_EQ(5u, fader.GetTimer()->Interval());
    std::string shown;
    for (int i = 0; i < 7; ++i) {
        fader.Tick();
        shown += fader.CurrentText;
    }
    EXPECT_EQ("ABCABCA", shown);
    // On a wrap the change event reports 3, the number of texts, while the shown event that
    // follows already reports index 0.
    EXPECT_EQ("change:0 shown:0 change:1 shown:1 change:2 shown:2 change:3 shown:0 "
              "change:1 shown:1 change:2 shown:2 change:3 shown:0",
              Join(rec.Events));
    // The wraps happen on ticks 4 and 7, so seven ticks over three texts give two passes.
    EXPECT_EQ(2, fader.PassCount);
    EXPECT_TRUE(fader.Running);
    EXPECT_EQ(2000u, fader.GetTimer()->Interval());
}

TEST_F(FaderTest, TheTimerDrivesTheTicks)
{
    Make("A");
    // Nothing calls Tick here; pumping messages lets the real timer do it. The exact match holds
    // only between the first tick and the second, which the hold of 2000 ms keeps well apart.
    EXPECT_TRUE(zotest::PumpUntil([&] { return Join(rec.Events) == "change:0 shown:0"; }))
        << Join(rec.Events);
}

TEST_F(FaderTest, UsedUpPassesKeepTickingOnTheLastText)
{
    // With one pass allowed, the first three ticks show A, B and C. The events are then cleared so
    // that only the ticks after the used-up pass are compared.
    TZOTextFader& fader = Make("A\r\nB\r\nC", [](TZOTextFader& f) { f.RepeatCount = 1; });
    for (int i = 0; i < 3; ++i)
        fader.Tick();
    rec.Events.clear();
    for (int i = 0; i < 3; ++i) {
        fader.Tick();
        EXPECT_EQ("C", fader.CurrentText);
        EXPECT_EQ(100, fader.FadePos) << "no fade once stopped";
    }
    EXPECT_EQ("change:3 shown:2 change:3 shown:2 change:3 shown:2", Join(rec.Events));
    EXPECT_FALSE(fader.Running);
    EXPECT_EQ(2, fader.TextIndex);
    // Running out of passes clears Running but leaves the timer on, so events keep coming at the
    // hold interval. A stop by click differs: it disables the timer.
    EXPECT_TRUE(fader.GetTimer()->Enabled());
    EXPECT_EQ(2000u, fader.GetTimer()->Interval());
}

// Fading in a black text over white from an empty one: a pixel that is black
// at 100 % is 255 * (100 - FadePos) div 100 on the way.
TEST_F(FaderTest, FadeStepThirtyDrawsThirtySixtyNinetyAndHundred)
{
    TZOTextFader& fader = Make("I I I", [](TZOTextFader& f) { f.FadeStep = 30; });
    std::vector<zotest::WindowPixels> frames;
    std::vector<int> positions;
    std::vector<unsigned> periods;
    std::vector<std::unique_ptr<zo::DibBitmap>> drawn;
    for (int i = 0; i < 4; ++i) {
        fader.Tick();
        positions.push_back(fader.FadePos);
        periods.push_back(fader.GetTimer()->Interval());
        frames.push_back(Frame(fader));
        drawn.push_back(OnWindow(fader));
    }
    // The fourth step would reach 120 and is held at 100. The timer uses FadeInterval while the
    // text is still fading and switches to HoldTime on the tick that completes it.
    EXPECT_EQ((std::vector<int>{30, 60, 90, 100}), positions);
    EXPECT_EQ((std::vector<unsigned>{30, 30, 30, 2000}), periods);
    EXPECT_EQ("change:0 shown:0", Join(rec.Events)) << "the first tick changes, the last one shows";

    const zotest::WindowPixels& full = frames.back();
    // Finds the first pixel that is fully black in the finished text. Smoothed glyph edges are
    // lighter and would not follow the formula for a black pixel. Both loops end as soon as ink.x
    // is set.
    POINT ink{-1, -1};
    for (int y = 0; y < full.Height() && ink.x < 0; ++y)
        for (int x = 0; x < full.Width() && ink.x < 0; ++x)
            if (full.At(x, y) == kBlack)
                ink = POINT{x, y};
    ASSERT_GE(ink.x, 0) << "no fully black pixel in the finished text";
    // The literals pin the truncation independently of the formula: 255*70 div 100 = 178, 255*40
    // div 100 = 102 and 255*10 div 100 = 25.
    const int expected[] = {178, 102, 25};
    for (int i = 0; i < 3; ++i) {
        const int v = 255 * (100 - positions[i]) / 100;
        EXPECT_EQ(expected[i], v);
        EXPECT_EQ(RGB(v, v, v), frames[i].At(ink.x, ink.y)) << "frame at " << positions[i] << " %";
        EXPECT_EQ(kWhite, frames[i].At(0, 0)) << "background at " << positions[i] << " %";
        EXPECT_EQ(RGB(v, v, v), PixelOf(*drawn[i], ink.x, ink.y)) << "the tick drew " << positions[i] << " % itself";
    }
}

// Rows of the frame that hold ink, grouped into bands of consecutive rows.
std::vector<std::pair<int, int>> InkBands(const zotest::WindowPixels& px)
{
    std::vector<std::pair<int, int>> bands;
    bool inBand = false;
    for (int y = 0; y < px.Height(); ++y) {
        bool ink = false;
        for (int x = 0; x < px.Width() && !ink; ++x)
            ink = px.At(x, y) != kWhite;
        // A row with ink after a blank one opens a band, and each further ink row moves its end.
        // Ink in rows 10 to 20 and 30 to 40 gives {10, 20} and {30, 40}. A band that touches the
        // bottom edge needs no closing step, and a blank frame gives an empty list. Letters with a
        // detached dot, such as i, could add a band of their own.
        if (ink && !inBand)
            bands.emplace_back(y, y);
        if (ink)
            bands.back().second = y;
        inBand = ink;
    }
    return bands;
}

TEST_F(FaderTest, EscapesShapeTheLinesAndTheBlockIsCentred)
{
    auto shownFrame = [&](const char* text) {
        TZOTextFader& fader = Make(text, [](TZOTextFader& f) { f.Height = 90; });
        fader.Tick();
        return Frame(fader);
    };
    const zotest::WindowPixels twoLines = shownFrame("a\\nb");
    const zotest::WindowPixels plain = shownFrame("ab");
    const zotest::WindowPixels dropped = shownFrame("a\\qb");

    const auto bands = InkBands(twoLines);
    ASSERT_EQ(2u, bands.size()) << "a\\nb is drawn as two lines";
    ASSERT_EQ(1u, InkBands(plain).size());
    // Both values count blank rows: if the last ink row of a 90-row frame is 70, then 19 rows are
    // left below. The tolerance is needed because ink does not fill its line evenly: a has no
    // ascender and b has no descender.
    const int above = bands.front().first, below = twoLines.Height() - 1 - bands.back().second;
    EXPECT_NEAR(above, below, 12) << "the two-line block is centred vertically";

    // The sizes are compared first, so that the loops never read outside the smaller frame; they
    // stop at the first differing pixel.
    bool same = dropped.Width() == plain.Width() && dropped.Height() == plain.Height();
    for (int y = 0; same && y < plain.Height(); ++y)
        for (int x = 0; same && x < plain.Width(); ++x)
            same = dropped.At(x, y) == plain.At(x, y);
    EXPECT_TRUE(same) << "a\\qb is drawn exactly as ab";
}

TEST_F(FaderTest, ClickTogglesStopWithMarkAndRestartsFromTheNextText)
{
    TZOTextFader& fader = Make("A\r\nB\r\nC", [](TZOTextFader& f) {
        // A step of 50 leaves the text half faded after one tick, so the click lands in the middle
        // of a fade and its jump to 100 can be seen.
        f.ClickToggles = true;
        f.FadeStep = 50;
    });
    fader.Tick();
    ASSERT_EQ(50, fader.FadePos);
    rec.Events.clear();

    ClickOn(fader);
    EXPECT_EQ("click:", Join(rec.Events));
    EXPECT_FALSE(fader.Running);
    EXPECT_FALSE(fader.GetTimer()->Enabled());
    EXPECT_EQ(100, fader.FadePos);
    const zotest::WindowPixels stopped = Frame(fader);
    EXPECT_EQ(0, Darkest(stopped)) << "the current text is shown fully";
    const COLORREF red = RGB(255, 0, 0);
    EXPECT_GT(stopped.Count(RECT{20, 20, 60, 40}, red), 10) << "Stop mark at (20, 20)";
    EXPECT_EQ(0, stopped.Count(RECT{0, 0, 200, 20}, red) + stopped.Count(RECT{0, 0, 20, 60}, red))
        << "nothing red above or left of (20, 20)";

    ClickOn(fader);
    EXPECT_TRUE(fader.Running);
    EXPECT_TRUE(fader.GetTimer()->Enabled());
    EXPECT_EQ(5u, fader.GetTimer()->Interval());
    // Starting again by click resets the pass counter and uses the short start interval, so the
    // next text does not wait for a full hold.
    EXPECT_EQ(0, fader.PassCount);
    EXPECT_EQ(0, Frame(fader).Count(RECT{0, 0, 200, 60}, red)) << "no mark while running";
    rec.Events.clear();
    fader.Tick();
    EXPECT_EQ("B", fader.CurrentText);
    // One tick at step 50 only begins the fade of B, so no shown event is due yet.
    EXPECT_EQ("change:1", Join(rec.Events));
}

TEST_F(FaderTest, ClickWithoutToggleOnlyReports)
{
    TZOTextFader& fader = Make("A\r\nB");
    fader.Tick();
    rec.Events.clear();
    ClickOn(fader);
    EXPECT_EQ("click:", Join(rec.Events));
    EXPECT_TRUE(fader.Running);
    EXPECT_TRUE(fader.GetTimer()->Enabled());
    // An interval still at the hold time shows that the click did not restart the timer sequence.
    EXPECT_EQ(2000u, fader.GetTimer()->Interval());
}

TEST_F(FaderTest, StoppedAtInitShowsBackgroundAndMarkUntilAClickStartsIt)
{
    TZOTextFader& fader = Make("A\r\nB", [](TZOTextFader& f) {
        f.Running = false;
        f.ClickToggles = true;
    });
    EXPECT_FALSE(fader.GetTimer()->Enabled());
    const zotest::WindowPixels idle = Frame(fader);
    EXPECT_EQ(kWhite, idle.At(150, 50));
    EXPECT_GT(idle.Count(RECT{20, 20, 60, 40}, RGB(255, 0, 0)), 10);
    ClickOn(fader);
    fader.Tick();
    // No text had been shown before the stop, so the first click begins with A, whereas a restart
    // after A goes on with B.
    EXPECT_EQ("A", fader.CurrentText);
}

// Picture pixel (x, y) is RGB(x, y, 7).
std::unique_ptr<zo::DibBitmap> CoordinatePicture(int width, int height)
{
    auto picture = std::make_unique<zo::DibBitmap>(width, height, 32);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = picture->ScanLine(y);
        for (int x = 0; x < width; ++x) {
            // Blue is constant, and red and green carry the position, so a probed colour tells
            // which picture pixel landed there. The test pictures stay below 256 in both
            // directions, so no coordinate is cut off by the casts.
            row[x * 4 + 0] = 7;
            row[x * 4 + 1] = static_cast<uint8_t>(y);
            row[x * 4 + 2] = static_cast<uint8_t>(x);
        }
    }
    return picture;
}

TEST_F(FaderTest, PictureModesPlaceTileStretchAndCentre)
{
    struct Probe {
        int x, y;
        COLORREF expected;
    };
    const COLORREF none = kWhite;
    // Tiling takes the remainder: 65 mod 30 = 5 and 35 mod 15 = 5. Stretching 50 x 20 onto 100 x
    // 40 halves the coordinates, so (51, 21) reads (25, 10). Centring 151 x 61 cuts off (151 -
    // 100) div 2 = 25 columns and (61 - 40) div 2 = 10 rows. Centring 30 x 16 starts at (35, 12)
    // and ends at (64, 27).
    const struct {
        const char* name;
        uint8_t mode;
        int width, height;  // 0: no picture given
        std::vector<Probe> probes;
    } cases[] = {
        {"0 top-left", 0, 30, 15, {{5, 5, RGB(5, 5, 7)}, {29, 14, RGB(29, 14, 7)}, {50, 20, none}}},
        {"1 tiled", 1, 30, 15, {{29, 14, RGB(29, 14, 7)}, {30, 15, RGB(0, 0, 7)}, {65, 35, RGB(5, 5, 7)}}},
        {"1 larger drawn once", 1, 151, 61, {{0, 0, RGB(0, 0, 7)}, {99, 39, RGB(99, 39, 7)}}},
        {"2 stretched", 2, 50, 20, {{0, 0, RGB(0, 0, 7)}, {98, 38, RGB(49, 19, 7)}, {51, 21, RGB(25, 10, 7)}}},
        {"3 larger centred", 3, 151, 61, {{0, 0, RGB(25, 10, 7)}, {99, 39, RGB(124, 49, 7)}}},
        {"3 smaller centred", 3, 30, 16, {{35, 12, RGB(0, 0, 7)}, {64, 27, RGB(29, 15, 7)}, {34, 12, none}}},
        {"other modes draw none", 9, 30, 15, {{5, 5, none}}},
        {"absent picture", 2, 0, 0, {{5, 5, none}, {99, 39, none}}},
    };
    for (const auto& c : cases) {
        TZOTextFader& fader = Make("", [&](TZOTextFader& f) {
            f.Width = 100;
            f.Height = 40;
            f.Running = false;
            f.PictureMode = c.mode;
            if (c.width)
                f.Picture = CoordinatePicture(c.width, c.height);
        });
        const zotest::WindowPixels px = Frame(fader);
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.expected, px.At(p.x, p.y)) << c.name << " at " << p.x << "," << p.y;
    }
}

// The parent's colour and an overlapping sibling show through; the fader is
// among the windows asked to paint and must not recurse into itself.
TEST_F(FaderTest, TransparentModeShowsParentAndOverlappingSibling)
{
    Form->Control->SetColor(RGB(0, 128, 0));
    // The sibling ends at form x 60 and the fader starts at 10, so fader columns 0 to 49 are
    // covered. Its 80 rows reach past the fader's last row, at form y 69.
    TestWin* sibling = AddChild(0, 0, 60, 80);
    sibling->Control->SetColor(RGB(200, 0, 0));
    TZOTextFader& fader = Make("", [](TZOTextFader& f) {
        f.ParentBackground = true;
        f.Running = false;
    });
    const zotest::WindowPixels px = Frame(fader);
    EXPECT_EQ(RGB(200, 0, 0), px.At(10, 10)) << "sibling covers fader x 0...49";
    EXPECT_EQ(RGB(200, 0, 0), px.At(49, 59));
    EXPECT_EQ(RGB(0, 128, 0), px.At(50, 10)) << "parent beyond the sibling";
    EXPECT_EQ(RGB(0, 128, 0), px.At(199, 59));
}

TEST_F(FaderTest, FramesAndTeardownLeaveNoHandles)
{
    auto round = [&] {
        // With a step of 30, text A takes four of the six ticks and B gets two, so each round
        // destroys the fader in the middle of a fade.
        TZOTextFader& fader = Make("A\r\nB", [](TZOTextFader& f) { f.FadeStep = 30; });
        for (int i = 0; i < 6; ++i)
            fader.Tick();
        Frame(fader);
        delete Children.back();
        // The entry must go together with the object, otherwise Children would keep a dangling
        // pointer.
        Children.pop_back();
    };
    const zotest::ProbeGrowth growth = zotest::LeakGrowth(round);
    // Growth is measured over 20 rounds, so a single handle lost per round would add 20; the limit
    // of 2 leaves room only for stray handles.
    EXPECT_LE(growth.Gdi, 2);
    EXPECT_LE(growth.User, 2);
}

}  // namespace
