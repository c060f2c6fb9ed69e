/*
 * Runs a top-level form from creation to closing, either as the form that created the application
 * object or as a secondary form beside it. Init chooses where the position is kept and prepares
 * the window while it is hidden; the start handler then sends onCreate and shows it, and the first
 * show restores the saved position. WindowMessage routes moves, activation and closing.
 * OwnsApplication decides much of the behaviour: an owning form mirrors its state to the
 * application and really closes, while a secondary form is hidden or ends its modal state.
 */
#include "windows/zoMainForm.h"

#include "platform/Application.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

#include <algorithm>

namespace {

// SetFrameStyle clears these bits before adding those of the chosen row, so unrelated style bits
// of the window survive a change of frame.
constexpr DWORD kFrameStyleMask = WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD kFrameExStyleMask = WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME;

struct FrameRow {
    DWORD style;
    DWORD exStyle;
};

// Indexed by the number given to SetFrameStyle; row 2, for instance, is the ordinary resizable
// window with both caption buttons.
const FrameRow kFrameStyles[10] = {
    {0, 0},
    {WS_CAPTION | WS_MINIMIZEBOX, 0},
    {WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0},
    {WS_CAPTION, WS_EX_WINDOWEDGE},
    {WS_CAPTION, WS_EX_TOOLWINDOW},
    {WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW},
    {0, WS_EX_DLGMODALFRAME},
    {WS_THICKFRAME, WS_EX_TOOLWINDOW},
    {0, WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE},
    {WS_THICKFRAME, WS_EX_CLIENTEDGE},
};

constexpr WPARAM kDragMove = 0xF012;  // SC_MOVE started from the caption

// The folder of the program (the exe, also when running inside a plug-in)
// with a trailing backslash.
std::string ProgramFolder()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    // Keeps the backslash: C:\Apps\demo.exe becomes C:\Apps\. With no backslash at all, npos + 1
    // wraps to 0 and the result is empty.
    folder.erase(folder.find_last_of(L'\\') + 1);
    return zo::Narrow1251(folder);
}

}  // namespace

UINT InnerMessage()
{
    // Windows returns the same number for the same string throughout a session, so separately
    // built modules agree on this message.
    static const UINT message = RegisterWindowMessageW(L"inner message");
    return message;
}

std::vector<HWND>& SecondaryForms()
{
    static std::vector<HWND> forms;
    return forms;
}

TZOMainForm::TZOMainForm(PControl parent) : TZOWin(parent)
{
    // The first form to find no application object creates it and takes the owner's role for good;
    // later forms see the existing object and stay secondary.
    if (!zo::Application::Current()) {
        zo::Application::Create(std::string());
        OwnsApplication = true;
    }
    Control = zo::Control::NewForm(ParentControl, "Form").release();
    Control->SetVisible(false);
    Control->OnShow = [this](zo::Control&) { Shown(); };
    Control->SetChildSpacing(0);
    AddStartHandler<&TZOMainForm::StartHandler>(this);
}

TZOMainForm::~TZOMainForm()
{
    Control->OnPaint = nullptr;
    auto& forms = SecondaryForms();
    // The handle remembered in Init is used for the search, and a form that was never listed
    // simply matches nothing.
    forms.erase(std::remove(forms.begin(), forms.end(), listedWindow_), forms.end());
}

void TZOMainForm::SetCaption(const std::string& text)
{
    Control->SetText(text);
    if (OwnsApplication)
        zo::Application::Current()->SetCaption(text);
}

void TZOMainForm::SetFrameStyle(int n)
{
    if (n < 0 || n > 9)
        return;
    Control->SetStyle((Control->Style() & ~kFrameStyleMask) | kFrameStyles[n].style);
    Control->SetExStyle((Control->ExStyle() & ~kFrameExStyleMask) | kFrameStyles[n].exStyle);
}

void TZOMainForm::SetIcon(HICON icon)
{
    zo::Application* app = zo::Application::Current();
    // A null icon means a default, tried in this order: the parent's icon, the application's, then
    // the MAINICON resource of the exe.
    if (!icon) {
        if (ParentControl && ParentControl->Icon())
            icon = ParentControl->Icon();
        else if (app && app->Icon())
            icon = app->Icon();
        else
            icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    }
    Control->SetIcon(icon);
    if (OwnsApplication)
        app->SetIcon(icon);
}

void TZOMainForm::SetHideFromTaskbar(bool hide)
{
    if (hide && OwnsApplication)
        zo::Application::Current()->SetExStyle(WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME);
}

