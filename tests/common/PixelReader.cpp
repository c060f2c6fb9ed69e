/*
 * Draws a window into memory by sending it WM_PRINT, then keeps the picture as an array of pixels.
 * WindowPixels makes the bitmap and calls RenderWindow, which paints frame and client area and
 * hands the children to RenderChildren. That calls RenderWindow again for each visible child, so
 * the recursion ends at windows without children. At and Count read the copied array, so later
 * repaints of the window don't show in them.
 */
#include "common/PixelReader.h"
#include <cstring>

namespace zotest {

namespace {

// Child windows bottom of the z-order first, so upper ones paint last. Each
// is rendered into a bitmap of its own and copied into place: some system
// controls ignore a shifted viewport origin.
void RenderChildren(HWND wnd, HDC dc) {
    HWND child = GetWindow(wnd, GW_CHILD);
    if (!child) return;
    for (HWND last = GetWindow(child, GW_HWNDLAST); last; last = GetWindow(last, GW_HWNDPREV)) {
        // Tests the child's own style bit, because IsWindowVisible also answers false when a
        // parent is hidden.
        if (!(GetWindowLongW(last, GWL_STYLE) & WS_VISIBLE)) continue;  // hidden forms can be read too
        RECT r;
        GetWindowRect(last, &r);
        MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&r), 2);
        int w = r.right - r.left, h = r.bottom - r.top;
        if (w <= 0 || h <= 0) continue;
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, w, h, dc, r.left, r.top, SRCCOPY);  // what lies behind, for transparent children
        RenderWindow(last, mem, false);
        BitBlt(dc, r.left, r.top, w, h, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
    }
}

}  // namespace

void RenderWindow(HWND wnd, HDC dc, bool clientOnly) {
    if (clientOnly) {
        SendMessageW(wnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_ERASEBKGND | PRF_CLIENT);
        RenderChildren(wnd, dc);
        return;
    }
    SendMessageW(wnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT);
    RECT wr, cr;
    GetWindowRect(wnd, &wr);
    GetClientRect(wnd, &cr);
    if (cr.right <= 0 || cr.bottom <= 0) return;
    POINT origin{0, 0};
    ClientToScreen(wnd, &origin);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, cr.right, cr.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    RenderWindow(wnd, mem, true);
    // The client area sits inside the frame: a window at (100, 50) whose client origin is at (104,
    // 73) gets it copied to (4, 23).
    BitBlt(dc, origin.x - wr.left, origin.y - wr.top, cr.right, cr.bottom, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}

WindowPixels::WindowPixels(HWND wnd, bool clientOnly) {
    RECT r;
    if (clientOnly) GetClientRect(wnd, &r);
    else GetWindowRect(wnd, &r);
    width_ = r.right - r.left;
    height_ = r.bottom - r.top;
    if (width_ <= 0 || height_ <= 0) { width_ = height_ = 0; return; }
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width_;
    // The negative height puts the top row first in memory, which the index y * width_ + x in At
    // relies on.
    bi.bmiHeader.biHeight = -height_;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bmp);
    std::memset(bits, 0, static_cast<size_t>(width_) * height_ * 4);
    RenderWindow(wnd, dc, clientOnly);
    // GDI may still hold batched drawing calls; they must finish before the bits are read
    // directly.
    GdiFlush();
    pixels_.assign(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + width_ * height_);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

COLORREF WindowPixels::At(int x, int y) const {
    // No pixel can equal this value, since RGB leaves the top byte 0.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFF;
    uint32_t p = pixels_[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// The right and bottom edges are exclusive.
int WindowPixels::Count(const RECT& rect, COLORREF color) const {
    int n = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (At(x, y) == color) ++n;
    return n;
}

}  // namespace zotest
