// Accessible: Active Accessibility for controls that paint themselves and
// for system controls the system's proxy does not know. The standard proxy of
// the window answers every question (location, parent, navigation, hit
// testing, focus, visibility); a control's provider overrides what only the
// control knows: role, name, value, description, state, its default action
// and, where it has them, its child elements.
#pragma once
#include <windows.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zo {

class Control;

// Simple child elements of a client object, such as the rows of a list
// (child id = index + 1). Each answer is read from the window when asked.
class AccessibleChildren {
public:
    virtual ~AccessibleChildren() = default;
    virtual long Count() const = 0;
    virtual long Role() const = 0;                    // ROLE_SYSTEM_ value of every child
    virtual std::wstring Name(long index) const = 0;  // as the window holds it
    virtual long State(long index) const = 0;         // STATE_SYSTEM_ bits
    virtual RECT Location(long index) const = 0;      // screen coordinates
    virtual long At(POINT screen) const = 0;          // -1: no child there
    virtual long Focused() const = 0;                 // -1: none
    virtual std::vector<long> Selected() const = 0;
    // SELFLAG_ bits; false for flags the children do not take.
    virtual bool Select(long index, long flags) = 0;

    // The window procedure hands the messages the children watch to Around,
    // which runs handle (all the window does with the message) and tells
    // clients what the message changed among the children.
    virtual bool Watches(UINT msg, WPARAM wp) const { return false; }
    virtual LRESULT Around(UINT msg, WPARAM wp, const std::function<LRESULT()>& handle) { return handle(); }
};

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
    // Replaces the proxy's children and everything it says about them
    // (count, navigation among them, hit testing, focus and selection).
    std::shared_ptr<AccessibleChildren> Children;

    explicit operator bool() const {
        return Role || Name || Value || Description || State || DefaultAction || DoDefaultAction || Children;
    }
};

// The answer to WM_GETOBJECT for a window whose control has a provider: an
// object for OBJID_CLIENT, 0 (ask the default) for every other object.
LRESULT AccessibleObjectResult(HWND wnd, WPARAM wp, LPARAM lp);

// Tells accessibility clients about a change of the window's client object
// (EVENT_OBJECT_VALUECHANGE, _NAMECHANGE, _STATECHANGE, _FOCUS).
void NotifyAccessible(HWND wnd, DWORD event);

// Gives screen readers the rows of a list view as list items: sets the
// control's provider, and makes the window raise focus and selection events
// for its rows (Wine's list view raises none).
void ExposeListViewRows(Control& list);

}  // namespace zo
