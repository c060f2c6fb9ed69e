#pragma once
// The bridge from the Draw export into the oval key's hidden-form scheme.

#include "controls/zoOvalKey.h"
#include "platform/DibBitmap.h"
#include "plugins/drawShare.h"

#include <string>

class TzoInlineCode_42C5850 : public TInlineCodeBase {
public:
    // Becomes the module's current inline-code element.
    TzoInlineCode_42C5850();

    // The values the key holds: a name missing from the host's list keeps
    // its value from here. Current.Caption points into CurrentCaption.
    TOvalKeyPreview Current{};
    std::string CurrentCaption;

    // Resizes form and key through the hubs, hands a copy of the record to
    // the key and prints the borderless form into the record's DC. Printing
    // costs many server round trips, so the picture is kept and printed anew
    // only when the values or the system colours differ from the last time.
    void DrawPreview(const TOvalKeyPreview* record);

private:
    zo::DibBitmap printed_;
    int32_t printedWidth_ = 0, printedHeight_ = 0;
    std::string printedCaption_;
    uint32_t printedColours_ = 0;
};

// The inline-code element of the newest scheme; null until one is built.
extern TzoInlineCode_42C5850* InlineCode;
