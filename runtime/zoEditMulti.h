#pragma once
// The child scheme's end of the link to the TZOMultiElement that created it.

#include "runtime/Share.h"

#include <vector>

class TZOMultiElement;
class TClassMultiBase;

class TZOEditMulti {
public:
    TZOMultiElement* Multi = nullptr;  // not owned
    TClassMultiBase* Owner = nullptr;  // the child container, freed by Multi
    std::vector<TEventPoint> Inputs;   // fired by Multi's doChildInput(i)
    std::vector<TEventPoint> DataPoints;
};
