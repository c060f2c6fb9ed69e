// The main form element: close procedure and CloseQuery, frame styles,
// transparency, move events, following forms and position keeping.

#include "WinFixture.h"
#include "common/PixelReader.h"
#include "common/Pump.h"
#include "platform/CommandLine.h"

#include <fstream>

namespace {

using MainFormTest = FormTest;

TEST_F(MainFormTest, CloseQueryRefusesOnlyTheUserClose)
{
    Supplier refuse;
    refuse.Answer = 1;
    Form->CloseQuery = refuse.Point();
    // The recorder dies with the test body, while the form lives on until TearDown, which turns
    // dispatch off before it frees anything.
    Recorder rec;
    rec.Wire(Form->onClose, "close");
    const HWND wnd = Form->Control->Handle();

    // With lParam 0 the close asks CloseQuery; the answer 1 refuses it, so onClose does not fire
    // and the form stays visible.
    SendMessageW(wnd, WM_CLOSE, 0, 0);
    EXPECT_EQ("", Join(rec.Events));
    EXPECT_FALSE(zo::Application::Current()->Terminated());
    EXPECT_TRUE(IsWindowVisible(wnd));

    // With lParam 1 the same refusing supplier no longer stops the close.
    SendMessageW(wnd, WM_CLOSE, 0, 1);
    // Events are recorded as name:value, so nothing after the colon means that the event's data
    // reads as an empty string.
    EXPECT_EQ("close:", Join(rec.Events));
    EXPECT_TRUE(zo::Application::Current()->Terminated());
}

TEST_F(MainFormTest, ClosingTheApplicationsFormEndsDispatch)
{
    Recorder rec;
    rec.Wire(Form->onClose, "close");
    rec.Wire(Form->onMove, "move");
    rec.Wire(Form->onHide, "hide");
    rec.Wire(Form->onDeactivate, "deactivate");
    TestWin* child = AddChild(10, 10, 40, 20);
    rec.Wire(child->onKillFocus, "killfocus");
    const HWND wnd = Form->Control->Handle();

    SendMessageW(wnd, WM_CLOSE, 0, 0);
    // A second close, a move, a hide and a deactivation follow. Each has a wired point, yet the
    // first close must remain the only entry.
    SendMessageW(wnd, WM_CLOSE, 0, 0);
    Form->Control->SetPosition(30, 40);
    Form->Control->SetVisible(false);
    SendMessageW(wnd, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ("close:", Join(rec.Events));
}

TEST_F(MainFormTest, SecondaryFormCloseHidesItAndClosesItsChildForms)
{
    auto* second = new TZOMainForm(Form->Control);
    SetupForm(*second, 50, 50, 200, 150);
    second->Init();
    Children.push_back(second);
    auto* third = new TZOMainForm(second->Control);
    SetupForm(*third, 60, 60, 100, 100);
    third->Init();
    // Children are freed from the back, so the third form goes before the second, whose control is
    // its parent.
    Children.push_back(third);
    Supplier refuse;
    refuse.Answer = 1;
    third->CloseQuery = refuse.Point();
    second->Control->SetVisible(true);
    third->Control->SetVisible(true);

    EXPECT_FALSE(second->OwnsApplication);
    SendMessageW(second->Control->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(second->Control->Handle()));
    EXPECT_FALSE(IsWindowVisible(third->Control->Handle())) << "its child form's close query is skipped";
    // Closing a secondary form only hides it: its window handle stays valid and the application
    // goes on running.
    EXPECT_TRUE(IsWindow(second->Control->Handle()));
    EXPECT_FALSE(zo::Application::Current()->Terminated());
}

TEST_F(MainFormTest, FrameStyleTable)
{
    struct Case {
        int n;
        DWORD style, exStyle;
    } cases[] = {
        {0, 0, 0},
        {1, WS_CAPTION | WS_MINIMIZEBOX, 0},
        {2, WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0},
        {3, WS_CAPTION, WS_EX_WINDOWEDGE},
        {4, WS_CAPTION, WS_EX_TOOLWINDOW},
        {5, WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW},
        {6, 0, WS_EX_DLGMODALFRAME},
        {7, WS_THICKFRAME, WS_EX_TOOLWINDOW},
        {8, 0, WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE},
        {9, WS_THICKFRAME, WS_EX_CLIENTEDGE},
    };
    // WS_CAPTION is made of WS_BORDER and WS_DLGFRAME, so the rows with style 0 also require that
    // neither of these two is set.
    const DWORD styleMask = WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // Wine adds the window edge to framed windows by itself, so only row 3's
    // own edge is checked.
    const DWORD exMask = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE;
    for (const auto& c : cases) {
        auto* form = new TZOMainForm(Form->Control);
        // Init is not called in this test: the styles are read from the window right after
        // SetFrameStyle.
        form->SetFrameStyle(c.n);
        const HWND wnd = form->Control->Handle();
        const DWORD style = GetWindowLongW(wnd, GWL_STYLE), exStyle = GetWindowLongW(wnd, GWL_EXSTYLE);
        EXPECT_EQ(c.style, style & styleMask) << "row " << c.n;
        EXPECT_EQ(c.exStyle & exMask, exStyle & exMask) << "row " << c.n;
        if (c.exStyle & WS_EX_WINDOWEDGE)
            EXPECT_TRUE(exStyle & WS_EX_WINDOWEDGE) << "row " << c.n;
        // The table ends at 9. A number beyond it must change nothing, so here the whole style
        // word is compared and not just the masked bits.
        form->SetFrameStyle(10);
        EXPECT_EQ(style, static_cast<DWORD>(GetWindowLongW(wnd, GWL_STYLE))) << "10 leaves row " << c.n;
        FreeForm(form);
    }
}

TEST_F(MainFormTest, FrameStyleZeroHasNoCaptionOrFrame)
{
    auto* bare = new TZOMainForm(Form->Control);
    SetupForm(*bare, 20, 20, 120, 80);
    bare->SetFrameStyle(0);
    bare->Init();
    Children.push_back(bare);
    const HWND wnd = bare->Control->Handle();
    RECT window, client;
    GetWindowRect(wnd, &window);
    GetClientRect(wnd, &client);
    EXPECT_EQ(0, GetWindowLongW(wnd, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME));
    // A client rectangle starts at 0, 0, so its right and bottom are its width and height. Being
    // equal to the window's size, they leave no room for a border.
    EXPECT_EQ(window.right - window.left, client.right);
    EXPECT_EQ(window.bottom - window.top, client.bottom);
}

TEST_F(MainFormTest, AlphaBlendMakesTheFormLayered)
{
    // 255 is fully opaque and needs no layering. 0 is fully transparent and still layered, so it
    // must not be taken for "not set".
    struct Case {
        uint8_t alpha;
        bool layered;
    } cases[] = {{128, true}, {255, false}, {0, true}};
    for (const auto& c : cases) {
        auto* form = new TZOMainForm(Form->Control);
        SetupForm(*form, 10, 10, 100, 100);
        form->AlphaBlend = c.alpha;
        form->Init();
        const HWND wnd = form->Control->Handle();
        EXPECT_EQ(c.layered, (GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0) << int(c.alpha);
        if (c.layered) {
            BYTE alpha = 0;
            DWORD flags = 0;
            // Windows answers this only once the attributes have been set with
            // SetLayeredWindowAttributes; the extended style alone is not enough.
            ASSERT_TRUE(GetLayeredWindowAttributes(wnd, nullptr, &alpha, &flags));
            EXPECT_EQ(c.alpha, alpha);
            EXPECT_TRUE(flags & LWA_ALPHA);
        }
        FreeForm(form);
    }
}

TEST_F(MainFormTest, MoveFiresOnMoveOnceAndMirrorsTheApplication)
{
    Recorder rec;
    rec.Wire(Form->onMove, "move");
    // Both coordinates change, from 100, 100 to 150, 120, but a single event is expected.
    Form->Control->SetPosition(150, 120);
    EXPECT_EQ("move:", Join(rec.Events));
    RECT app;
    GetWindowRect(zo::Application::Current()->Handle(), &app);
    EXPECT_EQ(150, app.left);
    EXPECT_EQ(120, app.top);
}

TEST_F(MainFormTest, ActivationEvents)
{
    Recorder rec;
    rec.Wire(Form->onActivate, "activate");
    rec.Wire(Form->onDeactivate, "deactivate");
    const HWND wnd = Form->Control->Handle();
    SendMessageW(wnd, WM_ACTIVATE, WA_ACTIVE, 0);
    // The low word holds the activation state and the high word the minimised flag, which makes
    // wParam 0x10000 here. Comparing the whole wParam with WA_INACTIVE, which is 0, would miss
    // this deactivation.
    SendMessageW(wnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);  // while minimised
    EXPECT_EQ("activate: deactivate:", Join(rec.Events));
}

TEST_F(MainFormTest, SecondaryFormFollowsANotifyingForm)
{
    Form->NotifyMoves = "yes";
    auto* follower = new TZOMainForm(Form->Control);
    SetupForm(*follower, 0, 0, 200, 80);
    follower->Init();
    Children.push_back(follower);
    follower->FollowTarget = Form->GetControlAccessor();
    // The offsets are added to the target's position: 200 + 30 gives left 230, and 150 - 20 gives
    // top 130.
    follower->FollowDX = 30;
    follower->FollowDY = -20;
    Form->Control->SetPosition(200, 150);
    // Pumps messages until the follower has arrived, so the test does not rely on the move being
    // finished when SetPosition returns.
    ASSERT_TRUE(zotest::PumpUntil([&] { return follower->Control->Left() == 230; }));
    EXPECT_EQ(130, follower->Control->Top());
    // Only the position follows: the width stays at the follower's own 200 and does not become the
    // target's 400.
    EXPECT_EQ(200, follower->Control->Width());
}

TEST_F(MainFormTest, StartFiresOnCreateAndShowsTheForms)
{
    // A fresh scheme: the fixture's form has already been started by hand.
    TearDown();
    // TearDown has freed the old form and the application. The new form goes into Form again, so
    // that the fixture's final TearDown frees it.
    Form = new TZOMainForm(nullptr);
    SetupForm(*Form, 10, 10, 200, 100);
    Form->Init();
    Recorder rec;
    rec.Wire(Form->onCreate, "create");
    rec.Wire(Form->onShow, "show");
    EXPECT_FALSE(IsWindowVisible(Form->Control->Handle())) << "hidden until started";
    Form->Start();
    // TearDown left dispatch off and the test does not turn it on, so these entries also show that
    // it is on by the time Start fires them.
    EXPECT_EQ("create: show:", Join(rec.Events));
    EXPECT_TRUE(IsWindowVisible(Form->Control->Handle()));
}

TEST_F(MainFormTest, CenterOnScreen)
{
    // Sized first, because the centre depends on the size. On a 1024 x 768 screen the expected
    // position is 291, 120; the whole screen counts, with no allowance for a taskbar.
    Form->Control->SetSize(442, 528);
    Form->CenterOnScreen();
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - 442) / 2, Form->Control->Left());
    EXPECT_EQ((GetSystemMetrics(SM_CYSCREEN) - 528) / 2, Form->Control->Top());
}

TEST_F(MainFormTest, ClientSizedGivesTheClientArea)
{
    auto* form = new TZOMainForm(Form->Control);
    SetupForm(*form, 10, 10, 250, 150);
    // Set before Init. Width and Height then give the inner area, and the frame of style 2 comes
    // on top of them.
    form->ClientSized = true;
    form->Init();
    Children.push_back(form);
    EXPECT_EQ(250, form->Control->ClientWidth());
    EXPECT_EQ(150, form->Control->ClientHeight());
}

TEST_F(MainFormTest, WindowStateIsAppliedAtTheFirstShow)
{
    struct Case {
        uint8_t state;
        bool minimised, maximised;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
    for (const auto& c : cases) {
        auto* form = new TZOMainForm(Form->Control);
        SetupForm(*form, 10, 10, 200, 100);
        form->WindowState = c.state;
        form->Init();
        form->Control->SetVisible(true);
        // Lets messages queued by the show be handled before the window's state is read.
        zotest::PumpPending();
        EXPECT_EQ(c.minimised, IsIconic(form->Control->Handle()) != 0) << int(c.state);
        EXPECT_EQ(c.maximised, IsZoomed(form->Control->Handle()) != 0) << int(c.state);
        // Expected for state 0 too, where the window is neither minimised nor maximised.
        EXPECT_TRUE(form->FirstShowDone);
        FreeForm(form);
    }
}

TEST_F(MainFormTest, BackgroundPictureCoversTheForm)
{
    Form->Background.SetSize(40, 30, 24);
    Form->Background.Fill(RGB(255, 0, 0));
    const HWND wnd = Form->Control->Handle();
    HDC dc = GetDC(wnd);
    // The message carries the device context in wParam. A nonzero answer tells Windows that the
    // background has been drawn.
    EXPECT_EQ(1, SendMessageW(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0));
    ReleaseDC(wnd, dc);
    zotest::WindowPixels pixels(wnd);
    EXPECT_EQ(RGB(255, 0, 0), pixels.At(5, 5));
    // Both points lie within the picture's own 40 x 30 area, of which 39, 29 is the last pixel.
    EXPECT_EQ(RGB(255, 0, 0), pixels.At(39, 29));
}

// ---------------------------------------------------------------- position keeping

// Creates a secondary form keeping its place under key, shows it (which
// loads), and returns it.
TZOMainForm* KeptForm(PControl parent, const std::string& key)
{
    auto* form = new TZOMainForm(parent);
    // All four bounds differ from those MoveAndClose sets, so a form that loaded nothing cannot
    // pass ExpectBounds.
    FormTest::SetupForm(*form, 10, 10, 200, 150);
    // Must be set before the form is shown, since the first show is what reads the kept place.
    form->PositionKey = key;
    form->Init();
    form->Control->SetVisible(true);
    return form;
}

void MoveAndClose(TZOMainForm* form)
{
    form->Control->SetBounds(77, 66, 310, 220);
    // This only hides a secondary form, so the caller still has to free it.
    SendMessageW(form->Control->Handle(), WM_CLOSE, 0, 0);
}

void ExpectBounds(const TZOMainForm* form, const char* what)
{
    // These are the numbers from MoveAndClose. The registry table and the text looked for in
    // layout.ini repeat them, so they have to be changed together.
    EXPECT_EQ(77, form->Control->Left()) << what;
    EXPECT_EQ(66, form->Control->Top()) << what;
    EXPECT_EQ(310, form->Control->Width()) << what;
    EXPECT_EQ(220, form->Control->Height()) << what;
}

TEST_F(MainFormTest, PositionRoundTripsThroughTheRegistry)
{
    const std::string key = "ZovraTests\\Position";
    // Removes values left by an earlier run, which could otherwise let the test pass without
    // anything being saved.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZovraTests");
    TZOMainForm* first = KeptForm(Form->Control, key);
    MoveAndClose(first);
    FreeForm(first);

    HKEY hkey;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\ZovraTests\\Position", 0, KEY_READ, &hkey));
    const struct {
        const wchar_t* name;
        DWORD value;
    } values[] = {{L"Left", 77}, {L"Top", 66}, {L"Height", 220}, {L"Width", 310}};
    for (const auto& v : values) {
        // Declared inside the loop because the query overwrites size, which has to hold the
        // buffer's 4 bytes again before each call.
        DWORD value = 0, type = 0, size = sizeof(value);
        EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(hkey, v.name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size));
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
        EXPECT_EQ(v.value, value);
    }
    RegCloseKey(hkey);

    TZOMainForm* second = KeptForm(Form->Control, key);
    Children.push_back(second);
    ExpectBounds(second, "loaded from the registry");
    // A failed EXPECT does not end the test, so this still runs. After a failed ASSERT the key
    // stays until the delete at the start of the next run.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZovraTests");
}

TEST_F(MainFormTest, PositionRoundTripsThroughAnIniFileNextToTheProgram)
{
    // Keeps the program's folder with its last backslash: C:\T\a.exe gives C:\T\layout.ini.
    // Without a backslash, npos + 1 wraps to 0 and the bare file name is left.
    const std::string path = zo::ParamStr(0).substr(0, zo::ParamStr(0).find_last_of('\\') + 1) + "layout.ini";
    DeleteFileA(path.c_str());
    // Here the part before the backslash names an ini file and the part after it the section,
    // which is looked for as [Main] below.
    TZOMainForm* first = KeptForm(Form->Control, "layout.ini\\Main");
    MoveAndClose(first);
    FreeForm(first);

    std::ifstream file(path);
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Closed by hand, because the stream lives until the end of the test and an open file can
    // block DeleteFileA.
    file.close();
    EXPECT_NE(std::string::npos, text.find("[Main]")) << text;
    EXPECT_NE(std::string::npos, text.find("Left=77")) << text;
    EXPECT_NE(std::string::npos, text.find("Height=220")) << text;

    TZOMainForm* second = KeptForm(Form->Control, "layout.ini\\Main");
    Children.push_back(second);
    ExpectBounds(second, "loaded from layout.ini");
    DeleteFileA(path.c_str());
}

TEST_F(MainFormTest, MissingKeptPositionLeavesTheForm)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZovraTests");
    TZOMainForm* form = KeptForm(Form->Control, "ZovraTests\\Nothing");
    Children.push_back(form);
    // Still the values from SetupForm: with nothing stored under the key, the first show must not
    // replace them with zeros.
    EXPECT_EQ(10, form->Control->Left());
    EXPECT_EQ(200, form->Control->Width());
}

}  // namespace
