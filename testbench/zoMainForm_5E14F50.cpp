#include "testbench/zoMainForm_5E14F50.h"

TClassMainForm_5E14F50* MainContainer = nullptr;

namespace {

// The values every window element of this scheme starts from.
void SetCommonWindowValues(TZOWin& element)
{
    element.Placement = 0;
    element.AnchorLeft = 1;
    element.AnchorTop = 1;
    element.AnchorRight = 0;
    element.AnchorBottom = 0;
    element.MarginLeft = 0;
    element.MarginTop = 0;
    element.MarginRight = 0;
    element.MarginBottom = 0;
    element.ChildSpacing = 0;
    element.MaxHeight = 0;
    element.MaxWidth = 0;
    element.MinHeight = 0;
    element.MinWidth = 0;
    element.Align = 0;
    element.ParentFont = false;
    element.Visible = true;
    element.Enabled = true;
    element.Cursor = 0;
    element.Hint.clear();
    element.BandText.clear();
    element.NotifyMoves.clear();
}

}  // namespace

TClassMainForm_5E14F50::TClassMainForm_5E14F50()
{
    MainContainer = this;

    MainForm = new TZOMainForm(nullptr);
    SetCommonWindowValues(*MainForm);
    MainForm->Left = 0;
    MainForm->Top = 0;
    MainForm->Width = 442;
    MainForm->Height = 528;
    MainForm->Color = 0xFF00000F;
    MainForm->Font = MakeFontRec("MS Sans Serif", 8, 0, 1, 0);
    MainForm->TabOrder = 0;
    MainForm->Ctl3D = 1;
    MainForm->BorderStyle = 0;
    MainForm->AlphaBlend = 255;
    MainForm->SetCaption("Test controls");
    MainForm->SetFrameStyle(2);
    MainForm->WindowState = 0;
    MainForm->SetIcon(LoadIconW(GetModuleHandleW(nullptr), L"ZOVA"));
    MainForm->SetHideFromTaskbar(false);
    MainForm->DragAnywhere = false;
    MainForm->KeysToParent = true;
    MainForm->PositionKey.clear();
    MainForm->MouseCapture = false;
    MainForm->ClientSized = false;
    MainForm->PlaceProc = &TZOMainForm::CenterOnScreen;
    MainForm->FollowDX = 0;
    MainForm->FollowDY = 0;
    MainForm->Init();

    MainForm->AttachHint();

    MainForm->Control->SetKeyboardTabulation(true);
}

TClassMainForm_5E14F50::~TClassMainForm_5E14F50()
{
    delete MainForm;
    if (MainContainer == this)
        MainContainer = nullptr;
}
