// Source to blocks and back: each source of the table is laid out as blocks
// by the test's translator; the container's stored code must print exactly
// as the source's own stored tree, and the player's loader must take it.

#include "BlockTranslator.h"
#include "blocks/BlockContainer.h"
#include "blocks/BlockGeneration.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/frontend/OrlinSyntaxTree.h"
#include "orlin/library/LibraryUnits.h"
#include "orlin/services/OrlinUnitBuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using blocktest::kCodeField;

// One source of the table. The pointers refer to string literals, and named and unnamed are given
// together or not at all, since the test looks at named and then uses both.
struct RoundTrip {
    const char* name;
    const char* source;
    // The block format keeps no parameter names of interface functions: the
    // source's printed text with them blank (from, to), or nulls.
    const char* named = nullptr;
    const char* unnamed = nullptr;
};

// A row's name becomes part of the test's name, so it has to be unique and made of letters and
// digits. "StateFunctions" is also looked up by BlockMachineRun, which counts on that source's
// class names and printed words; changing that row means changing that test.
const RoundTrip kSources[] = {
    {"Enum", "enum Mood { Calm, Angry, Sleepy }"},
    {"Variables", R"(class Store {
    static int count = 3;
    string label = "shelf";
    float weight = 2.5;
    bool open = true;
    int[] sizes = [1, 2, 3];
    Map<string, int> prices = ["tea": 4, "cake": 6];
})"},
    {"Statements", R"(class Steps {
    void Run(int limit, bool loud) {
        int total = 0;
        total = limit;
        if (loud) { Debug.Print("loud"); } else { Debug.Print("quiet"); }
        while (true) { break; }
        for i in 0...limit { continue; }
        switch limit { case 1: Debug.Print("one"); case 2: Debug.Print("two"); default: Debug.Print("many"); }
        return;
    }
})"},
    {"Values", R"(class Shapes {
    object Pick(bool wide, string[] names, object fallback) {
        string chosen = wide ? "wide" : "narrow";
        int at = 0;
        string first = names[at];
        object made = new Shapes();
        object either = made ?? fallback;
        Shapes back = either as Shapes;
        bool shaped = either is Shapes;
        Func<int, void> shout = (int n) { Debug.Print("n"); };
        return either;
    }
})"},
    {"Members", R"(class Base {
    int size = 1;
    Base() { size = 2; }
    static { Debug.Print("ready"); }
    virtual void Grow(int by) { size = by; }
    int Size() { return size; }
}
class Grown : Base {
    override void Grow(int by) {
        Base other = new Base();
        int got = other.size;
        size = got;
    }
})"},
    {"Loops", R"(class Counter {
    void Count(int[] values, bool going) {
        for (int i = 0; going; i = 1) { Debug.Print("step"); }
        for value in values { if (going) { break; } }
        bool again = going;
        while (again) { again = false; }
    }
})"},
    {"Calls", R"(class Extras {
    static int shared = 4;
    void Use(Func<int, void> action, Func<int, int> twice) {
        int copy = Extras.shared;
        object nothing = null;
        float precise = 2.25;
        int doubled = twice(copy);
        action(doubled);
    }
})"},
    // A machine of two states on an object's behaviour (a base of two
    // variables: the object and its ID), switching to each other.
    {"ObjectStateMachine", R"(class Lamp : ObjectBehaviour {
    override void Awake() { Object.AttachBehaviour(this, new orObjectStateMachine_Lamp_Off(this, ID, this)); }
}
class orState_ObjectBehaviour : ObjectBehaviour {
    virtual void OnEnter() {}
    virtual void OnExit() {}
}
class orState_Lamp_Off : orState_ObjectBehaviour {
    outlet Lamp __this;
    outlet weak orObjectStateMachine_Lamp_Off __stm;
    override void OnEnter() { __stm.UpdateState(1); }
}
class orState_Lamp_On : orState_ObjectBehaviour {
    outlet Lamp __this;
    outlet weak orObjectStateMachine_Lamp_Off __stm;
    override void OnEnter() { Debug.Print("on"); __stm.UpdateState(0); }
    override void OnExit() { Debug.Print("off"); }
}
class orObjectStateMachine_Lamp_Off : ObjectBehaviour {
    outlet Lamp __this;
    orState_ObjectBehaviour[] states = [new orState_Lamp_Off(this.__this, this.ID, this.__this, this),
                                        new orState_Lamp_On(this.__this, this.ID, this.__this, this)];
    int state;
    void UpdateState(int i) { states[state].OnExit(); state = i; states[state].OnEnter(); }
})"},
    // The game's behaviour: a base of one variable, the game object.
    {"GameStateMachine", R"(class Clock : GameBehaviour {
    override void Awake() { Game.AttachBehaviour(this, new orObjectStateMachine_Clock_Tick(this, this)); }
}
class orState_GameBehaviour : GameBehaviour {
    virtual void OnEnter() {}
    virtual void OnExit() {}
}
class orState_Clock_Tick : orState_GameBehaviour {
    outlet Clock __this;
    outlet weak orObjectStateMachine_Clock_Tick __stm;
    override void OnExit() { Debug.Print("tock"); }
}
class orObjectStateMachine_Clock_Tick : GameBehaviour {
    outlet Clock __this;
    orState_GameBehaviour[] states = [new orState_Clock_Tick(this.__this, this.__this, this)];
    int state;
    void UpdateState(int i) { states[state].OnExit(); state = i; states[state].OnEnter(); }
})"},
    // States with functions of their own: a hook of the owner's base
    // (Update) overridden by each state that has one, a function of the
    // states alone declared empty on the state base; the machine forwards
    // both to its current state.
    {"StateFunctions", R"(class Torch : ObjectBehaviour {
    override void Awake() { Object.AttachBehaviour(this, new orObjectStateMachine_Torch_Out(this, ID, this)); }
}
class orState_ObjectBehaviour : ObjectBehaviour {
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual int Flicker(int times) { int __result; return __result; }
}
class orState_Torch_Out : orState_ObjectBehaviour {
    outlet Torch __this;
    outlet weak orObjectStateMachine_Torch_Out __stm;
    override void OnEnter() { __stm.UpdateState(1); }
    override void Update(float delta) { Debug.Print("dark"); }
}
class orState_Torch_Burning : orState_ObjectBehaviour {
    outlet Torch __this;
    outlet weak orObjectStateMachine_Torch_Out __stm;
    override void Update(float delta) { Debug.Print("lit"); }
    override int Flicker(int times) { Debug.Print("flicker"); return times; }
}
class orObjectStateMachine_Torch_Out : ObjectBehaviour {
    outlet Torch __this;
    orState_ObjectBehaviour[] states = [new orState_Torch_Out(this.__this, this.ID, this.__this, this),
                                        new orState_Torch_Burning(this.__this, this.ID, this.__this, this)];
    int state;
    override void Update(float delta) { states[state].Update(delta); }
    void Flicker(int times) { states[state].Flicker(times); }
    void UpdateState(int i) { states[state].OnExit(); state = i; states[state].OnEnter(); }
})"},
    // An owner derived from a behaviour the blocks declare themselves: the
    // machine attaches through the engine's table class up its chain.
    {"DerivedOwnerStateMachine", R"(class Light : ObjectBehaviour {
    int glow = 2;
}
class Lantern : Light {
    override void Awake() { Object.AttachBehaviour(this, new orObjectStateMachine_Lantern_Idle(this, ID, this)); }
}
class orState_Light : Light {
    virtual void OnEnter() {}
    virtual void OnExit() {}
}
class orState_Lantern_Idle : orState_Light {
    outlet Lantern __this;
    outlet weak orObjectStateMachine_Lantern_Idle __stm;
    override void OnExit() { Debug.Print("idle ends"); }
}
class orObjectStateMachine_Lantern_Idle : Light {
    outlet Lantern __this;
    orState_Light[] states = [new orState_Lantern_Idle(this.__this, this.ID, this.__this, this)];
    int state;
    void UpdateState(int i) { states[state].OnExit(); state = i; states[state].OnEnter(); }
})"},
    {"Interface", R"(interface Speaker {
    string Say(string line);
})",
     "(Speaker this, string line)", "(Speaker , string )"},
};

