// Leak check over repeated rounds. Wine hands out freed handle slots in a
// short cycle, so a single probe reading wanders; the highest reading over
// enough rounds stays put without leaks and climbs with every leaked handle.
#pragma once
#include "common/HandleProbe.h"

#include <algorithm>
#include <functional>

namespace zotest {

struct ProbeGrowth {
    int Gdi = 0;
    int User = 0;
};

// Runs round 2 * n times; answers how far the highest probes of the second n
// rounds lie above those of the first n.
inline ProbeGrowth LeakGrowth(const std::function<void()>& round, int n = 20)
{
    int gdi[2] = {0, 0}, user[2] = {0, 0};
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < n; ++i) {
            round();
            gdi[half] = std::max(gdi[half], GdiProbe());
            user[half] = std::max(user[half], UserProbe());
        }
    return ProbeGrowth{gdi[1] - gdi[0], user[1] - user[0]};
}

}  // namespace zotest
