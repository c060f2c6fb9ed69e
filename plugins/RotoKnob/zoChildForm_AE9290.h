#pragma once
// The knob's hidden-form scheme: the preview form, the inline-code element,
// the two size hubs and the knob in the form's top-left corner.

#include "controls/zoRotoKnob.h"
#include "plugins/RotoKnob/zoInlineCode_36CC710.h"
#include "runtime/zoEditMulti.h"
#include "runtime/zoHub.h"
#include "runtime/zoMultiBase.h"
#include "runtime/zoMultiElement.h"
#include "windows/zoMainForm.h"

class TClassDLL_36CC8B0;

class TClassChildForm_AE9290 : public TClassMultiBase {
public:
    TClassChildForm_AE9290(TZOMultiElement* multi, TClassDLL_36CC8B0* parentContainer);
    ~TClassChildForm_AE9290() override;

    TZOEditMulti* ChildLink = nullptr;
    TZOMainForm* Form = nullptr;
    TzoInlineCode_36CC710* Inline = nullptr;
    TZOHub* WidthHub = nullptr;
    TZOHub* HeightHub = nullptr;
    TZORotoKnob* Knob = nullptr;
    TClassDLL_36CC8B0* ParentContainer = nullptr;  // not owned
};

// The creator installed in the DLL container's multi element.
TZOEditMulti* CreateChildForm_AE9290(TZOMultiElement* multi, void* parentControl, void* owner);
