// A screen reader's view of the running "Test controls" window, from another
// process: finds the volume knob, the latching key, the text fader and the
// colour list by what they say about themselves, drives them with real input,
// their default actions and selections, and checks what they report and which
// events they raise.
// Prints one line per failed check; the exit code is the number of failures.

#include <windows.h>
#include <oleacc.h>

#include "accessibility/ClientObject.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int failures = 0;

void Print(const std::wstring& text)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    bytes += '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void Check(bool ok, const std::wstring& what)
{
    if (ok)
        return;
    ++failures;
    Print(L"FAIL: " + what);
}

void CheckText(const std::wstring& what, const std::wstring& expected, const std::wstring& actual)
{
    Check(expected == actual, what + L": expected '" + expected + L"', got '" + actual + L"'");
}

// ---------------------------------------------------------------- objects

using Element = ClientObject;

HWND FocusOf(HWND form)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info);
    return info.hwndFocus;
}

std::wstring Describe(HWND wnd)
{
    wchar_t text[160] = L"", cls[64] = L"";
    GetClassNameW(wnd, cls, 64);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    swprintf(text, 160, L"%p (%ls, process %lx)", static_cast<void*>(wnd), cls, pid);
    return text;
}

BOOL CALLBACK CollectChild(HWND wnd, LPARAM lp)
{
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(wnd);
    return TRUE;
}

// The first child window of form whose object has this role and name (any
// name when name is null).
HWND FindObject(HWND form, long role, const wchar_t* name = nullptr)
{
    std::vector<HWND> children;
    EnumChildWindows(form, CollectChild, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
        Element e(child);
        if (e.Role() == role && (!name || e.Name() == name))
            return child;
    }
    return nullptr;
}

HWND WaitForm(DWORD ms)
{
    const DWORD start = GetTickCount();
    do {
        HWND wnd = FindWindowW(L"ZoForm", L"Test controls");
        if (wnd && IsWindowVisible(wnd))
            return wnd;
        Sleep(100);
    } while (GetTickCount() - start < ms);
    return nullptr;
}

// ---------------------------------------------------------------- events

struct Event {
    DWORD Kind;
    HWND Wnd;
    LONG Child;
    std::wstring Text;  // the value or name (of the object or its child) read when the event came in
};
std::vector<Event> events;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD kind, HWND wnd, LONG object, LONG child, DWORD, DWORD)
{
    if (object != OBJID_CLIENT)
        return;
    Element e(wnd);
    events.push_back({kind, wnd, child, kind == EVENT_OBJECT_VALUECHANGE ? e.Value() : e.Name(child)});
}

// Pumps until an event of this kind about wnd's object (or its child) has
// come in; the time limit only keeps a broken control from hanging the test.
const Event* WaitEvent(DWORD kind, HWND wnd, size_t from, DWORD ms = 5000, LONG child = CHILDID_SELF)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].Kind == kind && events[i].Wnd == wnd && events[i].Child == child)
                return &events[i];
        if (GetTickCount() - start >= ms)
            return nullptr;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

size_t Count(DWORD kind, HWND wnd, size_t from)
{
    size_t n = 0;
    for (size_t i = from; i < events.size(); ++i)
        n += events[i].Kind == kind && events[i].Wnd == wnd && events[i].Child == CHILDID_SELF;
    return n;
}

// Lets events already on their way arrive.
void Settle() { WaitEvent(0, nullptr, events.size(), 300); }

// ---------------------------------------------------------------- input

void SendInputs(std::vector<INPUT> inputs)
{
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void ClickAt(HWND wnd)
{
    RECT r;
    GetWindowRect(wnd, &r);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    INPUT in[3] = {};
    for (INPUT& i : in)
        i.type = INPUT_MOUSE;
    in[0].mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in[0].mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInputs({in[0], in[1], in[2]});
}

void PressKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInputs({in[0], in[1]});
}

// ---------------------------------------------------------------- scenarios

void VolumeKnob(HWND form)
{
    HWND knob = FindObject(form, ROLE_SYSTEM_DIAL, L"Volume");
    Check(knob != nullptr, L"no dial named 'Volume'");
    if (!knob)
        return;
    {
        Element e(knob);
        CheckText(L"knob value", L"0", e.Value());
        CheckText(L"knob description", L"range 0 to 100", e.Description());
    }
    size_t from = events.size();
    ClickAt(knob);
    const Event* focus = WaitEvent(EVENT_OBJECT_FOCUS, knob, from);
    Check(focus != nullptr, L"no focus event when the knob took the focus");
    if (!focus)
        Print(L"  the focus is on " + Describe(FocusOf(form)) + L", the form is " + Describe(form));
    Check(Element(knob).State() & STATE_SYSTEM_FOCUSED, L"knob not focused after the click");

    struct Step {
        WORD Key;
        const wchar_t* Value;
    };
    const Step steps[] = {{VK_RIGHT, L"1"}, {VK_UP, L"2"}, {VK_END, L"100"}, {VK_LEFT, L"99"}, {VK_HOME, L"0"}};
    for (const Step& step : steps) {
        from = events.size();
        PressKey(step.Key);
        const Event* change = WaitEvent(EVENT_OBJECT_VALUECHANGE, knob, from);
        Check(change != nullptr, std::wstring(L"no value change towards ") + step.Value);
        if (change)
            CheckText(L"value in the event", step.Value, change->Text);
    }
    Settle();
    from = events.size();
    PressKey(VK_HOME);  // already at Min: no change, no event
    Settle();
    Check(Count(EVENT_OBJECT_VALUECHANGE, knob, from) == 0, L"value-change event without a change");
}

