// Handle probes for leak checks (GetGuiResources answers 0 under Wine):
// a fresh handle takes the lowest free slot, so its low 16 bits stay put
// while nothing leaks and climb with every leaked handle.
#pragma once
#include <windows.h>

namespace zotest {

// GDI: create a solid brush, read its index, delete it.
inline int GdiProbe() {
    HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
    int index = static_cast<int>(reinterpret_cast<UINT_PTR>(b) & 0xFFFF);
    DeleteObject(b);
    return index;
}

// USER: create a window, read its index, destroy it.
inline int UserProbe() {
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    int index = static_cast<int>(reinterpret_cast<UINT_PTR>(w) & 0xFFFF);
    DestroyWindow(w);
    return index;
}

}  // namespace zotest
