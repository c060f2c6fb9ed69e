#pragma once
// TZOLabel: a static text that shows values arriving on a wire, reports
// clicks and can highlight itself while the pointer is over it.

#include "windows/Win.h"

#include <cstdint>
#include <string>

class TZOLabel : public TZOWin {
public:
    explicit TZOLabel(PControl parent);

    TEventPoint onClick;
    uint32_t HoverColor = 0;     // 0: no hover colour
    bool HoverUnderline = false;
    std::string Caption;
    bool ClickSendsText = false;
    TEventPoint Text;            // data point: optional supplier for doText

    void MouseEnter() override;
    void MouseLeave() override;
    void Init() override;

    // Applied to the window at once.
    void SetAutoSize(bool on);
    void SetAlignment(int alignment);  // 0 left, 1 right, 2 centred

    void doText(TData& data, uint16_t index);

private:
    void Click();
    void SetWindowText(const std::string& text);
    void SetFontColor(uint32_t color);
    void SetUnderline(bool on);
    // Fits the window to its text when automatic sizing is on.
    void FitToText();

    bool autoSize_ = false;
};
