/*
 * Splits the process command line into arguments and finds the path of the module that holds this
 * code. ParamCount and ParamStr split the line afresh at each call with the same tokenizer, so
 * their numbering agrees.
 */
#include "platform/CommandLine.h"
#include <windows.h>
#include <vector>
#include "platform/Text.h"

namespace zo {

namespace {

// Blank-separated tokens; blanks inside quotes do not separate.
std::vector<std::wstring> Tokens(const std::wstring& line) {
    std::vector<std::wstring> out;
    size_t i = 0, n = line.size();
    for (;;) {
        while (i < n && (line[i] == L' ' || line[i] == L'\t')) ++i;
        if (i >= n) return out;
        size_t start = i;
        bool quoted = false;
        while (i < n && (quoted || (line[i] != L' ' && line[i] != L'\t'))) {
            if (line[i] == L'"') quoted = !quoted;
            ++i;
        }
        std::wstring arg = line.substr(start, i - start);
        // Quotes go when they enclose the whole token: "a b" gives a b, while x="a b" keeps its
        // quotes. The size test leaves a lone quote alone.
        if (arg.size() >= 2 && arg.front() == L'"' && arg.back() == L'"') arg = arg.substr(1, arg.size() - 2);
        out.push_back(arg);
    }
}

}  // namespace

std::string ParamFrom(const std::wstring& line, int index) {
    std::vector<std::wstring> tokens = Tokens(line);
    if (index < 0 || index >= static_cast<int>(tokens.size())) return std::string();
    return Narrow1251(tokens[index]);
}

int ParamCount() {
    size_t n = Tokens(GetCommandLineW()).size();
    return n ? static_cast<int>(n) - 1 : 0;
}

std::string ParamStr(int index) { return ParamFrom(GetCommandLineW(), index); }

HINSTANCE ModuleInstance() {
    static HMODULE self = nullptr;
    // The address of this function identifies the module, and leaving the reference count
    // unchanged keeps the lookup from holding the DLL in memory.
    if (!self)
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(&ModuleInstance), &self);
    return self;
}

std::string ModuleFileName() {
    wchar_t buf[MAX_PATH * 4];
    DWORD n = GetModuleFileNameW(ModuleInstance(), buf, MAX_PATH * 4);
    return Narrow1251(std::wstring(buf, n));
}

std::string ModuleFolder() {
    std::string path = ModuleFileName();
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace zo
