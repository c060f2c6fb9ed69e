// The controls as a screen reader sees them: objects read through
// AccessibleObjectFromWindow, events caught with SetWinEventHook, while the
// controls are driven with real messages.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accessibility/ClientObject.h"
#include "common/Pump.h"
#include "controls/zoColorListBox.h"
#include "controls/zoOvalKey.h"
#include "controls/zoRotoKnob.h"
#include "controls/zoTextFader.h"
#include "platform/Application.h"
#include "platform/Control.h"
#include "platform/Text.h"
#include "runtime/Share.h"

namespace {

// Object answers in the system's 1251 texts, to compare with the properties.
class Object : public ClientObject {
public:
    using ClientObject::ClientObject;
    // These hide the base readers of the same name. The "<failed>" marker passes through the
    // conversion too, so tests can still compare with it.
    std::string Name(long child = CHILDID_SELF) const { return zo::Narrow1251(ClientObject::Name(child)); }
    std::string Value() const { return zo::Narrow1251(ClientObject::Value()); }
    std::string Description() const { return zo::Narrow1251(ClientObject::Description()); }
    std::string DefaultAction() const { return zo::Narrow1251(ClientObject::DefaultAction()); }
};

// The client-object events of this process, with the name (of the object or
// of its child) or value read when each came in.
struct Event {
    // Kind is the EVENT_OBJECT_ code. Child is CHILDID_SELF for the object itself, otherwise the
    // id of one of its children, counted from 1.
    DWORD Kind;
    HWND Wnd;
    LONG Child;
    std::string Text;
};
// Points at the running test's Events between SetUp and TearDown. It is a global because the hook
// callback takes no user data, and null makes Record ignore events.
std::vector<Event>* recording = nullptr;

// Opens the object anew for each event and reads its text at once, so an entry shows what a client
// would have read at that moment and not the state after later changes.
void CALLBACK Record(HWINEVENTHOOK, DWORD kind, HWND wnd, LONG object, LONG child, DWORD, DWORD)
{
    if (!recording || object != OBJID_CLIENT || !wnd)
        return;
    Object o(wnd);
    // A value change stores the value; the other kinds store a name, that of the child when the
    // event is about one.
    recording->push_back({kind, wnd, child, kind == EVENT_OBJECT_VALUECHANGE ? o.Value() : o.Name(child)});
}

// The four selection codes are consecutive: SELECTION, SELECTIONADD, SELECTIONREMOVE and
// SELECTIONWITHIN, so a range test covers them.
bool IsSelectionEvent(DWORD kind) { return kind >= EVENT_OBJECT_SELECTION && kind <= EVENT_OBJECT_SELECTIONWITHIN; }

// What one oval key's onClick fired, in order.
struct ClickLog {
    std::vector<std::string> Entries;
    // AsString turns the fired value into text, so a key with DataOn "On" leaves the entry "On".
    void doClick(TData& data, uint16_t) { Entries.push_back(AsString(data)); }
};

// Gives each test a visible form, a recorder of accessibility events and helpers that add
// initialised controls. Tests act on a control, pump messages until the expected events have
// arrived, then compare the recorded texts.
class AccessibilityTest : public testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        EnableDispatch();
        Form = zo::Control::NewForm(nullptr, "Accessibility");
        Form->SetBounds(40, 40, 520, 400);
        Form->SetColor(0xD4D0C8);
        Form->SetVisible(true);
        // RealClick sends system mouse input, which goes to the window under the cursor, so the
        // form should be in front.
        SetForegroundWindow(Form->Handle());
        // Set before the hook is installed, so that the first event caught is already recorded.
        recording = &Events;
        // In context: each event is recorded while the control raises it.
        hook_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, GetModuleHandleW(nullptr), Record,
                                GetCurrentProcessId(), 0, WINEVENT_INCONTEXT);
        ASSERT_NE(nullptr, hook_);
        zotest::PumpPending();
    }

    void TearDown() override
    {
        // The hook goes first, then the recorder, so destroying the windows below adds no entries.
        UnhookWinEvent(hook_);
        recording = nullptr;
        // The controls were created on the form and are freed while it still exists.
        Elements.clear();
        Form.reset();
        DisableDispatch();
        zo::Application::Destroy();
        CoUninitialize();
    }

    template <class T>
    T& Add(const std::function<void(T&)>& setup)
    {
        // setup runs before Init, so the properties are in place when the control is initialised.
        // The element joins Elements only afterwards, so inside setup Elements.size() counts the
        // earlier controls.
        auto element = std::make_unique<T>(Form.get());
        // Stays valid when Elements grows, since the vector moves the pointer and not the control.
        // It ends when the test clears Elements.
        T& e = *element;
        e.AnchorLeft = e.AnchorTop = 1;
        e.Font = MakeFontRec("MS Sans Serif", 8, 0, DEFAULT_CHARSET, 0);
        setup(e);
        e.Init();
        Elements.push_back(std::move(element));
        zotest::PumpPending();
        return e;
    }

    TZORotoKnob& AddKnob(const std::string& caption, int32_t min = 0, int32_t max = 100)
    {
        return Add<TZORotoKnob>([&](TZORotoKnob& k) {
            // Places knobs side by side: the first at 10, the second at 10 + 90 = 100, which
            // leaves 30 pixels after a width of 60.
            k.Left = 10 + 90 * static_cast<int>(Elements.size());
            k.Top = 10;
            k.Width = k.Height = 60;
            k.Color = 0xC0DCC0;
            k.Min = min;
            k.Max = max;
            k.TickSize = 4;
            k.PointerSize = 30;
            k.ButtonEdge = 10;
            k.PointerShape = psTriangle;
            k.Caption = caption;
        });
    }

    TZOOvalKey& AddKey(const std::string& caption, bool lock, bool radio = false, const std::string& hint = "")
    {
        return Add<TZOOvalKey>([&](TZOOvalKey& k) {
            // A step of 60 for a width of 52 leaves 8 pixels between keys, so a real click in the
            // middle of one cannot land on its neighbour.
            k.Left = 10 + 60 * static_cast<int>(Elements.size());
            k.Top = 120;
            k.Width = k.Height = 52;
            k.Caption = caption;
            // Gives the latched state a text of its own: "OFF" becomes "OFF on". A key without a
            // caption gets no lock caption either, which lets the hint supply the name.
            k.LockCaption = caption.empty() ? "" : caption + " on";
            k.Lock = lock;
            k.RadioButton = radio;
            k.Hint = hint;
            // Different values for the two states let a ClickLog show which way a latching key
            // went.
            MakeString(k.DataOn, "On");
            MakeString(k.DataOff, "Off");
        });
    }

    // A fast fader: a tick every 10 ms.
    TZOTextFader& AddFader(const std::string& texts, uint8_t fadeStep, uint16_t holdTime, bool clickToggles = false)
    {
        return Add<TZOTextFader>([&](TZOTextFader& f) {
            f.Left = 10;
            f.Top = 200;
            f.Width = 200;
            f.Height = 40;
            f.Color = 0xFFFFFF;
            f.Texts = texts;
            f.FadeInterval = 10;
            f.FadeStep = fadeStep;
            f.HoldTime = holdTime;
            f.ClickToggles = clickToggles;
        });
    }

    // The standard palette, 47 rows, taller than the view.
    TZOColorListBox& AddColourList(bool history = false)
    {
        return Add<TZOColorListBox>([&](TZOColorListBox& l) {
            l.Left = 300;
            l.Top = 10;
            l.Width = 160;
            l.Height = 250;
            l.Color = 0xFF000005;
            l.History = history;
            l.HistorySize = 5;
        });
    }

    // The event point holds the address of the log, so the key must not fire after the log has
    // gone out of scope.
    static void Log(TZOOvalKey& key, ClickLog& log) { key.onClick = BindPoint(0, Bind<&ClickLog::doClick>(&log)); }

    // Real mouse input: a left click in the middle of a window.
    static void RealClick(HWND wnd)
    {
        RECT r;
        GetWindowRect(wnd, &r);
        // SetCursorPos takes screen coordinates, which is what GetWindowRect returns, so nothing
        // is converted. The window must be visible and uncovered at its middle.
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, in, sizeof(INPUT));
        // SendInput only queues the press and release; the control sees them while messages are
        // pumped here.
        zotest::PumpFor(100);
    }

    // Events of one kind about one window's object itself, as their texts.
    std::vector<std::string> Texts(DWORD kind, HWND wnd) const
    {
        std::vector<std::string> out;
        // Events about children are left out: a list that reports focus on row 3 adds nothing
        // here, but does appear in ChildEvents.
        for (const Event& e : Events)
            if (e.Kind == kind && e.Wnd == wnd && e.Child == CHILDID_SELF)
                out.push_back(e.Text);
        return out;
    }

    // Events about the children of one window's object and about its
    // selection, as "focus 3 Maroon".
    std::vector<std::string> ChildEvents(HWND wnd) const
    {
        std::vector<std::string> out;
        for (const Event& e : Events) {
            // Drops the object's own focus, name and similar events, but keeps its selection
            // events, because a change to several rows is reported on the object itself with child
            // 0.
            if (e.Wnd != wnd || (e.Child == CHILDID_SELF && !IsSelectionEvent(e.Kind)))
                continue;
            const char* kind = e.Kind == EVENT_OBJECT_FOCUS           ? "focus"
                               : e.Kind == EVENT_OBJECT_SELECTION     ? "selection"
                               : e.Kind == EVENT_OBJECT_SELECTIONWITHIN ? "within"
                                                                        : "other";
            out.push_back(std::string(kind) + " " + std::to_string(e.Child) + " " + e.Text);
        }
        return out;
    }

    // Pumps until n events of the kind came from wnd (or a limit passed).
    std::vector<std::string> WaitTexts(DWORD kind, HWND wnd, size_t n, DWORD ms = 3000)
    {
        // Only a lower bound is waited for. The further 50 ms let a surplus event arrive, so that
        // the caller's exact comparison fails on it.
        zotest::PumpUntil([&] { return Texts(kind, wnd).size() >= n; }, ms);
        zotest::PumpFor(50);
        return Texts(kind, wnd);
    }

    std::vector<std::string> WaitChildEvents(HWND wnd, size_t n)
    {
        // As in WaitTexts, the extra pumping after the count is reached brings unexpected events
        // into the result.
        zotest::PumpUntil([&] { return ChildEvents(wnd).size() >= n; });
        zotest::PumpFor(50);
        return ChildEvents(wnd);
    }

    // TearDown frees Elements before Form. Events starts empty for each test, because the
    // framework creates a new fixture object every time.
    std::unique_ptr<zo::Control> Form;
    std::vector<std::unique_ptr<TZOWin>> Elements;
    std::vector<Event> Events;

