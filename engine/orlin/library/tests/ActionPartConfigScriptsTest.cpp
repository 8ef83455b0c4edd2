// Scripts fill the settings of an action part: a new configuration is all
// empty, every member of its five embedded structs reads back what was
// written and lies where the engine's object has it, and copies of the
// structs (read out, passed, returned, assigned, in arrays) share their
// texts and option lists without tying them to the object they came from.

#include "LibraryModeTest.h"
#include "StoredScriptText.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/ScriptText.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/library/LibraryUnits.h"
#include "orlin/runtime/ActionPartConfigNatives.h"
#include "orlin/runtime/NativeObject.h"
#include "orlin/runtime/ScriptArray.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One script program and the text it must leave behind. The body runs inside Run of a class
// generated for it, beside the static result and a helper Echo.
struct ConfigScriptCase {
    const char* name;
    // The body of a static void function that sets the static string
    // "result"; what it holds then is compared.
    const char* body;
    const char* result;
};

// In StructsArePassedAndReturnedByValue, Echo gets a copy of Target with control 3, appends one
// exclamation mark and adds 1, so e holds Target! and 4. The body's format adds the second mark,
// giving Target!! 4, while c still prints Target 3. In
// AssigningOverAValueReplacesItsTextAndOptions, the step i = i must leave the text and the one
// option alive although source and target are the same.
const ConfigScriptCase kConfigScriptCases[] = {
    {"ANewConfigurationIsEmpty",
     "ActionPartConfig c = new ActionPartConfig();\n"
     "result = \"${c.IsIf} [${c.Group}] [${c.Link1.Text}] ${c.Link1.Use} ${c.Link1.Control} \" +\n"
     "  \"${c.Integers.Use} [${c.Integers.PointLabel}] ${c.Integer1.Max} ${c.Integer1.Options == null} \" +\n"
     "  \"[${c.Path.Text}] ${c.String.Use} ${c.String.Options == null} ${c.Link1Filter == null}\";",
     "false [] [] false 0 0 [] 0 true [] 0 true true"},
    {"EveryMemberReadsBackWhatWasWritten",
     "ActionPartConfig c = new ActionPartConfig(); c.IsIf = true; c.Group = \"Moves\";\n"
     "c.Link1.Text = \"Target\"; c.Link1.Use = true; c.Link1.Control = 3;\n"
     "c.Integers.Use = 2; c.Integers.UseInt3 = true; c.Integers.PointLabel = \"At\"; c.Integers.PointDialog = 1;\n"
     "c.Integer1.Text = \"Speed\"; c.Integer1.Min = -5; c.Integer1.Max = 10; c.Integer1.Val = 4;\n"
     "c.Integer1.Options = [\"slow\", \"fast\"]; c.Path.Text = \"Sound\"; c.Path.Use = true; c.Path.Filter = 2;\n"
     "c.String.Text = \"Name\"; c.String.Use = 1; c.String.Options = [\"a\"]; c.Link1Filter = [\"Objects\", \"Scenes\"];\n"
     "result = \"${c.IsIf} ${c.Group} ${c.Link1.Text} ${c.Link1.Use} ${c.Link1.Control} ${c.Integers.Use} \" +\n"
     "  \"${c.Integers.UseInt3} ${c.Integers.PointLabel} ${c.Integers.PointDialog} ${c.Integer1.Text} \" +\n"
     "  \"${c.Integer1.Min} ${c.Integer1.Max} ${c.Integer1.Val} ${c.Integer1.Options[1]} ${c.Path.Text} \" +\n"
     "  \"${c.Path.Use} ${c.Path.Filter} ${c.String.Text} ${c.String.Use} ${c.String.Options[0]} \" +\n"
     "  \"${c.Link1Filter[1]}\";",
     "true Moves Target true 3 2 true At 1 Speed -5 10 4 fast Sound true 2 Name 1 a Scenes"},
    {"ACopyReadOutIsTheCopysOwn",
     "ActionPartConfig c = new ActionPartConfig(); c.Link1.Text = \"Target\"; c.Link1.Control = 3;\n"
     "APConfigLink l = c.Link1; l.Text = \"Other\"; l.Control = 7;\n"
     "result = \"${c.Link1.Text} ${c.Link1.Control} ${l.Text} ${l.Control}\";",
     "Target 3 Other 7"},
    {"ACopysOptionsOutliveTheConfiguration",
     "ActionPartConfig c = new ActionPartConfig(); c.Integer1.Options = [\"slow\", \"fast\"]; c.String.Text = \"Name\";\n"
     "c.String.Options = [\"x\", \"y\", \"z\"];\n"
     "APConfigInteger i = c.Integer1; APConfigLinkS s = c.String; c = null;\n"
     "result = \"${i.Options.Len} ${i.Options[1]} ${s.Text} ${s.Options[2]}\";",
     "2 fast Name z"},
    {"AssigningOverAValueReplacesItsTextAndOptions",
     "ActionPartConfig c = new ActionPartConfig(); c.Integer1.Text = \"Speed\"; c.Integer1.Val = 4;\n"
     "c.Integer1.Options = [\"slow\"];\n"
     "APConfigInteger i = APConfigInteger(); i.Text = \"Old\"; i.Options = [\"old\", \"older\"]; i = c.Integer1; i = i;\n"
     "c.Integer1.Text = \"Changed\";\n"
     "result = \"${i.Text} ${i.Val} ${i.Options.Len} ${i.Options[0]} ${c.Integer1.Text}\";",
     "Speed 4 1 slow Changed"},
    {"StructsArePassedAndReturnedByValue",
     "ActionPartConfig c = new ActionPartConfig(); c.Link1.Text = \"Target\"; c.Link1.Control = 3;\n"
     "APConfigLink e = Echo(c.Link1);\n"
     "result = \"${e.Text}! ${e.Control} ${c.Link1.Text} ${c.Link1.Control}\";",
     "Target!! 4 Target 3"},
    {"ANewStructIsEmptyAndArraysHoldCopies",
     "APConfigIntegers n = APConfigIntegers(); APConfigLinkP p = APConfigLinkP();\n"
     "ActionPartConfig c = new ActionPartConfig(); c.Path.Text = \"Sound\"; c.Path.Filter = 2;\n"
     "APConfigLinkP[] paths = new APConfigLinkP[](2); paths[1] = c.Path; c.Path.Text = \"Music\";\n"
     "result = \"${n.Use} [${n.PointLabel}] ${n.UseInt3} [${p.Text}] ${p.Filter} [${paths[0].Text}] \" +\n"
     "  \"${paths[1].Text} ${paths[1].Filter}\";",
     "0 [] false [] 0 [] Sound 2"},
};

