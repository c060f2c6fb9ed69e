// The start-up baseline: the least a Win32 program does to show one empty
// window and paint it, built with the same toolchain and flags as testbench.
// Built a second time with ZO_CHILD_WINDOWS: the common controls loaded and
// that many plain child windows on the window, as many as testbench shows,
// which tells what the system charges for the window count alone.
#include <windows.h>
#ifdef ZO_CHILD_WINDOWS
#include <commctrl.h>
#endif

namespace {

LRESULT CALLBACK WindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(wnd, &ps);
        EndPaint(wnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(wnd, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"ZoMinimalWindow";
    RegisterClassW(&wc);
#ifdef ZO_CHILD_WINDOWS
    InitCommonControls();
#endif
    HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"Minimal", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                               CW_USEDEFAULT, 442, 528, nullptr, nullptr, instance, nullptr);
#ifdef ZO_CHILD_WINDOWS
    for (int i = 0; i < ZO_CHILD_WINDOWS; ++i)
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 2 + (i % 8) * 54, 2 + (i / 8) * 54, 52,
                        52, wnd, nullptr, instance, nullptr);
#endif
    ShowWindow(wnd, show);
    UpdateWindow(wnd);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