private:
    HWINEVENTHOOK hook_ = nullptr;
};

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- knob

TEST_F(AccessibilityTest, KnobReadsAsNamedDialWithValueAndRange)
{
    struct Case {
        std::string Caption;
        int32_t Min, Max;
        std::string Name, Description;
    };
    // The second case has no caption and expects the fallback name "Knob"; its negative minimum
    // must also appear in the description.
    const Case cases[] = {
        {"Volume", 0, 100, "Volume", "range 0 to 100"},
        {"", -50, 50, "Knob", "range -50 to 50"},
        {"Громкость", 0, 10, "Громкость", "range 0 to 10"},
    };
    for (const Case& c : cases) {
        TZORotoKnob& knob = AddKnob(c.Caption, c.Min, c.Max);
        Object o(knob.Control->Handle());
        ASSERT_TRUE(o) << c.Name;
        EXPECT_EQ(ROLE_SYSTEM_DIAL, o.Role()) << c.Name;
        EXPECT_EQ(c.Name, o.Name());
        // Compared with the knob's own position and not a fixed number, so the start value may
        // differ with the range.
        EXPECT_EQ(std::to_string(knob.CurrentPosition()), o.Value()) << c.Name;
        EXPECT_EQ(c.Description, o.Description());
        // The proxy still answers the rest: a tab stop that can take the focus, and its place.
        EXPECT_TRUE(o.State() & STATE_SYSTEM_FOCUSABLE) << c.Name;
        LONG x = 0, y = 0, w = 0, h = 0;
        EXPECT_EQ(S_OK, o->accLocation(&x, &y, &w, &h, ClientObject::Child())) << c.Name;
        IDispatch* parent = nullptr;
        EXPECT_EQ(S_OK, o->get_accParent(&parent)) << c.Name;
        // get_accParent hands over a reference, which the caller has to release.
        if (parent)
            parent->Release();
        RECT r;
        GetWindowRect(knob.Control->Handle(), &r);
        // accLocation returns width and height while GetWindowRect returns edges, so x + w and y +
        // h are compared with right and bottom.
        EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{x, y, x + w, y + h}))
            << c.Name;
    }
}

