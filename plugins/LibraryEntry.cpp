// The plug-in's library entry: unit start-up at process attach, shut-down in
// reverse order at process detach.

#include "plugins/zoCallDLL.h"
#include "plugins/zoGlobalVar.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        GlobalVarStartup();
        SelfLoadStartup();
        break;
    case DLL_PROCESS_DETACH:
        SelfLoadShutdown();
        GlobalVarShutdown();
        break;
    default:
        break;
    }
    return TRUE;
}
