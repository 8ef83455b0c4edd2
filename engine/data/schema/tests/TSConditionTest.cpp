// Condition evaluation: variable and composite conditions, the operators,
// value comparisons, cycles, script entries through the runner interface, and
// the button test. The Lua runner itself is tested with the Lua binding.
#include "data/schema/TSCondition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDataBuilder.h"
#include "data/schema/ConditionScript.h"
#include "data/schema/GameTables.h"
#include "data/schema/TSInterface.h"
#include "platform/tests/LogCapture.h"

using namespace testdata;

namespace {

// Answers a chunk by how it ends ("return true", "return false", "return ("
// for one that does not compile, anything else is no boolean) and records
// every chunk it was asked to run.
class TableRunner : public TConditionScriptRunner {
public:
    Result RunConditionChunk(const TUtf8String& chunk, bool& value) override {
        std::string text = chunk.c_str();
        ran.push_back(text);
        auto endsWith = [&](const std::string& tail) {
            return text.size() >= tail.size() &&
                   text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
        };
        if (endsWith("return (")) return kFailed;
        if (!endsWith("return true") && !endsWith("return false")) return kNotBoolean;
        value = endsWith("return true");
        return kBoolean;
    }
    size_t Runs(const std::string& chunk) const {
        size_t n = 0;
        for (const std::string& text : ran)
            n += text == chunk ? 1 : 0;
        return n;
    }
    std::vector<std::string> ran;
};

class ConditionTest : public ::testing::Test {
protected:
    void SetUp() override { SetConditionScriptRunner(&m_runner); }
    void TearDown() override { SetConditionScriptRunner(nullptr); }

    TTesObjRef Variable(bool value, const char* name = "v") {
        TTesObjRef c = Make(m_root, eConditions, name);
        c.SetBool(xn::ConditionIsVariable, true, kSetAlways);
        c.SetBool(xn::ConditionValue, value, kSetAlways);
        return c;
    }
    TTesObjRef Composite(const char* name = "c", int32_t op = 0) {
        TTesObjRef c = Make(m_root, eConditions, name);
        c.SetBool(xn::ConditionIsVariable, false, kSetAlways);
        c.SetInt(xn::ConditionOperator, op, kSetAlways);
        return c;
    }
    TTesObjRef Value(int32_t number) {
        TTesObjRef v = Make(m_root, eValues, "value");
        v.SetInt(xn::ValueInt, number, kSetAlways);
        return v;
    }
    // An entry slot without a link: its settings text is a script.
    void AddScriptSlot(const TTesObjRef& condition) {
        TLink link;
        link.Init(TObjectId(), xn::ConditionConditions, false);
        RawLinks(condition).push_back(link);
    }
    // A link to an object that does not exist (as files may hold).
    void AddDanglingLink(const TTesObjRef& condition, int32_t table) {
        TLink link;
        link.Init(TObjectId(4242, table), xn::ConditionConditions, false);
        RawLinks(condition).push_back(link);
    }
    TLinkList& RawLinks(const TTesObjRef& condition) {
        return *AsLinkListValue(condition.Get()->GetValue(xn::ConditionConditions, kTypeLinkList));
    }

    TTessarlineGame m_root;
    TableRunner m_runner;
};

} // namespace

TEST_F(ConditionTest, EmptyHandleIsTrue) {
    EXPECT_TRUE(TSCondition().Evaluate());
    EXPECT_TRUE(TSCondition(m_root.GetEmptyObject()).Evaluate());
}

TEST_F(ConditionTest, VariableGivesStoredFlagIgnoringNegateAndEntries) {
    TTesObjRef c = Variable(true);
    c.SetBool(xn::ConditionReturnNegate, true, kSetAlways);
    testdata::Link(c, xn::ConditionConditions, {Variable(false)});
    EXPECT_TRUE(TSCondition(c).Evaluate());
}

TEST_F(ConditionTest, CompositeWithoutEntriesIsFalseAndTrueWhenNegated) {
    TTesObjRef c = Composite();
    EXPECT_FALSE(TSCondition(c).Evaluate());
    c.SetBool(xn::ConditionReturnNegate, true, kSetAlways);
    EXPECT_TRUE(TSCondition(c).Evaluate());
}

