#include "controls/zoRotoKnob.h"

#include <emmintrin.h>
#include <oleacc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The two states the tick list can never reach when used as intended.
constexpr int kNoTickListLine = 860;
constexpr int kEmptyTickLine = 864;

// Work-unit margins: the focus frame lies within this strip along each edge;
// the widest pointer pen (8 units) reaches this far past the pointer's points.
constexpr int kFrameStrip = 4;
constexpr int kPointerPenReach = 4;

[[noreturn]] void AssertionFailure(int line)
{
    char text[64];
    std::snprintf(text, sizeof text, "Assertion failure (zoRotoKnob, line %d)", line);
    OutputDebugStringA(text);
    std::fprintf(stderr, "%s\n", text);
    std::abort();
}

int32_t Saturate32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

uint8_t Red(COLORREF c) { return static_cast<uint8_t>(c); }
uint8_t Green(COLORREF c) { return static_cast<uint8_t>(c >> 8); }
uint8_t Blue(COLORREF c) { return static_cast<uint8_t>(c >> 16); }

// A COLORREF as a B, G, R, X pixel of a 32-bit DIB.
uint32_t DibPixel(COLORREF c) { return Blue(c) | Green(c) << 8 | static_cast<uint32_t>(Red(c)) << 16; }

void ReducePixel(const uint8_t* src, int srcStride, uint8_t* dst)
{
    for (int channel = 0; channel < 4; ++channel) {
        unsigned sum = 0;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                sum += src[row * srcStride + col * 4 + channel];
        dst[channel] = static_cast<uint8_t>(sum >> 4);
    }
}

// Sum of the 4 x 4 block starting at row, as [p0 + p2, p1 + p3] in 16-bit
// lanes. The rows are added as 16-bit lanes, each holding two channels; the
// upper channels are summed apart, and taking their sum out of the total
// leaves the lower ones (neither exceeds 1020, so the wrap-around is harmless).
inline __m128i BlockHalves(const uint8_t* row, int stride)
{
    const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
    const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + stride));
    const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * stride));
    const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 3 * stride));
    const __m128i total = _mm_add_epi16(_mm_add_epi16(r0, r1), _mm_add_epi16(r2, r3));
    const __m128i upper = _mm_add_epi16(_mm_add_epi16(_mm_srli_epi16(r0, 8), _mm_srli_epi16(r1, 8)),
                                        _mm_add_epi16(_mm_srli_epi16(r2, 8), _mm_srli_epi16(r3, 8)));
    const __m128i lower = _mm_sub_epi16(total, _mm_slli_epi16(upper, 8));
    return _mm_add_epi16(_mm_unpacklo_epi16(lower, upper), _mm_unpackhi_epi16(lower, upper));
}

// Two block halves to the two finished pixel sums, divided by 16.
inline __m128i PairAverage(__m128i first, __m128i second)
{
    const __m128i sums = _mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second));
    return _mm_srli_epi16(sums, 4);
}

}  // namespace

// ---------------------------------------------------------------- geometry

