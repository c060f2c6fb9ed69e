/*
 * Keeps one hidden window that stands for the program on the taskbar, and runs the message loop.
 * Create makes the object on first use, controls enter and leave its list of forms, and Run
 * alternates between draining the queue, the idle hook and waiting until terminated_ is set. Run
 * ends by deleting the object through Destroy, so a pointer or reference kept from before is dead
 * afterwards.
 */
#include "platform/Application.h"
#include <commctrl.h>
#include <algorithm>
#include "platform/CommandLine.h"
#include "platform/Control.h"
#include "platform/Text.h"

namespace zo {

namespace {

const wchar_t kAppClass[] = L"ZoApplication";
Application* gApp = nullptr;

// Closing the taskbar entry closes the application's form.
LRESULT CALLBACK AppWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) {
        // The close request is posted on to the main form, whose own close handling decides;
        // returning 0 keeps DefWindowProc from destroying this window.
        if (gApp && gApp->MainForm() && gApp->MainForm()->Handle())
            PostMessageW(gApp->MainForm()->Handle(), WM_CLOSE, 0, 0);
        return 0;
    }
    return DefWindowProcW(wnd, msg, wp, lp);
}

}  // namespace

Application* Application::Current() { return gApp; }

Application& Application::Create(const std::string& caption) {
    if (!gApp) {
        gApp = new Application();
        gApp->SetCaption(caption);
    }
    return *gApp;
}

Application::Application() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &AppWndProc;
        wc.hInstance = ModuleInstance();
        wc.lpszClassName = kAppClass;
        RegisterClassExW(&wc);
    }
    // Zero height: the window carries the taskbar entry but shows nothing.
    wnd_ = CreateWindowExW(0, kAppClass, L"", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, nullptr,
                           nullptr, ModuleInstance(), nullptr);
}

Application::~Application() {
    if (wnd_) DestroyWindow(wnd_);
}

void Application::Destroy() {
    if (!gApp) return;
    Application* app = gApp;
    // Owned forms go with the application window; forms of other owners too.
    std::vector<Control*> forms = app->forms_;
    // Cleared before the windows go, so handlers that run during the teardown get null from
    // Current. Owned forms lose their handles while the object is deleted, which leaves the loop
    // below just the forms owned elsewhere.
    gApp = nullptr;
    delete app;
    for (Control* form : forms)
        if (form->Handle()) DestroyWindow(form->Handle());
}

std::string Application::Caption() const {
    wchar_t buf[512];
    int n = GetWindowTextW(wnd_, buf, 512);
    // A caption beyond 511 characters comes back cut, since the buffer also holds the terminating
    // null.
    return Narrow1251(std::wstring(buf, n > 0 ? n : 0));
}

void Application::SetCaption(const std::string& caption) { SetWindowTextW(wnd_, Widen1251(caption).c_str()); }

void Application::SetIcon(HICON icon) {
    icon_ = icon;
    SendMessageW(wnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(wnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void Application::SetBounds(int left, int top, int width, int height) {
    SetWindowPos(wnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Application::SetPosition(int left, int top) {
    SetWindowPos(wnd_, nullptr, left, top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void Application::SetWidth(int width) {
    RECT r;
    GetWindowRect(wnd_, &r);
    SetWindowPos(wnd_, nullptr, 0, 0, width, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

DWORD Application::ExStyle() const { return static_cast<DWORD>(GetWindowLongW(wnd_, GWL_EXSTYLE)); }

void Application::SetExStyle(DWORD exStyle) {
    SetWindowLongW(wnd_, GWL_EXSTYLE, static_cast<LONG>(exStyle));
    SetWindowPos(wnd_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Application::Visible() const { return (GetWindowLongW(wnd_, GWL_STYLE) & WS_VISIBLE) != 0; }

void Application::SetVisible(bool on) { ShowWindow(wnd_, on ? SW_SHOWNOACTIVATE : SW_HIDE); }

Control* Application::CurrentForm() const {
    // When the active window is no form of this module, the last activated form is given, which
    // may be null.
    if (Control* active = Control::FromHandle(GetActiveWindow()))
        if (active->IsForm()) return active;
    return active_;
}

void Application::AddForm(Control* form) { forms_.push_back(form); }

void Application::RemoveForm(Control* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    // Keeps CurrentForm from returning a form that is gone.
    if (active_ == form) active_ = nullptr;
}

void Application::HandleMessage(MSG& msg) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void Application::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            return;
        }
        HandleMessage(msg);
    }
}

void Application::Run() {
    while (!terminated_) {
        ProcessMessages();
        // The drain may have removed the very message Terminate posted; without this test
        // WaitMessage could then block for good.
        if (terminated_) break;
        if (OnIdle) {
            // Called on a copy, so the hook may replace OnIdle while it runs.
            std::function<void()> idle = OnIdle;
            idle();
            if (terminated_) break;
        }
        WaitMessage();
    }
    Destroy();
}

void Application::Terminate() {
    terminated_ = true;
    // An empty message wakes a loop that is blocked waiting, so that it sees the flag.
    PostMessageW(wnd_, WM_NULL, 0, 0);
}

void InitCommonControlsAll(DWORD classes) {
    InitCommonControls();
    INITCOMMONCONTROLSEX icc{sizeof(icc), classes};
    InitCommonControlsEx(&icc);
}

}  // namespace zo
