/*
 * Sends window messages straight to controls and checks which hooks fire, with what values and in
 * what order. SendMessageW returns after the message has been handled, so results can mostly be
 * read at once without pumping. The handlers write into local logs that are compared whole, which
 * also catches extra or missing calls. Each test owns its controls as locals, so they are gone
 * before the fixture frees the form. For keyboard tests, helpers fake the Shift state and send
 * keys to the focused window.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "common/Pump.h"
#include "platform/FormFixture.h"
#include "platform/Text.h"

using namespace zo;

namespace {

// One message with its wParam flags, then the hook and button expected for it. The flags are also
// the expected Shift value, so they must arrive unchanged.
struct MouseCase {
    UINT msg;
    WPARAM flags;
    const char* hook;
    uint8_t button;
};

}  // namespace

TEST_F(FormTest, MouseMessagesReachTheirHooksDecoded) {
    auto c = Control::NewCustom(form.get());
    c->SetBounds(10, 10, 100, 80);
    std::vector<std::string> fired;
    MouseEvent last;
    // Makes a handler that records its own name. The name is captured by value, since it is a
    // parameter that ends when rec returns; the log and the last event are shared by reference.
    auto rec = [&](const char* name) {
        return [&, name](Control&, MouseEvent& e) { fired.push_back(name); last = e; };
    };
    c->OnMouseDown = rec("down");
    c->OnMouseUp = rec("up");
    c->OnMouseDblClick = rec("dbl");
    c->OnMouseMove = rec("move");
    const MouseCase cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, "down", mbLeft},   {WM_RBUTTONDOWN, MK_RBUTTON, "down", mbRight},
        {WM_MBUTTONDOWN, MK_MBUTTON, "down", mbMiddle}, {WM_LBUTTONUP, 0, "up", mbLeft},
        {WM_RBUTTONUP, MK_SHIFT, "up", mbRight},        {WM_MBUTTONUP, MK_CONTROL, "up", mbMiddle},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, "dbl", mbLeft},  {WM_RBUTTONDBLCLK, MK_RBUTTON, "dbl", mbRight},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, "move", mbNone},
    };
    for (const MouseCase& m : cases) {
        fired.clear();
        // 65535 fills the low 16 bits, which read as a signed number give -1. Decoding it as
        // unsigned would give 65535, as can happen on a screen left of or above the main one.
        SendMessageW(c->Handle(), m.msg, m.flags, MAKELPARAM(7, 65535));  // y = -1
        ASSERT_EQ(std::vector<std::string>{m.hook}, fired) << "message " << m.msg;
        EXPECT_EQ(m.button, last.Button) << "message " << m.msg;
        EXPECT_EQ(m.flags, last.Shift) << "message " << m.msg;
        EXPECT_EQ(7, last.X);
        EXPECT_EQ(-1, last.Y);
    }
}

TEST_F(FormTest, WheelDeltaIsSignedAndPositionIsClient) {
    auto c = Control::NewCustom(form.get());
    c->SetBounds(10, 20, 100, 80);
    MouseEvent got;
    int calls = 0;
    c->OnMouseWheel = [&](Control&, MouseEvent& e) { got = e; ++calls; };
    // Unlike the other mouse messages, WM_MOUSEWHEEL carries screen coordinates. The client point
    // (5, 6) is converted before sending and must come back as (5, 6).
    POINT p{5, 6};
    ClientToScreen(c->Handle(), &p);
    // The cast to WORD turns -120 into 65416 in the high word, so the control has to read that
    // word as signed to get -120 back.
    SendMessageW(c->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-WHEEL_DELTA)),
                 MAKELPARAM(p.x, p.y));
    ASSERT_EQ(1, calls);
    EXPECT_EQ(-120, got.WheelDelta);
    EXPECT_EQ(static_cast<unsigned>(MK_CONTROL), got.Shift);
    EXPECT_EQ(5, got.X);
    EXPECT_EQ(6, got.Y);
    SendMessageW(c->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA * 2), MAKELPARAM(p.x, p.y));
    EXPECT_EQ(240, got.WheelDelta);
}

TEST_F(FormTest, EnterFiresOnceUntilLeave) {
    auto c = Control::NewCustom(form.get());
    std::string log;
    c->OnMouseEnter = [&](Control&) { log += "E"; };
    c->OnMouseLeave = [&](Control&) { log += "L"; };
    c->OnMouseMove = [&](Control&, MouseEvent&) { log += "m"; };
    // The first move logs E and then m, the second only m. The leave message resets the state, so
    // the third move logs E again.
    SendMessageW(c->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    SendMessageW(c->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 1));
    EXPECT_TRUE(c->MouseInside());
    SendMessageW(c->Handle(), WM_MOUSELEAVE, 0, 0);
    SendMessageW(c->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 1));
    EXPECT_EQ("EmmLEm", log);
}

// A handler that sets the key to 0 swallows it: the list view never sees
// the arrow, so its selection stays; an untouched key moves it.
TEST_F(FormTest, KeyVariableByReferenceSwallowsOrReplaces) {
    auto list = Control::NewListView(form.get());
    list->SetBounds(0, 0, 200, 150);
    LVCOLUMNW col{};
    col.mask = LVCF_WIDTH;
    col.cx = 180;
    SendMessageW(list->Handle(), LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
    for (int i = 0; i < 3; ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<wchar_t*>(L"row");
        SendMessageW(list->Handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    list->SetFocus();
    auto selected = [&] {
        // Starts before the first row and returns the row that has the focus, or -1 if none has,
        // so it follows the row the arrow keys move to.
        return static_cast<int>(SendMessageW(list->Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    };
    int seen = 0;
    list->OnKeyDown = [&](Control&, int& key, unsigned) { seen = key; if (key == VK_DOWN) key = 0; };
    SendMessageW(list->Handle(), WM_KEYDOWN, VK_HOME, 0);
    // Home passes through untouched and puts the focus on row 0, the known start for the steps
    // below.
    ASSERT_EQ(0, selected());
    SendMessageW(list->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(VK_DOWN, seen);
    EXPECT_EQ(0, selected()) << "swallowed key reached the list view";
    // Up from row 0 would stay there, while End goes to row 2, the last of three. Reaching 2
    // therefore proves that the replaced key was used.
    list->OnKeyDown = [&](Control&, int& key, unsigned) { if (key == VK_UP) key = VK_END; };
    SendMessageW(list->Handle(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(2, selected()) << "replaced key did not reach the list view";

    std::string chars;
    // All rows begin with r, so a character that got through would find a match for the list
    // view's search.
    list->OnChar = [&](Control&, int& ch, unsigned) { chars += static_cast<char>(ch); ch = 0; };
    SendMessageW(list->Handle(), WM_CHAR, 'r', 0);
    EXPECT_EQ("r", chars);
    EXPECT_EQ(2, selected()) << "swallowed character started an incremental search";
}

TEST_F(FormTest, MessageHookSeesEverythingFirstAndCanAnswer) {
    auto c = Control::NewCustom(form.get());
    int downs = 0;
    c->OnMouseDown = [&](Control&, MouseEvent&) { ++downs; };
    std::vector<UINT> seen;
    // Returning true ends the handling and r becomes the result of SendMessageW. Returning false
    // passes the message on to the typed hooks, as the left button press shows.
    c->OnMessage = [&](Control&, MSG& m, LRESULT& r) {
        seen.push_back(m.message);
        if (m.message == WM_USER + 5) { r = 42; return true; }
        if (m.message == WM_RBUTTONDOWN) return true;
        return false;
    };
    EXPECT_EQ(42, SendMessageW(c->Handle(), WM_USER + 5, 0, 0));
    SendMessageW(c->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, 0);
    EXPECT_EQ(0, downs) << "a handled message went on to the typed hook";
    SendMessageW(c->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(1, downs);
    EXPECT_EQ((std::vector<UINT>{WM_USER + 5, WM_RBUTTONDOWN, WM_LBUTTONDOWN}), seen);
}

TEST_F(FormTest, HooksCanBeSavedReplacedAndRestored) {
    auto c = Control::NewCustom(form.get());
    std::string log;
    c->OnMouseLeave = [&](Control&) { log += "own "; };
    NotifyHook saved = c->OnMouseLeave;
    // The old hook is captured as a copy. Calling it through c->OnMouseLeave would call this new
    // handler again without end.
    c->OnMouseLeave = [&, saved](Control& s) { log += "hint "; saved(s); };
    SendMessageW(c->Handle(), WM_MOUSELEAVE, 0, 0);
    c->OnMouseLeave = saved;
    SendMessageW(c->Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ("hint own own ", log);
}

TEST_F(FormTest, ClicksAreReflectedToTheChild) {
    auto button = Control::NewButton(form.get(), "OK");
    // Without SS_NOTIFY a static control sends its parent no click notification, so there would be
    // nothing to reflect.
    auto label = Control::NewStatic(form.get(), "label", SS_NOTIFY);
    label->SetBounds(0, 40, 60, 20);
    std::string log;
    button->OnClick = [&](Control&) { log += "button "; };
    label->OnClick = [&](Control&) { log += "label "; };
    SendMessageW(button->Handle(), BM_CLICK, 0, 0);
    SendMessageW(label->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(label->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    zotest::PumpPending();
    EXPECT_EQ("button label ", log);
}

TEST_F(FormTest, ResizeMoveShowHideAndDestroyNotifications) {
    auto c = Control::NewCustom(form.get());
    std::string log;
    c->OnResize = [&](Control&) { log += "R"; };
    c->OnMove = [&](Control&) { log += "M"; };
    c->OnShow = [&](Control&) { log += "S"; };
    c->OnHide = [&](Control&) { log += "H"; };
    c->OnDestroy = [&](Control&) { log += "D"; };
    // The hooks are set after creation, so the log starts here. A pure size change must log only R
    // and a pure move only M.
    c->SetSize(50, 50);
    c->SetPosition(5, 5);
    c->SetVisible(false);
    c->SetVisible(true);
    EXPECT_EQ("RMHS", log);
    DestroyWindow(c->Handle());  // the platform destroys the window on its own
    // Destroying a visible window may log further letters, so only the first four and the last are
    // checked.
    EXPECT_EQ("RMHS", log.substr(0, 4));
    EXPECT_EQ('D', log.back());
    EXPECT_EQ(nullptr, c->Handle());
    c->SetBounds(1, 2, 3, 4);  // no window: ignored
    EXPECT_EQ(0, c->Width());
}

TEST_F(FormTest, WindowStateIsClearedWithTheWindow) {
    auto group = Control::NewGroupBox(form.get(), "Группа");
    auto inner = Control::NewCustom(group.get());
    auto button = Control::NewButton(group.get(), "b");
    HWND innerWnd = inner->Handle();
    HWND buttonWnd = button->Handle();
    ASSERT_EQ(inner.get(), Control::FromHandle(innerWnd));
    ASSERT_EQ((std::vector<Control*>{inner.get(), button.get()}), group->Children());
    group.reset();  // children's windows go with it, their objects stay
    EXPECT_FALSE(IsWindow(innerWnd));
    EXPECT_FALSE(IsWindow(buttonWnd));
    EXPECT_EQ(nullptr, inner->Handle());
    EXPECT_EQ(nullptr, inner->Parent());
    EXPECT_EQ(nullptr, button->Handle());
    // Frees the objects after their windows and their parent are gone; this must work without a
    // handle or a parent.
    inner.reset();
    button.reset();
    EXPECT_TRUE(form->Children().empty());
}

TEST_F(FormTest, HandlerMayFreeItsOwnControl) {
    auto c = Control::NewCustom(form.get());
    HWND wnd = c->Handle();
    // The control is destroyed while its own message is being handled, so the dispatch code must
    // not touch it after the hook returns. The handle was saved because c is null by then.
    c->OnMouseDown = [&](Control&, MouseEvent&) { c.reset(); };
    SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_TRUE(form->Children().empty());
}

TEST_F(FormTest, TextIsCp1251ShownThroughTheWideApi) {
    auto label = Control::NewStatic(form.get(), "Тест");
    wchar_t buf[16] = {};
    GetWindowTextW(label->Handle(), buf, 16);
    // The expected text is written as code points, so it does not depend on the encoding of this
    // source file as the narrow literals do.
    EXPECT_STREQ(L"\u0422\u0435\u0441\u0442", buf);
    label->SetText("Сделано");
    EXPECT_EQ("Сделано", label->Text());
    form->SetText("Test controls");
    EXPECT_EQ("Test controls", form->Text());
}

TEST_F(FormTest, ClassTagAndUserProperties) {
    auto key = Control::NewStatic(form.get(), "", SS_NOTIFY);
    key->SetClassTag("TZOOvalKey");
    // The property belongs to the window and not to the Control object, so it can be read through
    // any Control found for the same handle.
    SetPropA(key->Handle(), "LOCK", reinterpret_cast<HANDLE>(1));
    Control* found = Control::FromHandle(form->Child(0)->Handle());
    ASSERT_EQ(key.get(), found);
    EXPECT_EQ("TZOOvalKey", found->ClassTag());
    EXPECT_EQ(reinterpret_cast<HANDLE>(1), GetPropA(found->Handle(), "LOCK"));
    EXPECT_EQ(form.get(), key->ParentForm());
}

namespace {

// Keyboard state for GetKeyState without real input.
void SetShift(bool down) {
    BYTE state[256];
    // The whole table is read first so that only Shift changes. The high bit 0x80 means that the
    // key is down, and the state lasts until it is set again, so each SetShift(true) needs a
    // SetShift(false).
    GetKeyboardState(state);
    state[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(state);
}

void PressKey(int vk) {
    // The focus is read once, so the key-up goes to the window that got the key-down even when the
    // key has moved the focus.
    HWND focus = GetFocus();
    SendMessageW(focus, WM_KEYDOWN, vk, 0);
    SendMessageW(focus, WM_KEYUP, vk, 0);
}

}  // namespace

TEST_F(FormTest, TabulationSkipsControlsOutOfTheTabOrder) {
    form->SetKeyboardTabulation(true);
    auto a = Control::NewCustom(form.get());
    auto skipped = Control::NewCustom(form.get());
    auto group = Control::NewGroupBox(form.get(), "g");
    auto b = Control::NewButton(group.get(), "b");
    auto c = Control::NewCustom(form.get());
    auto noStop = Control::NewCustom(form.get());
    a->SetTabStop(true);
    skipped->SetTabStop(true);
    skipped->SetTabOrder(-1);
    b->SetTabStop(true);
    c->SetTabStop(true);
    // The resulting order is c (1), a (2), group (3), where the group stands for the button b
    // inside it. The control with order -1 is left out despite its tab stop, and noStop has no tab
    // stop.
    c->SetTabOrder(1);  // before everything in creation order 2..5
    a->SetTabOrder(2);
    group->SetTabOrder(3);
    a->SetFocus();
    ASSERT_TRUE(a->Focused());
    std::vector<Control*> order;
    for (int i = 0; i < 4; ++i) {
        PressKey(VK_TAB);
        order.push_back(Control::FromHandle(GetFocus()));
    }
    // From a, Tab enters the group and reaches b, wraps round to c, and then goes on to a and b
    // again.
    EXPECT_EQ((std::vector<Control*>{b.get(), c.get(), a.get(), b.get()}), order);
    SetShift(true);
    PressKey(VK_TAB);
    SetShift(false);
    EXPECT_TRUE(a->Focused()) << "Shift+Tab did not go back";
    PressKey(VK_LEFT);
    EXPECT_TRUE(c->Focused()) << "arrow did not go back";
    PressKey(VK_DOWN);
    EXPECT_TRUE(a->Focused());
    EXPECT_EQ(a.get(), form->FocusedControl());
    a->OnKeyDown = [](Control&, int& key, unsigned) { if (key == VK_TAB) key = 0; };
    PressKey(VK_TAB);
    EXPECT_TRUE(a->Focused()) << "a swallowed Tab still moved the focus";
    (void)noStop;
}

// Both controls have tab stops, but SetKeyboardTabulation is not called on the form, so Tab must
// leave the focus alone.
TEST_F(FormTest, NoTabulationWithoutTheSwitch) {
    auto a = Control::NewCustom(form.get());
    auto b = Control::NewCustom(form.get());
    a->SetTabStop(true);
    b->SetTabStop(true);
    a->SetFocus();
    PressKey(VK_TAB);
    EXPECT_TRUE(a->Focused());
}

TEST_F(FormTest, ColourSchemeChangeReachesEveryDescendant) {
    auto box = Control::NewGroupBox(form.get(), "Box");
    auto inner = Control::NewCustom(box.get());
    auto beside = Control::NewStatic(form.get(), "x");
    std::vector<Control*> heard;
    for (Control* c : {box.get(), inner.get(), beside.get()}) {
        c->OnMessage = [&heard](Control& s, MSG& m, LRESULT&) {
            if (m.message == WM_SYSCOLORCHANGE) heard.push_back(&s);
            return false;
        };
    }
    // Windows sends this message to top-level windows only, so the form has to pass it down. The
    // expected order is depth first: the box, the control inside it, then the one beside it.
    SendMessageW(form->Handle(), WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ((std::vector<Control*>{box.get(), inner.get(), beside.get()}), heard);
}
