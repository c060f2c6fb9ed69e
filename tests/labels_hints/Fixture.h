#pragma once
// Shared pieces of the label, hint and splitter tests: an application form
// with dispatch on, element helpers, a recorder for output points and ink
// measurement on rendered pictures.

#include "platform/Application.h"
#include "windows/zoLabel.h"
#include "windows/zoMainForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Records every event it receives as "name:value" ("name:-" for no value).
class Recorder {
public:
    std::vector<std::string> Events;

    void doRecord(TData& data, uint16_t index)
    {
        const bool noValue = data.Kind == dkNull || data.Kind == dkNoValue;
        Events.push_back(names[index] + ":" + (noValue ? std::string("-") : AsString(data)));
    }

    TEventPoint Point(const std::string& name)
    {
        names.push_back(name);
        return BindPoint(static_cast<uint16_t>(names.size() - 1), Bind<&Recorder::doRecord>(this));
    }

private:
    std::vector<std::string> names;
};

// An application form at the given place, shown, with dispatch on; elements
// made by the test are freed before it.
class FormTest : public testing::Test {
public:
    void SetUp() override { MakeForm(100, 100, 400, 300); }

    void TearDown() override
    {
        DisableDispatch();
        RunStartHandlers();
        for (auto it = Elements.rbegin(); it != Elements.rend(); ++it)
            delete *it;
        Elements.clear();
        delete Form;
        Form = nullptr;
        zo::Application::Destroy();
    }

    void MakeForm(int left, int top, int width, int height)
    {
        Form = new TZOMainForm(nullptr);
        Form->AnchorLeft = Form->AnchorTop = 1;
        Form->Left = left;
        Form->Top = top;
        Form->Width = width;
        Form->Height = height;
        Form->Color = 0xFF00000F;  // button face
        Form->Font = MakeFontRec("MS Sans Serif", 8, 0, 1, 0);
        Form->SetFrameStyle(2);
        Form->Init();
        EnableDispatch();
        Form->Control->SetVisible(true);
    }

    // A label with the common properties written, initialised.
    TZOLabel* AddLabel(int left, int top, int width, int height, const std::function<void(TZOLabel&)>& set = {})
    {
        auto* label = new TZOLabel(Form->Control);
        label->AnchorLeft = label->AnchorTop = 1;
        label->Left = left;
        label->Top = top;
        label->Width = width;
        label->Height = height;
        label->Font = MakeFontRec("MS Sans Serif", 8, 0, 1, 0);
        label->Caption = "Label";
        if (set)
            set(*label);
        label->Init();
        Elements.push_back(label);
        return label;
    }

    TZOMainForm* Form = nullptr;
    std::vector<TZOWin*> Elements;
};

// Mouse messages as the platform's window procedure receives them.
inline LPARAM ClientPoint(int x, int y) { return MAKELPARAM(x, y); }
inline void SendMouseMove(HWND wnd, int x = 2, int y = 2) { SendMessageW(wnd, WM_MOUSEMOVE, 0, ClientPoint(x, y)); }
inline void SendMouseLeave(HWND wnd) { SendMessageW(wnd, WM_MOUSELEAVE, 0, 0); }

// Bounding box of the pixels that differ from background inside area, as
// read through at(x, y); empty when there are none.
inline RECT InkBox(const std::function<COLORREF(int, int)>& at, const RECT& area, COLORREF background)
{
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (at(x, y) != background) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (box.left >= box.right)
        box = RECT{0, 0, 0, 0};
    return box;
}

inline std::string RectText(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}
