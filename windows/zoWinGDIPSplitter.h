#pragma once
// TZOGDIPSplitter: the splitter bar an aligned window element can carry,
// painted with GDI+ as a soft gradient across the bar with a grip of a line,
// dots or both.

#include "platform/Control.h"
#include "platform/Splitter.h"

#include <windows.h>

#include <cstdint>
#include <memory>

class TZOGDIPSplitter {
public:
    explicit TZOGDIPSplitter(zo::Control* hostParent);
    TZOGDIPSplitter(const TZOGDIPSplitter&) = delete;
    TZOGDIPSplitter& operator=(const TZOGDIPSplitter&) = delete;

    zo::Control* HostParent = nullptr;   // not owned
    std::unique_ptr<zo::Splitter> Bar;
    int32_t DotCount = 0;
    uint8_t BarAlign = 0;                // 1 left, 2 top, 3 right, 4 bottom
    uint8_t GripStyle = 0;               // 0 line, 1 dots, 2 line and dots
    int32_t Thickness = 0;
    uint32_t Color1 = 0;
    uint32_t Color2 = 0;
    uint32_t GripColor = 0;
    int32_t MinPrev = 0;
    int32_t MinNext = 0;

    // Creates the bar from the fields.
    void SetUp();
    // Paints the bar's client area onto dc.
    void Paint(HDC dc);
};
