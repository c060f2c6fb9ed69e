// Message pumping for GUI tests: run the queue until a condition holds or a
// time limit passes (the limit only keeps a broken test from hanging).
#pragma once
#include <windows.h>
#include <functional>

namespace zotest {

// Dispatches every pending message.
inline void PumpPending() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Pumps until done() is true (checked after each batch) or ms have passed;
// returns done().
inline bool PumpUntil(const std::function<bool()>& done, DWORD ms = 2000) {
    DWORD start = GetTickCount();
    for (;;) {
        PumpPending();
        if (done()) return true;
        if (GetTickCount() - start >= ms) return done();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// Pumps for ms milliseconds.
inline void PumpFor(DWORD ms) { PumpUntil([] { return false; }, ms); }

}  // namespace zotest
