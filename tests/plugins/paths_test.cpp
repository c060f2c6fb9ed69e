// Path routines of the plug-in builds, the DLL caller element and the
// boundary conversions, in-process.

#include "plugins/drawShare.h"
#include "plugins/zoCallDLL.h"
#include "tools/previewhost/PreviewHost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The query fills the buffer and returns the length, and that length builds the string, so no
// terminator gets in. A trailing backslash is added where missing: "C:\Windows" becomes
// "C:\Windows\", while a root such as "C:\" stays as it is. Callers can therefore append a file
// name directly.
std::string Directory(UINT (*query)(char*, UINT))
{
    char buffer[MAX_PATH + 1] = {};
    // Both arguments are evaluated before the constructor copies, so the buffer is already filled
    // when its characters are read.
    std::string dir(buffer, query(buffer, sizeof buffer));
    if (dir.empty() || dir.back() != '\\')
        dir += '\\';
    return dir;
}

std::string SystemDir() { return Directory([](char* b, UINT n) { return GetSystemDirectoryA(b, n); }); }
std::string WindowsDir() { return Directory([](char* b, UINT n) { return GetWindowsDirectoryA(b, n); }); }
// GetTempPathA takes the size first and the buffer second, hence the swapped arguments.
std::string TempDir() { return Directory([](char* b, UINT n) { return static_cast<UINT>(GetTempPathA(n, b)); }); }

std::string ExeDir()
{
    char name[MAX_PATH] = {};
    std::string path(name, GetModuleFileNameA(nullptr, name, sizeof name));
    // The + 1 keeps the backslash at the end of the folder. Without any backslash, npos + 1 wraps
    // to 0 and the result is empty.
    return path.substr(0, path.find_last_of('\\') + 1);
}

TEST(PathRoutines, PosFromFindsAtOrAfterStart)
{
    struct Case { const char* pattern; const char* text; int start; int expected; };
    // Positions are 1-based and 0 means not found. In "xxabyyab" the pattern stands at 3 and 7:
    // start 3 still finds 3, start 4 skips to 7, and start 8 leaves just "b". An empty pattern
    // finds nothing, and case must match.
    const Case cases[] = {
        {"ab", "xxabyyab", 1, 3}, {"ab", "xxabyyab", 3, 3}, {"ab", "xxabyyab", 4, 7},
        {"ab", "xxabyyab", 8, 0}, {"", "abc", 1, 0},        {"abc", "ab", 1, 0},
        {"a", "a", 1, 1},         {"A", "a", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, PosFrom(c.pattern, c.text, c.start))
            << c.pattern << " in " << c.text << " from " << c.start;
}

TEST(PathRoutines, ReplaceAllNeverRescansInsertedText)
{
    // The replacement contains the pattern, so a search resuming inside the inserted text would
    // keep finding X and never end.
    std::string text = "aXbXc";
    ReplaceAll(text, "X", "XX");
    EXPECT_EQ("aXXbXXc", text);

    // Two adjacent macros with the pattern inside the replacement: the search has to resume right
    // behind the inserted "]" to catch the second one and leave the first alone.
    text = "%a%%a%";
    ReplaceAll(text, "%a%", "[%a%]");
    EXPECT_EQ("[%a%][%a%]", text);
}

TEST(PathRoutines, ReplaceAllFilterVetoesSingleOccurrences)
{
    std::string text = "x1x2x3";
    // Keeps the occurrence at position 3 (1-based).
    ReplaceAll(text, "x", "-", [](void*, int position) { return position != 3; }, nullptr);
    // The x's stand at 1, 3 and 5. The filter returns false for 3, so that one stays, and the
    // search goes on to replace the one at 5.
    EXPECT_EQ("-1x2-3", text);
}

TEST(PathRoutines, ExpandPathMacros)
{
    // The macro's value brings its own trailing backslash, so the name follows the macro without a
    // separator.
    EXPECT_EQ(SystemDir() + "name", ExpandPathMacros("%sysdir%name"));
    EXPECT_EQ(WindowsDir() + WindowsDir(), ExpandPathMacros("%windir%%windir%"));
    const std::string tmp = ExpandPathMacros("%tmpdir%x");
    EXPECT_EQ(TempDir() + "x", tmp);
    // The temporary folder already ends in a backslash as Windows reports it, so adding another
    // unconditionally would double it.
    EXPECT_EQ(std::string::npos, tmp.find("\\\\"));
    // Macro names match in lower case only here: "%WINDIR%" passes through as plain text.
    EXPECT_EQ("%WINDIR%a.dll", ExpandPathMacros("%WINDIR%a.dll"));
    EXPECT_EQ("plain\\path", ExpandPathMacros("plain\\path"));
}

TEST(PathRoutines, ResolvePathUsesTheProgramFolderForBareNames)
{
    char saved[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof saved, saved);
    // Moves the current directory away from the program folder, so a result built from the current
    // directory would fail the check below. The setting is process-wide, so it is put back right
    // after the check.
    SetCurrentDirectoryA(WindowsDir().c_str());
    EXPECT_EQ(ExeDir() + "lib.bin", ResolvePath("lib.bin"));
    SetCurrentDirectoryA(saved);

    // A drive prefix or a backslash counts as a given location, and the path comes back unchanged,
    // even though both are relative paths to Windows.
    EXPECT_EQ("C:lib.bin", ResolvePath("C:lib.bin"));
    EXPECT_EQ("sub\\lib.bin", ResolvePath("sub\\lib.bin"));
    // "/" is no directory separator here.
    EXPECT_EQ(ExeDir() + "sub/lib.bin", ResolvePath("sub/lib.bin"));
    // The bare-name rule applies to the expanded text. Applied before expansion, it would put the
    // program folder in front, since "%sysdir%lib.bin" has no backslash.
    EXPECT_EQ(SystemDir() + "lib.bin", ResolvePath("%sysdir%lib.bin"));
}

TEST(DllCaller, DirectoryAndMissingFileAreNotLoaded)
{
    // One caller takes both failing loads in turn. The first name expands to an existing
    // directory, the second is a full path to no file, and after both the handle and the procedure
    // pointer must still be null.
    TZOCallDLL caller;
    caller.Load("%windir%");
    caller.Load(ExeDir() + "no-such-library.dll");
    EXPECT_EQ(nullptr, caller.Lib);
    EXPECT_EQ(nullptr, caller.DoWorkProc);
}

TEST(DllCaller, LibraryWithoutDllInitIsBoundButNotCalled)
{
    TZOCallDLL caller;
    caller.Load("fixture_noinit.dll");
    // Fatal on failure, because the export lookups below need a real module handle.
    ASSERT_NE(nullptr, caller.Lib);
    // Function pointers are cast to void* so that the test framework can compare and print them.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(caller.Lib, "doWork")),
              reinterpret_cast<void*>(caller.DoWorkProc));
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(caller.Lib, "GetVar")),
              reinterpret_cast<void*>(caller.GetVarProc));
    // The fixture library reports its own number of calls, so 0 proves that loading looked the
    // exports up without running them.
    auto count = reinterpret_cast<int (__cdecl*)()>(GetProcAddress(caller.Lib, "CallCount"));
    ASSERT_NE(nullptr, count);
    EXPECT_EQ(0, count());
}

