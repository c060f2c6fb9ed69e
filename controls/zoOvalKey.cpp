#include "controls/zoOvalKey.h"

#include "platform/GdiPlus.h"
#include "platform/MemoryStream.h"

#include <objidl.h>
#include <gdiplus.h>
#include <oleacc.h>

#include <algorithm>
#include <cstring>
#include <deque>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

const char kClassTag[] = "TZOOvalKey";
const char kLockProp[] = "LOCK";
const COLORREF kDisabledText = RGB(128, 128, 128);

// Luminance weights in every colour column: the image drawn in grey.
const ColorMatrix kGreyMatrix = {{
    {0.3f, 0.3f, 0.3f, 0, 0},
    {0.59f, 0.59f, 0.59f, 0, 0},
    {0.11f, 0.11f, 0.11f, 0, 0},
    {0, 0, 0, 1, 0},
    {0, 0, 0, 0, 1},
}};

int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// A form holds many keys of one size on one parent, and their rings are the
// same: the first key draws a ring, the others copy it. Newest first.
struct SharedRing {
    COLORREF Base;
    bool Raised;
    int Width, Height;
    std::vector<uint8_t> Pixels;
};
constexpr size_t kSharedRingCount = 8;

std::deque<SharedRing>& SharedRings()
{
    static std::deque<SharedRing> rings;
    return rings;
}

const std::vector<uint8_t>* FindSharedRing(COLORREF base, bool raised, int width, int height)
{
    for (const SharedRing& r : SharedRings())
        if (r.Base == base && r.Raised == raised && r.Width == width && r.Height == height)
            return &r.Pixels;
    return nullptr;
}

void KeepSharedRing(COLORREF base, bool raised, int width, int height, std::vector<uint8_t> pixels)
{
    std::deque<SharedRing>& rings = SharedRings();
    if (rings.size() == kSharedRingCount)
        rings.pop_back();
    rings.push_front(SharedRing{base, raised, width, height, std::move(pixels)});
}

}  // namespace

// ---------------------------------------------------------------- geometry

TOvalRing OvalKeyRing(int width, int height)
{
    const int w4 = 4 * width - 5;
    const int h4 = 4 * height - 5;
    const int wq = w4 / 2 + w4 / 4;  // three quarters, each division truncated
    const int hq = h4 / 2 + h4 / 4;
    TOvalRing ring;
    ring.Box = {1, 1, w4, h4};
    const TOvalArc arcs[8] = {
        {{wq, 1}, {1, hq}},                        // upper-left half
        {{w4, 1}, {wq, 1}},                        // its soft ends
        {{1, hq}, {1, h4}},
        {{w4 / 4, h4}, {w4, h4 / 4}},              // lower-right half
        {{w4, h4 / 4}, {w4, 1}},                   // its soft ends
        {{1, h4}, {w4 / 4, h4}},
        {{1, h4 - h4 / 12}, {w4 / 12, h4}},        // the joints, in the base colour
        {{w4, h4 / 12}, {w4 - w4 / 12, 1}},
    };
    std::copy(arcs, arcs + 8, ring.Arcs);
    return ring;
}

int OvalKeyArcShade(int arc, bool raised)
{
    // Up: lit from the upper left; down: the halves swap their main shades,
    // each keeping its own soft ends' amounts from the other state.
    static const int up[8] = {72, 18, 18, -72, -36, -36, 0, 0};
    static const int down[8] = {-72, -36, -36, 72, 18, 18, 0, 0};
    return arc >= 0 && arc < 8 ? (raised ? up : down)[arc] : 0;
}

COLORREF ShadeColor(uint32_t color, int amount)
{
    const COLORREF rgb = zo::ResolveColor(color);
    return RGB(Clamp255(GetRValue(rgb) + amount), Clamp255(GetGValue(rgb) + amount),
               Clamp255(GetBValue(rgb) + amount));
}

void ReduceBox4x4Row24Reference(const uint8_t* const rows[4], uint8_t* out, int width)
{
    for (int x = 0; x < width; ++x) {
        for (int c = 0; c < 3; ++c) {
            unsigned sum = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    sum += rows[j][(4 * x + i) * 3 + c];
            out[3 * x + c] = static_cast<uint8_t>(sum >> 4);
        }
    }
}

