// Script classes derived from the engine's behaviour and plug-in classes,
// compiled from source and driven through their engine adapters: hooks run
// where the class has its own code, defaults are not called, the base part
// holds the id the engine made it with, and a plug-in that refuses to load
// says so.

#include "LibraryModeTest.h"
#include "StoredScriptText.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class ScriptBehaviours : public LibraryModeTest {
protected:
    // Compiles the source as one unit; the class by name.
    ClassDef* Compile(const std::string& source, const char* name) {
        TStoredScript container;
        container.containerId = 1;
        container.code = StoredScriptText(source, false);
        EXPECT_FALSE(container.code.empty()) << source;
        CompileGameScripts({container}, "");
        ClassDef** found = GameClassTable().Find(InternSymbol(name));
        return found ? *found : nullptr;
    }

    // A new object through the class's first constructor (no wrapper).
    static void* Make(ClassDef& made, int64_t id) {
        if (made.constructors == nullptr || made.constructors->functions.empty()) return nullptr;
        // The wrapper of the data object, then the id when the class has one.
        FunctionDef* constructor = made.constructors->functions.front();
        const MirValue args[2] = {{.i = 0}, {.i = id}};
        const int32_t count = int32_t(constructor->type.args.size()) - 2;
        return InvokeArgs(constructor, count, args);
    }

    std::string Unique(const char* name) const { return name + std::to_string(9600 + GetParam()); }
};

TEST_P(ScriptBehaviours, OnlyTheOverriddenHooksRunAndTheIdIsKept) {
    LogCapture log;
    const std::string name = Unique("Flier");
    ClassDef* made = Compile("class " + name + " : ObjectBehaviour { int steps = 0; " +
                                 "override void Update(float delta) { steps += 1; " +
                                 "if (delta > 0.25 && ID == 7) { Debug.Print(\"flier flies\"); } } }",
                             name.c_str());
    ASSERT_NE(made, nullptr) << log.Text();
    void* script = Make(*made, 7);
    ASSERT_NE(script, nullptr) << log.Text();
    EXPECT_FALSE(OverridesSlot(script, TBehaviourKind::Object, behaviourslot::kAwake));
    EXPECT_TRUE(OverridesSlot(script, TBehaviourKind::Object, behaviourslot::kUpdate));

    ObjectBehaviour* behaviour = ObjectBehaviourAdapter(script);
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(ObjectBehaviourAdapter(script), behaviour) << "one adapter per script object";
    behaviour->Release();
    behaviour->Awake();
    behaviour->Render();
    behaviour->Update(0.5f);
    EXPECT_EQ(Occurrences(log.Text(), "flier flies"), 1) << log.Text();
    behaviour->Update(0.1f);
    EXPECT_EQ(Occurrences(log.Text(), "flier flies"), 1);
    behaviour->Release();
    EXPECT_EQ(FindBehaviourAdapter(script, TBehaviourKind::Object), nullptr) << "the last release ends the adapter";
    ScriptObjectRelease(script);
}

// A key event's text is the script's to keep: a copy kept in a field and
// changed there leaves the event's text, and outlives the call.
TEST_P(ScriptBehaviours, AKeyEventsTextCanBeKeptAndChanged) {
    LogCapture log;
    const std::string name = Unique("Typist");
    ClassDef* made = Compile("class " + name + " : GameBehaviour { string typed = \"\"; " +
                                 "override void KeyboardEvent(KeyEvent evt) { string seen = evt.Char; typed += seen; " +
                                 "typed += \"!\"; Debug.Print(\"typed \" + typed + \" of \" + evt.Char); } }",
                             name.c_str());
    ASSERT_NE(made, nullptr) << log.Text();
    void* script = Make(*made, 0);
    ASSERT_NE(script, nullptr) << log.Text();
    GameBehaviour* behaviour = GameBehaviourAdapter(script);
    ASSERT_NE(behaviour, nullptr);
    KeyEvent key;
    key.text = "a key's text that is longer than a short one";
    behaviour->KeyboardEvent(key);
    key.text = "q";
    behaviour->KeyboardEvent(key);
    EXPECT_EQ(Occurrences(log.Text(), "typed a key's text that is longer than a short one! of a key's"), 1) << log.Text();
    EXPECT_EQ(Occurrences(log.Text(), "typed a key's text that is longer than a short one!q! of q"), 1) << log.Text();
    EXPECT_EQ(key.text, "q");
    behaviour->Release();
    ScriptObjectRelease(script);
}

