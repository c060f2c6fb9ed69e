#pragma once
// The record through which a window element registers its hint with the
// process-wide hint manager. The manager fills every entry with itself and
// publishes the record with SetHintLink; until a manager exists the link is null.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace zo { class Control; }

#if ZO_OVALKEY
// The tooltip-control manager works on window handles and tool records.
struct THintLink {
    std::function<uintptr_t(HWND window)> Add;
    std::function<void(uintptr_t record)> Remove;
    std::function<void(uintptr_t record, const std::string& text)> SetText;
    std::function<void(uintptr_t record, int icon, const std::string& title)> SetTitle;
    std::function<void(uintptr_t record)> Activate;
    std::function<void(uintptr_t record)> Deactivate;
    std::function<void(uintptr_t record, int x, int y)> Track;
};
#else
struct THintLink {
    std::function<uintptr_t(zo::Control* control, const std::string& text)> Add;
    std::function<void(uintptr_t handle)> Remove;
    std::function<void(zo::Control* control, const std::string& text)> SetText;
    std::function<void(zo::Control* control)> Show;
    std::function<void()> Hide;
};
#endif

// The link of the process-wide hint manager (null when none exists).
THintLink* GetHintLink();
void SetHintLink(THintLink* link);
