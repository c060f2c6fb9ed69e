// Command-line access and the program's own paths (Windows-1251 texts).
#pragma once
#include <windows.h>
#include <string>

namespace zo {

// Number of arguments after the program name.
int ParamCount();
// Argument i (0 = the program as started). Arguments are separated by
// blanks outside quotes; one pair of enclosing quotes is removed. Out of
// range gives an empty text.
std::string ParamStr(int index);
// Splits a command line by the rule above (exposed for tests).
std::string ParamFrom(const std::wstring& commandLine, int index);

// The module this code is linked into (the plug-in DLL, not its host):
// window classes are registered per module so two plug-ins in one host do
// not share each other's window procedures.
HINSTANCE ModuleInstance();

// Full path of the running module (exe or dll) and its folder with a
// trailing backslash.
std::string ModuleFileName();
std::string ModuleFolder();

}  // namespace zo
