// Renders a window (and its child windows) into a 32-bit top-down DIB
// through WM_PRINT / WM_PRINTCLIENT, then reads pixels back as RGB.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>

namespace zotest {

class WindowPixels {
public:
    // clientOnly: the client area from its top-left corner; otherwise the
    // whole window including its frame.
    explicit WindowPixels(HWND wnd, bool clientOnly = true);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // COLORREF (0x00BBGGRR) at (x, y); 0xFFFFFFFF outside the picture.
    COLORREF At(int x, int y) const;
    // Number of pixels equal to color inside rect.
    int Count(const RECT& rect, COLORREF color) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;  // 0x00RRGGBB as stored by the DIB
};

// Renders wnd into dc at its current viewport origin (used by WindowPixels).
void RenderWindow(HWND wnd, HDC dc, bool clientOnly);

}  // namespace zotest