int32_t RoundHalfEven(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

int32_t KnobRadius(int32_t width, int32_t height, int32_t tickLength)
{
    const int64_t byWidth = static_cast<int64_t>(2.5 * width);
    const int64_t side = std::min<int64_t>(4 * static_cast<int64_t>(width), 4 * static_cast<int64_t>(height));
    const int64_t byWindow = (side - 1) / 2 - 4 - tickLength;
    return Saturate32(std::max<int64_t>(std::min(byWidth, byWindow), 15));
}

int32_t KnobDialSize(int32_t radius, int32_t tickLength)
{
    return Saturate32(2 * (static_cast<int64_t>(radius) + tickLength) + 9);
}

POINT KnobCentre(int32_t dialSize) { return POINT{dialSize / 2, dialSize / 2}; }

int32_t KnobInnerRadius(int32_t radius, int32_t buttonEdge)
{
    return Saturate32((100 - static_cast<int64_t>(buttonEdge)) * radius / 100 - 1);
}

int32_t KnobFlatTopInset(int32_t radius, int32_t buttonEdge)
{
    return Saturate32(static_cast<int64_t>(buttonEdge) * radius / 100 + 1);
}

int16_t DialAngle(int32_t value, int32_t min, int32_t max)
{
    if (max == min)
        return kDialMinAngle;
    const int64_t quotient = int64_t{kDialMaxAngle - kDialMinAngle} * (int64_t{value} - min) / (int64_t{max} - min);
    const int64_t angle = kDialMinAngle + quotient;
    if (angle > std::numeric_limits<int32_t>::max())
        return kDialMaxAngle;
    if (angle < std::numeric_limits<int32_t>::min())
        return kDialMinAngle;
    return static_cast<int16_t>(static_cast<uint16_t>(angle));
}

POINT PointOnCircle(int32_t angle, POINT centre, int32_t radius)
{
    const double radians = angle * kPi / 1800;
    return POINT{centre.x - RoundHalfEven(std::sin(radians) * radius),
                 centre.y + RoundHalfEven(std::cos(radians) * radius)};
}

int32_t KnobMouseAngle(int32_t x, int32_t y, int32_t cx, int32_t cy)
{
    int32_t angle;
    if (x == cx) {
        angle = y > cy ? 240 : 90;
    } else {
        angle = RoundHalfEven(std::atan(static_cast<double>(cy - y) / (x - cx)) * 180 / kPi);
        if (x < cx)
            angle = (angle + 540) % 360;
    }
    if (angle > 240 && angle <= 270)
        angle = 240;
    if (angle < -60)
        angle = -60;
    return angle;
}

std::vector<int64_t> KnobTickCandidates(int32_t min, int32_t max, int32_t& tickCount)
{
    std::vector<int64_t> values{min, max};
    const int64_t span = std::llabs(min) + std::llabs(max);
    if (span < tickCount)
        tickCount = static_cast<int32_t>(span);
    // Both ends at 0: no spacing to add ticks with.
    if (tickCount <= 0)
        return values;
    const int64_t spacing = RoundHalfEven(static_cast<double>(span) / tickCount);
    for (int32_t k = 0; k < tickCount; ++k)
        values.push_back(min + k * spacing);
    return values;
}

TKnobPointer KnobPointerGeometry(uint8_t shape, int32_t pointerSize, int32_t angle, POINT centre,
                                 int32_t innerRadius)
{
    TKnobPointer p;
    p.Shape = shape;
    const int64_t r = innerRadius;
    switch (shape) {
    case psLine: {
        p.Points[0] = PointOnCircle(angle, centre, innerRadius);
        p.Points[1] = PointOnCircle(angle, centre, Saturate32((101 - int64_t{pointerSize}) * r / 100));
        p.Count = 2;
        break;
    }
    case psTriangle: {
        const int32_t side = Saturate32(pointerSize * r / 100);
        const POINT tip = PointOnCircle(angle, centre, innerRadius);
        p.Points[0] = tip;
        p.Points[1] = PointOnCircle(static_cast<int16_t>(angle - 1500), tip, side);
        p.Points[2] = PointOnCircle(static_cast<int16_t>(angle + 1500), tip, side);
        p.Count = 3;
        break;
    }
    case psDot: {
        const int32_t d = Saturate32(pointerSize * r / 200);
        POINT m = PointOnCircle(angle, centre, innerRadius - d);
        if (centre.x < m.x)
            ++m.x;
        if (centre.y < m.y)
            ++m.y;
        p.Rect = RECT{m.x - d, m.y - d, m.x + d, m.y + d};
        p.Valid = true;
        return p;
    }
    default:
        return p;
    }
    p.Rect = RECT{p.Points[0].x, p.Points[0].y, p.Points[0].x, p.Points[0].y};
    for (int i = 1; i < p.Count; ++i) {
        p.Rect.left = std::min(p.Rect.left, p.Points[i].x);
        p.Rect.top = std::min(p.Rect.top, p.Points[i].y);
        p.Rect.right = std::max(p.Rect.right, p.Points[i].x);
        p.Rect.bottom = std::max(p.Rect.bottom, p.Points[i].y);
    }
    p.Valid = true;
    return p;
}

// ---------------------------------------------------------------- pixels

void ReduceBox4x4Plain(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ReducePixel(src + static_cast<ptrdiff_t>(4 * y) * srcStride + 16 * x, srcStride,
                        dst + static_cast<ptrdiff_t>(y) * dstStride + 4 * x);
}

void ReduceBox4x4(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        const uint8_t* rows = src + static_cast<ptrdiff_t>(4 * y) * srcStride;
        uint8_t* out = dst + static_cast<ptrdiff_t>(y) * dstStride;
        int x = 0;
        for (; x + 2 <= width; x += 2) {
            const uint8_t* block = rows + 16 * x;
            const __m128i pair = PairAverage(BlockHalves(block, srcStride), BlockHalves(block + 16, srcStride));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packus_epi16(pair, pair));
        }
        for (; x < width; ++x)
            ReducePixel(rows + 16 * x, srcStride, out + 4 * x);
    }
}

COLORREF BlendColor(COLORREF a, COLORREF b, double t)
{
    auto mix = [t](uint8_t ca, uint8_t cb) { return static_cast<uint8_t>(ca * t + cb * (1 - t)); };
    return RGB(mix(Red(a), Red(b)), mix(Green(a), Green(b)), mix(Blue(a), Blue(b)));
}

