// Looks at the windows of another program running under the same Wine, for
// the end-to-end test. Prints UTF-8 on stdout; exit code 0 on success.
//
//   inspect window <title> [timeout-ms]   "x y width height screen-width screen-height"
//   inspect closebutton <title>           screen "x y" of the caption's close button
//   inspect close <title>                 posts WM_CLOSE to the window
//   inspect infobox <exe> plain|quoted|upper|second
//       runs <exe> with "/ih" (bare, in quotes, as "/IH", or after another
//       argument); for the first two prints the box's text, presses OK and
//       prints the exit code; otherwise expects the test window, closes it
//       and prints the exit code.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Print(const std::wstring& text)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    bytes += '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring Widen(const char* text)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
    out.resize(n - 1);
    return out;
}

std::wstring TextOf(HWND wnd)
{
    wchar_t buffer[512];
    int n = GetWindowTextW(wnd, buffer, 512);
    return std::wstring(buffer, n);
}

struct Search {
    const std::wstring* title;
    HWND found;
};

BOOL CALLBACK MatchTitle(HWND wnd, LPARAM lp)
{
    auto* s = reinterpret_cast<Search*>(lp);
    if (IsWindowVisible(wnd) && TextOf(wnd) == *s->title) {
        s->found = wnd;
        return FALSE;
    }
    return TRUE;
}

// A visible top-level window with this exact title, waited for up to ms.
HWND WaitWindow(const std::wstring& title, DWORD ms)
{
    DWORD start = GetTickCount();
    do {
        Search search{&title, nullptr};
        EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(100);
    } while (GetTickCount() - start < ms);
    return nullptr;
}

int Window(const std::wstring& title, DWORD ms)
{
    HWND wnd = WaitWindow(title, ms);
    if (!wnd)
        return 1;
    RECT r;
    GetWindowRect(wnd, &r);
    Print(std::to_wstring(r.left) + L" " + std::to_wstring(r.top) + L" " + std::to_wstring(r.right - r.left) + L" " +
          std::to_wstring(r.bottom - r.top) + L" " + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L" " +
          std::to_wstring(GetSystemMetrics(SM_CYSCREEN)));
    return 0;
}

// Walks the caption row from the right edge and reports the middle of the
// stretch that answers HTCLOSE.
int CloseButton(const std::wstring& title)
{
    HWND wnd = WaitWindow(title, 20000);
    if (!wnd)
        return 1;
    RECT r;
    GetWindowRect(wnd, &r);
    for (int y = r.top + 2; y < r.top + 40; ++y) {
        int right = -1, left = -1;
        for (int x = r.right - 1; x > r.left; --x) {
            LRESULT hit = SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(x, y));
            if (hit == HTCLOSE) {
                if (right < 0)
                    right = x;
                left = x;
            } else if (right >= 0) {
                break;
            }
        }
        if (right >= 0) {
            int top = y, bottom = y;
            while (SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM((left + right) / 2, bottom + 1)) == HTCLOSE)
                ++bottom;
            Print(std::to_wstring((left + right) / 2) + L" " + std::to_wstring((top + bottom) / 2));
            return 0;
        }
    }
    return 1;
}

int Close(const std::wstring& title)
{
    HWND wnd = WaitWindow(title, 20000);
    if (!wnd)
        return 1;
    PostMessageW(wnd, WM_CLOSE, 0, 0);
    return 0;
}

bool IsClass(HWND wnd, const wchar_t* name)
{
    wchar_t cls[64];
    GetClassNameW(wnd, cls, 64);
    return lstrcmpiW(cls, name) == 0;
}

BOOL CALLBACK FindStaticText(HWND child, LPARAM lp)
{
    std::wstring text = TextOf(child);
    if (IsClass(child, L"Static") && !text.empty()) {
        *reinterpret_cast<std::wstring*>(lp) = text;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK CountButtons(HWND child, LPARAM lp)
{
    if (IsClass(child, L"Button") && IsWindowVisible(child))
        ++*reinterpret_cast<int*>(lp);
    return TRUE;
}

// The text of the box's static control with a non-empty text.
std::wstring BoxText(HWND box)
{
    std::wstring text;
    EnumChildWindows(box, FindStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
}

int ButtonCount(HWND box)
{
    int count = 0;
    EnumChildWindows(box, CountButtons, reinterpret_cast<LPARAM>(&count));
    return count;
}

int InfoBox(const std::wstring& exe, const std::string& mode)
{
    std::wstring args = mode == "quoted" ? L"\"/ih\"" : mode == "upper" ? L"/IH" : mode == "second" ? L"x /ih" : L"/ih";
    std::wstring commandLine = L"\"" + exe + L"\" " + args;
    STARTUPINFOW si{sizeof(si)};
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return 2;
    const bool expectBox = mode == "plain" || mode == "quoted";
    int rc = 0;
    if (expectBox) {
        HWND box = WaitWindow(L"Zovra Info", 20000);
        if (!box) {
            TerminateProcess(pi.hProcess, 3);
            return 3;
        }
        Print(BoxText(box));
        Print(L"buttons " + std::to_wstring(ButtonCount(box)));
        Print(WaitWindow(L"Test controls", 0) ? L"test window shown" : L"no test window");
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    } else {
        HWND form = WaitWindow(L"Test controls", 20000);
        if (!form) {
            TerminateProcess(pi.hProcess, 3);
            return 3;
        }
        Print(L"test window shown");
        PostMessageW(form, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) {
        TerminateProcess(pi.hProcess, 4);
        rc = 4;
    }
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    Print(L"exit " + std::to_wstring(code));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return rc;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 64;
    const std::string command = argv[1];
    const std::wstring target = Widen(argv[2]);
    if (command == "window")
        return Window(target, argc > 3 ? static_cast<DWORD>(atoi(argv[3])) : 20000);
    if (command == "closebutton")
        return CloseButton(target);
    if (command == "close")
        return Close(target);
    if (command == "infobox" && argc > 3)
        return InfoBox(target, argv[3]);
    return 64;
}