void ReduceBox4x4Row24(const uint8_t* const rows[4], uint8_t* out, int width)
{
    int x = 0;
#ifdef __SSE2__
    // Four face pixels at a time: 48 source bytes per row. The four rows are
    // summed into 48 16-bit lanes v; then t[j] = v[j] + v[j+3] and
    // u[j] = t[j] + t[j+6] sum four neighbouring pixels of one channel, so the
    // results sit in lanes 0-2, 12-14, 24-26 and 36-38 of u.
    const __m128i zero = _mm_setzero_si128();
    const __m128i lanes012 = _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1);
    const __m128i lanes345 = _mm_set_epi16(0, 0, -1, -1, -1, 0, 0, 0);
    const __m128i bytes0to5 = _mm_set_epi32(0, 0, 0x0000FFFF, -1);
    const __m128i bytes6to11 = _mm_set_epi32(0, -1, static_cast<int>(0xFFFF0000u), 0);
    for (; x + 4 <= width; x += 4) {
        const int offset = x * 12;
        __m128i v[7];
        for (int k = 0; k < 3; ++k) {
            __m128i lo = zero, hi = zero;
            for (int j = 0; j < 4; ++j) {
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[j] + offset + 16 * k));
                lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(b, zero));
                hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(b, zero));
            }
            v[2 * k] = lo;
            v[2 * k + 1] = hi;
        }
        v[6] = zero;
        __m128i t[7];
        for (int n = 0; n < 6; ++n)
            t[n] = _mm_add_epi16(v[n], _mm_or_si128(_mm_srli_si128(v[n], 6), _mm_slli_si128(v[n + 1], 10)));
        t[6] = zero;
        auto u = [&t](int n) {
            const __m128i s = _mm_add_epi16(t[n], _mm_or_si128(_mm_srli_si128(t[n], 12), _mm_slli_si128(t[n + 1], 4)));
            return _mm_srli_epi16(s, 4);
        };
        const __m128i p = _mm_or_si128(_mm_and_si128(u(0), lanes012), _mm_and_si128(_mm_srli_si128(u(1), 2), lanes345));
        const __m128i q = _mm_or_si128(_mm_and_si128(u(3), lanes012), _mm_and_si128(_mm_srli_si128(u(4), 2), lanes345));
        const __m128i packed = _mm_packus_epi16(p, q);
        const __m128i joined = _mm_or_si128(_mm_and_si128(packed, bytes0to5),
                                            _mm_and_si128(_mm_srli_si128(packed, 2), bytes6to11));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 3 * x), joined);
        const int last = _mm_cvtsi128_si32(_mm_srli_si128(joined, 8));
        std::memcpy(out + 3 * x + 8, &last, 4);
    }
#endif
    if (x < width) {
        const uint8_t* rest[4] = {rows[0] + 12 * x, rows[1] + 12 * x, rows[2] + 12 * x, rows[3] + 12 * x};
        ReduceBox4x4Row24Reference(rest, out + 3 * x, width - x);
    }
}

// ---------------------------------------------------------------- image

// The decoded PNG and what draws it; the COM stream holds the PNG bytes the
// bitmap decodes from and lives as long as it.
namespace {

// A decoded PNG. Keys showing the same bytes share one: decoding costs most
// of a key's start-up under Wine, and a form shows the same image on many keys.
struct TDecodedImage {
    std::vector<uint8_t> Png;
    IStream* Stream = nullptr;  // GDI+ may read the bitmap's pixels from it later
    GpBitmap* Bitmap = nullptr;
    UINT Width = 0;
    UINT Height = 0;

    explicit TDecodedImage(const zo::MemoryStream& png) : Png(png.Memory(), png.Memory() + png.Size())
    {
        if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, Png.size())) {
            if (SUCCEEDED(CreateStreamOnHGlobal(block, TRUE, &Stream))) {
                Stream->Write(Png.data(), static_cast<ULONG>(Png.size()), nullptr);
                Stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
            } else {
                GlobalFree(block);
            }
        }
        if (Stream && GdipCreateBitmapFromStream(Stream, &Bitmap) == Ok) {
            GdipGetImageWidth(Bitmap, &Width);
            GdipGetImageHeight(Bitmap, &Height);
        }
    }
    TDecodedImage(const TDecodedImage&) = delete;
    TDecodedImage& operator=(const TDecodedImage&) = delete;
    ~TDecodedImage()
    {
        if (Bitmap)
            GdipDisposeImage(Bitmap);
        if (Stream)
            Stream->Release();
    }
};

