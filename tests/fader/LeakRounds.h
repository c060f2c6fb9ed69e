// Leak check over repeated rounds. Freed GDI slots come back in whatever order
// they were freed, so a single probe brush lands on a wandering index. Many
// fresh brushes at once use up every freed slot first; the highest index among
// them then climbs by one for each handle that stays alive, and only then.
#pragma once
#include "common/HandleProbe.h"
#include "common/Pump.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace zotest {

inline int GdiHighWater(int count = 4000)
{
    std::vector<HBRUSH> brushes(static_cast<size_t>(count));
    int highest = 0;
    for (HBRUSH& brush : brushes) {
        brush = CreateSolidBrush(RGB(1, 2, 3));
        highest = std::max(highest, static_cast<int>(reinterpret_cast<UINT_PTR>(brush) & 0xFFFF));
    }
    for (auto it = brushes.rbegin(); it != brushes.rend(); ++it)
        DeleteObject(*it);
    return highest;
}

struct ProbeGrowth {
    int Gdi = 0;
    int User = 0;
};

// One warm-up round, then how far the probes move over n more rounds; the
// queue is emptied after each round so that deferred clean-up has happened.
inline ProbeGrowth LeakGrowth(const std::function<void()>& round, int n = 20)
{
    auto settled = [&] {
        round();
        PumpPending();
    };
    settled();
    const int gdi = GdiHighWater(), user = UserProbe();
    for (int i = 0; i < n; ++i)
        settled();
    return ProbeGrowth{GdiHighWater() - gdi, UserProbe() - user};
}

}  // namespace zotest
