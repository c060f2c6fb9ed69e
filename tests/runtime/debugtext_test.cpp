/*
 * Checks the modal debug text box and the conversion from point size to font height. Showing the
 * box blocks the calling thread until it is closed, so a helper thread looks for the window,
 * records its contents and owner, and presses OK. The tests then compare that record, first
 * without an application object and then with two forms competing to own the box.
 */
#include "runtime/Share.h"

#include "platform/Application.h"
#include "platform/Control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

namespace {

// What the helper thread saw of the box before pressing OK.
struct SeenBox {
    // While this is false the other fields say nothing, so tests assert it first.
    bool found = false;
    HWND owner = nullptr;
    std::wstring text;
    bool okVisible = false;
    bool cancelVisible = false;
};

BOOL CALLBACK CollectStatic(HWND child, LPARAM param)
{
    wchar_t name[32];
    GetClassNameW(child, name, 32);
    if (lstrcmpiW(name, L"Static") == 0) {
        wchar_t text[256] = L"";
        GetWindowTextW(child, text, 256);
        // Static controls without text are passed over, such as one that holds an icon. If several
        // have text, the last one enumerated is kept.
        if (text[0])
            *reinterpret_cast<std::wstring*>(param) = text;
    }
    return TRUE;
}

BOOL CALLBACK CloseDialogs(HWND window, LPARAM)
{
    // Posted rather than sent, so the helper does not wait for the thread it is trying to release.
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

bool IsShown(HWND box, int id)
{
    HWND button = GetDlgItem(box, id);
    // A button that does not exist counts as not shown, which is how a missing Cancel button is
    // reported.
    return button && IsWindowVisible(button);
}

// Runs ShowDebugText on this thread while a helper finds the box, reads it
// and presses its OK button. Should the box not be found, the helper closes
// whatever this thread shows so the test cannot hang.
SeenBox ShowAndPressOk(const std::string& text)
{
    SeenBox seen;
    // Taken outside the lambda, where the call would return the helper's own thread.
    DWORD thread = GetCurrentThreadId();
    // Has to start before ShowDebugText, which does not return until someone closes the box.
    std::thread presser([&] {
        HWND box = nullptr;
        // Up to 500 tries with 10 ms between them, so the helper gives up after about five
        // seconds.
        for (int i = 0; i < 500 && !box; ++i) {
            box = FindWindowW(L"#32770", L"String-Debug");
            if (!box)
                Sleep(10);
        }
        if (!box) {
            EnumThreadWindows(thread, CloseDialogs, 0);
            return;
        }
        seen.found = true;
        seen.owner = GetWindow(box, GW_OWNER);
        EnumChildWindows(box, CollectStatic, reinterpret_cast<LPARAM>(&seen.text));
        seen.okVisible = IsShown(box, IDOK);
        seen.cancelVisible = IsShown(box, IDCANCEL);
        // Comes last, since the click closes the box and its windows can no longer be read.
        SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    });
    ShowDebugText(text);
    // The helper writes to seen, so the result may be read only once that thread has ended.
    presser.join();
    return seen;
}

class DebugText : public testing::Test {
protected:
    // Forms go before the application object they were created under. Resetting a form that was
    // never made does nothing, so the test without forms can use the same steps.
    void TearDown() override
    {
        formA.reset();
        formB.reset();
        zo::Application::Destroy();
    }
    void MakeForms()
    {
        // The application object has to exist before the forms, and A is made before B, which
        // makes it the first form the owner test expects.
        zo::Application::Create();
        formA = zo::Control::NewForm(nullptr, "A");
        formB = zo::Control::NewForm(nullptr, "B");
    }
    std::unique_ptr<zo::Control> formA;
    std::unique_ptr<zo::Control> formB;
};

TEST_F(DebugText, ShowsTheTextWithOnlyAnOkButtonAndNoOwnerWithoutApplication)
{
    ASSERT_EQ(nullptr, zo::Application::Current());
    SeenBox seen = ShowAndPressOk("Значение 12");
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(L"Значение 12", seen.text);
    EXPECT_TRUE(seen.okVisible);
    EXPECT_FALSE(seen.cancelVisible);
    EXPECT_EQ(nullptr, seen.owner);
}

TEST_F(DebugText, OwnerIsTheCurrentFormElseTheFirstForm)
{
    MakeForms();
    // Neither form has been activated, so there is no current form and the box falls back to the
    // first one.
    ASSERT_EQ(nullptr, zo::Application::Current()->CurrentForm());
    SeenBox seen = ShowAndPressOk("first");
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(formA->Handle(), seen.owner);

    // B is the second form, so it can become the owner only by being current, not through the
    // fallback.
    formB->SetVisible(true);
    SetActiveWindow(formB->Handle());
    ASSERT_EQ(formB.get(), zo::Application::Current()->CurrentForm());
    seen = ShowAndPressOk("current");
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(formB->Handle(), seen.owner);
}

TEST(FontHeight, PointsToNegativeHeightAtTheScreenResolution)
{
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A point is 1/72 inch, so the height is points * 96 / 72, rounded and negated: 8 gives 10.67
    // and thus -11, 16 gives 21.33 and thus -21. Other resolutions would give other numbers.
    ASSERT_EQ(96, dpi) << "the expected heights are for 96 dpi";
    EXPECT_EQ(-11, PointsToFontHeight(8));
    EXPECT_EQ(-21, PointsToFontHeight(16));
    EXPECT_EQ(-13, PointsToFontHeight(10));
    EXPECT_EQ(0, PointsToFontHeight(0));
}

}  // namespace
