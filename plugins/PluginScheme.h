#pragma once
// The plug-in being built: its DLL container class.

#if ZO_ROTOKNOB
#include "plugins/RotoKnob/zoDLL_36CC8B0.h"
using TDllContainer = TClassDLL_36CC8B0;
#elif ZO_OVALKEY
#include "plugins/OvalKey/zoDLL_42C5780.h"
using TDllContainer = TClassDLL_42C5780;
#endif
