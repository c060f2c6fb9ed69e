#pragma once
// The plug-in being built: its DLL container class and the start-up and
// shut-down of its inline-code unit.

#if ZO_ROTOKNOB
#include "plugins/RotoKnob/zoDLL_36CC8B0.h"
using TDllContainer = TClassDLL_36CC8B0;
#elif ZO_OVALKEY
#include "plugins/OvalKey/zoDLL_42C5780.h"
using TDllContainer = TClassDLL_42C5780;
#endif

// Loads the module's own file, which builds the first container.
void InlineCodeStartup();
void InlineCodeShutdown();
