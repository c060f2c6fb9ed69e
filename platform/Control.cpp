/*
 * Ties control objects to windows: a table maps each handle to its object, and the window
 * procedure finds the object, runs the general hook, then a handler per message, then the default.
 * Own classes get their object at WM_NCCREATE; system classes are subclassed after creation and
 * fall back to oldProc_. A hook may delete its control, so calls in progress are linked through
 * frames_, whose dead flags tell them to leave the object alone. The same objects align their
 * children, move the focus in tab order and run modal loops, over parent and child links that own
 * nothing.
 */
#include "platform/Control.h"
#include <windowsx.h>
#include <algorithm>
#include <cwchar>
#include <unordered_map>
#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"

namespace zo {

namespace {

// Window to control object. The table is the module's own, so each plug-in in
// a host process finds only its own control objects; a lookup stays inside
// the process (a window property costs a wineserver round trip per message).
std::unordered_map<HWND, Control*>& ControlTable() {
    static std::unordered_map<HWND, Control*> table;
    return table;
}
const wchar_t kFormClass[] = L"ZoForm";
const wchar_t kCustomClass[] = L"ZoControl";

unsigned KeyShift() {
    unsigned shift = 0;
    // Key messages carry no modifier flags as mouse messages do, so they are read from the key
    // state, where a negative value means down.
    if (GetKeyState(VK_SHIFT) < 0) shift |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) shift |= MK_CONTROL;
    return shift;
}

// Tests the window's own bit, unlike IsWindowVisible, which also needs every ancestor to be shown.
// Children of a form that is still hidden thus count as visible and can be laid out.
bool IsVisibleStyle(HWND wnd) { return (GetWindowLongW(wnd, GWL_STYLE) & WS_VISIBLE) != 0; }

}  // namespace