COLORREF DimColor(COLORREF color)
{
    auto dim = [](uint8_t c) { return static_cast<uint8_t>(c > 128 ? c - 128 : 0); };
    return RGB(dim(Red(color)), dim(Green(color)), dim(Blue(color)));
}

TKnobFaceColors KnobFaceColors(COLORREF background, COLORREF face)
{
    TKnobFaceColors colors;
    colors.Background = background;
    colors.Face = face;
    colors.Highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    colors.Shadow = RGB(Red(face) >> 1, Green(face) >> 1, Blue(face) >> 1);
    colors.Outline = GetSysColor(COLOR_BTNTEXT);
    return colors;
}

namespace {

// Wedge colours of the two fans, index i = 0 .. c.
struct TRimRamps {
    std::vector<COLORREF> UpperLeft, LowerRight;
    TRimRamps(int c, const TKnobFaceColors& colors) : UpperLeft(c + 1), LowerRight(c + 1)
    {
        for (int i = 0; i <= c; ++i) {
            const double angle = i * (kPi / 2) / c;
            UpperLeft[i] = BlendColor(colors.Highlight, colors.Face, std::cos(angle));
            LowerRight[i] = BlendColor(colors.Face, colors.Shadow, 1 - std::sin(angle));
        }
    }
};

// The rim as two fans of thin pie wedges of the ellipse (0, 0, c, c), each
// running counter-clockwise between two radials, two units wide where it
// meets the square's edge. A wedge is drawn as the triangle from the centre
// to its two edge points, clipped to the ellipse: that is exactly the pie, and
// unlike the platform's Pie it stays a sliver when its two arc ends round to
// the same point (Wine then fills the whole ellipse).
void RimPies(HDC dc, int offset, int c, const TKnobFaceColors& colors)
{
    const TRimRamps ramps(c, colors);
    zo::Region ellipse(CreateEllipticRgn(offset, offset, offset + c, offset + c));
    SelectClipRgn(dc, ellipse);
    zo::SelectGuard pen(dc, GetStockObject(NULL_PEN));
    zo::SelectGuard brush(dc, GetStockObject(DC_BRUSH));
    // Half-unit coordinates put the apex on the ellipse's true centre (c / 2).
    const int oldMode = SetGraphicsMode(dc, GM_ADVANCED);
    const XFORM half{0.5f, 0, 0, 0.5f, 0, 0};
    SetWorldTransform(dc, &half);
    auto wedge = [dc, c](int x1, int y1, int x2, int y2) {
        const POINT points[3] = {{c, c}, {2 * x1, 2 * y1}, {2 * x2, 2 * y2}};
        Polygon(dc, points, 3);
    };
    for (int i = 0; i <= c; ++i) {
        SetDCBrushColor(dc, ramps.UpperLeft[i]);
        wedge(i + 1, 0, i - 1, 0);
        wedge(0, i - 1, 0, i + 1);
    }
    for (int i = 0; i <= c; ++i) {
        SetDCBrushColor(dc, ramps.LowerRight[i]);
        wedge(c, i + 1, c, i - 1);
        wedge(i - 1, c, i + 1, c);
    }
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    SetGraphicsMode(dc, oldMode);
    SelectClipRgn(dc, nullptr);
}

// The same shading computed per pixel: the ray from the centre through a
// pixel meets the square's edge at coordinate u; of the wedges covering it
// (i - 1 <= u <= i + 1) the last drawn, i = floor(u) + 1, gives the colour.
// Measured against the platform's polygon fill, a pixel's sample point lies
// half a unit right of and below the wedge geometry, so relative to the
// wedges' centre (h, h), h = c / 2, pixel (x, y) sits at (x - R - 1, y - R - 1)
// in whole units. In each row u grows linearly across the upper or lower
// quarter and is a multiple of h / dx in the left and right quarters, so no
// pixel needs a division. Pixels under the flat top are left alone, it
// paints over them.
class TRimFiller {
public:
    TRimFiller(zo::DibBitmap& face, int offset, int c, int flatInset, const TKnobFaceColors& colors)
        : face_(face), offset_(offset), c_(c), r_((c - 1) / 2), h_(c / 2.0), upperLeft_(c + 1),
          lowerRight_(c + 1), perDx_(2 * c + 3)
    {
        const TRimRamps ramps(c, colors);
        for (int i = 0; i <= c; ++i) {
            upperLeft_[i] = DibPixel(ramps.UpperLeft[i]);
            lowerRight_[i] = DibPixel(ramps.LowerRight[i]);
        }
        for (int dx = -c - 1; dx <= c + 1; ++dx)
            perDx_[dx + c + 1] = dx ? h_ / dx : 0;
        const double flatRadius = std::abs(c - 2.0 * flatInset) / 2 - 2;
        inner2_ = flatRadius > 0 ? flatRadius * flatRadius : -1;
        lo_ = std::max(0, -offset);
        hi_ = std::min({c, face.Width() - offset, face.Height() - offset});
    }

