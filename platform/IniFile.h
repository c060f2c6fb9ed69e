// Ini file access (Windows-1251 path, section, keys and values; wide API).
#pragma once
#include <string>

namespace zo {

class IniFile {
public:
    explicit IniFile(const std::string& path) : path_(path) {}
    const std::string& Path() const { return path_; }

    // Missing files, sections or keys, and unparsable numbers give def.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // Return false when the file cannot be written.
    bool WriteInteger(const std::string& section, const std::string& key, int value) const;
    bool WriteString(const std::string& section, const std::string& key, const std::string& value) const;

private:
    std::string path_;
};

}  // namespace zo