void TZOMainForm::Init()
{
    // The key's form selects the storage: demo.ini\Main goes to an INI file, App\Main to the
    // registry, and an empty key turns position keeping off.
    if (PositionKey.empty())
        SavePositionProc = nullptr;
    else if (PositionKey.find(".ini\\") != std::string::npos)
        SavePositionProc = &TZOMainForm::SavePositionIni;
    else
        SavePositionProc = &TZOMainForm::SavePositionRegistry;

    // The form stays hidden until the start list shows it.
    const bool visible = Visible;
    // Cleared just for the base Init and restored afterwards, because StartHandler still needs the
    // configured value.
    Visible = false;
    if (!OwnsApplication) {
        listedWindow_ = Control->Handle();
        SecondaryForms().push_back(listedWindow_);
    }
    TZOWin::Init();
    Visible = visible;

    ApplyAlphaBlend();
    // Width and Height here describe the client area, so the window ends up larger by its frame. A
    // zero or negative value leaves that dimension alone.
    if (ClientSized) {
        if (Width > 0)
            Control->SetClientWidth(Width);
        if (Height > 0)
            Control->SetClientHeight(Height);
    }
    Control->OnPaint = [this](zo::Control&, HDC dc) {
        if (!Background.Empty())
            Background.Draw(dc, 0, 0);
    };
    // Runs after the sizing above, so a placement that reads the window's size, as CenterOnScreen
    // does, gets the right one.
    if (PlaceProc)
        (this->*PlaceProc)();
}

void TZOMainForm::ApplyAlphaBlend()
{
    const HWND wnd = Control->Handle();
    if (AlphaBlend < 255) {
        // The layered style has to be present before SetLayeredWindowAttributes, which fails on an
        // ordinary window. 255 is fully opaque and needs no layering.
        Control->SetExStyle(Control->ExStyle() | WS_EX_LAYERED);
        SetLayeredWindowAttributes(wnd, 0, AlphaBlend, LWA_ALPHA);
    } else {
        Control->SetExStyle(Control->ExStyle() & ~WS_EX_LAYERED);
    }
}

void TZOMainForm::StartHandler()
{
    // onCreate goes out while the form is still hidden, and Visible is read after it.
    SendNull(onCreate);
    Control->SetVisible(Visible);
}

#if !ZO_PLUGIN
void TZOMainForm::Start()
{
    if (zo::Application* app = zo::Application::Current())
        app->SetVisible(Visible);
    EnableDispatch();
    RunStartHandlers();
}

void TZOMainForm::CenterOnScreen()
{
    // On a 1920 pixel wide primary screen, an 800 pixel form gets left = (1920 - 800) / 2 = 560.
    Control->SetPosition((GetSystemMetrics(SM_CXSCREEN) - Control->Width()) / 2,
                         (GetSystemMetrics(SM_CYSCREEN) - Control->Height()) / 2);
}
#endif

void TZOMainForm::Shown()
{
    if (!FirstShowDone) {
        if (WindowState == 1)
            ShowWindow(Control->Handle(), SW_MINIMIZE);
        else if (WindowState == 2)
            ShowWindow(Control->Handle(), SW_MAXIMIZE);
        // False means load. This happens on the first show only, so hiding and showing the form
        // again keeps the place the user gave it.
        if (SavePositionProc)
            (this->*SavePositionProc)(false);
        FirstShowDone = true;
    }
    TZOWin::Shown();
}

void TZOMainForm::MouseDown(zo::MouseEvent& mouse)
{
    if (DragAnywhere) {
        // The pressed button may have captured the mouse, which would keep the system's move loop
        // from taking over. The send returns when the drag ends, so the base handler runs after
        // it.
        ReleaseCapture();
        SendMessageW(Control->Handle(), WM_SYSCOMMAND, kDragMove, 0);
    }
    TZOWin::MouseDown(mouse);
}

