/*
 * Builds the test window in three passes: create and initialise the elements, bind the event
 * points, then attach hints, image lists and child schemes. Knob positions go straight to the
 * label, while a colour choice goes through the hub to the third key row and the volume knob. The
 * key rows are built only when their factories are set near the end, because they read the image
 * manager of this container. The destructor deletes the elements in reverse order of creation,
 * with the form last because it is the parent of the others.
 */
#include "testbench/zoMainForm_5E14F50.h"

#include "platform/MemoryStream.h"
#include "testbench/zoChildGroupBox_5D8A9E0.h"
#include "testbench/zoChildGroupBox_5D8AA90.h"
#include "testbench/zoChildGroupBox_5D8AB40.h"

#include <memory>
#include <vector>

TClassMainForm_5E14F50* MainContainer = nullptr;

// Call this before setting an element's own values: it clears Hint, among others, so a hint
// assigned earlier would be lost.
void SetCommonWindowValues(TZOWin& element)
{
    element.Placement = 0;
    SetPlainLayout(element);
    element.Align = 0;
    element.ParentFont = false;
    element.Visible = true;
    element.Enabled = true;
    element.Cursor = 0;
    element.Hint.clear();
    element.BandText.clear();
    element.NotifyMoves.clear();
}

namespace {

// The named image list and its PNG streams live until the process ends.
struct SchemeImages {
    // Members are destroyed in reverse order, so List goes before the streams it was built from.
    std::vector<std::unique_ptr<zo::MemoryStream>> Streams;
    std::unique_ptr<TNamedImageList> List;
};

TNamedImageList* LoadSchemeImages()
{
    // The static keeps ownership and callers get a plain pointer. The list is built on the first
    // call, and later calls return the same one.
    static SchemeImages images;
    if (!images.List) {
        std::vector<zo::MemoryStream*> streams;
        for (const char* name : {"STREAM0", "STREAM1", "STREAM2", "STREAM3", "STREAM4", "STREAM5",
                                 "STREAM6", "STREAM7"}) {
            images.Streams.push_back(LoadResourceStream(name));
            // This raw pointer stays valid while images.Streams grows, because the vector moves
            // the unique_ptrs and not the streams they own.
            streams.push_back(images.Streams.back().get());
        }
        // Eight names stand against eight streams, so a name has to be added or removed together
        // with its stream. ImageKey asks for "T" and the row keys for "1" to "6".
        images.List = MakeImageList("T\r\nDEMO\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6", streams);
    }
    return images.List.get();
}

// Prepares a host without its child. Owner has to be set before SetChildFactory, since with
// Deferred 0 that call builds the child at once and passes Owner on; CreateKeyRow casts it back to
// this container type.
TZOMultiElement* NewGroupScheme(PControl formControl, TClassMainForm_5E14F50* owner)
{
    auto* multi = new TZOMultiElement(formControl);
    multi->Deferred = 0;
    multi->Setup();
    multi->Owner = owner;
    multi->Events.resize(0);
    multi->DataPoints.resize(0);
    return multi;
}

}  // namespace