// The decoded image of these bytes, decoded now unless a living key already
// holds it. The list only remembers images some key still holds.
std::shared_ptr<TDecodedImage> DecodeShared(const zo::MemoryStream& png)
{
    static std::vector<std::weak_ptr<TDecodedImage>> decoded;
    std::shared_ptr<TDecodedImage> found;
    auto it = decoded.begin();
    while (it != decoded.end()) {
        std::shared_ptr<TDecodedImage> image = it->lock();
        if (!image) {
            it = decoded.erase(it);
            continue;
        }
        if (!found && image->Png.size() == png.Size() &&
            std::equal(image->Png.begin(), image->Png.end(), png.Memory()))
            found = image;
        ++it;
    }
    if (!found) {
        found = std::make_shared<TDecodedImage>(png);
        decoded.push_back(found);
    }
    return found;
}

}  // namespace

struct TOvalKeyImage {
    std::shared_ptr<TDecodedImage> Decoded;
    GpGraphics* Graphics = nullptr;
    GpImageAttributes* Grey = nullptr;

    TOvalKeyImage() = default;
    TOvalKeyImage(const TOvalKeyImage&) = delete;
    TOvalKeyImage& operator=(const TOvalKeyImage&) = delete;
    ~TOvalKeyImage()
    {
        if (Graphics)
            GdipDeleteGraphics(Graphics);
        if (Grey)
            GdipDisposeImageAttributes(Grey);
    }
};

// ---------------------------------------------------------------- the key

TZOOvalKey::TZOOvalKey(PControl parent) : TZOWin(parent) {}

TZOOvalKey::~TZOOvalKey()
{
    if (Control) {
        Control->OnPaint = nullptr;
        Control->OnMouseDown = Control->OnMouseUp = nullptr;
        Control->OnMouseLeave = nullptr;
        if (!ControlDestroyed && Control->HandleAllocated())
            RemovePropA(Control->Handle(), kLockProp);
    }
}

void TZOOvalKey::Init()
{
    Control = zo::Control::NewStatic(ParentControl, std::string(), SS_NOTIFY).release();
    TZOWin::Init();
    Control->SetClassTag(kClassTag);

    const int width = Control->Width();
    const int height = Control->Height();
    face_.SetSize(width, height, 24);
    face_.GetCanvas().SetFont(Control->GetFont());
    letterHeight_ = face_.GetCanvas().TextHeight("A");
    supersample_.SetSize(4 * width, 4 * height, 24);
    ResetFaceCache();
    // While the form is still hidden a region costs a tenth of what it does
    // at the first paint, where it also asks the key and its parent to paint
    // again.
    ApplyRegion(width, height);
    if (!ImageName.empty()) {
        imageBuffer_.SetSize(width, height, 32);
        imageBuffer_.GetCanvas().SetBrush(ParentControl->Color());
        imageBuffer_.Fill(ParentControl->Color());
    }

    Raised = true;
    if (Lock && Down) {
        Raised = false;
        Latched = true;
        PressOffset = 1;
    }
    SavedCaption = Caption;
    if (Lock)
        SetLock(Down ? 1 : 0);

    Control->OnMouseDown = [this](zo::Control&, zo::MouseEvent& mouse) { Press(mouse); };
    Control->OnMouseUp = [this](zo::Control&, zo::MouseEvent& mouse) { Release(mouse); };
    Control->OnMouseLeave = [this](zo::Control&) { Leave(); };
    if (ImageName.empty())
        Control->OnPaint = [this](zo::Control&, HDC dc) { Paint(dc); };
    ExposeAccessible();
}

