#pragma once
// The bridge from the Draw export into the knob's hidden-form scheme.

#include "controls/zoRotoKnob.h"
#include "plugins/drawShare.h"

class TzoInlineCode_36CC710 : public TInlineCodeBase {
public:
    // Becomes the module's current inline-code element.
    TzoInlineCode_36CC710();

    // The values the knob holds: a name missing from the host's list keeps
    // its value from here.
    TRotoKnobPreview Current{};

    // Resizes the form through the hubs, then hands a copy of the record to
    // the knob, which paints it into the record's DC.
    void DrawPreview(const TRotoKnobPreview* record);
};

// The inline-code element of the newest scheme; null until one is built.
extern TzoInlineCode_36CC710* InlineCode;
