#include "plugins/OvalKey/zoInlineCode_42C5850.h"

TzoInlineCode_42C5850* InlineCode = nullptr;

namespace {

// A digest of the system colours: form and key take their colours from them.
uint32_t SystemColours()
{
    uint32_t digest = 2166136261u;
    for (int i = 0; i <= COLOR_MENUBAR; ++i)
        digest = (digest ^ GetSysColor(i)) * 16777619u;
    return digest;
}

}  // namespace

TzoInlineCode_42C5850::TzoInlineCode_42C5850() { InlineCode = this; }

void TzoInlineCode_42C5850::DrawPreview(const TOvalKeyPreview* record)
{
    TOvalKeyPreview copy = *record;
    const std::string caption = copy.Caption ? copy.Caption : "";
    const uint32_t colours = SystemColours();
    if (printed_.Empty() || printedWidth_ != copy.Width || printedHeight_ != copy.Height ||
        printedCaption_ != caption || printedColours_ != colours) {
        SendPreview(copy.Width, copy.Height, &copy);
        RECT bounds{0, 0, 0, 0};
        GetWindowRect(Wnd, &bounds);
        if (!printed_.SetSize(bounds.right - bounds.left, bounds.bottom - bounds.top, 32)) {
            PrintWindow(Wnd, copy.DC, 0);
            return;
        }
        PrintWindow(Wnd, printed_.DC(), 0);
        printed_.Flush();
        printedWidth_ = copy.Width;
        printedHeight_ = copy.Height;
        printedCaption_ = caption;
        printedColours_ = colours;
    }
    printed_.Draw(copy.DC, 0, 0);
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
