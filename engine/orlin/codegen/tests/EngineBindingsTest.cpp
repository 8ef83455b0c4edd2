// The engine API from its binding tables: constructors from "Init" records,
// interfaces from virtual records without a default instance, virtual hooks
// with their default bodies, static read-only properties, enumerations with
// their stored numbers, and the natives still to come failing their call.

#include "CodegenTestSupport.h"

#include "data/schema/ActionPartCommands.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/codegen/EngineBindings.h"
#include "orlin/codegen/NativeBindings.h"
#include "orlin/codegen/ScriptGuard.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using codegentest::LogCapture;

// Registers first and then looks the name up, so no test depends on another having run. Null means
// that no class of that name is declared.
ClassDef* Declared(const char* name) {
    RegisterEngineBindings();
    ClassDef** found = BuiltinClassTable().Find(InternSymbol(name));
    return found ? *found : nullptr;
}

// The same for enumerations, which live in a table of their own and not among the classes.
const EnumDef* Enumeration(const char* name) {
    RegisterEngineBindings();
    EnumDef** found = GameEnumTable().Find(InternSymbol(name));
    return found ? *found : nullptr;
}

// Gives the first method of that name, so further overloads stay unseen. The owner is a reference,
// and callers check the class for null before they get here.
FunctionDef* Method(ClassDef& owner, const char* name) {
    for (FunctionDef* method : owner.methods)
        if (method->name == InternSymbol(name)) return method;
    return nullptr;
}

TEST(EngineBindings, InitRecordsMakeOneConstructorSetWithoutTheHiddenStorage) {
    ClassDef* path = Declared("path");
    ASSERT_NE(path, nullptr);
    ASSERT_NE(path->constructors, nullptr);
    ASSERT_EQ(path->constructors->functions.size(), 2u) << "the second Init adds an overload";
    // The argument list of a constructor ends with the type it makes. The overload without
    // parameters therefore has one entry, path itself, and no entry for the storage being filled.
    const std::vector<bpType>& none = path->constructors->functions[0]->type.args;
    ASSERT_EQ(none.size(), 1u) << "no visible parameter, then the result";
    EXPECT_EQ(none.back().name, InternSymbol("path"));
    const std::vector<bpType>& text = path->constructors->functions[1]->type.args;
    // The overload that takes a text has the string first and then the result, so two entries.
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[0].kind, kTypeString);
    EXPECT_TRUE(path->isStruct);
    EXPECT_EQ(path->valueSize, 8);
}

TEST(EngineBindings, VirtualRecordsMakeInterfacesOrHooksWithTheirDefaults) {
    ClassDef* hook = Declared("TextRenderHook");
    ASSERT_NE(hook, nullptr);
    EXPECT_TRUE(hook->isInterface);
    // An interface keeps its methods in interfaceMethods. The ordinary list has to stay empty, or
    // the hook would be declared twice.
    ASSERT_EQ(hook->interfaceMethods.size(), 1u);
    EXPECT_EQ(hook->interfaceMethods[0]->name, InternSymbol("TextRender"));
    EXPECT_TRUE(hook->methods.empty());

    // GameBehaviour has a table of default bodies, so its virtual records become ordinary methods
    // that scripts can override.
    ClassDef* behaviour = Declared("GameBehaviour");
    ASSERT_NE(behaviour, nullptr);
    EXPECT_FALSE(behaviour->isInterface);
    const struct {
        const char* name;
        int slot;
    } kHooks[] = {{"Awake", 2}, {"Update", 5}, {"SceneChanged", 10}};
    for (const auto& hookCase : kHooks) {
        SCOPED_TRACE(hookCase.name);
        FunctionDef* method = Method(*behaviour, hookCase.name);
        ASSERT_NE(method, nullptr);
        // The slot is the position in the default table. A wrong one would bind a hook to the
        // default of another, which its name alone would not reveal.
        EXPECT_EQ(method->nativeEntry, GameBehaviourDefaultTable()[hookCase.slot]);
        EXPECT_EQ(method->virtualKind, 1);
        EXPECT_FALSE(method->isStatic);
    }
}

TEST(EngineBindings, PropertiesKeepTheirStaticAndReadOnlyFlags) {
    ClassDef* color = Declared("Color");
    ASSERT_NE(color, nullptr);
    // The checks below pick properties by position, so the count comes first. They also fix the
    // order, with White at 0 and Int at 2.
    ASSERT_EQ(color->fields.size(), 3u);
    const FieldDef* white = color->fields[0];
    EXPECT_EQ(white->name, InternSymbol("White"));
    EXPECT_TRUE(white->isStatic);
    EXPECT_TRUE(white->isReadOnly);
    const FieldDef* number = color->fields[2];
    EXPECT_EQ(number->name, InternSymbol("Int"));
    EXPECT_FALSE(number->isStatic);
    EXPECT_TRUE(number->isReadOnly);
    EXPECT_FALSE(number->isInstance) << "a value type's property gets no script object";
    // The channels are stored variables and are not counted among the three properties above.
    EXPECT_EQ(color->variables.size(), 4u) << "R, G, B and A";
}

