// Whether a scene object is active by its condition and value, and who it
// listens to.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TEventHandlerInterface.h"
#include "game/entities/ObjectConditions.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Counts the notifications and ignores their arguments, so a test can tell one call from none or
// from a double subscription.
struct CountingListener : TEventHandlerInterface {
    int calls = 0;
    void HandleEvent(int32_t, TTessarlineObject*) override { ++calls; }
};

class ObjectConditionsTest : public testing::Test {
protected:
    // Creates a row in the given table. The name matters where a test looks for it in the log.
    TTesObjRef Make(int32_t table, const char* name = "c") {
        TTesObjRef object = root.CreateObject(table, TTesObjRef(), -1, true);
        object.SetName(TUtf8String::FromCStr(name));
        return object;
    }
    // Binds the evaluation to the scene object's own condition and value fields, so the tests
    // differ only in the data they set.
    bool Evaluate(const TTesObjRef& object) {
        return EvaluateObjectCondition(object, xn::ObjectCondition, xn::ObjectConditionNegate, xn::ObjectValue,
                                       xn::ObjectValueInt, xn::ObjectValueOperator);
    }
    TTessarlineGame root;
};

// Both sides are 5, so the operators that accept equality (0, 2 and 4) hold, while 1, 3 and 5
// fail. The number 9 lies outside that range and must give false, not count as met.
TEST_F(ObjectConditionsTest, ValueComparisons) {
    TTesObjRef value = Make(eValues);
    value.SetInt(xn::ValueInt, 5, kSetQuiet);
    TTesObjRef object = Make(eObjects);
    object.SetLink(xn::ObjectValue, value, false);
    object.SetInt(xn::ObjectValueInt, 5, kSetQuiet);
    const std::pair<int32_t, bool> cases[] = {{0, true}, {1, false}, {2, true}, {3, false},
                                              {4, true}, {5, false}, {9, false}};
    for (auto [op, expected] : cases) {
        object.SetInt(xn::ObjectValueOperator, op, kSetQuiet);
        EXPECT_EQ(Evaluate(object), expected) << "operator " << op;
    }
}

TEST_F(ObjectConditionsTest, ConditionWithNegationAndOrWithTheValue) {
    TTesObjRef condition = Make(eConditions);
    condition.SetBool(xn::ConditionIsVariable, true, kSetQuiet);
    TTesObjRef object = Make(eObjects);
    // No condition and no value: an empty condition holds.
    EXPECT_TRUE(Evaluate(object));
    // Negation applies to the empty condition too and turns its true into false. The missing value
    // must not make the result true again.
    object.SetBool(xn::ObjectConditionNegate, true, kSetQuiet);
    EXPECT_FALSE(Evaluate(object));
    object.SetLink(xn::ObjectCondition, condition, false);
    TTesObjRef value = Make(eValues);
    value.SetInt(xn::ValueInt, 1, kSetQuiet);
    object.SetLink(xn::ObjectValue, value, false);
    // The value holds 1 and is compared with 1 under operator 0, which accepts equality, so the
    // value's side is met.
    object.SetInt(xn::ObjectValueInt, 1, kSetQuiet);
    object.SetInt(xn::ObjectValueOperator, 0, kSetQuiet);
    EXPECT_TRUE(Evaluate(object));
}

// A condition that contains itself must neither loop forever nor stop the walk over its other
// children.
TEST_F(ObjectConditionsTest, CycleIsLoggedAndTheRestStillSubscribed) {
    TTesObjRef outer = Make(eConditions, "outer");
    outer.SetBool(xn::ConditionIsVariable, false, kSetQuiet);
    TTesObjRef leaf = Make(eConditions, "leaf");
    leaf.SetBool(xn::ConditionIsVariable, true, kSetQuiet);
    // The self-reference stands before the leaf, so the leaf is reached only if the walk goes on
    // after the cycle.
    outer.SetLinks(xn::ConditionConditions, std::vector<TTessarlineObject*>{outer.Get(), leaf.Get()}, false);
    TTesObjRef object = Make(eObjects);
    object.SetLink(xn::ObjectCondition, outer, false);
    CountingListener listener;
    TObjectVector dependencies;
    LogCapture log;
    SubscribeConditionListener(object, &listener, xn::ObjectCondition, xn::ObjectValue, dependencies);
    EXPECT_NE(log.Text().find("Condition 'outer' (id: "), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("has a cyclic reference: 'outer'"), std::string::npos) << log.Text();
    // Only one dependency is recorded, although outer is met twice.
    ASSERT_EQ(dependencies.size(), 1u);
    // The setup writes with kSetQuiet; this write uses kSetAlways because the listener has to hear
    // it.
    leaf.SetBool(xn::ConditionValue, true, kSetAlways);
    EXPECT_EQ(listener.calls, 1);
    // The listener lives on the stack, so it must be taken off before the test returns, or the
    // objects would keep a dangling pointer.
    UnsubscribeConditionListener(object, &listener, dependencies, xn::ObjectCondition);
}

// The dependencies list carries the state between the calls: it is passed unchanged to the second
// subscription and to the final removal.
TEST_F(ObjectConditionsTest, UnsubscribingLeavesNoListenerOnTheValueOrOldTree) {
    TTesObjRef value = Make(eValues);
    TTesObjRef first = Make(eConditions);
    first.SetBool(xn::ConditionIsVariable, true, kSetQuiet);
    TTesObjRef object = Make(eObjects);
    object.SetLink(xn::ObjectValue, value, false);
    object.SetLink(xn::ObjectCondition, first, false);
    CountingListener listener;
    TObjectVector dependencies;
    SubscribeConditionListener(object, &listener, xn::ObjectCondition, xn::ObjectValue, dependencies);
    TTesObjRef second = Make(eConditions);
    second.SetBool(xn::ConditionIsVariable, true, kSetQuiet);
    object.SetLink(xn::ObjectCondition, second, false);
    // Subscribing again after the link has changed moves the listener to the new tree. The write
    // to first below must therefore go unheard, and the write to second must count exactly once.
    SubscribeConditionListener(object, &listener, xn::ObjectCondition, xn::ObjectValue, dependencies);
    first.SetBool(xn::ConditionValue, true, kSetAlways);
    EXPECT_EQ(listener.calls, 0);
    second.SetBool(xn::ConditionValue, true, kSetAlways);
    EXPECT_EQ(listener.calls, 1);
    // The value field is not among the arguments here, yet the value's subscription has to end as
    // well; the two writes below would raise the count if either were still heard.
    UnsubscribeConditionListener(object, &listener, dependencies, xn::ObjectCondition);
    value.SetInt(xn::ValueInt, 9, kSetAlways);
    second.SetBool(xn::ConditionValue, false, kSetAlways);
    EXPECT_EQ(listener.calls, 1);
}

} // namespace