TEST_F(AccessibilityTest, KnobRaisesValueChangeOnlyWhenThePositionChanges)
{
    TZORotoKnob& knob = AddKnob("Volume", 0, 10);
    HWND wnd = knob.Control->Handle();
    // From 0 the keys give 1, 2, 10, then nothing for the second End and for Right at the maximum,
    // then 9, 0, and nothing for Left at the minimum.
    for (WPARAM key : {VK_RIGHT, VK_UP, VK_END, VK_END, VK_RIGHT, VK_LEFT, VK_HOME, VK_LEFT})
        SendMessageW(wnd, WM_KEYDOWN, key, 1);
    knob.SetPosition(7);
    knob.SetPosition(7);
    knob.SetPosition(500);  // clamped to 10
    // Eleven actions, seven events: the three keys without effect and the repeated SetPosition(7)
    // leave no entry.
    EXPECT_EQ((Strings{"1", "2", "10", "9", "0", "7", "10"}), WaitTexts(EVENT_OBJECT_VALUECHANGE, wnd, 7));
    EXPECT_EQ("10", Object(wnd).Value());
}

TEST_F(AccessibilityTest, FocusEventFollowsTheFocusOncePerGain)
{
    TZORotoKnob& first = AddKnob("First");
    TZORotoKnob& second = AddKnob("Second");
    // The focus goes first, second, first, so the first knob must report two gains and the second
    // one. A knob that loses the focus must add no event.
    first.Control->SetFocus();
    second.Control->SetFocus();
    first.Control->SetFocus();
    WaitTexts(EVENT_OBJECT_FOCUS, first.Control->Handle(), 2);
    EXPECT_EQ((Strings{"First", "First"}), Texts(EVENT_OBJECT_FOCUS, first.Control->Handle()));
    EXPECT_EQ((Strings{"Second"}), Texts(EVENT_OBJECT_FOCUS, second.Control->Handle()));
    EXPECT_TRUE(Object(first.Control->Handle()).State() & STATE_SYSTEM_FOCUSED);
    EXPECT_FALSE(Object(second.Control->Handle()).State() & STATE_SYSTEM_FOCUSED);
}

