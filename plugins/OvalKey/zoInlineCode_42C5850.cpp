#include "plugins/OvalKey/zoInlineCode_42C5850.h"

TzoInlineCode_42C5850* InlineCode = nullptr;

namespace {

// Prints the form's visible child windows over the form's own print, each at
// its place and clipped to its window region. PrintWindow includes them on
// Windows; under Wine it leaves them out. Repeating them is harmless.
void PrintChildren(HWND form, HDC dc)
{
    POINT origin{0, 0};
    LPtoDP(dc, &origin, 1);
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
        const int saved = SaveDC(dc);
        HRGN clip = CreateRectRgn(0, 0, 0, 0);
        if (GetWindowRgn(child, clip) == ERROR)
            SetRectRgn(clip, 0, 0, r.right - r.left, r.bottom - r.top);
        OffsetRgn(clip, origin.x + r.left, origin.y + r.top);
        ExtSelectClipRgn(dc, clip, RGN_AND);
        DeleteObject(clip);
        OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
        SendMessageA(child, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT);
        RestoreDC(dc, saved);
    }
}

}  // namespace

TzoInlineCode_42C5850::TzoInlineCode_42C5850() { InlineCode = this; }

void TzoInlineCode_42C5850::DrawPreview(const TOvalKeyPreview* record)
{
    TOvalKeyPreview copy = *record;
    SendPreview(copy.Width, copy.Height, &copy);
    PrintWindow(Wnd, copy.DC, 0);
    PrintChildren(Wnd, copy.DC);
}

extern "C" void __cdecl Draw(const TPropEntry* list, uint32_t, HDC dc)
{
    // Without a scheme (the module could not load itself) there is nothing
    // to draw with.
    TzoInlineCode_42C5850* code = InlineCode;
    if (!code)
        return;
    code->PrepareForm();
    TOvalKeyPreview record = code->Current;
    record.DC = dc;
    ReadPropInteger(list, "Width", record.Width);
    ReadPropInteger(list, "Height", record.Height);
    ReadPropPointer(list, "Caption", record.Caption);
    // A null caption pointer is an empty caption.
    code->CurrentCaption = record.Caption ? record.Caption : "";
    record.Caption = code->CurrentCaption.c_str();
    code->Current = record;
    code->DrawPreview(&record);
}
