/*
 * Builds one row from its table: a group box on the parent control, the link object the creator
 * fires inputs through, and six keys inside the box. The box is initialised first because its
 * Control is the parent of the keys. The destructor frees the keys from last to first, then the
 * link object and the box.
 */
#include "testbench/KeyRow.h"

#include "testbench/zoMainForm_5E14F50.h"

TClassKeyRow::TClassKeyRow(const RowValues& row, TZOMultiElement* multi, PControl parentControl,
                           TClassMainForm_5E14F50* owner)
    : Owner(owner)
{
    GroupBox = new TZOGroupBox(parentControl);
    SetCommonWindowValues(*GroupBox);
    GroupBox->Left = 15;
    GroupBox->Top = row.Top;
    GroupBox->Width = 393;
    GroupBox->Height = 93;
    GroupBox->Color = row.Color;
    GroupBox->Font = MakeFontRec("MS Sans Serif", 8, frBold, 1, 0xFFFFFF);
    GroupBox->TabOrder = 0;
    GroupBox->Ctl3D = 1;
    GroupBox->Caption = row.Caption;
    GroupBox->Init();

    Edit = new TZOEditMulti();
    Edit->Inputs.resize(row.InboundPoints);
    Edit->DataPoints.resize(0);

    for (int i = 0; i < 6; ++i) {
        const KeyValues& k = row.Keys[i];
        TZOOvalKey* key = new TZOOvalKey(GroupBox->Control);
        SetCommonWindowValues(*key);
        key->Left = k.Left;
        key->Top = 25;
        key->Width = 52;
        key->Height = 52;
        key->Font = MakeFontRec("MS Sans Serif", 8, frBold, 1, 0xFFFFFF);
        key->Hint = k.Hint;
        key->Caption.clear();
        key->ImageName = k.ImageName;
        key->Lock = row.Lock;
        key->Down = row.FirstKeyDown && i == 0;
        key->LockCaption = "Push";
        key->LockFontColor = 0xFF0000;
        key->RadioButton = row.RadioButton;
        MakeNull(key->DataOn);
        MakeNull(key->DataOff);
        key->Init();
        Keys[i] = key;
    }

    // CreateKeyRow returns EditMulti and ~TZOMultiElement deletes Edit->Owner, so these links let
    // the creator reach and free the row.
    EditMulti = Edit;
    Edit->Owner = this;
    Edit->Multi = multi;

    if (row.InboundPoints > 0)
        Edit->Inputs[0] = BindPoint(0, Bind<&TZOGroupBox::doColor>(GroupBox));

    GroupBox->AttachHint();
    // Owner->ImageManager must already exist; the main container creates it before it sets a child
    // factory.
    for (TZOOvalKey* key : Keys) {
        key->AttachHint();
        key->SetImageList(Owner->ImageManager->Images);
    }

    if (PControl form = GroupBox->Control->ParentForm())
        form->SetKeyboardTabulation(true);

    Control = GroupBox;
}

TClassKeyRow::~TClassKeyRow()
{
    for (int i = 5; i >= 0; --i)
        delete Keys[i];
    delete Edit;
    delete GroupBox;
}