// A latching key reads as a check button; the name is what the face shows,
// or the hint's first line for a key without a caption.
void TZOOvalKey::ExposeAccessible()
{
    zo::AccessibleProvider& a = Control->Accessible;
    a.Role = Lock ? ROLE_SYSTEM_CHECKBUTTON : ROLE_SYSTEM_PUSHBUTTON;
    a.Name = [this] { return Caption.empty() ? Hint.substr(0, Hint.find_first_of("\r\n")) : Caption; };
    a.State = [this] { return ShowsLatched() ? STATE_SYSTEM_CHECKED | STATE_SYSTEM_PRESSED : 0; };
    a.DefaultAction = [] { return std::string("Press"); };
    a.DoDefaultAction = [this] { PostClick(); };
}

// The click goes through the queue like the mouse's, to the same handlers
// and output points; a disabled key gets no click from the mouse either.
void TZOOvalKey::PostClick()
{
    if (!Control->Enabled())
        return;
    const LPARAM centre = MAKELPARAM(Control->Width() / 2, Control->Height() / 2);
    PostMessageW(Control->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, centre);
    PostMessageW(Control->Handle(), WM_LBUTTONUP, 0, centre);
}

void TZOOvalKey::SetImageList(TNamedImageList* list)
{
    ImageList = list;
    if (!list)
        return;
    ImageStream = list->Stream(list->IndexOf(ImageName));
    if (ImageStream)
        LoadImage();
}

void TZOOvalKey::LoadImage()
{
    image_.reset();
    auto image = std::make_unique<TOvalKeyImage>();
    zo::EnsureGdiPlus();

    image->Decoded = DecodeShared(*ImageStream);
    imageBuffer_.SetSize(static_cast<int>(image->Decoded->Width), static_cast<int>(image->Decoded->Height), 32);
    if (imageBuffer_.DC())
        GdipCreateFromHDC(imageBuffer_.DC(), &image->Graphics);
    if (GdipCreateImageAttributes(&image->Grey) == Ok)
        GdipSetImageAttributesColorMatrix(image->Grey, ColorAdjustTypeBitmap, TRUE, &kGreyMatrix, nullptr,
                                          ColorMatrixFlagsDefault);
    image_ = std::move(image);
    ++imageLoads_;

    Control->OnPaint = [this](zo::Control&, HDC dc) { Paint(dc); };
    Control->Invalidate(true);
}

#if ZO_OVALKEY
void TZOOvalKey::doPreview(TData& data, uint16_t)
{
    const TOvalKeyPreview preview =
        *reinterpret_cast<const TOvalKeyPreview*>(static_cast<uintptr_t>(static_cast<uint32_t>(data.IntValue)));
    const std::string caption = preview.Caption ? preview.Caption : "";

    // A designer calls this on every repaint of its canvas, mostly with the
    // values of the last call. The buffers are filled anew only for a new
    // size (the paint covers them completely), and a preview that changes
    // nothing leaves the face as it is.
    const bool sameSize = Width == preview.Width && Height == preview.Height &&
                          Control->Width() == preview.Width && Control->Height() == preview.Height &&
                          face_.Width() == preview.Width && face_.Height() == preview.Height &&
                          supersample_.Width() == 4 * preview.Width && supersample_.Height() == 4 * preview.Height;
    if (sameSize && CacheValid && Raised && Caption == caption && SavedCaption == caption)
        return;

    Caption = caption;
    if (!sameSize) {
        Width = preview.Width;
        Height = preview.Height;
        Control->SetSize(preview.Width, preview.Height);
        face_.SetSize(preview.Width, preview.Height, 24);
        face_.Fill(Color);
        supersample_.SetSize(4 * preview.Width, 4 * preview.Height, 24);
        supersample_.Fill(Color);
        letterHeight_ = face_.GetCanvas().TextHeight("A");
        ResetFaceCache();
    }

    Raised = true;
    SavedCaption = caption;
    CacheValid = false;
    Control->Invalidate(true);
}
#endif

// ---------------------------------------------------------------- input

void TZOOvalKey::Press(const zo::MouseEvent& mouse)
{
    if (mouse.Button != zo::mbLeft)
        return;
    buttonHeld_ = true;
    Raised = false;
    PressOffset = 1;
    CacheValid = false;
    if (Lock && RadioButton)
        ReleaseGroup();
    Control->Invalidate(true);
}

