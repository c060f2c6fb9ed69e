#pragma once
// Dispatch, the start list and Started are process-wide: every test starts
// and ends with dispatch off and Started false. A test that adds start
// handlers runs the list before its objects go.

#include "runtime/Share.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class RuntimeTest : public testing::Test {
protected:
    void SetUp() override
    {
        DisableDispatch();
        RunStartHandlers();
        Started = false;
    }
    void TearDown() override
    {
        DisableDispatch();
        Started = false;
    }
};

// Records what reaches it as "name:value@index".
struct Receiver {
    std::string Name;
    std::vector<std::string>* Log;

    void doRecord(TData& data, uint16_t index)
    {
        Log->push_back(Name + ":" + AsString(data) + "@" + std::to_string(index));
    }
};