// The window procedure: the general message hook first, then one line per
// message that decodes it and calls a typed handler, then the default.
struct ControlProc {
    static LRESULT CALLBACK WndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
        // For the own classes the object arrives as the creation parameter. It is linked here,
        // before CreateWindowExW returns, so that the rest of the creation messages already reach
        // it.
        if (msg == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
            auto* c = static_cast<Control*>(cs->lpCreateParams);
            if (c) {
                c->wnd_ = wnd;
                ControlTable()[wnd] = c;
            }
        }
        Control* c = Control::FromHandle(wnd);
        if (!c) return DefWindowProcW(wnd, msg, wp, lp);
        // The frame lives on this call's stack and links to the one of the enclosing call. The
        // destructor walks the chain and marks each frame dead, which is how a handler learns that
        // its control was deleted under it.
        Control::Frame frame{c->frames_, false};
        c->frames_ = &frame;
        LRESULT r;
        if (c->Accessible.Children && c->Accessible.Children->Watches(msg, wp)) {
            // Kept alive for the rest of the message, whatever it frees.
            std::shared_ptr<AccessibleChildren> children = c->Accessible.Children;
            r = children->Around(msg, wp, [&] { return Dispatch(*c, frame, wnd, msg, wp, lp); });
        } else {
            r = Dispatch(*c, frame, wnd, msg, wp, lp);
        }
        // With a dead frame c is gone, and even frames_ must not be written. The DC borrowed by
        // GetCanvas is returned by the outermost call, so nested messages share it.
        if (!frame.dead) {
            c->frames_ = frame.prev;
            if (!c->frames_ && c->paintDepth_ == 0) c->ReleaseCanvasDC();
        }
        return r;
    }

    static LRESULT Dispatch(Control& c, Control::Frame& f, HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (c.OnMessage) {
            MSG m{wnd, msg, wp, lp, 0, {0, 0}};
            LRESULT result = 0;
            // Hooks are called on copies throughout, since a hook may replace itself or delete the
            // control while it runs. Here true ends the message with result; otherwise changed
            // wParam and lParam values go on, while msg stays as it came.
            MessageHook hook = c.OnMessage;
            if (hook(c, m, result)) return result;
            if (f.dead) return result;
            wp = m.wParam;
            lp = m.lParam;
        }
        switch (msg) {
        case WM_LBUTTONDOWN:     return Mouse(c, f, c.OnMouseDown, mbLeft, msg, wp, lp);
        case WM_RBUTTONDOWN:     return Mouse(c, f, c.OnMouseDown, mbRight, msg, wp, lp);
        case WM_MBUTTONDOWN:     return Mouse(c, f, c.OnMouseDown, mbMiddle, msg, wp, lp);
        case WM_LBUTTONUP:       return Mouse(c, f, c.OnMouseUp, mbLeft, msg, wp, lp);
        case WM_RBUTTONUP:       return Mouse(c, f, c.OnMouseUp, mbRight, msg, wp, lp);
        case WM_MBUTTONUP:       return Mouse(c, f, c.OnMouseUp, mbMiddle, msg, wp, lp);
        case WM_LBUTTONDBLCLK:   return Mouse(c, f, c.OnMouseDblClick, mbLeft, msg, wp, lp);
        case WM_RBUTTONDBLCLK:   return Mouse(c, f, c.OnMouseDblClick, mbRight, msg, wp, lp);
        case WM_MBUTTONDBLCLK:   return Mouse(c, f, c.OnMouseDblClick, mbMiddle, msg, wp, lp);
        case WM_MOUSEMOVE:       return MouseMove(c, f, msg, wp, lp);
        case WM_MOUSELEAVE:      return MouseLeave(c, f, msg, wp, lp);
        case WM_MOUSEWHEEL:      return MouseWheel(c, f, msg, wp, lp);
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:      return Key(c, f, c.OnKeyDown, msg, wp, lp);
        case WM_KEYUP:
        case WM_SYSKEYUP:        return Key(c, f, c.OnKeyUp, msg, wp, lp);
        case WM_CHAR:            return Key(c, f, c.OnChar, msg, wp, lp);
        case WM_PAINT:           return Paint(c, msg, wp, lp);
        case WM_PRINT:           return Print(c, f, reinterpret_cast<HDC>(wp), static_cast<DWORD>(lp), msg, wp, lp);
        case WM_PRINTCLIENT:     return PrintClient(c, msg, wp, lp);
        case WM_ERASEBKGND:      return Erase(c, f, reinterpret_cast<HDC>(wp), msg, wp, lp);
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX: return CtlColor(c, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp), msg, wp, lp);
        case WM_COMMAND:         return Command(c, f, HIWORD(wp), reinterpret_cast<HWND>(lp), msg, wp, lp);
        case WM_NOTIFY:          return Notify(c, f, *reinterpret_cast<NMHDR*>(lp), msg, wp, lp);
        case WM_SETCURSOR:       return SetCursor(c, reinterpret_cast<HWND>(wp), LOWORD(lp), msg, wp, lp);
        case WM_SETFOCUS:        return Focus(c, msg, wp, lp);
        case WM_ACTIVATE:        return Activate(c, LOWORD(wp) != WA_INACTIVE, msg, wp, lp);
        case WM_WINDOWPOSCHANGING: return PosChanging(c, *reinterpret_cast<WINDOWPOS*>(lp), msg, wp, lp);
        case WM_SIZE:            return Size(c, f, msg, wp, lp);
        case WM_MOVE:            return Notify(c, f, c.OnMove, msg, wp, lp);
        case WM_SHOWWINDOW:      return Notify(c, f, wp ? c.OnShow : c.OnHide, msg, wp, lp);
        case WM_CLOSE:           return Close(c, msg, wp, lp);
        case WM_SYSCOLORCHANGE:  return SysColorChange(c, msg, wp, lp);
        case WM_DESTROY:         return Notify(c, f, c.OnDestroy, msg, wp, lp);
        case WM_NCDESTROY:       return NcDestroy(c, msg, wp, lp);
        case WM_GETOBJECT:       return AccessibleObject(c, msg, wp, lp);
        }
        return c.CallDefault(msg, wp, lp);
    }

    static LRESULT Mouse(Control& c, Control::Frame& f, const MouseHook& hook, uint8_t button, UINT msg, WPARAM wp,
                         LPARAM lp) {
        // Coordinates are read as signed values, because with the mouse captured they can lie left
        // of or above the client area: 0xFFFB is -5 and not 65531.
        MouseEvent e{button, static_cast<unsigned>(GET_KEYSTATE_WPARAM(wp)), GET_X_LPARAM(lp), GET_Y_LPARAM(lp), 0};
        if (hook) {
            MouseHook h = hook;
            h(c, e);
            if (f.dead) return 0;
        }
        return c.CallDefault(msg, wp, lp);
    }

    static LRESULT MouseMove(Control& c, Control::Frame& f, UINT msg, WPARAM wp, LPARAM lp) {
        // Windows sends no message for entering, so the first move inside counts as one. A
        // tracking request is used up by the WM_MOUSELEAVE it produces, so MouseLeave resets the
        // flag and the next move asks again.
        if (!c.mouseInside_) {
            c.mouseInside_ = true;
            TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, c.wnd_, 0};
            TrackMouseEvent(&t);
            if (c.OnMouseEnter) {
                NotifyHook h = c.OnMouseEnter;
                h(c);
                if (f.dead) return 0;
            }
        }
        return Mouse(c, f, c.OnMouseMove, mbNone, msg, wp, lp);
    }

    static LRESULT MouseLeave(Control& c, Control::Frame& f, UINT msg, WPARAM wp, LPARAM lp) {
        c.mouseInside_ = false;
        return Notify(c, f, c.OnMouseLeave, msg, wp, lp);
    }

    // The wheel arrives in screen coordinates; the hook gets client ones.
    static LRESULT MouseWheel(Control& c, Control::Frame& f, UINT msg, WPARAM wp, LPARAM lp) {
        if (!c.OnMouseWheel) return c.CallDefault(msg, wp, lp);
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ScreenToClient(c.wnd_, &p);
        // The high word is signed: 0xFF88 is -120, one notch towards the user. The hook uses the
        // wheel up; DefWindowProc would pass it on to the parent.
        MouseEvent e{mbNone, static_cast<unsigned>(GET_KEYSTATE_WPARAM(wp)), p.x, p.y,
                     static_cast<short>(HIWORD(wp))};
        MouseHook h = c.OnMouseWheel;
        h(c, e);
        return 0;
    }

    // A hook may change the key (0 swallows it); Tab and the arrows then
    // move the focus on forms with keyboard tabulation.
    static LRESULT Key(Control& c, Control::Frame& f, const KeyHook& hook, UINT msg, WPARAM wp, LPARAM lp) {
        int key = static_cast<int>(wp);
        if (hook) {
            KeyHook h = hook;
            h(c, key, KeyShift());
            if (f.dead) return 0;
        }
        // TranslateMessage runs before the dispatch, so swallowing a key press does not take back
        // the WM_CHAR already posted for it; OnChar has to swallow that one itself.
        if (key == 0) return 0;
        if (msg == WM_KEYDOWN && Tabulate(c, key)) return 0;
        return c.CallDefault(msg, static_cast<WPARAM>(key), lp);
    }

    static bool Tabulate(Control& c, int key) {
        Control* form = c.ParentForm();
        if (!form || !form->tabulate_) return false;
        if (key == VK_TAB) {
            // Tab with Ctrl or Alt held is left to the control and the system.
            if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
            form->SelectNextTabStop(GetKeyState(VK_SHIFT) < 0);
            return true;
        }
        if (key != VK_LEFT && key != VK_RIGHT && key != VK_UP && key != VK_DOWN) return false;
        // The control is asked first, as a dialog would do: one that uses the arrows itself, such
        // as an edit field moving its caret, keeps them. Otherwise Left and Up go backwards, Right
        // and Down forwards.
        MSG m{c.wnd_, WM_KEYDOWN, static_cast<WPARAM>(key), 0, 0, {0, 0}};
        LRESULT code = SendMessageW(c.wnd_, WM_GETDLGCODE, static_cast<WPARAM>(key), reinterpret_cast<LPARAM>(&m));
        if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) return false;
        form->SelectNextTabStop(key == VK_LEFT || key == VK_UP);
        return true;
    }

    static LRESULT Paint(Control& c, UINT msg, WPARAM wp, LPARAM lp) {
        // Without a hook a system control paints itself. A window of the own classes draws
        // nothing, but its update region must still be validated, or WM_PAINT would keep coming.
        if (!c.OnPaint) {
            if (c.oldProc_) return c.CallDefault(msg, wp, lp);
            PaintDC dc(c.wnd_);
            return 0;
        }
        // A nonzero wParam is a DC supplied by the sender, which is drawn on directly.
        if (wp) {
            c.Paint(reinterpret_cast<HDC>(wp));
        } else {
            PaintDC dc(c.wnd_);
            c.Paint(dc);
        }
        return 0;
    }

    // PrintWindow asks for the children too, which the default WM_PRINT does
    // not draw: each visible child is printed into a bitmap of its own (over
    // a copy of what lies behind it) and copied into place.
    static LRESULT Print(Control& c, Control::Frame& f, HDC dc, DWORD flags, UINT msg, WPARAM wp, LPARAM lp) {
        if (!(flags & PRF_CHILDREN)) return c.CallDefault(msg, wp, lp);
        HWND wnd = c.wnd_;
        // The children flag is taken out, so that the default handling leaves the children to the
        // loop below.
        LRESULT r = c.CallDefault(msg, wp, static_cast<LPARAM>(flags & ~PRF_CHILDREN));
        if (f.dead || !IsWindow(wnd)) return r;
        POINT origin{0, 0};
        // The DC's zero point is the window's corner when the frame is printed and the client
        // area's corner otherwise. With the window at 100,50 and its frame printed, a child at
        // 130,90 lands at 30,40.
        if (flags & PRF_NONCLIENT) {
            RECT wr;
            GetWindowRect(wnd, &wr);
            origin = POINT{wr.left, wr.top};
        } else {
            ClientToScreen(wnd, &origin);
        }
        HWND first = GetWindow(wnd, GW_CHILD);
        // Siblings are listed from the top of the Z order down, so the walk starts at the last
        // one; children higher up are then copied over those they overlap.
        for (HWND child = first ? GetWindow(first, GW_HWNDLAST) : nullptr; child; child = GetWindow(child, GW_HWNDPREV)) {
            if (!IsVisibleStyle(child)) continue;
            RECT r2;
            GetWindowRect(child, &r2);
            int x = r2.left - origin.x, y = r2.top - origin.y, w = r2.right - r2.left, h = r2.bottom - r2.top;
            if (w <= 0 || h <= 0) continue;
            MemoryDC mem(dc);
            Bitmap picture(CreateCompatibleBitmap(dc, w, h));
            // The order of the declarations matters: destruction runs backwards, so the selection
            // ends before the bitmap goes, and the bitmap before its DC.
            SelectGuard select(mem, picture);
            BitBlt(mem, 0, 0, w, h, dc, x, y, SRCCOPY);
            SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(mem.Handle()),
                         PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT | PRF_CHILDREN);
            BitBlt(dc, x, y, w, h, mem, 0, 0, SRCCOPY);
        }
        return r;
    }

    static LRESULT PrintClient(Control& c, UINT msg, WPARAM wp, LPARAM lp) {
        if (!c.OnPaint) return c.CallDefault(msg, wp, lp);
        c.Paint(reinterpret_cast<HDC>(wp));
        return 0;
    }

    static LRESULT Erase(Control& c, Control::Frame& f, HDC dc, UINT msg, WPARAM wp, LPARAM lp) {
        // A hook that answers true has drawn the background itself. Result 1 tells the system that
        // nothing is left to erase, which for a transparent control keeps what is already there.
        if (c.OnEraseBkgnd) {
            EraseHook h = c.OnEraseBkgnd;
            if (h(c, dc)) return 1;
            if (f.dead) return 1;
        }
        if (c.transparent_) return 1;
        if (c.oldProc_) return c.CallDefault(msg, wp, lp);
        c.EraseBackground(dc);
        return 1;
    }

    // System child controls ask their parent for colours; answer with theirs.
    static LRESULT CtlColor(Control& c, HDC dc, HWND child, UINT msg, WPARAM wp, LPARAM lp) {
        Control* target = Control::FromHandle(child);
        if (!target) return c.CallDefault(msg, wp, lp);
        return reinterpret_cast<LRESULT>(target->CtlColor(dc));
    }

    static LRESULT Command(Control& c, Control::Frame& f, WORD code, HWND child, UINT msg, WPARAM wp, LPARAM lp) {
        // Menu commands also arrive with code 0 but without a window handle, so the handle is what
        // tells a click apart.
        Control* target = child ? Control::FromHandle(child) : nullptr;
        if (target && code == BN_CLICKED && target->OnClick) {  // STN_CLICKED is 0 too
            NotifyHook h = target->OnClick;
            h(*target);
            // The frame is the parent's: the clicked control may be gone after its own hook and is
            // not used again.
            if (f.dead) return 0;
        }
        return c.CallDefault(msg, wp, lp);
    }

    static LRESULT Notify(Control& c, Control::Frame& f, NMHDR& header, UINT msg, WPARAM wp, LPARAM lp) {
        Control* target = Control::FromHandle(header.hwndFrom);
        if (target && target != &c && target->OnNotify) {
            LRESULT result = 0;
            NotifyMessageHook h = target->OnNotify;
            // The result goes back to the sending control, which for codes such as NM_CUSTOMDRAW
            // decides how it carries on.
            if (h(*target, header, result)) return result;
            if (f.dead) return 0;
        }
        return c.CallDefault(msg, wp, lp);
    }

    static LRESULT SetCursor(Control& c, HWND wnd, WORD hit, UINT msg, WPARAM wp, LPARAM lp) {
        // DefWindowProc offers this message to the parent first, so wParam may name a child; the
        // parent's cursor must not be forced on it. Outside the client area the default keeps the
        // sizing arrows.
        if (c.cursor_ && wnd == c.wnd_ && hit == HTCLIENT) {
            ::SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(c.cursor_)));
            return TRUE;
        }
        return c.CallDefault(msg, wp, lp);
    }

    static LRESULT Focus(Control& c, UINT msg, WPARAM wp, LPARAM lp) {
        if (!c.IsForm()) {
            // The form remembers the control, so that Activate can give the focus back to it.
            if (Control* form = c.ParentForm()) form->focused_ = &c;
        }
        return c.CallDefault(msg, wp, lp);
    }

    // A form that gets activated gives the focus back to its focused control.
    static LRESULT Activate(Control& c, bool active, UINT msg, WPARAM wp, LPARAM lp) {
        if (!c.IsForm()) return c.CallDefault(msg, wp, lp);
        if (Application* app = Application::Current()) {
            // Not cleared on deactivation, so CurrentForm still has an answer while another
            // program is in front.
            if (active) app->active_ = &c;
        }
        // The high word is nonzero for a minimized window, which should not take the focus.
        // Returning here skips the default, which would put the focus on the form itself.
        if (active && c.focused_ && c.focused_->wnd_ && !HIWORD(wp)) {
            ::SetFocus(c.focused_->wnd_);
            return 0;
        }
        return c.CallDefault(msg, wp, lp);
    }

    static LRESULT PosChanging(Control& c, WINDOWPOS& pos, UINT msg, WPARAM wp, LPARAM lp) {
        // The structure is changed in place before Windows applies it, so limits hold for sizing
        // by the user and by code alike. Without a size change cx and cy mean nothing.
        if (!(pos.flags & SWP_NOSIZE)) c.ApplyConstraints(pos);
        return c.CallDefault(msg, wp, lp);
    }

    static LRESULT Size(Control& c, Control::Frame& f, UINT msg, WPARAM wp, LPARAM lp) {
        c.Realign();
        // An aligned child that changes its size shifts its siblings, so the parent lays out
        // again, unless its own layout caused this message.
        if (c.align_ != Align::None && c.parent_ && !c.parent_->aligning_ && !c.IsForm()) c.parent_->Realign();
        return Notify(c, f, c.OnResize, msg, wp, lp);
    }

    static LRESULT Notify(Control& c, Control::Frame& f, const NotifyHook& hook, UINT msg, WPARAM wp, LPARAM lp) {
        if (hook) {
            NotifyHook h = hook;
            h(c);
            if (f.dead) return 0;
        }
        return c.CallDefault(msg, wp, lp);
    }

    // Default close of a form: the application's form ends the application,
    // a modal form ends its modal state with -1, any other form hides.
    static LRESULT Close(Control& c, UINT msg, WPARAM wp, LPARAM lp) {
        if (!c.IsForm()) return c.CallDefault(msg, wp, lp);
        Application* app = Application::Current();
        if (app && app->MainForm() == &c) app->Terminate();
        else if (c.modal_) c.EndModal(-1);
        else c.SetVisible(false);
        // DefWindowProc would destroy the window; skipping it leaves the form with its handle, so
        // a hidden form can be shown again.
        return 0;
    }

    // Only top-level windows hear of a colour scheme change; controls that
    // cache pictures in system colours learn of it from their parent.
    static LRESULT SysColorChange(Control& c, UINT msg, WPARAM wp, LPARAM lp) {
        for (HWND child = GetWindow(c.wnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            SendMessageW(child, msg, wp, lp);
        return c.CallDefault(msg, wp, lp);
    }

    static LRESULT AccessibleObject(Control& c, UINT msg, WPARAM wp, LPARAM lp) {
        LRESULT r = c.Accessible ? AccessibleObjectResult(c.wnd_, wp, lp) : 0;
        return r ? r : c.CallDefault(msg, wp, lp);
    }

    static LRESULT NcDestroy(Control& c, UINT msg, WPARAM wp, LPARAM lp) {
        // Detach clears both fields, so they are copied first. The original procedure must still
        // get this last message, as it frees its window data there.
        HWND wnd = c.wnd_;
        WNDPROC old = c.oldProc_;
        c.Detach();
        return old ? CallWindowProcW(old, wnd, msg, wp, lp) : DefWindowProcW(wnd, msg, wp, lp);
    }
};

namespace {

void RegisterClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // Windows sends double-click messages just to classes with this style. No background brush is
    // set, since Erase fills the background.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &ControlProc::WndProc;
    wc.hInstance = ModuleInstance();
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);
    wc.lpszClassName = kCustomClass;
    RegisterClassExW(&wc);
}

}  // namespace

