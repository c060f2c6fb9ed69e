#include "runtime/zoMultiElement.h"

#include "runtime/zoEditMulti.h"
#include "runtime/zoMultiBase.h"

TZOMultiElement::~TZOMultiElement()
{
    if (Child)
        delete Child->Owner;
}

void TZOMultiElement::SetChildFactory(TCreateChildProc create)
{
    CreateChild = create;
    if (Deferred == 0)
        EnsureChild();
}

void TZOMultiElement::EnsureChild()
{
    if (Child || !CreateChild)
        return;
    // The child's forms join the start list; after the program has started
    // they are run here, before the first input reaches the child.
    bool wasStarted = Started;
    Started = false;
    Child = CreateChild(this, ParentControl, Owner);
    if (wasStarted)
        RunStartHandlers();
}

void TZOMultiElement::doChildInput(TData& data, uint16_t index)
{
    EnsureChild();
    if (Child && index < Child->Inputs.size())
        SendEvent(Child->Inputs[index], data);
}
