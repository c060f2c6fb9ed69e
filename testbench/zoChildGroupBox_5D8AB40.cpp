/*
 * Supplies the table for the row at Top 150, whose keys do not lock and carry hints.
 */
#include "testbench/zoChildGroupBox_5D8AB40.h"

namespace {

// The final 1 sizes Edit->Inputs, giving the colour hub a point to reach in this row.
const RowValues kRow = {
    150, 0x808000, "Кнопки без фиксации в режиме Lock = False", false, false, false, 1,
    {{20, "1", "Круглая кнопка:\r\nTest1 Hint multiline"},
     {140, "3", "Test2"},
     {80, "2", "Test3"},
     {200, "4", "Test4"},
     {320, "6", "Test5"},
     {260, "5", "Test6"}},
};

}  // namespace

TClassChildGroupBox_5D8AB40::TClassChildGroupBox_5D8AB40(TZOMultiElement* multi,
                                                         TClassMainForm_5E14F50* owner,
                                                         PControl parentControl)
    : TClassKeyRow(kRow, multi, parentControl, owner)
{
}
