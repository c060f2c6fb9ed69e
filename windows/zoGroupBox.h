#pragma once
// TZOGroupBox: a titled frame that other elements are placed on. The title
// is drawn in the font colour of the element (the platform's group box
// would ignore it).

#include "windows/Win.h"

#include <string>

class TZOGroupBox : public TZOWin {
public:
    explicit TZOGroupBox(PControl parent);

    std::string Caption;

    void Init() override;

    // The frame and the title; WM_PAINT and WM_PRINTCLIENT land here.
    void Paint(HDC dc);

private:
    void PaintFrame(HDC dc);
    bool PaintMessage(MSG& message, LRESULT& result);
};
