// Paths of 10 KB through ResolvePath and the DLL caller: far beyond every
// buffer the platform's directory queries fill, and beyond MAX_PATH.

#include "plugins/zoCallDLL.h"
#include "runtime/Share.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr size_t k10K = 10 * 1024;

// The folder of the running program with its closing backslash: "C:\t\a.exe" gives "C:\t\".
std::string ExeDir()
{
    char name[MAX_PATH] = {};
    std::string path(name, GetModuleFileNameA(nullptr, name, sizeof name));
    return path.substr(0, path.find_last_of('\\') + 1);
}

// Windows leaves out the closing backslash except for a root directory, so it is added only where
// absent.
std::string WindowsDir()
{
    char buffer[MAX_PATH + 1] = {};
    std::string dir(buffer, GetWindowsDirectoryA(buffer, sizeof buffer));
    if (dir.back() != '\\')
        dir += '\\';
    return dir;
}

// Appends whole pieces, so the result can run past length: 6 characters repeated to 10240 give
// 10242. An empty piece would never end the loop.
std::string Repeat(const std::string& piece, size_t length)
{
    std::string s;
    while (s.size() < length)
        s += piece;
    return s;
}

TEST(LongPaths, TenKilobytePathsResolveWholeAndLoadNothing)
{
    const std::string bare = Repeat("n", k10K) + ".dll";
    // Eight characters fit 1280 times into 10240, so the expected path holds 1280 Windows
    // directories.
    const std::string macros = Repeat("%windir%", k10K);
    // Without the closing percent sign nothing is expanded, and the text counts as a bare name.
    const std::string brokenMacros = Repeat("%windi", k10K);
    const std::string absolute = "C:\\" + Repeat("dir\\", k10K) + "x.dll";
    const struct {
        const char* name;
        const std::string& path;
        std::string expected;
    } cases[] = {
        {"bare name", bare, ExeDir() + bare},
        {"macros", macros, Repeat(WindowsDir(), WindowsDir().size() * (macros.size() / 8))},
        {"unfinished macros", brokenMacros, ExeDir() + brokenMacros},
        {"absolute", absolute, absolute},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, ResolvePath(c.path)) << c.name;
        // A new caller for each path, so no result carries over.
        TZOCallDLL caller;
        caller.Load(c.path);
        EXPECT_EQ(nullptr, caller.Lib) << c.name;
        EXPECT_EQ(nullptr, caller.DoWorkProc) << c.name;
    }
}

}  // namespace
