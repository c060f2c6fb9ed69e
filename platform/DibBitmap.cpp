/*
 * Keeps a DIB section selected into its own memory DC, so GDI calls and direct pixel access reach
 * the same picture. SetSize builds the replacement, copies the old picture across and only then
 * calls Clear to release the old objects. Filling and drawing do nothing while the bitmap is
 * empty.
 */
#include "platform/DibBitmap.h"

namespace zo {

bool DibBitmap::SetSize(int width, int height, int bitsPerPixel) {
    if (bitsPerPixel != 32) bitsPerPixel = 24;
    if (width <= 0 || height <= 0) {
        Clear();
        // Clear leaves the depth alone, so it is stored here for a later Resize.
        bpp_ = bitsPerPixel;
        return true;
    }
    if (width == width_ && height == height_ && bitsPerPixel == bpp_ && bits_) return true;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top-down rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    void* bits = nullptr;
    Bitmap fresh(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!fresh) {
        Clear();
        return false;
    }
    HDC freshDC = CreateCompatibleDC(nullptr);
    HGDIOBJ freshOld = SelectObject(freshDC, fresh.Handle());
    // Must run before Clear, which destroys the source DC.
    if (bits_) ::BitBlt(freshDC, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
    else ::PatBlt(freshDC, 0, 0, width, height, BLACKNESS);
    Clear();
    bitmap_ = std::move(fresh);
    dc_ = freshDC;
    oldBitmap_ = freshOld;
    bits_ = static_cast<uint8_t*>(bits);
    width_ = width;
    height_ = height;
    bpp_ = bitsPerPixel;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, giving 16 bytes.
    stride_ = ((width * bitsPerPixel + 31) / 32) * 4;
    canvas_.Attach(dc_);
    return true;
}

void DibBitmap::Clear() {
    canvas_.Detach();
    if (dc_) {
        // A bitmap cannot be deleted while selected, so the original one goes back first.
        SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
        dc_ = nullptr;
        oldBitmap_ = nullptr;
    }
    bitmap_.Reset();
    bits_ = nullptr;
    width_ = height_ = stride_ = 0;
}

void DibBitmap::Fill(uint32_t color) {
    if (!dc_) return;
    RECT r{0, 0, width_, height_};
    canvas_.FillRect(r, color);
}

void DibBitmap::Draw(HDC dc, int x, int y) const {
    if (dc_ && dc) ::BitBlt(dc, x, y, width_, height_, dc_, 0, 0, SRCCOPY);
}

void DibBitmap::StretchDraw(HDC dc, const RECT& d) const {
    if (!dc_ || !dc) return;
    SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, dc_, 0, 0, width_, height_, SRCCOPY);
}

}  // namespace zo