bool TZOMainForm::WindowMessage(MSG& message, LRESULT& result)
{
    // A secondary form repositions itself here on the message posted by NotifyFollowers: a target
    // at left 200 with FollowDX 10 puts it at 210.
    if (message.message == InnerMessage() && !OwnsApplication && FollowTarget) {
        if (PControl target = FollowTarget())
            SetWindowPos(Control->Handle(), nullptr, target->Left() + FollowDX, target->Top() + FollowDY, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    switch (message.message) {
    case WM_MOVE:
        if (OwnsApplication)
            zo::Application::Current()->SetPosition(Control->Left(), Control->Top());
        NotifyFollowers();
        break;
    case WM_SIZE:
        if (OwnsApplication)
            zo::Application::Current()->SetWidth(Control->Width());
        NotifyFollowers();
        break;
    case WM_ACTIVATE:
        SendNull(LOWORD(message.wParam) ? onActivate : onDeactivate);
        break;
    case WM_CLOSE:
        // The system's own WM_CLOSE carries lParam 0 and counts as a user close; CloseProcedure
        // passes 1 to child forms. A true result ends handling here, while false lets the message
        // continue to the base class.
        if (CloseProcedure(message.lParam == 0)) {
            result = 0;
            return true;
        }
        break;
    case WM_ERASEBKGND:
        if (!Background.Empty()) {
            // Claims the erase as done, since OnPaint draws the background picture; erasing first
            // would cause flicker.
            result = 1;
            return true;
        }
        break;
    default:
        break;
    }
    return TZOWin::WindowMessage(message, result);
}

void TZOMainForm::NotifyFollowers()
{
    if (NotifyMoves.empty())
        return;
    // Posted rather than sent, so the followers move after the current move or size message has
    // been handled.
    for (HWND form : SecondaryForms())
        PostMessageW(form, InnerMessage(), 0, 0);
}

bool TZOMainForm::CloseProcedure(bool userClose)
{
    // A non-zero CloseQuery answer vetoes the close, and returning true keeps the message from
    // going further. Closes passed down from a parent form skip the question.
    if (userClose && PullInteger(CloseQuery) != 0)
        return true;
    for (zo::Control* child : Control->Children())
        if (child->IsForm() && child->HandleAllocated())
            SendMessageW(child->Handle(), WM_CLOSE, 0, 1);
    if (ReturnFocus) {
        PostMessageW(ReturnFocus->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
        ReturnFocus = nullptr;
    }
    if (OwnsApplication) {
        // onClose must go out before dispatch is disabled, and the position is saved while the
        // window still exists.
        SendNull(onClose);
        DisableDispatch();
        if (SavePositionProc)
            (this->*SavePositionProc)(true);
        return false;
    }
    zo::Control* owner = ParentControl ? ParentControl->ParentForm() : nullptr;
    // A form running as its owner's modal child has to end that state; hiding is enough for the
    // others.
    if (owner && owner->ModalChild() == Control)
        Control->EndModal(-1);
    else
        Control->SetVisible(false);
    if (SavePositionProc)
        (this->*SavePositionProc)(true);
    return true;
}

// ---------------------------------------------------------------- position keeping

namespace {

const wchar_t* const kRegistryNames[] = {L"Left", L"Top", L"Height", L"Width"};

}  // namespace

void TZOMainForm::SavePositionRegistry(bool save)
{
    const std::wstring key = L"Software\\" + zo::Widen1251(PositionKey);
    HKEY hkey = nullptr;
    if (save) {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &hkey, nullptr) != ERROR_SUCCESS)
            return;
        // The order must match kRegistryNames and the setters below. A negative position survives
        // the trip: -8 is stored as 4294967288 and cast back to -8 on loading.
        const DWORD values[] = {static_cast<DWORD>(Control->Left()), static_cast<DWORD>(Control->Top()),
                                static_cast<DWORD>(Control->Height()), static_cast<DWORD>(Control->Width())};
        for (int i = 0; i < 4; ++i)
            RegSetValueExW(hkey, kRegistryNames[i], 0, REG_DWORD, reinterpret_cast<const BYTE*>(&values[i]),
                           sizeof(DWORD));
        RegCloseKey(hkey);
        return;
    }
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS)
        return;
    void (zo::Control::*const setters[])(int) = {&zo::Control::SetLeft, &zo::Control::SetTop,
                                                &zo::Control::SetHeight, &zo::Control::SetWidth};
    for (int i = 0; i < 4; ++i) {
        DWORD value = 0, type = 0, size = sizeof(value);
        // A value that is missing or of another type or size is skipped, leaving that dimension as
        // it is.
        if (RegQueryValueExW(hkey, kRegistryNames[i], nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                ERROR_SUCCESS &&
            type == REG_DWORD && size == sizeof(value))
            (Control->*setters[i])(static_cast<int32_t>(value));
    }
    RegCloseKey(hkey);
}

void TZOMainForm::SavePositionIni(bool save)
{
    const size_t p = PositionKey.find(".ini\\");
    if (p == std::string::npos)
        return;
    // For demo.ini\Main, p is 4: the first 8 characters name the file in the program's folder, and
    // the section starts at index 9, after the backslash.
    const zo::IniFile ini(ProgramFolder() + PositionKey.substr(0, p + 4));
    const std::string section = PositionKey.substr(p + 5);
    if (save) {
        ini.WriteInteger(section, "Left", Control->Left());
        ini.WriteInteger(section, "Top", Control->Top());
        ini.WriteInteger(section, "Width", Control->Width());
        ini.WriteInteger(section, "Height", Control->Height());
        return;
    }
    // The current value serves as the default, so a missing entry changes nothing.
    Control->SetLeft(ini.ReadInteger(section, "Left", Control->Left()));
    Control->SetTop(ini.ReadInteger(section, "Top", Control->Top()));
    Control->SetWidth(ini.ReadInteger(section, "Width", Control->Width()));
    Control->SetHeight(ini.ReadInteger(section, "Height", Control->Height()));
}

#if ZO_OVALKEY
void TZOMainForm::doVisible(TData& data, uint16_t)
{
    Visible = AsBoolean(data);
    zo::Application* app = zo::Application::Current();
    if (Visible) {
        // Recorded before this form is shown, because showing it may make it the current form
        // itself.
        ReturnFocus = app ? app->CurrentForm() : nullptr;
        Control->SetVisible(true);
        if (OwnsApplication && app)
            app->SetVisible(true);
        return;
    }
    Control->SetVisible(false);
    if (OwnsApplication && app)
        app->SetVisible(false);
    if (ReturnFocus) {
        SendMessageW(ReturnFocus->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
        ReturnFocus = nullptr;
    }
}
#endif
