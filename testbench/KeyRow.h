#pragma once
// The common body of the three key-row child containers: a group box on the
// test window with six oval keys inside it. The rows differ only in the
// values of their table (RowValues); each generated container passes its own.

#include "controls/zoOvalKey.h"
#include "runtime/zoEditMulti.h"
#include "runtime/zoMultiBase.h"
#include "runtime/zoMultiElement.h"
#include "windows/zoGroupBox.h"

#include <cstdint>

class TClassMainForm_5E14F50;

struct KeyValues {
    int32_t Left;
    const char* ImageName;
    const char* Hint;
};

struct RowValues {
    int32_t Top;
    uint32_t Color;
    const char* Caption;
    bool Lock;
    bool RadioButton;
    bool FirstKeyDown;         // only the first key starts latched
    uint16_t InboundPoints;    // 1: inbound point 0 recolours the group box
    KeyValues Keys[6];
};

class TClassKeyRow : public TClassMultiBase {
public:
    TClassKeyRow(const RowValues& row, TZOMultiElement* multi, PControl parentControl,
                 TClassMainForm_5E14F50* owner);
    ~TClassKeyRow() override;

    TZOEditMulti* Edit = nullptr;
    TZOGroupBox* GroupBox = nullptr;
    TZOOvalKey* Keys[6] = {};
    TClassMainForm_5E14F50* Owner = nullptr;  // not owned
};

// The CreateChild procedure of a row container class Row.
template <class Row>
TZOEditMulti* CreateKeyRow(TZOMultiElement* multi, void* parentControl, void* owner)
{
    Row* row = new Row(multi, static_cast<TClassMainForm_5E14F50*>(owner),
                       static_cast<PControl>(parentControl));
    return row->EditMulti;
}
