// The three key modes driven by real mouse input: what fires, what the key
// shows, and how radio keys of one parent release each other.
#include "KeyFixture.h"

using namespace ovaltest;

namespace {

using Strings = std::vector<std::string>;

// Clicks oval keys with real mouse input and compares three things: the data each key sent, its
// caption, and whether its painted ring looks up or down. The setup functions build on each other,
// since a radio key is a latching key with one more flag. A key's latched state is also read from
// the "LOCK" property of its window, which can differ from the picture while the key is disabled.
// Input is sent to the cursor position, so the pointer must be moved onto a key before a press.
void LatchingSetup(TZOOvalKey& key) {
    key.Lock = true;
    key.Caption = "OFF";
    key.LockCaption = "ON";
}

void RadioSetup(TZOOvalKey& key) {
    LatchingSetup(key);
    key.RadioButton = true;
}

// Reads 1 for a latched key and 0 for a released one.
uintptr_t LockOf(const TZOOvalKey& key) { return reinterpret_cast<uintptr_t>(GetPropA(Wnd(key), "LOCK")); }

// Whether the window carries a "LOCK" property at all (GetPropA answers 0 for
// both a missing property and the value 0).
BOOL CALLBACK FindLock(HWND, LPSTR name, HANDLE, ULONG_PTR found) {
    // A property may be named by an atom instead of a string. Such a name is no valid pointer, so
    // it must be ruled out before the string is built.
    if (!IS_INTRESOURCE(name) && std::string(name) == "LOCK") *reinterpret_cast<bool*>(found) = true;
    return TRUE;
}

bool HasLock(const TZOOvalKey& key) {
    bool found = false;
    EnumPropsExA(Wnd(key), FindLock, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

class PlainKey : public KeyTest {};

TEST_F(PlainKey, ClickFiresDataOnOnceAndKeepsCaption) {
    ClickLog log;
    TZOOvalKey& key = AddKey(Form(), 20, 20, [](TZOOvalKey& k) { k.Caption = "Go"; });
    // The log can be attached after Init, because onClick is first needed when the key is clicked.
    Log(key, log);
    Click(key);
    EXPECT_EQ(Strings{"On"}, log.Clicks);
    EXPECT_EQ("Go", key.Caption);
    EXPECT_TRUE(DrawnUp(key));
}

TEST_F(PlainKey, PressShowsDownAndLeavingPopsItUpWithoutEvent) {
    ClickLog log;
    TZOOvalKey& key = AddKey(Form(), 20, 20);
    Log(key, log);
    MoveTo(Wnd(key), 26, 26);
    Press();
    EXPECT_TRUE(DrawnDown(key));
    MoveAway();
    // The key may notice the departure late, so the picture is polled for up to two seconds while
    // messages are pumped.
    EXPECT_TRUE(zotest::PumpUntil([&] { return DrawnUp(key); }, 2000));
    Release();
    // Leaves time for a late click to arrive, as an empty log proves nothing before that.
    zotest::PumpFor(50);
    EXPECT_TRUE(log.Clicks.empty());
}

TEST_F(PlainKey, RightAndMiddleButtonsChangeNothing) {
    ClickLog log;
    TZOOvalKey& key = AddKey(Form(), 20, 20);
    Log(key, log);
    MoveTo(Wnd(key), 26, 26);
    for (DWORD button : {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_MIDDLEDOWN}) {
        Button(button);
        EXPECT_TRUE(DrawnUp(key)) << "after button down " << button;
        // Each up flag is twice its down flag: right is 0x08 and 0x10, middle is 0x20 and 0x40.
        Button(button << 1);  // the matching up flag
    }
    EXPECT_TRUE(log.Clicks.empty());
}

class LatchingKey : public KeyTest {};

// The first click latches the key, sends DataOn and shows LockCaption; the second undoes the
// latch, sends DataOff and brings the first caption back.
TEST_F(LatchingKey, ClicksToggleCaptionAndData) {
    ClickLog log;
    TZOOvalKey& key = AddKey(Form(), 20, 20, LatchingSetup);
    std::string seenCaption;
    Log(key, log);
    Click(key);
    EXPECT_EQ(Strings{"On"}, log.Clicks);
    EXPECT_EQ("ON", key.Caption);
    EXPECT_TRUE(DrawnDown(key));
    Click(key);
    EXPECT_EQ((Strings{"On", "Off"}), log.Clicks);
    EXPECT_EQ("OFF", key.Caption);
    EXPECT_TRUE(DrawnUp(key));
}

// Receivers see the key's own record: a change they make is sent next time.
struct Rewriter {
    void doClick(TData& data, uint16_t) { MakeString(data, AsString(data) + "+"); }
};

TEST_F(LatchingKey, ReceiverChangesWhatIsSentNextTime) {
    Rewriter rewriter;
    TZOOvalKey& key = AddKey(Form(), 20, 20, LatchingSetup);
    key.onClick = BindPoint(0, Bind<&Rewriter::doClick>(&rewriter));
    Click(key);
    // The two clicks send different records, so each one gains a single plus sign.
    Click(key);
    EXPECT_EQ("On+", AsString(key.DataOn));
    EXPECT_EQ("Off+", AsString(key.DataOff));
}

TEST_F(LatchingKey, StaysDownWhenThePointerLeaves) {
    TZOOvalKey& key = AddKey(Form(), 20, 20, LatchingSetup);
    Click(key);
    MoveAway();
    // A plain key pops up once the pointer has left; the wait gives a latched key the time to do
    // so wrongly.
    zotest::PumpFor(300);
    EXPECT_TRUE(DrawnDown(key));
}

TEST_F(LatchingKey, ReleaseOverLatchedKeyTogglesWhereverThePressWas) {
    ClickLog log;
    TZOOvalKey& key = AddKey(Form(), 20, 20, LatchingSetup);
    Log(key, log);
    Click(key);
    MoveAway();
    // This press lands on the bare form. The release over the key is enough to send "Off", since
    // the key is already latched.
    Press();
    MoveTo(Wnd(key), 26, 26);
    Release();
    EXPECT_EQ((Strings{"On", "Off"}), log.Clicks);
}

TEST_F(LatchingKey, DownStartsLatchedShowingCaption) {
    ClickLog log;
    TZOOvalKey& key = AddKey(Form(), 20, 20, [](TZOOvalKey& k) {
        LatchingSetup(k);
        // A key that starts latched keeps Caption, here "OFF", rather than taking LockCaption, and
        // its first click sends DataOff.
        k.Down = true;
    });
    Log(key, log);
    EXPECT_TRUE(DrawnDown(key));
    EXPECT_EQ("OFF", key.Caption);
    EXPECT_EQ(1u, LockOf(key));
    Click(key);
    EXPECT_EQ(Strings{"Off"}, log.Clicks);
    EXPECT_TRUE(DrawnUp(key));
}

// Down counts only together with Lock, which is left unset here.
TEST_F(LatchingKey, DownWithoutLockStartsUp) {
    TZOOvalKey& key = AddKey(Form(), 20, 20, [](TZOOvalKey& k) { k.Down = true; });
    EXPECT_TRUE(DrawnUp(key));
}

class RadioKeys : public KeyTest {
protected:
    void SetUp() override {
        KeyTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            // The address stays good while more keys are added, because the fixture holds each key
            // through its own unique_ptr. Keys 52 wide at a pitch of 60 leave gaps of 8.
            keys[i] = &AddKey(Form(), 20 + 60 * i, 20, RadioSetup);
            Log(*keys[i], logs[i]);
        }
    }
    // Judged by the painted rings, so it can be checked apart from the LOCK values.
    std::vector<bool> Down() {
        std::vector<bool> down;
        for (TZOOvalKey* key : keys) down.push_back(DrawnDown(*key));
        return down;
    }
    TZOOvalKey* keys[3] = {};
    ClickLog logs[3];
};

// The released key sends no "Off" and does not swap its caption, so afterwards it is drawn up but
// still reads "ON".
TEST_F(RadioKeys, PressingOneReleasesTheOthersSilently) {
    Click(*keys[0]);
    Click(*keys[1]);
    EXPECT_EQ((std::vector<bool>{false, true, false}), Down());
    EXPECT_EQ(Strings{"On"}, logs[0].Clicks);
    EXPECT_EQ(Strings{"On"}, logs[1].Clicks);
    EXPECT_TRUE(logs[2].Clicks.empty());
    EXPECT_EQ("ON", keys[0]->Caption) << "a key released by a neighbour keeps its caption";
    EXPECT_EQ((std::vector<uintptr_t>{0, 1, 0}), (std::vector<uintptr_t>{LockOf(*keys[0]), LockOf(*keys[1]),
                                                                         LockOf(*keys[2])}));
}

// The group is released by the press, before the button comes up again.
TEST_F(RadioKeys, NeighbourShowsReleasedAsSoonAsTheOtherIsPressed) {
    Click(*keys[0]);
    MoveTo(Wnd(*keys[1]), 26, 26);
    Press();
    EXPECT_EQ((std::vector<bool>{false, true, false}), Down());
    Release();
}

// A second click swaps data and caption as on a latching key, yet the key stays drawn down, so the
// group keeps its pressed key.
TEST_F(RadioKeys, ClickingTheLatchedKeySendsDataOffButItStaysDown) {
    Click(*keys[0]);
    Click(*keys[0]);
    EXPECT_EQ((Strings{"On", "Off"}), logs[0].Clicks);
    EXPECT_EQ("OFF", keys[0]->Caption);
    EXPECT_TRUE(DrawnDown(*keys[0]));
}

TEST_F(RadioKeys, DisabledKeyIsNotSynchronisedUntilEnabled) {
    Click(*keys[0]);
    keys[0]->Control->SetEnabled(false);
    Click(*keys[1]);
    // The property is cleared at once, but the picture of the disabled key stays down until it is
    // enabled again.
    EXPECT_EQ(0u, LockOf(*keys[0]));
    EXPECT_TRUE(DrawnDown(*keys[0]));
    keys[0]->Control->SetEnabled(true);
    EXPECT_TRUE(DrawnUp(*keys[0]));
}

TEST_F(RadioKeys, GroupsOnOtherParentsAreNotTouched) {
    // The panel is the other key's parent, which puts that key in a separate group although both
    // sit on the same form.
    zo::Control* panel = AddPanel(20, 120, 200, 80);
    TZOOvalKey& other = AddKey(panel, 10, 10, RadioSetup);
    ClickLog otherLog;
    Log(other, otherLog);
    Click(other);
    Click(*keys[0]);
    EXPECT_TRUE(DrawnDown(other));
    EXPECT_EQ(1u, LockOf(other));
    EXPECT_EQ(Strings{"On"}, otherLog.Clicks);
}

// LOCK is written to plain keys too. HasLock is needed to see it, because LockOf answers 0 both
// before and after.
TEST_F(RadioKeys, PlainKeyOnTheSameParentGetsLockWrittenWithoutVisibleChange) {
    TZOOvalKey& plain = AddKey(Form(), 20, 120, [](TZOOvalKey& k) { k.Caption = "P"; });
    EXPECT_FALSE(HasLock(plain));
    const zotest::WindowPixels before(Wnd(plain));
    int paints = 0;
    auto paint = plain.Control->OnPaint;
    // Counts the paint calls and passes them on to the original handler, so the key still draws
    // itself.
    plain.Control->OnPaint = [&paints, paint](zo::Control& c, HDC dc) {
        ++paints;
        paint(c, dc);
    };
    Click(*keys[2]);
    EXPECT_GE(paints, 1) << "the group release repaints every oval key on the parent";
    // The wrapper refers to the local counter, so it must be taken off before the test ends.
    plain.Control->OnPaint = paint;
    EXPECT_TRUE(HasLock(plain));
    EXPECT_EQ(0u, LockOf(plain));
    const zotest::WindowPixels after(Wnd(plain));
    int changed = 0;
    for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 52; ++x) changed += before.At(x, y) != after.At(x, y);
    EXPECT_EQ(0, changed);
}
