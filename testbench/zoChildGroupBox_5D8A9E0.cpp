/*
 * Supplies the table for the row at Top 250, whose keys lock as a radio group.
 */
#include "testbench/zoChildGroupBox_5D8A9E0.h"

namespace {

// Entries are in creation order, not left to right: 140 comes before 80.
const RowValues kRow = {
    250, 0xFF00000D, "Кнопки с фиксацией в режиме RadioButton = True", true, true, true, 0,
    {{20, "1", ""},
     {140, "3", ""},
     {80, "2", ""},
     {200, "4", ""},
     {320, "6", ""},
     {260, "5", ""}},
};

}  // namespace

TClassChildGroupBox_5D8A9E0::TClassChildGroupBox_5D8A9E0(TZOMultiElement* multi,
                                                         TClassMainForm_5E14F50* owner,
                                                         PControl parentControl)
    : TClassKeyRow(kRow, multi, parentControl, owner)
{
}
