#pragma once
// TZOWin: the base of every element that owns a window. It applies the common
// properties to the element's platform control in Init, turns the control's
// notifications into output points, keeps the control anchored when its
// parent changes size and registers the control's hint.

#include "platform/Control.h"
#include "runtime/Share.h"
#include "windows/HintLink.h"

#include <windows.h>

#include <cstdint>
#include <string>

using PControl = zo::Control*;

class TZOWin;
class TZOGDIPSplitter;

// A bound procedure answering a platform control (the element's own control,
// or for a following form the form it follows).
struct TControlAccessor {
    void* Obj = nullptr;
    PControl (*Code)(void* self) = nullptr;
    explicit operator bool() const { return Code != nullptr; }
    PControl operator()() const { return Code ? Code(Obj) : nullptr; }
};

// Read by a rebar element in band placement.
struct TBandRecord {
    uint32_t Kind = 0;
    std::string Text;
    PControl Control = nullptr;
};

// Sent by a parent's Resized to each child window: re-anchor yourself.
constexpr UINT WM_ZO_REANCHOR = 0xA000;

class TZOWin {
public:
    explicit TZOWin(PControl parent);
    TZOWin(const TZOWin&) = delete;
    TZOWin& operator=(const TZOWin&) = delete;
    virtual ~TZOWin();

    TControlAccessor ControlAccessor;
    bool ControlDestroyed = false;
    PControl ParentControl = nullptr;   // not owned
    zo::MessageHook PrevMessageHandler;  // the handler the control had before Init
    uint32_t LastButton = 0;
    uint32_t LastShift = 0;
    uint32_t LastPos = 0;               // X low word, Y high word
    int32_t KeyState = 0;
    uintptr_t HintHandle = 0;
    THintLink* HintLink = nullptr;
    TEventPoint onMouseEnter;
    TEventPoint onMouseLeave;
    int32_t SavedWidth = 0;
    int32_t SavedHeight = 0;
    int32_t TopGap = 0;
    int32_t LeftGap = 0;
    int32_t RightGap = 0;
    int32_t BottomGap = 0;
    TBandRecord BandRecord;
    TZOGDIPSplitter* Splitter = nullptr;  // owned
    uint8_t Placement = 0;              // 2: a band of a rebar element
    PControl Control = nullptr;         // owned; its window may go first (ControlDestroyed)
    std::string NotifyMoves;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t AnchorLeft = 0;
    uint8_t AnchorTop = 0;
    uint8_t AnchorRight = 0;
    uint8_t AnchorBottom = 0;
    int32_t MarginLeft = 0;
    int32_t MarginTop = 0;
    int32_t MarginRight = 0;
    int32_t MarginBottom = 0;
    int32_t ChildSpacing = 0;
    int32_t MaxHeight = 0;
    int32_t MaxWidth = 0;
    int32_t MinHeight = 0;
    int32_t MinWidth = 0;
    uint8_t Align = 0;                  // 0 none, 1 left, 2 top, 3 right, 4 bottom, 5 client
    int32_t TabOrder = 0;               // -1 no tab stop, 0 default order, n >= 1 position n
    uint32_t Color = 0;
    uint8_t Ctl3D = 2;                  // 0 sunken edge, 1 flat border, 2 platform default
    std::string Hint;
    TFontRec Font;
    bool ParentFont = false;
    bool Transparent = false;
    bool Visible = true;
    bool Enabled = true;
    uint32_t Cursor = 0;                // IDC_ value, 0 the platform default
    bool MouseCapture = false;
    bool StyleFlag = false;             // adds style bit 0x8000
    bool KeysToParent = true;
    uint8_t BorderStyle = 0;            // with Ctl3D 0: 1 none, 2 static, 3 dialog, 4 dialog + client edge
    uint8_t SplitterOn = 0;
    uint8_t SplitterStyle = 0;
    int32_t SplitterSize = 0;
    uint32_t SplitterColor1 = 0;
    uint32_t SplitterColor2 = 0;
    uint32_t SplitterGripColor = 0;
    int32_t SplitterMinPrev = 0;
    int32_t SplitterMinNext = 0;
    std::string BandText;
    TEventPoint onKeyDown;
    TEventPoint onKeyUp;
    TEventPoint onChar;
    TEventPoint onMouseDown;
    TEventPoint onMouseMove;
    TEventPoint onMouseUp;
    TEventPoint onMouseWheel;
    TEventPoint onSetFocus;
    TEventPoint onKillFocus;
    TEventPoint onDblClick;
    TEventPoint onResize;
    TEventPoint onShow;
    TEventPoint onHide;
    TEventPoint onMove;
    TEventPoint WidthFilter;            // data point: answers the width change to apply
    TEventPoint HeightFilter;           // data point: answers the height change to apply

    // Virtual slots, in slot order.
    virtual void KeyDown(int& key);                                  // 0
    virtual void KeyUp(int& key);                                    // 1
    virtual void KeyChar(int& key);                                  // 2
    virtual void MouseDown(zo::MouseEvent& mouse);                     // 3
    virtual void MouseUp(zo::MouseEvent& mouse);                       // 4
    virtual void MouseMove(zo::MouseEvent& mouse);                     // 5
    virtual void MouseEnter();                                       // 6
    virtual void MouseLeave();                                       // 7
    virtual void MouseWheel(zo::MouseEvent& mouse);                    // 8
    virtual bool WindowMessage(MSG& message, LRESULT& result);       // 9
    virtual void MouseDblClick(zo::MouseEvent& mouse);                 // 10
    virtual void ControlGone();                                      // 11
    virtual void Resized();                                          // 12
    virtual void Shown();                                            // 13
    virtual void Hidden();                                           // 14
    virtual void Init();                                             // 15
    virtual TControlAccessor GetControlAccessor();                   // 16

    // Registers Hint with the given link, or with the process-wide manager.
    void AttachHint(THintLink* link = nullptr);

#if ZO_PLUGIN
    void doWidth(TData& data, uint16_t index);
    void doHeight(TData& data, uint16_t index);
    // Data procedure: the control's window handle, the window created first.
    void Handle(TData& data, uint16_t index);
#else
    void doColor(TData& data, uint16_t index);
#endif

    // The element whose control owns this window (the "WINCTRL_" property).
    static TZOWin* FromWindow(HWND window);

protected:
    // Applies the anchors and then the constraints to this control's window.
    void Reanchor();
    void EnforceConstraints();
#if ZO_OVALKEY
    // The plug-in keeps its children anchored itself, from the change of its
    // own client size since the last time.
    void ReanchorChildren();
    int32_t LastClientWidth = 0;
    int32_t LastClientHeight = 0;
#endif

private:
    void HookNotifications();
    void CreateSplitter();
    void FilterSize(WINDOWPOS& pos);
    void StoreMouse(const zo::MouseEvent& mouse);
    using SlotKey = void (TZOWin::*)(int& key);
    void HandleKey(int& key, unsigned shift, zo::KeyHook zo::Control::*parentHook, SlotKey slot);
    void HandleChar(int& key, unsigned shift);
};

// The layout every generated scheme starts its window elements from: anchored
// left and top, no margins, child spacing or size constraints.
void SetPlainLayout(TZOWin& element);
