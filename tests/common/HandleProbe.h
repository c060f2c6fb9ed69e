// Handle probes for leak checks (GetGuiResources answers 0 under Wine).
// A new handle takes a slot from the table's free list, or a fresh slot past
// every slot used so far when that list is empty. The probe takes handles
// until it reaches a fresh slot and answers that slot's index less the
// number of recycled slots it took on the way: the count of live handles
// plus a constant. It stays put while nothing leaks and climbs by one for
// every leaked handle, whatever order the free list happens to be in.
#pragma once
#include <windows.h>
#include <algorithm>
#include <functional>
#include <vector>
#include "common/Pump.h"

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

inline BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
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
// word; slots are two index units apart. The wineserver's USER table is
// shared by every program that runs at the same time, so this probe only
// holds still while no other program creates windows.
inline int UserProbe() {
    return detail::ProbeTable(
        [] {
            return reinterpret_cast<UINT_PTR>(
                CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
        },
        [](UINT_PTR h) { DestroyWindow(reinterpret_cast<HWND>(h)); },
        [](UINT_PTR h) { return (h >> 16) == 1; }, 2);
}

// The top-level windows of this thread, popups and tooltips included: a
// window count that other programs cannot disturb.
inline int ThreadWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), detail::CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

struct ProbeGrowth {
    int Gdi = 0;
    int User = 0;
    int Windows = 0;  // this thread's top-level windows
};

inline ProbeGrowth Probes() { return ProbeGrowth{GdiProbe(), UserProbe(), ThreadWindows()}; }

// Two warm-up rounds, then how far the probes move over n more rounds. What
// is made once and kept (caches, lazily created objects) can take more than
// one round to settle: a hint needs two shows before its objects stay put.
// The queue is emptied after every round so that clean-up the round posted
// has happened before the probes look.
inline ProbeGrowth LeakGrowth(const std::function<void()>& round, int n = 20) {
    auto settled = [&] {
        round();
        PumpPending();
    };
    settled();
    settled();
    const ProbeGrowth before = Probes();
    for (int i = 0; i < n; ++i) settled();
    const ProbeGrowth after = Probes();
    return ProbeGrowth{after.Gdi - before.Gdi, after.User - before.User, after.Windows - before.Windows};
}

}  // namespace zotest