TEST(DllCaller, CallbacksWithoutPointsAnswerNothing)
{
    TZOCallDLL caller;
    int32_t value = 5;
    TDllData record{dkInteger, {}, &value};
    // With no points set up, even index 0 is out of range. The variable callback then overwrites
    // the record with null, so the caller does not take its own input for an answer.
    TZOCallDLL::OnDllVar(&record, 0, &caller);
    EXPECT_EQ(dkNull, record.ValueKind);
    EXPECT_EQ(nullptr, record.ValueAddr);

    // An event beyond the count fires nothing and leaves the record alone.
    record = TDllData{dkInteger, {}, &value};
    TZOCallDLL::OnDllEvent(&record, 0x10000, &caller);
    EXPECT_EQ(dkInteger, record.ValueKind);
}

TEST(DllCaller, DataPointAnswersThroughTheRecord)
{
    struct Supplier {
        void Answer(TData& data, uint16_t) { MakeString(data, "from point"); }
    } supplier;
    // The caller reaches the supplier through this point: DllVars is treated as an array of
    // DllVarCount points, here an array of one.
    TEventPoint point = BindPoint(0, Bind<&Supplier::Answer>(&supplier));
    TZOCallDLL caller;
    caller.DllVarCount = 1;
    caller.DllVars = &point;
    TDllData record{dkNull, {}, nullptr};
    // Suppliers are not asked while dispatch is disabled, so without this the record would not
    // receive the text.
    EnableDispatch();
    TZOCallDLL::OnDllVar(&record, 0x10000, &caller);  // only the low 16 bits count
    ASSERT_EQ(dkString, record.ValueKind);
    EXPECT_STREQ("from point", static_cast<const char*>(record.ValueAddr));
}

