// The application object: a hidden application window that owns the forms
// and mirrors the application's form (caption, icon, position), and the
// message loop with its idle hook. One per process, created on demand.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace zo {

class Control;

class Application {
public:
    // The application object, or null when none was created yet.
    static Application* Current();
    // Creates it once; later calls return the existing object.
    static Application& Create(const std::string& caption = std::string());
    // Destroys the application window, its forms' windows and the object.
    static void Destroy();

    HWND Handle() const { return wnd_; }

    // Mirrored properties of the application window (the taskbar entry).
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    HICON Icon() const { return icon_; }
    void SetIcon(HICON icon);  // borrowed
    void SetBounds(int left, int top, int width, int height);
    void SetPosition(int left, int top);
    void SetWidth(int width);
    DWORD ExStyle() const;
    void SetExStyle(DWORD exStyle);
    bool Visible() const;
    void SetVisible(bool on);

    // Forms in creation order; the first is the application's form, whose
    // closing ends Run().
    const std::vector<Control*>& Forms() const { return forms_; }
    Control* MainForm() const { return forms_.empty() ? nullptr : forms_.front(); }
    Control* FirstForm() const { return MainForm(); }
    // The active form of the application, or null.
    Control* CurrentForm() const;

    // Processes messages until Terminate(); OnIdle runs each time the queue
    // has been emptied. On return the windows are destroyed and the object
    // is gone (Current() answers null).
    void Run();
    // Processes the pending messages and returns.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return terminated_; }
    std::function<void()> OnIdle;

    // Translates and dispatches one message.
    void HandleMessage(MSG& msg);

private:
    friend class Control;
    friend struct ControlProc;
    Application();
    ~Application();
    void AddForm(Control* form);
    void RemoveForm(Control* form);

    HWND wnd_ = nullptr;
    HICON icon_ = nullptr;
    std::vector<Control*> forms_;
    Control* active_ = nullptr;  // last activated form
    bool terminated_ = false;
};

// InitCommonControls plus InitCommonControlsEx with the given class mask.
void InitCommonControlsAll(DWORD classes = 0xFF);

}  // namespace zo
