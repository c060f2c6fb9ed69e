// inspect.exe: looks at the "Test controls" window of another process under
// the same Wine and prints what a test script needs, one record per line.
// It only reads, except for "close", which posts WM_CLOSE to the window.
//
//   inspect wait <ms>     waits until the window is visible (exit 1 on timeout)
//   inspect form          hwnd, window rect and client rect, in screen coordinates
//   inspect children      every child window (see PrintChild)
//   inspect popups        visible top-level windows of the window's thread
//   inspect focus         the focused window of the window's thread
//   inspect focuslog <ms> for that long, the focused window's hwnd at each change
//   inspect probe         USER handle probe (see Probe)
//   inspect syscolor <i>  "r g b" of system colour i
//   inspect pid           the Windows process id of the window
//   inspect close         posts WM_CLOSE to the window

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

HWND FindForm()
{
    return FindWindowW(nullptr, L"Test controls");
}

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], size, nullptr, nullptr);
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    return out;
}

std::string WindowText(HWND wnd)
{
    wchar_t buffer[512] = {};
    GetWindowTextW(wnd, buffer, 512);
    return Utf8(buffer);
}

std::string ClassOf(HWND wnd)
{
    wchar_t buffer[256] = {};
    GetClassNameW(wnd, buffer, 256);
    return Utf8(buffer);
}

// Client rect of the form in screen coordinates.
RECT ScreenClient(HWND wnd)
{
    RECT r;
    GetClientRect(wnd, &r);
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// hwnd parent class screen(l t r b) inparent(x y w h) visible winctrl text
void PrintChild(HWND wnd)
{
    RECT screen;
    GetWindowRect(wnd, &screen);
    HWND parent = GetParent(wnd);
    RECT local = screen;
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&local), 2);
    std::printf("%08lx %08lx %s %ld %ld %ld %ld %ld %ld %ld %ld %d %d %s\n",
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(wnd)),
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent)), ClassOf(wnd).c_str(), screen.left,
                screen.top, screen.right, screen.bottom, local.left, local.top, local.right - local.left,
                local.bottom - local.top, IsWindowVisible(wnd) ? 1 : 0, GetPropA(wnd, "WINCTRL_") ? 1 : 0,
                WindowText(wnd).c_str());
}

BOOL CALLBACK ChildProc(HWND wnd, LPARAM)
{
    PrintChild(wnd);
    return TRUE;
}

BOOL CALLBACK PopupProc(HWND wnd, LPARAM thread)
{
    if (GetWindowThreadProcessId(wnd, nullptr) == static_cast<DWORD>(thread) && IsWindowVisible(wnd))
        PrintChild(wnd);
    return TRUE;
}

// The server hands out freed USER handle slots before new ones, so the index
// of a single new window depends on what other processes freed last. The
// highest index among a batch of new windows does not: with fewer free slots
// than the batch, it is the number of live handles plus the batch size, so it
// stays put unless some process keeps handles alive.
int Probe()
{
    constexpr int kBatch = 256;
    HWND windows[kBatch] = {};
    unsigned highest = 0;
    for (HWND& wnd : windows) {
        wnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        if (!wnd)
            break;
        const unsigned index = static_cast<unsigned>(reinterpret_cast<uintptr_t>(wnd) & 0xFFFF);
        if (index > highest)
            highest = index;
    }
    for (HWND wnd : windows)
        if (wnd)
            DestroyWindow(wnd);
    std::printf("%u\n", highest);
    return highest ? 0 : 1;
}

HWND FocusOf(DWORD thread)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

int FocusLog(DWORD thread, int ms)
{
    HWND last = nullptr;
    for (DWORD start = GetTickCount(); GetTickCount() - start < static_cast<DWORD>(ms); Sleep(10)) {
        HWND focus = FocusOf(thread);
        if (focus != last || !last) {
            std::printf("%08lx\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(focus)));
            std::fflush(stdout);
            last = focus;
        }
    }
    return 0;
}

int Wait(int ms)
{
    for (int waited = 0;; waited += 50) {
        HWND form = FindForm();
        if (form && IsWindowVisible(form)) {
            std::printf("%08lx\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(form)));
            return 0;
        }
        if (waited >= ms)
            return 1;
        Sleep(50);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    const std::wstring command = argv[1];
    if (command == L"probe")
        return Probe();
    if (command == L"syscolor" && argc > 2) {
        const COLORREF c = GetSysColor(_wtoi(argv[2]));
        std::printf("%u %u %u\n", GetRValue(c), GetGValue(c), GetBValue(c));
        return 0;
    }
    if (command == L"wait")
        return Wait(argc > 2 ? _wtoi(argv[2]) : 10000);

    HWND form = FindForm();
    if (!form) {
        std::fprintf(stderr, "no \"Test controls\" window\n");
        return 1;
    }
    DWORD pid = 0;
    const DWORD thread = GetWindowThreadProcessId(form, &pid);
    if (command == L"form") {
        RECT window;
        GetWindowRect(form, &window);
        const RECT client = ScreenClient(form);
        std::printf("%08lx %ld %ld %ld %ld %ld %ld %ld %ld\n",
                    static_cast<unsigned long>(reinterpret_cast<uintptr_t>(form)), window.left, window.top,
                    window.right, window.bottom, client.left, client.top, client.right, client.bottom);
    } else if (command == L"children") {
        EnumChildWindows(form, ChildProc, 0);
    } else if (command == L"popups") {
        EnumWindows(PopupProc, static_cast<LPARAM>(thread));
    } else if (command == L"focus") {
        if (HWND focus = FocusOf(thread))
            PrintChild(focus);
        else
            std::printf("none\n");
    } else if (command == L"focuslog" && argc > 2) {
        return FocusLog(thread, _wtoi(argv[2]));
    } else if (command == L"pid") {
        std::printf("%lu\n", static_cast<unsigned long>(pid));
    } else if (command == L"close") {
        PostMessageW(form, WM_CLOSE, 0, 0);
    } else {
        return 2;
    }
    return 0;
}