// A constructor of the script's own hands a table's object on to the
// engine class's, whose parameter is any object.
TEST_P(ScriptBehaviours, AnOwnConstructorHandsATableObjectToTheEngineBase) {
    LogCapture log;
    const std::string name = Unique("Lamp");
    ClassDef* made = Compile("class " + name + " : ObjectBehaviour { " + name +
                                 "(Object o, int id) : ObjectBehaviour(o, id + 1) { } " +
                                 "override void Update(float delta) { if (ID == 8) { Debug.Print(\"lamp lit\"); } } }",
                             name.c_str());
    ASSERT_NE(made, nullptr) << log.Text();
    void* script = Make(*made, 7);
    ASSERT_NE(script, nullptr) << log.Text();
    ObjectBehaviour* behaviour = ObjectBehaviourAdapter(script);
    ASSERT_NE(behaviour, nullptr);
    behaviour->Update(0.5f);
    EXPECT_EQ(Occurrences(log.Text(), "lamp lit"), 1) << log.Text();
    behaviour->Release();
    ScriptObjectRelease(script);
}

// A hook called on an object of a script class derived from the engine's
// reaches that object's own override, or the engine's empty default when
// its class has none.
TEST_P(ScriptBehaviours, AHookCalledOnAScriptObjectRunsItsOverride) {
    LogCapture log;
    const std::string base = Unique("Phase"), lit = Unique("Lit"), dark = Unique("Dark"), name = Unique("Phases");
    // Beside the hook a function of the script's own, declared empty on
    // the shared base: its default result is the type's.
    ClassDef* made = Compile("class " + base + " : ObjectBehaviour { " +
                                 "virtual int Flicker(int times) { int __result; return __result; } } " +
                                 "class " + lit + " : " + base +
                                 " { override void Update(float delta) { if (delta > 0.25) { Debug.Print(\"lit\"); } } " +
                                 "override int Flicker(int times) { return times; } } " +
                                 "class " + dark + " : " + base + " { } " +
                                 "class " + name + " : ObjectBehaviour { " + base + "[] phases = [new " + lit +
                                 "(this, this.ID), new " + dark + "(this, this.ID)]; int at; " +
                                 "override void Update(float delta) { phases[at].Update(delta); " +
                                 "if (phases[at].Flicker(2) == 2) { Debug.Print(\"flickers\"); } " +
                                 "if (phases[at].Flicker(2) == 0) { Debug.Print(\"steady\"); } at = 1 - at; } }",
                             name.c_str());
    ASSERT_NE(made, nullptr) << log.Text();
    void* script = Make(*made, 3);
    ASSERT_NE(script, nullptr) << log.Text();
    ObjectBehaviour* behaviour = ObjectBehaviourAdapter(script);
    ASSERT_NE(behaviour, nullptr);
    for (int round = 0; round < 4; ++round)
        behaviour->Update(0.5f);
    EXPECT_EQ(Occurrences(log.Text(), "lit"), 2) << log.Text();
    EXPECT_EQ(Occurrences(log.Text(), "flickers"), 2) << log.Text();
    EXPECT_EQ(Occurrences(log.Text(), "steady"), 2) << log.Text();
    EXPECT_EQ(Occurrences(log.Text(), "code generation"), 0) << log.Text();
    behaviour->Release();
    ScriptObjectRelease(script);
}

// A hook whose event is a value passes it on to the object it forwards to.
TEST_P(ScriptBehaviours, AForwardedKeyEventReachesTheOtherObjectsOverride) {
    LogCapture log;
    const std::string inner = Unique("KeyTaker"), name = Unique("KeyPasser");
    ClassDef* made = Compile("class " + inner + " : GameBehaviour { override void KeyboardEvent(KeyEvent evt) { " +
                                 "Debug.Print(\"taken \" + evt.Char); } } class " + name + " : GameBehaviour { " +
                                 inner + " taker = new " + inner + "(this); " +
                                 "override void KeyboardEvent(KeyEvent evt) { taker.KeyboardEvent(evt); } }",
                             name.c_str());
    ASSERT_NE(made, nullptr) << log.Text();
    void* script = Make(*made, 0);
    ASSERT_NE(script, nullptr) << log.Text();
    GameBehaviour* behaviour = GameBehaviourAdapter(script);
    ASSERT_NE(behaviour, nullptr);
    KeyEvent key;
    key.text = "w";
    behaviour->KeyboardEvent(key);
    EXPECT_EQ(Occurrences(log.Text(), "taken w"), 1) << log.Text();
    behaviour->Release();
    ScriptObjectRelease(script);
}

