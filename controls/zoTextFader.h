#pragma once
// TZOTextFader: a strip that shows a list of texts one after another,
// cross-fading from each text to the next and holding each one for a while.
// A message-loop timer drives it; the background is the window colour with an
// optional picture, or a copy of what lies behind the strip.

#include "platform/DibBitmap.h"
#include "platform/StringList.h"
#include "platform/Timer.h"
#include "windows/Win.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// ---------------------------------------------------------------- model

// Expands the escapes of one line: "\\" a backslash, "\n" CR LF, "\t" a tab;
// a backslash before any other character, or at the end, is dropped.
std::string ExpandEscapes(const std::string& line);

// Cross-fade of 32-bit pixels: each blue, green and red byte of front becomes
// (front * pos + back * (100 - pos)) div 100; the fourth byte keeps front's.
// pos is a percentage (0...100). BlendScanLine is the fast path used for
// drawing, BlendScanLineReference the plain per-byte form it must match.
void BlendScanLine(uint8_t* front, const uint8_t* back, int pixels, uint8_t pos);
void BlendScanLineReference(uint8_t* front, const uint8_t* back, int pixels, uint8_t pos);
// Blends two 32-bit bitmaps of the same size, scan line by scan line.
void BlendFrame(zo::DibBitmap& front, const zo::DibBitmap& back, uint8_t pos);

// ---------------------------------------------------------------- element

class TZOTextFader : public TZOWin {
public:
    explicit TZOTextFader(PControl parent);
    ~TZOTextFader() override;

    // Properties, written by the container before Init.
    std::string Texts;                       // one text per line, escapes allowed
    std::unique_ptr<zo::DibBitmap> Picture;  // background picture; made by Init when absent
    uint8_t PictureMode = 0;                 // 0 top-left, 1 tiled, 2 stretched, 3 centred
    uint8_t TextAlign = 0;                   // 0 left, 1 right, 2 centred
    uint8_t WordWrap = 0;                    // 1 wraps at word boundaries
    uint16_t FadeInterval = 30;              // ms between cross-fade ticks
    uint8_t FadeStep = 4;                    // percent per tick
    uint16_t HoldTime = 2000;                // ms a fully shown text stays
    int32_t RepeatCount = 0;                 // passes through the list; 0 endless
    bool ParentBackground = false;           // paint what lies behind the strip
    bool Running = true;
    bool ClickToggles = false;
    int32_t TextIndex = -1;

    TEventPoint onClick;
    TEventPoint onTextShown;
    TEventPoint onTextChange;

    void Init() override;

    // Run-time state.
    zo::StringList TextList;
    std::string CurrentText;
    std::string PreviousText;
    uint8_t FadePos = 100;                   // 100: the current text is fully shown
    int32_t PassCount = 0;

    // The timer's handler: one step of the animation (see the table in the .cpp).
    void Tick();
    // Composes a frame onto dc and adds the stop mark; returns at once while a
    // frame is already being composed (the transparent mode paints siblings).
    void Paint(HDC dc);
    // Click on the strip: fires onClick and, with ClickToggles, stops or restarts.
    void Click();

    const zo::Timer* GetTimer() const { return Timer.get(); }

private:
    void ComposeFrame(HDC dc);
    void PaintBehind(zo::DibBitmap& frame);
    void DrawPicture(zo::DibBitmap& frame);
    void DrawTextOn(zo::DibBitmap& frame, const std::string& text);
    void DrawStopMark(HDC dc);
    void DrawNow();
    void SetPeriod(unsigned ms);

    bool Painting = false;
    std::unique_ptr<zo::Timer> Timer;
    zo::DibBitmap Front;   // the frame being composed
    zo::DibBitmap Back;    // the outgoing text during a cross-fade
    zo::DibBitmap Incoming;  // the incoming text, kept through a cross-fade

    // What the kept texts of a cross-fade were composed from.
    struct FadeLayers {
        bool Valid = false;
        int Width = 0, Height = 0;
        COLORREF Color = 0;
        HFONT Font = nullptr;
        COLORREF FontColor = 0;
        const zo::DibBitmap* Picture = nullptr;
        uint8_t PictureMode = 0, TextAlign = 0, WordWrap = 0;
        std::string Current, Previous;
        std::vector<std::pair<int, int>> Changed;  // per row: where the two differ
        bool operator==(const FadeLayers& o) const;  // Changed follows from the rest
    };
    FadeLayers Layers;
    static std::pair<int, int> DifferingSpan(const uint8_t* a, const uint8_t* b, int pixels);
};