// ---------------------------------------------------------------- oval key

TEST_F(AccessibilityTest, OvalKeyRoleAndNameFollowModeCaptionAndHint)
{
    struct Case {
        const char* Caption;
        bool Lock, Radio;
        const char* Hint;
        long Role;
        const char* Name;
    };
    // The caption wins when there is one. Without it the first line of the hint is the name, and
    // without either the name is empty. The role depends on Lock alone: both latching cases, radio
    // or not, read as check buttons.
    const Case cases[] = {
        {"Go", false, false, "", ROLE_SYSTEM_PUSHBUTTON, "Go"},
        {"OFF", true, false, "", ROLE_SYSTEM_CHECKBUTTON, "OFF"},
        {"1", true, true, "", ROLE_SYSTEM_CHECKBUTTON, "1"},
        {"", false, false, "Круглая кнопка:\r\nвторая строка", ROLE_SYSTEM_PUSHBUTTON, "Круглая кнопка:"},
        {"", true, false, "One line", ROLE_SYSTEM_CHECKBUTTON, "One line"},
        {"", false, false, "", ROLE_SYSTEM_PUSHBUTTON, ""},
    };
    for (const Case& c : cases) {
        TZOOvalKey& key = AddKey(c.Caption, c.Lock, c.Radio, c.Hint);
        Object o(key.Control->Handle());
        ASSERT_TRUE(o) << c.Name;
        EXPECT_EQ(c.Role, o.Role()) << c.Name;
        EXPECT_EQ(c.Name, o.Name());
        EXPECT_EQ("Press", o.DefaultAction()) << c.Name;
        EXPECT_FALSE(o.State() & STATE_SYSTEM_CHECKED) << c.Name;
    }
}

// The default action and a real click reach the same handlers and points.
TEST_F(AccessibilityTest, DefaultActionClicksLikeTheMouse)
{
    for (bool lock : {false, true}) {
        TZOOvalKey& byAction = AddKey("A", lock);
        TZOOvalKey& byMouse = AddKey("M", lock);
        ClickLog action, mouse;
        Log(byAction, action);
        Log(byMouse, mouse);
        // Two rounds are needed to see a latching key go down and come up again; one click could
        // not tell it from a plain key.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(S_OK, Object(byAction.Control->Handle()).DoDefaultAction());
            zotest::PumpFor(100);
            RealClick(byMouse.Control->Handle());
            zotest::PumpFor(GetDoubleClickTime());  // two clicks, not a double click
        }
        // A latching key alternates between DataOn and DataOff, while a plain key fires DataOn at
        // each click.
        EXPECT_EQ(lock ? (Strings{"On", "Off"}) : (Strings{"On", "On"}), action.Entries) << "lock " << lock;
        EXPECT_EQ(mouse.Entries, action.Entries) << "lock " << lock;
    }
}

