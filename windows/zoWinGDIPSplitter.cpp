/*
 * Builds a splitter bar from the object's fields and draws it through the GDI+ flat API. SetUp
 * reads the size, alignment and limits once, so they must be set beforehand; it also routes the
 * bar's paint events to Paint. Paint reads the colours and grip style anew each time, fills the
 * gradient first and lays the grip over it. The guards release each GDI+ object on every return
 * path.
 */
#include "windows/zoWinGDIPSplitter.h"

#include "platform/Gdi.h"
#include "platform/GdiPlus.h"

#include <objidl.h>
#include <gdiplus.h>

using namespace Gdiplus;
#if !ZO_PLUGIN

using namespace Gdiplus::DllExports;

namespace {

// 0x00BBGGRR (system colours resolved) as an opaque ARGB colour.
ARGB OpaqueArgb(uint32_t color)
{
    const COLORREF rgb = zo::ResolveColor(color);
    // Red and blue swap places: 0x000080FF (red 255, green 128, blue 0) becomes 0xFFFF8000.
    return 0xFF000000u | static_cast<ARGB>(GetRValue(rgb)) << 16 | static_cast<ARGB>(GetGValue(rgb)) << 8 |
           GetBValue(rgb);
}

// Owners of the flat API's objects.
struct GraphicsGuard {
    GpGraphics* Object = nullptr;
    ~GraphicsGuard() { if (Object) GdipDeleteGraphics(Object); }
};
struct BrushGuard {
    GpBrush* Object = nullptr;
    ~BrushGuard() { if (Object) GdipDeleteBrush(Object); }
};
struct PenGuard {
    GpPen* Object = nullptr;
    ~PenGuard() { if (Object) GdipDeletePen(Object); }
};

// Values other than 1 and 3 count as horizontal here; Paint has already rejected those outside 1
// to 4.
bool IsVertical(uint8_t align) { return align == 1 || align == 3; }

void FillGradient(GpGraphics* graphics, uint8_t align, float w, float h, uint32_t color1, uint32_t color2)
{
    const RectF rect(0, 0, w, h);
    const float angle = IsVertical(align) ? 0.0f : 90.0f;
    BrushGuard brush;
    GpLineGradient* gradient = nullptr;
    // The two end colours only satisfy the call; the preset blend below replaces them. On failure
    // the bar stays unfilled, but Paint still draws the grip.
    if (GdipCreateLineBrushFromRectWithAngle(&rect, OpaqueArgb(color2), OpaqueArgb(color2), angle, FALSE,
                                             WrapModeTile, &gradient) != Ok)
        return;
    brush.Object = gradient;
    // Color2 lies on both long edges and Color1 along the middle.
    const ARGB colors[3] = {OpaqueArgb(color2), OpaqueArgb(color1), OpaqueArgb(color2)};
    const REAL positions[3] = {0.0f, 0.5f, 1.0f};
    GdipSetLinePresetBlend(gradient, colors, positions, 3);
    GdipFillRectangle(graphics, brush.Object, 0, 0, w, h);
}

void DrawLineGrip(GpGraphics* graphics, uint8_t align, float w, float h, uint32_t color)
{
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    const bool vertical = IsVertical(align);
    PenGuard pen;
    // The pen's width is the line's thickness: a vertical bar 11 pixels wide gets a 5 pixel line.
    if (GdipCreatePen1(OpaqueArgb(color), (vertical ? w : h) / 2.2f, UnitPixel, &pen.Object) != Ok)
        return;
    GdipSetPenStartCap(pen.Object, LineCapRound);
    GdipSetPenEndCap(pen.Object, LineCapRound);
    if (vertical) {
        // Centres a line a quarter of the bar long: h = 200 runs from 75 to 125, and the round
        // caps extend it by half the pen width at each end.
        const float y = (h - h / 4) / 2;
        GdipDrawLine(graphics, pen.Object, w / 2.2f, y, w / 2.2f, y + h / 4);
    } else {
        const float x = (w - w / 4) / 2;
        GdipDrawLine(graphics, pen.Object, x, h / 2.2f, x + w / 4, h / 2.2f);
    }
}

// The centre dot and dotCount + 1 pairs of further dots, 1.5 diameters apart
// along the bar.
void DrawDotGrip(GpGraphics* graphics, uint8_t align, float w, float h, int dotCount, uint32_t centreColor,
                 uint32_t color)
{
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    const bool vertical = IsVertical(align);
    const float d = (vertical ? w : h) / 2;
    const float x = vertical ? (w - d) / 2.5f : (w - d) / 2;
    const float y = vertical ? (h - d) / 2 : (h - d) / 2.5f;
    BrushGuard centre;
    GpSolidFill* fill = nullptr;
    if (GdipCreateSolidFill(OpaqueArgb(centreColor), &fill) != Ok)
        return;
    centre.Object = fill;
    GdipFillEllipse(graphics, centre.Object, x, y, d, d);
    // A negative count leaves just the centre dot, which Paint relies on for style 2.
    if (dotCount < 0)
        return;
    BrushGuard dots;
    // Reusing fill is harmless, as the centre guard already owns the first brush.
    if (GdipCreateSolidFill(OpaqueArgb(color), &fill) != Ok)
        return;
    dots.Object = fill;
    // A count of 5 gives 6 pairs, 13 dots with the centre one; with d = 4 they sit 6, 12 and so on
    // up to 36 pixels away.
    for (int k = 1; k <= dotCount + 1; ++k) {
        const float step = 1.5f * d * k;
        if (vertical) {
            GdipFillEllipse(graphics, dots.Object, x, y - step, d, d);
            GdipFillEllipse(graphics, dots.Object, x, y + step, d, d);
        } else {
            GdipFillEllipse(graphics, dots.Object, x - step, y, d, d);
            GdipFillEllipse(graphics, dots.Object, x + step, y, d, d);
        }
    }
}

}  // namespace