void TZOOvalKey::Release(const zo::MouseEvent& mouse)
{
    const bool latched = ShowsLatched();
    if (mouse.Button == zo::mbLeft)
        buttonHeld_ = false;
    if (mouse.Button != zo::mbLeft || PressOffset != 1)
        return;
    if (Lock) {
        Latched = !Latched;
        if (Latched) {
            PressOffset = 1;
            Raised = false;
            Caption = LockCaption;
            SendEvent(onClick, DataOn);
        } else {
            Raised = true;
            PressOffset = 0;
            Caption = SavedCaption;
            SendEvent(onClick, DataOff);
        }
    } else {
        Raised = true;
        PressOffset = 0;
        SendEvent(onClick, DataOn);
    }
    CacheValid = false;
    Control->Invalidate(true);
    NotifyLatched(latched);
}

void TZOOvalKey::Leave()
{
    buttonHeld_ = false;
    if (Lock && Latched) {
        PressOffset = 1;
        Raised = false;
    } else {
        Raised = true;
        PressOffset = 0;
    }
    CacheValid = false;
    Control->Invalidate(true);
}

// Every oval key on the same parent, whatever its mode, learns who is latched.
void TZOOvalKey::ReleaseGroup()
{
    for (zo::Control* child : ParentControl->Children()) {
        if (!child->HandleAllocated() || child->ClassTag() != kClassTag)
            continue;
        if (child == Control) {
            SetLock(1);
        } else if (auto* key = dynamic_cast<TZOOvalKey*>(TZOWin::FromWindow(child->Handle()))) {
            const bool latched = key->ShowsLatched();
            key->SetLock(0);
            child->Invalidate(true);
            key->NotifyLatched(latched);
        }
    }
}

void TZOOvalKey::SetLock(uintptr_t value)
{
    lock_ = value;
    SetPropA(Control->Handle(), kLockProp, reinterpret_cast<HANDLE>(value));
}

bool TZOOvalKey::FollowsLock() const
{
    return Lock && RadioButton && !buttonHeld_ && Control->Enabled();
}

// What the next paint shows: a radio key takes its state from "LOCK" then.
bool TZOOvalKey::ShowsLatched() const { return FollowsLock() ? lock_ == 1 : Latched; }

void TZOOvalKey::NotifyLatched(bool before)
{
    if (ShowsLatched() != before)
        zo::NotifyAccessible(Control->Handle(), EVENT_OBJECT_STATECHANGE);
}

void TZOOvalKey::SyncRadio()
{
    if (!FollowsLock())
        return;
    Latched = lock_ == 1;
    Raised = !Latched;
    PressOffset = Latched ? 1 : 0;
    CacheValid = false;
}

// ---------------------------------------------------------------- painting

void TZOOvalKey::Paint(HDC dc)
{
    const int width = Control->Width();
    const int height = Control->Height();
    const uint32_t base = ParentControl->Color();
    if (base != Control->Color())
        CacheValid = false;
    SyncRadio();

    face_.GetCanvas().SetBrush(base);
    if (!CacheValid) {
        ApplyRegion(width, height);
        CacheValid = RebuildFace(width, height, zo::ResolveColor(base));
    }
    DrawOverlay(CurrentOverlay(width, height, base));
    face_.Draw(dc, 0, 0);
}

// The window owns each region it is given. Handing it an equal one again
// would only ask for another repaint, and while the parent's colour differs
// from the key's every paint rebuilds: it would never end.
void TZOOvalKey::ApplyRegion(int width, int height)
{
    if (regionSize_.cx == width && regionSize_.cy == height)
        return;
    region_.Reset(CreateEllipticRgn(-1, -1, width + 1, height + 1));
    if (region_ && SetWindowRgn(Control->Handle(), region_, TRUE)) {
        region_.Release();
        regionSize_ = {width, height};
    }
}

void TZOOvalKey::ResetFaceCache()
{
    const size_t bytes = static_cast<size_t>(face_.Width()) * 3 * face_.Height();
    cacheable_ = bytes <= kMaxCachedFaceBytes;
    for (CachedFace& entry : faces_) {
        entry.Valid = entry.Composed = false;
        if (!cacheable_) {
            std::vector<uint8_t>().swap(entry.Ring);
            std::vector<uint8_t>().swap(entry.Face);
        }
    }
    current_ = nullptr;
    overlayValid_ = false;
}

