// The OvalKey plug-in's hint manager: one platform tooltip per element, the
// font made from the hint font record, and clean removal.

#include "common/HandleProbe.h"
#include "platform/Text.h"
#include "windows/zoHintManager.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the hint link against a plain popup window and inspects the real tooltip that appears,
// while two tests outside the fixture check how a font record becomes a LOGFONT. The fixture
// starts the manager before making the window and destroys the window before shutting the manager
// down. Tests add a hint and later remove it by the record that Add returned; the tooltip itself
// is found through its owner.
class OvalKeyHintTest : public testing::Test {
public:
    void SetUp() override
    {
        HintManagerStartUp();
        // A popup can own other windows. For a child window the system would record the top-level
        // parent as owner, and FindTooltip's owner comparison would fail.
        Element = CreateWindowExW(0, L"STATIC", L"key", WS_POPUP | WS_VISIBLE, 50, 50, 80, 30, nullptr, nullptr,
                                  nullptr, nullptr);
    }

    void TearDown() override
    {
        DestroyWindow(Element);
        HintManagerShutDown();
    }

    struct Search {
        HWND Owner;
        HWND Found;
    };

    static BOOL CALLBACK FindTooltip(HWND wnd, LPARAM lp)
    {
        auto* s = reinterpret_cast<Search*>(lp);
        wchar_t name[64] = {};
        GetClassNameW(wnd, name, 64);
        if (std::wstring(name) == TOOLTIPS_CLASSW && GetWindow(wnd, GW_OWNER) == s->Owner) {
            s->Found = wnd;
            // FALSE ends the enumeration at the first match; without a match Found keeps the null
            // it was given in TooltipOf.
            return FALSE;
        }
        return TRUE;
    }

    // The tooltip window that Add created for the element.
    static HWND TooltipOf(HWND owner)
    {
        Search search{owner, nullptr};
        EnumThreadWindows(GetCurrentThreadId(), FindTooltip, reinterpret_cast<LPARAM>(&search));
        return search.Found;
    }

    HWND Element = nullptr;
};

TEST(OvalKeyHintFont, FaceNameIsCutToTheThirtyOneCharactersTheFieldHolds)
{
    struct Case {
        std::string name;
        std::string expected;
    } cases[] = {
        {"Tahoma", "Tahoma"},
        {std::string(31, 'a'), std::string(31, 'a')},
        {std::string(32, 'b'), std::string(31, 'b')},
        {std::string(80, 'c'), std::string(31, 'c')},
        {"", ""},
    };
    for (const Case& c : cases) {
        const LOGFONTW font = HintLogFont(MakeFontRec(c.name, 8, 0, 1, 0));
        EXPECT_EQ(zo::Narrow1251(font.lfFaceName), c.expected) << c.name.size() << " characters";
        // LF_FACESIZE is 32 including the terminator, so a name of 32 characters loses one and
        // index 31 must hold zero.
        EXPECT_EQ(font.lfFaceName[LF_FACESIZE - 1], 0);
    }
}

TEST(OvalKeyHintFont, StyleBitsAndCharacterSetCarryOver)
{
    const LOGFONTW plain = HintLogFont(MakeFontRec("Tahoma", 8, 0, 1, 0));
    EXPECT_EQ(plain.lfWeight, 0);
    EXPECT_EQ(plain.lfHeight, PointsToFontHeight(8));
    EXPECT_EQ(plain.lfCharSet, 1);
    const LOGFONTW styled = HintLogFont(MakeFontRec("Tahoma", 10, frBold | frItalic | frUnderline | frStrikeOut, 204, 0));
    EXPECT_EQ(styled.lfWeight, 700);
    EXPECT_TRUE(styled.lfItalic && styled.lfUnderline && styled.lfStrikeOut);
    EXPECT_EQ(styled.lfCharSet, 204);
}

TEST_F(OvalKeyHintTest, AddCreatesAPlainTooltipOwnedByTheElementWithItsText)
{
    THintLink* link = GetHintLink();
    ASSERT_NE(link, nullptr);
    const uintptr_t record = link->Add(Element);
    ASSERT_NE(record, 0u);
    const HWND tooltip = TooltipOf(Element);
    ASSERT_NE(tooltip, nullptr);
    const DWORD style = GetWindowLongW(tooltip, GWL_STYLE);
    // Both bits have to be set, hence the comparison with the full mask rather than a test for
    // nonzero.
    EXPECT_EQ(style & (TTS_NOPREFIX | TTS_ALWAYSTIP), static_cast<DWORD>(TTS_NOPREFIX | TTS_ALWAYSTIP));
    EXPECT_EQ(style & TTS_BALLOON, 0u);
    EXPECT_NE(GetWindowLongW(tooltip, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 5000);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(tooltip, TTM_GETTIPBKCOLOR, 0, 0)), GetSysColor(COLOR_INFOBK));

    link->SetText(record, "Подсказка");
    wchar_t buffer[80] = {};
    TTTOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.hwnd = Element;
    // The tool is looked up by hwnd and uId together, with the window handle serving as the id. A
    // mismatch would leave the zeroed buffer empty and fail the comparison.
    info.uId = reinterpret_cast<UINT_PTR>(Element);
    info.lpszText = buffer;
    SendMessageW(tooltip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(zo::Narrow1251(buffer), "Подсказка");

    link->Remove(record);
    EXPECT_FALSE(IsWindow(tooltip));
}

TEST_F(OvalKeyHintTest, AddAndRemoveLeakNoHandles)
{
    THintLink* link = GetHintLink();
    // Each round removes the record it added, so a handle left over from the text or the title
    // shows as growth.
    const zotest::ProbeGrowth growth = zotest::LeakGrowth([&] {
        const uintptr_t record = link->Add(Element);
        link->SetText(record, "text");
        link->SetTitle(record, 1, "title");
        link->Remove(record);
    });
    EXPECT_EQ(growth.Gdi, 0);
    EXPECT_EQ(growth.Windows, 0);
}

}  // namespace
