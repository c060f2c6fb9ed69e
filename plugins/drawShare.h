#pragma once
// The host's property list of a Draw call, the lookup in it, and the part of
// the inline-code element that both plug-ins share: preparing the hidden form
// and pushing a preview through the scheme.

#include "runtime/Share.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

// One entry of the host's property list. Name is the host's counted text: the
// 32-bit character count sits in the four bytes before the first character.
struct TPropEntry {
    const char* Name;
    const void* Value;
    uint8_t Unused[12];
};
static_assert(sizeof(TPropEntry) == 20, "TPropEntry is 20 bytes on the wire");
static_assert(offsetof(TPropEntry, Value) == 4, "TPropEntry.Value at offset 4");

// The first entry whose name equals name with the ASCII capitals folded to
// lower case. The list carries no count: the walk ends at an entry with a null
// name pointer, which answers null.
const TPropEntry* FindProp(const TPropEntry* list, const char* name);

// Read the property's value into value; a name that is not found (or has no
// value pointer) leaves value as it was.
void ReadPropInteger(const TPropEntry* list, const char* name, int32_t& value);
// System colours (top bit set) resolved to the current RGB.
void ReadPropColor(const TPropEntry* list, const char* name, uint32_t& value);
void ReadPropByte(const TPropEntry* list, const char* name, uint8_t& value);
void ReadPropPointer(const TPropEntry* list, const char* name, const char*& value);

// Fields and methods common to both plug-ins' inline-code elements.
class TInlineCodeBase {
public:
    TInlineCodeBase() = default;
    TInlineCodeBase(const TInlineCodeBase&) = delete;
    TInlineCodeBase& operator=(const TInlineCodeBase&) = delete;

    HWND Wnd = nullptr;
    bool Prepared = false;
    TEventPoint FormHandle;  // data point: the hidden form's window
    TEventPoint onVisible;
    TEventPoint onWidth;
    TEventPoint onHeight;
    TEventPoint onDraw;

    // Once: moves the hidden form just beyond the primary screen's
    // bottom-right corner, shows it through onVisible and makes it top-most.
    void PrepareForm();

protected:
    // Resizes through the hubs, then hands the record's address to onDraw.
    // A size the form already has is not sent again: moving a window costs
    // several server round trips even when nothing changes.
    void SendPreview(int32_t width, int32_t height, void* record);

private:
    bool sized_ = false;
    int32_t width_ = 0, height_ = 0;
};
