// List of Windows-1251 text lines with whole-text get and set.
#pragma once
#include <string>
#include <vector>

namespace zo {

class StringList {
public:
    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& operator[](int i) const { return lines_[i]; }
    std::string& operator[](int i) { return lines_[i]; }
    const std::vector<std::string>& Items() const { return lines_; }
    void Add(const std::string& line) { lines_.push_back(line); }
    void Insert(int index, const std::string& line);
    void Delete(int index);
    void Clear() { lines_.clear(); }
    // First line equal to text (byte for byte), or -1.
    int IndexOf(const std::string& text) const;

    // Every line followed by CR LF.
    std::string Text() const;
    // A line ends at each CR; an LF right after a CR is skipped, an LF
    // elsewhere belongs to the line. An empty text gives no lines and a
    // final line break adds no empty line.
    void SetText(const std::string& text);

private:
    std::vector<std::string> lines_;
};

}  // namespace zo
