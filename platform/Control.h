// Control: one object per window (forms and child controls of the static,
// button, list-view and custom classes). Properties map onto the window; the
// window procedure in Control.cpp turns messages into the hook members below.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/Accessible.h"
#include "platform/Canvas.h"
#include "platform/Gdi.h"

namespace zo {

class Control;

enum class ControlKind : uint8_t { Form, Static, Button, ListView, Custom };

// Alignment inside the parent's client area.
enum class Align : uint8_t { None = 0, Left = 1, Top = 2, Right = 3, Bottom = 4, Client = 5 };

// Mouse button byte of a mouse event.
enum MouseButton : uint8_t { mbNone = 0, mbLeft = 1, mbRight = 2, mbMiddle = 3 };

struct MouseEvent {
    uint8_t Button = mbNone;  // mbNone for moves and the wheel
    unsigned Shift = 0;       // MK_ flags of the message's first parameter
    int X = 0, Y = 0;         // client coordinates
    int WheelDelta = 0;       // signed high word of the wheel message's wParam
};

// Hooks. Each is a plain value: read it, save it, replace it, put it back.
using NotifyHook = std::function<void(Control& sender)>;
using MouseHook = std::function<void(Control& sender, MouseEvent& e)>;
// key: the virtual-key code (or the character for OnChar); set it to 0 to
// swallow the keystroke. shift: MK_SHIFT / MK_CONTROL of the keyboard state.
using KeyHook = std::function<void(Control& sender, int& key, unsigned shift)>;
using PaintHook = std::function<void(Control& sender, HDC dc)>;
// Return true when the background was erased (the default erase is skipped).
using EraseHook = std::function<bool(Control& sender, HDC dc)>;
// Sees every message first; return true to answer it with result.
using MessageHook = std::function<bool(Control& sender, MSG& msg, LRESULT& result)>;
// WM_NOTIFY from this control, reflected from its parent; true = answered.
using NotifyMessageHook = std::function<bool(Control& sender, NMHDR& header, LRESULT& result)>;

class Control {
public:
    // Factories. parent may be null only for forms (which are then owned by
    // the application window). A child form is an owned top-level window.
    static std::unique_ptr<Control> NewForm(Control* parent, const std::string& caption);
    static std::unique_ptr<Control> NewStatic(Control* parent, const std::string& text, DWORD style = 0);
    static std::unique_ptr<Control> NewButton(Control* parent, const std::string& text, DWORD style = BS_PUSHBUTTON);
    static std::unique_ptr<Control> NewGroupBox(Control* parent, const std::string& text);
    // Report view without a column header by default; the caller adds columns.
    static std::unique_ptr<Control> NewListView(Control* parent, DWORD style = LVS_REPORT | LVS_NOCOLUMNHEADER);
    static std::unique_ptr<Control> NewCustom(Control* parent);

    // Destroys the window if it still exists; children's objects are detached
    // (their windows go with this one, the objects stay with their owners).
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Finds the control object of a window (null for foreign windows).
    static Control* FromHandle(HWND wnd);

    // --- Identity and tree -----------------------------------------------
    HWND Handle() const { return wnd_; }
    bool HandleAllocated() const { return wnd_ != nullptr; }
    ControlKind Kind() const { return kind_; }
    bool IsForm() const { return kind_ == ControlKind::Form; }
    Control* Parent() const { return parent_; }
    // Children in creation order (child forms included).
    const std::vector<Control*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Control* Child(int i) const { return children_[i]; }
    // The nearest form among this control and its ancestors.
    Control* ParentForm();

    // Name a control keeps with itself ("class tag"); other code reads it back.
    void SetClassTag(const std::string& tag) { classTag_ = tag; }
    const std::string& ClassTag() const { return classTag_; }

    // --- Bounds (children: parent's client coordinates; forms: screen) ----
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    RECT BoundsRect() const;
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);
    void SetPosition(int left, int top);
    void SetSize(int width, int height);
    void SetBounds(int left, int top, int width, int height);
    int ClientWidth() const;
    int ClientHeight() const;
    RECT ClientRect() const;
    void SetClientSize(int width, int height);
    void SetClientWidth(int v) { SetClientSize(v, ClientHeight()); }
    void SetClientHeight(int v) { SetClientSize(ClientWidth(), v); }

    // --- Constraints (0 = none), enforced on every size change -----------
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
    void SetConstraints(int minWidth, int minHeight, int maxWidth, int maxHeight);

    // --- Alignment ------------------------------------------------------
    Align GetAlign() const { return align_; }
    void SetAlign(Align align);
    // Margins of this control's client area and the gap between aligned children.
    void SetMargins(int left, int top, int right, int bottom);
    RECT Margins() const { return margins_; }
    void SetChildSpacing(int spacing);
    int ChildSpacing() const { return spacing_; }
    void Realign();

