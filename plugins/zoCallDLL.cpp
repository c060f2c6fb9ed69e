/*
 * Loads a library, hands it two callbacks and converts values between TData and the boundary
 * record in both directions. The library's calls arrive at the static callbacks with the element
 * as user pointer. Each turns the record into a local TData, checks the index against the
 * element's counts and goes to the matching point. Payloads handed out lie in a ring of slots that
 * all conversions of the module share.
 */
#include "plugins/zoCallDLL.h"

#include <cstring>

namespace {

struct TValueSlot {
    int32_t Integer = 0;
    double Real = 0.0;
    std::string Text;  // followed by a second zero byte
};

// Hands out the slots in turn: after slot 15 comes slot 0, so the 17th payload overwrites the
// first.
TValueSlot& NextValueSlot()
{
    static TValueSlot slots[kDllValueSlots];
    static int next = 0;
    TValueSlot& slot = slots[next];
    next = (next + 1) % kDllValueSlots;
    return slot;
}

bool IsExistingFile(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void ToDllData(const TData& data, TDllData& record)
{
    record.ValueKind = data.Kind;
    record.ValueAddr = nullptr;
    // Kinds without a payload take no slot and keep the null address.
    switch (data.Kind) {
    case dkInteger: {
        TValueSlot& slot = NextValueSlot();
        slot.Integer = data.IntValue;
        record.ValueAddr = &slot.Integer;
        break;
    }
    case dkString: {
        TValueSlot& slot = NextValueSlot();
        slot.Text.assign(data.StrValue);
        slot.Text.push_back('\0');
        record.ValueAddr = &slot.Text[0];
        break;
    }
    case dkReal: {
        TValueSlot& slot = NextValueSlot();
        slot.Real = data.RealValue;
        record.ValueAddr = &slot.Real;
        break;
    }
    default:
        break;
    }
}

void FromDllData(const TDllData& record, TData& data)
{
    // Kinds 1, 2 and 7 need a valid address. The payload is copied, so data does not depend on the
    // record afterwards; a text ends at its first zero byte.
    switch (record.ValueKind) {
    case dkInteger:
        MakeInteger(data, *static_cast<const int32_t*>(record.ValueAddr));
        break;
    case dkString:
        MakeString(data, static_cast<const char*>(record.ValueAddr));
        break;
    case dkReal: {
        double value;
        // The copy works at any address, even one not aligned for a double.
        std::memcpy(&value, record.ValueAddr, sizeof value);
        MakeReal(data, value);
        break;
    }
    default:
        MakeNull(data);
        break;
    }
}

void TZOCallDLL::Load(const std::string& path)
{
    std::string p = ResolvePath(path);
    if (!IsExistingFile(p))
        return;
    HMODULE lib = LoadLibraryA(p.c_str());
    if (!lib)
        return;
    Lib = lib;
    DoWorkProc = reinterpret_cast<TDllWorkProc>(GetProcAddress(lib, "doWork"));
    GetVarProc = reinterpret_cast<TDllWorkProc>(GetProcAddress(lib, "GetVar"));
    // Runs last, because DllInit may already call back into this element.
    auto init = reinterpret_cast<TDllInitProc>(GetProcAddress(lib, "DllInit"));
    if (init)
        init(&TZOCallDLL::OnDllEvent, &TZOCallDLL::OnDllVar, this);
}

void __cdecl TZOCallDLL::OnDllEvent(TDllData* data, uint32_t index, void* self)
{
    auto* element = static_cast<TZOCallDLL*>(self);
    TData value;
    FromDllData(*data, value);
    // Only the low 16 bits select the point: 0x10002 means point 2.
    uint16_t i = static_cast<uint16_t>(index);
    if (i < element->DllEventCount)
        SendEvent(element->DllEvents[i], value);
    else
        MakeNull(value);
}

void __cdecl TZOCallDLL::OnDllVar(TDllData* data, uint32_t index, void* self)
{
    auto* element = static_cast<TZOCallDLL*>(self);
    TData value;
    FromDllData(*data, value);
    uint16_t i = static_cast<uint16_t>(index);
    if (i < element->DllVarCount)
        value = PullData(value, element->DllVars[i]);
    else
        MakeNull(value);
    // Unlike OnDllEvent, the result goes back into the caller's record; an index beyond the count
    // answers null.
    ToDllData(value, *data);
}

namespace {
TZOCallDLL* SelfCaller = nullptr;
}

void SelfLoadStartup()
{
    SelfCaller = new TZOCallDLL();
    char name[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(PluginModule(), name, sizeof name);
    // A name that was cut off reports the full buffer size, which the strict comparison rejects.
    if (length > 0 && length < sizeof name)
        SelfCaller->Load(std::string(name, length));
}

void SelfLoadShutdown()
{
    delete SelfCaller;
    SelfCaller = nullptr;
}
