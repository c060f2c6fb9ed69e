#pragma once
// For test programs that drive hostile input: a crash, or an exception that
// leaves a plug-in and ends in abort(), ends the program at once with a line
// on stderr instead of waiting in a debugger or behind a box. The C
// runtime's signal table is shared by the program and the plug-ins.

#include <windows.h>

#include <csignal>
#include <cstdio>

namespace zofuzz {

inline LONG WINAPI ExitOnCrash(EXCEPTION_POINTERS* info)
{
    std::fprintf(stderr, "crash: exception %08lx\n", info->ExceptionRecord->ExceptionCode);
    std::fflush(stderr);
    ExitProcess(3);
}

inline void ExitOnAbort(int)
{
    std::fprintf(stderr, "crash: abort\n");
    std::fflush(stderr);
    ExitProcess(3);
}

// Installs both when the program starts.
inline const bool kCrashExitInstalled =
    (SetUnhandledExceptionFilter(ExitOnCrash), std::signal(SIGABRT, ExitOnAbort), true);

}  // namespace zofuzz
