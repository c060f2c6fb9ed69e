/*
 * Checks the helpers for text, colours, lists, streams, settings and arguments, none of which
 * needs a window here. The tests compare exact results for small inputs, often at the edges: empty
 * text, a position past the end, a missing key. Narrow strings are taken as code page 1251 bytes,
 * so the Cyrillic literals must be compiled in that code page. The settings test writes a real
 * file to the temp folder.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <vector>
#include "platform/CommandLine.h"
#include "platform/Gdi.h"
#include "platform/IniFile.h"
#include "platform/MemoryStream.h"
#include "platform/StringList.h"
#include "platform/Text.h"

using namespace zo;

TEST(Text, Cp1251RoundTrip) {
    const std::string cyr = "Сделано в Zovra.";
    std::wstring w = Widen1251(cyr);
    EXPECT_EQ(L"\u0421\u0434\u0435\u043B\u0430\u043D\u043E \u0432 Zovra.", w);
    EXPECT_EQ(cyr, Narrow1251(w));
    EXPECT_EQ(std::wstring(), Widen1251(std::string()));
}

TEST(Colors, SystemColoursResolveAtDrawTime) {
    // A high byte of 0xFF or 0x80 marks a system colour whose index is in the low byte: 0x0F is
    // 15, COLOR_BTNFACE. With a zero high byte the value is already a colour and comes back as it
    // is.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), ResolveColor(0xFF00000F));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), ResolveColor(0x80000005));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), ResolveColor(0xFF00000D));
    EXPECT_EQ(0x000000FFu, ResolveColor(0x000000FF));
    EXPECT_EQ(0x00A6CAF0u, ResolveColor(0x00A6CAF0));
}

struct LinesCase {
    const char* text;
    std::vector<std::string> lines;
};

TEST(StringList, LineBreakRules) {
    // CR LF or a lone CR ends a line, while a lone LF stays inside it. A break at the end closes
    // the last line and opens no empty one. In A CR CR LF B the first CR ends A and the CR LF ends
    // an empty line.
    const LinesCase cases[] = {
        {"", {}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\r\nB", {"A", "B"}},
        {"A\nB", {"A\nB"}},
        {"A\rB", {"A", "B"}},
        {"A\r\r\nB", {"A", "", "B"}},
        {"\r\n", {""}},
        {"T\r\nDEMO\r\n1\r\n2", {"T", "DEMO", "1", "2"}},
    };
    for (const LinesCase& c : cases) {
        StringList list;
        list.SetText(c.text);
        EXPECT_EQ(c.lines, list.Items()) << "text: " << c.text;
    }
}

TEST(StringList, TextEndsEveryLineAndRoundTrips) {
    StringList list;
    list.Add("Кнопки");
    list.Add("");
    list.Add("b");
    EXPECT_EQ("Кнопки\r\n\r\nb\r\n", list.Text());
    StringList copy;
    copy.SetText(list.Text());
    EXPECT_EQ(list.Items(), copy.Items());
    EXPECT_EQ(2, copy.IndexOf("b"));
    EXPECT_EQ(-1, copy.IndexOf("B"));
}

TEST(MemoryStream, WriteSeekReadAndClamp) {
    MemoryStream s;
    const char data[] = "0123456789";
    EXPECT_EQ(10u, s.Write(data, 10));
    EXPECT_EQ(10u, s.Position());
    s.Seek(-4, MemoryStream::FromEnd);
    char buf[8] = {};
    EXPECT_EQ(4u, s.Read(buf, 8));  // only what is left
    EXPECT_EQ(0, std::memcmp(buf, "6789", 4));
    EXPECT_EQ(0u, s.Read(buf, 1));
    // Seeks clamp at both ends: 10 - 100 gives 0, and 100 gives the size, 10.
    EXPECT_EQ(0u, s.Seek(-100, MemoryStream::FromCurrent));
    EXPECT_EQ(10u, s.Seek(100));
    s.Seek(8);
    s.Write("ABCD", 4);  // grows past the end
    EXPECT_EQ(12u, s.Size());
    EXPECT_EQ(0, std::memcmp(s.Memory(), "01234567ABCD", 12));
    s.SetSize(3);
    EXPECT_EQ(3u, s.Position());
}

TEST(IniFile, RoundTripThroughCyrillicPath) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    std::string path = Narrow1251(tmp) + "платформа_тест.ini";
    // A file left by an earlier run would spoil the first read, which expects the default.
    DeleteFileW(Widen1251(path).c_str());
    IniFile ini(path);
    EXPECT_EQ(7, ini.ReadInteger("Main", "Left", 7));  // no file yet
    EXPECT_TRUE(ini.WriteInteger("Main", "Left", -25));
    EXPECT_TRUE(ini.WriteInteger("Main", "Top", 300));
    EXPECT_TRUE(ini.WriteString("Main", "Name", "Main form"));
    EXPECT_EQ(-25, ini.ReadInteger("Main", "Left", 0));
    EXPECT_EQ(300, ini.ReadInteger("Main", "Top", 0));
    EXPECT_EQ("Main form", ini.ReadString("Main", "Name", ""));
    EXPECT_EQ(5, ini.ReadInteger("Other", "Left", 5));
    EXPECT_EQ(9, ini.ReadInteger("Main", "Name", 9));  // not a number
    EXPECT_EQ(GetFileAttributesW(Widen1251(path).c_str()) != INVALID_FILE_ATTRIBUTES, true);
    DeleteFileW(Widen1251(path).c_str());
}

struct ParamCase {
    const wchar_t* line;
    int index;
    const char* expected;
};

TEST(CommandLine, ArgumentsLoseOnePairOfEnclosingQuotes) {
    // Index 0 is the program, and an index out of range gives an empty string. Only the outer pair
    // of quotes goes: two quotes on each side leave one.
    const ParamCase cases[] = {
        {L"testbench.exe /ih", 1, "/ih"},
        {L"testbench.exe \"/ih\"", 1, "/ih"},
        {L"testbench.exe \"\"/ih\"\"", 1, "\"/ih\""},
        {L"testbench.exe /IH", 1, "/IH"},
        {L"testbench.exe x /ih", 1, "x"},
        {L"testbench.exe x /ih", 2, "/ih"},
        {L"\"C:\\a b\\testbench.exe\"  \t/ih", 0, "C:\\a b\\testbench.exe"},
        {L"\"C:\\a b\\testbench.exe\"  \t/ih", 1, "/ih"},
        {L"testbench.exe", 1, ""},
        {L"testbench.exe a", -1, ""},
        {L"p \"two words\"", 1, "two words"},
    };
    for (const ParamCase& c : cases)
        EXPECT_EQ(c.expected, ParamFrom(c.line, c.index)) << "index " << c.index;
    EXPECT_GE(ParamCount(), 0);
    EXPECT_FALSE(ParamStr(0).empty());
    // Holds only while the test program's path contains this name.
    EXPECT_NE(std::string::npos, ModuleFileName().find("platform_tests"));
    EXPECT_EQ('\\', ModuleFolder().back());
}