void LatchKey(HWND form)
{
    HWND key = FindObject(form, ROLE_SYSTEM_CHECKBUTTON, L"OFF");
    Check(key != nullptr, L"no check button named 'OFF'");
    if (!key)
        return;
    Element e(key);
    Check(!(e.State() & STATE_SYSTEM_CHECKED), L"latching key checked before any press");
    CheckText(L"default action", L"Press", e.DefaultAction());

    size_t from = events.size();
    Check(SUCCEEDED(e.DoDefaultAction()), L"default action refused");
    Check(WaitEvent(EVENT_OBJECT_STATECHANGE, key, from) != nullptr, L"no state change after the default action");
    Settle();
    Check(Count(EVENT_OBJECT_STATECHANGE, key, from) == 1, L"one default action, more than one state change");
    CheckText(L"name after the default action", L"ON", e.Name());
    Check(e.State() & STATE_SYSTEM_CHECKED, L"not checked after the default action");

    // A real click takes it back the same way.
    from = events.size();
    ClickAt(key);
    Check(WaitEvent(EVENT_OBJECT_STATECHANGE, key, from) != nullptr, L"no state change after a click");
    Settle();
    CheckText(L"name after the click", L"OFF", e.Name());
    Check(!(e.State() & STATE_SYSTEM_CHECKED), L"still checked after the click");
}

// The fader is the window of the form whose name changes; two changes in a
// row name two texts that follow each other in its list.
void Fader(HWND form)
{
    const std::wstring texts[] = {L"Кнопки и ручки", L"для различных", L"приборов"};
    const size_t from = events.size();
    HWND fader = nullptr;
    std::vector<std::wstring> names;
    const DWORD start = GetTickCount();
    while (names.size() < 2 && GetTickCount() - start < 15000) {
        const size_t seen = events.size();
        WaitEvent(EVENT_OBJECT_NAMECHANGE, fader, seen, 500);
        for (size_t i = seen; i < events.size(); ++i) {
            const Event& e = events[i];
            if (e.Kind != EVENT_OBJECT_NAMECHANGE || e.Child != CHILDID_SELF || GetParent(e.Wnd) != form ||
                (fader && e.Wnd != fader))
                continue;
            fader = e.Wnd;
            names.push_back(e.Text);
        }
    }
    Check(names.size() >= 2, L"the fader's name did not change twice");
    if (names.size() < 2)
        return;
    Check(Element(fader).Role() == ROLE_SYSTEM_STATICTEXT, L"the fader is not static text");
    int first = -1;
    for (int i = 0; i < 3; ++i)
        if (texts[i] == names[0])
            first = i;
    Check(first >= 0, L"fader name not one of its texts: '" + names[0] + L"'");
    if (first >= 0)
        CheckText(L"next fader name", texts[(first + 1) % 3], names[1]);
    Check(Count(EVENT_OBJECT_NAMECHANGE, fader, from) == names.size(), L"fader events lost");
}

// The list reads its rows as their colour names; a row taken through the
// object and the next one reached with the arrow key report their focus and
// selection under their own child ids.
void ColourList(HWND form)
{
    HWND list = FindObject(form, ROLE_SYSTEM_LIST);
    Check(list != nullptr, L"no list");
    if (!list)
        return;
    Element e(list);
    LONG count = 0;
    Check(SUCCEEDED(e->get_accChildCount(&count)) && count == 47,
          L"colour list has " + std::to_wstring(count) + L" rows, expected 47");
    CheckText(L"first row", L"Black", e.Name(1));
    CheckText(L"last row", L"WindowText", e.Name(count));
    Check(e.Role(1) == ROLE_SYSTEM_LISTITEM, L"a row is not a list item");

    const auto reports = [&](LONG row, size_t from) {
        const std::wstring which = L"row " + std::to_wstring(row);
        const Event* focus = WaitEvent(EVENT_OBJECT_FOCUS, list, from, 5000, row);
        const Event* selection = WaitEvent(EVENT_OBJECT_SELECTION, list, from, 5000, row);
        Check(focus != nullptr, L"no focus event for " + which);
        Check(selection != nullptr, L"no selection event for " + which);
        if (selection)
            CheckText(L"name in the selection event of " + which, e.Name(row), selection->Text);
        const long state = e.State(row);
        Check((state & STATE_SYSTEM_SELECTED) && (state & STATE_SYSTEM_FOCUSED), which + L" not selected and focused");
    };
    size_t from = events.size();
    Check(SUCCEEDED(e->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Element::Child(3))),
          L"row 3 refused focus and selection");
    reports(3, from);
    from = events.size();
    PressKey(VK_DOWN);
    reports(4, from);
}

}  // namespace

int main()
{
    CoInitialize(nullptr);
    HWND form = WaitForm(30000);
    if (!form) {
        Print(L"FAIL: no 'Test controls' window");
        return 1;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(form, &pid);
    if (HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid)) {
        WaitForInputIdle(process, 10000);
        CloseHandle(process);
    }
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, OnEvent, pid, 0,
                                         WINEVENT_OUTOFCONTEXT);
    Check(hook != nullptr, L"no event hook");
    // Real input goes to the active window.
    SetForegroundWindow(form);
    for (int i = 0; i < 50 && GetForegroundWindow() != form; ++i)
        Sleep(100);
    VolumeKnob(form);
    LatchKey(form);
    Fader(form);
    ColourList(form);
    if (hook)
        UnhookWinEvent(hook);
    CoUninitialize();
    Print(failures ? L"reader: failures" : L"reader: all checks passed");
    return failures;
}
