#pragma once
// The plug-ins' export frame: the records that cross the library boundary,
// the calling conventions of the exports and host procedures, and the export
// element TZODLL that a DLL container owns.

#include "platform/StringList.h"
#include "runtime/Share.h"
#include "runtime/zoMultiElement.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The element runtime's register convention: EAX, EDX, ECX, then the stack,
// removed by the callee.
#define ZO_REGISTER __attribute__((regparm(3), stdcall))

// Value record of the C-convention exports. ValueAddr addresses an integer
// (kind 1), the characters of a text (2) or a double (7); null otherwise.
struct TDllData {
    uint8_t ValueKind;
    uint8_t Undefined[3];
    void* ValueAddr;
};
static_assert(sizeof(TDllData) == 8, "TDllData is 8 bytes on the wire");
static_assert(offsetof(TDllData, ValueAddr) == 4, "TDllData.ValueAddr at offset 4");

// Host procedures installed by DllInit: (record, index widened to 32 bits,
// user value), C convention.
using TDllHostProc = void (__cdecl*)(TDllData* data, uint32_t index, void* userValue);
// Host procedures installed by _zo_DllInit: (value, index, UserValue).
using TZoHostProc = void (ZO_REGISTER*)(TData* data, uint16_t index, uint32_t userValue);

// Handle of the _zo_ family, allocated by the plug-in and never freed.
struct TDllInstance {
    uint32_t UserValue;
    TZoHostProc EventProc;
    TZoHostProc DataProc;
    void* Container;
};
static_assert(sizeof(TDllInstance) == 16, "TDllInstance is 16 bytes on the wire");
static_assert(offsetof(TDllInstance, EventProc) == 4 && offsetof(TDllInstance, DataProc) == 8 &&
                  offsetof(TDllInstance, Container) == 12,
              "TDllInstance field offsets");

// Sends a value out to the host, or asks the host for one.
using TDllHook = void (*)(TData& data, uint16_t index, TDllInstance* instance);

class TZODLL {
public:
    // Opens all event traffic of the module.
    TZODLL();
    TZODLL(const TZODLL&) = delete;
    TZODLL& operator=(const TZODLL&) = delete;

    zo::StringList WorkNames;
    zo::StringList VarNames;
    HICON Icon = nullptr;
    std::vector<TEventPoint> WorkPoints;
    std::vector<TEventPoint> VarPoints;
    TDllInstance* Instance = nullptr;  // not owned
    TDllHook EventHook = nullptr;
    TDllHook DataHook = nullptr;

    void SetWorkNames(const std::string& text);
    void SetVarNames(const std::string& text);

    // Fires work point index with the caller's value, then clears the value.
    void FireWork(TData& data, uint16_t index);
    // Reads var point index into data; an index without a point leaves it.
    void ReadVar(TData& data, uint16_t index);
};

// The plug-in module these units are linked into.
HMODULE PluginModule();
// The module's icon resource "ZOVA".
HICON PluginIcon();

// Construction steps shared by both plug-ins' DLL containers: the export
// element with no work or var points, and the multi element that builds the
// hidden-form scheme at once with create.
TZODLL* CreateDllElement();
TZOMultiElement* CreateSchemeHost(void* container, TCreateChildProc create);
