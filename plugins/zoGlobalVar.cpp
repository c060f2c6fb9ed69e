/*
 * Creates the plug-in's value list at start-up and frees it with its values at shut-down.
 */
#include "plugins/zoGlobalVar.h"

std::vector<TData*>* GlobalVars = nullptr;

void GlobalVarStartup() { GlobalVars = new std::vector<TData*>(); }

void GlobalVarShutdown()
{
    if (!GlobalVars)
        return;
    for (TData* value : *GlobalVars)
        delete value;
    delete GlobalVars;
    GlobalVars = nullptr;
}
