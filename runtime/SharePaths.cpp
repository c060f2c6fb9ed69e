#include "runtime/Share.h"

#if ZO_PLUGIN

namespace {

constexpr DWORD kDirBufferSize = 261;
constexpr DWORD kExeBufferSize = 512;

using TDirQuery = UINT (*)(char* buffer, UINT size);

UINT QueryTempPath(char* buffer, UINT size) { return GetTempPathA(size, buffer); }
UINT QueryWindowsDirectory(char* buffer, UINT size) { return GetWindowsDirectoryA(buffer, size); }
UINT QuerySystemDirectory(char* buffer, UINT size) { return GetSystemDirectoryA(buffer, size); }

// Replaces macro by the queried directory. A directory that does not fit the
// buffer leaves the macro in place, so the path names no file and nothing is
// loaded from a cut-off directory.
void ExpandMacro(std::string& path, const char* macro, TDirQuery query)
{
    if (path.find(macro) == std::string::npos)
        return;
    char buffer[kDirBufferSize] = {};
    UINT length = query(buffer, kDirBufferSize);
    if (length >= kDirBufferSize)
        return;
    std::string dir(buffer, length);
    if (dir.empty() || dir.back() != '\\')
        dir += '\\';
    ReplaceAll(path, macro, dir);
}

}  // namespace

int PosFrom(const std::string& pattern, const std::string& text, int start)
{
    if (pattern.empty())
        return 0;
    size_t from = start > 1 ? static_cast<size_t>(start - 1) : 0;
    size_t found = text.find(pattern, from);
    return found == std::string::npos ? 0 : static_cast<int>(found) + 1;
}

void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement,
                TReplaceFilter filter, void* filterData)
{
    int position = PosFrom(pattern, text, 1);
    const int n = static_cast<int>(replacement.size());
    while (position > 0) {
        if (!filter || filter(filterData, position)) {
            text.replace(position - 1, pattern.size(), replacement);
            position += n;
        } else {
            position += 1;
        }
        position = PosFrom(pattern, text, position);
    }
}

std::string ExpandPathMacros(const std::string& path)
{
    std::string result = path;
    ExpandMacro(result, "%windir%", QueryWindowsDirectory);
    ExpandMacro(result, "%tmpdir%", QueryTempPath);
    ExpandMacro(result, "%sysdir%", QuerySystemDirectory);
    return result;
}

std::string ResolvePath(const std::string& path)
{
    std::string p = ExpandPathMacros(path);
    if (p.find_last_of(":\\") != std::string::npos)
        return p;
    char exe[kExeBufferSize] = {};
    DWORD length = GetModuleFileNameA(nullptr, exe, kExeBufferSize);
    // A cut-off program name gives no directory to trust: resolve to nothing
    // rather than let the loader search for a bare name.
    if (length == 0 || length >= kExeBufferSize)
        return std::string();
    std::string dir(exe, length);
    dir.erase(dir.find_last_of('\\') + 1);
    return dir + p;
}

#endif
