#pragma once
// The main container of the test window: it builds the whole scheme in its
// constructor (dispatch still off) and frees it in reverse creation order.

#include "controls/zoAlphaImagesManager.h"
#include "controls/zoColorListBox.h"
#include "controls/zoOvalKey.h"
#include "controls/zoRotoKnob.h"
#include "controls/zoTextFader.h"
#include "runtime/zoHub.h"
#include "runtime/zoMultiElement.h"
#include "windows/zoLabel.h"
#include "windows/zoMainForm.h"

class TClassMainForm_5E14F50 {
public:
    TClassMainForm_5E14F50();
    ~TClassMainForm_5E14F50();
    TClassMainForm_5E14F50(const TClassMainForm_5E14F50&) = delete;
    TClassMainForm_5E14F50& operator=(const TClassMainForm_5E14F50&) = delete;

    TZOMainForm* MainForm = nullptr;
    TZORotoKnob* SmallKnob = nullptr;
    TZORotoKnob* VolumeKnob = nullptr;
    TZOOvalKey* TestKey = nullptr;
    TZOOvalKey* LatchKey = nullptr;
    TZOTextFader* TitleFader = nullptr;
    TZOMultiElement* GroupScheme1 = nullptr;
    TZOAlphaImagesManager* ImageManager = nullptr;
    TZOOvalKey* ImageKey = nullptr;
    TZOMultiElement* GroupScheme2 = nullptr;
    TZOMultiElement* GroupScheme3 = nullptr;
    TZOLabel* ValueLabel = nullptr;
    TZOColorListBox* ColorList = nullptr;
    TZOHub* ColorHub = nullptr;
};

// The running main container; child containers reach shared elements through it.
extern TClassMainForm_5E14F50* MainContainer;

// The values every window element of the test scheme starts from.
void SetCommonWindowValues(TZOWin& element);