TEST(EngineBindings, EnumerationsKeepTheirStoredNumbers) {
    const struct {
        const char* enumeration;
        const char* value;
        uint32_t number;
    } kCases[] = {
        {"Ease", "BackIn", 0},          {"Ease", "LinearIn", 15},          {"Ease", "SineInOut", 32},
        {"ActionCommand", "Empty", 0},  {"ActionCommand", "Else", 5},       {"ActionCommand", "IfOrlin", 171},
        {"ActionCommand", "ExecOrlin", 172}, {"KeyMod", "Alt", 1},           {"KeyMod", "Shift", 4},
        {"EventType", "ControllerDisconnected", 21},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.enumeration) + "." + c.value);
        const EnumDef* found = Enumeration(c.enumeration);
        ASSERT_NE(found, nullptr);
        // Set when the name is found, so that a missing name fails instead of leaving the number
        // unchecked.
        bool seen = false;
        for (const EnumValueEntry& entry : found->entries)
            if (entry.name == c.value) {
                seen = true;
                EXPECT_EQ(entry.value, c.number);
            }
        EXPECT_TRUE(seen);
    }
    // The ids have gaps: 128 entries, while the numbers reach 172. A value can therefore not be
    // worked out from its position.
    EXPECT_EQ(Enumeration("ActionCommand")->entries.size(), 128u);
    EXPECT_EQ(Enumeration("Ease")->entries.size(), 33u);
}

// The scripts' ActionCommand holds the part commands of the game schema's
// one list, each name with its id, and nothing else.
TEST(EngineBindings, TheActionCommandEnumerationIsThePartCommandList) {
    // Both maps are keyed by id, so the order in which the two lists name their commands does not
    // matter.
    std::map<uint32_t, std::string> listed;
// The schema's list calls this macro once for each command, and #name turns the command's name
// into text.
#define TES_LISTED_COMMAND(name, id) listed.emplace(id, #name);
    TES_ACTION_COMMANDS(TES_LISTED_COMMAND)
#undef TES_LISTED_COMMAND
    const EnumDef* scripts = Enumeration("ActionCommand");
    ASSERT_NE(scripts, nullptr);
    std::map<uint32_t, std::string> enumerated;
    // A second entry with an id already present is ignored by emplace and would go unnoticed in
    // the map comparison. The count taken from the entries themselves at the end catches it.
    for (const EnumValueEntry& entry : scripts->entries)
        enumerated.emplace(entry.value, entry.name);
    EXPECT_EQ(enumerated, listed);
    EXPECT_EQ(scripts->entries.size(), listed.size()) << "no name twice";
}

TEST(EngineBindings, OperatorsOfIntCarryOperationCodes) {
    RegisterEngineBindings();
    ClassDef** ints = KindClassTable().Find(kTypeInt);
    ASSERT_NE(ints, nullptr);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE((*ints)->methods.empty());
    for (FunctionDef* method : (*ints)->methods) {
        const std::string name = SymbolName(method->name);
        // These two run native code. The other methods of int must carry an operation code that is
        // emitted in place.
        const bool native = name == "ToString" || name == "Parse";
        EXPECT_EQ(method->IsInlineOperation(), !native) << name;
    }
}

TEST(EngineBindings, ArraysHashLongsObjectsAndPointersWithOneNative) {
    RegisterEngineBindings();
    std::vector<FunctionDef*> hashes;
    for (FunctionDef* method : ArrayClass().methods)
        if (method->name == InternSymbol("GetHashCode")) hashes.push_back(method);
    // The overloads are told apart by position only, so their number has to be right before the
    // indexes below are used.
    ASSERT_EQ(hashes.size(), 7u);
    // Positions 4, 5 and 6 share one entry and differ in their declared parameter: 5 takes a class
    // and 6 an IntPtr. Position 3 has a native of its own.
    EXPECT_EQ(hashes[4]->nativeEntry, hashes[5]->nativeEntry);
    EXPECT_EQ(hashes[4]->nativeEntry, hashes[6]->nativeEntry);
    EXPECT_EQ(hashes[5]->type.args[0].kind, kTypeClass);
    EXPECT_EQ(hashes[6]->type.args[0].kind, kTypeIntPtr);
    EXPECT_NE(hashes[3]->nativeEntry, hashes[4]->nativeEntry);
}

// A native of a later stage ends the call; only its first call is logged.
TEST(EngineBindings, ANativeNotBuiltYetFailsItsCallAndSaysSoOnce) {
    InitMirContext();
    // The native stands in as the function's generated entry.
    const int32_t interpretation = ScriptInterpretation();
    // Interpretation is turned off so that the call goes through the function's entry, which the
    // test sets by hand.
    SetScriptInterpretation(0);
    FunctionDef caller(InternSymbol("NotBuiltCaller"), nullptr, VoidType);
    FunctionRuntime(&caller)->mainEntry = NotBuiltNative("Sample::Later");
    LogCapture log;
    int64_t result = 0;
    // Both calls must report failure. Only the message is limited to the first one.
    EXPECT_FALSE(TryCallCompiledFunction(&caller, result));
    EXPECT_FALSE(TryCallCompiledFunction(&caller, result));
    EXPECT_EQ(log.Count("fail: Sample::Later is not built yet"), 1) << log.Text();
    // The setting is shared with other tests. Nothing above leaves the test early, so the old
    // value is put back even when a check fails.
    SetScriptInterpretation(interpretation);
}

} // namespace