// The word a static of a loaded script class holds; 0 when it is not there.
uint64_t StaticConfigWord(const std::string& className, const char* name) {
    // A missing class, or one without static data, gives 0, which the caller sees as a null
    // pointer.
    ClassDef** owner = GameClassTable().Find(InternSymbol(className.c_str()));
    if (owner == nullptr || (*owner)->staticData == nullptr) return 0;
    for (const VariableDef* variable : (*owner)->variables) {
        // Only statics with a place in the static data can be read, so instance variables and
        // entries with a negative offset are passed over.
        if (!variable || !variable->isStatic || variable->offset < 0 || variable->name != InternSymbol(name)) continue;
        // Reads a full 8 bytes, so it suits statics that hold a reference and not narrower ones.
        uint64_t word = 0;
        std::memcpy(&word, (*owner)->staticData.get() + variable->offset, sizeof word);
        // Emptying the slot moves the reference to the caller: no count changes, but the static no
        // longer points at an object that the caller is going to release.
        std::memset((*owner)->staticData.get() + variable->offset, 0, sizeof word);
        return word;
    }
    return 0;
}

// Finds a method by name in a loaded class and returns the first match. Null stands both for a
// missing class and for a missing method, and RunProbe treats both as failure.
FunctionDef* StaticConfigMethod(const std::string& className, const char* name) {
    ClassDef** owner = GameClassTable().Find(InternSymbol(className.c_str()));
    if (owner == nullptr) return nullptr;
    for (FunctionDef* method : (*owner)->methods)
        if (method && method->name == InternSymbol(name)) return method;
    return nullptr;
}

