/*
 * Builds the oval key's hidden scheme and wires it up. The inline-code element sends width and
 * height into one hub each, which pass them to form and key, while the draw request goes straight
 * to the key. The form must exist before the key, which is created in its control, and the links
 * are made once all elements are built.
 */
#include "plugins/OvalKey/zoChildForm_42D3970.h"

#include "plugins/OvalKey/zoDLL_42C5780.h"
#include "plugins/PreviewForm.h"

TClassChildForm_42D3970::TClassChildForm_42D3970(TZOMultiElement* multi, TClassDLL_42C5780* parentContainer)
{
    ParentContainer = parentContainer;

    Form = CreatePreviewForm(35, 105, 123, 69);

    ChildLink = new TZOEditMulti();
    ChildLink->Inputs.resize(0);
    ChildLink->DataPoints.resize(0);

    Inline = new TzoInlineCode_42C5850();

    Button = new TZOOvalKey(Form->Control);
    SetPreviewWindowProperties(*Button, 0, 0, 123, 69);
    Button->Caption = "Push";
    Button->LockCaption = "Push";
    Button->Lock = 0;
    Button->Down = 0;
    Button->RadioButton = 0;
    Button->LockFontColor = 0xFF00000F;
    Button->ImageName.clear();
    Button->Init();

    WidthHub = new TZOHub();
    WidthHub->SetOutputCount(2);
    HeightHub = new TZOHub();
    HeightHub->SetOutputCount(2);

    EditMulti = ChildLink;
    ChildLink->Owner = this;
    ChildLink->Multi = multi;

    Inline->onVisible = BindPoint(4, Bind<&TZOMainForm::doVisible>(Form));
    Inline->onWidth = BindPoint(0, Bind<&TZOHub::doInput>(WidthHub));
    Inline->onHeight = BindPoint(0, Bind<&TZOHub::doInput>(HeightHub));
    Inline->onDraw = BindPoint(0, Bind<&TZOOvalKey::doPreview>(Button));
    Inline->FormHandle = BindPoint(0, Bind<&TZOWin::Handle>(Form));
    // Form and key receive the same size, so the key goes on filling the form that is printed as
    // the preview.
    WidthHub->Outputs[0] = BindPoint(5, Bind<&TZOWin::doWidth>(Form));
    WidthHub->Outputs[1] = BindPoint(1, Bind<&TZOWin::doWidth>(Button));
    HeightHub->Outputs[0] = BindPoint(6, Bind<&TZOWin::doHeight>(Form));
    HeightHub->Outputs[1] = BindPoint(2, Bind<&TZOWin::doHeight>(Button));

    Form->Control->SetKeyboardTabulation(true);
    Control = Form;

    Inline->CurrentCaption = Button->Caption;
    // Seeds the record with the key's own values, used until the host names others. The caption
    // must point into CurrentCaption, assigned just before; the DC stays null until Draw supplies
    // one.
    Inline->Current = TOvalKeyPreview{nullptr, Button->Width, Button->Height, Inline->CurrentCaption.c_str()};
}

TClassChildForm_42D3970::~TClassChildForm_42D3970()
{
    // The key was created in the form's control, so it is deleted before the form.
    delete HeightHub;
    delete WidthHub;
    delete Button;
    delete Inline;
    delete ChildLink;
    delete Form;
}

TZOEditMulti* CreateChildForm_42D3970(TZOMultiElement* multi, void*, void* owner)
{
    auto* container = new TClassChildForm_42D3970(multi, static_cast<TClassDLL_42C5780*>(owner));
    return container->EditMulti;
}
