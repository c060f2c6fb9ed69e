// The window element base with real windows and real messages: anchors,
// constraints, size filters, mouse button numbers, keystrokes, tab stops, hints.

#include "WinFixture.h"
#include "common/Pump.h"
#include "windows/zoWinGDIPSplitter.h"

namespace {

using WinTest = FormTest;

struct AnchorCase {
    const char* name;
    uint8_t left, top, right, bottom;
    RECT expected;  // child bounds after the form grew by 100 x 60
};

TEST_F(WinTest, AnchorsFollowTheParentsNewSize)
{
    // The first row gives the start, 10, 20 with a size of 100 x 50, in a form of 400 x 300. The
    // right gap is therefore 400 - 10 - 100 = 290 and the bottom gap 300 - 20 - 50 = 230. With
    // only the right anchor the left edge becomes 500 - 100 - 290 = 110; with only the bottom one
    // the top becomes 360 - 50 - 230 = 80.
    const AnchorCase cases[] = {
        {"left+top stay", 1, 1, 0, 0, {10, 20, 110, 70}},
        {"left+right stretch", 1, 1, 1, 0, {10, 20, 210, 70}},
        {"right only moves", 0, 1, 1, 0, {110, 20, 210, 70}},
        {"top+bottom stretch", 1, 1, 0, 1, {10, 20, 110, 130}},
        {"bottom only moves", 1, 0, 0, 1, {10, 80, 110, 130}},
        {"all four stretch", 1, 1, 1, 1, {10, 20, 210, 130}},
    };
    std::vector<TestWin*> children;
    for (const auto& c : cases) {
        TestWin* child = AddAnchoredChild(c.left, c.top, c.right, c.bottom);
        children.push_back(child);
    }
    // The children must be in place before the form grows, because their gaps are taken during
    // Init. WM_ZO_REANCHOR is sent and not posted, so the bounds can be checked at once.
    Form->Control->SetSize(500, 360);
    for (size_t i = 0; i < children.size(); ++i)
        ExpectRect(children[i]->Control, cases[i].expected, cases[i].name);
}

TEST_F(WinTest, ReanchorMessageEnforcesConstraints)
{
    // A limit of 0 is switched off, so the first four rows each test one limit alone. In the
    // first, 80 x 150 meets a maximum height of 100 and comes back as 80 x 100.
    struct Case {
        const char* name;
        int maxHeight, minHeight, maxWidth, minWidth;
        SIZE laidOut, expected;
    } cases[] = {
        {"max height", 100, 0, 0, 0, {80, 150}, {80, 100}},
        {"min height", 0, 40, 0, 0, {80, 10}, {80, 40}},
        {"max width", 0, 0, 60, 0, {90, 30}, {60, 30}},
        {"min width", 0, 0, 0, 50, {20, 30}, {50, 30}},
        {"none", 0, 0, 0, 0, {70, 170}, {70, 170}},
    };
    for (const auto& c : cases) {
        TestWin* child = AddChild(10, 10, 80, 50);
        // Given to the element only, so the platform lets a layout exceed them.
        child->MaxHeight = c.maxHeight;
        child->MinHeight = c.minHeight;
        child->MaxWidth = c.maxWidth;
        child->MinWidth = c.minWidth;
        const HWND wnd = child->Control->Handle();
        SetWindowPos(wnd, nullptr, 0, 0, c.laidOut.cx, c.laidOut.cy, SWP_NOMOVE | SWP_NOZORDER);
        SendMessageW(wnd, WM_ZO_REANCHOR, 0, 0);
        EXPECT_EQ(c.expected.cx, child->Control->Width()) << c.name;
        EXPECT_EQ(c.expected.cy, child->Control->Height()) << c.name;
    }
}

TEST_F(WinTest, SizeFiltersAdjustProposedChanges)
{
    TestWin* child = AddChild(10, 10, 80, 60);
    // The filter is asked about the change, not the new size: 100 - 60 offers 40, the answer 0
    // replaces it, and the height stays 60 + 0.
    Supplier freeze;
    freeze.Answer = 0;
    child->HeightFilter = freeze.Point();
    SetWindowPos(child->Control->Handle(), nullptr, 0, 0, 120, 100, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(60, child->Control->Height()) << "a filter answering 0 freezes the height";
    EXPECT_EQ(120, child->Control->Width()) << "the unwired width filter leaves the width alone";

    Supplier half;
    half.Halve = true;
    child->WidthFilter = half.Point();
    SetWindowPos(child->Control->Handle(), nullptr, 0, 0, 160, 60, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(140, child->Control->Width()) << "halving filter: 120 + 40 / 2";
}

TEST_F(WinTest, MouseButtonNumbersAndWheel)
{
    TestWin* child = AddChild(10, 10, 80, 60);
    Recorder rec;
    rec.Wire(child->onMouseDown, "down");
    rec.Wire(child->onMouseUp, "up");
    rec.Wire(child->onMouseMove, "move");
    rec.Wire(child->onMouseWheel, "wheel");
    rec.Wire(child->onDblClick, "dbl");
    const HWND wnd = child->Control->Handle();
    const LPARAM at = MAKELPARAM(5, 6);
    SendMessageW(wnd, WM_RBUTTONDOWN, MK_RBUTTON, at);
    SendMessageW(wnd, WM_MOUSEMOVE, MK_RBUTTON, at);
    SendMessageW(wnd, WM_RBUTTONUP, 0, at);
    SendMessageW(wnd, WM_MBUTTONDOWN, MK_MBUTTON, at);
    SendMessageW(wnd, WM_MOUSEMOVE, MK_MBUTTON, at);
    SendMessageW(wnd, WM_MBUTTONUP, 0, at);
    SendMessageW(wnd, WM_MOUSEMOVE, 0, at);
    SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at);
    // The press before this left MK_LBUTTON | MK_SHIFT behind, which matches no single button, so
    // this move gives -1. It stores plain MK_LBUTTON in turn, and the identical move after it
    // gives 0.
    SendMessageW(wnd, WM_MOUSEMOVE, MK_LBUTTON, at);
    SendMessageW(wnd, WM_MOUSEMOVE, MK_LBUTTON, at);
    SendMessageW(wnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages sent here.
    // Converting 5, 6 to the screen lets the check on LastPos show that the wheel position comes
    // back in client coordinates.
    POINT screen{5, 6};
    ClientToScreen(wnd, &screen);
    SendMessageW(wnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-WHEEL_DELTA)),
                 MAKELPARAM(screen.x, screen.y));
    // A move reports the button of the previous event's flags: exactly one
    // button gives its number, Shift+left (or nothing) gives -1.
    EXPECT_EQ("down:1 move:1 up:1 down:2 move:2 up:2 move:-1 down:0 move:-1 move:0 dbl:0 wheel:-120",
              Join(rec.Events));
    EXPECT_EQ(MAKELONG(5, 6), static_cast<LONG>(child->LastPos));
    EXPECT_EQ(static_cast<uint32_t>(MK_CONTROL), child->LastShift);
}

TEST_F(WinTest, MouseCaptureFollowsTheButton)
{
    TestWin* child = AddChild(10, 10, 80, 60);
    child->MouseCapture = true;
    const HWND wnd = child->Control->Handle();
    SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_EQ(wnd, GetCapture());
    SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(WinTest, FormSeesKeysBeforeItsChild)
{
    TestWin* child = AddChild(10, 10, 80, 60);
    Recorder rec;
    rec.Wire(Form->onKeyDown, "form-down");
    rec.Wire(child->onKeyDown, "child-down");
    rec.Wire(Form->onKeyUp, "form-up");
    rec.Wire(child->onKeyUp, "child-up");
    // Both messages go to the child's window; the form hears of them only because HandleKey calls
    // the parent control's hook first. 65 is the virtual key code of A.
    const HWND wnd = child->Control->Handle();
    SendMessageW(wnd, WM_KEYDOWN, 'A', 1);
    SendMessageW(wnd, WM_KEYUP, 'A', 0xC0000001);
    EXPECT_EQ("form-down:65 child-down:65 form-up:65 child-up:65", Join(rec.Events));

    rec.Events.clear();
    child->KeysToParent = false;
    SendMessageW(wnd, WM_KEYDOWN, 'B', 1);
    EXPECT_EQ("child-down:66", Join(rec.Events));
}

// Swallows every key-down before the child's own point fires.
class KeyEater : public TestWin {
public:
    using TestWin::TestWin;
    // Clearing the key without touching KeyState makes HandleKey set KeyState to 0. The base
    // method is not called, so onKeyDown does not fire either.
    void KeyDown(int& key) override { key = 0; }
};

TEST_F(WinTest, CharacterBeforeAnyKeyDownIsSwallowed)
{
    TestWin* child = AddChild(10, 10, 80, 60);
    Recorder rec;
    rec.Wire(child->onChar, "char");
    rec.Wire(child->onKeyDown, "down");
    const HWND wnd = child->Control->Handle();
    SendMessageW(wnd, WM_CHAR, 'x', 1);
    EXPECT_EQ("", Join(rec.Events)) << "no key-down seen yet";
    EXPECT_EQ(0, child->KeyState);

    // One key-down sets KeyState to -1, and HandleChar leaves it there, so the three characters
    // that follow are reported without a key-down of their own.
    SendMessageW(wnd, WM_KEYDOWN, 'Y', 1);
    SendMessageW(wnd, WM_CHAR, 'y', 1);
    SendMessageW(wnd, WM_CHAR, 'z', 1);
    SendMessageW(wnd, WM_CHAR, 0x0416, 1);  // Cyrillic Zhe, a single byte in code page 1251
    EXPECT_EQ("down:89 char:y char:z char:Ж", Join(rec.Events));
    EXPECT_EQ(-1, child->KeyState);

    // A key-down that a subclass ends with 0 rearms the swallowing.
    auto* eater = new KeyEater(Form->Control);
    eater->Left = 100;
    eater->Width = eater->Height = 20;
    eater->Init();
    Children.push_back(eater);
    Recorder eaten;
    eaten.Wire(eater->onChar, "char");
    SendMessageW(eater->Control->Handle(), WM_KEYDOWN, 'Q', 1);
    SendMessageW(eater->Control->Handle(), WM_CHAR, 'q', 1);
    EXPECT_EQ("", Join(eaten.Events));
    EXPECT_EQ(0, eater->KeyState);
}

TEST_F(WinTest, TabSkipsTabOrderMinusOne)
{
    // The last argument is the tab order. The child with 0 still counts as a stop, because Init
    // takes out only negative values.
    TestWin* first = AddChild(10, 10, 40, 20, 1);
    TestWin* skipped = AddChild(60, 10, 40, 20, -1);
    TestWin* third = AddChild(110, 10, 40, 20, 2);
    TestWin* fourth = AddChild(160, 10, 40, 20, 0);
    Form->Control->SetKeyboardTabulation(true);
    SetForegroundWindow(Form->Control->Handle());
    first->Control->SetFocus();
    std::vector<HWND> visited;
    // Three children are tab stops, so four Tabs are more than a full round. The checks below ask
    // only who was visited, not in which order.
    for (int i = 0; i < 4; ++i) {
        // Addressing the message to the focused window makes each Tab start from where the one
        // before it ended. SendMessageW would go straight to the window procedure, past the
        // application's HandleMessage.
        MSG msg{GetFocus(), WM_KEYDOWN, VK_TAB, 1, 0, {}};
        zo::Application::Current()->HandleMessage(msg);
        zotest::PumpPending();
        visited.push_back(GetFocus());
    }
    for (HWND wnd : visited)
        EXPECT_NE(skipped->Control->Handle(), wnd);
    EXPECT_NE(visited.end(), std::find(visited.begin(), visited.end(), third->Control->Handle()));
    EXPECT_NE(visited.end(), std::find(visited.begin(), visited.end(), fourth->Control->Handle()));
    EXPECT_FALSE(skipped->Control->TabStop());
}

TEST_F(WinTest, ElementIsFoundFromItsWindow)
{
    TestWin* child = AddChild(10, 10, 40, 20);
    EXPECT_EQ(child, TZOWin::FromWindow(child->Control->Handle()));
    EXPECT_EQ(child, GetPropA(child->Control->Handle(), "WINCTRL_"));
    EXPECT_EQ(child->Control, child->GetControlAccessor()());
}

TEST_F(WinTest, BandPlacementPublishesItsRecord)
{
    auto* band = new TestWin(Form->Control);
    // 2 is the one placement for which Init fills the band record, so it and the text must be set
    // first.
    band->Placement = 2;
    band->BandText = "Tools";
    band->Width = band->Height = 30;
    band->Init();
    Children.push_back(band);
    auto* record = static_cast<TBandRecord*>(GetPropA(band->Control->Handle(), "REBAR_"));
    // The window property holds the address of the element's own member, not a copy, so a reader
    // sees later changes and must not use it after the element is gone. The assertion is fatal
    // because the checks below dereference the pointer.
    ASSERT_EQ(&band->BandRecord, record);
    EXPECT_EQ(1u, record->Kind);
    EXPECT_EQ("Tools", record->Text);
    EXPECT_EQ(band->Control, record->Control);
}

TEST_F(WinTest, Ctl3DAndBorderStyleChooseTheEdges)
{
    // Init handles the sunken case in two steps: Ctl3D 0 first adds WS_EX_CLIENTEDGE, then a
    // border style from 1 to 4 replaces the extended style. Values 0, 1 thus end with no edge at
    // all, while 0, 0 keep the client edge.
    struct Case {
        const char* name;
        uint8_t ctl3d, borderStyle;
        DWORD exStyle;
        bool border;
    } cases[] = {
        {"sunken", 0, 0, WS_EX_CLIENTEDGE, false},
        {"flat", 1, 0, 0, true},
        {"default", 2, 0, 0, false},
        {"sunken, no edge", 0, 1, 0, false},
        {"sunken, static edge", 0, 2, WS_EX_STATICEDGE, false},
        {"sunken, dialog frame", 0, 3, WS_EX_DLGMODALFRAME, false},
        {"sunken, dialog + client", 0, 4, WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE, false},
        {"flat ignores border style", 1, 2, 0, true},
    };
    const DWORD edges = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME;
    for (const auto& c : cases) {
        auto* child = new TestWin(Form->Control);
        child->Ctl3D = c.ctl3d;
        child->BorderStyle = c.borderStyle;
        child->Width = child->Height = 30;
        child->Init();
        Children.push_back(child);
        const HWND wnd = child->Control->Handle();
        EXPECT_EQ(c.exStyle, static_cast<DWORD>(GetWindowLongW(wnd, GWL_EXSTYLE)) & edges) << c.name;
        EXPECT_EQ(c.border, (GetWindowLongW(wnd, GWL_STYLE) & WS_BORDER) != 0) << c.name;
    }
}

// A hint link that records its calls.
struct LinkLog {
    std::vector<std::string> Calls;
    THintLink Link;
    // Both lambdas capture this, so a LinkLog must stay where it was built: a copy would still
    // write to the Calls of the first object.
    LinkLog()
    {
        Link.Add = [this](zo::Control*, const std::string& text) {
            Calls.push_back("add " + text);
            return uintptr_t{77};
        };
        Link.Remove = [this](uintptr_t handle) { Calls.push_back("remove " + std::to_string(handle)); };
    }
};

TEST_F(WinTest, HintRegistersWithTheManagerAndIsRemovedOnDestruction)
{
    LinkLog manager;
    // The link is process-wide, so the former one is kept and put back for the tests that follow.
    THintLink* previous = GetHintLink();
    SetHintLink(&manager.Link);

    // An element with no hint text returns from AttachHint before the manager is asked. Its handle
    // stays 0, and the destructor then has nothing to remove.
    auto* silent = new TestWin(Form->Control);
    silent->Init();
    silent->AttachHint();
    EXPECT_EQ(0u, silent->HintHandle);
    delete silent;

    auto* hinted = new TestWin(Form->Control);
    hinted->Hint = "Кнопка";
    hinted->Init();
    hinted->AttachHint();
    EXPECT_EQ(77u, hinted->HintHandle);
    EXPECT_EQ(&manager.Link, hinted->HintLink);
    // The destructor calls Remove through the link the element stored, so manager must still exist
    // here.
    delete hinted;
    SetHintLink(previous);
    EXPECT_EQ("add Кнопка|remove 77", [&] {
        std::string s;
        for (const auto& c : manager.Calls)
            s += (s.empty() ? "" : "|") + c;
        return s;
    }());
}

TEST_F(WinTest, DoColorRecoloursTheControl)
{
    TestWin* child = AddChild(10, 10, 40, 20);
    TData color;
    MakeInteger(color, 0x0000FF);
    child->doColor(color, 0);
    EXPECT_EQ(0x0000FFu, child->Color);
    EXPECT_EQ(0x0000FFu, child->Control->Color());
}

TEST_F(WinTest, PlatformDestroyingTheWindowFirstIsRecorded)
{
    TestWin* child = AddChild(10, 10, 40, 20);
    // Destroying the window behind the element's back runs ControlGone. The flag keeps the
    // destructor from using a dead handle, while the Control object is still deleted by the
    // element.
    DestroyWindow(child->Control->Handle());
    EXPECT_TRUE(child->ControlDestroyed);
}

}  // namespace

namespace {

TEST_F(WinTest, AlignedElementCreatesItsSplitter)
{
    // A splitter needs both SplitterOn 1 and an Align other than 0; the second and third rows each
    // lack one of them.
    struct Case {
        uint8_t splitterOn, align;
        bool created;
    } cases[] = {{1, 2, true}, {1, 0, false}, {0, 3, false}};
    for (const auto& c : cases) {
        auto* child = new TestWin(Form->Control);
        child->Width = child->Height = 40;
        child->Align = c.align;
        child->SplitterOn = c.splitterOn;
        child->SplitterSize = 6;
        child->SplitterStyle = 1;
        child->SplitterMinPrev = 20;
        child->Init();
        Children.push_back(child);
        ASSERT_EQ(c.created, child->Splitter != nullptr) << int(c.splitterOn) << "/" << int(c.align);
        if (c.created) {
            EXPECT_EQ(Form->Control, child->Splitter->HostParent);
            EXPECT_EQ(c.align, child->Splitter->BarAlign);
            EXPECT_EQ(6, child->Splitter->Thickness);
            EXPECT_EQ(1, child->Splitter->GripStyle);
            EXPECT_EQ(20, child->Splitter->MinPrev);
        }
    }
}

}  // namespace