TEST_F(ConditionTest, OperatorCombinesEntries) {
    struct Case {
        int32_t op;
        std::vector<bool> entries;
        bool expected;
    };
    const Case cases[] = {
        {0, {true, true}, true},  {0, {true, false}, false},
        {1, {false, true}, true}, {1, {false, false}, false},
        {7, {true}, true},        {7, {true, true}, false},
        {0, {false}, false},      {1, {true, true, false}, true},
    };
    for (const Case& c : cases) {
        TTesObjRef condition = Composite("c", c.op);
        TObjectVector entries;
        for (bool e : c.entries)
            entries.push_back(Variable(e));
        condition.SetLinks(xn::ConditionConditions, entries, false);
        EXPECT_EQ(TSCondition(condition).Evaluate(), c.expected) << "operator " << c.op;
    }
}

TEST_F(ConditionTest, NegationListInvertsConditionEntriesOnly) {
    TTesObjRef c = Composite("c", 0);
    testdata::Link(c, xn::ConditionConditions, {Variable(false), Value(5)});
    c.SetBools(xn::ConditionConditionsNegate, TBoolList{true, true}, kSetAlways);
    SetStrings(c, xn::ConditionSettings, {"", "0 5"});
    // false negated is true; the value entry holds and is not negated
    EXPECT_TRUE(TSCondition(c).Evaluate());
}

TEST_F(ConditionTest, ValueComparisons) {
    struct Case {
        const char* settings;
        int32_t value;
        bool expected;
    };
    const Case cases[] = {
        {"4 10", 10, true},  {"4 10", 11, true},  {"4 10", 9, false}, {"5 -3", -2, true},
        {"5 -3", -3, false}, {"0 7", 7, true},    {"1 7", 7, false},  {"2 7", 7, true},
        {"3 7", 7, false},   {"9 5", -100, true}, {"", 0, true},      {"", 1, false},
        {"4", 0, true},      {"4", 3, false},     {"4 ", 0, true},    {"4 ", -1, false},
    };
    for (const Case& c : cases) {
        TTesObjRef condition = Composite();
        testdata::Link(condition, xn::ConditionConditions, {Value(c.value)});
        SetStrings(condition, xn::ConditionSettings, {c.settings});
        EXPECT_EQ(TSCondition(condition).Evaluate(), c.expected)
            << '"' << c.settings << "\" with " << c.value;
    }
}

TEST_F(ConditionTest, ValueEntryWithoutSettingsHoldsOnlyForZero) {
    TTesObjRef condition = Composite();
    TTesObjRef value = Value(0);
    testdata::Link(condition, xn::ConditionConditions, {value});
    EXPECT_TRUE(TSCondition(condition).Evaluate());
    value.SetInt(xn::ValueInt, 2, kSetAlways);
    EXPECT_FALSE(TSCondition(condition).Evaluate());
}

TEST_F(ConditionTest, SelfReferenceLogsChainAndCountsFalse) {
    LogCapture log;
    TTesObjRef c = Composite("loop", 1);
    testdata::Link(c, xn::ConditionConditions, {c});
    EXPECT_FALSE(TSCondition(c).Evaluate());
    std::string expected =
        "Tried to evaluate condition 'loop' (id: " + std::to_string(c.GetRef().objectId) +
        ") which has a cyclic reference: 'loop' (id: " + std::to_string(c.GetRef().objectId) +
        ") - 'loop' (id: " + std::to_string(c.GetRef().objectId) + ")";
    EXPECT_NE(log.Text().find(expected), std::string::npos) << log.Text();
}

TEST_F(ConditionTest, NegatedSelfReferenceCountsTrue) {
    TTesObjRef c = Composite("loop", 1);
    testdata::Link(c, xn::ConditionConditions, {c});
    c.SetBools(xn::ConditionConditionsNegate, TBoolList{true}, kSetAlways);
    EXPECT_TRUE(TSCondition(c).Evaluate());
}

TEST_F(ConditionTest, CycleThroughTwoConditionsEnds) {
    TTesObjRef a = Composite("a", 0), b = Composite("b", 0);
    testdata::Link(a, xn::ConditionConditions, {b});
    testdata::Link(b, xn::ConditionConditions, {a});
    EXPECT_FALSE(TSCondition(a).Evaluate());
    TObjectVector guard;
    TSCondition(a).EvaluateGuarded(guard);
    EXPECT_TRUE(guard.empty());
}

TEST_F(ConditionTest, ScriptEntriesGiveTheirBoolean) {
    for (bool result : {true, false}) {
        TTesObjRef c = Composite();
        AddScriptSlot(c);
        SetStrings(c, xn::ConditionSettings, {result ? "return true" : "return false"});
        EXPECT_EQ(TSCondition(c).Evaluate(), result);
    }
}

