#include "runtime/zoHub.h"

void TZOHub::SetOutputCount(uint8_t count)
{
    Outputs.resize(count);
    OutputCount = count;
}

void TZOHub::doInput(TData& data, uint16_t)
{
    // Bounds are re-checked each time: a receiver may resize the hub.
    for (size_t i = 0; i < OutputCount && i < Outputs.size(); ++i)
        SendEventCopy(Outputs[i], data);
}
