/*
 * Reads and writes ini values through the Windows profile API, converting between Windows-1251 and
 * wide strings at each call. Integers travel as decimal text through the string methods, and no
 * value is cached here.
 */
#include "platform/IniFile.h"
#include <windows.h>
#include <cstdlib>
#include <vector>
#include "platform/Text.h"

namespace zo {

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
    std::wstring wdef = Widen1251(def);
    std::vector<wchar_t> buf(1024);
    for (;;) {
        DWORD n = GetPrivateProfileStringW(Widen1251(section).c_str(), Widen1251(key).c_str(), wdef.c_str(),
                                           buf.data(), static_cast<DWORD>(buf.size()), Widen1251(path_).c_str());
        // A truncated value returns size - 1, so 1023 characters in the first buffer count as cut
        // and the read repeats with 4096.
        if (n + 1 < buf.size()) return Narrow1251(std::wstring(buf.data(), n));
        buf.resize(buf.size() * 4);
    }
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
    std::string s = ReadString(section, key, std::string());
    if (s.empty()) return def;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // Trailing text is ignored: "12px" gives 12, while "px" gives def.
    return (end == s.c_str()) ? def : static_cast<int>(v);
}

bool IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) const {
    return WritePrivateProfileStringW(Widen1251(section).c_str(), Widen1251(key).c_str(), Widen1251(value).c_str(),
                                      Widen1251(path_).c_str()) != 0;
}

bool IniFile::WriteInteger(const std::string& section, const std::string& key, int value) const {
    return WriteString(section, key, std::to_string(value));
}

}  // namespace zo
