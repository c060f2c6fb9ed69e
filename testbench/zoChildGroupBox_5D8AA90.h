#pragma once
// Key row child container: independent latching keys.

#include "testbench/KeyRow.h"

class TClassChildGroupBox_5D8AA90 : public TClassKeyRow {
public:
    TClassChildGroupBox_5D8AA90(TZOMultiElement* multi, TClassMainForm_5E14F50* owner,
                                PControl parentControl);
};
