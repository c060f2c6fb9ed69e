// The knob element on a real form: Init, ticks, caption, and input through
// real window messages.
#include "KnobFixture.h"

namespace {

// Keeps the order of the knob's list, so the comparisons below check the order of the ticks as
// well as their values.
std::vector<int32_t> TickValues(const TZORotoKnob& knob)
{
    std::vector<int32_t> values;
    for (const auto& tick : knob.Ticks())
        values.push_back(tick->Value);
    return values;
}

using KnobInit = KnobTest;

TEST_F(KnobInit, GeometryOfA60PixelKnob)
{
    KnobValues values;
    TZORotoKnob& knob = MakeKnob(values);
    EXPECT_EQ(60, knob.Control->Height()) << "the window is made square";
    // Lengths from here to DialSize are in units of the work bitmap, which is four times the
    // window's size: 60 pixels make 240 units. Half of that, 120, is made up of radius 99, tick
    // length 16 and 5 more; DialSize is 240 - 1.
    EXPECT_EQ(16, knob.TickLength());
    EXPECT_EQ(99, knob.Radius());
    EXPECT_EQ(239, knob.DialSize());
    EXPECT_EQ(240, knob.WorkBitmap().Width());
    EXPECT_EQ(240, knob.WorkBitmap().Height());
    EXPECT_EQ(60, knob.OutputBitmap().Width());
    EXPECT_EQ(1, knob.Step());
    EXPECT_EQ(2, knob.PageStep());
    EXPECT_EQ(RGB(127, 0, 0), knob.DimPointerColor());
    // Init leaves the face stale and unrendered. Paint below renders it and clears the flag, so
    // these two checks must come before it.
    EXPECT_TRUE(knob.FaceStale());
    EXPECT_TRUE(knob.FaceBitmap().Empty()) << "the face is made by the first paint";
    EXPECT_NE(0, GetWindowLongW(Wnd(knob), GWL_STYLE) & (WS_TABSTOP | 0x1000));

    Paint(knob);
    EXPECT_FALSE(knob.FaceStale());
    EXPECT_EQ(240, knob.FaceBitmap().Width());
    EXPECT_EQ(240, knob.FaceBitmap().Height());
}

TEST_F(KnobInit, PositionTakenUnclampedAfterTheRangeCheckOfZero)
{
    KnobValues outside;
    outside.Position = 150;
    EXPECT_EQ(150, MakeKnob(outside).CurrentPosition());
    // 0 lies inside the default range, so the range check has nothing to move and fires no event;
    // 150 then arrives through the silent property.
    EXPECT_TRUE(Log.Values.empty());

    // 0 lies below 10..20: SetPosition(0) moves to 10 and fires, then the
    // Position property replaces it silently.
    KnobValues above;
    above.Left = 100;
    above.Min = 10;
    above.Max = 20;
    above.Position = 15;
    EXPECT_EQ(15, MakeKnob(above).CurrentPosition());
    // Both knobs report to the same Log. The first one left it empty, so the single 10 comes from
    // the second.
    EXPECT_EQ(std::vector<int32_t>{10}, Log.Values);
}

TEST_F(KnobInit, TickLists)
{
    struct Case {
        int min, max;
        std::vector<int32_t> values;
        int tickCount;
    };
    // The two ends come first, then the inner values in rising order. For 20..30 the candidates
    // run 20, 25, 30 and on to 65; those equal to an end or beyond Max are dropped, which leaves
    // 25. With Min equal to Max the single value is listed once.
    const Case cases[] = {
        {0, 100, {0, 100, 10, 20, 30, 40, 50, 60, 70, 80, 90}, 10},
        {0, 5, {0, 5, 1, 2, 3, 4}, 5},
        {20, 30, {20, 30, 25}, 10},
        {-500, 500, {-500, 500, -400, -300, -200, -100, 0, 100, 200, 300, 400}, 10},
        {0, 0, {0}, 0},
        {7, 7, {7}, 10},
        {100, 0, {}, 10},  // Max below Min: nothing lies in Min..Max
    };
    int left = 0;
    for (const Case& c : cases) {
        KnobValues values;
        values.Left = left;
        // One pixel more than the default width of 60, so the knobs of the table stand side by
        // side without overlapping.
        left += 61;
        values.Min = c.min;
        values.Max = c.max;
        values.TickColor = 0x123456;
        TZORotoKnob& knob = MakeKnob(values);
        EXPECT_EQ(c.values, TickValues(knob)) << c.min << ".." << c.max;
        // TickCount is the number used for spacing and not the length of the list: 20..30 keeps 10
        // although three ticks remain, and 0..5 lowers it to 5.
        EXPECT_EQ(c.tickCount, knob.TickCount()) << c.min << ".." << c.max;
        for (const auto& tick : knob.Ticks())
            EXPECT_EQ(0x123456u, tick->Color);
    }
}

TEST_F(KnobInit, CaptionLabelUnderTheKnob)
{
    KnobValues values;
    values.Left = 275;
    values.Top = 5;
    values.Width = 130;
    values.Caption = "Volume";
    TZORotoKnob& knob = MakeKnob(values);
    ASSERT_NE(nullptr, knob.CaptionLabel());
    zo::Control& label = *knob.CaptionLabel();
    EXPECT_EQ("Volume", label.Text());
    // The label is a child of the form, beside the knob, so its coordinates are the form's and not
    // the knob's.
    EXPECT_EQ(Form.get(), label.Parent());
    EXPECT_EQ(275, label.Left());
    // The knob is as high as it is wide, so its lower edge lies at 5 + 130.
    EXPECT_EQ(135, label.Top());
    EXPECT_EQ(130, label.Width());
    EXPECT_GT(label.Height(), 0);
    EXPECT_EQ(static_cast<DWORD>(SS_CENTER), GetWindowLongW(label.Handle(), GWL_STYLE) & SS_TYPEMASK);
    EXPECT_EQ(Form->Color(), label.Color());

    // Counted after the captioned knob exists, so the difference below is what the bare knob adds:
    // its own window and nothing else.
    const int children = Form->ChildCount();
    KnobValues plain;
    TZORotoKnob& bare = MakeKnob(plain);
    EXPECT_EQ(nullptr, bare.CaptionLabel());
    EXPECT_EQ(children + 1, Form->ChildCount()) << "no label window for an empty caption";
}

// ---------------------------------------------------------------- keyboard

using KnobKeys = KnobTest;

TEST_F(KnobKeys, KeyboardTable)
{
    struct Case {
        WPARAM key;
        bool shift, alt, ctrl;
        int32_t expected;
        const char* what;
    };
    // From position 50, Step 1, PageStep 2, range 0..100.
    const Case cases[] = {
        {VK_UP, false, false, false, 51, "Up"},
        {VK_RIGHT, false, false, false, 51, "Right"},
        {VK_DOWN, false, false, false, 49, "Down"},
        {VK_LEFT, false, false, false, 49, "Left"},
        {VK_UP, true, false, false, 52, "Shift+Up adds PageStep"},
        {VK_LEFT, true, false, false, 48, "Shift+Left"},
        {VK_LEFT, false, false, true, 0, "Ctrl+Left goes to Min"},
        {VK_UP, false, false, true, 100, "Ctrl+Up goes to Max"},
        {VK_UP, false, true, false, 51, "Alt+Up adds Step"},
        {VK_PRIOR, false, false, false, 52, "Page Up"},
        {VK_NEXT, false, false, false, 48, "Page Down"},
        {VK_PRIOR, false, false, true, 52, "Ctrl+Page Up still adds PageStep"},
        {VK_NEXT, false, false, true, 48, "Ctrl+Page Down"},
        {VK_HOME, false, false, false, 0, "Home"},
        {VK_END, true, false, true, 100, "End"},
        {'A', false, false, false, 50, "other keys do nothing"},
    };
    TZORotoKnob& knob = MakeKnob();
    for (const Case& c : cases) {
        // Clears the modifiers of the previous case before the position is set back, so that each
        // case starts from 50 with no keys held.
        SetModifiers(false, false, false);
        knob.SetPosition(50);
        SetModifiers(c.shift, c.alt, c.ctrl);
        Key(knob, c.key);
        EXPECT_EQ(c.expected, knob.CurrentPosition()) << c.what;
    }
}

TEST_F(KnobKeys, EndTwiceFiresOnceAndTabIsPassedOn)
{
    TZORotoKnob& knob = MakeKnob();
    KeyLog keys;
    // Records the keys that the knob hands on to the window base; a key it keeps for itself never
    // shows up here.
    knob.onKeyDown = BindPoint(0, Bind<&KeyLog::doRecord>(&keys));
    Key(knob, VK_END);
    Key(knob, VK_END);
    // The second End finds the position already at 100, and a position that does not change fires
    // no event.
    EXPECT_EQ(std::vector<int32_t>{100}, Log.Values);

    // Handled keys go no further; Tab reaches the window base's key handling.
    Key(knob, VK_UP);
    // A letter moves nothing, yet it is not handed on either: the log below holds Tab alone.
    Key(knob, 'A');
    Key(knob, VK_TAB);
    EXPECT_EQ(std::vector<int32_t>{VK_TAB}, keys.Keys);
}

TEST_F(KnobKeys, StepsFollowTheRangeFromTheFirstMouseMessage)
{
    KnobValues values;
    values.Min = -500;
    values.Max = 500;
    TZORotoKnob& knob = MakeKnob(values);
    // The steps are still 1 and 2 here although the span is 1000, because key messages do not
    // adapt them.
    Key(knob, VK_UP);
    EXPECT_EQ(1, knob.CurrentPosition()) << "before any mouse message";
    Move(knob, 3, 3, 0);
    // The step is a hundredth of the span, 1000 / 100 = 10, and PageStep is twice that. The keys
    // then go from 1 to 11 and on to 31.
    EXPECT_EQ(10, knob.Step());
    EXPECT_EQ(20, knob.PageStep());
    EXPECT_EQ(1, knob.CurrentPosition()) << "a move without a button does not turn";
    Key(knob, VK_UP);
    EXPECT_EQ(11, knob.CurrentPosition());
    Key(knob, VK_PRIOR);
    EXPECT_EQ(31, knob.CurrentPosition());

    // The wheel adapts too; a span of 100 or less keeps the steps.
    KnobValues wheel = values;
    wheel.Left = 100;
    wheel.Min = -1000;
    wheel.Max = 1000;
    TZORotoKnob& wide = MakeKnob(wheel);
    // The high word, the wheel distance, is 0, so this message is no notch. The steps adapt all
    // the same: 2000 / 100 = 20.
    SendMessageW(Wnd(wide), WM_MOUSEWHEEL, 0x10, 0);
    EXPECT_EQ(20, wide.Step());
    KnobValues narrow;
    narrow.Left = 200;
    narrow.Min = -50;
    narrow.Max = 50;
    TZORotoKnob& small = MakeKnob(narrow);
    Move(small, 3, 3, 0);
    EXPECT_EQ(1, small.Step());
    EXPECT_EQ(2, small.PageStep());
}

TEST_F(KnobKeys, StepsNearTheIntegerLimitsDoNotWrap)
{
    KnobValues values;
    // Written as a subtraction because the literal 0x80000000 is unsigned, and negating it would
    // not give a negative number.
    values.Min = -0x7FFFFFFF - 1;
    values.Max = 0x7FFFFFFF;
    // One below Max, so a PageStep of 85899344 added in 32 bits would overflow; the knob has to
    // stop at Max.
    values.Position = 0x7FFFFFFF - 1;
    TZORotoKnob& knob = MakeKnob(values);
    Move(knob, 3, 3, 0);
    // 4294967295 / 100 = 42949672.95, cut to a whole number. The span itself does not fit a signed
    // 32-bit integer.
    EXPECT_EQ(42949672, knob.Step()) << "span 2^32 - 1";
    EXPECT_EQ(85899344, knob.PageStep());
    SetModifiers(true, false, false);
    Key(knob, VK_UP);
    EXPECT_EQ(0x7FFFFFFF, knob.CurrentPosition());
    // The mirror case, one above Min, where subtracting PageStep would wrap to a large positive
    // value. Shift is still held and makes no difference to Page Down.
    knob.SetPosition(-0x7FFFFFFF);
    Key(knob, VK_NEXT);
    EXPECT_EQ(-0x7FFFFFFF - 1, knob.CurrentPosition());
}

// ---------------------------------------------------------------- mouse

using KnobMouse = KnobTest;

TEST_F(KnobMouse, RelativeDragFromTheMouseAngle)
{
    struct Step {
        int x, y;
        WPARAM flags;
        int32_t position, lastDragAngle;
        const char* what;
    };
    // A 60-pixel knob turns around (30, 30); it starts at 50 with LastDragAngle 0.
    const Step steps[] = {
        {30, 5, MK_LBUTTON, 49, 150, "straight above: 90, grew, so down"},
        {30, 5, MK_LBUTTON, 50, 150, "same angle: up"},
        {30, 20, MK_LBUTTON, 51, 150, "radially inwards, same angle: up"},
        {55, 30, MK_LBUTTON, 52, 60, "3 o'clock: 0, clockwise"},
        {5, 30, MK_LBUTTON, 51, 240, "9 o'clock: 180, counter-clockwise"},
        {30, 55, MK_LBUTTON, 50, 300, "straight below: 240"},
        {20, 55, MK_LBUTTON, 51, 300, "dead zone left of the vertical: held at 240"},
        {40, 55, MK_LBUTTON, 52, 0, "dead zone right of the vertical: held at -60"},
        {30, 5, MK_LBUTTON | MK_SHIFT, 52, 0, "Shift held: no drag"},
        {30, 5, MK_LBUTTON | MK_RBUTTON, 52, 0, "two buttons: no drag"},
        {30, 5, 0, 52, 0, "no button"},
    };
    KnobValues values;
    values.Position = 50;
    TZORotoKnob& knob = MakeKnob(values);
    for (const Step& s : steps) {
        Move(knob, s.x, s.y, s.flags);
        EXPECT_EQ(s.position, knob.CurrentPosition()) << s.what;
        EXPECT_EQ(s.lastDragAngle, knob.LastDragAngle()) << s.what;
    }
    // One event for each of the eight moves that turned the knob; the last three moves fire none.
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ((std::vector<int32_t>{49, 50, 51, 52, 51, 50, 51, 52}), Log.Values);
}

// What the window shows on screen now, read from its window DC (no paint).
std::vector<uint32_t> OnScreen(HWND wnd)
{
    RECT r;
    GetClientRect(wnd, &r);
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, so its first row is the top of the window, in
    // the same order as Pixels delivers. Rows of 32-bit pixels need no padding, so the bits can be
    // copied as one block.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), r.right, -r.bottom, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC screen = GetDC(wnd);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(mem, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
    // GDI may still hold the copy in its batch; without the flush the bits could be read before it
    // is done.
    GdiFlush();
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                                 static_cast<const uint32_t*>(bits) + r.right * r.bottom);
    // The fourth byte has no defined content in this format and would spoil the comparison.
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    // A bitmap cannot be deleted while it is selected into a DC. The pixels were copied above
    // because the bits go with the bitmap.
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(wnd, screen);
    return pixels;
}

