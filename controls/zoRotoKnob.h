#pragma once
// TZORotoKnob: a custom-drawn rotary knob. The user turns it with the left
// mouse button, the wheel or the keyboard; every change of the value fires
// onPosition. It is drawn at four times the window's resolution with aliased
// GDI primitives and averaged down to pixels.
//
// Work units: all drawing happens on a surface 4W x 4H; one window pixel is
// 4 x 4 work units. Dial angles are tenths of a degree clockwise from
// 6 o'clock: Min sits at 300 (7 o'clock), Max at 3300 (5 o'clock).

#include "platform/Control.h"
#include "platform/DibBitmap.h"
#include "runtime/Share.h"
#include "windows/Win.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// ---------------------------------------------------------------- geometry

constexpr int16_t kDialMinAngle = 300;
constexpr int16_t kDialMaxAngle = 3300;

// Round to nearest, ties to even.
int32_t RoundHalfEven(double value);

// Face radius in work units for a W x H pixel window, at least 15.
int32_t KnobRadius(int32_t width, int32_t height, int32_t tickLength);
// Side of the dial image less one: face, tick ring and margin.
int32_t KnobDialSize(int32_t radius, int32_t tickLength);
POINT KnobCentre(int32_t dialSize);
// Radius of the flat top, on which the pointer runs.
int32_t KnobInnerRadius(int32_t radius, int32_t buttonEdge);
// Inset of the flat top's ellipse inside the face square.
int32_t KnobFlatTopInset(int32_t radius, int32_t buttonEdge);

// Dial angle of a value: linear from Min (300) to Max (3300), the product in
// 64 bits, the result a signed 16-bit value. An empty range (Max = Min) gives
// the Min end; a quotient beyond the 32-bit range pins to the nearer end.
int16_t DialAngle(int32_t value, int32_t min, int32_t max);

// The point at dial angle a and radius r around centre c.
POINT PointOnCircle(int32_t angle, POINT centre, int32_t radius);

// Mouse angle in whole degrees (counter-clockwise from 3 o'clock) of client
// point (x, y) around (cx, cy), with the dead zone below the centre folded to
// 240 on the left and -60 on the right.
int32_t KnobMouseAngle(int32_t x, int32_t y, int32_t cx, int32_t cy);

// Tick values in the order they are offered to the list: Min, Max, then
// tickCount values Min + k * round(span / tickCount), span = |Min| + |Max|.
// tickCount is lowered to the span when the span is smaller; with no span
// only the two ends are offered. The list itself drops values outside
// Min..Max and duplicates.
std::vector<int64_t> KnobTickCandidates(int32_t min, int32_t max, int32_t& tickCount);

// Pointer shapes.
enum : uint8_t { psLine = 0, psTriangle = 1, psDot = 2 };

// What the pointer drawing puts on the work surface: the points of a line
// (2) or triangle (3), or the dot's bounding box; Rect is the area covered
// (before the one-unit growth). Valid is false for shapes that draw nothing.
struct TKnobPointer {
    bool Valid = false;
    uint8_t Shape = 0;
    POINT Points[3] = {};
    int Count = 0;
    RECT Rect = {};
};

TKnobPointer KnobPointerGeometry(uint8_t shape, int32_t pointerSize, int32_t angle, POINT centre,
                                 int32_t innerRadius);

// ---------------------------------------------------------------- pixels

// 4 x 4 box reduction of 32-bit pixels (B, G, R, X): each byte of output
// pixel (x, y) is the sum of that byte over source rows 4y..4y+3 and columns
// 4x..4x+3, shifted right by four. The source must hold 4 * width x
// 4 * height pixels. ReduceBox4x4Plain is the plain loop the SSE2 version is
// checked against.
void ReduceBox4x4(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int width, int height);
void ReduceBox4x4Plain(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int width,
                       int height);

// Colours of the dial, all plain RGB (0x00BBGGRR).
struct TKnobFaceColors {
    COLORREF Background = 0;
    COLORREF Face = 0;
    COLORREF Highlight = 0;
    COLORREF Shadow = 0;
    COLORREF Outline = 0;
};

// Rim highlight, shadow and outline from the face and the system colours.
TKnobFaceColors KnobFaceColors(COLORREF background, COLORREF face);
// Each channel trunc(a * t + b * (1 - t)).
COLORREF BlendColor(COLORREF a, COLORREF b, double t);
// PointerColor darkened by 128 per channel, floored at 0.
COLORREF DimColor(COLORREF color);

enum class TRimMethod { Pies, Direct };

// Renders the dial without ticks into a 32-bit DIB of side dialSize + 1:
// background, the conically shaded rim, the flat top and the outline. Pies
// paints the rim as two fans of pie wedges with GDI; Direct computes the same
// shading per pixel.
void RenderKnobFace(zo::DibBitmap& face, int32_t radius, int32_t dialSize, int32_t buttonEdge,
                    const TKnobFaceColors& colors, TRimMethod method);

