// Message-loop timer: OnTimer runs from the message loop every Interval
// milliseconds while enabled.
#pragma once
#include <windows.h>
#include <functional>

namespace zo {

class Timer {
public:
    explicit Timer(unsigned intervalMs = 1000, bool enabled = false);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);  // restarts the period when enabled
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);

    std::function<void(Timer& sender)> OnTimer;

private:
    friend struct TimerWindow;
    void Start();
    void Stop();

    unsigned interval_;
    bool enabled_ = false;
    UINT_PTR id_ = 0;
};

}  // namespace zo