Control* Control::FromHandle(HWND wnd) {
    if (!wnd) return nullptr;
    auto& table = ControlTable();
    auto found = table.find(wnd);
    return found == table.end() ? nullptr : found->second;
}

Control::Control(ControlKind kind, Control* parent)
    : kind_(kind), parent_(parent), color_(parent ? parent->color_ : 0xFF00000Fu) {
    if (parent) {
        font_ = parent->font_;
        // Taken before AddChild runs, so the count is the next free place: a parent with three
        // children gives 3.
        tabOrder_ = parent->ChildCount();
    }
}

void Control::Create(const wchar_t* className, const std::string& text, DWORD style, DWORD exStyle, HWND owner) {
    RegisterClasses();
    // Compares addresses and not texts: a caller has to pass these very arrays, as a class of the
    // same name from another string would be subclassed like a system one.
    bool ours = className == kFormClass || className == kCustomClass;
    int x = 0, y = 0, w = IsForm() ? 400 : 64, h = IsForm() ? 300 : 24;
    HWND wnd = CreateWindowExW(exStyle, className, Widen1251(text).c_str(), style, x, y, w, h, owner, nullptr,
                               ModuleInstance(), ours ? this : nullptr);
    // The object then stays without a window and unknown to its parent; methods that test wnd_ do
    // nothing.
    if (!wnd) return;
    if (!ours) {
        wnd_ = wnd;
        // Entered before the procedure is swapped, because from then on WndProc has to find the
        // object. Messages sent during creation went to the system class alone.
        ControlTable()[wnd] = this;
        oldProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc::WndProc)));
    }
    if (parent_) {
        parent_->AddChild(this);
        // A system control starts with the system font, so an inherited one has to be sent. While
        // the parent never had a font set, the description is inherited but nothing is sent.
        if (parent_->fontObj_) SetFont(font_);
    }
    if (IsForm()) Application::Create().AddForm(this);
}

