// The hint manager with real windows: mouse enter, leave and press reach the
// controls as messages, the ticker's WM_TIMER is sent by the test, and the
// popup is read back from HintWindow.

#include "HintFixture.h"
#include "common/HandleProbe.h"
#include "common/PixelReader.h"
#include "windows/HintManagerIconData.h"

#include <cmath>

namespace {

// Follows a hint through its cycle: entering a control starts it, timer ticks show and later hide
// the popup, and leaving, pressing or destroying the control ends it early. The tests register
// labels through the fixture, send the messages themselves, and check the popup's place, its
// pixels or the manager's state. The manager follows one control at a time, so a cycle has to end,
// by a leave or by destruction, before another control can start one. Text is judged by its ink
// box against a separate rendering.
TEST_F(HintTest, OneLineHintShowsAfterElevenTicksBelowItsControlAndGoesAtSixPointOneSeconds)
{
    TZOLabel* label = HintedLabel(20, 30, 120, 20, kLatchHint);
    Enter(*label);
    Tick(10);
    EXPECT_FALSE(HintShown()) << "shown at 1000 ms";
    Tick(1);
    ASSERT_TRUE(HintShown()) << "not shown at 1100 ms";

    RECT control;
    GetWindowRect(label->Control->Handle(), &control);
    const RECT hint = HintBounds();
    EXPECT_EQ(hint.left, control.left);
    EXPECT_EQ(hint.top, control.bottom + 2);
    EXPECT_EQ(hint.bottom - hint.top, 2 * 8 + 3);

    zotest::WindowPixels pixels(HintWindow);
    const int w = pixels.Width(), h = pixels.Height();
    EXPECT_EQ(pixels.At(0, 0), kGrey);
    EXPECT_EQ(pixels.At(w - 1, h - 1), kGrey);
    EXPECT_EQ(pixels.At(w - 2, 1), InfoBk());
    const RECT ink = InkBox([&](int x, int y) { return pixels.At(x, y); }, RECT{1, 1, w - 1, h - 1}, InfoBk());
    const RECT expected = Offset(ReferenceInk(kLatchHint, false), 5, 2);
    EXPECT_TRUE(EqualRect(&ink, &expected)) << RectText(ink) << " expected " << RectText(expected);

    // A tick stands for 100 ms: 11 ticks to show plus 49 make 6000 ms, and the 61st tick hides the
    // popup, so it stays up for 50 ticks.
    Tick(49);
    EXPECT_TRUE(HintShown()) << "hidden before 6100 ms";
    Tick(1);
    EXPECT_FALSE(HintShown()) << "still shown at 6100 ms";
}

TEST_F(HintTest, MultiLineHintDrawsBoldTitleIconAndBody)
{
    struct Case {
        const char* name;
        const char* text;
        uint32_t iconKind;
        int titleLeft;
    } cases[] = {
        {"no icon", kTestHint, 0, 8 + 3},
        {"bar splits lines", "Тест:|Нажать|Отжать", 0, 8 + 3},
        {"warning icon", kTestHint, 3, 32},
    };
    const RECT titleInk = ReferenceInk("Тест:", true);
    const RECT bodyInk = ReferenceInk("Нажать\r\nОтжать", false);
    for (const Case& c : cases) {
        HintManager()->IconKind = c.iconKind;
        TZOLabel* label = HintedLabel(20, 30, 120, 20, c.text);
        ShowHintOf(*label);
        ASSERT_TRUE(HintShown()) << c.name;
        zotest::WindowPixels pixels(HintWindow);
        auto at = [&](int x, int y) { return pixels.At(x, y); };
        const int w = pixels.Width(), h = pixels.Height();
        // The icon covers columns 5 to 20 and its pixels would count as ink, so with an icon the
        // search for the title starts at column 21.
        const int titleFrom = c.iconKind ? 5 + 16 : 1;

        const RECT title = InkBox(at, RECT{titleFrom, 1, w - 1, 22}, InfoBk());
        const RECT expectedTitle = Offset(titleInk, c.titleLeft, 5);
        EXPECT_TRUE(EqualRect(&title, &expectedTitle))
            << c.name << ": title " << RectText(title) << " expected " << RectText(expectedTitle);
        const RECT body = InkBox(at, RECT{1, 22, w - 1, h - 1}, InfoBk());
        const RECT expectedBody = Offset(bodyInk, 8, 22);
        EXPECT_TRUE(EqualRect(&body, &expectedBody))
            << c.name << ": body " << RectText(body) << " expected " << RectText(expectedBody);

        if (c.iconKind) {
            zo::DibBitmap reference(16, 16, 24);
            // The icon is drawn over the popup's background colour so that its transparent pixels
            // match too.
            reference.Fill(InfoBk());
            HICON icon = CreateHintIcon(hifWarning);
            DrawIconEx(reference.DC(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
            DestroyIcon(icon);
            reference.Flush();
            int differing = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const uint8_t* p = reference.ScanLine(y) + 3 * x;
                    differing += pixels.At(5 + x, 5 + y) != RGB(p[2], p[1], p[0]);
                }
            EXPECT_EQ(differing, 0) << c.name << ": icon pixels differ at (5, 5)";
        }
        // Without this leave the next case's label would be entered while this one is still
        // current, and its hint would not start.
        SendMouseLeave(label->Control->Handle());
        EXPECT_FALSE(HintShown()) << c.name;
    }
}

TEST_F(HintTest, OneLineHintShowsNoIcon)
{
    // The same kind gives an icon in the multi-line test, so its absence here comes from the text
    // having a single line.
    HintManager()->IconKind = 3;
    TZOLabel* label = HintedLabel(20, 30, 120, 20, kLatchHint);
    ShowHintOf(*label);
    ASSERT_TRUE(HintShown());
    zotest::WindowPixels pixels(HintWindow);
    const RECT ink = InkBox([&](int x, int y) { return pixels.At(x, y); },
                            RECT{1, 1, pixels.Width() - 1, pixels.Height() - 1}, InfoBk());
    // Without the room an icon-less line gets, the text runs up to the frame.
    const RECT expected = Offset(ReferenceInk(kLatchHint, false), 5, 2);
    EXPECT_EQ(ink.left, expected.left);
    EXPECT_EQ(ink.top, expected.top);
    EXPECT_EQ(ink.bottom, expected.bottom);
}

TEST_F(HintTest, BackgroundRowsBlendFromTopToBottomColour)
{
    const COLORREF top = RGB(0x80, 0x40, 0x20), bottom = RGB(0x10, 0xC0, 0xF0);
    HintManager()->TopColor = top;
    HintManager()->BottomColor = bottom;
    TZOLabel* label = HintedLabel(20, 30, 120, 20, "Градиент");
    ShowHintOf(*label);
    ASSERT_TRUE(HintShown());
    zotest::WindowPixels pixels(HintWindow);
    const int h = pixels.Height();
    // Row 1 of a 19-pixel popup gives red 128 - 112 / 19 = 122.1, so 122, and green 64 + 128 / 19
    // = 70.7, so 71. The divisor is h, so the formula arrives at the bottom colour at row h, one
    // past the last row.
    auto blend = [h](int from, int to, int y) { return static_cast<int>(std::nearbyint(from + (to - from) * double(y) / h)); };
    for (int y = 1; y < h - 1; ++y) {
        const COLORREF expected = RGB(blend(GetRValue(top), GetRValue(bottom), y),
                                      blend(GetGValue(top), GetGValue(bottom), y),
                                      blend(GetBValue(top), GetBValue(bottom), y));
        EXPECT_EQ(pixels.At(pixels.Width() - 2, y), expected) << "row " << y;
    }
}

TEST_F(HintTest, PressHidesTheHintAndStillReachesTheControl)
{
    Recorder recorder;
    TZOLabel* label = HintedLabel(20, 30, 120, 20, kLatchHint);
    label->onMouseDown = recorder.Point("down");
    const HWND wnd = label->Control->Handle();
    ShowHintOf(*label);
    ASSERT_TRUE(HintShown());

    SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(5, 5));
    SendMessageW(wnd, WM_LBUTTONUP, 0, ClientPoint(5, 5));
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(recorder.Events, std::vector<std::string>{"down:0"});

    // Still over the control: no second cycle, even with a late tick.
    SendMouseMove(wnd, 6, 6);
    // Twenty ticks exceed the 11 that a fresh cycle needs, so a restarted one would have shown its
    // popup by now.
    Tick(20);
    EXPECT_FALSE(HintShown()) << "came back without leaving";

    SendMouseLeave(wnd);
    SendMessageW(wnd, WM_RBUTTONDOWN, MK_RBUTTON, ClientPoint(5, 5));
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"down:0", "down:1"})) << "own handler not restored";

    ShowHintOf(*label);
    EXPECT_TRUE(HintShown()) << "no hint after leaving and entering again";
}

