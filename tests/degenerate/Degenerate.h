#pragma once
// Helpers of the degenerate-element tests: a count of the paint messages a
// window gets while the queue is pumped, and a guard that turns a floating
// division by zero into a fault instead of an infinity.

#include "common/Pump.h"

#include <windows.h>
#include <commctrl.h>
#include <float.h>
#include <xmmintrin.h>

namespace degenerate {

// Counts WM_PAINT of one window; removed again with the counter.
class PaintCounter {
public:
    explicit PaintCounter(HWND wnd) : wnd_(wnd) { SetWindowSubclass(wnd_, Proc, 1, reinterpret_cast<DWORD_PTR>(this)); }
    ~PaintCounter()
    {
        if (IsWindow(wnd_))
            RemoveWindowSubclass(wnd_, Proc, 1);
    }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    // Paints during a pumped second once the queue has settled: a window
    // that keeps invalidating itself gets hundreds.
    int PaintsInASecond()
    {
        zotest::PumpFor(200);
        count_ = 0;
        zotest::PumpFor(1000);
        return count_;
    }

private:
    static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data)
    {
        if (msg == WM_PAINT)
            ++reinterpret_cast<PaintCounter*>(data)->count_;
        return DefSubclassProc(wnd, msg, wp, lp);
    }
    HWND wnd_;
    int count_ = 0;
};

// Unmasks the zero-divide exception of the x87 unit and of SSE while alive.
class ZeroDivideTraps {
public:
    ZeroDivideTraps() : x87_(_control87(0, 0)), sse_(_mm_getcsr())
    {
        _clearfp();
        _control87(x87_ & ~_EM_ZERODIVIDE, _MCW_EM);
        _mm_setcsr((sse_ & ~_MM_EXCEPT_MASK) & ~_MM_MASK_DIV_ZERO);
    }
    ~ZeroDivideTraps()
    {
        _clearfp();
        _control87(x87_, _MCW_EM);
        _mm_setcsr(sse_ & ~_MM_EXCEPT_MASK);
    }
    ZeroDivideTraps(const ZeroDivideTraps&) = delete;
    ZeroDivideTraps& operator=(const ZeroDivideTraps&) = delete;

private:
    unsigned x87_;
    unsigned sse_;
};

}  // namespace degenerate
