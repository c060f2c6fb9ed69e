#pragma once
// The module-level value list of a plug-in: separately allocated TData
// values that live from the module's start-up to its shut-down.

#include "runtime/Share.h"

#include <vector>

extern std::vector<TData*>* GlobalVars;

void GlobalVarStartup();
// Releases every value and the list.
void GlobalVarShutdown();
