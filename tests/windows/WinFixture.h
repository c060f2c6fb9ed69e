#pragma once
// Shared pieces of the window-element tests: a plain element on a custom
// control, a recorder for output points and a fixture with an application form.

#include "platform/Application.h"
#include "windows/zoMainForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The smallest window element: TZOWin on a custom child control.
class TestWin : public TZOWin {
public:
    explicit TestWin(PControl parent) : TZOWin(parent) { Control = zo::Control::NewCustom(parent).release(); }
};

// Records every event it receives as "name:value".
class Recorder {
public:
    std::vector<std::string> Events;

    void doRecord(TData& data, uint16_t index) { Events.push_back(names[index] + ":" + AsString(data)); }

    // Wires point to this recorder under the given name.
    void Wire(TEventPoint& point, const std::string& name)
    {
        names.push_back(name);
        point = BindPoint(static_cast<uint16_t>(names.size() - 1), Bind<&Recorder::doRecord>(this));
    }

private:
    std::vector<std::string> names;
};

// A data point supplier answering a fixed integer, or the proposal halved.
class Supplier {
public:
    int32_t Answer = 0;
    bool Halve = false;
    void doAnswer(TData& data, uint16_t) { MakeInteger(data, Halve ? data.IntValue / 2 : Answer); }
    TEventPoint Point() { return BindPoint(0, Bind<&Supplier::doAnswer>(this)); }
};

// An application form of 400 x 300 at (100, 100), shown, with dispatch on.
class FormTest : public testing::Test {
public:
    void SetUp() override
    {
        Form = new TZOMainForm(nullptr);
        SetupForm(*Form, 100, 100, 400, 300);
        Form->Init();
        EnableDispatch();
        Form->Control->SetVisible(true);
    }

    void TearDown() override
    {
        // Empties the start list while every form in it still exists.
        DisableDispatch();
        RunStartHandlers();
        for (auto it = Children.rbegin(); it != Children.rend(); ++it)
            delete *it;
        Children.clear();
        delete Form;
        Form = nullptr;
        zo::Application::Destroy();
    }

    static void SetupForm(TZOMainForm& form, int left, int top, int width, int height)
    {
        form.AnchorLeft = form.AnchorTop = 1;
        form.Left = left;
        form.Top = top;
        form.Width = width;
        form.Height = height;
        form.Font = MakeFontRec("MS Sans Serif", 8, 0, 1, 0);
        form.SetFrameStyle(2);
    }

    // Frees a form before the fixture ends; the start list must not keep it.
    static void FreeForm(TZOMainForm* form)
    {
        RunStartHandlers();
        delete form;
    }

protected:
    // A child element at the given bounds, initialised at once.
    TestWin* AddChild(int left, int top, int width, int height, int tabOrder = 0)
    {
        auto* child = new TestWin(Form->Control);
        child->AnchorLeft = child->AnchorTop = 1;
        child->Left = left;
        child->Top = top;
        child->Width = width;
        child->Height = height;
        child->TabOrder = tabOrder;
        child->Font = MakeFontRec("MS Sans Serif", 8, 0, 1, 0);
        child->Init();
        Children.push_back(child);
        return child;
    }

    // A child at (10, 20), 100 x 50, with the given anchors, initialised.
    TestWin* AddAnchoredChild(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom)
    {
        auto* child = new TestWin(Form->Control);
        child->AnchorLeft = left;
        child->AnchorTop = top;
        child->AnchorRight = right;
        child->AnchorBottom = bottom;
        child->Left = 10;
        child->Top = 20;
        child->Width = 100;
        child->Height = 50;
        child->Init();
        Children.push_back(child);
        return child;
    }

    static void ExpectRect(const zo::Control* control, const RECT& expected, const char* name)
    {
        const RECT r = BoundsOf(control);
        EXPECT_TRUE(EqualRect(&r, &expected))
            << name << ": got " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }

    static RECT BoundsOf(const zo::Control* control)
    {
        return RECT{control->Left(), control->Top(), control->Left() + control->Width(),
                    control->Top() + control->Height()};
    }

    TZOMainForm* Form = nullptr;
    std::vector<TZOWin*> Children;
};

inline std::string Join(const std::vector<std::string>& items)
{
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : " ") + item;
    return out;
}