    void Fill()
    {
        for (int y = lo_; y < hi_; ++y)
            Row(y);
    }

private:
    int Index(double u) const { return u > -1 ? std::min(static_cast<int>(u + 1), c_) : 0; }

    void Row(int y)
    {
        const int centre = r_ + 1;
        const int dy = y - centre;
        const int ey = y - r_;
        const double outer = double(r_) * r_ - double(ey) * ey;
        if (outer < 0)
            return;
        const int half = static_cast<int>(std::sqrt(outer));
        const int first = std::max(r_ - half, lo_), last = std::min(r_ + half, hi_ - 1);
        // Nothing under the flat top: (skipFirst, skipLast) stays empty unless it reaches this row.
        int skipFirst = last + 1, skipLast = last;
        const double inner = inner2_ - double(ey) * ey;
        if (inner > 0) {
            const double s = std::sqrt(inner);
            skipFirst = static_cast<int>(std::floor(r_ - s)) + 1;
            skipLast = static_cast<int>(std::ceil(r_ + s)) - 1;
        }
        uint32_t* row = reinterpret_cast<uint32_t*>(face_.ScanLine(y + offset_)) + offset_;
        auto run = [&](int from, int to, auto colour) {
            from = std::max(from, first);
            to = std::min(to, last);
            for (int x = from; x <= std::min(to, skipFirst - 1); ++x)
                row[x] = colour(x);
            for (int x = std::max(from, skipLast + 1); x <= to; ++x)
                row[x] = colour(x);
        };
        const int reach = std::abs(dy);
        // Left quarter (|dx| > |dy|, dx < 0): u = h - dy h / dx.
        run(first, centre - reach - 1, [&](int x) { return upperLeft_[Index(h_ - dy * PerDx(x - centre))]; });
        if (dy != 0) {
            // Upper quarter: u = h - dx h / dy; lower quarter: u = h + dx h / dy.
            const double slope = dy < 0 ? -h_ / dy : h_ / dy;
            const std::vector<uint32_t>& ramp = dy < 0 ? upperLeft_ : lowerRight_;
            run(centre - reach, centre + reach, [&](int x) { return ramp[Index(h_ + (x - centre) * slope)]; });
        } else {
            run(centre, centre, [&](int) { return lowerRight_[c_]; });
        }
        // Right quarter: u = h + dy h / dx.
        run(centre + reach + 1, last, [&](int x) { return lowerRight_[Index(h_ + dy * PerDx(x - centre))]; });
    }

    double PerDx(int dx) const { return perDx_[dx + c_ + 1]; }

    zo::DibBitmap& face_;
    int offset_, c_, r_;
    double h_;
    std::vector<uint32_t> upperLeft_, lowerRight_;
    std::vector<double> perDx_;  // h / dx
    double inner2_ = -1;
    int lo_ = 0, hi_ = 0;
};

// Both ellipses take a pen 4 units wide (one pixel), so every rendering
// shows the same outline. The platform strokes wide pens on ellipses very
// slowly, so the stroke is filled instead: the flat top as its ellipse grown
// by half the pen, the outline as the ring between the ellipse grown and
// shrunk by half the pen.
void FlatTopAndOutline(zo::DibBitmap& face, int offset, int c, int e, const TKnobFaceColors& colors)
{
    HDC dc = face.DC();
    zo::SelectGuard pen(dc, GetStockObject(NULL_PEN));
    zo::SelectGuard brush(dc, GetStockObject(DC_BRUSH));
    SetDCBrushColor(dc, colors.Face);
    // A ButtonEdge above 100 turns the rectangle inside out; grow its normal form.
    const int low = std::min(e, c - e), high = std::max(e, c - e);
    Ellipse(dc, low - 2, low - 2, high + 2, high + 2);
    zo::Region inner(CreateEllipticRgn(offset + 2, offset + 2, offset + c - 2, offset + c - 2));
    ExtSelectClipRgn(dc, inner, RGN_DIFF);
    SetDCBrushColor(dc, colors.Outline);
    Ellipse(dc, -2, -2, c + 2, c + 2);
    SelectClipRgn(dc, nullptr);
}

}  // namespace

