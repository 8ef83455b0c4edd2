// The unit the Orlin service stores for a script free of messages is what
// the player's loader reads: the same classes, checked without errors, with
// the token table the loader's later messages take their lines from.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/services/OrlinUnitBuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const kScript = "enum Mood { Calm, Busy }\n"
                            "class Counter {\n"
                            "    int count;\n"
                            "    int Next(int step) { count = count + step; return count; }\n"
                            "}\n"
                            "class Shelf : Counter {\n"
                            "    Mood mood = Mood.Calm;\n"
                            "    void Fill() { for i in 0 ... 3 { Next(i); } }\n"
                            "}\n";

// Sorted, so two units compare equal whatever order they keep their classes in.
std::vector<std::string> ClassNames(const std::vector<ClassDef*>& classes) {
    std::vector<std::string> names;
    for (const ClassDef* found : classes) names.push_back(SymbolName(found->name));
    std::sort(names.begin(), names.end());
    return names;
}

// Follows one script through build, store, load and a second check, then compares the loaded unit
// with the one still held by the build.
TEST(OrlinStoredUnit, TheLoaderReadsBackTheCheckedClasses) {
    RegisterEngineApi();
    OrlinUnitBuild build;
    build.Run(kScript, {});
    // The streamed part is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(build.Errors().empty()) << build.Errors().front().message;
    std::string stored;
    std::string error;
    ASSERT_TRUE(build.Store(stored, error)) << error;
    ASSERT_EQ(stored.front(), '#');

    StoredUnit loaded;
    ASSERT_TRUE(LoadSerializedUnit(stored, loaded));
    ASSERT_EQ(loaded.tokenTables.size(), 1u);
    // The table must hold as many tokens as the build counted, since nodes refer to tokens by
    // index and LineOf looks lines up from that index.
    EXPECT_EQ(loaded.tokenTables[0]->tokens.size(), build.TokenCount());
    CompileContext context;
    // Held to the end of the test, so that class definitions made by the check outlive the
    // comparisons below.
    std::vector<std::unique_ptr<ClassDef>> made = CheckUnitClasses(loaded.unit, context);
    EXPECT_TRUE(context.errors.empty()) << context.errors.front().message;
    EXPECT_EQ(ClassNames(loaded.unit.classes), ClassNames(build.Unit().classes));
    ASSERT_EQ(loaded.unit.enums.size(), 1u);
    // A node's line comes from the stored token table: Next is on line 4.
    for (const ClassDef* found : loaded.unit.classes) {
        if (std::string(SymbolName(found->name)) != "Counter") continue;
        // Stops the test before front() if the class came back without methods.
        ASSERT_FALSE(found->methods.empty());
        EXPECT_EQ(loaded.LineOf(found->methods.front()->span.firstToken), 4);
    }
}

// Covers both results of StoreOrlinScript: bare statements load back as a block with no classes,
// and a script with messages returns false with an empty unit and a text of messages.
TEST(OrlinStoredUnit, StatementsStoreAsTheirBlockAndMessagesStoreNothing) {
    RegisterEngineApi();
    std::string stored;
    std::string error;
    OrlinUnitOptions block;
    block.blockMode = true;
    block.returnsValue = true;
    ASSERT_TRUE(StoreOrlinScript("int n = 2;\nreturn n > 1;", block, stored, error)) << error;
    StoredUnit loaded;
    ASSERT_TRUE(LoadSerializedUnit(stored, loaded));
    EXPECT_NE(loaded.unit.block, nullptr);
    EXPECT_TRUE(loaded.unit.classes.empty());

    const struct {
        const char* text;
        const char* message;
    } failing[] = {
        {"class A { void F() {\n  int x = missing;\n} }", "line 2: Can't resolve missing\n"},
        {"class A { void F() { int x = ; } }", "line 1: "},
    };
    for (const auto& c : failing) {
        // Filled beforehand, so that an empty string afterwards proves the failing call cleared
        // it.
        stored = "untouched";
        EXPECT_FALSE(StoreOrlinScript(c.text, {}, stored, error)) << c.text;
        EXPECT_TRUE(stored.empty());
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

} // namespace
