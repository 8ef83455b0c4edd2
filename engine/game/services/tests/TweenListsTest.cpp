// The tween and timer lists on their own: the replacement rule of variable
// tweens, the walk of a list whose records' calls change the lists, their
// emptying, and the values an object tween writes.

#include "game/services/TweenLists.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "orlin/codegen/ScriptObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

namespace {

// A script object whose calls run a test's code and that counts its end,
// running more of the test's code there.
class CallbackObject : public ScriptObject {
public:
    CallbackObject(int& destroyed, std::function<void()> call, std::function<void()> atEnd = {})
        : m_destroyed(destroyed), m_call(std::move(call)), m_atEnd(std::move(atEnd)) {}
    void Invoke(float) override { m_call(); }
    void Invoke() override { m_call(); }

protected:
    ~CallbackObject() override {
        ++m_destroyed;
        if (m_atEnd) m_atEnd();
    }

private:
    int& m_destroyed;
    std::function<void()> m_call;
    std::function<void()> m_atEnd;
};

TTween Linear(double duration) {
    TTween tween;
    tween.Init(EaseLinearIn, false, false, 0, 1, duration);
    return tween;
}

TTween Steady(double value) {
    TTween tween;
    tween.Init(EaseLinearIn, false, false, value, value, 10);
    return tween;
}

TEST(TweenLists, AVariableTweenReplacesOnlyTheSameName) {
    TTweenLists lists;
    lists.AddVariableTween(Linear(10), "a");
    lists.AddVariableTween(Linear(20), "a.b");
    lists.AddVariableTween(Linear(30), "a.b");
    ASSERT_EQ(lists.luaVariableTweens.size(), 2u);
    EXPECT_EQ(lists.luaVariableTweens[0].name, "a");
    EXPECT_EQ(lists.luaVariableTweens[1].name, "a.b");
    EXPECT_DOUBLE_EQ(lists.luaVariableTweens[1].tween.duration, 30);
}

// The object's own call empties the lists (a game switch): the object lives
// until its call returns and is released once.
TEST(TweenLists, ATweenWhoseCallEmptiesTheListsIsReleasedOnce) {
    TTweenLists lists;
    int destroyed = 0;
    lists.AddScriptTween(Linear(5), new CallbackObject(destroyed, [&lists] { lists.Clear(); }));
    lists.AddScriptTween(Linear(5), new CallbackObject(destroyed, [] {}));
    lists.Advance(10);
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(lists.scriptTweens.empty());
}

// A timer's call removes the record before it: the walk still erases the
// record it stepped, and nothing is released twice or left dangling.
TEST(TweenLists, ATimerThatRemovesAnEarlierRecordLeavesTheListSound) {
    TTweenLists lists;
    int destroyed = 0;
    lists.AddScriptTimer(50, new CallbackObject(destroyed, [] {}));
    lists.AddScriptTimer(0, new CallbackObject(destroyed, [&lists] {
                             ScriptObject* first = lists.scriptTimers.front().object;
                             lists.scriptTimers.erase(lists.scriptTimers.begin());
                             first->Release();
                         }));
    lists.AddScriptTimer(0, new CallbackObject(destroyed, [] {}));
    lists.Advance(10);
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(lists.scriptTimers.empty());
}

TEST(TweenLists, RecordsAddedByACallWaitForTheirOwnTime) {
    TTweenLists lists;
    int destroyed = 0;
    int calls = 0;
    lists.AddScriptTimer(0, new CallbackObject(destroyed, [&] {
                             ++calls;
                             lists.AddScriptTimer(100, new CallbackObject(destroyed, [&calls] { ++calls; }));
                         }));
    lists.Advance(10);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(lists.scriptTimers.size(), 1u);
    lists.Advance(100);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(destroyed, 2);
}

// A record the release of another adds while the lists are emptied (the
// script code of an object's end) is kept, and released by the next Clear.
TEST(TweenLists, ARecordAddedWhileClearingIsKept) {
    TTweenLists lists;
    int destroyed = 0;
    lists.AddScriptTween(
        Linear(5),
        new CallbackObject(
            destroyed, [] {}, [&] { lists.AddScriptTimer(100, new CallbackObject(destroyed, [] {})); }));
    lists.AddScriptTimer(5, new CallbackObject(destroyed, [] {}));
    lists.Clear();
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(lists.scriptTweens.empty());
    ASSERT_EQ(lists.scriptTimers.size(), 1u);
    EXPECT_DOUBLE_EQ(lists.scriptTimers.front().delay, 100);
    lists.Clear();
    EXPECT_EQ(destroyed, 3);
}

// Values from savegames and scripts reach an int field or a point at the
// ends of the int range, never past them; one that is no number writes 0.
TEST(TweenLists, AnObjectTweenWritesIntsWithinTheIntRange) {
    struct TCase {
        double value;
        int32_t written;
    };
    const TCase cases[] = {
        {2.75, 2}, {-2.75, -2}, {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {std::nan(""), 0},
    };
    TTessarlineGame root;
    const TTesObjRef value = root.CreateObject(eValues, TTesObjRef(), -1, false);
    const TTesObjRef door = root.CreateObject(eObjects, TTesObjRef(), -1, false);
    for (const TCase& c : cases) {
        ObjectTween number{Steady(c.value), Steady(0), value, xn::ValueInt};
        number.Step(1);
        EXPECT_EQ(value.GetInt(xn::ValueInt), c.written) << c.value;
        ObjectTween point{Steady(c.value), Steady(c.value), door, xn::ObjectPosition};
        point.Step(1);
        EXPECT_EQ(door.GetPoint(xn::ObjectPosition), wxPoint(c.written, c.written)) << c.value;
    }
}

} // namespace
