// Handle probes for leak checks (GetGuiResources answers 0 under Wine).
// A new handle takes a slot from the table's free list, or a fresh slot past
// every slot used so far when that list is empty. The probe takes handles
// until it reaches a fresh slot and answers that slot's index less the
// number of recycled slots it took on the way: the count of live handles
// plus a constant. It stays put while nothing leaks and climbs by one for
// every leaked handle, whatever order the free list happens to be in.
#pragma once
#include <windows.h>
#include <functional>
#include <vector>

namespace zotest {

namespace detail {

// make() returns a handle as an integer, free(h) releases it; fresh(h) says
// whether h sits in a never-used slot; step is the index distance between
// neighbouring slots.
inline int ProbeTable(const std::function<UINT_PTR()>& make, const std::function<void(UINT_PTR)>& release,
                      const std::function<bool(UINT_PTR)>& fresh, int step) {
    std::vector<UINT_PTR> taken;
    int maxIndex = -1, result = -1;
    for (int i = 0; i < 40000; ++i) {
        UINT_PTR h = make();
        if (!h) break;
        taken.push_back(h);
        int index = static_cast<int>(h & 0xFFFF);
        // Two fresh neighbours above everything recycled so far: the free
        // list is used up (a recycled slot whose generation wrapped can
        // look fresh once, not twice in a row).
        if (fresh(h) && index > maxIndex && taken.size() >= 2) {
            UINT_PTR prev = taken[taken.size() - 2];
            if (fresh(prev) && static_cast<int>(prev & 0xFFFF) + step == index) {
                result = index / step - static_cast<int>(taken.size() - 1);
                break;
            }
        }
        if (!fresh(h)) maxIndex = std::max(maxIndex, index);
        result = index / step;
    }
    for (UINT_PTR h : taken) release(h);
    return result;
}

}  // namespace detail

// GDI: solid brushes. A slot used for the first time has generation 1 in
// the top byte of the handle.
inline int GdiProbe() {
    return detail::ProbeTable(
        [] { return reinterpret_cast<UINT_PTR>(CreateSolidBrush(RGB(1, 2, 3))); },
        [](UINT_PTR h) { DeleteObject(reinterpret_cast<HBRUSH>(h)); },
        [](UINT_PTR h) { return (h >> 24) == 1; }, 1);
}

// USER: message-only windows (same handle table, no X11 window behind them,
// so several times cheaper). A first-time slot has generation 1 in the high
// word; slots are two index units apart.
inline int UserProbe() {
    return detail::ProbeTable(
        [] {
            return reinterpret_cast<UINT_PTR>(
                CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
        },
        [](UINT_PTR h) { DestroyWindow(reinterpret_cast<HWND>(h)); },
        [](UINT_PTR h) { return (h >> 16) == 1; }, 2);
}

}  // namespace zotest
