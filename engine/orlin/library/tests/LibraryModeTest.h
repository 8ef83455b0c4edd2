#pragma once

// The fixture of the library's script tests: the library loaded, and each
// case run in the mode its parameter names (0 machine code, 1 interpreted).

#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cstdint>

class LibraryModeTest : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadScriptLibrary());
        SetLogLevel(2);
        SetScriptInterpretation(GetParam());
    }
    void TearDown() override { SetScriptInterpretation(0); }
};