TEST_F(AccessibilityTest, LatchingKeyReportsCheckedStateAndItsChanges)
{
    TZOOvalKey& key = AddKey("OFF", true);
    HWND wnd = key.Control->Handle();
    Object o(wnd);
    EXPECT_EQ(S_OK, o.DoDefaultAction());
    // The recorded name is already the lock caption, so the key has changed its state and its name
    // before it raises the event.
    EXPECT_EQ((Strings{"OFF on"}), WaitTexts(EVENT_OBJECT_STATECHANGE, wnd, 1));
    EXPECT_TRUE(o.State() & STATE_SYSTEM_CHECKED);
    EXPECT_EQ("OFF on", o.Name());

    // A press that leaves the key without a release changes nothing.
    SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(26, 26));
    SendMessageW(wnd, WM_MOUSELEAVE, 0, 0);
    zotest::PumpFor(50);
    // The count is still 1 after the pumping, so neither the press nor the leave was reported as a
    // change.
    EXPECT_EQ(1u, Texts(EVENT_OBJECT_STATECHANGE, wnd).size());
    EXPECT_TRUE(o.State() & STATE_SYSTEM_CHECKED);

    RealClick(wnd);
    // The second event carries the plain caption again, which shows the key was released by the
    // click and not latched a second time.
    EXPECT_EQ((Strings{"OFF on", "OFF"}), WaitTexts(EVENT_OBJECT_STATECHANGE, wnd, 2));
    EXPECT_FALSE(o.State() & STATE_SYSTEM_CHECKED);
}

TEST_F(AccessibilityTest, RadioNeighbourReleasedByAPressReportsItsChange)
{
    TZOOvalKey& first = AddKey("1", true, true);
    TZOOvalKey& second = AddKey("2", true, true);
    // A key outside the radio group, there to show that a press among its neighbours does not
    // touch it.
    TZOOvalKey& plain = AddKey("P", false);
    HWND a = first.Control->Handle(), b = second.Control->Handle();
    EXPECT_EQ(S_OK, Object(a).DoDefaultAction());
    WaitTexts(EVENT_OBJECT_STATECHANGE, a, 1);
    EXPECT_TRUE(Object(a).State() & STATE_SYSTEM_CHECKED);

    EXPECT_EQ(S_OK, Object(b).DoDefaultAction());
    WaitTexts(EVENT_OBJECT_STATECHANGE, b, 1);
    // The first event comes from its own press, the second from the press of b, though nothing
    // acted on a directly.
    EXPECT_EQ(2u, Texts(EVENT_OBJECT_STATECHANGE, a).size()) << "latched, then released by its neighbour";
    EXPECT_FALSE(Object(a).State() & STATE_SYSTEM_CHECKED);
    EXPECT_TRUE(Object(b).State() & STATE_SYSTEM_CHECKED);

    // Pressing the latched radio key again leaves it latched: no change to report.
    EXPECT_EQ(S_OK, Object(b).DoDefaultAction());
    zotest::PumpFor(150);
    // Still the one event from the first press, even after 150 ms in which another could have
    // arrived.
    EXPECT_EQ(1u, Texts(EVENT_OBJECT_STATECHANGE, b).size());
    EXPECT_TRUE(Object(b).State() & STATE_SYSTEM_CHECKED);
    EXPECT_TRUE(Texts(EVENT_OBJECT_STATECHANGE, plain.Control->Handle()).empty());
}

TEST_F(AccessibilityTest, DisabledKeyIgnoresTheDefaultAction)
{
    TZOOvalKey& key = AddKey("OFF", true);
    ClickLog log;
    Log(key, log);
    key.Control->SetEnabled(false);
    Object o(key.Control->Handle());
    EXPECT_TRUE(o.State() & STATE_SYSTEM_UNAVAILABLE);
    // The returned code is not checked; what counts is that no click fires and the key does not
    // latch.
    o.DoDefaultAction();
    zotest::PumpFor(100);
    EXPECT_TRUE(log.Entries.empty());
    EXPECT_FALSE(o.State() & STATE_SYSTEM_CHECKED);
}

// A client may keep an object after the control has gone.
TEST_F(AccessibilityTest, ObjectOutlivingItsControlAnswersWithoutIt)
{
    TZOOvalKey& key = AddKey("Gone", true);
    Object o(key.Control->Handle());
    EXPECT_EQ("Gone", o.Name());
    // Destroys the key and its window while o still holds its reference to the accessible object.
    Elements.clear();
    zotest::PumpPending();
    // The test leaves open what the object answers now; it must only stop giving the name and role
    // of the destroyed key.
    EXPECT_NE("Gone", o.Name());
    EXPECT_NE(ROLE_SYSTEM_CHECKBUTTON, o.Role());
    // Must return without reaching the destroyed key; the pumping then runs whatever the call may
    // have posted.
    o.DoDefaultAction();
    zotest::PumpPending();
}

TEST_F(AccessibilityTest, OtherObjectsOfTheWindowStayTheSystemsOwn)
{
    TZOOvalKey& key = AddKey("Go", false);
    // Asks for the window object instead of the client object, and this one must not take over the
    // key's role or name.
    Object window(key.Control->Handle(), OBJID_WINDOW);
    ASSERT_TRUE(window);
    EXPECT_NE(ROLE_SYSTEM_PUSHBUTTON, window.Role());
    EXPECT_NE("Go", window.Name());
}