std::vector<uint32_t> Pixels(const zotest::WindowPixels& picture)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            // A COLORREF has red in its lowest byte, a DIB pixel has blue there. Red, 0x0000FF
            // here, becomes 0xFF0000, which is the form that OnScreen returns.
            const COLORREF c = picture.At(x, y);
            pixels.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
        }
    return pixels;
}

// Drag and wheel steps are painted inside the message: nothing is left for a
// later WM_PAINT, and the screen already shows what a full paint shows.
TEST_F(KnobMouse, DragAndWheelStepsArePaintedAtOnce)
{
    KnobValues values;
    values.Position = 50;
    TZORotoKnob& knob = MakeKnob(values);
    // Finishes the outstanding paints first, so that the first screen contents taken for
    // comparison are a complete picture.
    UpdateWindow(Form->Handle());
    zotest::PumpPending();
    std::vector<uint32_t> previous = OnScreen(Wnd(knob));

    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Each message moves the position by one: 50 to 49 as the angle grows from 0 to 60, back to 50
    // at the same angle, then 51 by the wheel.
    const Case cases[] = {
        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(55, 30)},
        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(55, 30)},
        {WM_MOUSEWHEEL, 0x00780000u, MAKELPARAM(70, 70)},
    };
    for (const Case& c : cases) {
        const int32_t from = knob.CurrentPosition();
        // Empties the update region, so that anything found in it afterwards was put there by the
        // message.
        ValidateRect(Wnd(knob), nullptr);
        SendMessageW(Wnd(knob), c.message, c.wParam, c.lParam);
        // Without a move the picture would rightly stay the same and the checks below would mean
        // nothing.
        ASSERT_NE(from, knob.CurrentPosition());
        EXPECT_FALSE(GetUpdateRect(Wnd(knob), nullptr, FALSE)) << "from " << from;
        // Read before Paint runs in the comparison below, so the pixels are those that the message
        // itself left on the screen.
        const std::vector<uint32_t> shown = OnScreen(Wnd(knob));
        EXPECT_NE(previous, shown) << "from " << from;
        EXPECT_EQ(Pixels(Paint(knob)), shown) << "from " << from;
        previous = shown;
    }
}