// ---------------------------------------------------------------- element

// The record doDraw receives by reference.
struct TRotoKnobPreview {
    HDC DC;
    int32_t Width;
    int32_t Height;
    uint32_t Color;
    int32_t Max;
    int32_t Min;
    int32_t Position;
    uint32_t TickColor;
    int32_t TickSize;
    uint32_t PointerColor;
    uint8_t PointerShape;
    uint8_t PointerSize;
    uint8_t ButtonEdge;
};

struct TKnobTick {
    int32_t Value = 0;
    uint32_t Color = 0;
};
using TKnobTickList = std::vector<std::unique_ptr<TKnobTick>>;

class TZORotoKnob : public TZOWin {
public:
    explicit TZORotoKnob(PControl parent);
    ~TZORotoKnob() override;

    // Properties, written before Init.
    int32_t Max = 0;
    int32_t Min = 0;
    int32_t Position = 0;
    uint32_t TickColor = 0;
    int32_t TickSize = 0;
    uint32_t PointerColor = 0;
    uint8_t PointerShape = 0;
    int32_t PointerSize = 0;
    int32_t ButtonEdge = 0;
    std::string Caption;

    TEventPoint onPosition;

    // Builds the window and the run-time state from the properties.
    void Init() override;

    void SetPosition(int32_t value);
    // shift: Shift 1, Alt 2, Ctrl 4.
    void Increase(uint32_t shift);
    void Decrease(uint32_t shift);

    void doColor(TData& data, uint16_t index);
#if ZO_ROTOKNOB
    void doDraw(TData& data, uint16_t index);
#endif

    // Renders the whole picture and copies it to dc at (0, 0).
    void PaintKnob(HDC dc);

    // Run-time state, readable for the scheme and the tests.
    int32_t CurrentPosition() const { return position_; }
    int32_t Step() const { return step_; }
    int32_t PageStep() const { return pageStep_; }
    int32_t TickCount() const { return tickCount_; }
    int32_t TickLength() const { return tickLength_; }
    int32_t Radius() const { return radius_; }
    int32_t DialSize() const { return dialSize_; }
    int32_t LastDragAngle() const { return lastDragAngle_; }
    uint32_t FaceColor() const { return faceColor_; }
    uint32_t DrawPointerColor() const { return drawPointerColor_; }
    COLORREF DimPointerColor() const { return dimPointerColor_; }
    RECT PointerRect() const { return pointerRect_; }
    bool FaceStale() const { return faceStale_; }
    const TKnobTickList& Ticks() const { return *ticks_; }
    PControl CaptionLabel() const { return captionLabel_.get(); }
    const zo::DibBitmap& WorkBitmap() const { return work_; }
    const zo::DibBitmap& OutputBitmap() const { return output_; }
    const zo::DibBitmap& FaceBitmap() const { return face_; }

private:
    // model
    void ComputeGeometry();
    void BuildTicks();
    void AddTick(int64_t value);
    void AdaptSteps();
    void Drag(WPARAM wParam, LPARAM lParam);
    void Wheel(WPARAM wParam);
    void KeyPressed(WPARAM key);
    void Repaint();
    void RepaintNow();
    bool HasFocus() const;

    // input
    bool MessageHook(MSG& message, LRESULT& result);
    void CreateCaptionLabel();
    void ExposeAccessible();

    // painting
    COLORREF ParentColor() const;
    void RenderFace();
    void DrawTick(zo::DibBitmap& target, const TKnobTick& tick);
    void DrawPointer();
    void CopyFace(const RECT& area);

    int32_t position_ = 0;
    uint32_t faceColor_ = 0;       // system colours resolved when drawing
    int32_t step_ = 1;
    int32_t pageStep_ = 2;
    int32_t tickCount_ = 10;
    int32_t tickLength_ = 0;
    int32_t radius_ = 15;
    int32_t dialSize_ = 0;
    int32_t lastDragAngle_ = 0;
    uint32_t drawPointerColor_ = 0;
    COLORREF dimPointerColor_ = 0;
    RECT pointerRect_ = {-1, 0, 0, 0};
    bool faceStale_ = true;
    // Kept from the focus messages: asking the system costs a server round trip.
    bool focused_ = false;
    // Freed in reverse: face, output, work, ticks; the label goes first.
    std::unique_ptr<TKnobTickList> ticks_;
    zo::DibBitmap work_;           // 4W x 4H, 32-bit B, G, R, X
    zo::DibBitmap output_;         // W x H, same format
    zo::DibBitmap face_;           // dial image, same format
    bool faceCreated_ = false;     // face_ exists once the first paint made it
    bool workFresh_ = false;       // work_ is the face plus pointer and focus frame
    std::unique_ptr<zo::Control> captionLabel_;
};
