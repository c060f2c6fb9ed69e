// A visible form for the GUI tests of the window layer.
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include "common/Pump.h"
#include "platform/Control.h"

class FormTest : public testing::Test {
protected:
    void SetUp() override {
        form = zo::Control::NewForm(nullptr, "Platform test");
        form->SetBounds(100, 100, 320, 240);
        form->SetVisible(true);
        zotest::PumpPending();
    }
    void TearDown() override {
        form.reset();
        zotest::PumpPending();
    }
    std::unique_ptr<zo::Control> form;
};
