#include "controls/zoTextFader.h"

#include "platform/Canvas.h"
#include "platform/Gdi.h"

#include <emmintrin.h>
#include <oleacc.h>

#include <algorithm>
#include <cstring>

// Animation, one timer tick at a time ("change" = the first row's work):
//
//   FadePos at tick | Running | what the tick does
//   ----------------+---------+------------------------------------------------
//   100             | true    | change: Previous := Current, onTextChange(TextIndex + 1),
//                   |         | advance TextIndex (the last index ends a pass; a used-up
//                   |         | RepeatCount clears Running and keeps TextIndex),
//                   |         | Current := the line; if still running FadePos := 0 and
//                   |         | period := FadeInterval; then as the next row
//   below 100       | true    | FadePos += FadeStep (8 bits, capped at 100), draw the frame
//   100             | false   | change without a fade (the passes are used up: the timer
//                   |         | still runs), draw, period := HoldTime, onTextShown
//   after the step, FadePos 100: period := HoldTime, onTextShown(TextIndex)
//
// Click with ClickToggles: Running flips and FadePos := 100; the timer runs
// exactly while Running; a restart resets PassCount and ticks after 5 ms.

namespace {

constexpr unsigned kStartPeriod = 5;
constexpr COLORREF kStopMarkColor = RGB(255, 0, 0);

UINT TextFormat(uint8_t align, uint8_t wordWrap)
{
    UINT format = DT_NOPREFIX | DT_EXPANDTABS | DT_EDITCONTROL;
    if (align == 1)
        format |= DT_RIGHT;
    else if (align == 2)
        format |= DT_CENTER;
    if (wordWrap == 1)
        format |= DT_WORDBREAK;
    return format;
}

}  // namespace

// ---------------------------------------------------------------- model

std::string ExpandEscapes(const std::string& line)
{
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            out += line[i];
            continue;
        }
        if (++i == line.size())
            break;
        switch (line[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += "\r\n"; break;
        case 't': out += '\t'; break;
        default: break;
        }
    }
    return out;
}

void BlendScanLineReference(uint8_t* front, const uint8_t* back, int pixels, uint8_t pos)
{
    const unsigned f = pos, b = 100u - pos;
    for (int i = 0; i < pixels; ++i, front += 4, back += 4)
        for (int c = 0; c < 3; ++c)
            front[c] = static_cast<uint8_t>((front[c] * f + back[c] * b) / 100u);
}

// Four pixels at a time in 16-bit lanes: the weighted sum stays below 25 501,
// and for that range (x * 5243) >> 19 equals x div 100 exactly. The fourth
// byte of each pixel is weighted 100 : 0, which keeps front's value.
namespace {

inline __m128i BlendHalf(__m128i front, __m128i back, __m128i wf, __m128i wb, __m128i div)
{
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(front, wf), _mm_mullo_epi16(back, wb));
    return _mm_srli_epi16(_mm_mulhi_epu16(sum, div), 3);
}

// out may be front itself.
void BlendInto(uint8_t* out, const uint8_t* front, const uint8_t* back, int pixels, uint8_t pos)
{
    const __m128i zero = _mm_setzero_si128();
    const short f = pos, b = static_cast<short>(100 - pos);
    const __m128i wf = _mm_setr_epi16(f, f, f, 100, f, f, f, 100);
    const __m128i wb = _mm_setr_epi16(b, b, b, 0, b, b, b, 0);
    const __m128i div = _mm_set1_epi16(5243);
    int i = 0;
    for (; i + 4 <= pixels; i += 4) {
        const __m128i fv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(front + i * 4));
        const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(back + i * 4));
        const __m128i lo = BlendHalf(_mm_unpacklo_epi8(fv, zero), _mm_unpacklo_epi8(bv, zero), wf, wb, div);
        const __m128i hi = BlendHalf(_mm_unpackhi_epi8(fv, zero), _mm_unpackhi_epi8(bv, zero), wf, wb, div);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_packus_epi16(lo, hi));
    }
    if (out != front)
        std::memcpy(out + i * 4, front + i * 4, static_cast<size_t>(pixels - i) * 4);
    BlendScanLineReference(out + i * 4, back + i * 4, pixels - i, pos);
}

}  // namespace