std::unique_ptr<Control> Control::NewForm(Control* parent, const std::string& caption) {
    std::unique_ptr<Control> c(new Control(ControlKind::Form, parent));
    // A form starts with the default colour again, although the constructor has taken over its
    // parent's.
    c->color_ = 0xFF00000Fu;
    // The window is owned and not a child: it stays above its owner and is destroyed together with
    // it.
    HWND owner = parent ? parent->wnd_ : Application::Create().Handle();
    c->Create(kFormClass, caption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, owner);
    return c;
}

std::unique_ptr<Control> Control::NewStatic(Control* parent, const std::string& text, DWORD style) {
    std::unique_ptr<Control> c(new Control(ControlKind::Static, parent));
    c->Create(L"STATIC", text, style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, parent ? parent->wnd_ : nullptr);
    return c;
}

std::unique_ptr<Control> Control::NewButton(Control* parent, const std::string& text, DWORD style) {
    std::unique_ptr<Control> c(new Control(ControlKind::Button, parent));
    c->Create(L"BUTTON", text, style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, parent ? parent->wnd_ : nullptr);
    return c;
}

std::unique_ptr<Control> Control::NewGroupBox(Control* parent, const std::string& text) {
    return NewButton(parent, text, BS_GROUPBOX | WS_CLIPCHILDREN);
}

