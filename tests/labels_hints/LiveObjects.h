#pragma once
// Leak checks for the label and hint tests.

#include <windows.h>

#include <algorithm>
#include <vector>

// The number of live GDI objects, up to a constant: freed handles are reused
// last-freed first, so a single probe only sees the newest free slot. Taking
// more handles than can be free reaches the top of the table, whose index
// grows by one for every object that is still alive.
inline int LiveGdiObjects()
{
    constexpr int kProbes = 4096;
    std::vector<HBRUSH> brushes(kProbes);
    int top = 0;
    for (HBRUSH& brush : brushes) {
        brush = CreateSolidBrush(RGB(1, 2, 3));
        top = std::max(top, static_cast<int>(reinterpret_cast<UINT_PTR>(brush) & 0xFFFF));
    }
    for (HBRUSH brush : brushes)
        DeleteObject(brush);
    return top - kProbes;
}

// The top-level windows of this thread (popups and tooltips included). The
// wineserver's handle table is shared with every other program that runs at
// the same time, so window leaks are counted here instead.
inline BOOL CALLBACK CountWindow(HWND, LPARAM lp)
{
    ++*reinterpret_cast<int*>(lp);
    return TRUE;
}

inline int LiveThreadWindows()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}