void BlendScanLine(uint8_t* front, const uint8_t* back, int pixels, uint8_t pos)
{
    BlendInto(front, front, back, pixels, pos);
}

void BlendFrame(zo::DibBitmap& front, const zo::DibBitmap& back, uint8_t pos)
{
    if (front.BitsPerPixel() != 32 || back.BitsPerPixel() != 32)
        return;
    const int width = std::min(front.Width(), back.Width());
    const int height = std::min(front.Height(), back.Height());
    pos = std::min<uint8_t>(pos, 100);
    for (int y = 0; y < height; ++y)
        BlendScanLine(front.ScanLine(y), back.ScanLine(y), width, pos);
}

// ---------------------------------------------------------------- element

TZOTextFader::TZOTextFader(PControl parent) : TZOWin(parent) {}

TZOTextFader::~TZOTextFader()
{
    Running = false;
    Timer.reset();
    Picture.reset();
    TextList.Clear();
    if (Control) {
        Control->OnPaint = nullptr;
        Control->OnEraseBkgnd = nullptr;
        Control->OnClick = nullptr;
    }
}

void TZOTextFader::Init()
{
    Control = zo::Control::NewStatic(ParentControl, "", SS_NOTIFY).release();
    TZOWin::Init();
    TextList.SetText(Texts);
    if (!Picture) {
        Picture = std::make_unique<zo::DibBitmap>(Control->Width(), Control->Height(), 32);
        Picture->Fill(Color);
    }
    Timer = std::make_unique<zo::Timer>(kStartPeriod, false);
    Timer->OnTimer = [this](zo::Timer&) { Tick(); };
    Control->OnPaint = [this](zo::Control&, HDC dc) { Paint(dc); };
    // Every frame covers the whole window.
    Control->OnEraseBkgnd = [](zo::Control&, HDC) { return true; };
    Control->OnClick = [this](zo::Control&) { Click(); };
    // Screen readers read the text last fully shown.
    Control->Accessible.Role = ROLE_SYSTEM_STATICTEXT;
    Control->Accessible.Name = [this] { return FadePos == 100 ? CurrentText : PreviousText; };
    if (Running) {
        FadePos = 100;
        Timer->SetEnabled(true);
        PassCount = 0;
        SetPeriod(kStartPeriod);
    }
}

void TZOTextFader::SetPeriod(unsigned ms)
{
    if (Timer)
        Timer->SetInterval(ms);
}

// ---------------------------------------------------------------- animation

void TZOTextFader::Tick()
{
    if (FadePos == 100) {
        PreviousText = CurrentText;
        SendInteger(onTextChange, TextIndex + 1);
        if (TextIndex == TextList.Count() - 1) {
            ++PassCount;
            if (RepeatCount == 0 || RepeatCount > PassCount)
                TextIndex = 0;
            else
                Running = false;
        } else {
            ++TextIndex;
        }
        const bool inList = TextIndex >= 0 && TextIndex < TextList.Count();
        CurrentText = inList ? ExpandEscapes(TextList[TextIndex]) : std::string();
        if (Running) {
            FadePos = 0;
            SetPeriod(FadeInterval);
        }
    }
    const unsigned next = static_cast<uint8_t>(FadePos + FadeStep);
    FadePos = static_cast<uint8_t>(std::min(next, 100u));
    DrawNow();
    if (FadePos == 100) {
        SetPeriod(HoldTime);
        zo::NotifyAccessible(Control->Handle(), EVENT_OBJECT_NAMECHANGE);
        SendInteger(onTextShown, TextIndex);
    }
}

