// Entry of testbench.exe: module start-up, the "/ih" information box, and the
// test window's container started, run and freed.

#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "testbench/zoMainForm_5E14F50.h"
#include "windows/zoHintManager.h"
#include "windows/zoMainForm.h"

#include <windows.h>

namespace {

void StartUpModules()
{
    zo::InitCommonControlsAll(0xFF);
    HintManagerStartUp();
    SecondaryForms();
    InnerMessage();
}

void ShowInfoBox()
{
    MessageBoxW(nullptr, zo::Widen1251("Сделано в Zovra.").c_str(), zo::Widen1251("Zovra Info").c_str(), MB_OK);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    StartUpModules();
    if (zo::ParamStr(1) == "/ih") {
        ShowInfoBox();
        HintManagerShutDown();
        return 0;
    }
    MainContainer = new TClassMainForm_5E14F50();
    MainContainer->MainForm->Start();
    zo::Application::Current()->Run();
    delete MainContainer;
    HintManagerShutDown();
    return 0;
}