// Text of one element in an array of strings, whose slots are 8-byte pointers: index 1 is read
// from bytes 8 to 15. A null array or an index past the end gives a dash and a null element gives
// an empty text, so a failure message tells them apart. The index must not be negative.
std::string ArrayText(void* array, int64_t index) {
    if (array == nullptr || index >= int64_t(ArrayLength(array))) return "-";
    std::string* text = nullptr;
    std::memcpy(&text, ArrayElements(array) + 8 * index, sizeof text);
    return text != nullptr ? *text : std::string();
}

// Runs each test once per mode. The mode number goes into class names and container ids, so the
// two runs do not define the same class twice.
class ActionPartConfigScripts : public LibraryModeTest {
protected:
    // Compiles the probe class and runs its Run; false when either fails.
    bool RunProbe(const std::string& probe, const std::string& members, int32_t containerId) {
        TStoredScript container;
        container.containerId = containerId;
        container.code = StoredScriptText("class " + probe + " {\n" + members + "\n}", false);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // function returning bool.
        EXPECT_FALSE(container.code.empty()) << members;
        CompileGameScripts({container}, "");
        // Success of the compilation is judged by its effect: a class that did not load has no Run
        // to be found.
        FunctionDef* run = StaticConfigMethod(probe, "Run");
        if (run == nullptr) return false;
        // Run is void, so the returned word means nothing; only whether the call went through
        // counts.
        int64_t ignored = 0;
        return TryCallCompiledFunction(run, ignored);
    }
};

TEST_P(ActionPartConfigScripts, ScriptsFillAndCopyTheSettings) {
    int32_t serial = 0;
    for (const ConfigScriptCase& c : kConfigScriptCases) {
        SCOPED_TRACE(c.name);
        ++serial;
        LogCapture log;
        // Mode 0 makes ConfigProbe0x1 to ConfigProbe0x7 with container ids 9701 to 9707, mode 1
        // makes ConfigProbe1x1 to ConfigProbe1x7 with 9721 to 9727. The step of 20 leaves room for
        // 20 cases before the ids of the modes collide.
        const std::string probe = "ConfigProbe" + std::to_string(GetParam()) + "x" + std::to_string(serial);
        // Echo changes its own parameter before returning it, so a struct passed by reference
        // would show as a change in the caller's configuration.
        const std::string members =
            std::string("static string result;\n"
                        "static APConfigLink Echo(APConfigLink l) { l.Text += \"!\"; l.Control += 1; return l; }\n"
                        "static void Run() {\n") +
            c.body + "\n}";
        ASSERT_TRUE(RunProbe(probe, members, 9700 + 20 * GetParam() + serial)) << log.Text();
        std::string* result = StaticScriptText(probe, "result");
        // The pointer refers to the static's text, so the comparison comes before the release. A
        // null pointer is reported as (none) instead of being dereferenced.
        EXPECT_EQ(result != nullptr ? *result : std::string("(none)"), c.result) << log.Text();
        ReleaseStaticScriptTexts(probe);
    }
}