// ---------------------------------------------------------------- fader

TEST_F(AccessibilityTest, FaderNameFollowsTheFullyShownText)
{
    // The third text holds a backslash followed by a t, two characters, which the fader shows as
    // one tab; the name must contain the tab.
    TZOTextFader& fader = AddFader("Кнопки\r\nручки\r\nпри\\tборы", 25, 40);
    HWND wnd = fader.Control->Handle();
    Object o(wnd);
    EXPECT_EQ(ROLE_SYSTEM_STATICTEXT, o.Role());
    // Nothing has been fully shown yet, so the name is empty and not the first text.
    EXPECT_EQ("", o.Name());
    // Waiting for a fourth event proves that the texts start again from the first. The limit is
    // 5000 ms because each one has to fade in and hold.
    EXPECT_EQ((Strings{"Кнопки", "ручки", "при\tборы", "Кнопки"}), WaitTexts(EVENT_OBJECT_NAMECHANGE, wnd, 4, 5000));
    // While the next text fades in, the name stays the last one fully shown.
    zotest::PumpUntil([&] { return fader.FadePos > 0 && fader.FadePos < 100; });
    // PreviousText is the text that was complete before the fade now under way.
    EXPECT_EQ(fader.PreviousText, o.Name());
}

TEST_F(AccessibilityTest, FaderStoppedMidFadeNamesTheTextItNowShows)
{
    // A step of 5 in place of 25 makes the fade slower, which leaves time to click in the middle
    // of it.
    TZOTextFader& fader = AddFader("A\r\nB", 5, 2000, true);
    HWND wnd = fader.Control->Handle();
    ASSERT_TRUE(zotest::PumpUntil([&] { return fader.FadePos > 0 && fader.FadePos < 100; }));
    EXPECT_EQ("", Object(wnd).Name());
    RealClick(wnd);
    // The fade never finished, so this event comes from the stop itself: the text standing there
    // becomes the name.
    EXPECT_EQ((Strings{"A"}), WaitTexts(EVENT_OBJECT_NAMECHANGE, wnd, 1));
    EXPECT_EQ("A", Object(wnd).Name());
}

// ---------------------------------------------------------------- colour list box

// The screen position of a row's centre, scrolled into view.
POINT RowCentre(HWND list, int row)
{
    // Scroll first: the rectangle read below depends on the scroll position. Row numbers here
    // start at 0, unlike child ids.
    ListView_EnsureVisible(list, row, FALSE);
    RECT r{};
    ListView_GetItemRect(list, row, &r, LVIR_LABEL);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    return p;
}

// Sends the press and release directly to the list, so the real cursor does not matter. The down
// message is a parameter so that the same helper can send the second half of a double click.
void SendClick(HWND list, UINT down, WPARAM keys, POINT screen)
{
    // RowCentre returns screen coordinates, but mouse messages carry client ones.
    ScreenToClient(list, &screen);
    const LPARAM at = MAKELPARAM(screen.x, screen.y);
    SendMessageW(list, down, keys | MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, keys, at);
    zotest::PumpPending();
}

TEST_F(AccessibilityTest, ColourListRowsReadAsTheirColourNames)
{
    TZOColorListBox& list = AddColourList(true);
    const HWND wnd = list.Control->Handle();
    Object o(wnd);
    ASSERT_TRUE(o);
    EXPECT_EQ(ROLE_SYSTEM_LIST, o.Role());
    // Child 1 is row 0, so the last standard row has the id StandardColorCount itself.
    EXPECT_EQ("Black", o.Name(1));
    EXPECT_EQ("WindowText", o.Name(StandardColorCount));

    const POINT navy = RowCentre(wnd, 4);
    ASSERT_EQ("Navy", list.RowCaption(4));
    // A double click reaches a window as down, up, double-click, up, which these two calls
    // reproduce.
    SendClick(wnd, WM_LBUTTONDOWN, 0, navy);
    SendClick(wnd, WM_LBUTTONDBLCLK, 0, navy);
    ASSERT_EQ(StandardColorCount + 1, list.RowCount()) << "the double click remembered Navy";
    // The remembered colour is inserted at the top and moves the others down by one, so Black
    // changes from child 1 to child 2.
    EXPECT_EQ("-History Navy", o.Name(1));
    EXPECT_EQ("Black", o.Name(2));

    LONG count = 0;
    EXPECT_EQ(S_OK, o->get_accChildCount(&count));
    ASSERT_EQ(list.RowCount(), count);
    // Samples the history row, the first standard row, a middle row and the last; with 48 rows
    // these are 0, 1, 24 and 47.
    for (int row : {0, 1, static_cast<int>(count / 2), static_cast<int>(count - 1)}) {
        EXPECT_EQ(list.RowCaption(row), o.Name(row + 1)) << "row " << row;
        EXPECT_EQ(ROLE_SYSTEM_LISTITEM, o.Role(row + 1)) << "row " << row;
        // Starts as a non-null dummy, so the null check below passes only if get_accChild really
        // clears the pointer.
        IDispatch* element = reinterpret_cast<IDispatch*>(1);
        EXPECT_EQ(S_FALSE, o->get_accChild(ClientObject::Child(row + 1), &element)) << "row " << row;
        EXPECT_EQ(nullptr, element) << "rows are simple elements";
    }
    // One id past the end and one negative: both must fail and not fall back to the list or its
    // nearest row.
    for (long id : {count + 1, -1L}) {
        EXPECT_EQ("<failed>", o.Name(id)) << id;
        EXPECT_EQ(-1, o.Role(id)) << id;
    }

    // A client that enumerates the children gets the rows, not the view's header.
    std::vector<VARIANT> children(count + 1);
    LONG got = 0;
    EXPECT_EQ(S_OK, AccessibleChildren(o.Get(), 0, count, children.data(), &got));
    // Fatal on purpose, because the loop below reads got entries of the array.
    ASSERT_EQ(count, got);
    for (LONG i = 0; i < got; ++i) {
        ASSERT_EQ(VT_I4, children[i].vt) << i;
        EXPECT_EQ(i + 1, children[i].lVal);
    }
}