// A failure in a hook ends that call only.
TEST_P(ScriptBehaviours, AFailingHookEndsItsCallAndTheNextOneRuns) {
    LogCapture log;
    const std::string name = Unique("Clock");
    ClassDef* made = Compile("class " + name + " : GameBehaviour { int ticks = 0; " +
                                 "override void Awake() { Debug.Print(\"clock is awake\"); } " +
                                 "override void Update(float delta) { ticks += 1; int zero = 0; " +
                                 "ticks = ticks / zero; } }",
                             name.c_str());
    ASSERT_NE(made, nullptr) << log.Text();
    void* script = Make(*made, 0);
    ASSERT_NE(script, nullptr) << log.Text();
    GameBehaviour* behaviour = GameBehaviourAdapter(script);
    behaviour->Update(0.1f);
    behaviour->Awake();
    EXPECT_EQ(Occurrences(log.Text(), "division by zero"), 1) << log.Text();
    EXPECT_EQ(Occurrences(log.Text(), "clock is awake"), 1) << log.Text();
    EXPECT_EQ(ThreadScriptGuards().depth, -1);
    behaviour->Release();
    ScriptObjectRelease(script);
}

// A frame's walk over behaviours (one guard for the round): the behaviour
// whose Update fails ends its own call, the ones after it still run, and a
// behaviour's second guarded call in its step has a guard of its own.
TEST_P(ScriptBehaviours, AWalkOfUpdatesGoesOnPastAFailingOne) {
    LogCapture log;
    const std::string name = Unique("Ticker");
    ClassDef* made = Compile("class " + name + " : ObjectBehaviour { int ticks = 0; " +
                                 "override void Update(float delta) { ticks += 1; " +
                                 "if (ID == 1) { int zero = 0; ticks = ticks / zero; } " +
                                 "Debug.Print(\"ticked ${ID} ${ticks}\"); } " +
                                 "override void Render() { int zero = 0; ticks = ticks / zero; } }",
                             name.c_str());
    ASSERT_NE(made, nullptr) << log.Text();
    std::vector<ObjectBehaviour*> behaviours;
    for (int64_t id = 0; id < 3; ++id) {
        void* script = Make(*made, id);
        ASSERT_NE(script, nullptr) << log.Text();
        behaviours.push_back(ObjectBehaviourAdapter(script));
        ScriptObjectRelease(script);
    }
    static int rendersLeft;
    rendersLeft = 0;
    for (int frame = 0; frame < 2; ++frame)
        RunGuardedWalk(
            behaviours.size(),
            [](void* list, size_t i) {
                ObjectBehaviour* behaviour = (*static_cast<std::vector<ObjectBehaviour*>*>(list))[i];
                behaviour->Update(0.1f);
                if (i != 2) return;
                behaviour->Render(); // fails under a guard of its own
                ++rendersLeft;
            },
            &behaviours);
    EXPECT_EQ(Occurrences(log.Text(), "ticked 0 2"), 1) << log.Text();
    EXPECT_EQ(Occurrences(log.Text(), "ticked 1"), 0) << log.Text();
    EXPECT_EQ(Occurrences(log.Text(), "ticked 2 2"), 1) << log.Text();
    EXPECT_EQ(rendersLeft, 2) << "the failing render ended only itself";
    EXPECT_EQ(Occurrences(log.Text(), "division by zero"), 4) << log.Text();
    EXPECT_EQ(ThreadScriptGuards().depth, -1);
    EXPECT_EQ(ThreadScriptGuards().walkDepth, -1);
    for (ObjectBehaviour* behaviour : behaviours) behaviour->Release();
}

TEST_P(ScriptBehaviours, APluginLoadsOnlyWhenItsLoadSaysSo) {
    LogCapture log;
    const std::string ready = Unique("ReadyPlugin"), silent = Unique("SilentPlugin");
    ClassDef* readyClass = Compile("class " + ready + " : EditorPlugin { int frames = 0; " +
                                       "override bool Load() { return true; } " +
                                       "override void Update() { frames += 1; if (frames == 2) " +
                                       "{ Debug.Print(\"second frame\"); } } }",
                                   ready.c_str());
    ASSERT_NE(readyClass, nullptr) << log.Text();
    ClassDef* silentClass = Compile("class " + silent + " : EditorPlugin { }", silent.c_str());
    ASSERT_NE(silentClass, nullptr) << log.Text();
    void* readyScript = Invoke(readyClass->constructors->functions.front());
    void* silentScript = Invoke(silentClass->constructors->functions.front());
    ASSERT_NE(readyScript, nullptr) << log.Text();
    ASSERT_NE(silentScript, nullptr) << log.Text();
    ScriptPlugin* plugin = PluginAdapter(readyScript);
    ScriptPlugin* refused = PluginAdapter(silentScript);
    EXPECT_TRUE(LoadPlugin(*plugin));
    EXPECT_FALSE(LoadPlugin(*refused)) << "no Load of its own";
    plugin->OnFrame();
    plugin->OnFrame();
    EXPECT_EQ(Occurrences(log.Text(), "second frame"), 1) << log.Text();
    plugin->Release();
    refused->Release();
    ScriptObjectRelease(readyScript);
    ScriptObjectRelease(silentScript);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScriptBehaviours, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "interpreted" : "compiled"; });

} // namespace
