/*
 * Supplies the table for the row at Top 350, whose keys lock without radio mode.
 */
#include "testbench/zoChildGroupBox_5D8AA90.h"

namespace {

// Image names follow position, not entry order: Left 80 shows "2", Left 140 shows "3".
const RowValues kRow = {
    350, 0x808080, "Кнопки с фиксацией в режиме RadioButton = False", true, false, false, 0,
    {{20, "1", ""},
     {140, "3", ""},
     {80, "2", ""},
     {200, "4", ""},
     {320, "6", ""},
     {260, "5", ""}},
};

}  // namespace

TClassChildGroupBox_5D8AA90::TClassChildGroupBox_5D8AA90(TZOMultiElement* multi,
                                                         TClassMainForm_5E14F50* owner,
                                                         PControl parentControl)
    : TClassKeyRow(kRow, multi, parentControl, owner)
{
}
