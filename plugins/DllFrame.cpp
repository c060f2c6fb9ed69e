// The generic exports of the plug-in frame. DllInit, doWork and GetVar use the
// C convention and TDllData records; the _zo_ family uses the register
// convention and the runtime's own TData.

#include "plugins/PluginScheme.h"
#include "plugins/zoCallDLL.h"

namespace {

// The C exports share this one set of values, and a later DllInit replaces it. The _zo_ exports
// use none of it and find their state through the handle.
TDllContainer* CurrentContainer = nullptr;
TDllHostProc HostEventProc = nullptr;
TDllHostProc HostDataProc = nullptr;
void* HostUserValue = nullptr;

// Passes the host a converted copy; what the host writes into the record does not come back to
// data.
void CEventAdapter(TData& data, uint16_t index, TDllInstance*)
{
    TDllData record{};
    ToDllData(data, record);
    HostEventProc(&record, index, HostUserValue);
}

void CDataAdapter(TData& data, uint16_t index, TDllInstance*)
{
    TDllData record{};
    ToDllData(data, record);
    // The record is both request and answer: what it holds after the call replaces data.
    HostDataProc(&record, index, HostUserValue);
    TData answer;
    FromDllData(record, answer);
    data = answer;
}

// The callbacks and user value come from the instance, so each handle reaches its own host.
void RegisterEventAdapter(TData& data, uint16_t index, TDllInstance* instance)
{
    instance->EventProc(&data, index, instance->UserValue);
}

void RegisterDataAdapter(TData& data, uint16_t index, TDllInstance* instance)
{
    instance->DataProc(&data, index, instance->UserValue);
}

// Valid only for a handle filled by _zo_DllInit, which stores a TDllContainer in it.
TZODLL& DllOf(TDllInstance* instance) { return *static_cast<TDllContainer*>(instance->Container)->Dll; }

}  // namespace

extern "C" {

// The hooks are attached last, because the adapters read the callbacks and the user value from the
// globals.
void __cdecl DllInit(TDllHostProc eventProc, TDllHostProc dataProc, void* userValue)
{
    auto* container = new TDllContainer();
    CurrentContainer = container;
    HostUserValue = userValue;
    HostEventProc = eventProc;
    HostDataProc = dataProc;
    container->Dll->EventHook = CEventAdapter;
    container->Dll->DataHook = CDataAdapter;
}

// Without a container (the start-up could not load the module) there is
// nothing to fire or read.
void __cdecl doWork(TDllData* record, uint32_t index)
{
    if (!CurrentContainer)
        return;
    TData data;
    FromDllData(*record, data);
    // Only the low 16 bits of the index count: 0x10002 arrives as 2.
    CurrentContainer->Dll->FireWork(data, static_cast<uint16_t>(index));
}

// ReadVar works on a converted copy, and the caller's record is overwritten only after it returns.
void __cdecl GetVar(TDllData* record, uint32_t index)
{
    if (!CurrentContainer)
        return;
    TData data;
    FromDllData(*record, data);
    CurrentContainer->Dll->ReadVar(data, static_cast<uint16_t>(index));
    TDllData answer;
    ToDllData(data, answer);
    *record = answer;
}

void ZO_REGISTER _zo_DllInit(TZoHostProc eventProc, TZoHostProc dataProc, uint32_t userValue,
                             TDllInstance** handle)
{
    auto* instance = new TDllInstance();
    *handle = instance;
    auto* container = new TDllContainer();
    instance->Container = container;
    instance->UserValue = userValue;
    instance->EventProc = eventProc;
    instance->DataProc = dataProc;
    // Handle and container are linked both ways: DllOf goes from the handle to Dll, and Instance
    // leads from Dll back to the host's callbacks.
    container->Dll->Instance = instance;
    container->Dll->EventHook = RegisterEventAdapter;
    container->Dll->DataHook = RegisterDataAdapter;
}

void ZO_REGISTER _zo_doWork(TData* data, uint16_t index, TDllInstance* handle)
{
    DllOf(handle).FireWork(*data, index);
}

void ZO_REGISTER _zo_GetVar(TData* data, uint16_t index, TDllInstance* handle)
{
    DllOf(handle).ReadVar(*data, index);
}

// Reports zero through all four pointers, none of which may be null.
void ZO_REGISTER _zo_PointsInfo(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d)
{
    *a = 0;
    *b = 0;
    *c = 0;
    *d = 0;
}

void ZO_REGISTER _zo_Icon(HICON* icon) { *icon = PluginIcon(); }

}  // extern "C"
