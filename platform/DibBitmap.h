// DIB-section bitmaps (24 or 32 bits per pixel, top-down) with a memory DC,
// a canvas and direct scan-line access; the hot path of the supersampled
// controls, so resizing is the only allocation.
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/Canvas.h"
#include "platform/Gdi.h"

namespace zo {

class DibBitmap {
public:
    DibBitmap() = default;
    DibBitmap(int width, int height, int bitsPerPixel = 24) { SetSize(width, height, bitsPerPixel); }
    ~DibBitmap() { Clear(); }
    DibBitmap(const DibBitmap&) = delete;
    DibBitmap& operator=(const DibBitmap&) = delete;

    // (Re)creates the section; the old picture is kept at the top-left.
    // A size of 0 in either direction leaves the bitmap empty. Returns false
    // when the section cannot be created (the bitmap is then empty).
    bool SetSize(int width, int height, int bitsPerPixel);
    bool Resize(int width, int height) { return SetSize(width, height, bpp_); }
    void Clear();

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitsPerPixel() const { return bpp_; }
    int Stride() const { return stride_; }  // bytes per row, DWORD aligned
    bool Empty() const { return bits_ == nullptr; }

    // Row y (0 = top) or null when out of range; pixels are B,G,R(,A).
    uint8_t* ScanLine(int y) { return (y >= 0 && y < height_ && bits_) ? bits_ + y * stride_ : nullptr; }
    const uint8_t* ScanLine(int y) const {
        return (y >= 0 && y < height_ && bits_) ? bits_ + y * stride_ : nullptr;
    }
    uint8_t* Bits() { return bits_; }

    HBITMAP Handle() const { return bitmap_.Handle(); }
    HDC DC() const { return dc_; }       // memory DC with the section selected
    Canvas& GetCanvas() { return canvas_; }

    // Fills the whole bitmap (GDI fill, so system colours resolve).
    void Fill(uint32_t color);
    // Flushes pending GDI drawing before touching the bits directly.
    void Flush() const { GdiFlush(); }

    // Copies onto a DC at (x, y), or stretched into dest.
    void Draw(HDC dc, int x, int y) const;
    void StretchDraw(HDC dc, const RECT& dest) const;

private:
    int width_ = 0, height_ = 0, bpp_ = 24, stride_ = 0;
    uint8_t* bits_ = nullptr;
    Bitmap bitmap_;
    HDC dc_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    Canvas canvas_;
};

}  // namespace zo
