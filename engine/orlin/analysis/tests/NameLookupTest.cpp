// Name lookup across scopes on hand-built names: what the source cannot
// reach before function literals are checked.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/PrimeHashTable.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/RegisterEngineApi.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The scope of a function that declares one int local.
struct FunctionWithLocal {
    explicit FunctionWithLocal(const char* text) : name(InternSymbol(text)) {
        RegisterEngineApi();
        local.type = new bpType(IntType);
        context.PushScope(true);
        context.DeclareLocal(&local, name);
    }
    CompileContext context;
    VarDefNode local{SourceSpan(1, 1)};
    const int16_t name;
};

} // namespace

TEST(NameLookup, AnEnclosingFunctionsLocalIsNotSeenAcrossItsBoundary) {
    FunctionWithLocal function("outerLocal");
    CompileContext& context = function.context;
    VarDefNode& outer = function.local;
    const int16_t x = function.name;
    context.PushScope(false);
    VarNode sameFunction(SourceSpan(2, 2));
    sameFunction.name = x;
    EXPECT_TRUE(sameFunction.Check(context));
    EXPECT_EQ(sameFunction.decl, &outer);
    context.PushScope(true);
    VarNode inner(SourceSpan(3, 3));
    inner.name = x;
    EXPECT_FALSE(inner.Check(context));
    // A captured copy in the inner function's slots is found.
    bpCapture capture;
    capture.name = x;
    capture.type = IntType;
    capture.captureIndex = 0;
    capture.Declare(context);
    VarNode captured(SourceSpan(4, 4));
    captured.name = x;
    EXPECT_TRUE(captured.Check(context));
    EXPECT_EQ(captured.GetType()->kind, kTypeInt);
    ASSERT_EQ(context.errors.size(), 1u);
    EXPECT_EQ(context.errors[0].message, "Can't resolve outerLocal");
    EXPECT_EQ(context.errors[0].firstToken, 3);
    EXPECT_EQ(outer.uses, (std::vector<VarNode*>{&sameFunction}));
}

// A local's list of uses holds each name once, however often it is
// checked, and is not searched on each check: a method of a hundred
// thousand uses of one local checks in linear time.
TEST(NameLookup, ALocalListsEachUseOnceHoweverOftenItIsChecked) {
    FunctionWithLocal function("usedLocal");
    std::vector<std::unique_ptr<VarNode>> names;
    std::vector<VarNode*> expected;
    for (int32_t at = 2; at < 100002; ++at) {
        names.push_back(std::make_unique<VarNode>(SourceSpan(at, at)));
        names.back()->name = function.name;
        expected.push_back(names.back().get());
    }
    for (int round = 0; round < 2; ++round)
        for (const auto& name : names) ASSERT_TRUE(name->Check(function.context));
    EXPECT_EQ(function.local.uses, expected);
    EXPECT_TRUE(function.context.errors.empty());
}

TEST(NameLookup, ReferencesOfParametersAndLocals) {
    RegisterEngineApi();
    CompileContext context;
    context.PushScope(true);
    bpParam byValue, byRef;
    byValue.name = InternSymbol("byValue");
    byValue.type = IntType;
    byRef.name = InternSymbol("byRef");
    byRef.type = bpType(kTypeInt, 1);
    byValue.Declare(context, 0);
    byRef.Declare(context, 1);
    VarDefNode local;
    local.type = new bpType(IntType);
    context.DeclareLocal(&local, InternSymbol("aLocal"));

    VarNode read(SourceSpan(1, 1));
    read.name = byRef.name;
    ASSERT_TRUE(read.Check(context));
    EXPECT_EQ(read.resolvedType.isRef, 0);
    EXPECT_EQ(read.throughRef, 1);
    EXPECT_TRUE(read.CheckAssignable(context, false));

    VarNode value(SourceSpan(2, 2));
    value.name = byValue.name;
    ASSERT_TRUE(value.Check(context));
    EXPECT_FALSE(value.CheckAssignable(context, false));
    value.wantsRef = 1;
    EXPECT_FALSE(value.Check(context));

    VarNode wanted(SourceSpan(3, 3));
    wanted.name = InternSymbol("aLocal");
    wanted.wantsRef = 1;
    ASSERT_TRUE(wanted.Check(context));
    EXPECT_EQ(wanted.resolvedType.isRef, 1);
    EXPECT_EQ(wanted.resolvedType.kind, kTypeInt);

    std::vector<std::string> texts;
    for (const CompileErrorRecord& error : context.errors) texts.push_back(error.message);
    EXPECT_EQ(texts, (std::vector<std::string>{"value is not changable", "arg cannot be converted to ref"}));
    // Every checked name is found again by its first token.
    VarNode* const* found = VarNodeAtToken().Find(3);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, &wanted);
}
