#pragma once
// The main container of the test window: it builds the whole scheme in its
// constructor (dispatch still off) and frees it in reverse creation order.

#include "windows/zoMainForm.h"

class TClassMainForm_5E14F50 {
public:
    TClassMainForm_5E14F50();
    ~TClassMainForm_5E14F50();
    TClassMainForm_5E14F50(const TClassMainForm_5E14F50&) = delete;
    TClassMainForm_5E14F50& operator=(const TClassMainForm_5E14F50&) = delete;

    TZOMainForm* MainForm = nullptr;
};

// The running main container; child containers reach shared elements through it.
extern TClassMainForm_5E14F50* MainContainer;
