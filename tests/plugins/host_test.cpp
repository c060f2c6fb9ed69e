// The plug-ins as a form designer sees them: loaded from the build tree and
// called only through the exports, with pointer types that declare the
// documented conventions (a wrong convention unbalances the stack here).

#include "common/HandleProbe.h"
#include "tools/previewhost/PreviewHost.h"
#include "runtime/Share.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

using preview::DllData;
using preview::MemoryBitmap;
using preview::Plugin;
using preview::PropertyList;

// A crash (such as from a calling convention that does not match) ends the
// program at once instead of waiting in the debugger.
LONG WINAPI ExitOnCrash(EXCEPTION_POINTERS* info)
{
    std::fprintf(stderr, "crash: exception %08lx\n", info->ExceptionRecord->ExceptionCode);
    std::fflush(stderr);
    ExitProcess(3);
}
[[maybe_unused]] const LPTOP_LEVEL_EXCEPTION_FILTER kPreviousFilter = SetUnhandledExceptionFilter(ExitOnCrash);

constexpr COLORREF kMarker = RGB(1, 254, 3);  // a colour no preview paints

struct PluginCase {
    const char* name;
    const char* path;
    void (*defaults)(PropertyList&);
};

void PrintTo(const PluginCase& c, std::ostream* os) { *os << c.name; }

// One process per test and plug-in: a plug-in stays loaded until the process
// ends, and its forms with it.
class PluginHost : public testing::TestWithParam<PluginCase> {};

const PluginCase kPlugins[] = {
    {"RotoKnob", ROTOKNOB_DLL, preview::AddRotoKnobDefaults},
    {"OvalKey", OVALKEY_DLL, preview::AddOvalKeyDefaults},
};

BOOL CALLBACK CollectPreviewForm(HWND wnd, LPARAM param)
{
    char text[32] = {};
    GetWindowTextA(wnd, text, sizeof text);
    // The application window carries the caption too; the forms are owned by it.
    if (std::strcmp(text, "SoniqueVisPlugin") == 0 && GetWindow(wnd, GW_OWNER))
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(wnd);
    return TRUE;
}

std::vector<HWND> PreviewForms()
{
    std::vector<HWND> forms;
    EnumThreadWindows(GetCurrentThreadId(), CollectPreviewForm, reinterpret_cast<LPARAM>(&forms));
    return forms;
}

POINT TopLeft(HWND wnd)
{
    RECT r{};
    GetWindowRect(wnd, &r);
    return POINT{r.left, r.top};
}

// Draws the plug-in's default control, with overrides first, into a fresh
// bitmap.
int DrawnPixels(Plugin& plugin, const PluginCase& c, int side = 160)
{
    PropertyList list;
    c.defaults(list);
    MemoryBitmap bitmap(side, side, kMarker);
    plugin.Draw(list.Entries(), 0, bitmap.DC());
    return bitmap.CountOther(RECT{0, 0, side, side}, kMarker);
}

TEST_P(PluginHost, DrawWorksRightAfterLoading)
{
    const PluginCase& c = GetParam();
    Plugin plugin(preview::HostPath(c.path));
    ASSERT_TRUE(plugin) << c.name;
    ASSERT_NE(nullptr, plugin.Draw) << c.name;
    EXPECT_GT(DrawnPixels(plugin, c), 1000) << c.name;
}

TEST(PluginFrame, GetVarHandsTheValueBack)
{
    Plugin plugin(preview::HostPath(ROTOKNOB_DLL));
    ASSERT_TRUE(plugin && plugin.GetVar);

    int32_t number = 42;
    DllData record{1, {0xAA, 0xBB, 0xCC}, &number};
    plugin.GetVar(&record, 0);
    ASSERT_EQ(1, record.ValueKind);
    EXPECT_EQ(42, *static_cast<const int32_t*>(record.ValueAddr));

    char text[] = "abc";
    record = DllData{2, {}, text};
    plugin.GetVar(&record, 7);
    ASSERT_EQ(2, record.ValueKind);
    ASSERT_NE(static_cast<const void*>(text), record.ValueAddr);
    std::strcpy(text, "xyz");
    // Still readable after another call has come and gone.
    int32_t other = 1;
    DllData second{1, {}, &other};
    plugin.GetVar(&second, 0);
    EXPECT_EQ(0, std::memcmp("abc\0\0", record.ValueAddr, 5));

    record = DllData{99, {}, text};
    plugin.GetVar(&record, 0);
    EXPECT_EQ(0, record.ValueKind);
    EXPECT_EQ(nullptr, record.ValueAddr);
}