TEST(DllData, ConversionsRoundTripWithPrivateStorage)
{
    TData text;
    MakeString(text, "abc");
    TDllData record{};
    ToDllData(text, record);
    ASSERT_EQ(dkString, record.ValueKind);
    const char* copy = static_cast<const char*>(record.ValueAddr);
    // The record must point to its own copy. Changing the source string afterwards may not alter
    // what the other side of the boundary reads.
    EXPECT_NE(text.StrValue.c_str(), copy);
    text.StrValue = "changed";
    // Five bytes are compared: a, b, c and two zeros. The copied text is thus followed by two
    // terminating zero bytes, not one.
    EXPECT_EQ(0, std::memcmp("abc\0\0", copy, 5));

    TData integer;
    MakeInteger(integer, -42);
    ToDllData(integer, record);
    TData back;
    FromDllData(record, back);
    EXPECT_EQ(dkInteger, back.Kind);
    EXPECT_EQ(-42, back.IntValue);

    TData real;
    MakeReal(real, 2.5);
    ToDllData(real, record);
    FromDllData(record, back);
    EXPECT_EQ(dkReal, back.Kind);
    EXPECT_EQ(2.5, back.RealValue);

    TData none;
    // The record still holds the address of the real from the step above, so the conversion has to
    // clear it.
    none.Kind = dkNoValue;
    ToDllData(none, record);
    EXPECT_EQ(dkNoValue, record.ValueKind);
    EXPECT_EQ(nullptr, record.ValueAddr);

    // Kind 99 is no known kind, and the address is deliberately not null. The null result must
    // therefore come from the kind alone, and it replaces the integer put into back before.
    record = TDllData{99, {}, &record};
    MakeInteger(back, 1);
    FromDllData(record, back);
    EXPECT_EQ(dkNull, back.Kind);
}

TEST(DrawShare, FindPropFoldsAsciiCaseOnCountedNames)
{
    preview::PropertyList list;
    // The trailing space makes this a different name of six characters. "Width" therefore skips it
    // and finds the second entry, ahead of the third that also matches.
    list.AddInteger("Width ", 1);
    list.AddInteger("WIDTH", 2);
    list.AddInteger("width", 3);
    list.AddInteger("pointercolor", 4);
    list.AddInteger("\xC0max", 5);  // a Cyrillic capital is not folded
    const auto* entries = reinterpret_cast<const TPropEntry*>(list.Entries());

    struct Case { const char* wanted; int expected; };
    // Expected 0 means no entry. "\xE0max" misses because bytes above ASCII must be equal, while
    // "\xC0MAX" still matches since its ASCII letters fold. "Wid" shows that a prefix is no match.
    const Case cases[] = {{"Width", 2}, {"PointerColor", 4}, {"\xE0max", 0}, {"\xC0MAX", 5},
                          {"Wid", 0},   {"Height", 0}};
    for (const Case& c : cases) {
        const TPropEntry* entry = FindProp(entries, c.wanted);
        int32_t value = 0;
        if (entry)
            std::memcpy(&value, entry->Value, sizeof value);
        EXPECT_EQ(c.expected, value) << c.wanted;
    }
}

TEST(DrawShare, CountComesFromTheNameHeaderNotTheZeroByte)
{
    // "Width" counted as 3 characters is "Wid".
    struct { int32_t refs; int32_t count; char text[8]; } name = {-1, 3, "Width"};
    int32_t value = 7;
    // The name pointer aims at the text, with the count directly in front of it, which is where
    // the length is read. The list is passed without a size, so the entry with the null name marks
    // its end.
    TPropEntry entries[2] = {{name.text, &value, {}}, {nullptr, nullptr, {}}};
    EXPECT_EQ(nullptr, FindProp(entries, "Width"));
    EXPECT_EQ(&entries[0], FindProp(entries, "wid"));
}

TEST(DrawShare, MissingNameKeepsTheValue)
{
    preview::PropertyList list;
    // The high byte FF marks a system colour and the low byte 0F is the index COLOR_BTNFACE, so
    // reading it yields the current system colour. A plain value such as 0x0000FF is returned as
    // it is.
    list.AddInteger("Color", static_cast<int32_t>(0xFF00000F));
    list.AddInteger("TickColor", 0x0000FF);
    const auto* entries = reinterpret_cast<const TPropEntry*>(list.Entries());
    // The last variable starts with a recognisable value, since an absent name must leave the
    // output untouched rather than set it to 0.
    uint32_t color = 0, tick = 0, missing = 0x123456;
    ReadPropColor(entries, "Color", color);
    ReadPropColor(entries, "TickColor", tick);
    ReadPropColor(entries, "PointerColor", missing);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), color);
    EXPECT_EQ(0x0000FFu, tick);
    EXPECT_EQ(0x123456u, missing);
}

}  // namespace
