#pragma once
// Key row child container: radio keys; the first starts latched.

#include "testbench/KeyRow.h"

class TClassChildGroupBox_5D8A9E0 : public TClassKeyRow {
public:
    TClassChildGroupBox_5D8A9E0(TZOMultiElement* multi, TClassMainForm_5E14F50* owner,
                                PControl parentControl);
};
