#pragma once
// The process-wide hint manager. In the program and the RotoKnob plug-in it
// keeps the registered hints and runs the show / hide cycle on a 100 ms
// ticker, and TToolTipsEx lays out and paints one popup into an off-screen
// bitmap shown on the shared HintWindow. The OvalKey plug-in carries a thin
// manager that gives each element one platform tooltip control instead.

#include "platform/Control.h"
#include "platform/DibBitmap.h"
#include "runtime/Share.h"
#include "windows/HintLink.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// COLOR_INFOBK and COLOR_INFOTEXT in the system-colour encoding.
constexpr uint32_t clInfoBk = 0xFF000000u | COLOR_INFOBK;
constexpr uint32_t clInfoText = 0xFF000000u | COLOR_INFOTEXT;

#if !ZO_OVALKEY

class TToolTipsEx {
public:
    TToolTipsEx(zo::Control* control, const TFontRec& font, uint32_t topColor, uint32_t bottomColor,
                uint32_t borderColor, const std::string& text, uint32_t iconKind);
    ~TToolTipsEx();
    TToolTipsEx(const TToolTipsEx&) = delete;
    TToolTipsEx& operator=(const TToolTipsEx&) = delete;

    // Lays the popup out, paints it and copies it onto HintWindow.
    void Render();
    // Moves HintWindow next to the control and shows it without activating it.
    void Place();
    // Copies the last rendered picture onto a DC (HintWindow's paint).
    void PaintTo(HDC dc) const;

    HWND ControlHandle = nullptr;
    zo::Control* Control = nullptr;  // not owned
    COLORREF TopColor = 0;
    COLORREF BottomColor = 0;
    COLORREF BorderColor = 0;
    std::string TipText;             // with real line breaks
    RECT TextRect{};                 // right = width, bottom = height
    HICON Icon = nullptr;            // owned
    uint8_t IconKind = 0;            // 5 for an icon handle
    TFontRec Font;
    int32_t Width = 0;
    int32_t Height = 0;

private:
    void Measure(zo::Canvas& canvas, const std::vector<std::string>& lines);
    void PaintBackground();
    void PaintText(zo::Canvas& canvas, std::vector<std::string> lines);
    int TitleLeft() const;

    zo::DibBitmap bitmap_;
};

class TZOHintManager {
public:
    TZOHintManager();
    ~TZOHintManager();
    TZOHintManager(const TZOHintManager&) = delete;
    TZOHintManager& operator=(const TZOHintManager&) = delete;

    uintptr_t Add(zo::Control* control, const std::string& text);
    void Remove(uintptr_t handle);
    void SetText(zo::Control* control, const std::string& text);
    void Show(zo::Control* control);
    void Hide();
    // One step of the cycle; the ticker calls it every 100 ms.
    void Tick();

    THintLink Link;
    struct TEntry {
        std::string Text;                // line breaks stored as "|"
        zo::Control* Control = nullptr;  // not owned
    };
    std::vector<TEntry> Entries;
    std::unique_ptr<TToolTipsEx> Tip;
    bool Ticker = false;                 // the 100 ms timer on HintWindow runs
    int32_t Elapsed = 0;
    bool TipVisible = false;
    zo::Control* CurrentControl = nullptr;
    zo::NotifyHook SavedLeave;
    zo::MouseHook SavedDown;
    TFontRec HintFont = MakeFontRec("Tahoma", 8, 0, 1, 0);
    uint32_t TopColor = clInfoBk;
    uint32_t BottomColor = clInfoBk;
    uint32_t BorderColor = 0x808080;
    uint32_t IconKind = 0;
    int32_t ShowDelay = 1000;
    int32_t ShowTime = 5000;

private:
    const TEntry* FindEntry(const zo::Control* control) const;
    void HintEnter(zo::Control& control);
    void HintLeave(zo::Control& control);
    void HintDown(zo::Control& control, zo::MouseEvent& mouse);
    void StartTicker();
    void StopTicker();
};

// The shared popup window and the process-wide hint state.
extern HWND HintWindow;
extern bool HintActive;
// Identifier of the manager's ticker on HintWindow (WM_TIMER's first parameter).
constexpr UINT_PTR HintTimerId = 1;

#else  // ZO_OVALKEY

class TZOHintManager {
public:
    TZOHintManager();
    ~TZOHintManager();
    TZOHintManager(const TZOHintManager&) = delete;
    TZOHintManager& operator=(const TZOHintManager&) = delete;

    uintptr_t Add(HWND window);
    void Remove(uintptr_t record);
    void SetText(uintptr_t record, const std::string& text);
    void SetTitle(uintptr_t record, int icon, const std::string& title);
    void Activate(uintptr_t record);
    void Deactivate(uintptr_t record);
    void Track(uintptr_t record, int x, int y);

    THintLink Link;
    TFontRec HintFont = MakeFontRec("Tahoma", 8, 0, 1, clInfoText);
    uint32_t TextColor = clInfoText;
    uint32_t BackColor = clInfoBk;
    bool PlainStyle = true;
    int32_t InitialDelay = 500;
    int32_t AutoPopTime = 5000;
    int32_t Margin = 0;
    bool Tracking = false;
    int32_t MaxTipWidth = -1;
};

// The platform font description of a font record; the face name is cut to
// what the 32-character field holds.
LOGFONTW HintLogFont(const TFontRec& font);

#endif

// Module start-up and shut-down of the hint unit: the built-in icons, the one
// manager with its settings and its published link.
void HintManagerStartUp();
void HintManagerShutDown();
TZOHintManager* HintManager();
