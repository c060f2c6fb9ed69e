#pragma once
// TZOCallDLL loads a library built on the export frame, binds its generic
// exports and answers the library's callbacks from its own points. Also the
// conversions between TData and the boundary record TDllData.

#include "plugins/zoDLL.h"

#include <string>

// Library exports bound by Load (C convention).
using TDllInitProc = void (__cdecl*)(TDllHostProc eventProc, TDllHostProc dataProc, void* userValue);
using TDllWorkProc = void (__cdecl*)(TDllData* data, uint32_t index);

class TZOCallDLL {
public:
    TZOCallDLL() = default;
    TZOCallDLL(const TZOCallDLL&) = delete;
    TZOCallDLL& operator=(const TZOCallDLL&) = delete;

    HMODULE Lib = nullptr;  // never freed: the library stays loaded
    uint16_t DllEventCount = 0;
    uint16_t DllVarCount = 0;
    TDllWorkProc DoWorkProc = nullptr;
    TDllWorkProc GetVarProc = nullptr;
    TEventPoint* DllEvents = nullptr;  // DllEventCount entries, not owned
    TEventPoint* DllVars = nullptr;    // DllVarCount entries, not owned

    // Loads the library the path resolves to, binds "doWork" and "GetVar" and
    // runs its "DllInit" with this element's callbacks. Silent on failure.
    void Load(const std::string& path);

    static void __cdecl OnDllEvent(TDllData* data, uint32_t index, void* self);
    static void __cdecl OnDllVar(TDllData* data, uint32_t index, void* self);
};

// ValueAddr of kinds 1, 2 and 7 addresses a private copy of the payload that
// stays readable for the next kDllValueSlots conversions, so a record stays
// valid after the call that produced it has returned.
constexpr int kDllValueSlots = 16;
void ToDllData(const TData& data, TDllData& record);
void FromDllData(const TDllData& record, TData& data);

// Start-up of the inline-code unit: creates the module's caller element and
// has it load the module's own file, which runs the module's own DllInit. A
// file name longer than the 260-byte buffer is not cut off and loaded: the
// element then stays without a library and no scheme is built.
void SelfLoadStartup();
// Frees the caller element; the extra load of the module stays.
void SelfLoadShutdown();
