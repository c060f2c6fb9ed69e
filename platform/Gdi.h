// GDI ownership: owning and borrowing wrappers for pens, brushes, fonts,
// bitmaps and regions, a scoped SelectObject guard, scoped paint / client /
// memory DCs, and the colour encoding used by the whole system.
#pragma once
#include <windows.h>
#include <cstdint>
#include <utility>

namespace zo {

// Colours are 0x00BBGGRR; with the top bit set the low byte is a system colour
// index (schemes write 0xFF000000 + n, the colour list 0x80000000 + n).
// Resolved at draw time so system colours follow the current setting.
inline bool IsSystemColor(uint32_t color) { return (color & 0x80000000u) != 0; }
COLORREF ResolveColor(uint32_t color);

// A GDI object handle; Owning = true deletes it on destruction (one owner),
// Owning = false only borrows it.
template <typename H, bool Owning>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(H handle) : handle_(handle) {}
    ~GdiObject() { Reset(); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& other) noexcept : handle_(other.Release()) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    H Handle() const { return handle_; }
    operator H() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Takes a new handle, deleting the old one when owning.
    void Reset(H handle = nullptr) {
        if (Owning && handle_ && handle_ != handle) DeleteObject(handle_);
        handle_ = handle;
    }
    // Gives up ownership without deleting.
    H Release() { H h = handle_; handle_ = nullptr; return h; }

private:
    H handle_ = nullptr;
};

using Pen = GdiObject<HPEN, true>;
using PenHandle = GdiObject<HPEN, false>;
using Brush = GdiObject<HBRUSH, true>;
using BrushHandle = GdiObject<HBRUSH, false>;
using Font = GdiObject<HFONT, true>;
using FontHandle = GdiObject<HFONT, false>;
using Bitmap = GdiObject<HBITMAP, true>;
using BitmapHandle = GdiObject<HBITMAP, false>;
using Region = GdiObject<HRGN, true>;
using RegionHandle = GdiObject<HRGN, false>;

// Selects an object into a DC and puts the previous one back on scope exit.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
    ~SelectGuard() { if (old_) SelectObject(dc_, old_); }
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// BeginPaint / EndPaint.
class PaintDC {
public:
    explicit PaintDC(HWND wnd) : wnd_(wnd) { dc_ = BeginPaint(wnd, &ps_); }
    ~PaintDC() { EndPaint(wnd_, &ps_); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    HDC Handle() const { return dc_; }
    operator HDC() const { return dc_; }
    const PAINTSTRUCT& Info() const { return ps_; }

private:
    HWND wnd_;
    HDC dc_;
    PAINTSTRUCT ps_{};
};

// GetDC / ReleaseDC (a null window gives the screen DC).
class ClientDC {
public:
    explicit ClientDC(HWND wnd) : wnd_(wnd), dc_(GetDC(wnd)) {}
    ~ClientDC() { if (dc_) ReleaseDC(wnd_, dc_); }
    ClientDC(const ClientDC&) = delete;
    ClientDC& operator=(const ClientDC&) = delete;
    HDC Handle() const { return dc_; }
    operator HDC() const { return dc_; }

private:
    HWND wnd_;
    HDC dc_;
};

// CreateCompatibleDC / DeleteDC.
class MemoryDC {
public:
    explicit MemoryDC(HDC compatible = nullptr) : dc_(CreateCompatibleDC(compatible)) {}
    ~MemoryDC() { if (dc_) DeleteDC(dc_); }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC Handle() const { return dc_; }
    operator HDC() const { return dc_; }

private:
    HDC dc_;
};

}  // namespace zo
