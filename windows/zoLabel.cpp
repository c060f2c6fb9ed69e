/*
 * Wraps a static window whose text, colour and underline can change at run time. Init applies the
 * caption and hooks the pointer handlers when a hover effect is configured. Text from Init and
 * doText passes through SetWindowText, which ends in FitToText so that an auto-sized label follows
 * its content. Clicks leave through onClick, with or without the current text.
 */
#include "windows/zoLabel.h"

#include "platform/Gdi.h"
#include "platform/Text.h"

TZOLabel::TZOLabel(PControl parent) : TZOWin(parent)
{
    Control = zo::Control::NewStatic(parent, std::string(), SS_NOTIFY | SS_NOPREFIX).release();
    Control->OnClick = [this](zo::Control&) { Click(); };
}

void TZOLabel::Init()
{
    TZOWin::Init();
    SetWindowText(Caption);
    // Both settings are read once, here, so they must be set before Init for these handlers to be
    // installed.
    if (HoverColor != 0 || HoverUnderline) {
        Control->OnMouseEnter = [this](zo::Control&) { MouseEnter(); };
        Control->OnMouseLeave = [this](zo::Control&) { MouseLeave(); };
    }
}

void TZOLabel::SetAutoSize(bool on)
{
    autoSize_ = on;
    FitToText();
}

void TZOLabel::SetAlignment(int alignment)
{
    // The static window's left, right and centre styles all wrap words.
    static const DWORD styles[] = {SS_LEFT, SS_RIGHT, SS_CENTER};
    if (alignment < 0 || alignment > 2)
        return;
    // Replacing just the type bits keeps SS_NOTIFY, without which a static window reports no
    // clicks, and SS_NOPREFIX.
    Control->SetStyle((Control->Style() & ~SS_TYPEMASK) | styles[alignment]);
    Control->Invalidate();
}

void TZOLabel::doText(TData& data, uint16_t)
{
    SetWindowText(PullString(data, Text, std::string()));
}

void TZOLabel::Click()
{
    if (ClickSendsText)
        SendString(onClick, Control->Text());
    else
        SendNull(onClick);
}

void TZOLabel::MouseEnter()
{
    TZOWin::MouseEnter();
    if (HoverColor != 0)
        SetFontColor(HoverColor);
    if (HoverUnderline)
        SetUnderline(true);
}

void TZOLabel::MouseLeave()
{
    TZOWin::MouseLeave();
    if (HoverColor != 0)
        SetFontColor(Font.Color);
    // Cleared even when the font property itself asked for underline.
    if (HoverUnderline)
        SetUnderline(false);
}

void TZOLabel::SetWindowText(const std::string& text)
{
    Control->SetText(text);
    FitToText();
}

void TZOLabel::SetFontColor(uint32_t color)
{
    zo::FontDesc font = Control->GetFont();
    font.Color = color;
    Control->SetFont(font);
    Control->Invalidate();
}

void TZOLabel::SetUnderline(bool on)
{
    zo::FontDesc font = Control->GetFont();
    font.Style = on ? (font.Style | zo::fsUnderline) : (font.Style & ~zo::fsUnderline);
    Control->SetFont(font);
    Control->Invalidate();
    FitToText();
}

void TZOLabel::FitToText()
{
    if (!autoSize_ || !Control->HandleAllocated())
        return;
    std::string text = Control->Text();
    // An italic face overhangs its last letter.
    if (Control->GetFont().Style & zo::fsItalic)
        text += ' ';
    const std::wstring wide = zo::Widen1251(text);
    zo::ClientDC dc(Control->Handle());
    zo::SelectGuard font(dc, Control->FontHandle());
    RECT rect{0, 0, 0, 0};
    // DT_CALCRECT draws nothing; it grows the empty rectangle so that right and bottom become the
    // text's width and height.
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect, DT_CALCRECT | DT_NOPREFIX);
    // SetSize takes outer sizes: with a 104 pixel window, a 100 pixel client area and 57 pixel
    // text, the new width is 61.
    const int frameWidth = Control->Width() - Control->ClientWidth();
    const int frameHeight = Control->Height() - Control->ClientHeight();
    Control->SetSize(rect.right + frameWidth, rect.bottom + frameHeight);
}
