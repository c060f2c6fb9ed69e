/*
 * Runs every timer through one hidden message-only window, created at first use. Start enters the
 * timer in a map under a new id, WM_TIMER looks the id up and calls OnTimer, and Stop removes the
 * entry. The thread that starts the first timer owns the window, so hooks run only while that
 * thread dispatches messages.
 */
#include "platform/Timer.h"
#include <map>
#include "platform/CommandLine.h"

namespace zo {

// One hidden message-only window receives the WM_TIMER of every timer.
struct TimerWindow {
    HWND wnd = nullptr;
    std::map<UINT_PTR, Timer*> timers;
    UINT_PTR lastId = 0;

    static TimerWindow& Get() {
        static TimerWindow tw;
        if (!tw.wnd) {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = &Proc;
            wc.hInstance = ModuleInstance();
            wc.lpszClassName = L"ZoTimerWindow";
            RegisterClassExW(&wc);
            tw.wnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     wc.hInstance, nullptr);
        }
        return tw;
    }

    static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_TIMER) {
            TimerWindow& tw = Get();
            auto it = tw.timers.find(wp);
            if (it != tw.timers.end() && it->second->OnTimer) {
                Timer* t = it->second;
                // The hook is copied because a handler may replace OnTimer or destroy its own
                // timer while it runs.
                std::function<void(Timer&)> hook = t->OnTimer;
                hook(*t);
            }
            return 0;
        }
        return DefWindowProcW(wnd, msg, wp, lp);
    }
};

Timer::Timer(unsigned intervalMs, bool enabled) : interval_(intervalMs) { SetEnabled(enabled); }

Timer::~Timer() { Stop(); }

void Timer::Start() {
    TimerWindow& tw = TimerWindow::Get();
    if (!id_) {
        // Ids only count up, so a WM_TIMER still queued for a stopped timer cannot reach a later
        // one.
        id_ = ++tw.lastId;
        tw.timers[id_] = this;
    }
    // For an id already running, SetTimer replaces the timer and its period starts again.
    SetTimer(tw.wnd, id_, interval_ ? interval_ : 1, nullptr);
}

void Timer::Stop() {
    if (!id_) return;
    TimerWindow& tw = TimerWindow::Get();
    KillTimer(tw.wnd, id_);
    tw.timers.erase(id_);
    id_ = 0;
}

void Timer::SetInterval(unsigned ms) {
    interval_ = ms;
    if (enabled_) Start();
}

void Timer::SetEnabled(bool on) {
    enabled_ = on;
    if (on) Start();
    else Stop();
}

}  // namespace zo