std::unique_ptr<Control> Control::NewListView(Control* parent, DWORD style) {
    std::unique_ptr<Control> c(new Control(ControlKind::ListView, parent));
    c->Create(WC_LISTVIEWW, std::string(), style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0,
              parent ? parent->wnd_ : nullptr);
    ExposeListViewRows(*c);
    return c;
}

std::unique_ptr<Control> Control::NewCustom(Control* parent) {
    std::unique_ptr<Control> c(new Control(ControlKind::Custom, parent));
    c->Create(kCustomClass, std::string(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, parent ? parent->wnd_ : nullptr);
    return c;
}

Control::~Control() {
    // Marks the handlers still running further up the stack, a modal loop among them, before
    // anything else is torn down.
    for (Frame* f = frames_; f; f = f->prev) f->dead = true;
    frames_ = nullptr;
    if (modal_) EndModal(-1);
    // Child objects are not owned. Without the link their own destructors do not reach back here;
    // their windows go with this one, after which they stay with a null handle.
    for (Control* child : children_) child->parent_ = nullptr;
    children_.clear();
    if (parent_) parent_->RemoveChild(this);
    if (IsForm()) {
        if (Application* app = Application::Current()) app->RemoveForm(this);
    }
    // WM_NCDESTROY arrives inside this call and runs Detach, which clears wnd_. The object is
    // still complete here, so OnDestroy can use it.
    if (wnd_) DestroyWindow(wnd_);
    if (wnd_) Detach();  // DestroyWindow refused: the object goes anyway, so drop the window's link to it
}

// Per-window state ends here: the property goes, the subclass is undone and
// the handle forgotten; later messages find no control.
void Control::Detach() {
    if (!wnd_) return;
    // Comes first, since releasing the DC needs the handle.
    ReleaseCanvasDC();
    // Focus stores the control in its form, which may be several levels up, so the whole chain is
    // searched.
    for (Control* p = parent_; p; p = p->parent_)
        if (p->focused_ == this) p->focused_ = nullptr;
    ControlTable().erase(wnd_);
    if (oldProc_) SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc_));
    oldProc_ = nullptr;
    wnd_ = nullptr;
    mouseInside_ = false;
}

void Control::ReleaseCanvasDC() {
    if (!canvasDC_) return;
    // The canvas puts the DC's own objects back before the DC is returned, so none of its pens,
    // brushes or fonts stays selected there.
    canvas_.Detach();
    ReleaseDC(wnd_, canvasDC_);
    canvasDC_ = nullptr;
}

void Control::AddChild(Control* c) { children_.push_back(c); }

void Control::RemoveChild(Control* c) {
    children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
    if (focused_ == c) focused_ = nullptr;
}