TEST_F(HintTest, SecondControlStartsOnlyAfterTheFirstOnesLeave)
{
    TZOLabel* first = HintedLabel(20, 30, 120, 20, "Первый");
    TZOLabel* second = HintedLabel(20, 60, 120, 20, "Второй");
    Enter(*first);
    Enter(*second);  // arrives before the first control's leave
    EXPECT_EQ(HintManager()->CurrentControl, first->Control);
    SendMouseLeave(first->Control->Handle());
    // The second control's first entry did not take over, so it has to be left and entered again
    // before its own cycle starts.
    SendMouseLeave(second->Control->Handle());
    Enter(*second);
    EXPECT_EQ(HintManager()->CurrentControl, second->Control);
    Tick(11);
    RECT control;
    GetWindowRect(second->Control->Handle(), &control);
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(HintBounds().top, control.bottom + 2);
}

TEST_F(HintTest, HintIsPulledInAtTheRightAndBottomScreenEdges)
{
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        const char* name;
        int controlLeft, controlBottom;  // on the screen
        bool pulledLeft, above;
    } cases[] = {
        {"right edge", screenWidth - 60, 300, true, false},
        {"bottom edge", 200, screenHeight - 10, false, true},
        {"corner", screenWidth - 60, screenHeight - 10, true, true},
    };
    // The text is long so that the popup passes the right screen edge where the 40-pixel label
    // itself still fits.
    TZOLabel* label = HintedLabel(10, 10, 40, 16, "Длинная подсказка у края экрана");
    RECT form, start;
    GetWindowRect(Form->Control->Handle(), &form);
    GetWindowRect(label->Control->Handle(), &start);
    for (const Case& c : cases) {
        // The difference between start and form is the label's offset inside the form, which stays
        // the same as the form moves. Subtracting it puts the label's left and bottom edges at the
        // wanted screen position.
        Form->Control->SetPosition(c.controlLeft - (start.left - form.left), c.controlBottom - (start.bottom - form.top));
        ShowHintOf(*label);
        ASSERT_TRUE(HintShown()) << c.name;
        RECT control;
        GetWindowRect(label->Control->Handle(), &control);
        const RECT hint = HintBounds();
        const int w = hint.right - hint.left, h = hint.bottom - hint.top;
        EXPECT_EQ(hint.left, c.pulledLeft ? screenWidth - w - 2 : control.left) << c.name;
        // With the control's bottom at H - 10, a 19-pixel popup below it would end at H + 11, so
        // it goes above: the control's top is H - 26 and the popup's H - 47.
        EXPECT_EQ(hint.top, c.above ? control.top - h - 2 : control.bottom + 2) << c.name;
        SendMouseLeave(label->Control->Handle());
    }
}

