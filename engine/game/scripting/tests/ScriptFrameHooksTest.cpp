// What the running game calls of compiled scripts each frame and for each
// displayed text: the handlers of Tes.MainLoop, and the script objects in
// the text hook lists of Game.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "game/scripting/ScriptBehaviourClasses.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptFrameHooks.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptObjects.h"
#include "orlin/runtime/HandlerLists.h"
#include "platform/tests/LogCapture.h"

#include "ScriptTestMode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kFrameProbes = R"(
class LoopProbe : ObjectBehaviour {
    static int ticks;
    static int[] none;
    LoopProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    static void Fail() { Debug.Print("failing"); none[3] = 1; Debug.Print("not reached"); }
    static void Tick() { ticks++; Debug.Print("tick ${ticks|d}"); }
    override void Update(float delta) {
        Tes.MainLoop += () { Fail(); };
        Tes.MainLoop += () { Tick(); };
    }
}
class Words : TextTextHook, TextRenderHook {
    string label;
    bool draws;
    Words(string name, bool answer) { label = name; draws = answer; }
    void TextText(ActiveText text) { Debug.Print(label + " text " + text.Name); }
    bool TextRender(ActiveText text, string[] strs, int[] widths, point point, TextAlignment alignment, float alpha) {
        int second = widths[1];
        Debug.Print(label + " render " + text.Name + " ${strs.Len|d} " + strs[1] + " ${second|d} at ${point.x|d},${point.y|d} ${alpha}");
        if (alignment == TextAlignment.Right) { Debug.Print(label + " right"); }
        return draws;
    }
}
class HookProbe : ObjectBehaviour {
    HookProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Words first = new Words("first", false);
        Words second = new Words("second", true);
        Words gone = new Words("gone", true);
        Game.TextTextHook += first;
        Game.TextRenderHook += first;
        TextRenderHookList renders = Game.TextRenderHook;
        renders += second;
        renders += gone;
        renders -= gone;
    }
}
)";

class ScriptFrameHooks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartScriptsInTheRunsMode());
        ASSERT_TRUE(CompileGameScriptBatch({}, kFrameProbes)) << log.Text();
        RunGameScriptConstructors();
        PublishScriptBehaviourClasses();
        object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
    }
    void TearDown() override {
        ClearScriptFrameHooks();
        ScriptClassTable().clear();
        SetScriptInterpretation(0);
    }
    void Run(const char* probe) { UpdateProbeOnce(probe, object, log); }
    size_t Count(const std::string& line) {
        size_t count = 0;
        const std::string text = log.Text();
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
        return count;
    }

    LogCapture log;
    TTessarlineGame root;
    TTesObjRef object;
};

// Every frame calls each handler once, each under its own guard: a failing
// one does not keep the next from running, in this frame or the next.
TEST_F(ScriptFrameHooks, MainLoopHandlersRunEveryFrameUnderTheirOwnGuard) {
    Run("LoopProbe");
    EXPECT_EQ(Count("tick"), 0u) << "added, not yet called";
    RunScriptMainLoop();
    RunScriptMainLoop();
    EXPECT_EQ(Count("failing"), 2u) << log.Text();
    EXPECT_EQ(Count("nullcheck fail"), 2u) << log.Text();
    EXPECT_EQ(Count("not reached"), 0u);
    EXPECT_EQ(Count("tick 1"), 1u) << log.Text();
    EXPECT_EQ(Count("tick 2"), 1u) << log.Text();
    ClearScriptFrameHooks();
    RunScriptMainLoop();
    EXPECT_EQ(Count("tick 3"), 0u) << "cleared with the script state";
}

// The text code's hooks: the TextText hooks get the active text's
// wrapper, the TextRender hooks its lines, widths, place, alignment and
// opacity, and the last hook's answer counts; a hook removed from a copy of
// the list is gone from the engine's list.
TEST_F(ScriptFrameHooks, TextHooksSeeTheDisplayedText) {
    Run("HookProbe");
    ASSERT_EQ(GameTextTextHookList()->size(), 1u) << log.Text();
    ASSERT_EQ(GameTextRenderHookList()->size(), 2u) << log.Text();
    TTesObjRef active = root.CreateObject(eActiveTexts, TTesObjRef(), -1, true);
    active.SetName(TUtf8String::FromCStr("spoken"));
    CallScriptTextTextHooks(active);
    EXPECT_EQ(Count("first text spoken"), 1u) << log.Text();
    TScriptTextDraw draw;
    draw.activeText = &active;
    draw.lines = {"Hello", "there"};
    draw.widths = {40, 52};
    draw.x = 120;
    draw.y = 36;
    draw.alignment = 2;
    draw.opacity = 0.5f;
    EXPECT_TRUE(CallScriptTextRenderHooks(draw)) << "the second hook drew it";
    EXPECT_EQ(Count("first render spoken 2 there 52 at 120,36 0.5"), 1u) << log.Text();
    EXPECT_EQ(Count("second render spoken 2 there 52 at 120,36 0.5"), 1u) << log.Text();
    EXPECT_EQ(Count("second right"), 1u) << log.Text();
    draw.widths = {40};
    EXPECT_FALSE(CallScriptTextRenderHooks(draw)) << "the last hook failed: not drawn";
    EXPECT_EQ(Count("rangecheck fail"), 2u) << "each hook ran in its own guard\n" << log.Text();
    ClearScriptFrameHooks();
    EXPECT_FALSE(CallScriptTextRenderHooks(draw)) << "no hooks";
}

} // namespace