void RenderKnobFace(zo::DibBitmap& face, int32_t radius, int32_t dialSize, int32_t buttonEdge,
                    const TKnobFaceColors& colors, TRimMethod method)
{
    if (face.Empty())
        return;
    face.Fill(colors.Background);
    const int offset = dialSize / 2 - radius;
    const int c = 2 * radius + 1;
    HDC dc = face.DC();
    POINT origin;
    SetViewportOrgEx(dc, offset, offset, &origin);
    const int e = KnobFlatTopInset(radius, buttonEdge);
    if (method == TRimMethod::Pies) {
        RimPies(dc, offset, c, colors);
    } else {
        face.Flush();
        TRimFiller(face, offset, c, e, colors).Fill();
    }
    FlatTopAndOutline(face, offset, c, e, colors);
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
}

// ---------------------------------------------------------------- element: model

TZORotoKnob::TZORotoKnob(PControl parent) : TZOWin(parent) {}

TZORotoKnob::~TZORotoKnob()
{
    // The window outlives the images; nothing may paint with them any more.
    if (Control) {
        Control->OnPaint = nullptr;
        Control->OnMessage = nullptr;
        Control->OnMouseDown = nullptr;
        Control->OnMouseUp = nullptr;
    }
}

void TZORotoKnob::Init()
{
    Control = zo::Control::NewCustom(ParentControl).release();
    Control->SetStyle(WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x1000);
    TZOWin::Init();
    Control->SetHeight(Control->Width());

    const int w = Control->Width(), h = Control->Height();
    work_.SetSize(4 * w, 4 * h, 32);
    output_.SetSize(w, h, 32);
    output_.Fill(ParentColor());

    ticks_ = std::make_unique<TKnobTickList>();
    tickCount_ = 10;
    pageStep_ = 2;
    faceColor_ = Color;
    drawPointerColor_ = PointerColor;
    dimPointerColor_ = DimColor(zo::ResolveColor(PointerColor));
    tickLength_ = 4 * TickSize;

    ComputeGeometry();
    step_ = 1;
    faceStale_ = true;
    pointerRect_ = RECT{-1, 0, 0, 0};

    BuildTicks();
    SetPosition(0);

    CreateCaptionLabel();
    ExposeAccessible();

    Control->OnPaint = [this](zo::Control&, HDC dc) { PaintKnob(dc); };
    Control->OnMouseDown = [this](zo::Control&, zo::MouseEvent&) {
        if (!HasFocus()) {
            Control->SetFocus();
            Repaint();
        }
    };
    Control->OnMouseUp = [this](zo::Control&, zo::MouseEvent&) { Repaint(); };
    Control->OnMessage = [this](zo::Control&, MSG& message, LRESULT& result) {
        return MessageHook(message, result);
    };

    focused_ = Control->Focused();
    drawPointerColor_ = focused_ ? PointerColor : dimPointerColor_;
#if !ZO_ROTOKNOB
    position_ = Position;
#endif
    Repaint();
}

void TZORotoKnob::ComputeGeometry()
{
    radius_ = KnobRadius(Control->Width(), Control->Height(), tickLength_);
    dialSize_ = KnobDialSize(radius_, tickLength_);
}

void TZORotoKnob::BuildTicks()
{
    if (ticks_)
        ticks_->clear();
    for (int64_t value : KnobTickCandidates(Min, Max, tickCount_))
        AddTick(value);
}

void TZORotoKnob::AddTick(int64_t value)
{
    if (!ticks_)
        AssertionFailure(kNoTickListLine);
    if (value < Min || value > Max)
        return;
    for (const auto& entry : *ticks_) {
        if (!entry)
            AssertionFailure(kEmptyTickLine);
        if (entry->Value == value)
            return;
    }
    ticks_->push_back(std::make_unique<TKnobTick>(TKnobTick{static_cast<int32_t>(value), TickColor}));
    if (Control && Control->HandleAllocated()) {
        DrawTick(work_, *ticks_->back());
        workFresh_ = false;
    }
}

void TZORotoKnob::SetPosition(int32_t value)
{
    if (value < Min)
        value = Min;
    if (value > Max)
        value = Max;
    if (value == position_)
        return;
    position_ = value;
    DrawPointer();
    if (Control)
        zo::NotifyAccessible(Control->Handle(), EVENT_OBJECT_VALUECHANGE);
    SendInteger(onPosition, value);
}

void TZORotoKnob::Increase(uint32_t shift)
{
    if (shift & 1)
        SetPosition(Saturate32(int64_t{position_} + pageStep_));
    else if (shift & 4)
        SetPosition(Max);
    else
        SetPosition(Saturate32(int64_t{position_} + step_));
}