void TZOTextFader::Click()
{
    SendNull(onClick);
    if (ClickToggles) {
        const bool fading = FadePos != 100;
        Running = !Running;
        FadePos = 100;
        Timer->SetEnabled(Running);
        if (Running) {
            PassCount = 0;
            SetPeriod(kStartPeriod);
            Control->Invalidate(false);
        } else {
            // Shows the current text fully at once, with the stop mark on top.
            DrawNow();
        }
        if (fading)
            zo::NotifyAccessible(Control->Handle(), EVENT_OBJECT_NAMECHANGE);
    }
}

// ---------------------------------------------------------------- painting

void TZOTextFader::DrawNow()
{
    if (Control && Control->Handle())
        Paint(zo::ClientDC(Control->Handle()));
}

void TZOTextFader::Paint(HDC dc)
{
    if (Painting)
        return;
    Painting = true;
    ComposeFrame(dc);
    Painting = false;
    DrawStopMark(dc);
}

void TZOTextFader::ComposeFrame(HDC dc)
{
    const int width = Control->ClientWidth(), height = Control->ClientHeight();
    if (width <= 0 || height <= 0 || !Front.SetSize(width, height, 32))
        return;
    // During a cross-fade only the weights change from tick to tick: the two
    // texts on their background are composed once and then only blended.
    // What lies behind a transparent strip may change at any time.
    FadeLayers layers{true, width, height, zo::ResolveColor(Control->Color()), Control->FontHandle(),
                      zo::ResolveColor(Control->GetFont().Color), Picture.get(), PictureMode, TextAlign, WordWrap,
                      CurrentText, PreviousText};
    // Where both agree (the background) every blend gives that same pixel,
    // which Front keeps from the first tick: only the rows' spans that
    // differ are blended again.
    if (FadePos != 100 && !ParentBackground && Layers == layers) {
        for (int y = 0; y < height; ++y) {
            const auto [first, last] = Layers.Changed[y];
            if (first < last)
                BlendInto(Front.ScanLine(y) + 4 * first, Incoming.ScanLine(y) + 4 * first,
                          Back.ScanLine(y) + 4 * first, last - first, FadePos);
        }
        Front.Draw(dc, 0, 0);
        return;
    }
    Layers.Valid = false;
    if (ParentBackground) {
        PaintBehind(Front);
    } else {
        Front.Fill(Control->Color());
        DrawPicture(Front);
    }
    if (FadePos == 100) {
        DrawTextOn(Front, CurrentText);
    } else if (Back.SetSize(width, height, 32)) {
        Front.Flush();
        std::memcpy(Back.Bits(), Front.Bits(), static_cast<size_t>(Front.Stride()) * height);
        DrawTextOn(Back, PreviousText);
        DrawTextOn(Front, CurrentText);
        Front.Flush();
        Back.Flush();
        if (!ParentBackground && Incoming.SetSize(width, height, 32)) {
            std::memcpy(Incoming.Bits(), Front.Bits(), static_cast<size_t>(Front.Stride()) * height);
            Layers = std::move(layers);
            Layers.Changed.resize(height);
            for (int y = 0; y < height; ++y)
                Layers.Changed[y] = DifferingSpan(Front.ScanLine(y), Back.ScanLine(y), width);
        }
        BlendFrame(Front, Back, FadePos);
    }
    Front.Draw(dc, 0, 0);
}

// The pixels [first, last) of a row outside which the two rows are equal.
std::pair<int, int> TZOTextFader::DifferingSpan(const uint8_t* a, const uint8_t* b, int pixels)
{
    int first = 0, last = pixels;
    while (first < last && std::memcmp(a + 4 * first, b + 4 * first, 4) == 0)
        ++first;
    while (last > first && std::memcmp(a + 4 * (last - 1), b + 4 * (last - 1), 4) == 0)
        --last;
    return {first, last};
}

