#include "windows/zoGroupBox.h"

#include "platform/Gdi.h"
#include "platform/Text.h"

namespace {

// Where the title starts, from the frame's left edge.
constexpr int kTitleIndent = 8;
// Space left and right of the title inside the gap of the frame line.
constexpr int kTitlePadding = 2;

}  // namespace

TZOGroupBox::TZOGroupBox(PControl parent) : TZOWin(parent) {}

void TZOGroupBox::Init()
{
    Control = zo::Control::NewGroupBox(ParentControl, "GroupBox").release();
    Control->SetStyle(Control->Style() | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_GROUP |
                      WS_TABSTOP | BS_GROUPBOX);
    // Seen by Init as the control's own handler, so every message reaches it
    // after the common handling.
    Control->OnMessage = [this](zo::Control&, MSG& message, LRESULT& result) {
        return PaintMessage(message, result);
    };
    TZOWin::Init();
    Control->SetText(Caption);
    RedrawWindow(Control->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool TZOGroupBox::PaintMessage(MSG& message, LRESULT& result)
{
    switch (message.message) {
    case WM_PAINT: {
        zo::PaintDC dc(message.hwnd);
        Paint(dc);
        result = 0;
        return true;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(message.wParam));
        result = 0;
        return true;
    case WM_SETTEXT:
        // The platform's group box paints its new title at once; ours
        // follows with the next paint.
        result = DefWindowProcW(message.hwnd, message.message, message.wParam, message.lParam);
        InvalidateRect(message.hwnd, nullptr, TRUE);
        return true;
    default:
        return false;
    }
}

void TZOGroupBox::Paint(HDC dc)
{
    const int saved = SaveDC(dc);
    PaintFrame(dc);
    RestoreDC(dc, saved);
}

void TZOGroupBox::PaintFrame(HDC dc)
{
    RECT client;
    GetClientRect(Control->Handle(), &client);
    const std::wstring title = zo::Widen1251(Control->Text());
    zo::SelectGuard font(dc, Control->FontHandle());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The button class erases nothing itself: the frame's colour is ours to fill.
    zo::Brush background(CreateSolidBrush(zo::ResolveColor(Control->Color())));
    FillRect(dc, &client, background);
    RECT frame = client;
    frame.top += metrics.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (title.empty())
        return;
    RECT text{kTitleIndent, 0, client.right - kTitleIndent, metrics.tmHeight};
    DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    RECT gap{text.left - kTitlePadding, text.top, text.right + kTitlePadding, text.bottom};
    FillRect(dc, &gap, background);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, zo::ResolveColor(Control->GetFont().Color));
    DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text, DT_SINGLELINE | DT_NOPREFIX);
}
