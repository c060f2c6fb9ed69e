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
void ReduceBox4x4(const uint8_t* const rows[4], uint8_t* out, int width);
// The same, one pixel at a time (the reference the fast path is checked against).
void ReduceBox4x4Reference(const uint8_t* const rows[4], uint8_t* out, int width);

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
    void SyncRadio();

    // Painting.
    void Paint(HDC dc);
    void ApplyRegion(int width, int height);
    bool RebuildFace(int width, int height, COLORREF base);
    void DrawRing(int width, int height, COLORREF base);
    void DrawCaptionAndImage(int width, int height, uint32_t base, bool faceRebuilt);
    void CompositeImage(bool enabled);
    void LoadImage();

    zo::DibBitmap face_;         // W x H, 24 bpp: ring, caption, image
    zo::DibBitmap supersample_;  // 4W x 4H, 24 bpp: the ring before reduction
    zo::DibBitmap imageBuffer_;  // image size, 32 bpp: the PNG over the base colour
    std::unique_ptr<TOvalKeyImage> image_;
    zo::Region region_;          // made but not yet handed to the window
    SIZE regionSize_{-1, -1};    // size of the region the window has

    // Reduced rings by Raised (the face before caption and image), so that
    // presses and colour checks do not redraw and reduce the ring again.
    struct RingCache {
        bool Valid = false;
        COLORREF Base = 0;
        int Width = 0, Height = 0;
        std::vector<uint8_t> Pixels;
    };
    RingCache rings_[2];
    void ResetRingCache();

    // What is drawn on the face over the ring; redrawn only when it changes.
    struct Overlay {
        bool Valid = false;
        std::string Text;
        COLORREF TextColor = 0, Back = 0;
        POINT TextAt{0, 0};
        POINT ImageAt{0, 0};
        int ImageGeneration = 0;
    };
    Overlay overlay_;
    std::string measuredCaption_;
    int captionWidth_ = 0;
    int letterHeight_ = 0;       // height of "A" in the face's font

    // The composited image and what it was made from.
    int imageGeneration_ = 0;
    bool compositeValid_ = false;
    uint32_t compositeBrush_ = 0;
    bool compositeEnabled_ = true;
};
