#pragma once
// Hosts a child scheme inside a parent scheme and owns its container.

#include "runtime/Share.h"

#include <vector>

class TZOEditMulti;
class TZOMultiElement;

// Generated per child container class: builds the child scheme and returns
// its TZOEditMulti. parentControl is the platform control the child's top
// element is placed in (null in the plug-ins); owner is the parent container.
using TCreateChildProc = TZOEditMulti* (*)(TZOMultiElement* multi, void* parentControl,
                                           void* owner);

class TZOMultiElement {
public:
    explicit TZOMultiElement(void* parentControl) : ParentControl(parentControl) {}
    TZOMultiElement(const TZOMultiElement&) = delete;
    TZOMultiElement& operator=(const TZOMultiElement&) = delete;
    ~TZOMultiElement();

    TZOEditMulti* Child = nullptr;
    void* ParentControl = nullptr;  // platform control, not owned
    TCreateChildProc CreateChild = nullptr;
    uint8_t Deferred = 0;           // 0: build the child as soon as the factory is set
    std::vector<TEventPoint> Events;
    std::vector<TEventPoint> DataPoints;
    void* Owner = nullptr;          // parent container, not owned

    // Set-up hook of generated containers; there is nothing to prepare.
    void Setup() {}

    void SetChildFactory(TCreateChildProc create);
    void EnsureChild();

    // Forwards the caller's own record to the child's inbound point index.
    void doChildInput(TData& data, uint16_t index);
};
