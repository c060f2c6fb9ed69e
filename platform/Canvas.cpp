/*
 * Draws on a device context from plain pen, brush and font descriptions that become GDI objects
 * when a drawing call needs them. The setters compare and mark a description dirty, the Require
 * methods build and select the object, and Detach puts back what the context held before. A dirty
 * flag says that the object is out of date, a selected flag that it sits in the attached context.
 * Pen and brush colours are resolved again at each use, so a system colour with a new value
 * rebuilds the object although its description is unchanged.
 */
#include "platform/Canvas.h"
#include "platform/Text.h"

namespace zo {

HFONT CreateFontFromDesc(const FontDesc& d) {
    return CreateFontW(d.Height, 0, 0, 0, (d.Style & fsBold) ? FW_BOLD : 0, (d.Style & fsItalic) ? TRUE : FALSE,
                       (d.Style & fsUnderline) ? TRUE : FALSE, (d.Style & fsStrikeOut) ? TRUE : FALSE, d.CharSet,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, d.Quality, DEFAULT_PITCH | FF_DONTCARE,
                       Widen1251(d.Name).c_str());
}

void Canvas::Attach(HDC dc) {
    // Attaching the DC already held keeps its selections; any other one first gets the old DC
    // cleaned up.
    if (dc == dc_) return;
    Detach();
    dc_ = dc;
}

// Selects object and remembers what the DC held before the first selection.
void Canvas::SelectInto(HGDIOBJ object, HGDIOBJ& original) {
    HGDIOBJ old = SelectObject(dc_, object);
    if (!original) original = old;
}

void Canvas::Detach() {
    if (!dc_) return;
    // A GDI object must not be deleted while selected, so the DC's own objects go back in. The
    // canvas's objects stay alive and can be selected into the next DC without being rebuilt; the
    // remembered originals belong to this DC and are forgotten.
    if (origPen_) SelectObject(dc_, origPen_);
    if (origBrush_) SelectObject(dc_, origBrush_);
    if (origFont_) SelectObject(dc_, origFont_);
    origPen_ = origBrush_ = origFont_ = nullptr;
    penSelected_ = brushSelected_ = fontSelected_ = false;
    dc_ = nullptr;
}

void Canvas::SetPen(uint32_t color, int width, int style) {
    if (pen_.Color == color && pen_.Width == width && pen_.Style == style) return;
    pen_ = PenDesc{color, width, style};
    penDirty_ = true;
}
void Canvas::SetPenColor(uint32_t color) { SetPen(color, pen_.Width, pen_.Style); }
void Canvas::SetPenWidth(int width) { SetPen(pen_.Color, width, pen_.Style); }
void Canvas::SetPenStyle(int style) { SetPen(pen_.Color, pen_.Width, style); }

void Canvas::SetBrush(uint32_t color, BrushStyle style) {
    if (brush_.Color == color && brush_.Style == style) return;
    brush_ = BrushDesc{color, style};
    brushDirty_ = true;
}
void Canvas::SetBrushColor(uint32_t color) { SetBrush(color, brush_.Style); }
void Canvas::SetBrushStyle(BrushStyle style) { SetBrush(brush_.Color, style); }

void Canvas::SetFont(const FontDesc& font) {
    // fontSet_ is tested too, because a first call with the default values must still switch from
    // the DC's font to the described one.
    if (fontSet_ && font == font_) return;
    font_ = font;
    fontSet_ = true;
    fontDirty_ = true;
}
void Canvas::SetFontColor(uint32_t color) {
    font_.Color = color;  // colour is applied per call, no new font needed
    // Setting just a colour also makes the canvas use its described font in place of the DC's.
    fontSet_ = true;
}
void Canvas::SetFontStyle(uint8_t style) {
    FontDesc f = font_;
    f.Style = style;
    SetFont(f);
}
void Canvas::SetFontQuality(uint8_t quality) {
    FontDesc f = font_;
    f.Quality = quality;
    SetFont(f);
}

void Canvas::SetTextTransparent(bool transparent) { transparentText_ = transparent; }

namespace {

// Selects obj into dc, first replacing it by make() when rebuild is set or
// nothing was made yet; the new object is selected before the old one dies.
template <typename Owner, typename Make>
void SelectOwned(HDC dc, Owner& obj, bool rebuild, Make make, HGDIOBJ& original) {
    HGDIOBJ old;
    if (rebuild || !obj) {
        Owner fresh(make());
        old = SelectObject(dc, fresh.Handle());
        obj = std::move(fresh);
    } else {
        old = SelectObject(dc, obj.Handle());
    }
    // Kept from the first selection after a Detach, when the DC still held its own object; later
    // ones would be objects of this canvas.
    if (!original) original = old;
}

}  // namespace

void Canvas::RequirePen() {
    if (!dc_) return;
    COLORREF rgb = ResolveColor(pen_.Color);
    // With an unchanged description, a differing RGB value means the system colour itself has
    // changed.
    bool rebuild = penDirty_ || rgb != penRgb_;
    if (!rebuild && penSelected_) return;
    SelectOwned(dc_, penObj_, rebuild, [&] { return CreatePen(pen_.Style, pen_.Width, rgb); }, origPen_);
    penRgb_ = rgb;
    penDirty_ = false;
    penSelected_ = true;
}

void Canvas::RequireBrush() {
    if (!dc_) return;
    if (brush_.Style == BrushStyle::Clear) {
        SelectInto(GetStockObject(NULL_BRUSH), origBrush_);
        // The stock brush has displaced the canvas's own one in the DC, so the next solid fill
        // must select again.
        brushSelected_ = false;
        return;
    }
    COLORREF rgb = ResolveColor(brush_.Color);
    bool rebuild = brushDirty_ || rgb != brushRgb_;
    if (!rebuild && brushSelected_) return;
    SelectOwned(dc_, brushObj_, rebuild, [&] { return CreateSolidBrush(rgb); }, origBrush_);
    brushRgb_ = rgb;
    brushDirty_ = false;
    brushSelected_ = true;
}

void Canvas::RequireFont() {
    if (!dc_) return;
    // Without a font description the DC's own font stays selected; the colours below are set in
    // either case.
    if (fontSet_ && (fontDirty_ || !fontSelected_)) {
        SelectOwned(dc_, fontObj_, fontDirty_, [&] { return CreateFontFromDesc(font_); }, origFont_);
        fontDirty_ = false;
        fontSelected_ = true;
    }
    ::SetTextColor(dc_, ResolveColor(font_.Color));
    // Text colour and background belong to the DC and not to the font, so they are set at every
    // use. A clear brush has no colour to put behind the text and therefore also means
    // transparent.
    if (transparentText_ || brush_.Style == BrushStyle::Clear) {
        ::SetBkMode(dc_, TRANSPARENT);
    } else {
        ::SetBkMode(dc_, OPAQUE);
        ::SetBkColor(dc_, ResolveColor(brush_.Color));
    }
}

void Canvas::TextOut(int x, int y, const std::string& text) {
    if (!dc_) return;
    RequireFont();
    std::wstring w = Widen1251(text);
    ::TextOutW(dc_, x, y, w.c_str(), static_cast<int>(w.size()));
}

SIZE Canvas::TextExtent(const std::string& text) {
    SIZE size{0, 0};
    if (!dc_) return size;
    RequireFont();
    std::wstring w = Widen1251(text);
    GetTextExtentPoint32W(dc_, w.c_str(), static_cast<int>(w.size()), &size);
    return size;
}

int Canvas::DrawText(const std::string& text, RECT& rect, UINT format) {
    if (!dc_) return 0;
    RequireFont();
    std::wstring w = Widen1251(text);
    return ::DrawTextW(dc_, w.c_str(), static_cast<int>(w.size()), &rect, format);
}

void Canvas::FillRect(const RECT& rect) {
    if (!dc_ || brush_.Style == BrushStyle::Clear) return;
    FillRect(rect, brush_.Color);
}

void Canvas::FillRect(const RECT& rect, uint32_t color) {
    if (!dc_) return;
    // ExtTextOut with ETO_OPAQUE fills without creating a brush.
    COLORREF old = ::SetBkColor(dc_, ResolveColor(color));
    ::ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(dc_, old);
}

void Canvas::FrameRect(const RECT& rect) {
    if (!dc_) return;
    RequireBrush();
    // The API takes its brush as an argument and ignores the selected one.
    HBRUSH b = brushObj_ ? brushObj_.Handle() : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    ::FrameRect(dc_, &rect, b);
}

void Canvas::Rectangle(int l, int t, int r, int b) {
    if (!dc_) return;
    RequirePen();
    RequireBrush();
    ::Rectangle(dc_, l, t, r, b);
}

void Canvas::Ellipse(int l, int t, int r, int b) {
    if (!dc_) return;
    RequirePen();
    RequireBrush();
    ::Ellipse(dc_, l, t, r, b);
}

void Canvas::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    if (!dc_) return;
    // An open curve has no inside to fill, so the pen is enough.
    RequirePen();
    ::Arc(dc_, l, t, r, b, x1, y1, x2, y2);
}