TEST_F(AccessibilityTest, ColourListRowsSitWhereTheViewDrawsThem)
{
    TZOColorListBox& list = AddColourList();
    const HWND wnd = list.Control->Handle();
    const long last = StandardColorCount;
    Object o(wnd);
    ASSERT_TRUE(o);

    struct Step {
        LONG Dir, From, To;  // To 0: no element there
    };
    // Both ends are covered: from child 1 backwards and from the last child forwards there is
    // nothing, which To 0 stands for.
    const Step steps[] = {
        {NAVDIR_FIRSTCHILD, CHILDID_SELF, 1}, {NAVDIR_LASTCHILD, CHILDID_SELF, last}, {NAVDIR_NEXT, 1, 2},
        {NAVDIR_PREVIOUS, 2, 1},              {NAVDIR_PREVIOUS, 1, 0},                {NAVDIR_NEXT, last, 0},
    };
    for (const Step& step : steps) {
        VARIANT to;
        VariantInit(&to);
        const HRESULT hr = o->accNavigate(step.Dir, ClientObject::Child(step.From), &to);
        // Stepping off an end is no error: the call returns S_FALSE and leaves the result
        // VT_EMPTY.
        EXPECT_EQ(step.To ? S_OK : S_FALSE, hr) << step.Dir << " from " << step.From;
        EXPECT_EQ(step.To ? VT_I4 : VT_EMPTY, to.vt) << step.Dir << " from " << step.From;
        if (to.vt == VT_I4) {
            EXPECT_EQ(step.To, to.lVal) << step.Dir << " from " << step.From;
        }
    }

    // Scrolling moves the rows, their places and which of them are on screen.
    for (long shown : {1L, last}) {
        ListView_EnsureVisible(wnd, shown - 1, FALSE);
        // The list is taller than its view, so bringing one end into sight pushes the other end
        // out.
        const long hidden = shown == 1 ? last : 1;
        EXPECT_FALSE(o.State(shown) & STATE_SYSTEM_OFFSCREEN) << shown;
        EXPECT_TRUE(o.State(hidden) & STATE_SYSTEM_OFFSCREEN) << hidden;
        LONG x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(S_OK, o->accLocation(&x, &y, &w, &h, ClientObject::Child(shown)));
        RECT r{};
        ListView_GetItemRect(wnd, shown - 1, &r, LVIR_BOUNDS);
        // Maps the rectangle as two points from client to screen coordinates, the system
        // accLocation uses.
        MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{x, y, x + w, y + h}));
        VARIANT at;
        VariantInit(&at);
        // The centre of the reported rectangle has to lead back to the same row, which ties hit
        // testing to the location.
        EXPECT_EQ(S_OK, o->accHitTest(x + w / 2, y + h / 2, &at));
        EXPECT_EQ(VT_I4, at.vt);
        EXPECT_EQ(shown, at.lVal);
    }
    // Beside a narrow column the point is in the view but on no row.
    ListView_SetColumnWidth(wnd, 0, 60);
    // With the column cut to 60, x = 100 lies to the right of the rows but still inside the list,
    // which is 160 wide.
    POINT beside{100, 5};
    ClientToScreen(wnd, &beside);
    VARIANT at;
    VariantInit(&at);
    EXPECT_EQ(S_OK, o->accHitTest(beside.x, beside.y, &at));
    EXPECT_EQ(VT_I4, at.vt);
    EXPECT_EQ(CHILDID_SELF, at.lVal);
}

