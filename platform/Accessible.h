// Accessible: Active Accessibility for controls that paint themselves. The
// system's standard proxy of the window answers every question (location,
// parent, navigation, hit testing, focus, visibility); a control's provider
// overrides what only the control knows: role, name, value, description,
// state and its default action.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

namespace zo {

// Each member is optional; an empty one leaves the answer to the proxy.
// Texts are Windows-1251.
struct AccessibleProvider {
    long Role = 0;                               // ROLE_SYSTEM_ value, 0: the proxy's
    std::function<std::string()> Name;
    std::function<std::string()> Value;
    std::function<std::string()> Description;
    std::function<long()> State;                 // STATE_SYSTEM_ bits added to the proxy's
    std::function<std::string()> DefaultAction;  // the action's name
    // Should only start the action: a screen reader waits for the call.
    std::function<void()> DoDefaultAction;

    explicit operator bool() const {
        return Role || Name || Value || Description || State || DefaultAction || DoDefaultAction;
    }
};

// The answer to WM_GETOBJECT for a window whose control has a provider: an
// object for OBJID_CLIENT, 0 (ask the default) for every other object.
LRESULT AccessibleObjectResult(HWND wnd, WPARAM wp, LPARAM lp);

// Tells accessibility clients about a change of the window's client object
// (EVENT_OBJECT_VALUECHANGE, _NAMECHANGE, _STATECHANGE, _FOCUS).
void NotifyAccessible(HWND wnd, DWORD event);

}  // namespace zo