TEST_F(KnobMouse, WheelTakesOnlySingleNotchesWithNoKeys)
{
    struct Case {
        WPARAM wParam;
        int32_t expected;
        const char* what;
    };
    // The high word is the signed distance, the low word the keys held: 0xFF88 is -120 and 0x0078
    // is +120, one notch each. 0x003C is 60 and 0x00F0 is 240, and neither turns the knob.
    const Case cases[] = {
        {0xFF880000u, 49, "one notch towards the user"},
        {0x00780000u, 51, "one notch away"},
        {0xFF880008u, 50, "with Ctrl"},
        {0x00780004u, 50, "with Shift"},
        {0x003C0000u, 50, "half a notch"},
        {0x00F00000u, 50, "two notches at once"},
    };
    TZORotoKnob& knob = MakeKnob();
    for (const Case& c : cases) {
        knob.SetPosition(50);
        SendMessageW(Wnd(knob), WM_MOUSEWHEEL, c.wParam, MAKELPARAM(70, 70));
        EXPECT_EQ(c.expected, knob.CurrentPosition()) << c.what;
    }
}

TEST_F(KnobMouse, ButtonDownTakesTheFocusButUpOnlyRepaints)
{
    KnobValues values;
    TZORotoKnob& knob = MakeKnob(values);
    KnobValues other;
    other.Left = 100;
    TZORotoKnob& second = MakeKnob(other);
    KeyLog downs, moves;
    knob.onMouseDown = BindPoint(0, Bind<&KeyLog::doRecord>(&downs));
    knob.onMouseMove = BindPoint(0, Bind<&KeyLog::doRecord>(&moves));
    // The focus starts on the other knob, so that the button press has something to change.
    Focus(second);
    ASSERT_EQ(Wnd(second), GetFocus());

    SendMessageW(Wnd(knob), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
    zotest::PumpPending();
    EXPECT_EQ(Wnd(knob), GetFocus());
    EXPECT_EQ(Wnd(knob), GetFocus());
    EXPECT_EQ(knob.Control, Form->FocusedControl());
    EXPECT_TRUE(downs.Keys.empty()) << "the window base's mouse-down is replaced";

    // Clears what the focus change may have left to repaint, so that the update region below comes
    // from the mouse-up.
    ValidateRect(Wnd(knob), nullptr);
    SendMessageW(Wnd(knob), WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
    EXPECT_TRUE(GetUpdateRect(Wnd(knob), nullptr, FALSE)) << "mouse up asks for a repaint";

    SendMessageW(Wnd(knob), WM_MOUSEMOVE, 0, MAKELPARAM(31, 30));
    EXPECT_EQ(1u, moves.Keys.size()) << "mouse moves are passed on to the window base";
}

TEST_F(KnobMouse, FocusSwitchesThePointerColour)
{
    TZORotoKnob& knob = MakeKnob();
    KnobValues other;
    other.Left = 100;
    TZORotoKnob& second = MakeKnob(other);
    // Without the focus the red pointer is dimmed from 255 to 127; 0x0000FF below is the full red
    // as a COLORREF.
    EXPECT_EQ(RGB(127, 0, 0), knob.DrawPointerColor());
    Focus(knob);
    EXPECT_EQ(0x0000FFu, knob.DrawPointerColor());
    Focus(second);
    EXPECT_EQ(RGB(127, 0, 0), knob.DrawPointerColor());
    EXPECT_EQ(0x0000FFu, second.DrawPointerColor());
}

TEST_F(KnobMouse, EmptyRangeTakesNoInput)
{
    KnobValues empty;
    // Min and Max are both 0, so there is no other position to go to. The inputs below cover keys,
    // drags at two angles and one plain wheel notch.
    empty.Min = empty.Max = 0;
    TZORotoKnob& knob = MakeKnob(empty);
    for (WPARAM key : {VK_UP, VK_DOWN, VK_END, VK_HOME, VK_PRIOR})
        Key(knob, key);
    Move(knob, 30, 5);
    Move(knob, 55, 30);
    SendMessageW(Wnd(knob), WM_MOUSEWHEEL, 0x00780000u, 0);
    EXPECT_TRUE(Log.Values.empty());
    EXPECT_EQ(0, knob.CurrentPosition());
}

}  // namespace
