#pragma once
// The bridge from the Draw export into the oval key's hidden-form scheme.

#include "controls/zoOvalKey.h"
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
    // the key and prints the borderless form into the record's DC.
    void DrawPreview(const TOvalKeyPreview* record);
};

// The inline-code element of the newest scheme; null until one is built.
extern TzoInlineCode_42C5850* InlineCode;
