/*
 * Turns a Draw call with a property list into a painted knob. Draw starts from the record of the
 * previous call, overwrites the values the list names and keeps the result for the next call. The
 * global InlineCode links the export to the scheme, and the element built last takes it over.
 */
#include "plugins/RotoKnob/zoInlineCode_36CC710.h"

TzoInlineCode_36CC710* InlineCode = nullptr;

TzoInlineCode_36CC710::TzoInlineCode_36CC710() { InlineCode = this; }

void TzoInlineCode_36CC710::DrawPreview(const TRotoKnobPreview* record)
{
    // The knob gets a pointer to this copy, so nothing it writes there reaches the caller's
    // record.
    TRotoKnobPreview copy = *record;
    SendPreview(copy.Width, copy.Height, &copy);
}

extern "C" void __cdecl Draw(const TPropEntry* list, uint32_t, HDC dc)
{
    // Without a scheme (the module could not load itself) there is nothing
    // to draw with.
    TzoInlineCode_36CC710* code = InlineCode;
    if (!code)
        return;
    code->PrepareForm();
    TRotoKnobPreview record = code->Current;
    // The DC left in Current belongs to an earlier call, so it is replaced each time.
    record.DC = dc;
    ReadPropInteger(list, "Width", record.Width);
    ReadPropInteger(list, "Height", record.Height);
    ReadPropColor(list, "Color", record.Color);
    ReadPropInteger(list, "Max", record.Max);
    ReadPropInteger(list, "Min", record.Min);
    ReadPropInteger(list, "Position", record.Position);
    ReadPropColor(list, "TickColor", record.TickColor);
    ReadPropInteger(list, "TickSize", record.TickSize);
    ReadPropColor(list, "PointerColor", record.PointerColor);
    ReadPropByte(list, "PointerShape", record.PointerShape);
    ReadPropByte(list, "PointerSize", record.PointerSize);
    ReadPropByte(list, "ButtonEdge", record.ButtonEdge);
    code->Current = record;
    code->DrawPreview(&record);
}