void TZORotoKnob::Decrease(uint32_t shift)
{
    if (shift & 1)
        SetPosition(Saturate32(int64_t{position_} - pageStep_));
    else if (shift & 4)
        SetPosition(Min);
    else
        SetPosition(Saturate32(int64_t{position_} - step_));
}

// ---------------------------------------------------------------- element: input

// The steps follow the size of the range, measured as |Min| + |Max|.
void TZORotoKnob::AdaptSteps()
{
    const int64_t span = std::llabs(Min) + std::llabs(Max);
    if (span > 100) {
        step_ = static_cast<int32_t>(span / 100);
        pageStep_ = 2 * step_;
    }
}

// Relative dragging: each move with only the left button held turns the value
// by one Step, down when the mouse angle grew (counter-clockwise), else up.
void TZORotoKnob::Drag(WPARAM wParam, LPARAM lParam)
{
    if (wParam != MK_LBUTTON)
        return;
    const int32_t x = LOWORD(lParam), y = HIWORD(lParam);
    const int32_t angle = KnobMouseAngle(x, y, Control->Width() / 2, Control->Height() / 2);
    if (angle + 60 > lastDragAngle_)
        SetPosition(Saturate32(int64_t{position_} - step_));
    else
        SetPosition(Saturate32(int64_t{position_} + step_));
    lastDragAngle_ = angle + 60;
    RepaintNow();
}

// Only single notches with no keys held turn the knob.
void TZORotoKnob::Wheel(WPARAM wParam)
{
    if (wParam == 0xFF880000u) {
        SetPosition(Saturate32(int64_t{position_} - step_));
        RepaintNow();
    } else if (wParam == 0x00780000u) {
        SetPosition(Saturate32(int64_t{position_} + step_));
        RepaintNow();
    }
}

void TZORotoKnob::KeyPressed(WPARAM key)
{
    uint32_t shift = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        shift |= 1;
    if (GetKeyState(VK_MENU) < 0)
        shift |= 2;
    if (GetKeyState(VK_CONTROL) < 0)
        shift |= 4;
    switch (key) {
    case VK_PRIOR: Increase(shift | 1); break;
    case VK_NEXT: Decrease(shift | 1); break;
    case VK_END: SetPosition(Max); break;
    case VK_HOME: SetPosition(Min); break;
    case VK_LEFT:
    case VK_DOWN: Decrease(shift); break;
    case VK_UP:
    case VK_RIGHT: Increase(shift); break;
    default: break;
    }
}

void TZORotoKnob::Repaint()
{
    if (Control)
        Control->Invalidate(false);
}

// Drag and wheel steps come as fast as the mouse sends them: paint them at
// once instead of queueing a paint for each.
void TZORotoKnob::RepaintNow()
{
    if (Control)
        Control->PaintNow();
}

bool TZORotoKnob::HasFocus() const { return focused_; }

// Message         action                                          handled
// WM_KEYDOWN      keyboard table, repaint                         yes, not Tab
// WM_SETFOCUS     focused control of the form, bright pointer     no
// WM_KILLFOCUS    repaint, dimmed pointer                         yes (1)
// WM_SYSCOLORCHANGE  face stale, repaint                          no
// WM_MOUSEMOVE    step adaptation, dragging                       no
// WM_MOUSEWHEEL   step adaptation, wheel                          no
bool TZORotoKnob::MessageHook(MSG& message, LRESULT& result)
{
    switch (message.message) {
    case WM_KEYDOWN:
        if (message.wParam == VK_TAB)
            return false;
        KeyPressed(message.wParam);
        Repaint();
        return true;
    case WM_SETFOCUS:
        focused_ = true;
        if (zo::Control* form = Control->ParentForm())
            form->SetFocusedControl(Control);
        drawPointerColor_ = PointerColor;
        Repaint();
        return false;
    case WM_KILLFOCUS:
        focused_ = false;
        result = 1;
        Repaint();
        PostMessageW(message.hwnd, WM_PAINT, 0, 0);
        drawPointerColor_ = dimPointerColor_;
        return true;
    case WM_SYSCOLORCHANGE:
        faceStale_ = true;
        Repaint();
        return false;
    case WM_MOUSEMOVE:
        AdaptSteps();
        Drag(message.wParam, message.lParam);
        return false;
    case WM_MOUSEWHEEL:
        AdaptSteps();
        Wheel(message.wParam);
        return false;
    default:
        return false;
    }
}

