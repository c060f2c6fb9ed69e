/*
 * Writes the window properties of the hidden form and of the previewed control. CreatePreviewForm
 * applies the shared values first, then the form's own, and calls Init once all are set.
 */
#include "plugins/PreviewForm.h"

#include "plugins/zoDLL.h"

// Does not call Init: the form and both controls still have properties of their own to set before
// it.
void SetPreviewWindowProperties(TZOWin& element, int32_t left, int32_t top, int32_t width, int32_t height)
{
    element.Left = left;
    element.Top = top;
    element.Width = width;
    element.Height = height;
    SetPlainLayout(element);
    element.TabOrder = 0;
    element.Color = 0xFF00000F;
    element.Font = MakeFontRec("MS Sans Serif", 8, 0, 1, 0);
    element.Visible = true;
    element.Enabled = true;
}

// The caller owns the form; the schemes delete it last, after the control created in it.
TZOMainForm* CreatePreviewForm(int32_t left, int32_t top, int32_t width, int32_t height)
{
    auto* form = new TZOMainForm(nullptr);
    SetPreviewWindowProperties(*form, left, top, width, height);
    form->Align = 0;
    form->Ctl3D = 0;
    form->BorderStyle = 1;
    form->Hint.clear();
    form->NotifyMoves.clear();
    form->BandText.clear();
    form->ParentFont = false;
    form->Cursor = 0;
    form->MouseCapture = false;
    form->KeysToParent = true;
    form->SetCaption("SoniqueVisPlugin");
    form->SetFrameStyle(0);
    form->SetIcon(PluginIcon());
    form->SetHideFromTaskbar(true);
    form->DragAnywhere = true;
    form->AlphaBlend = 255;
    form->WindowState = 0;
    form->PositionKey.clear();
    form->ClientSized = true;
    form->PlaceProc = nullptr;  // Init leaves the form where it is
    form->FollowDX = 0;
    form->FollowDY = 0;
    form->Init();
    return form;
}
