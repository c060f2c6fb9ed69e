/*
 * Builds the knob's hidden scheme and wires it up. The inline-code element sends width and height
 * through the hubs to the form, and the draw request straight to the knob. The form comes first
 * because the knob is created in its control, and the start record is taken last, when the knob
 * has its values.
 */
#include "plugins/RotoKnob/zoChildForm_AE9290.h"

#include "platform/Gdi.h"
#include "plugins/PreviewForm.h"
#include "plugins/RotoKnob/zoDLL_36CC8B0.h"

TClassChildForm_AE9290::TClassChildForm_AE9290(TZOMultiElement* multi, TClassDLL_36CC8B0* parentContainer)
{
    ParentContainer = parentContainer;

    Form = CreatePreviewForm(0, 0, 60, 60);

    ChildLink = new TZOEditMulti();
    ChildLink->Inputs.resize(0);
    ChildLink->DataPoints.resize(0);

    Inline = new TzoInlineCode_36CC710();

    WidthHub = new TZOHub();
    WidthHub->SetOutputCount(2);
    HeightHub = new TZOHub();
    HeightHub->SetOutputCount(2);

    Knob = new TZORotoKnob(Form->Control);
    SetPreviewWindowProperties(*Knob, 0, 0, 60, 60);
    // These values also go into the start record below, so a host list that names none of them
    // draws this knob.
    Knob->Max = 100;
    Knob->Min = 0;
    Knob->Position = 0;
    Knob->TickColor = 0x808080;
    Knob->TickSize = 7;
    Knob->PointerColor = 0x0000FF;
    Knob->PointerShape = 1;
    Knob->PointerSize = 30;
    Knob->ButtonEdge = 20;
    Knob->Caption.clear();
    Knob->Init();

    EditMulti = ChildLink;
    ChildLink->Owner = this;
    ChildLink->Multi = multi;

    Inline->onWidth = BindPoint(0, Bind<&TZOHub::doInput>(WidthHub));
    Inline->onHeight = BindPoint(0, Bind<&TZOHub::doInput>(HeightHub));
    // The knob gets its size with the draw request, as the record carries Width and Height.
    Inline->onDraw = BindPoint(0, Bind<&TZORotoKnob::doDraw>(Knob));
    Inline->FormHandle = BindPoint(0, Bind<&TZOWin::Handle>(Form));
    WidthHub->Outputs[0] = BindPoint(5, Bind<&TZOWin::doWidth>(Form));
    HeightHub->Outputs[0] = BindPoint(6, Bind<&TZOWin::doHeight>(Form));

    Form->Control->SetKeyboardTabulation(true);
    Control = Form;

    // Colours are resolved here because ReadPropColor also stores system colours as plain ones, so
    // Current holds one kind throughout. PointerSize and ButtonEdge shrink to a byte: 30 and 20
    // fit, while 300 would become 44.
    Inline->Current = TRotoKnobPreview{nullptr,
                                       Knob->Width,
                                       Knob->Height,
                                       zo::ResolveColor(Knob->Color),
                                       Knob->Max,
                                       Knob->Min,
                                       Knob->Position,
                                       zo::ResolveColor(Knob->TickColor),
                                       Knob->TickSize,
                                       zo::ResolveColor(Knob->PointerColor),
                                       Knob->PointerShape,
                                       static_cast<uint8_t>(Knob->PointerSize),
                                       static_cast<uint8_t>(Knob->ButtonEdge)};
}

TClassChildForm_AE9290::~TClassChildForm_AE9290()
{
    // The knob goes first, as it was created in the control of the form, which is deleted last.
    delete Knob;
    delete HeightHub;
    delete WidthHub;
    delete Inline;
    delete ChildLink;
    delete Form;
}

// The caller receives only the edit multi; its Owner leads back to the container. The owner
// argument must be the TClassDLL_36CC8B0 that hosts the scheme.
TZOEditMulti* CreateChildForm_AE9290(TZOMultiElement* multi, void*, void* owner)
{
    auto* container = new TClassChildForm_AE9290(multi, static_cast<TClassDLL_36CC8B0*>(owner));
    return container->EditMulti;
}