LRESULT Control::CallDefault(UINT msg, WPARAM wp, LPARAM lp) {
    if (!wnd_) return 0;
    return oldProc_ ? CallWindowProcW(oldProc_, wnd_, msg, wp, lp) : DefWindowProcW(wnd_, msg, wp, lp);
}

Control* Control::ParentForm() {
    // The search begins with the control itself, so a form answers itself; null when there is no
    // form above.
    Control* c = this;
    while (c && !c->IsForm()) c = c->parent_;
    return c;
}

// --- Bounds -------------------------------------------------------------

RECT Control::BoundsRect() const {
    RECT r{0, 0, 0, 0};
    if (!wnd_) return r;
    GetWindowRect(wnd_, &r);
    // Forms are measured in screen coordinates and other controls in their parent's client area,
    // which is also what SetWindowPos expects, so a rectangle read here can be handed back.
    if (!IsForm()) {
        HWND parent = GetParent(wnd_);
        if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

int Control::Left() const { return BoundsRect().left; }
int Control::Top() const { return BoundsRect().top; }
int Control::Width() const { RECT r = BoundsRect(); return r.right - r.left; }
int Control::Height() const { RECT r = BoundsRect(); return r.bottom - r.top; }

void Control::SetBounds(int left, int top, int width, int height) {
    if (!wnd_) return;
    const RECT r = BoundsRect();
    // An unchanged rectangle sends no messages, which spares repeated layouts the cost of moving
    // every child.
    if (r.left == left && r.top == top && r.right - r.left == width && r.bottom - r.top == height) return;
    SetWindowPos(wnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::SetPosition(int left, int top) {
    if (wnd_) SetWindowPos(wnd_, nullptr, left, top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void Control::SetSize(int width, int height) {
    if (wnd_) SetWindowPos(wnd_, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void Control::SetLeft(int v) { SetPosition(v, Top()); }
void Control::SetTop(int v) { SetPosition(Left(), v); }
void Control::SetWidth(int v) { SetSize(v, Height()); }
void Control::SetHeight(int v) { SetSize(Width(), v); }

RECT Control::ClientRect() const {
    RECT r{0, 0, 0, 0};
    if (wnd_) GetClientRect(wnd_, &r);
    return r;
}

int Control::ClientWidth() const { return ClientRect().right; }
int Control::ClientHeight() const { return ClientRect().bottom; }

// The frame's share is measured, so any style gives the right outer size.
void Control::SetClientSize(int width, int height) {
    // With an outer width of 400 and a client width of 384, asking for 200 sets 200 + 400 - 384 =
    // 216.
    SetSize(width + Width() - ClientWidth(), height + Height() - ClientHeight());
}

void Control::SetConstraints(int minWidth, int minHeight, int maxWidth, int maxHeight) {
    // The limits act from the next size change on, through ApplyConstraints; the present size is
    // not touched. Zero or less means no limit.
    MinWidth = minWidth;
    MinHeight = minHeight;
    MaxWidth = maxWidth;
    MaxHeight = maxHeight;
}

void Control::ApplyConstraints(WINDOWPOS& pos) const {
    // The minimum is applied last and wins a conflict: with a maximum of 100 and a minimum of 150,
    // a width of 120 becomes 100 and then 150.
    if (MaxWidth > 0 && pos.cx > MaxWidth) pos.cx = MaxWidth;
    if (MinWidth > 0 && pos.cx < MinWidth) pos.cx = MinWidth;
    if (MaxHeight > 0 && pos.cy > MaxHeight) pos.cy = MaxHeight;
    if (MinHeight > 0 && pos.cy < MinHeight) pos.cy = MinHeight;
}

// --- Alignment ----------------------------------------------------------

void Control::SetAlign(Align align) {
    if (align_ == align) return;
    align_ = align;
    if (parent_) parent_->Realign();
}

void Control::SetMargins(int left, int top, int right, int bottom) {
    margins_ = RECT{left, top, right, bottom};
    Realign();
}

void Control::SetChildSpacing(int spacing) {
    spacing_ = spacing;
    Realign();
}

// Top and bottom children first, then left and right, then the client one,
// each group in creation order, inside the client area less the margins.
void Control::Realign() {
    // Moving a child makes it send WM_SIZE, which would start this layout again; the flag stops
    // that.
    if (aligning_ || !wnd_) return;
    aligning_ = true;
    // r is the space still free, and each placed child cuts its share off. With a client area of
    // 300 by 200, margins of 10 and a spacing of 5, a top child 30 high gets 280 by 30 at 10,10;
    // r.top becomes 45, and a client child gets 280 by 145.
    RECT r = ClientRect();
    r.left += margins_.left;
    r.top += margins_.top;
    r.right -= margins_.right;
    r.bottom -= margins_.bottom;
    const Align order[] = {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client};
    for (Align pass : order) {
        for (Control* c : children_) {
            // Hidden children take no space, which is why SetVisible asks the parent to lay out
            // again.
            if (c->align_ != pass || c->IsForm() || !c->wnd_ || !IsVisibleStyle(c->wnd_)) continue;
            // When the edges have used up the space, the size stops at zero and does not turn
            // negative.
            int w = std::max(0L, r.right - r.left), h = std::max(0L, r.bottom - r.top);
            switch (pass) {
            case Align::Top:
                c->SetBounds(r.left, r.top, w, c->Height());
                // The height is read again, because the child's constraints may have changed what
                // SetBounds asked for.
                r.top += c->Height() + spacing_;
                break;
            case Align::Bottom:
                c->SetBounds(r.left, r.bottom - c->Height(), w, c->Height());
                // With the free space ending at 200, a child 20 high is put at 180; if its minimum
                // then makes it 50 high, this moves it up to 150. Right-aligned children get the
                // same second step.
                c->SetTop(r.bottom - c->Height());  // after constraints changed the height
                r.bottom -= c->Height() + spacing_;
                break;
            case Align::Left:
                c->SetBounds(r.left, r.top, c->Width(), h);
                r.left += c->Width() + spacing_;
                break;
            case Align::Right:
                c->SetBounds(r.right - c->Width(), r.top, c->Width(), h);
                c->SetLeft(r.right - c->Width());
                r.right -= c->Width() + spacing_;
                break;
            default:
                // The free space is not reduced here, so several client children get the same
                // rectangle and lie on top of each other.
                c->SetBounds(r.left, r.top, w, h);
                break;
            }
        }
    }
    aligning_ = false;
}

// --- Appearance ---------------------------------------------------------

void Control::SetColor(uint32_t color) {
    color_ = color;
    if (!wnd_) return;
    // A list view fills its background and the cells behind its texts with colours of its own, so
    // it has to be told both.
    if (kind_ == ControlKind::ListView) {
        COLORREF rgb = ResolveColor(color);
        SendMessageW(wnd_, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(rgb));
        SendMessageW(wnd_, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(rgb));
    }
    Invalidate(true);
}

void Control::SetTransparent(bool on) {
    transparent_ = on;
    Invalidate(true);
}

HBRUSH Control::CtlColor(HDC dc) {
    ::SetTextColor(dc, ResolveColor(font_.Color));
    if (transparent_) {
        ::SetBkMode(dc, TRANSPARENT);
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    COLORREF rgb = ResolveColor(color_);
    ::SetBkColor(dc, rgb);
    // The system paints with the returned brush after this call and does not delete it, so the
    // control keeps it and replaces it when the resolved colour changes.
    if (!colorBrush_ || rgb != colorBrushRgb_) {
        colorBrush_.Reset(CreateSolidBrush(rgb));
        colorBrushRgb_ = rgb;
    }
    return colorBrush_.Handle();
}

void Control::EraseBackground(HDC dc) {
    RECT r = ClientRect();
    COLORREF old = ::SetBkColor(dc, ResolveColor(color_));
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}

void Control::SetFont(const FontDesc& font) {
    font_ = font;
    Font fresh(CreateFontFromDesc(font));
    if (wnd_) SendMessageW(wnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fresh.Handle()), IsWindowVisible(wnd_));
    fontObj_ = std::move(fresh);  // the old font dies after the window let go of it
    canvas_.SetFont(font);
    // A list view holds its text colour itself and does not ask its parent for it.
    if (kind_ == ControlKind::ListView && wnd_)
        SendMessageW(wnd_, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ResolveColor(font.Color)));
}

// Zero leaves the choice to the default handling. The new shape shows with the next WM_SETCURSOR,
// usually at the next mouse move.
void Control::SetCursor(uintptr_t idc) { cursor_ = idc; }

DWORD Control::Style() const { return wnd_ ? static_cast<DWORD>(GetWindowLongW(wnd_, GWL_STYLE)) : 0; }
DWORD Control::ExStyle() const { return wnd_ ? static_cast<DWORD>(GetWindowLongW(wnd_, GWL_EXSTYLE)) : 0; }

void Control::SetStyle(DWORD style) {
    if (!wnd_ || Style() == style) return;
    SetWindowLongW(wnd_, GWL_STYLE, static_cast<LONG>(style));
    SetWindowPos(wnd_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::SetExStyle(DWORD exStyle) {
    if (!wnd_ || ExStyle() == exStyle) return;
    SetWindowLongW(wnd_, GWL_EXSTYLE, static_cast<LONG>(exStyle));
    SetWindowPos(wnd_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Canvas& Control::GetCanvas() {
    // During a paint the canvas is already attached to the paint DC and is returned as it is.
    // Otherwise a DC is borrowed and kept until the outermost message in progress ends; if none is
    // running, until the next one for this control does.
    if (paintDepth_ == 0 && !canvasDC_ && wnd_) {
        canvasDC_ = GetDC(wnd_);
        canvas_.Attach(canvasDC_);
    }
    return canvas_;
}

// A window that cannot be seen is painted whole when it is shown.
void Control::Invalidate(bool erase) {
    if (wnd_ && IsWindowVisible(wnd_)) InvalidateRect(wnd_, nullptr, erase ? TRUE : FALSE);
}

void Control::Update() {
    if (wnd_) UpdateWindow(wnd_);
}

void Control::PaintNow() {
    if (!wnd_) return;
    if (!OnPaint || !IsWindowVisible(wnd_)) {
        Invalidate(false);
        return;
    }
    ClientDC dc(wnd_);
    if (dc) Paint(dc);
}

void Control::Paint(HDC dc) {
    if (!OnPaint) {
        // A system control without a hook can still draw itself into a given DC this way.
        if (oldProc_) CallDefault(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        return;
    }
    // A DC borrowed by GetCanvas is set aside and attached again afterwards, so that drawing begun
    // before this paint can go on. The depth count keeps WndProc from releasing it in between.
    HDC lent = canvasDC_;
    if (lent) canvas_.Detach();
    ++paintDepth_;
    canvas_.Attach(dc);
    bool dead = false;
    // PaintNow can get here outside any window message, so this call needs a frame of its own to
    // notice that the hook deleted the control.
    Frame frame{frames_, false};
    frames_ = &frame;
    PaintHook h = OnPaint;
    h(*this, dc);
    dead = frame.dead;
    // canvas_ has died with the control and has detached itself from the DC in its destructor, so
    // nothing is left to undo.
    if (dead) return;
    frames_ = frame.prev;
    canvas_.Detach();
    --paintDepth_;
    if (lent) canvas_.Attach(lent);
}

// --- Text, state --------------------------------------------------------

std::string Control::Text() const {
    if (!wnd_) return std::string();
    int n = GetWindowTextLengthW(wnd_);
    // The reported length can exceed the real one, so the text is cut to the count that was
    // actually copied; the extra place holds the terminating null.
    std::wstring w(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(wnd_, &w[0], n + 1);
    w.resize(static_cast<size_t>(std::max(n, 0)));
    return Narrow1251(w);
}

void Control::SetText(const std::string& text) {
    if (wnd_) SetWindowTextW(wnd_, Widen1251(text).c_str());
}

bool Control::Visible() const { return wnd_ && IsVisibleStyle(wnd_); }

void Control::SetVisible(bool on) {
    if (!wnd_ || Visible() == on) return;
    ShowWindow(wnd_, on ? SW_SHOW : SW_HIDE);
    if (align_ != Align::None && parent_) parent_->Realign();
}

bool Control::Enabled() const { return wnd_ && IsWindowEnabled(wnd_); }
void Control::SetEnabled(bool on) {
    if (wnd_ && Enabled() != on) EnableWindow(wnd_, on ? TRUE : FALSE);
}

void Control::SetFocus() {
    if (wnd_) ::SetFocus(wnd_);
}

bool Control::Focused() const { return wnd_ && GetFocus() == wnd_; }

void Control::SetIcon(HICON icon) {
    icon_ = icon;
    if (!wnd_) return;
    SendMessageW(wnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(wnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

// --- Tabulation ---------------------------------------------------------

void Control::SetTabStop(bool on) {
    // CollectTabStops goes by this field; the style bit is kept in step for whoever reads the
    // window's style.
    tabStop_ = on;
    if (!wnd_) return;
    const DWORD style = Style();
    const DWORD wanted = on ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    if (wanted != style) SetWindowLongW(wnd_, GWL_STYLE, static_cast<LONG>(wanted));
}

void Control::CollectTabStops(std::vector<Control*>& out) {
    std::vector<Control*> kids(children_);
    // A stable sort keeps controls with equal tab order in the order of their creation.
    std::stable_sort(kids.begin(), kids.end(), [](Control* a, Control* b) { return a->tabOrder_ < b->tabOrder_; });
    for (Control* c : kids) {
        // A hidden or disabled control is skipped together with everything inside it.
        if (c->IsForm() || !c->wnd_ || !IsWindowVisible(c->wnd_) || !IsWindowEnabled(c->wnd_)) continue;
        // A control comes before its children, and they before its next sibling: a panel with
        // fields a and b, followed by a button, gives panel, a, b, button. A negative order leaves
        // out the control itself but not its children.
        if (c->tabStop_ && c->tabOrder_ >= 0) out.push_back(c);
        c->CollectTabStops(out);
    }
}

void Control::SelectNextTabStop(bool backwards) {
    std::vector<Control*> stops;
    CollectTabStops(stops);
    if (stops.empty()) return;
    Control* current = FromHandle(GetFocus());
    auto it = std::find(stops.begin(), stops.end(), current);
    size_t n = stops.size(), next;
    // If the focus is on none of the stops, the walk starts at the first one, or backwards at the
    // last. Otherwise it wraps round: with four stops, back from 0 is (0 + 3) % 4 = 3, and forward
    // from 3 is (3 + 1) % 4 = 0.
    if (it == stops.end()) next = backwards ? n - 1 : 0;
    else next = (static_cast<size_t>(it - stops.begin()) + (backwards ? n - 1 : 1)) % n;
    focused_ = stops[next];
    stops[next]->SetFocus();
}

// --- Modal state --------------------------------------------------------

int Control::ShowModal() {
    Application* app = Application::Current();
    // Zero is the answer for a refused call, and also when the application ends while the form is
    // open; EndModal never stores it.
    if (!IsForm() || !wnd_ || modal_ || !app) return 0;
    Control* owner = parent_ ? parent_->ParentForm() : app->MainForm();
    if (owner == this) owner = nullptr;
    std::vector<HWND> disabled;
    for (Control* form : app->Forms()) {
        // Just the forms this call disables are remembered. If A is modal over the main form and
        // opens B, B's list holds A but not the main form, which therefore stays disabled when B
        // closes.
        if (form != this && form->wnd_ && IsWindowEnabled(form->wnd_)) {
            EnableWindow(form->wnd_, FALSE);
            disabled.push_back(form->wnd_);
        }
    }
    modal_ = true;
    modalResult_ = 0;
    if (owner) owner->modalChild_ = this;
    Frame frame{frames_, false};
    frames_ = &frame;
    SetVisible(true);
    MSG msg;
    while (!frame.dead && modalResult_ == 0 && wnd_ && !app->Terminated()) {
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            // WM_QUIT is consumed by GetMessageW, so it is posted again for the enclosing loop,
            // which has to end as well.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        app->HandleMessage(msg);
        // The message may have destroyed the application object, so it is looked up again before
        // the loop condition uses it.
        app = Application::Current();
        if (!app) break;
    }
    // The other forms are enabled before this one is hidden; otherwise Windows would find no
    // enabled window here and could activate another program. Local handles are used, so this
    // works even after the control was deleted.
    for (HWND w : disabled)
        if (IsWindow(w)) EnableWindow(w, TRUE);
    if (frame.dead) return -1;
    frames_ = frame.prev;
    modal_ = false;
    if (owner && owner->modalChild_ == this) owner->modalChild_ = nullptr;
    SetVisible(false);
    return modalResult_;
}

void Control::EndModal(int result) {
    // The modal loop runs while the result is 0, so 0 is stored as -1.
    modalResult_ = result == 0 ? -1 : result;
    // GetMessageW may be blocked on an empty queue; this message makes the loop look at the
    // result.
    if (wnd_) PostMessageW(wnd_, WM_NULL, 0, 0);
}

}  // namespace zo
