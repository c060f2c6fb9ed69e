#pragma once
// TZOOvalKey: an elliptic push-button painted entirely by itself, with a plain,
// a latching and a latching radio mode. The face has the parent's colour and a
// thin bevel ring, drawn at four times the size and box-filtered down; an
// optional caption and an optional PNG image sit in the middle.
//
// Mode state (Lock modes; plain keys only go up <-> pressed):
//
//   state      Latched Raised PressOffset  entered by
//   up         false   true   0            release of a latched key (DataOff), leave
//   pressed    false   false  1            left press
//   latched    true    false  1            release of a pressed key (DataOn), Down at Init
//
// Radio keys of one parent share nothing but the per-window "LOCK" property:
// a press writes 1 on its own window and 0 on every other oval key there, and
// each radio key takes its state from its own property when it paints.

#include "platform/DibBitmap.h"
#include "platform/Gdi.h"
#include "runtime/Share.h"
#include "windows/Win.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// ---------------------------------------------------------------- geometry

// The bevel ring of a W x H key on its 4x supersample buffer: eight arcs,
// counter-clockwise from Start to End, on the ellipse inscribed in Box.
struct TOvalArc {
    POINT Start;
    POINT End;
};

struct TOvalRing {
    RECT Box;
    TOvalArc Arcs[8];
};

TOvalRing OvalKeyRing(int width, int height);

// What arc i (0-based) adds to each channel of the base colour; the last two
// arcs repaint the joints of the two halves in the base colour itself.
int OvalKeyArcShade(int arc, bool raised);

// The colour as plain RGB (system colours resolved) with amount added to each
// channel, clamped to 0..255.
COLORREF ShadeColor(uint32_t color, int amount);

// One face row of the truncating 4x4 box filter: out[x] is the per-channel
// sum of the 16 pixels (4x + i, rows[j]) shifted right by 4. 24 bits per pixel.
void ReduceBox4x4Row24(const uint8_t* const rows[4], uint8_t* out, int width);
// The same, one pixel at a time (the reference the fast path is checked against).
void ReduceBox4x4Row24Reference(const uint8_t* const rows[4], uint8_t* out, int width);

// ---------------------------------------------------------------- preview

// Filled by the plug-in's Draw for the preview input.
struct TOvalKeyPreview {
    HDC DC;               // the host's device context (not used by the key)
    int32_t Width;
    int32_t Height;
    const char* Caption;  // zero-terminated, owned by the host
};

// ---------------------------------------------------------------- the key

struct TOvalKeyImage;

class TZOOvalKey : public TZOWin {
public:
    explicit TZOOvalKey(PControl parent);
    ~TZOOvalKey() override;

    // Properties, written by the container before Init.
    std::string Caption;
    std::string LockCaption;
    uint32_t LockFontColor = 0;
    bool Lock = false;
    bool RadioButton = false;
    bool Down = false;
    std::string ImageName;
    TData DataOn;
    TData DataOff;

    TEventPoint onClick;

    // Run-time state.
    bool Raised = false;
    int32_t PressOffset = 0;
    bool Latched = false;
    bool CacheValid = false;
    std::string SavedCaption;
    TNamedImageList* ImageList = nullptr;    // not owned
    zo::MemoryStream* ImageStream = nullptr;  // not owned

    void Init() override;
    // Takes the list and, when it holds ImageName, loads that image.
    void SetImageList(TNamedImageList* list);

#if ZO_OVALKEY
    // IntValue carries the address of a TOvalKeyPreview.
    void doPreview(TData& data, uint16_t index);
#endif

private:
    // Input.
    void Press(const zo::MouseEvent& mouse);
    void Release(const zo::MouseEvent& mouse);
    void Leave();
    void ReleaseGroup();
    void SetLock(uintptr_t value);
    void SyncRadio();
    bool FollowsLock() const;
    bool ShowsLatched() const;
    // Raises the state-change event when ShowsLatched differs from before.
    void NotifyLatched(bool before);
    void ExposeAccessible();
    void PostClick();
    // The left button went down on this key and has not come up or left yet.
    // A radio key does not take its state from "LOCK" meanwhile: its own press
    // wrote 1 there, and taking that as latched would make the release unlatch.
    bool buttonHeld_ = false;
    // The value of this window's "LOCK" property as the keys wrote it: reading
    // the property back costs a server round trip under Wine on every paint.
    uintptr_t lock_ = 0;

    // Painting.
    struct Overlay;
    void Paint(HDC dc);
    void ApplyRegion(int width, int height);
    bool RebuildFace(int width, int height, COLORREF base);
    void DrawRing(int width, int height, COLORREF base);
    Overlay CurrentOverlay(int width, int height, uint32_t base);
    void DrawOverlay(const Overlay& overlay);
    void CompositeImage(bool enabled);
    void LoadImage();
    void ResetFaceCache();

    zo::DibBitmap face_;         // W x H, 24 bpp: ring, caption, image
    zo::DibBitmap supersample_;  // 4W x 4H, 24 bpp: the ring before reduction
    zo::DibBitmap imageBuffer_;  // image size, 32 bpp: the PNG over the base colour
    std::unique_ptr<TOvalKeyImage> image_;
    int imageLoads_ = 0;         // tells composited images of different loads apart
    zo::Region region_;          // made but not yet handed to the window
    SIZE regionSize_{-1, -1};    // size of the region the window has

    // What lies on the face over the ring. The text is compared with Caption
    // and kept beside it, so that working one out allocates nothing.
    struct Overlay {
        COLORREF TextColor = 0, Back = 0;
        POINT TextAt{0, 0};
        bool Image = false;
        uint32_t ImageBrush = 0;
        bool ImageEnabled = true;
        int ImageLoad = 0;
        POINT ImageAt{0, 0};
        bool operator==(const Overlay& o) const;
    };
    bool overlayValid_ = false;  // false: the face holds the bare ring
    Overlay overlay_;
    std::string overlayText_;
    std::string measuredCaption_;
    int captionWidth_ = 0;
    int letterHeight_ = 0;       // height of "A" in the face's font

    // The image buffer's content and what it was made from.
    bool compositeValid_ = false;
    uint32_t compositeBrush_ = 0;
    bool compositeEnabled_ = true;
    int compositeLoad_ = 0;

    // Faces already worked out, by base colour, Raised and size: the reduced
    // ring, and the face last composed on it. A press, a release or a parent
    // whose colour differs from the key's then costs a copy instead of the
    // arcs (slow on wide pens) and the reduction.
    struct CachedFace {
        bool Valid = false;
        COLORREF Base = 0;
        bool Raised = false;
        int Width = 0, Height = 0;
        unsigned LastUse = 0;
        std::vector<uint8_t> Ring;
        bool Composed = false;
        Overlay Over;
        std::string Text;
        std::vector<uint8_t> Face;
    };
    CachedFace faces_[4];
    CachedFace* current_ = nullptr;  // the entry the face was last rebuilt from
    unsigned useClock_ = 0;
    bool cacheable_ = false;         // false for faces too large to keep copies of
    static constexpr size_t kMaxCachedFaceBytes = 1 << 20;
    CachedFace* FindCachedFace(int width, int height, COLORREF base);
    void SaveFace(std::vector<uint8_t>& pixels);
    void RestoreFace(const std::vector<uint8_t>& pixels);
};