void TZORotoKnob::CreateCaptionLabel()
{
    if (Caption.empty() || !ParentControl)
        return;
    captionLabel_ = zo::Control::NewStatic(ParentControl, Caption, SS_CENTER);
    captionLabel_->SetFont(Control->GetFont());
    captionLabel_->SetColor(ParentControl->Color());
    // Not sized by its text; one line of the font high.
    TEXTMETRICW metrics{};
    {
        zo::ClientDC dc(captionLabel_->Handle());
        zo::SelectGuard font(dc, captionLabel_->FontHandle());
        GetTextMetricsW(dc, &metrics);
    }
    captionLabel_->SetBounds(Control->Left(), Control->Top() + Control->Height(), Control->Width(),
                             metrics.tmHeight + 2);
}

// Screen readers hear "Volume, dial, 37, range 0 to 100".
void TZORotoKnob::ExposeAccessible()
{
    zo::AccessibleProvider& a = Control->Accessible;
    a.Role = ROLE_SYSTEM_DIAL;
    a.Name = [this] { return captionLabel_ ? captionLabel_->Text() : std::string("Knob"); };
    a.Value = [this] { return std::to_string(position_); };
    a.Description = [this] { return "range " + std::to_string(Min) + " to " + std::to_string(Max); };
}

void TZORotoKnob::doColor(TData& data, uint16_t)
{
    faceColor_ = static_cast<uint32_t>(AsInteger(data));
    faceStale_ = true;
    if (!faceCreated_)
        return;
    RenderFace();
    Repaint();
}

#if ZO_ROTOKNOB
void TZORotoKnob::doDraw(TData& data, uint16_t)
{
    const TRotoKnobPreview preview =
        *reinterpret_cast<const TRotoKnobPreview*>(static_cast<uintptr_t>(static_cast<uint32_t>(data.IntValue)));
    // A designer calls this on every repaint of its canvas, mostly with the
    // values of the last call: what they leave as it was is not redone, the
    // face least of all.
    const bool sameSize = Control->Width() == preview.Width && Control->Height() == preview.Width;
    const bool sameFace = faceCreated_ && !faceStale_ && sameSize && faceColor_ == preview.Color &&
                          Max == preview.Max && Min == preview.Min && TickColor == preview.TickColor &&
                          TickSize == preview.TickSize && ButtonEdge == preview.ButtonEdge;
    const bool samePointer = position_ == preview.Position && PointerColor == preview.PointerColor &&
                             PointerShape == preview.PointerShape && PointerSize == preview.PointerSize;
    if (!sameSize) {
        Control->SetSize(preview.Width, preview.Height);
        Control->SetHeight(Control->Width());
    }
    faceColor_ = preview.Color;
    if (Control->Color() != preview.Color)
        Control->SetColor(preview.Color);

    const int w = Control->Width();
    work_.SetSize(4 * w, 4 * w, 32);
    output_.SetSize(w, w, 32);

    Max = preview.Max;
    Min = preview.Min;
    position_ = preview.Position;
    TickColor = preview.TickColor;
    TickSize = preview.TickSize;
    tickLength_ = 4 * preview.TickSize;
    PointerColor = preview.PointerColor;
    drawPointerColor_ = PointerColor;
    dimPointerColor_ = DimColor(zo::ResolveColor(PointerColor));
    PointerShape = preview.PointerShape;
    PointerSize = preview.PointerSize;
    ButtonEdge = preview.ButtonEdge;

    ComputeGeometry();
    if (!sameFace) {
        workFresh_ = false;
        faceStale_ = true;
        // A narrow range lowers the tick count; each preview starts from the
        // full count again, so that it shows its own ticks, not an earlier one's.
        tickCount_ = 10;
        BuildTicks();
    }

    // The hidden window already shows an unchanged preview.
    if (!sameFace || !samePointer)
        Repaint();
    PaintKnob(preview.DC);
}
#endif

// ---------------------------------------------------------------- element: painting

COLORREF TZORotoKnob::ParentColor() const
{
    return zo::ResolveColor(ParentControl ? ParentControl->Color() : Color);
}

void TZORotoKnob::RenderFace()
{
    const int side = std::max(dialSize_ + 1, 0);
    if (face_.Width() != side || face_.Height() != side)
        face_.SetSize(side, side, 32);
    RenderKnobFace(face_, radius_, dialSize_, ButtonEdge, KnobFaceColors(ParentColor(), zo::ResolveColor(faceColor_)),
                   TRimMethod::Direct);
    faceStale_ = false;
    workFresh_ = false;
    for (const auto& tick : *ticks_)
        DrawTick(face_, *tick);
}

