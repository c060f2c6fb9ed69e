#include "plugins/OvalKey/zoInlineCode_42C5850.h"

TzoInlineCode_42C5850* InlineCode = nullptr;

TzoInlineCode_42C5850::TzoInlineCode_42C5850() { InlineCode = this; }

void TzoInlineCode_42C5850::DrawPreview(const TOvalKeyPreview* record)
{
    TOvalKeyPreview copy = *record;
    SendPreview(copy.Width, copy.Height, &copy);
    PrintWindow(Wnd, copy.DC, 0);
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
