/*
 * Converts between code page 1251 bytes and UTF-16 with two Win32 calls each way: the first
 * measures, the second fills a string of that size.
 */
#include "platform/Text.h"
#include <windows.h>

namespace zo {

std::wstring Widen1251(const std::string& text) {
    // The Win32 call rejects a length of zero, so an empty text returns early.
    if (text.empty()) return std::wstring();
    int n = MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
    return out;
}

std::string Narrow1251(const std::wstring& text) {
    if (text.empty()) return std::string();
    int n = WideCharToMultiByte(1251, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(1251, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

}  // namespace zo
