#pragma once
// A form with knobs on it, a recorder for the points they fire, real window
// messages with a chosen keyboard state, and pixel read-back of real paints.

#include "common/PixelReader.h"
#include "common/Pump.h"
#include "controls/zoRotoKnob.h"
#include "platform/Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The knob of the test window's small knob, unless a test says otherwise.
struct KnobValues {
    int Left = 10, Top = 10, Width = 60;
    int32_t TabOrder = 0;
    uint32_t Color = 0xC0DCC0;
    int32_t Max = 100, Min = 0, Position = 0;
    uint32_t TickColor = 0;
    int32_t TickSize = 4;
    uint32_t PointerColor = 0x0000FF;
    uint8_t PointerShape = psTriangle;
    int32_t PointerSize = 30;
    int32_t ButtonEdge = 10;
    std::string Caption;
};

// Records the values a point receives.
struct PositionLog {
    std::vector<int32_t> Values;
    void doRecord(TData& data, uint16_t) { Values.push_back(AsInteger(data)); }
};

struct KeyLog {
    std::vector<int32_t> Keys;
    void doRecord(TData& data, uint16_t) { Keys.push_back(AsInteger(data)); }
};

class KnobTest : public testing::Test {
protected:
    void SetUp() override
    {
        Form = zo::Control::NewForm(nullptr, "Knob test");
        Form->SetBounds(40, 40, 520, 400);
        Form->SetColor(0xD4D0C8);
        Form->SetVisible(true);
        SetForegroundWindow(Form->Handle());
        EnableDispatch();
    }

    void TearDown() override
    {
        SetModifiers(false, false, false);
        DisableDispatch();
        Knobs.clear();
        Form.reset();
        zo::Application::Destroy();
    }

    // Creates a knob with its properties, positions recorded in Log.
    TZORotoKnob& MakeKnob(const KnobValues& s = KnobValues())
    {
        auto knob = std::make_unique<TZORotoKnob>(Form.get());
        knob->Left = s.Left;
        knob->Top = s.Top;
        knob->Width = knob->Height = s.Width;
        knob->AnchorLeft = knob->AnchorTop = 1;
        knob->TabOrder = s.TabOrder;
        knob->Color = s.Color;
        knob->Font = MakeFontRec("MS Sans Serif", 8, 0, 1, 0);
        knob->Max = s.Max;
        knob->Min = s.Min;
        knob->Position = s.Position;
        knob->TickColor = s.TickColor;
        knob->TickSize = s.TickSize;
        knob->PointerColor = s.PointerColor;
        knob->PointerShape = s.PointerShape;
        knob->PointerSize = s.PointerSize;
        knob->ButtonEdge = s.ButtonEdge;
        knob->Caption = s.Caption;
        knob->onPosition = BindPoint(0, Bind<&PositionLog::doRecord>(&Log));
        knob->Init();
        Knobs.push_back(std::move(knob));
        return *Knobs.back();
    }

    static HWND Wnd(TZORotoKnob& knob) { return knob.Control->Handle(); }

    // The thread's keyboard state, as GetKeyState reports it to the knob.
    static void SetModifiers(bool shift, bool alt, bool ctrl)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_MENU] = alt ? 0x80 : 0;
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    static void Key(TZORotoKnob& knob, WPARAM key) { SendMessageW(Wnd(knob), WM_KEYDOWN, key, 1); }

    static void Move(TZORotoKnob& knob, int x, int y, WPARAM flags = MK_LBUTTON)
    {
        SendMessageW(Wnd(knob), WM_MOUSEMOVE, flags, MAKELPARAM(x, y));
    }

    // Takes the focus and lets the focus messages arrive.
    void Focus(TZORotoKnob& knob)
    {
        SetForegroundWindow(Form->Handle());
        SetFocus(Wnd(knob));
        zotest::PumpPending();
    }

    // The knob's picture from a real paint of its window.
    static zotest::WindowPixels Paint(TZORotoKnob& knob) { return zotest::WindowPixels(Wnd(knob)); }

    std::unique_ptr<zo::Control> Form;
    std::vector<std::unique_ptr<TZORotoKnob>> Knobs;
    PositionLog Log;
};
