#pragma once
// Key row child container: plain keys: inbound point 0 recolours the frame.

#include "testbench/KeyRow.h"

class TClassChildGroupBox_5D8AB40 : public TClassKeyRow {
public:
    TClassChildGroupBox_5D8AB40(TZOMultiElement* multi, TClassMainForm_5E14F50* owner,
                                PControl parentControl);
};
