/*
 * Edits a list of text lines and converts it to and from one text with CR LF line ends. An index
 * out of range leaves the list unchanged.
 */
#include "platform/StringList.h"

namespace zo {

void StringList::Insert(int index, const std::string& line) {
    // An index equal to Count() is accepted and appends the line.
    if (index < 0 || index > Count()) return;
    lines_.insert(lines_.begin() + index, line);
}

void StringList::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    lines_.erase(lines_.begin() + index);
}

int StringList::IndexOf(const std::string& text) const {
    for (int i = 0; i < Count(); ++i)
        if (lines_[i] == text) return i;
    return -1;
}

std::string StringList::Text() const {
    std::string out;
    for (const std::string& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// Cuts the text from CR to CR: "a\r\n\r\nb" gives "a", an empty line and "b". A text without a
// final break comes back from Text() with one added.
void StringList::SetText(const std::string& text) {
    lines_.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t cr = text.find('\r', start);
        if (cr == std::string::npos) {
            lines_.push_back(text.substr(start));
            break;
        }
        lines_.push_back(text.substr(start, cr - start));
        start = cr + 1;
        if (start < text.size() && text[start] == '\n') ++start;
    }
}

}  // namespace zo