// Focus and selection as a reader follows them: through the object, the keys
// and the mouse, with one event per move for the row it moved to.
TEST_F(AccessibilityTest, ColourListFocusAndSelectionFollowTheKeysWithRowEvents)
{
    TZOColorListBox& list = AddColourList();
    const HWND wnd = list.Control->Handle();
    Object o(wnd);
    ASSERT_TRUE(o);
    // Builds the expected text from a row number: row(2) gives "3 " and the caption of row 2,
    // because child ids are one higher.
    const auto row = [&](int r) { return std::to_string(r + 1) + " " + list.RowCaption(r); };
    // Returns -1 for a variant that holds no child id, such as an empty one, so a comparison with
    // a row id fails cleanly.
    const auto id = [&](const VARIANT& v) { return v.vt == VT_I4 ? v.lVal : -1; };

    EXPECT_EQ(S_OK, o->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, ClientObject::Child(3)));
    EXPECT_EQ((Strings{"focus " + row(2), "selection " + row(2)}), WaitChildEvents(wnd, 2));
    EXPECT_EQ(wnd, GetFocus());
    EXPECT_EQ(2, list.SelectedRow());

    // Cleared before each action, so the next wait counts only the events that this action causes.
    Events.clear();
    SendMessageW(wnd, WM_KEYDOWN, VK_DOWN, 1);
    // The high bits of lParam mark a key that was down before and is now released, as in a real
    // key-up message.
    SendMessageW(wnd, WM_KEYUP, VK_DOWN, 0xC0000001);
    EXPECT_EQ((Strings{"focus " + row(3), "selection " + row(3)}), WaitChildEvents(wnd, 2));
    EXPECT_EQ(3, list.SelectedRow());
    const long both = STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
    EXPECT_EQ(both, o.State(4) & both);
    // Child 3 is the row just left; it must lose both flags while remaining selectable.
    EXPECT_EQ(0, o.State(3) & both);
    EXPECT_TRUE(o.State(3) & STATE_SYSTEM_SELECTABLE);
    VARIANT focus, selection;
    VariantInit(&focus);
    VariantInit(&selection);
    EXPECT_EQ(S_OK, o->get_accFocus(&focus));
    EXPECT_EQ(4, id(focus));
    EXPECT_EQ(S_OK, o->get_accSelection(&selection));
    EXPECT_EQ(4, id(selection));

    // A control-click adds a row: the selection is no longer one row.
    Events.clear();
    SendClick(wnd, WM_LBUTTONDOWN, MK_CONTROL, RowCentre(wnd, 6));
    // The control-click focuses row 6 and selects it beside row 3. The change is reported on the
    // list itself, and as the list has no name, the text ends after "0 ".
    EXPECT_EQ((Strings{"focus " + row(6), "within 0 "}), WaitChildEvents(wnd, 2));
    VariantInit(&selection);
    ASSERT_EQ(S_OK, o->get_accSelection(&selection));
    // Two selected rows do not fit in one id, so the answer is an enumerator and not VT_I4.
    ASSERT_EQ(VT_UNKNOWN, selection.vt);
    IEnumVARIANT* rows = nullptr;
    ASSERT_EQ(S_OK, selection.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&rows)));
    VARIANT ids[3];
    ULONG fetched = 0;
    // Three are requested but two exist: S_FALSE with a count of 2 proves there is no third row.
    EXPECT_EQ(S_FALSE, rows->Next(3, ids, &fetched));
    ASSERT_EQ(2u, fetched);
    EXPECT_EQ((std::vector<long>{4, 7}), (std::vector<long>{id(ids[0]), id(ids[1])}));
    rows->Release();
    // Releases the reference held by the variant; the one from QueryInterface was released
    // separately above.
    VariantClear(&selection);

    // Away from the view its rows keep their selection but not the focus.
    Events.clear();
    Form->SetFocus();
    zotest::PumpFor(50);
    // Of the two flags only the selection is left, because the list no longer has the keyboard
    // focus.
    EXPECT_EQ(STATE_SYSTEM_SELECTED, o.State(7) & both);
    VariantInit(&focus);
    o->get_accFocus(&focus);
    EXPECT_NE(7, id(focus));
    EXPECT_TRUE(ChildEvents(wnd).empty());
    // SELFLAG_EXTENDSELECTION on its own is refused as an invalid argument.
    EXPECT_EQ(E_INVALIDARG, o->accSelect(SELFLAG_EXTENDSELECTION, ClientObject::Child(1)));
}

}  // namespace
