// Text conversion between the system's Windows-1251 byte strings and the
// UTF-16 strings of the wide Win32 API.
#pragma once
#include <string>

namespace zo {

std::wstring Widen1251(const std::string& text);
std::string Narrow1251(const std::wstring& text);

}  // namespace zo
