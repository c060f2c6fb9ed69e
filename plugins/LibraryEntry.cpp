// The plug-in's library entry: unit start-up at process attach, shut-down in
// reverse order at process detach. The hint manager exists before the
// self-load builds the scheme's elements; the elements are never freed, so
// none can reach the manager after its shut-down.

#include "plugins/zoCallDLL.h"
#include "plugins/zoGlobalVar.h"
#include "windows/zoHintManager.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        GlobalVarStartup();
        HintManagerStartUp();
        SelfLoadStartup();
        break;
    case DLL_PROCESS_DETACH:
        SelfLoadShutdown();
        HintManagerShutDown();
        GlobalVarShutdown();
        break;
    default:
        break;
    }
    return TRUE;
}
