#pragma once
// The oval key's hidden-form scheme: the preview form, the inline-code
// element, the key in the form's top-left corner and the two size hubs.

#include "controls/zoOvalKey.h"
#include "plugins/OvalKey/zoInlineCode_42C5850.h"
#include "runtime/zoEditMulti.h"
#include "runtime/zoHub.h"
#include "runtime/zoMultiBase.h"
#include "runtime/zoMultiElement.h"
#include "windows/zoMainForm.h"

class TClassDLL_42C5780;

class TClassChildForm_42D3970 : public TClassMultiBase {
public:
    TClassChildForm_42D3970(TZOMultiElement* multi, TClassDLL_42C5780* parentContainer);
    ~TClassChildForm_42D3970() override;

    TZOEditMulti* ChildLink = nullptr;
    TZOMainForm* Form = nullptr;
    TzoInlineCode_42C5850* Inline = nullptr;
    TZOOvalKey* Button = nullptr;
    TZOHub* WidthHub = nullptr;
    TZOHub* HeightHub = nullptr;
    TClassDLL_42C5780* ParentContainer = nullptr;  // not owned
};

// The creator installed in the DLL container's multi element.
TZOEditMulti* CreateChildForm_42D3970(TZOMultiElement* multi, void* parentControl, void* owner);
