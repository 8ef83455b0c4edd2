// Scripts' delayed calls and value tweens go into the game's timer and tween
// lists, which call the function value from the main loop: a delay once it
// has passed, a tween with every value until its end. The lists own the
// function value until then, so the script's frame may be long gone.

#include "orlin/codegen/ScriptTimers.h"
#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "game/scripting/ScriptBehaviourClasses.h"
#include "game/services/TweenLists.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptObjects.h"
#include "platform/tests/LogCapture.h"
#include "tween/Easing.h"

#include "ScriptTestMode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kTimerProbes = R"(
class DelayProbe : ObjectBehaviour {
    static int calls;
    DelayProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Tes.SetDelay(0.5, () { calls++; Debug.Print("late ${calls|d}"); });
        Tes.SetDelay(0.25, () { Debug.Print("early"); });
        Tes.SetDelay(1.0, null);
    }
}
class TweenProbe : ObjectBehaviour {
    TweenProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Tes.Tween(0.2, 10.0, 20.0, Ease.LinearIn, (float v) { Debug.Print("value ${v}"); });
        Tes.Tween(0.2, 0.0, 1.0, Ease.QuadOut, null);
    }
}
class EndlessTweenProbe : ObjectBehaviour {
    EndlessTweenProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        float zero = 0.0;
        Tes.Tween(zero / zero, 0.0, 4.0, Ease.LinearIn, (float v) { Debug.Print("endless ${v}"); });
        Tes.Tween(1.0 / zero, 0.0, 4.0, Ease.LinearIn, (float v) { Debug.Print("endless ${v}"); });
    }
}
class FailingDelayProbe : ObjectBehaviour {
    FailingDelayProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Tes.SetDelay(0.0, () { int[] none = new int[](1); none[3] = 1; Debug.Print("not reached"); });
        Tes.SetDelay(0.0, () { Debug.Print("the next one runs"); });
    }
}
)";

TTweenLists timerLists;

class ScriptTimers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartScriptsInTheRunsMode());
        ASSERT_TRUE(CompileGameScriptBatch({}, kTimerProbes)) << log.Text();
        RunGameScriptConstructors();
        PublishScriptBehaviourClasses();
        object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
        SetScriptTimerLists({[](double milliseconds, ScriptObject* call) { timerLists.AddScriptTimer(milliseconds, call); },
                             [](const TTween& tween, ScriptObject* call) { timerLists.AddScriptTween(tween, call); }});
    }
    void TearDown() override {
        timerLists.Clear();
        SetScriptTimerLists({});
        ScriptClassTable().clear();
        SetScriptInterpretation(0);
    }
    void Run(const char* probe) { UpdateProbeOnce(probe, object, log); }
    bool Logged(const std::string& line) { return log.Text().find(line) != std::string::npos; }

    LogCapture log;
    TTessarlineGame root;
    TTesObjRef object;
};

// The delay is in seconds, the list's in milliseconds; each call comes once,
// in the order the delays end.
TEST_F(ScriptTimers, DelayedCallsComeOnceWhenTheirTimeHasPassed) {
    Run("DelayProbe");
    ASSERT_EQ(timerLists.scriptTimers.size(), 2u) << "a null function starts nothing";
    EXPECT_DOUBLE_EQ(timerLists.scriptTimers[0].delay, 500.0);
    EXPECT_DOUBLE_EQ(timerLists.scriptTimers[1].delay, 250.0);
    timerLists.Advance(200);
    EXPECT_FALSE(Logged("early")) << log.Text();
    timerLists.Advance(100);
    EXPECT_TRUE(Logged("early")) << log.Text();
    EXPECT_FALSE(Logged("late"));
    timerLists.Advance(200);
    EXPECT_TRUE(Logged("late 1")) << log.Text();
    timerLists.Advance(1000);
    EXPECT_FALSE(Logged("late 2")) << "a delay calls once";
    EXPECT_TRUE(timerLists.scriptTimers.empty());
}

// The tween runs from start to end over the duration with the easing of
// its Ease, and calls the function with each value, the last the end.
TEST_F(ScriptTimers, ValueTweensCallTheirFunctionWithEachValue) {
    Run("TweenProbe");
    ASSERT_EQ(timerLists.scriptTweens.size(), 1u) << "a null function starts nothing";
    const TTween& started = timerLists.scriptTweens[0].tween;
    EXPECT_DOUBLE_EQ(started.from, 10.0);
    EXPECT_DOUBLE_EQ(started.to, 20.0);
    EXPECT_NEAR(started.duration, 200.0, 1e-3);
    EXPECT_EQ(started.ease, &EaseLinearIn);
    timerLists.Advance(100);
    EXPECT_TRUE(Logged("value 15")) << log.Text();
    timerLists.Advance(150);
    EXPECT_TRUE(Logged("value 20")) << log.Text();
    EXPECT_TRUE(timerLists.scriptTweens.empty()) << "the tween ends with its last value";
}

// A duration that is no number ends the tween at its first step, with the
// end value, instead of holding the function for ever.
TEST_F(ScriptTimers, ATweenOfNoDurationEndsAtOnce) {
    Run("EndlessTweenProbe");
    ASSERT_EQ(timerLists.scriptTweens.size(), 2u) << log.Text();
    timerLists.Advance(16);
    EXPECT_TRUE(Logged("endless 4")) << log.Text();
    EXPECT_TRUE(timerLists.scriptTweens.empty());
}

// A delayed call that fails ends with its failure logged; the calls after
// it still run.
TEST_F(ScriptTimers, AFailingDelayedCallLeavesTheOthers) {
    Run("FailingDelayProbe");
    timerLists.Advance(16);
    EXPECT_TRUE(Logged("rangecheck fail")) << log.Text();
    EXPECT_FALSE(Logged("not reached"));
    EXPECT_TRUE(Logged("the next one runs")) << log.Text();
}

// Without the game's lists the calls let the function value go again (the
// leak check holds that).
TEST_F(ScriptTimers, WithoutTheGameNothingIsStarted) {
    SetScriptTimerLists({});
    Run("DelayProbe");
    Run("TweenProbe");
    EXPECT_TRUE(timerLists.scriptTimers.empty());
    EXPECT_TRUE(timerLists.scriptTweens.empty());
}

} // namespace