    // --- Appearance -----------------------------------------------------
    uint32_t Color() const { return color_; }
    void SetColor(uint32_t color);       // background, system colours allowed
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);        // no background painting
    const FontDesc& GetFont() const { return font_; }
    void SetFont(const FontDesc& font);  // the window's font; canvas font too
    HFONT FontHandle() const { return fontObj_.Handle(); }
    // IDC_ value (e.g. 32649 for IDC_HAND); 0 = class default.
    void SetCursor(uintptr_t idc);
    uintptr_t Cursor() const { return cursor_; }
    DWORD Style() const;
    void SetStyle(DWORD style);
    DWORD ExStyle() const;
    void SetExStyle(DWORD exStyle);
    // Canvas of the control: during a paint it draws on the paint DC, at
    // other times on a client DC released when the current message ends.
    Canvas& GetCanvas();
    void Invalidate(bool erase = true);
    void Update();
    // Paints the client area at once through a window DC, for repaints that
    // follow the mouse: Wine's invalidate-and-WM_PAINT cycle costs several
    // paints. A window without a paint hook, or one that cannot be seen, is
    // left to the paint it gets through WM_PAINT.
    void PaintNow();

    // --- Text, state ----------------------------------------------------
    std::string Text() const;            // Windows-1251
    void SetText(const std::string& text);
    bool Visible() const;
    void SetVisible(bool on);
    bool Enabled() const;
    void SetEnabled(bool on);
    void SetFocus();
    bool Focused() const;
    // Big and small icon of a form (borrowed; the caller keeps it alive).
    void SetIcon(HICON icon);
    HICON Icon() const { return icon_; }

    // --- Tabulation -----------------------------------------------------
    // Tab stops are visited in order of TabOrder, ties by creation order;
    // a TabOrder of -1 or TabStop false leaves the control out.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool on);
    // On a form: Tab / Shift+Tab / arrows move the focus between tab stops.
    void SetKeyboardTabulation(bool on) { tabulate_ = on; }
    bool KeyboardTabulation() const { return tabulate_; }
    // Moves the focus to the next (or previous) tab stop of this form.
    void SelectNextTabStop(bool backwards);
    // A form's focused control (kept across deactivation).
    Control* FocusedControl() const { return focused_; }
    void SetFocusedControl(Control* c) { focused_ = c; }

    // --- Forms: modal state ---------------------------------------------
    // Runs a nested loop until EndModal or the application ends; other
    // forms of the application are disabled meanwhile.
    int ShowModal();
    void EndModal(int result);
    bool IsModal() const { return modal_; }
    int ModalResult() const { return modalResult_; }
    // The form shown modally over this form, or null.
    Control* ModalChild() const { return modalChild_; }

    // --- Hooks ----------------------------------------------------------
    MessageHook OnMessage;
    MouseHook OnMouseDown, OnMouseUp, OnMouseMove, OnMouseDblClick, OnMouseWheel;
    NotifyHook OnMouseEnter, OnMouseLeave;
    KeyHook OnKeyDown, OnKeyUp, OnChar;
    PaintHook OnPaint;
    EraseHook OnEraseBkgnd;
    NotifyHook OnDestroy, OnResize, OnMove, OnShow, OnHide, OnClick;
    NotifyMessageHook OnNotify;
    // When set, WM_GETOBJECT answers the client object through it.
    AccessibleProvider Accessible;

    // The one paint entry: WM_PAINT, WM_PRINTCLIENT and PrintWindow land here.
    void Paint(HDC dc);
    bool MouseInside() const { return mouseInside_; }

protected:
    Control(ControlKind kind, Control* parent);

private:
    friend struct ControlProc;
    friend class Application;
    // One per message being handled; the destructor marks them so a handler
    // that frees the control stops touching it.
    struct Frame {
        Frame* prev;
        bool dead;
    };
    void Create(const wchar_t* className, const std::string& text, DWORD style, DWORD exStyle, HWND owner);
    void Detach();
    void ReleaseCanvasDC();
    void AddChild(Control* c);
    void RemoveChild(Control* c);
    LRESULT CallDefault(UINT msg, WPARAM wp, LPARAM lp);
    HBRUSH CtlColor(HDC dc);
    void EraseBackground(HDC dc);
    void ApplyConstraints(WINDOWPOS& pos) const;
    void CollectTabStops(std::vector<Control*>& out);

    ControlKind kind_;
    Control* parent_;
    HWND wnd_ = nullptr;
    WNDPROC oldProc_ = nullptr;  // system classes: the subclassed procedure
    std::vector<Control*> children_;
    std::string classTag_;
    Align align_ = Align::None;
    RECT margins_{0, 0, 0, 0};
    int spacing_ = 0;
    bool aligning_ = false;
    uint32_t color_;
    bool transparent_ = false;
    Brush colorBrush_;
    COLORREF colorBrushRgb_ = 0;
    FontDesc font_;
    Font fontObj_;
    uintptr_t cursor_ = 0;
    HICON icon_ = nullptr;
    Canvas canvas_;
    int paintDepth_ = 0;
    HDC canvasDC_ = nullptr;  // client DC lent to the canvas outside paints
    Frame* frames_ = nullptr;
    int tabOrder_ = 0;
    bool tabStop_ = false;
    bool tabulate_ = false;
    Control* focused_ = nullptr;
    bool modal_ = false;
    int modalResult_ = 0;
    Control* modalChild_ = nullptr;
    bool mouseInside_ = false;
};

}  // namespace zo