void Canvas::Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    if (!dc_) return;
    RequirePen();
    RequireBrush();
    ::Pie(dc_, l, t, r, b, x1, y1, x2, y2);
}

void Canvas::Polygon(const POINT* points, int count) {
    if (!dc_) return;
    RequirePen();
    RequireBrush();
    ::Polygon(dc_, points, count);
}

void Canvas::Polyline(const POINT* points, int count) {
    if (!dc_) return;
    RequirePen();
    ::Polyline(dc_, points, count);
}

void Canvas::MoveTo(int x, int y) {
    // The position is kept by the DC, and the next LineTo starts there.
    if (dc_) ::MoveToEx(dc_, x, y, nullptr);
}

void Canvas::LineTo(int x, int y) {
    if (!dc_) return;
    RequirePen();
    ::LineTo(dc_, x, y);
}

void Canvas::DrawFocusRect(const RECT& rect) {
    // Drawn by XOR: a second call with the same rectangle removes the first.
    if (dc_) ::DrawFocusRect(dc_, &rect);
}

void Canvas::CopyFrom(int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    if (dc_ && source) ::BitBlt(dc_, x, y, width, height, source, sx, sy, rop);
}

void Canvas::StretchFrom(const RECT& d, HDC source, const RECT& s, DWORD rop) {
    // Sizes are right minus left and bottom minus top: a destination from 10 to 110 and a source
    // from 0 to 50 doubles the width.
    if (!dc_ || !source) return;
    ::StretchBlt(dc_, d.left, d.top, d.right - d.left, d.bottom - d.top, source, s.left, s.top, s.right - s.left,
                 s.bottom - s.top, rop);
}

}  // namespace zo
