// Canvas: drawing on an HDC with a current pen, brush and font, each created
// lazily from a plain description, owned by the canvas and deselected when
// the canvas is detached. Texts are Windows-1251 and drawn with the wide API.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "platform/Gdi.h"

namespace zo {

// Font style bits (as in the element font record).
enum FontStyleBits : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font as plain values. Height is the logical height handed to CreateFont
// (negative: character height); 0 picks the face's default size.
struct FontDesc {
    std::string Name = "MS Sans Serif";
    int Height = 0;
    uint8_t Style = 0;
    uint32_t Color = 0;           // text colour, system colours allowed
    uint8_t CharSet = DEFAULT_CHARSET;
    uint8_t Quality = DEFAULT_QUALITY;
    bool operator==(const FontDesc& o) const {
        return Name == o.Name && Height == o.Height && Style == o.Style && Color == o.Color &&
               CharSet == o.CharSet && Quality == o.Quality;
    }
    bool operator!=(const FontDesc& o) const { return !(*this == o); }
};

// Creates an HFONT from a description (weight 700 when bold, else 0).
HFONT CreateFontFromDesc(const FontDesc& desc);

struct PenDesc {
    uint32_t Color = 0;
    int Width = 1;
    int Style = PS_SOLID;
};

enum class BrushStyle : uint8_t { Solid, Clear };

struct BrushDesc {
    uint32_t Color = 0xFFFFFF;
    BrushStyle Style = BrushStyle::Solid;
};

class Canvas {
public:
    Canvas() = default;
    explicit Canvas(HDC dc) { Attach(dc); }
    ~Canvas() { Detach(); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Binds the canvas to a DC; the pen, brush and font descriptions stay.
    void Attach(HDC dc);
    // Puts the DC's own objects back and forgets the DC.
    void Detach();
    HDC Handle() const { return dc_; }

    // Pen, brush and font: set a description; the GDI object follows lazily.
    void SetPen(uint32_t color, int width = 1, int style = PS_SOLID);
    void SetPenColor(uint32_t color);
    void SetPenWidth(int width);
    void SetPenStyle(int style);
    const PenDesc& GetPen() const { return pen_; }

    void SetBrush(uint32_t color, BrushStyle style = BrushStyle::Solid);
    void SetBrushColor(uint32_t color);
    void SetBrushStyle(BrushStyle style);
    const BrushDesc& GetBrush() const { return brush_; }

    void SetFont(const FontDesc& font);
    const FontDesc& GetFont() const { return font_; }
    // Changes single font fields (creates the font on next use).
    void SetFontColor(uint32_t color);
    void SetFontStyle(uint8_t style);
    void SetFontQuality(uint8_t quality);
    // True when a font description was set (otherwise the DC's font is used).
    bool HasFont() const { return fontSet_; }

    // Transparent text background (otherwise the brush colour).
    void SetTextTransparent(bool transparent);

    // Text (Windows-1251).
    void TextOut(int x, int y, const std::string& text);
    SIZE TextExtent(const std::string& text);
    int TextWidth(const std::string& text) { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) { return TextExtent(text).cy; }
    // DrawTextW; returns the text height; with DT_CALCRECT updates rect.
    int DrawText(const std::string& text, RECT& rect, UINT format);

    // Shapes (pen outline, brush fill).
    void FillRect(const RECT& rect);              // with the brush
    void FillRect(const RECT& rect, uint32_t color);
    void FrameRect(const RECT& rect);             // with the brush colour
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    void Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    void Polygon(const POINT* points, int count);
    void Polyline(const POINT* points, int count);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void DrawFocusRect(const RECT& rect);

    // BitBlt from another canvas (or any DC); StretchBlt when sizes differ.
    void CopyFrom(int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop = SRCCOPY);
    void CopyFrom(int x, int y, int width, int height, const Canvas& source, int sx, int sy,
                  DWORD rop = SRCCOPY) {
        CopyFrom(x, y, width, height, source.Handle(), sx, sy, rop);
    }
    void StretchFrom(const RECT& dest, HDC source, const RECT& src, DWORD rop = SRCCOPY);

    // Selects the current pen / brush / font into the DC now (drawing calls
    // do this themselves; useful before raw GDI calls on Handle()).
    void RequirePen();
    void RequireBrush();
    void RequireFont();

private:
    void SelectInto(HGDIOBJ object, HGDIOBJ& original);

    HDC dc_ = nullptr;
    PenDesc pen_;
    BrushDesc brush_;
    FontDesc font_;
    bool fontSet_ = false;
    bool transparentText_ = false;
    Pen penObj_;
    Brush brushObj_;
    Font fontObj_;
    bool penDirty_ = true, brushDirty_ = true, fontDirty_ = true;
    COLORREF penRgb_ = 0, brushRgb_ = 0;
    bool penSelected_ = false, brushSelected_ = false, fontSelected_ = false;
    HGDIOBJ origPen_ = nullptr, origBrush_ = nullptr, origFont_ = nullptr;
};

}  // namespace zo