// What generated code writes lands where the engine's object has it, and
// the object keeps it after the script's own references are gone.
TEST_P(ActionPartConfigScripts, TheEnginesObjectHoldsWhatTheScriptWrote) {
    LogCapture log;
    const std::string probe = "ConfigLayout" + std::to_string(GetParam());
    // The four numbers of Integer1 are 6, -5, 10 and 4, all different, so two swapped offsets
    // would show. Integer1.Control is checked only here; the read-back case above leaves it out.
    ASSERT_TRUE(RunProbe(probe,
                         "static ActionPartConfig kept;\n"
                         "static void Run() {\n"
                         "ActionPartConfig c = new ActionPartConfig(); c.IsIf = true; c.Group = \"Moves\";\n"
                         "c.Link1.Text = \"Target\"; c.Link1.Use = true; c.Link1.Control = 3;\n"
                         "c.Integers.Use = 2; c.Integers.UseInt3 = true; c.Integers.PointLabel = \"At\";\n"
                         "c.Integers.PointDialog = 1; c.Integer1.Text = \"Speed\"; c.Integer1.Control = 6;\n"
                         "c.Integer1.Min = -5; c.Integer1.Max = 10; c.Integer1.Val = 4; c.Integer1.Options = [\"slow\", \"fast\"];\n"
                         "c.Path.Text = \"Sound\"; c.Path.Use = true; c.Path.Filter = 2; c.String.Text = \"Name\";\n"
                         "c.String.Use = 1; c.String.Options = [\"a\"]; c.Link1Filter = [\"Objects\"]; kept = c; }",
                         9760 + GetParam()))
        << log.Text();
    // From here the test owns the reference that kept held, and reads the object through the
    // engine's own struct instead of through script code.
    auto* config = reinterpret_cast<or_ActionPartConfig*>(StaticConfigWord(probe, "kept"));
    ASSERT_NE(config, nullptr);
    // At the end of Run's body c and kept hold one reference each. Leaving Run drops the one of c,
    // and taking the word out of kept changed no count, so exactly 1 remains.
    EXPECT_EQ(ScriptObjectRefcount(config), 1) << "the local's reference was given back";
    EXPECT_TRUE(config->isIf);
    EXPECT_EQ(ScriptText(config->group), "Moves");
    EXPECT_EQ(ScriptText(config->link1.text), "Target");
    EXPECT_TRUE(config->link1.use);
    EXPECT_EQ(config->link1.control, 3);
    EXPECT_EQ(config->integers.use, 2);
    EXPECT_TRUE(config->integers.useInt3);
    EXPECT_EQ(ScriptText(config->integers.pointLabel), "At");
    EXPECT_EQ(config->integers.pointDialog, 1);
    EXPECT_EQ(ScriptText(config->integer1.text), "Speed");
    EXPECT_EQ(config->integer1.control, 6);
    EXPECT_EQ(config->integer1.min, -5);
    EXPECT_EQ(config->integer1.max, 10);
    EXPECT_EQ(config->integer1.val, 4);
    EXPECT_EQ(ArrayText(config->integer1.options, 1), "fast");
    EXPECT_EQ(ScriptText(config->path.text), "Sound");
    EXPECT_TRUE(config->path.use);
    EXPECT_EQ(config->path.filter, 2);
    EXPECT_EQ(ScriptText(config->string.text), "Name");
    EXPECT_EQ(config->string.use, 1);
    EXPECT_EQ(ArrayText(config->string.options, 0), "a");
    EXPECT_EQ(ArrayText(config->link1Filter, 0), "Objects");
    // The script never wrote these two blocks, so anything but null would mean that a write to a
    // neighbour had landed in them.
    EXPECT_EQ(config->link2.text, nullptr) << "the unnamed blocks stay empty";
    EXPECT_EQ(config->integer2.options, nullptr);
    // Gives back the last reference, the one taken from kept; config must not be read after this.
    ScriptObjectRelease(config);
}

// A plug-in's script registers its part with the editor's class; inside the
// player the registration and the translation do nothing and the message is
// logged as an error.
TEST_P(ActionPartConfigScripts, APluginsEditorCallsAreLoggedOrIgnoredInThePlayer) {
    LogCapture log;
    const std::string probe = "ConfigEditor" + std::to_string(GetParam());
    // The script assigns result after the three Editor calls, so finding Moves in it also shows
    // that none of them ended the script.
    ASSERT_TRUE(RunProbe(probe,
                         "static string result;\n"
                         "static void Run() {\n"
                         "ActionPartConfig c = new ActionPartConfig(); c.Group = \"Moves\";\n"
                         "Editor.RegisterActionPart(\"Walk\", c);\n"
                         "Editor.Translation(1, \"Walk\", \"Gehen\");\n"
                         "Editor.Message(\"Plug-in\", \"Walk registered\");\n"
                         "result = c.Group; }",
                         9770 + GetParam()))
        << log.Text();
    std::string* result = StaticScriptText(probe, "result");
    EXPECT_EQ(result != nullptr ? *result : std::string("(none)"), "Moves");
    ReleaseStaticScriptTexts(probe);
    // The logged line joins title and text with a colon. The translated word must be absent, which
    // shows that Translation wrote nothing of it to the log.
    EXPECT_NE(log.Text().find("Plug-in: Walk registered"), std::string::npos) << log.Text();
    EXPECT_EQ(log.Text().find("Gehen"), std::string::npos) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Modes, ActionPartConfigScripts, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return info.param ? std::string("Interpreted") : std::string("Compiled");
                         });

} // namespace
