/*
 * Keeps an export element's work and var points in step with their name lists, fires or reads them
 * by index, and supplies the pieces a plug-in's container is built from.
 */
#include "plugins/zoDLL.h"

TZODLL::TZODLL() { EnableDispatch(); }

void TZODLL::SetWorkNames(const std::string& text)
{
    WorkNames = zo::StringList();
    WorkNames.SetText(text);
    // One point per name; resizing keeps the wiring of the indexes that remain and adds unwired
    // points.
    WorkPoints.resize(WorkNames.Count());
}

void TZODLL::SetVarNames(const std::string& text)
{
    VarNames = zo::StringList();
    VarNames.SetText(text);
    VarPoints.resize(VarNames.Count());
}

void TZODLL::FireWork(TData& data, uint16_t index)
{
    if (index < WorkNames.Count())
        SendEvent(WorkPoints[index], data);
    // MakeNull leaves the text in place, so it is cleared separately.
    MakeNull(data);
    data.StrValue.clear();
}

void TZODLL::ReadVar(TData& data, uint16_t index)
{
    if (index < VarNames.Count())
        PullPoint(data, VarPoints[index]);
}

HMODULE PluginModule()
{
    HMODULE module = nullptr;
    // Looks the module up by an address inside it, since a null name would give the host program.
    // The reference count stays unchanged, so nothing needs releasing.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&PluginModule), &module);
    return module;
}

HICON PluginIcon() { return LoadIconA(PluginModule(), "ZOVA"); }

TZODLL* CreateDllElement()
{
    auto* dll = new TZODLL();
    dll->SetWorkNames(std::string());
    dll->SetVarNames(std::string());
    dll->Icon = PluginIcon();
    return dll;
}

TZOMultiElement* CreateSchemeHost(void* container, TCreateChildProc create)
{
    auto* multi = new TZOMultiElement(nullptr);
    multi->Deferred = 0;
    multi->Setup();
    multi->Owner = container;
    multi->Events.resize(0);
    multi->DataPoints.resize(0);
    multi->SetChildFactory(create);
    return multi;
}