TEST_F(HintTest, SetTextReplacesTheRegisteredHint)
{
    TZOLabel* label = HintedLabel(20, 30, 120, 20, "Старый");
    GetHintLink()->SetText(label->Control, "Новый\r\nтекст");
    EXPECT_EQ(HintManager()->Entries.front().Text, "Новый|текст");
    // Zero stands for no record. The count of one below also shows that SetText changed the
    // existing entry instead of adding another.
    EXPECT_EQ(GetHintLink()->Add(label->Control, ""), 0u) << "an empty text registers";
    EXPECT_EQ(HintManager()->Entries.size(), 1u);
}

TEST_F(HintTest, DestroyingTheControlDuringItsCycleEndsTheCycle)
{
    TZOLabel* doomed = HintedLabel(20, 30, 120, 20, "Исчезну");
    Enter(*doomed);
    Tick(11);
    ASSERT_TRUE(HintShown());
    // TearDown deletes whatever is left in Elements, so the label must leave the list before it is
    // deleted here.
    Elements.erase(std::find(Elements.begin(), Elements.end(), doomed));
    delete doomed;
    // No leave message was sent, so the deletion alone has to hide the popup and end the cycle.
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(HintActive);
    EXPECT_TRUE(HintManager()->Entries.empty()) << "a later control at the same address would inherit the hint";

    TZOLabel* next = HintedLabel(20, 60, 120, 20, "Следующий");
    Enter(*next);
    Tick(11);
    EXPECT_TRUE(HintShown()) << "hints stay dead after the destroyed control";
}

TEST_F(HintTest, CyclesLeakNoHandles)
{
    HintManager()->IconKind = 3;
    // A one-line hint would skip the icon, so the multi-line text is needed to bring icon drawing
    // into each round.
    TZOLabel* label = HintedLabel(20, 30, 120, 20, kTestHint);
    const zotest::ProbeGrowth growth = zotest::LeakGrowth([&] {
        ShowHintOf(*label);
        SendMouseLeave(label->Control->Handle());
    }, 30);
    EXPECT_EQ(growth.Gdi, 0);
    EXPECT_EQ(growth.Windows, 0);
}

}  // namespace