TEST_F(ConditionTest, ScriptReturningNumberLogsAndIsLeftOut) {
    LogCapture log;
    TTesObjRef c = Composite();
    AddScriptSlot(c);
    SetStrings(c, xn::ConditionSettings, {"return 5"});
    EXPECT_FALSE(TSCondition(c).Evaluate());
    EXPECT_NE(log.Text().find("Action part 'return 5' must return a boolean"), std::string::npos);
}

TEST_F(ConditionTest, ScriptThatFailsIsLoggedAndLeftOut) {
    LogCapture log;
    TTesObjRef c = Composite("c", 0);
    AddScriptSlot(c);
    AddScriptSlot(c);
    SetStrings(c, xn::ConditionSettings, {"return (", "return true"});
    EXPECT_TRUE(TSCondition(c).Evaluate());
    EXPECT_EQ(m_runner.Runs("return ("), 1u);
}

TEST_F(ConditionTest, EveryScriptEntryRunsOncePerEvaluation) {
    TTesObjRef c = Composite("c", 0);
    AddScriptSlot(c);
    AddScriptSlot(c);
    SetStrings(c, xn::ConditionSettings,
               {"runs = (runs or 0) + 1 return false", "runs = (runs or 0) + 1 return true"});
    TSCondition(c).Evaluate();
    TSCondition(c).Evaluate();
    EXPECT_EQ(m_runner.ran.size(), 4u);
}

TEST_F(ConditionTest, EntryOfMissingValueIsFalseAndNeverRunAsScript) {
    LogCapture log;
    TTesObjRef c = Composite("c", 1);
    AddDanglingLink(c, eValues);
    SetStrings(c, xn::ConditionSettings, {"runs = 1 return true"});
    EXPECT_FALSE(TSCondition(c).Evaluate());
    EXPECT_EQ(m_runner.Runs("runs = 1 return true"), 0u);
    EXPECT_EQ(log.Text().find("Failed to run string"), std::string::npos);
}

TEST_F(ConditionTest, DeletedEntryKeepsLaterSettingsFromRunningAsScripts) {
    TTesObjRef c = Composite("c", 1);
    TTesObjRef value = Value(20);
    testdata::Link(c, xn::ConditionConditions, {value});
    AddScriptSlot(c);
    SetStrings(c, xn::ConditionSettings, {"runs = 1 return true", "return false"});
    value.DeleteObject(); // the store takes the entry out; the texts shift
    EXPECT_EQ(c.GetListCount(xn::ConditionConditions), 1);
    EXPECT_FALSE(TSCondition(c).Evaluate());
    EXPECT_EQ(m_runner.Runs("runs = 1 return true"), 0u);
}

TEST_F(ConditionTest, WithoutLuaStateScriptEntriesAreLeftOut) {
    SetConditionScriptRunner(nullptr);
    TTesObjRef c = Composite();
    AddScriptSlot(c);
    SetStrings(c, xn::ConditionSettings, {"return true"});
    EXPECT_FALSE(TSCondition(c).Evaluate());
}

TEST_F(ConditionTest, SetValueReportsChanges) {
    TTesObjRef c = Variable(false);
    EXPECT_TRUE(TSCondition(c).SetValue(true));
    EXPECT_TRUE(c.GetBool(xn::ConditionValue));
    EXPECT_FALSE(TSCondition(c).SetValue(true));
    TTesObjRef composite = Composite();
    EXPECT_FALSE(TSCondition(composite).SetValue(true));
    EXPECT_FALSE(composite.GetBool(xn::ConditionValue));
    EXPECT_FALSE(TSCondition().SetValue(true));
}

TEST_F(ConditionTest, ButtonConditionWithNegation) {
    struct Case {
        int condition; // -1 none, 0 false, 1 true
        bool negate;
        bool expected;
    };
    const Case cases[] = {{-1, false, true}, {-1, true, false}, {0, false, false},
                          {0, true, true},   {1, false, true},  {1, true, false}};
    for (const Case& c : cases) {
        TTesObjRef button = Make(m_root, eButtons, "b");
        if (c.condition >= 0) button.SetLink(xn::ButtonCondition, Variable(c.condition == 1), false);
        button.SetBool(xn::ButtonConditionNegate, c.negate, kSetAlways);
        EXPECT_EQ(TSButton(button).CheckCondition(), c.expected) << c.condition << ' ' << c.negate;
    }
}
