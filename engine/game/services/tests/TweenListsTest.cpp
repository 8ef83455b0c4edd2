// The tween and timer lists on their own: the replacement rule of variable
// tweens, and the walk of a list whose records' calls change the lists.

#include "game/services/TweenLists.h"

#include "orlin/codegen/ScriptObjects.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A script object whose calls run a test's code and that counts its end.
class CallbackObject : public ScriptObject {
public:
    CallbackObject(int& destroyed, std::function<void()> call)
        : m_destroyed(destroyed), m_call(std::move(call)) {}
    void Invoke(float) override { m_call(); }
    void Invoke() override { m_call(); }

protected:
    ~CallbackObject() override { ++m_destroyed; }

private:
    int& m_destroyed;
    std::function<void()> m_call;
};

TTween Linear(double duration) {
    TTween tween;
    tween.Init(EaseLinearIn, false, false, 0, 1, duration);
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

} // namespace