// Turns stored code back into source text, so that two units can be compared by content instead of
// byte by byte. Classes are printed first and enums after them, so the order between a class and
// an enum is not compared, while the order within each list is.
std::string Print(const std::string& code) {
    StoredUnit unit;
    // This answer holds no newline, whereas each printed declaration ends in one. The round trip
    // test uses that to tell a unit that was read from one that was not, as two unreadable codes
    // would otherwise compare equal.
    if (!LoadSerializedUnit(code, unit)) return "(does not read)";
    std::string printed;
    for (ClassDef* found : unit.unit.classes)
        if (found != nullptr) printed += found->ToSource(0) + "\n";
    for (EnumDef* found : unit.unit.enums)
        if (found != nullptr) printed += found->ToSource(0) + "\n";
    return printed;
}

class BlockRoundTrip : public ::testing::TestWithParam<RoundTrip> {
protected:
    // The sources use Debug, Map and ObjectBehaviour without declaring them, so the library has to
    // be loaded before anything is parsed.
    void SetUp() override { LoadScriptLibrary(); }
    // The error map is shared by the whole program; entries left in it would turn up in the
    // messages of the next source.
    void TearDown() override { BlockErrorMap().clear(); }
};

// Takes the source two ways. One stores it directly; the other parses it, translates the tree to
// blocks, writes them and loads the container, after which the container's code field is read.
// Both results are printed by the same function and compared, and the code from the blocks is then
// compiled as the player would do it.
TEST_P(BlockRoundTrip, TheStoredCodeOfTheBlocksPrintsAsTheSource) {
    const RoundTrip& trip = GetParam();
    std::string expected, error;
    ASSERT_TRUE(StoreOrlinScript(trip.source, OrlinUnitOptions(), expected, error)) << error;
    // The second way starts again from the source text and takes nothing from expected, so the two
    // results are made independently.
    CompileContext parsing;
    std::optional<CompileResult> tree = BuildSyntaxTree(trip.source, OrlinUnitRule::CompileUnit, parsing);
    ASSERT_TRUE(tree.has_value());
    blocktest::BlockGame game;
    std::string why;
    ASSERT_TRUE(blocktest::TranslateToBlocks(*tree, game, why)) << why;
    // The blocks have to be written to their objects before the load, which works from the
    // container and not from the translator's data.
    game.WriteAll();
    BlocksEditor editor;
    // The log holds earlier lines too; its length now marks where the load's own lines begin.
    const size_t beforeLoad = game.LogText().size();
    const bool clean = LoadContainer(editor, game.Container(), false);
    // Calls on the container's own classes, not yet declared, included.
    EXPECT_EQ(game.LogText().substr(beforeLoad), "") << "the load has nothing to say";
    std::string messages;
    // Gathers the errors under their block IDs, so that a failing load names the blocks at fault
    // in the test's output.
    for (const auto& [id, texts] : BlockErrorMap())
        for (const std::string& text : texts)
            messages += std::to_string(id) + ": " + text + "\n";
    EXPECT_TRUE(clean) << messages;
    std::string printed = Print(expected);
    // Fails when the source's own code was not read back or printed nothing, before that text is
    // used as the standard.
    ASSERT_NE(printed.find("\n"), std::string::npos) << printed;
    // The blanks go into the expected text alone: for Interface, "(Speaker this, string line)"
    // becomes "(Speaker , string )". The search must find the named form first, so a change in how
    // signatures are printed is reported here and not as a puzzling difference below.
    if (trip.named != nullptr) {
        const size_t at = printed.find(trip.named);
        ASSERT_NE(at, std::string::npos) << printed;
        printed.replace(at, std::string(trip.named).size(), trip.unnamed);
    }
    const std::string code = game.Text(game.Container(), kCodeField);
    EXPECT_EQ(Print(code), printed);
    // Hands the loader the very code that was just compared, in a batch of one script with a
    // made-up container ID.
    TStoredScript script;
    script.containerId = 1;
    script.code = code;
    // A unit of enums alone leaves the loader nothing to compile.
    const size_t logged = game.LogText().size();
    const bool compiled = CompileGameScriptBatch({script}, "");
    // The Enum row prints no class, so the loader's answer is not checked for it; the empty log is
    // still required of every row.
    if (printed.find("class ") != std::string::npos) EXPECT_TRUE(compiled) << game.LogText();
    EXPECT_EQ(game.LogText().substr(logged), "") << "the player's loader has nothing to say";
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa". The words looked for below cannot overlap themselves.
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Gives the first method with the name, so overloads are not told apart, and null when there is
// none. Null entries in the list are skipped.
FunctionDef* MethodNamed(const ClassDef& owner, const char* name) {
    for (FunctionDef* method : owner.methods)
        if (method != nullptr && std::strcmp(SymbolName(method->name), name) == 0) return method;
    return nullptr;
}

// The machine the blocks make runs: the engine's Update reaches the current
// state's own, UpdateState switches, and a function of the states alone
// reaches the state that has it and the base's empty one for the other.
class BlockMachineRun : public ::testing::TestWithParam<int32_t> {
protected:
    // 0 machine code, 1 interpreted.
    void SetUp() override {
        LoadScriptLibrary();
        // The parameter is the mode itself, so the same test body runs once as machine code and
        // once interpreted.
        SetScriptInterpretation(GetParam());
    }
    // The mode outlives the test; without this reset, the tests after an interpreted run would be
    // interpreted as well.
    void TearDown() override { SetScriptInterpretation(0); }
};

TEST_P(BlockMachineRun, TheMachinesForwardsReachTheCurrentState) {
    // Looked up by name, so rows can be added or moved in the table without breaking this test.
    const RoundTrip* trip = std::find_if(std::begin(kSources), std::end(kSources), [](const RoundTrip& row) {
        return std::strcmp(row.name, "StateFunctions") == 0;
    });
    ASSERT_NE(trip, std::end(kSources));
    CompileContext parsing;
    std::optional<CompileResult> tree = BuildSyntaxTree(trip->source, OrlinUnitRule::CompileUnit, parsing);
    ASSERT_TRUE(tree.has_value());
    blocktest::BlockGame game;
    std::string why;
    ASSERT_TRUE(blocktest::TranslateToBlocks(*tree, game, why)) << why;
    game.WriteAll();
    BlocksEditor editor;
    ASSERT_TRUE(LoadContainer(editor, game.Container(), false));
    // This fixture's TearDown does not empty the map, so it is done here once the load has
    // succeeded.
    BlockErrorMap().clear();
    TStoredScript script;
    script.containerId = 1;
    script.code = game.Text(game.Container(), kCodeField);
    ASSERT_TRUE(CompileGameScriptBatch({script}, "")) << game.LogText();
    // The class is in the table because the batch above compiled it. Find gives a pointer to the
    // table's slot, or null for an unknown name, so both levels have to be followed.
    ClassDef** found = GameClassTable().Find(InternSymbol("orObjectStateMachine_Torch_Out"));
    ASSERT_TRUE(found != nullptr && (*found)->constructors != nullptr);
    ClassDef& machineClass = **found;
    FunctionDef* update = MethodNamed(machineClass, "UpdateState");
    FunctionDef* flicker = MethodNamed(machineClass, "Flicker");
    ASSERT_TRUE(update != nullptr && flicker != nullptr);
    // The table object, the id, the owner.
    const MirValue args[3] = {{.i = 0}, {.i = 4}, {.i = 0}};
    void* machine = InvokeArgs(machineClass.constructors->functions.front(), 3, args);
    ASSERT_NE(machine, nullptr) << game.LogText();
    // The engine calls behaviours through this class; going through the adapter checks the same
    // route by which the engine's Update gets into script code.
    ObjectBehaviour* behaviour = ObjectBehaviourAdapter(machine);
    ASSERT_NE(behaviour, nullptr);
    const size_t before = game.LogText().size();
    // state starts at 0, so the forward reaches orState_Torch_Out and prints "dark". The Flicker
    // call after it reaches the empty function of the state base and prints nothing.
    behaviour->Update(0.5f);
    Invoke2i(flicker, reinterpret_cast<int64_t>(machine), 3);
    EXPECT_EQ(Occurrences(game.LogText().substr(before), "dark"), 1) << game.LogText();
    EXPECT_EQ(Occurrences(game.LogText().substr(before), "flicker"), 0) << "state 0 has no Flicker of its own";
    // UpdateState(1) runs OnExit of state 0, sets state to 1 and runs OnEnter of state 1. Both are
    // the base's empty ones here, so the switch itself prints nothing and the counts below come
    // from the two calls that follow.
    Invoke2i(update, reinterpret_cast<int64_t>(machine), 1);
    behaviour->Update(0.5f);
    Invoke2i(flicker, reinterpret_cast<int64_t>(machine), 3);
    // Still counted from before the first Update, so a count of 1 also says that neither word was
    // printed while state 0 was current.
    EXPECT_EQ(Occurrences(game.LogText().substr(before), "lit"), 1) << game.LogText();
    EXPECT_EQ(Occurrences(game.LogText().substr(before), "flicker"), 1) << game.LogText();
    EXPECT_EQ(Occurrences(game.LogText().substr(before), "code generation"), 0) << game.LogText();
    // The adapter and the script object are released separately, the adapter first because it
    // stands on the object.
    behaviour->Release();
    ScriptObjectRelease(machine);
}

// Names the two runs by their mode, so a failure says at once whether machine code or the
// interpreter is concerned.
INSTANTIATE_TEST_SUITE_P(Modes, BlockMachineRun, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return info.param == 0 ? "compiled" : "interpreted";
                         });

INSTANTIATE_TEST_SUITE_P(Sources, BlockRoundTrip, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

} // namespace

