#pragma once
// Fans one event out to several receivers, each with its own copy.

#include "runtime/Share.h"

#include <vector>

class TZOHub {
public:
    uint8_t OutputCount = 0;
    std::vector<TEventPoint> Outputs;  // onOutput 0 .. OutputCount - 1

    void SetOutputCount(uint8_t count);

    // Fires every output in index order with a copy of the incoming value.
    void doInput(TData& data, uint16_t index);
};