void TZOOvalKey::SaveFace(std::vector<uint8_t>& pixels)
{
    const size_t rowBytes = static_cast<size_t>(face_.Width()) * 3;
    pixels.resize(rowBytes * face_.Height());
    face_.Flush();
    for (int y = 0; y < face_.Height(); ++y)
        std::memcpy(&pixels[y * rowBytes], face_.ScanLine(y), rowBytes);
}

void TZOOvalKey::RestoreFace(const std::vector<uint8_t>& pixels)
{
    const size_t rowBytes = static_cast<size_t>(face_.Width()) * 3;
    face_.Flush();
    for (int y = 0; y < face_.Height(); ++y)
        std::memcpy(face_.ScanLine(y), &pixels[y * rowBytes], rowBytes);
}

// The entry holding this ring, or the least recently used one, emptied.
TZOOvalKey::CachedFace* TZOOvalKey::FindCachedFace(int width, int height, COLORREF base)
{
    CachedFace* oldest = &faces_[0];
    for (CachedFace& e : faces_) {
        if (e.Valid && e.Base == base && e.Raised == Raised && e.Width == width && e.Height == height)
            return &e;
        if (!e.Valid || (oldest->Valid && e.LastUse < oldest->LastUse))
            oldest = &e;
    }
    oldest->Valid = oldest->Composed = false;
    oldest->Base = base;
    oldest->Raised = Raised;
    oldest->Width = width;
    oldest->Height = height;
    return oldest;
}

// The reduced ring onto the face, from the cache or drawn and reduced anew;
// false when a supersample row is missing.
bool TZOOvalKey::RebuildFace(int width, int height, COLORREF base)
{
    overlayValid_ = false;
    current_ = nullptr;
    CachedFace* entry = cacheable_ ? FindCachedFace(width, height, base) : nullptr;
    if (entry && entry->Valid) {
        RestoreFace(entry->Ring);
    } else {
        // Only a ring drawn over the whole of both buffers is the same for
        // every key: otherwise parts of earlier pictures stay in it.
        const bool shareable = cacheable_ && face_.Width() == width && face_.Height() == height &&
                               supersample_.Width() == 4 * width && supersample_.Height() == 4 * height;
        const std::vector<uint8_t>* shared = shareable ? FindSharedRing(base, Raised, width, height) : nullptr;
        if (shared) {
            RestoreFace(*shared);
        } else {
            DrawRing(width, height, base);
            supersample_.Flush();
            face_.Flush();
            const int columns = std::min(face_.Width(), supersample_.Width() / 4);
            for (int y = 0; y < face_.Height(); ++y) {
                const uint8_t* source[4];
                for (int j = 0; j < 4; ++j) {
                    source[j] = supersample_.ScanLine(4 * y + j);
                    if (!source[j])
                        return false;
                }
                ReduceBox4x4Row24(source, face_.ScanLine(y), columns);
            }
            if (shareable) {
                std::vector<uint8_t> pixels;
                SaveFace(pixels);
                KeepSharedRing(base, Raised, width, height, std::move(pixels));
            }
        }
        if (entry) {
            SaveFace(entry->Ring);
            entry->Valid = true;
        }
    }
    if (entry) {
        entry->LastUse = ++useClock_;
        current_ = entry;
    }
    return true;
}

void TZOOvalKey::DrawRing(int width, int height, COLORREF base)
{
    zo::Canvas& canvas = supersample_.GetCanvas();
    canvas.FillRect(RECT{0, 0, 4 * width, 4 * height}, base);
    canvas.SetBrushStyle(zo::BrushStyle::Clear);
    const TOvalRing ring = OvalKeyRing(width, height);
    for (int i = 0; i < 8; ++i) {
        canvas.SetPen(ShadeColor(base, OvalKeyArcShade(i, Raised)), 4);
        const TOvalArc& arc = ring.Arcs[i];
        canvas.Arc(ring.Box.left, ring.Box.top, ring.Box.right, ring.Box.bottom, arc.Start.x, arc.Start.y,
                   arc.End.x, arc.End.y);
    }
}

