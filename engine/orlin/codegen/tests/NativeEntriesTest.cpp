// Natives of the runtime library are their own entries in the binding
// tables; others keep the entry that says they are not built.

#include "orlin/codegen/NativeBindings.h"
#include "orlin/runtime/JsonNatives.h"

#include <gtest/gtest.h>

namespace {

TEST(NativeEntries, BuiltNativesAreTheirOwnEntries) {
    EXPECT_EQ(NotBuiltNative("Json::Parse"), reinterpret_cast<void*>(&JsonParse));
    void* later = NotBuiltNative("Sample::NotYet");
    EXPECT_NE(later, nullptr);
    EXPECT_NE(later, reinterpret_cast<void*>(&JsonParse));
}

} // namespace