void TZORotoKnob::DrawTick(zo::DibBitmap& target, const TKnobTick& tick)
{
    if (target.Empty())
        return;
    const int16_t angle = DialAngle(tick.Value, Min, Max);
    const POINT centre = KnobCentre(dialSize_);
    const POINT from = PointOnCircle(angle, centre, radius_);
    const POINT to = PointOnCircle(angle, centre, Saturate32(int64_t{radius_} + tickLength_));
    zo::Canvas& canvas = target.GetCanvas();
    canvas.SetPen(tick.Color, 4);
    canvas.MoveTo(from.x, from.y);
    canvas.LineTo(to.x, to.y);
}

// Copies an area of the face image onto the same area of the work surface.
void TZORotoKnob::CopyFace(const RECT& area)
{
    const int left = std::max<int>(area.left, 0);
    const int top = std::max<int>(area.top, 0);
    const int right = std::min({static_cast<int>(area.right), face_.Width(), work_.Width()});
    const int bottom = std::min({static_cast<int>(area.bottom), face_.Height(), work_.Height()});
    if (left >= right || top >= bottom)
        return;
    GdiFlush();
    const size_t bytes = static_cast<size_t>(right - left) * 4;
    for (int y = top; y < bottom; ++y)
        std::memcpy(work_.ScanLine(y) + 4 * left, face_.ScanLine(y) + 4 * left, bytes);
}

void TZORotoKnob::DrawPointer()
{
    if (!Control || !Control->HandleAllocated() || work_.Empty())
        return;
    const int32_t r = KnobInnerRadius(radius_, ButtonEdge);
    const POINT centre = KnobCentre(dialSize_);
    if (pointerRect_.left == -1)
        pointerRect_ = RECT{centre.x - r, centre.y - r, centre.x + r + 1, centre.y + r + 1};
    // The pens reach past the shape's points: half the line pen's width.
    RECT drawn = pointerRect_;
    InflateRect(&drawn, kPointerPenReach, kPointerPenReach);
    CopyFace(drawn);

    const TKnobPointer pointer = KnobPointerGeometry(PointerShape, PointerSize, DialAngle(position_, Min, Max),
                                                     centre, r);
    if (!pointer.Valid)
        return;
    zo::Canvas& canvas = work_.GetCanvas();
    switch (pointer.Shape) {
    case psLine:
        canvas.SetPen(drawPointerColor_, 8);
        canvas.MoveTo(pointer.Points[0].x, pointer.Points[0].y);
        canvas.LineTo(pointer.Points[1].x, pointer.Points[1].y);
        break;
    case psTriangle:
        canvas.SetPen(drawPointerColor_, 4);
        canvas.SetBrush(drawPointerColor_);
        canvas.Polygon(pointer.Points, 3);
        break;
    default: {
        // A 4-unit outline in the fill colour, filled instead of stroked.
        RECT outlined = pointer.Rect;
        InflateRect(&outlined, 2, 2);
        canvas.SetPen(drawPointerColor_, 1, PS_NULL);
        canvas.SetBrush(drawPointerColor_);
        canvas.Ellipse(outlined.left, outlined.top, outlined.right, outlined.bottom);
        break;
    }
    }
    pointerRect_ = pointer.Rect;
    InflateRect(&pointerRect_, 1, 1);
}

void TZORotoKnob::PaintKnob(HDC dc)
{
    const int w = output_.Width(), h = output_.Height();
    if (work_.Empty() || output_.Empty())
        return;
    if (!faceCreated_) {
        face_.SetSize(1, 1, 32);
        faceCreated_ = true;
        faceStale_ = true;
    }
    if (faceStale_)
        RenderFace();
    // While the work surface still holds the face, only what the last paint
    // put on it is restored: the focus frame here, the pointer in DrawPointer.
    const bool covered = face_.Width() >= work_.Width() && face_.Height() >= work_.Height();
    const int ww = work_.Width(), wh = work_.Height();
    if (workFresh_ && covered) {
        CopyFace(RECT{0, 0, ww, kFrameStrip});
        CopyFace(RECT{0, wh - kFrameStrip, ww, wh});
        CopyFace(RECT{0, 0, kFrameStrip, wh});
        CopyFace(RECT{ww - kFrameStrip, 0, ww, wh});
    } else {
        if (!covered)
            work_.Fill(ParentColor());
        CopyFace(RECT{0, 0, ww, wh});
        workFresh_ = covered;
    }
    if (TabOrder >= 0 && HasFocus())
        work_.GetCanvas().DrawFocusRect(RECT{1, 1, 4 * w - 1, 4 * h - 1});
    DrawPointer();

    work_.Flush();
    const int rw = std::min(w, work_.Width() / 4), rh = std::min(h, work_.Height() / 4);
    ReduceBox4x4(work_.ScanLine(0), work_.Stride(), output_.ScanLine(0), output_.Stride(), rw, rh);
    output_.Draw(dc, 0, 0);
}
