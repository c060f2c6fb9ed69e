/*
 * Joins a window element to its platform control: Init copies the element's fields to the control,
 * hooks its callbacks and stores the element as a window property, after which keys, mouse and
 * window messages come back as event points. Control must exist before Init runs, and before
 * AttachHint. When a parent changes size its child elements are moved by their anchors and then
 * held to their size limits, through WM_ZO_REANCHOR or, with ZO_OVALKEY, directly by the parent.
 * The destructor detaches the hooks before it deletes the control, then gives back the hint and
 * the splitter.
 */
#include "windows/Win.h"

#include "platform/Text.h"

#if !ZO_PLUGIN && __has_include("windows/zoWinGDIPSplitter.h")
#include "windows/zoWinGDIPSplitter.h"
#define ZO_HAS_SPLITTER 1
#else
// Without the splitter header CreateSplitter does nothing, and the destructor must not delete a
// type it cannot see.
#define ZO_HAS_SPLITTER 0
#endif

namespace {

// Not owned. Attached elements keep their own copy of the pointer and call Remove through it when
// they are destroyed, so a record must outlive them even after it is replaced here.
THintLink* hintLink = nullptr;

const char kWinCtrlProp[] = "WINCTRL_";
const char kRebarProp[] = "REBAR_";

// Moves and sizes a window without touching its z-order or activation.
void PlaceWindow(HWND wnd, int left, int top, int width, int height)
{
    SetWindowPos(wnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ResizeWindow(HWND wnd, int width, int height)
{
    SetWindowPos(wnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The button number of a move, from the flags of the previous mouse event.
int32_t MoveButton(uint32_t lastShift)
{
    // The flags are compared as a whole: the left button alone gives 0, the left button with Shift
    // gives -1.
    switch (lastShift) {
    case MK_LBUTTON: return 0;
    case MK_RBUTTON: return 1;
    case MK_MBUTTON: return 2;
    default: return -1;
    }
}

// Asks a filter point how much of a proposed size change to apply.
void ApplyFilter(const TEventPoint& filter, int current, int& proposed)
{
    if (proposed == current)
        return;
    TData change;
    MakeInteger(change, proposed - current);
    PullPoint(change, filter);
    // The change is signed: shrinking from 100 to 80 offers -20, and an answer of -5 gives 95. An
    // answer of another kind leaves the proposed size as it is.
    if (IsIntegerKind(change))
        proposed = current + change.IntValue;
}

}  // namespace

THintLink* GetHintLink() { return hintLink; }
void SetHintLink(THintLink* link) { hintLink = link; }

TZOWin::TZOWin(PControl parent) : ParentControl(parent)
{
    if (parent)
        Color = parent->Color();
}

TZOWin::~TZOWin()
{
    if (Control) {
        HWND wnd = Control->Handle();
        if (!ControlDestroyed && wnd) {
            Control->SetVisible(false);
            RemovePropA(wnd, kWinCtrlProp);
            RemovePropA(wnd, kRebarProp);
        }
        // The hooks point at this element; nothing may reach it any more.
        Control->OnMessage = nullptr;
        Control->OnDestroy = nullptr;
        Control->OnMouseDown = Control->OnMouseUp = Control->OnMouseMove = nullptr;
        Control->OnMouseWheel = Control->OnMouseDblClick = nullptr;
        Control->OnMouseEnter = Control->OnMouseLeave = nullptr;
        Control->OnKeyDown = Control->OnKeyUp = Control->OnChar = nullptr;
        Control->OnResize = Control->OnShow = Control->OnHide = nullptr;
        // A window the platform destroyed first still leaves its object to us.
        delete Control;
        Control = nullptr;
    }
    if (HintHandle && HintLink && HintLink->Remove)
        HintLink->Remove(HintHandle);
#if ZO_HAS_SPLITTER
    delete Splitter;
#endif
    Splitter = nullptr;
}

// Gives null for a null handle, for a window that belongs to no element and for an element whose
// Init has not finished, since the property is set at its end.
TZOWin* TZOWin::FromWindow(HWND window)
{
    return window ? static_cast<TZOWin*>(GetPropA(window, kWinCtrlProp)) : nullptr;
}

TControlAccessor TZOWin::GetControlAccessor() { return ControlAccessor; }

void TZOWin::Init()
{
    // The accessor keeps the element, not the control, and reads Control anew on each call.
    ControlAccessor.Obj = this;
    ControlAccessor.Code = [](void* self) { return static_cast<TZOWin*>(self)->Control; };

    Control->SetColor(Color);
    Control->SetMargins(MarginLeft, MarginTop, MarginRight, MarginBottom);
    Control->SetChildSpacing(ChildSpacing);
    Control->SetConstraints(MinWidth, MinHeight, MaxWidth, MaxHeight);

    // The gaps are the distances Reanchor later keeps. In a parent 400 wide, a child at 10 with
    // width 100 has a right gap of 290. Without a parent they are not used, as Reanchor then skips
    // the anchors.
    const int parentWidth = ParentControl ? ParentControl->Width() : 0;
    const int parentHeight = ParentControl ? ParentControl->Height() : 0;
    TopGap = Top;
    LeftGap = Left;
    RightGap = parentWidth - Left - Width;
    BottomGap = parentHeight - Top - Height;
    SavedWidth = Width;
    SavedHeight = Height;

    Control->SetBounds(Left, Top, Width ? Width : Control->Width(), Height ? Height : Control->Height());

    if (Ctl3D == 0) {
        Control->SetExStyle(Control->ExStyle() | WS_EX_CLIENTEDGE);
        Control->SetStyle(Control->Style() & ~WS_BORDER);
    } else if (Ctl3D == 1) {
        Control->SetExStyle(Control->ExStyle() & ~WS_EX_CLIENTEDGE);
        Control->SetStyle(Control->Style() | WS_BORDER);
    }

    Control->SetTransparent(Transparent);
    Control->SetEnabled(Enabled);
    if (Cursor)
        Control->SetCursor(Cursor);
    if (StyleFlag)
        Control->SetStyle(Control->Style() | 0x8000);

    zo::FontDesc font;
    if (ParentFont && ParentControl) {
        font = ParentControl->GetFont();
    } else {
        font.Name = Font.Name;
        font.Height = PointsToFontHeight(Font.Size);
        font.Style = Font.Style;
        font.Color = Font.Color;
        font.CharSet = Font.CharSet;
    }
    font.Quality = ANTIALIASED_QUALITY;
    Control->SetFont(font);

    Control->SetTabStop(TabOrder >= 0);
    Control->SetTabOrder(TabOrder);

    // Hooked before alignment and visibility are applied, so size and visibility changes made by
    // those steps can already fire the element's points.
    HookNotifications();

    Control->SetAlign(static_cast<zo::Align>(Align));

    SetWindowPos(Control->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
    Control->SetVisible(Visible);

    if (Placement == 2) {
        BandRecord.Kind = 1;
        BandRecord.Text = BandText;
        BandRecord.Control = Control;
        SetPropA(Control->Handle(), kRebarProp, &BandRecord);
        Control->OnEraseBkgnd = [](zo::Control&, HDC) { return true; };
    }

    if (SplitterOn == 1 && Align != 0)
        CreateSplitter();

    if (Ctl3D == 0) {
        static const DWORD borderStyles[] = {0, 0, WS_EX_STATICEDGE, WS_EX_DLGMODALFRAME,
                                             WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE};
        // SetExStyle replaces all extended bits, so WS_EX_CLIENTEDGE from above goes unless the
        // table entry holds it. Style 0 is left out here and keeps that edge.
        if (BorderStyle >= 1 && BorderStyle <= 4)
            Control->SetExStyle(borderStyles[BorderStyle]);
    }

    SetPropA(Control->Handle(), kWinCtrlProp, this);
#if ZO_OVALKEY
    LastClientWidth = Control->ClientWidth();
    LastClientHeight = Control->ClientHeight();
#endif
}

void TZOWin::HookNotifications()
{
    // Must run once per control. A second call would save the element's own handler as the
    // previous one, and WindowMessage would then call itself without end.
    PrevMessageHandler = Control->OnMessage;
    Control->OnMouseDown = [this](zo::Control&, zo::MouseEvent& e) { MouseDown(e); };
    Control->OnMouseMove = [this](zo::Control&, zo::MouseEvent& e) { MouseMove(e); };
    Control->OnMouseUp = [this](zo::Control&, zo::MouseEvent& e) { MouseUp(e); };
    Control->OnMouseWheel = [this](zo::Control&, zo::MouseEvent& e) { MouseWheel(e); };
    Control->OnMouseDblClick = [this](zo::Control&, zo::MouseEvent& e) { MouseDblClick(e); };
    Control->OnMessage = [this](zo::Control&, MSG& msg, LRESULT& result) {
        return WindowMessage(msg, result);
    };
    Control->OnDestroy = [this](zo::Control&) { ControlGone(); };
    Control->OnKeyDown = [this](zo::Control&, int& key, unsigned shift) {
        HandleKey(key, shift, &zo::Control::OnKeyDown, &TZOWin::KeyDown);
    };
    Control->OnKeyUp = [this](zo::Control&, int& key, unsigned shift) {
        HandleKey(key, shift, &zo::Control::OnKeyUp, &TZOWin::KeyUp);
    };
    Control->OnChar = [this](zo::Control&, int& key, unsigned shift) { HandleChar(key, shift); };
    Control->OnResize = [this](zo::Control&) { Resized(); };
    Control->OnShow = [this](zo::Control&) { Shown(); };
    Control->OnHide = [this](zo::Control&) { Hidden(); };
}

void TZOWin::CreateSplitter()
{
#if ZO_HAS_SPLITTER
    Splitter = new TZOGDIPSplitter(ParentControl);
    Splitter->BarAlign = Align;
    Splitter->GripStyle = SplitterStyle;
    Splitter->Thickness = SplitterSize;
    Splitter->Color1 = SplitterColor1;
    Splitter->Color2 = SplitterColor2;
    Splitter->GripColor = SplitterGripColor;
    Splitter->MinPrev = SplitterMinPrev;
    Splitter->MinNext = SplitterMinNext;
    Splitter->SetUp();
#endif
}

// ---------------------------------------------------------------- keys

// KeyState is -1 while a keystroke is being reported; a non-negative value
// left behind replaces the key handed back to the platform. It starts at 0,
// so characters are swallowed until the element has seen its first key-down.
void TZOWin::HandleKey(int& key, unsigned shift, zo::KeyHook zo::Control::*parentHook, SlotKey slot)
{
    // The member pointer lets key-down and key-up share this body. A parent that sets the key to 0
    // ends the matter before KeyState changes, so the element still has the state of its last key.
    if (KeysToParent && ParentControl && ParentControl->*parentHook) {
        (ParentControl->*parentHook)(*ParentControl, key, shift);
        if (key == 0)
            return;
    }
    KeyState = -1;
    (this->*slot)(key);
    // A slot that clears the key without choosing a KeyState gets 0 here, and HandleChar then
    // swallows the character that follows. The next key event the element reports starts again
    // from -1.
    if (KeyState < 0 && key == 0)
        KeyState = 0;
    // A receiver that sets KeyState to 13 while key 65 is reported makes the platform go on with
    // 13; at -1 the key is unchanged.
    if (KeyState >= 0)
        key = KeyState;
}

void TZOWin::HandleChar(int& key, unsigned shift)
{
    if (KeysToParent && ParentControl && ParentControl->OnChar) {
        ParentControl->OnChar(*ParentControl, key, shift);
        if (key == 0)
            return;
    }
    // Only 0 swallows the character; a positive value left from a key event is reset and the
    // character is reported. The receiver may then set KeyState to replace it.
    if (KeyState != 0) {
        KeyState = -1;
        KeyChar(key);
    }
    if (KeyState >= 0)
        key = KeyState;
}

void TZOWin::KeyDown(int& key) { SendInteger(onKeyDown, key); }
void TZOWin::KeyUp(int& key) { SendInteger(onKeyUp, key); }
// The window is a Unicode window: the character arrives as UTF-16.
void TZOWin::KeyChar(int& key)
{
    SendString(onChar, zo::Narrow1251(std::wstring(1, static_cast<wchar_t>(key))));
}

// ---------------------------------------------------------------- mouse

void TZOWin::StoreMouse(const zo::MouseEvent& mouse)
{
    LastButton = mouse.Button;
    LastShift = mouse.Shift;
    // X goes into the low word and Y into the high one. The 16-bit casts keep a negative X,
    // possible under capture, from spilling into Y: -1, 2 gives 0x0002FFFF.
    LastPos = static_cast<uint16_t>(mouse.X) | static_cast<uint32_t>(static_cast<uint16_t>(mouse.Y)) << 16;
}

void TZOWin::MouseDown(zo::MouseEvent& mouse)
{
    StoreMouse(mouse);
    // The control counts buttons from 1, the points from 0 for left, 1 for right and 2 for middle,
    // as MoveButton does.
    SendInteger(onMouseDown, mouse.Button - 1);
    // Tested after the event, so a receiver of onMouseDown can still switch capture for this
    // press.
    if (MouseCapture) {
        ReleaseCapture();
        SetCapture(Control->Handle());
    }
}

void TZOWin::MouseUp(zo::MouseEvent& mouse)
{
    StoreMouse(mouse);
    SendInteger(onMouseUp, mouse.Button - 1);
    if (MouseCapture)
        ReleaseCapture();
}

void TZOWin::MouseMove(zo::MouseEvent& mouse)
{
    // Must be read before StoreMouse overwrites the flags of the previous event.
    const int32_t button = MoveButton(LastShift);
    StoreMouse(mouse);
    SendInteger(onMouseMove, button);
#if ZO_OVALKEY
    if (HintLink && HintLink->Track)
        HintLink->Track(HintHandle, static_cast<int16_t>(LastPos & 0xFFFF), static_cast<int16_t>(LastPos >> 16));
#endif
}

void TZOWin::MouseEnter()
{
    SendNull(onMouseEnter);
#if ZO_OVALKEY
    if (HintLink && HintLink->Activate)
        HintLink->Activate(HintHandle);
#endif
}

void TZOWin::MouseLeave()
{
    SendNull(onMouseLeave);
#if ZO_OVALKEY
    if (HintLink && HintLink->Deactivate)
        HintLink->Deactivate(HintHandle);
#endif
}

void TZOWin::MouseWheel(zo::MouseEvent& mouse)
{
    StoreMouse(mouse);
    SendInteger(onMouseWheel, static_cast<int16_t>(mouse.WheelDelta));
}

void TZOWin::MouseDblClick(zo::MouseEvent& mouse)
{
    StoreMouse(mouse);
    SendInteger(onDblClick, mouse.Button - 1);
}

// ---------------------------------------------------------------- messages

bool TZOWin::WindowMessage(MSG& message, LRESULT& result)
{
    switch (message.message) {
    case WM_MOVE:
        SendNull(onMove);
        break;
    case WM_SETFOCUS:
        SendNull(onSetFocus);
        break;
    case WM_KILLFOCUS:
        SendNull(onKillFocus);
        break;
    case WM_WINDOWPOSCHANGING: {
        auto& pos = *reinterpret_cast<WINDOWPOS*>(message.lParam);
        // The WINDOWPOS is changed in place, before the system applies it. With SWP_NOSIZE its cx
        // and cy carry no size and must not be filtered.
        if (!(pos.flags & SWP_NOSIZE))
            FilterSize(pos);
#if ZO_OVALKEY
        ReanchorChildren();
#endif
        break;
    }
#if !ZO_OVALKEY
    case WM_ZO_REANCHOR:
        Reanchor();
        break;
#endif
    default:
        break;
    }
    // The element itself claims no message; one counts as handled only if the earlier handler says
    // so.
    return PrevMessageHandler && PrevMessageHandler(*Control, message, result);
}

void TZOWin::FilterSize(WINDOWPOS& pos)
{
    RECT bounds;
    GetWindowRect(Control->Handle(), &bounds);
    ApplyFilter(HeightFilter, bounds.bottom - bounds.top, pos.cy);
    ApplyFilter(WidthFilter, bounds.right - bounds.left, pos.cx);
}

void TZOWin::ControlGone() { ControlDestroyed = true; }

void TZOWin::Resized()
{
#if ZO_OVALKEY
    ReanchorChildren();
#else
    // SendMessageW returns after the child has handled the message, so onResize fires with the new
    // layout in place.
    for (zo::Control* child : Control->Children())
        if (child->HandleAllocated())
            SendMessageW(child->Handle(), WM_ZO_REANCHOR, 0, 0);
#endif
    if (Control->IsForm())
        RedrawWindow(Control->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    SendNull(onResize);
}

void TZOWin::Shown() { SendNull(onShow); }
void TZOWin::Hidden() { SendNull(onHide); }

// ---------------------------------------------------------------- anchors

void TZOWin::Reanchor()
{
    // An aligned child is placed by the control's own alignment, so its anchors are ignored and
    // only the limits apply.
    if (Align == 0 && ParentControl) {
        const HWND wnd = Control->Handle();
        const int parentWidth = ParentControl->Width();
        const int parentHeight = ParentControl->Height();
        // With both side anchors the gaps hold and the width gives: 500 - 10 - 290 = 200. With the
        // right one alone the width holds and the child moves: 500 - 100 - 290 = 110.
        if (AnchorRight) {
            if (AnchorLeft)
                PlaceWindow(wnd, LeftGap, Control->Top(), parentWidth - LeftGap - RightGap, Control->Height());
            else
                PlaceWindow(wnd, parentWidth - SavedWidth - RightGap, Control->Top(), SavedWidth,
                            Control->Height());
        }
        // The position is read again here, so the result of the horizontal step is kept.
        if (AnchorBottom) {
            if (AnchorTop)
                PlaceWindow(wnd, Control->Left(), Control->Top(), Control->Width(),
                            parentHeight - TopGap - BottomGap);
            else
                PlaceWindow(wnd, Control->Left(), parentHeight - SavedHeight - BottomGap, Control->Width(),
                            SavedHeight);
        }
    }
    EnforceConstraints();
}

// A limit of 0 is off. The minimum is tested after the maximum and wins when they conflict:
// maximum 50 and minimum 60 give 60.
void TZOWin::EnforceConstraints()
{
    int width = Control->Width();
    int height = Control->Height();
    if (MaxHeight && height > MaxHeight)
        height = MaxHeight;
    if (MinHeight && height < MinHeight)
        height = MinHeight;
    if (MaxWidth && width > MaxWidth)
        width = MaxWidth;
    if (MinWidth && width < MinWidth)
        width = MinWidth;
    if (width != Control->Width() || height != Control->Height())
        ResizeWindow(Control->Handle(), width, height);
}

#if ZO_OVALKEY
void TZOWin::ReanchorChildren()
{
    const int dx = Control->ClientWidth() - LastClientWidth;
    const int dy = Control->ClientHeight() - LastClientHeight;
    // Stored before any child moves, so a nested call finds no difference and returns instead of
    // moving the children twice.
    LastClientWidth += dx;
    LastClientHeight += dy;
    if (dx == 0 && dy == 0)
        return;
    for (zo::Control* child : Control->Children()) {
        TZOWin* element = FromWindow(child->Handle());
        if (!element)
            continue;
        // Children move by the change alone, without the gaps from Init: with dx 20, an element
        // anchored only on the right goes from left 30 to 50.
        if (element->Align == 0) {
            int left = child->Left(), top = child->Top();
            int width = child->Width(), height = child->Height();
            if (element->AnchorRight) {
                if (element->AnchorLeft)
                    width += dx;
                else
                    left += dx;
            }
            if (element->AnchorBottom) {
                if (element->AnchorTop)
                    height += dy;
                else
                    top += dy;
            }
            PlaceWindow(child->Handle(), left, top, width, height);
        }
        element->EnforceConstraints();
    }
}
#endif

// ---------------------------------------------------------------- hints

void TZOWin::AttachHint(THintLink* link)
{
#if ZO_OVALKEY
    const bool explicitLink = link != nullptr;
#endif
    // A link passed in is used even with an empty hint. Otherwise an element without text, or a
    // process without a manager, stays unregistered.
    if (!link) {
        if (Hint.empty())
            return;
        link = GetHintLink();
        if (!link)
            return;
    }
#if ZO_OVALKEY
    if (!link->Add)
        return;
    HintHandle = link->Add(Control->Handle());
    HintLink = link;
    if (link->SetText)
        link->SetText(HintHandle, Hint);
    if (explicitLink) {
        Control->OnMouseEnter = [this](zo::Control&) { MouseEnter(); };
        Control->OnMouseLeave = [this](zo::Control&) { MouseLeave(); };
    }
#else
    if (!link->Add)
        return;
    HintHandle = link->Add(Control, Hint);
    // Kept for the destructor, which must call the link that issued the handle even if another one
    // has been published since.
    HintLink = link;
#endif
}

// ---------------------------------------------------------------- points

#if ZO_PLUGIN
void TZOWin::doWidth(TData& data, uint16_t) { Control->SetWidth(AsInteger(data)); }
void TZOWin::doHeight(TData& data, uint16_t) { Control->SetHeight(AsInteger(data)); }

void TZOWin::Handle(TData& data, uint16_t)
{
    MakeInteger(data, static_cast<int32_t>(reinterpret_cast<intptr_t>(Control->Handle())));
}
#else
void TZOWin::doColor(TData& data, uint16_t)
{
    Color = static_cast<uint32_t>(AsInteger(data));
    Control->SetColor(Color);
    if (Control->ChildCount() > 0)
        RedrawWindow(Control->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
#endif

// Sets fields only. Init copies margins, spacing and limits to the control, so this has to come
// before it to affect them there.
void SetPlainLayout(TZOWin& element)
{
    element.AnchorLeft = 1;
    element.AnchorTop = 1;
    element.AnchorRight = 0;
    element.AnchorBottom = 0;
    element.MarginLeft = 0;
    element.MarginTop = 0;
    element.MarginRight = 0;
    element.MarginBottom = 0;
    element.ChildSpacing = 0;
    element.MaxHeight = 0;
    element.MaxWidth = 0;
    element.MinHeight = 0;
    element.MinWidth = 0;
}