TEST(PluginFrame, DoWorkLeavesNothingBehind)
{
    Plugin plugin(preview::HostPath(OVALKEY_DLL));
    ASSERT_TRUE(plugin && plugin.doWork);
    int32_t number = 42;
    for (uint32_t index : {0u, 1u, 0xFFFFu, 0x12345u}) {
        DllData record{1, {}, &number};
        plugin.doWork(&record, index);
        EXPECT_EQ(1, record.ValueKind) << index;
        EXPECT_EQ(&number, record.ValueAddr) << index;
    }
    EXPECT_EQ(42, number);
}

// Pure black pixels in the middle third, where a caption would be.
int CaptionPixels(Plugin& plugin, const char* caption)
{
    PropertyList list;
    list.AddText("Caption", caption);
    preview::AddOvalKeyDefaults(list);
    MemoryBitmap bitmap(123, 69, kMarker);
    plugin.Draw(list.Entries(), 0, bitmap.DC());
    int count = 0;
    for (int y = 23; y < 46; ++y)
        for (int x = 41; x < 82; ++x)
            count += bitmap.At(x, y) == RGB(0, 0, 0);
    return count;
}

TEST(PluginFrame, OvalKeyWithoutCaptionPaintsNoCaption)
{
    Plugin plugin(preview::HostPath(OVALKEY_DLL));
    ASSERT_TRUE(plugin.Draw);
    EXPECT_GT(CaptionPixels(plugin, "Push"), 10);
    EXPECT_EQ(0, CaptionPixels(plugin, ""));
    EXPECT_EQ(0, CaptionPixels(plugin, nullptr));
    EXPECT_GT(CaptionPixels(plugin, "Push"), 10);
}

BOOL CALLBACK CountHintWindow(HWND wnd, LPARAM param)
{
    wchar_t name[32] = {};
    GetClassNameW(wnd, name, 32);
    if (std::wcscmp(name, L"ZoHintWindow") == 0)
        ++*reinterpret_cast<int*>(param);
    return TRUE;
}

// The knob's start-up creates the process's hint manager, and with it the
// one shared hint window, on the loading thread.
TEST(PluginFrame, RotoKnobStartsItsHintManagerOnLoad)
{
    Plugin plugin(preview::HostPath(ROTOKNOB_DLL));
    ASSERT_TRUE(plugin);
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountHintWindow, reinterpret_cast<LPARAM>(&count));
    EXPECT_EQ(1, count);
}

TEST_P(PluginHost, RegisterFamily)
{
    const PluginCase& c = GetParam();
    Plugin plugin(preview::HostPath(c.path));
    ASSERT_TRUE(plugin.zoDllInit && plugin.zoDoWork && plugin.zoGetVar && plugin.zoPointsInfo && plugin.zoIcon)
        << c.name;

    uint32_t a = 0xDEADBEEF, b = 1, c3 = 2, d = 3;
    plugin.zoPointsInfo(&a, &b, &c3, &d);
    EXPECT_EQ(0u, a | b | c3 | d) << c.name;

    HICON icon = nullptr;
    plugin.zoIcon(&icon);
    EXPECT_NE(nullptr, icon) << c.name;

    const size_t formsBefore = PreviewForms().size();
    void* handle = nullptr;
    plugin.zoDllInit(nullptr, nullptr, 77, &handle);
    ASSERT_NE(nullptr, handle) << c.name;
    EXPECT_EQ(77u, *static_cast<uint32_t*>(handle)) << c.name;
    EXPECT_EQ(formsBefore + 1, PreviewForms().size()) << c.name;

    // The host's own copy of the runtime record, filled by hand.
    TData data;
    data.Kind = dkString;
    data.StrValue = "payload";
    plugin.zoDoWork(&data, 3, handle);
    EXPECT_EQ(dkNull, data.Kind) << c.name;
    EXPECT_TRUE(data.StrValue.empty()) << c.name;

    data.Kind = dkInteger;
    data.IntValue = 9;
    plugin.zoGetVar(&data, 0, handle);
    EXPECT_EQ(dkInteger, data.Kind) << c.name;
    EXPECT_EQ(9, data.IntValue) << c.name;
}