bool TZOTextFader::FadeLayers::operator==(const FadeLayers& o) const
{
    return Valid && o.Valid && Width == o.Width && Height == o.Height && Color == o.Color && Font == o.Font &&
           FontColor == o.FontColor && Picture == o.Picture && PictureMode == o.PictureMode &&
           TextAlign == o.TextAlign && WordWrap == o.WordWrap && Current == o.Current && Previous == o.Previous;
}

// The parent erases its background into the frame, then every visible sibling
// overlapping the strip (the strip itself included; its Paint returns at once)
// paints itself, bottom of the z-order first, as each would appear on screen.
void TZOTextFader::PaintBehind(zo::DibBitmap& frame)
{
    const HWND self = Control->Handle();
    const HWND parent = GetParent(self);
    if (!parent)
        return;
    const HDC dc = frame.DC();
    POINT origin{0, 0};
    ClientToScreen(self, &origin);
    RECT mine;
    GetWindowRect(self, &mine);

    POINT parentOrigin{0, 0};
    ClientToScreen(parent, &parentOrigin);
    RECT parentClient;
    GetClientRect(parent, &parentClient);
    int saved = SaveDC(dc);
    SetViewportOrgEx(dc, parentOrigin.x - origin.x, parentOrigin.y - origin.y, nullptr);
    IntersectClipRect(dc, 0, 0, parentClient.right, parentClient.bottom);
    SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);

    for (HWND child = GetWindow(GetWindow(parent, GW_CHILD), GW_HWNDLAST); child;
         child = GetWindow(child, GW_HWNDPREV)) {
        RECT bounds, overlap;
        if (!IsWindowVisible(child) || !GetWindowRect(child, &bounds) ||
            !IntersectRect(&overlap, &bounds, &mine))
            continue;
        saved = SaveDC(dc);
        SetViewportOrgEx(dc, bounds.left - origin.x, bounds.top - origin.y, nullptr);
        IntersectClipRect(dc, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top);
        SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(dc),
                     PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
        RestoreDC(dc, saved);
    }
}

void TZOTextFader::DrawPicture(zo::DibBitmap& frame)
{
    if (!Picture || Picture->Empty())
        return;
    const int pw = Picture->Width(), ph = Picture->Height();
    const int width = frame.Width(), height = frame.Height();
    switch (PictureMode) {
    case 0:
        Picture->Draw(frame.DC(), 0, 0);
        break;
    case 1:
        for (int y = 0; y < height; y += ph)
            for (int x = 0; x < width; x += pw)
                Picture->Draw(frame.DC(), x, y);
        break;
    case 2:
        Picture->StretchDraw(frame.DC(), RECT{0, 0, width, height});
        break;
    case 3:
        Picture->Draw(frame.DC(), (width - pw) / 2, (height - ph) / 2);
        break;
    default:
        break;
    }
}

// The block of lines is measured first and centred vertically.
void TZOTextFader::DrawTextOn(zo::DibBitmap& frame, const std::string& text)
{
    zo::Canvas& canvas = frame.GetCanvas();
    canvas.SetFont(Control->GetFont());
    canvas.SetTextTransparent(true);
    const UINT format = TextFormat(TextAlign, WordWrap);
    const int width = frame.Width(), height = frame.Height();
    RECT measure{0, 0, width, 0};
    canvas.DrawText(text, measure, format | DT_CALCRECT);
    const int textHeight = measure.bottom - measure.top;
    const int top = (height - textHeight) / 2;
    RECT place{0, top, width, top + textHeight};
    canvas.DrawText(text, place, format);
}

void TZOTextFader::DrawStopMark(HDC dc)
{
    if (!ClickToggles || Running || !dc)
        return;
    zo::Canvas canvas(dc);
    zo::FontDesc font;
    font.Color = kStopMarkColor;
    font.Style = zo::fsBold;
    canvas.SetFont(font);
    canvas.SetTextTransparent(true);
    canvas.TextOut(20, 20, "Stop");
}
