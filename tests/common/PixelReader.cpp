#include "common/PixelReader.h"
#include <cstring>

namespace zotest {

namespace {

// Child windows bottom of the z-order first, so upper ones paint last.
void RenderChildren(HWND wnd, HDC dc) {
    HWND child = GetWindow(wnd, GW_CHILD);
    if (!child) return;
    for (HWND last = GetWindow(child, GW_HWNDLAST); last; last = GetWindow(last, GW_HWNDPREV)) {
        if (!IsWindowVisible(last)) continue;
        RECT r;
        GetWindowRect(last, &r);
        MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&r), 2);
        POINT org;
        GetViewportOrgEx(dc, &org);
        int saved = SaveDC(dc);
        IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        SetViewportOrgEx(dc, org.x + r.left, org.y + r.top, nullptr);
        RenderWindow(last, dc, false);
        RestoreDC(dc, saved);
    }
}

}  // namespace

void RenderWindow(HWND wnd, HDC dc, bool clientOnly) {
    int saved = SaveDC(dc);
    if (!clientOnly) {
        SendMessageW(wnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT);
        RECT wr, cr;
        GetWindowRect(wnd, &wr);
        GetClientRect(wnd, &cr);
        MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&cr), 2);
        POINT org;
        GetViewportOrgEx(dc, &org);
        SetViewportOrgEx(dc, org.x + cr.left - wr.left, org.y + cr.top - wr.top, nullptr);
    }
    RECT client;
    GetClientRect(wnd, &client);
    IntersectClipRect(dc, 0, 0, client.right, client.bottom);
    SendMessageW(wnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_ERASEBKGND | PRF_CLIENT);
    RenderChildren(wnd, dc);
    RestoreDC(dc, saved);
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
    bi.bmiHeader.biHeight = -height_;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bmp);
    std::memset(bits, 0, static_cast<size_t>(width_) * height_ * 4);
    RenderWindow(wnd, dc, clientOnly);
    GdiFlush();
    pixels_.assign(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + width_ * height_);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

COLORREF WindowPixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFF;
    uint32_t p = pixels_[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int WindowPixels::Count(const RECT& rect, COLORREF color) const {
    int n = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (At(x, y) == color) ++n;
    return n;
}

}  // namespace zotest