TClassMainForm_5E14F50::TClassMainForm_5E14F50()
{
    // Set before anything is built, so code that runs during construction already finds the
    // container; the assignment in WinMain happens only after this constructor returns.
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
    // Read after Init and used as the parent control of the elements and key rows below.
    PControl form = MainForm->Control;

    SmallKnob = new TZORotoKnob(form);
    SetCommonWindowValues(*SmallKnob);
    SmallKnob->Left = 105;
    SmallKnob->Top = 20;
    SmallKnob->Width = 60;
    SmallKnob->Height = 60;
    SmallKnob->Color = 0xC0DCC0;
    SmallKnob->Font = MakeFontRec("MS Sans Serif", 8, 0, 1, 0);
    SmallKnob->TabOrder = -1;
    SmallKnob->Max = 100;
    SmallKnob->Min = 0;
    SmallKnob->Position = 0;
    SmallKnob->TickColor = 0;
    SmallKnob->TickSize = 4;
    SmallKnob->PointerColor = 255;
    SmallKnob->PointerShape = 1;
    SmallKnob->PointerSize = 30;
    SmallKnob->ButtonEdge = 10;
    SmallKnob->Caption.clear();
    SmallKnob->Init();

    VolumeKnob = new TZORotoKnob(form);
    SetCommonWindowValues(*VolumeKnob);
    VolumeKnob->Left = 275;
    VolumeKnob->Top = 5;
    VolumeKnob->Width = 130;
    VolumeKnob->Height = 130;
    VolumeKnob->Color = 0xFF00000D;
    VolumeKnob->Font = MakeFontRec("MS Sans Serif", 8, 0, 1, 0);
    VolumeKnob->TabOrder = 0;
    VolumeKnob->Max = 100;
    VolumeKnob->Min = 0;
    VolumeKnob->Position = 0;
    VolumeKnob->TickColor = 0;
    VolumeKnob->TickSize = 4;
    VolumeKnob->PointerColor = 255;
    VolumeKnob->PointerShape = 2;
    VolumeKnob->PointerSize = 15;
    VolumeKnob->ButtonEdge = 20;
    VolumeKnob->Caption = "Volume";
    VolumeKnob->Init();

    TestKey = new TZOOvalKey(form);
    SetCommonWindowValues(*TestKey);
    TestKey->Left = 20;
    TestKey->Top = 15;
    TestKey->Width = 70;
    TestKey->Height = 58;
    TestKey->Font = MakeFontRec("MS Sans Serif", 8, frBold, 1, 0);
    TestKey->Caption = "TEST";
    TestKey->ImageName.clear();
    TestKey->Lock = false;
    TestKey->Down = false;
    TestKey->LockCaption = "Push";
    TestKey->LockFontColor = 0xFF0000;
    TestKey->RadioButton = false;
    TestKey->Init();

    LatchKey = new TZOOvalKey(form);
    SetCommonWindowValues(*LatchKey);
    LatchKey->Left = 107;
    LatchKey->Top = 92;
    LatchKey->Width = 45;
    LatchKey->Height = 45;
    LatchKey->Font = MakeFontRec("MS Sans Serif", 7, frBold, 1, 0);
    LatchKey->Hint = "Кнопка с фиксацией";
    LatchKey->Caption = "OFF";
    MakeString(LatchKey->DataOn, "On");
    LatchKey->ImageName.clear();
    LatchKey->Lock = true;
    LatchKey->Down = false;
    MakeString(LatchKey->DataOff, "Off");
    LatchKey->LockCaption = "ON";
    LatchKey->LockFontColor = 255;
    LatchKey->RadioButton = false;
    LatchKey->Init();

    TitleFader = new TZOTextFader(form);
    SetCommonWindowValues(*TitleFader);
    TitleFader->Left = 0;
    // Equals the bottom edge of the lowest key row: Top 350 plus Height 93 gives 443.
    TitleFader->Top = 443;
    TitleFader->Width = 424;
    TitleFader->Height = 40;
    TitleFader->Align = 4;
    TitleFader->Color = 0xF0CAA6;
    TitleFader->Font = MakeFontRec("Impact", 16, frBold, 204, 0xFF00000D);
    TitleFader->TabOrder = 0;
    TitleFader->Ctl3D = 1;
    TitleFader->BorderStyle = 0;
    TitleFader->Running = true;
    TitleFader->TextAlign = 2;
    TitleFader->PictureMode = 1;
    TitleFader->FadeInterval = 30;
    TitleFader->FadeStep = 4;
    TitleFader->HoldTime = 2000;
    TitleFader->Texts = "Кнопки и ручки\r\nдля различных\r\nприборов";
    TitleFader->RepeatCount = 0;
    TitleFader->ParentBackground = false;
    TitleFader->WordWrap = 1;
    TitleFader->TextIndex = -1;
    TitleFader->ClickToggles = false;
    TitleFader->Init();

    // Only the host is created here; its keys appear when the factory is set further down.
    GroupScheme1 = NewGroupScheme(form, this);

    ImageManager = new TZOAlphaImagesManager();
    // Has to be filled before the factories run, because each key row passes
    // Owner->ImageManager->Images to its keys.
    ImageManager->Images = LoadSchemeImages();

    ImageKey = new TZOOvalKey(form);
    SetCommonWindowValues(*ImageKey);
    ImageKey->Left = 30;
    ImageKey->Top = 85;
    ImageKey->Width = 52;
    ImageKey->Height = 52;
    ImageKey->Font = MakeFontRec("MS Sans Serif", 8, frBold, 1, 0xFFFFFF);
    ImageKey->Hint = "Тест:\r\nНажать\r\nОтжать";
    ImageKey->Caption.clear();
    ImageKey->ImageName = "T";
    ImageKey->Lock = true;
    ImageKey->Down = false;
    ImageKey->LockCaption = "Push";
    ImageKey->LockFontColor = 0xFF0000;
    ImageKey->RadioButton = false;
    ImageKey->Init();

    GroupScheme2 = NewGroupScheme(form, this);
    GroupScheme3 = NewGroupScheme(form, this);

    ValueLabel = new TZOLabel(form);
    SetCommonWindowValues(*ValueLabel);
    ValueLabel->Left = 190;
    ValueLabel->Top = 15;
    ValueLabel->Width = 67;
    ValueLabel->Height = 41;
    ValueLabel->Color = 0xFF00000F;
    ValueLabel->Font = MakeFontRec("MS Sans Serif", 24, 0, 1, 0);
    ValueLabel->TabOrder = 0;
    ValueLabel->Ctl3D = 1;
    ValueLabel->BorderStyle = 0;
    ValueLabel->Transparent = false;
    ValueLabel->Caption = "0";
    ValueLabel->SetAutoSize(false);
    ValueLabel->SetAlignment(2);
    ValueLabel->HoverColor = 0;
    ValueLabel->HoverUnderline = false;
    ValueLabel->Init();

    ColorList = new TZOColorListBox(form);
    SetCommonWindowValues(*ColorList);
    ColorList->Left = 180;
    ColorList->Top = 65;
    ColorList->Width = 80;
    ColorList->Height = 65;
    ColorList->Color = 0xFF000005;
    ColorList->Font = MakeFontRec("MS Sans Serif", 8, 0, 1, 0);
    ColorList->TabOrder = 0;
    ColorList->Ctl3D = 0;
    ColorList->BorderStyle = 0;
    ColorList->CustomColors.clear();
    ColorList->SwapRedBlue = false;
    ColorList->History = false;
    ColorList->HistorySize = 5;
    ColorList->Palette = 0;
    ColorList->Init();

    ColorHub = new TZOHub();
    // Sizes Outputs to two entries, so indexes 0 and 1 exist when they are bound below.
    ColorHub->SetOutputCount(2);

    // Both knobs write to the same label, so it shows the position of whichever moved last.
    SmallKnob->onPosition = BindPoint(0, Bind<&TZOLabel::doText>(ValueLabel));
    VolumeKnob->onPosition = BindPoint(0, Bind<&TZOLabel::doText>(ValueLabel));
    ColorList->onColor = BindPoint(0, Bind<&TZOHub::doInput>(ColorHub));
    // The target is the host, not its child, which does not exist yet. doChildInput looks the
    // child up when a colour arrives and passes it to Inputs[0], the group box colour.
    ColorHub->Outputs[0] = BindPoint(0, Bind<&TZOMultiElement::doChildInput>(GroupScheme3));
    ColorHub->Outputs[1] = BindPoint(2, Bind<&TZORotoKnob::doColor>(VolumeKnob));

    MainForm->AttachHint();
    SmallKnob->AttachHint();
    VolumeKnob->AttachHint();
    TestKey->AttachHint();
    // TestKey and LatchKey have an empty ImageName and so get no image list, unlike ImageKey.
    TestKey->SetImageList(nullptr);
    LatchKey->AttachHint();
    LatchKey->SetImageList(nullptr);
    TitleFader->AttachHint();
    // Builds the first row immediately. All three factory calls come after the image manager is
    // filled and the hub is bound.
    GroupScheme1->SetChildFactory(&CreateKeyRow<TClassChildGroupBox_5D8A9E0>);
    ImageKey->AttachHint();
    ImageKey->SetImageList(ImageManager->Images);
    GroupScheme2->SetChildFactory(&CreateKeyRow<TClassChildGroupBox_5D8AA90>);
    GroupScheme3->SetChildFactory(&CreateKeyRow<TClassChildGroupBox_5D8AB40>);
    ValueLabel->AttachHint();
    ColorList->AttachHint();

    form->SetKeyboardTabulation(true);
}

TClassMainForm_5E14F50::~TClassMainForm_5E14F50()
{
    // The hub goes first, as its outputs are bound to the third host and the volume knob.
    delete ColorHub;
    delete ColorList;
    delete ValueLabel;
    // Deleting a host also deletes its key row, through Child->Owner in ~TZOMultiElement; the form
    // that holds those windows is still alive here.
    delete GroupScheme3;
    delete GroupScheme2;
    delete ImageKey;
    delete ImageManager;
    delete GroupScheme1;
    delete TitleFader;
    delete LatchKey;
    delete TestKey;
    delete VolumeKnob;
    delete SmallKnob;
    delete MainForm;
    // Clears the global only if it still points at this container, so a container created later
    // would keep its own entry.
    if (MainContainer == this)
        MainContainer = nullptr;
}