TZOGDIPSplitter::TZOGDIPSplitter(zo::Control* hostParent) : HostParent(hostParent) {}

void TZOGDIPSplitter::SetUp()
{
    // GDI+ must be running before the first paint calls the flat API.
    zo::EnsureGdiPlus();
    Bar = std::make_unique<zo::Splitter>(HostParent, MinPrev, MinNext);
    zo::Control& bar = Bar->Bar();
    // Replaces any count set by the caller; style 2 gets its own in Paint.
    if (GripStyle != 2)
        DotCount = 5;
    if (BarAlign == 2 || BarAlign == 4) {
        bar.SetHeight(Thickness);
        // The cast passes the number straight through, so BarAlign must keep the numbering of
        // zo::Align.
        bar.SetAlign(static_cast<zo::Align>(BarAlign));
        bar.SetCursor(32645);  // IDC_SIZENS
    } else if (BarAlign == 1 || BarAlign == 3) {
        bar.SetWidth(Thickness);
        bar.SetAlign(static_cast<zo::Align>(BarAlign));
        bar.SetCursor(32644);  // IDC_SIZEWE
    }
    // The handler captures this, so the object must stay at its address while the bar can paint.
    bar.OnPaint = [this](zo::Control&, HDC dc) { Paint(dc); };
    // Gradient and grip are scaled to the whole client area, so a new size makes all of the old
    // picture stale.
    bar.OnResize = [](zo::Control& sender) { sender.Invalidate(); };
}

void TZOGDIPSplitter::Paint(HDC dc)
{
    if (!Bar || BarAlign < 1 || BarAlign > 4)
        return;
    const RECT client = Bar->Bar().ClientRect();
    const float w = static_cast<float>(client.right - client.left);
    const float h = static_cast<float>(client.bottom - client.top);
    GraphicsGuard graphics;
    if (GdipCreateFromHDC(dc, &graphics.Object) != Ok)
        return;
    FillGradient(graphics.Object, BarAlign, w, h, Color1, Color2);
    switch (GripStyle) {
    case 0:
        DrawLineGrip(graphics.Object, BarAlign, w, h, GripColor);
        break;
    case 1:
        DrawDotGrip(graphics.Object, BarAlign, w, h, DotCount, GripColor, GripColor);
        break;
    case 2:
        // The line goes first so that the dot, in Color1 and slightly wider (w / 2 against w /
        // 2.2), shows on top of it.
        DrawLineGrip(graphics.Object, BarAlign, w, h, GripColor);
        DotCount = -2;
        DrawDotGrip(graphics.Object, BarAlign, w, h, DotCount, Color1, GripColor);
        break;
    default:
        break;
    }
}

#endif
