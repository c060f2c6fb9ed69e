#include "runtime/Share.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// What the helper thread saw of the box before pressing OK.
struct SeenBox {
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
        if (text[0])
            *reinterpret_cast<std::wstring*>(param) = text;
    }
    return TRUE;
}

BOOL CALLBACK CloseDialogs(HWND window, LPARAM)
{
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

bool IsShown(HWND box, int id)
{
    HWND button = GetDlgItem(box, id);
    return button && IsWindowVisible(button);
}

// Runs ShowDebugText on this thread while a helper finds the box, reads it
// and presses its OK button. Should the box not be found, the helper closes
// whatever this thread shows so the test cannot hang.
SeenBox ShowAndPressOk(const std::string& text)
{
    SeenBox seen;
    DWORD thread = GetCurrentThreadId();
    std::thread presser([&] {
        HWND box = nullptr;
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
        SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    });
    ShowDebugText(text);
    presser.join();
    return seen;
}

HWND currentForm = nullptr;
HWND firstForm = nullptr;
HWND CurrentForm() { return currentForm; }
HWND FirstForm() { return firstForm; }

HWND MakeForm()
{
    return CreateWindowExW(0, L"STATIC", L"form", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50,
                           nullptr, nullptr, nullptr, nullptr);
}

class DebugText : public testing::Test {
protected:
    void SetUp() override
    {
        formA = MakeForm();
        formB = MakeForm();
    }
    void TearDown() override
    {
        RegisterApplicationForms(nullptr, nullptr);
        DestroyWindow(formA);
        DestroyWindow(formB);
    }
    HWND formA = nullptr;
    HWND formB = nullptr;
};

TEST_F(DebugText, ShowsTheTextWithOnlyAnOkButton)
{
    SeenBox seen = ShowAndPressOk("Значение 12");
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(L"Значение 12", seen.text);
    EXPECT_TRUE(seen.okVisible);
    EXPECT_FALSE(seen.cancelVisible);
    EXPECT_EQ(nullptr, seen.owner);
}

TEST_F(DebugText, OwnerIsTheCurrentFormElseTheFirstForm)
{
    struct Case { const char* name; HWND current; HWND first; HWND owner; };
    const Case cases[] = {
        {"current and first", formA, formB, formA},
        {"first only", nullptr, formB, formB},
        {"no forms", nullptr, nullptr, nullptr},
    };
    RegisterApplicationForms(CurrentForm, FirstForm);
    for (const auto& c : cases) {
        currentForm = c.current;
        firstForm = c.first;
        SeenBox seen = ShowAndPressOk(c.name);
        ASSERT_TRUE(seen.found) << c.name;
        EXPECT_EQ(c.owner, seen.owner) << c.name;
    }
}

TEST(FontHeight, PointsToNegativeHeightAtTheScreenResolution)
{
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(96, dpi) << "the expected heights are for 96 dpi";
    EXPECT_EQ(-11, PointsToFontHeight(8));
    EXPECT_EQ(-21, PointsToFontHeight(16));
    EXPECT_EQ(-13, PointsToFontHeight(10));
    EXPECT_EQ(0, PointsToFontHeight(0));
}

}  // namespace
