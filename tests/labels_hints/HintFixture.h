#pragma once
// The hint tests' fixture: a fresh manager per test, hinted labels, mouse
// enter through the pointer and a move message, ticks sent as WM_TIMER, and
// where a text's ink lands when drawn in the hint font.

#include "Fixture.h"
#include "platform/DibBitmap.h"
#include "windows/zoHintManager.h"

#include <string>

inline const char kLatchHint[] = "Кнопка с фиксацией";
inline const char kTestHint[] = "Тест:\r\nНажать\r\nОтжать";

class HintTest : public FormTest {
public:
    void SetUp() override
    {
        HintManagerStartUp();
        FormTest::SetUp();
    }

    void TearDown() override
    {
        FormTest::TearDown();
        HintManagerShutDown();
    }

    TZOLabel* HintedLabel(int left, int top, int width, int height, const std::string& hint)
    {
        TZOLabel* label = AddLabel(left, top, width, height, [&](TZOLabel& l) { l.Hint = hint; });
        label->AttachHint();
        return label;
    }

    // The pointer goes onto the control (so that the platform's leave
    // tracking agrees) and the control sees the move.
    static void Enter(TZOWin& element)
    {
        RECT r;
        GetWindowRect(element.Control->Handle(), &r);
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMouseMove(element.Control->Handle(), (r.right - r.left) / 2, (r.bottom - r.top) / 2);
    }

    static void Tick(int count)
    {
        for (int i = 0; i < count; ++i)
            SendMessageW(HintWindow, WM_TIMER, HintTimerId, 0);
    }

    // Enters the element and lets the show delay pass.
    static void ShowHintOf(TZOWin& element)
    {
        Enter(element);
        Tick(11);
    }

    static bool HintShown() { return IsWindowVisible(HintWindow) != FALSE; }

    static RECT HintBounds()
    {
        RECT r;
        GetWindowRect(HintWindow, &r);
        return r;
    }
};

inline const COLORREF kGrey = RGB(0x80, 0x80, 0x80);

inline COLORREF InfoBk() { return GetSysColor(COLOR_INFOBK); }

// Where the ink of a text lands when DrawText puts it at the origin in the
// hint font on the hint background.
inline RECT ReferenceInk(const std::string& text, bool bold)
{
    zo::DibBitmap bitmap(300, 120, 24);
    bitmap.Fill(InfoBk());
    zo::Canvas& canvas = bitmap.GetCanvas();
    zo::FontDesc font;
    font.Name = "Tahoma";
    font.Height = PointsToFontHeight(8);
    font.Style = bold ? zo::fsBold : 0;
    font.CharSet = 1;
    canvas.SetFont(font);
    canvas.SetTextTransparent(true);
    RECT rect{0, 0, 300, 120};
    canvas.DrawText(text, rect, 0);
    bitmap.Flush();
    return InkBox(
        [&](int x, int y) {
            const uint8_t* p = bitmap.ScanLine(y) + 3 * x;
            return RGB(p[2], p[1], p[0]);
        },
        RECT{0, 0, 300, 120}, InfoBk());
}

inline RECT Offset(RECT r, int dx, int dy)
{
    OffsetRect(&r, dx, dy);
    return r;
}