bool TZOOvalKey::Overlay::operator==(const Overlay& o) const
{
    return TextColor == o.TextColor && Back == o.Back && TextAt.x == o.TextAt.x && TextAt.y == o.TextAt.y &&
           Image == o.Image && ImageBrush == o.ImageBrush && ImageEnabled == o.ImageEnabled &&
           ImageLoad == o.ImageLoad && ImageAt.x == o.ImageAt.x && ImageAt.y == o.ImageAt.y;
}

// Where and how caption and image go on this paint.
TZOOvalKey::Overlay TZOOvalKey::CurrentOverlay(int width, int height, uint32_t base)
{
    Overlay o;
    const bool enabled = Control->Enabled();
    o.Back = zo::ResolveColor(base);
    if (!Caption.empty()) {
        const uint32_t color = !enabled ? kDisabledText : (Lock && Latched) ? LockFontColor : Control->GetFont().Color;
        o.TextColor = zo::ResolveColor(color);
        if (measuredCaption_ != Caption) {
            measuredCaption_ = Caption;
            captionWidth_ = face_.GetCanvas().TextWidth(Caption);
        }
        o.TextAt = {(width - captionWidth_) / 2 + PressOffset, (height - letterHeight_) / 2 + PressOffset};
    }
    if (!ImageName.empty()) {
        zo::Canvas& canvas = imageBuffer_.GetCanvas();
        if (canvas.GetBrush().Color != base) {
            canvas.SetBrush(base);
            CacheValid = false;
        }
        o.Image = true;
        o.ImageBrush = base;
        o.ImageEnabled = enabled;
        o.ImageLoad = imageLoads_;
        o.ImageAt = {width / 2 - imageBuffer_.Width() / 2 + PressOffset,
                     height / 2 - imageBuffer_.Height() / 2 + PressOffset};
    }
    return o;
}

// Caption, then the image over it. Drawing the same again gives the same
// pixels, so they are drawn only when the face was rebuilt or they changed,
// and a face composed on a cached ring before is copied back instead.
void TZOOvalKey::DrawOverlay(const Overlay& overlay)
{
    if (overlayValid_ && overlay_ == overlay && overlayText_ == Caption)
        return;
    if (!overlayValid_ && current_ && current_->Composed && current_->Over == overlay && current_->Text == Caption) {
        RestoreFace(current_->Face);
    } else {
        const bool bareRing = !overlayValid_;
        if (!Caption.empty()) {
            zo::Canvas& canvas = face_.GetCanvas();
            canvas.SetFontColor(overlay.TextColor);
            canvas.TextOut(overlay.TextAt.x, overlay.TextAt.y, Caption);
        }
        if (overlay.Image) {
            CompositeImage(overlay.ImageEnabled);
            imageBuffer_.Draw(face_.DC(), overlay.ImageAt.x, overlay.ImageAt.y);
        }
        if (bareRing && current_) {
            SaveFace(current_->Face);
            current_->Composed = true;
            current_->Over = overlay;
            current_->Text = Caption;
        }
    }
    overlayValid_ = true;
    overlay_ = overlay;
    overlayText_ = Caption;
}

// The PNG over the image buffer's brush colour, in grey when disabled.
void TZOOvalKey::CompositeImage(bool enabled)
{
    zo::Canvas& canvas = imageBuffer_.GetCanvas();
    const uint32_t brush = canvas.GetBrush().Color;
    if (compositeValid_ && compositeBrush_ == brush && compositeEnabled_ == enabled && compositeLoad_ == imageLoads_)
        return;
    canvas.FillRect(RECT{0, 0, imageBuffer_.Width(), imageBuffer_.Height()});
    if (image_ && image_->Graphics && image_->Decoded->Bitmap) {
        const TDecodedImage& decoded = *image_->Decoded;
        const INT w = static_cast<INT>(decoded.Width);
        const INT h = static_cast<INT>(decoded.Height);
        if (enabled)
            GdipDrawImageRectI(image_->Graphics, decoded.Bitmap, 0, 0, w, h);
        else
            GdipDrawImageRectRectI(image_->Graphics, decoded.Bitmap, 0, 0, w, h, 0, 0, w, h, UnitPixel,
                                   image_->Grey, nullptr, nullptr);
    }
    GdiFlush();
    compositeValid_ = true;
    compositeBrush_ = brush;
    compositeEnabled_ = enabled;
    compositeLoad_ = imageLoads_;
}