TEST_P(PluginHost, HiddenFormIsMovedOffScreenOnce)
{
    const PluginCase& c = GetParam();
    Plugin plugin(preview::HostPath(c.path));
    const std::vector<HWND> forms = PreviewForms();
    ASSERT_EQ(1u, forms.size()) << c.name;
    HWND form = forms[0];
    EXPECT_FALSE(IsWindowVisible(form)) << c.name;

    DrawnPixels(plugin, c);
    const POINT corner = TopLeft(form);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), corner.x) << c.name;
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), corner.y) << c.name;
    EXPECT_TRUE(GetWindowLongA(form, GWL_EXSTYLE) & WS_EX_TOPMOST) << c.name;

    SetWindowPos(form, nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    DrawnPixels(plugin, c);
    EXPECT_EQ(5, TopLeft(form).x) << c.name;
    EXPECT_EQ(6, TopLeft(form).y) << c.name;
}

TEST_P(PluginHost, OwnDllInitMakesANewSchemeThatDrawUses)
{
    const PluginCase& c = GetParam();
    Plugin plugin(preview::HostPath(c.path));
    ASSERT_TRUE(plugin.DllInit) << c.name;
    DrawnPixels(plugin, c);
    const std::vector<HWND> before = PreviewForms();
    ASSERT_EQ(1u, before.size()) << c.name;

    plugin.DllInit(nullptr, nullptr, nullptr);
    std::vector<HWND> after = PreviewForms();
    ASSERT_EQ(2u, after.size()) << c.name;
    HWND newest = after[0] == before[0] ? after[1] : after[0];
    const POINT unprepared = TopLeft(newest);
    EXPECT_NE(GetSystemMetrics(SM_CXSCREEN), unprepared.x) << c.name;

    // The first Draw after DllInit prepares the newest form.
    EXPECT_GT(DrawnPixels(plugin, c), 1000) << c.name;
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), TopLeft(newest).x) << c.name;
}

// 10,000 previews leave the host's GDI and USER handle probes where they were.
// The USER table is shared with the programs that run alongside, whose
// windows come and go, so that probe is given a little room.
void ExpectNoHandleLeaks(const PluginCase& c)
{
    Plugin plugin(preview::HostPath(c.path));
    PropertyList list;
    list.AddInteger("Width", 24);
    list.AddInteger("Height", 24);
    c.defaults(list);
    MemoryBitmap bitmap(24, 24, kMarker);
    plugin.Draw(list.Entries(), 0, bitmap.DC());
    const zotest::ProbeGrowth before = zotest::Probes();
    for (int i = 0; i < 10000; ++i)
        plugin.Draw(list.Entries(), 0, bitmap.DC());
    const zotest::ProbeGrowth after = zotest::Probes();
    EXPECT_EQ(before.Gdi, after.Gdi) << c.name;
    EXPECT_LE(after.User - before.User, 2) << c.name;
}

TEST(PluginLeaks, RotoKnob) { ExpectNoHandleLeaks(kPlugins[0]); }
TEST(PluginLeaks, OvalKey) { ExpectNoHandleLeaks(kPlugins[1]); }

TEST_P(PluginHost, BadInputNeverCrashes)
{
    const PluginCase& c = GetParam();
    Plugin plugin(preview::HostPath(c.path));
    ASSERT_TRUE(plugin.Draw);
    struct Override { const char* name; int32_t value; };
    const std::vector<std::vector<Override>> cases = {
        {{"Width", 0}, {"Height", 0}},
        {{"Width", -20}, {"Height", -7}},
        {{"Width", 100000}, {"Height", 100000}},
        {{"Width", 100000}, {"Height", 30}},
        {{"Min", 50}, {"Max", 50}, {"Position", 50}},
        {{"Min", 80}, {"Max", 10}},
        {{"PointerSize", 255}, {"ButtonEdge", 255}},
        {{"PointerShape", 255}, {"TickSize", -3}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        PropertyList list;
        for (const Override& o : cases[i])
            list.AddInteger(o.name, o.value);
        c.defaults(list);
        MemoryBitmap bitmap(64, 64, kMarker);
        plugin.Draw(list.Entries(), 0, bitmap.DC());
    }
    PropertyList nullCaption;
    nullCaption.AddText("Caption", nullptr);
    c.defaults(nullCaption);
    MemoryBitmap bitmap(64, 64, kMarker);
    plugin.Draw(nullCaption.Entries(), 0, bitmap.DC());

    // Still drawing normally afterwards.
    EXPECT_GT(DrawnPixels(plugin, c), 1000);
}

INSTANTIATE_TEST_SUITE_P(Plugins, PluginHost, testing::ValuesIn(kPlugins),
                         [](const testing::TestParamInfo<PluginCase>& info) { return std::string(info.param.name); });

}  // namespace
