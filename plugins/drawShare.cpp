/*
 * Reads the host's property list by name and drives the hidden form for the Draw exports. The
 * ReadProp functions leave their output untouched when the name is missing or its value pointer is
 * null, which lets earlier values survive. PrepareForm has to run before the window handle is
 * used, and SendPreview sends the size ahead of the draw event.
 */
#include "plugins/drawShare.h"

#include <cstring>

namespace {

// Folds only A to Z, so matching does not depend on the locale.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool NameMatches(const char* counted, const char* wanted, size_t wantedLength)
{
    int32_t length;
    // The length is a 32-bit number in the four bytes before the first character. Equal lengths
    // keep the loop inside both names, so "Max" does not match "MaxSize".
    std::memcpy(&length, counted - 4, sizeof length);
    if (length < 0 || static_cast<size_t>(length) != wantedLength)
        return false;
    for (size_t i = 0; i < wantedLength; ++i)
        if (FoldAscii(counted[i]) != FoldAscii(wanted[i]))
            return false;
    return true;
}

const void* FindValue(const TPropEntry* list, const char* name)
{
    const TPropEntry* entry = FindProp(list, name);
    return entry ? entry->Value : nullptr;
}

}  // namespace

const TPropEntry* FindProp(const TPropEntry* list, const char* name)
{
    const size_t wantedLength = std::strlen(name);
    // An entry with a null Name ends the list; of duplicate names the first counts.
    for (const TPropEntry* entry = list; entry->Name; ++entry)
        if (NameMatches(entry->Name, name, wantedLength))
            return entry;
    return nullptr;
}

void ReadPropInteger(const TPropEntry* list, const char* name, int32_t& value)
{
    if (const void* p = FindValue(list, name))
        std::memcpy(&value, p, sizeof value);
}

void ReadPropColor(const TPropEntry* list, const char* name, uint32_t& value)
{
    const void* p = FindValue(list, name);
    if (!p)
        return;
    uint32_t color;
    std::memcpy(&color, p, sizeof color);
    // With the top bit set, the low byte is a system colour index: 0x8000000F gives
    // GetSysColor(15), the button face.
    value = (color & 0x80000000u) ? GetSysColor(color & 0xFF) : color;
}

void ReadPropByte(const TPropEntry* list, const char* name, uint8_t& value)
{
    if (const void* p = FindValue(list, name))
        value = *static_cast<const uint8_t*>(p);
}

// Copies the pointer stored at the value, not the text, so the result may be null and lasts only
// as long as the host's text.
void ReadPropPointer(const TPropEntry* list, const char* name, const char*& value)
{
    if (const void* p = FindValue(list, name))
        std::memcpy(&value, p, sizeof value);
}

void TInlineCodeBase::PrepareForm()
{
    if (Prepared)
        return;
    Wnd = reinterpret_cast<HWND>(static_cast<intptr_t>(PullInteger(FormHandle)));
    // The form is moved past the primary screen's lower right corner before it is shown, for
    // example to 1920, 1080 on a screen of that size.
    SetWindowPos(Wnd, nullptr, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendInteger(onVisible, 1);
    SetWindowPos(Wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Prepared = true;
}

void TInlineCodeBase::SendPreview(int32_t width, int32_t height, void* record)
{
    // The first call sends both sizes whatever they are; later calls send only a changed one.
    if (!sized_ || width != width_)
        SendInteger(onWidth, width);
    if (!sized_ || height != height_)
        SendInteger(onHeight, height);
    sized_ = true;
    width_ = width;
    height_ = height;
    TData draw;
    MakeNull(draw);
    draw.IntValue = static_cast<int32_t>(reinterpret_cast<intptr_t>(record));
    SendEvent(onDraw, draw);
}
