// A command call's Lua arguments checked against its syntax and converted.
#include <gtest/gtest.h>

#include "CommandTestSupport.h"
#include "lua/CommandArgType.h"
#include "lua/CommandArguments.h"
#include "lua/ObjectReferences.h"
#include "platform/tests/LogCapture.h"

namespace {

// Registers a command named record whose entry files what it received in Recorded(), so the tests
// can compare a Lua call with the arguments and flags that came out of it. Each test calls
// Register first, or registers a syntax of its own; Call then returns the Lua error text.
class CommandArgumentsTest : public LuaTest {
protected:
    // record(int a [, int b [, variant c]]) with flags m/mode (int), q/quiet (bool).
    void Register(int32_t firstType = kScriptInt, bool mandatoryFlag = false) {
        auto syntax = std::make_unique<TCommandSyntax>();
        syntax->AddArgument(firstType, true);
        syntax->AddArgument(kScriptInt, false);
        syntax->AddArgument(kArgVariant, false);
        syntax->AddFlag(L"m", L"mode", kScriptInt, mandatoryFlag);
        syntax->AddFlag(L"q", L"quiet", kScriptBool, false);
        RegisterTestCommand(L, "record", RecordEntry, std::move(syntax));
        // Clears what an earlier call left, so the call count starts from 0 in each test.
        Recorded() = TRecordedCall();
    }
    // The error of the call, "" when it ran.
    std::string Call(const std::string& call) { return Run(call); }
    // at() throws when the call filed fewer arguments, so a dropped argument cannot be read by
    // mistake.
    const TScriptValue& Arg(size_t i) { return Recorded().arguments.at(i); }
};

// Nils are cut from the end before the arguments are counted. The second call shows that this also
// happens before the flags table is looked for: the table still counts as the last parameter with
// two nils behind it.
TEST_F(CommandArgumentsTest, TrailingNilsAreNotArguments) {
    Register();
    EXPECT_EQ(Call("record(1, nil, nil)"), "");
    ASSERT_EQ(Recorded().arguments.size(), 1u);
    EXPECT_EQ(Arg(0).GetInt(), 1);
    EXPECT_EQ(Call("record(1, {flags=1, mode=3}, nil, nil)"), "");
    EXPECT_EQ(Recorded().flags.at("mode").GetInt(), 3);
}

// A refused call shows up twice: the Lua error carries the general message and the log the exact
// reason. A nil between two arguments is not trailing and fails the type check, and the text '5'
// is not turned into a number. Flag messages give the long name even when the call used the short
// one, as q=1 shows.
TEST_F(CommandArgumentsTest, RefusedCallsLogTheirReason) {
    Register();
    struct Case {
        const char* call;
        const char* message;
    } cases[] = {
        {"record()", "Command has too few arguments."},
        {"record(1, nil, 3)", "Wrong argument type for Argument #2 (expected int)"},
        {"record('5')", "Wrong argument type for Argument #1 (expected int)"},
        {"record({flags=1})", "Command has too few arguments, flags found instead of Argument #1."},
        {"record(1, 2, 3, 4)", "Command has more arguments than defined in command syntax."},
        {"record(1, {flags=1}, 2)", "Flags must be last parameter."},
        {"record(1, {flags=1, mode='x'})", "Wrong argument type for Flag mode (expected int)"},
        {"record(1, {flags=1, q=1})", "Wrong argument type for Flag quiet (expected bool)"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a message logged by an earlier call cannot satisfy the
        // check.
        LogCapture log;
        std::string error = Call(c.call);
        EXPECT_NE(error.find("Invalid syntax for command record"), std::string::npos)
            << c.call << ": " << error;
        EXPECT_NE(log.Text().find(c.message), std::string::npos) << c.call << ": " << log.Text();
    }
    // The arguments are checked before the command does its work, so none of the refused calls was
    // recorded.
    EXPECT_EQ(Recorded().calls, 0);
}

// The declared type decides: 2.5 passes as an int argument but arrives as 0, neither rounded nor
// refused, while the variant keeps it as a float.
TEST_F(CommandArgumentsTest, NumbersConvertByTheDeclaredType) {
    Register();
    EXPECT_EQ(Call("record(2.5, 7, 2.5)"), "");
    EXPECT_EQ(Arg(0).Kind(), kScriptInt);
    EXPECT_EQ(Arg(0).GetInt(), 0); // no exact integer
    EXPECT_EQ(Arg(1).GetInt(), 7);
    EXPECT_EQ(Arg(2).Kind(), kScriptFloat);
    EXPECT_EQ(Arg(2).GetDouble(), 2.5);
}

// A table's fields or its elements decide the kind: x and y make a point, width and height added
// to them a rectangle, and a list of such tables the matching list. An empty table and a nested
// number list are accepted with kind none.
TEST_F(CommandArgumentsTest, VariantTablesTakeTheKindOfTheirShape) {
    Register();
    struct Case {
        const char* table;
        int32_t kind;
    } cases[] = {
        {"{1, 2, 3}", kScriptFloatList},
        {"{}", kScriptNone},
        {"{x=1, y=2, width=3, height=4}", kScriptRect},
        {"{x=1, y=2}", kScriptPoint},
        {"{path='a'}", kScriptSprite},
        {"{text='t', sound='s'}", kScriptText},
        {"{true, false}", kScriptBoolList},
        {"{'a', 'b'}", kScriptStringList},
        {"{{x=1, y=2}}", kScriptPointList},
        {"{{x=1, y=2, width=1, height=1}}", kScriptRectList},
        {"{{path='p'}}", kScriptSpriteList},
        {"{{text='t', sound=''}}", kScriptTextList},
        {"{{1}}", kScriptNone},
        {"{emptyObject}", kScriptObjectList},
        {"emptyObject", kScriptObject},
        {"'text'", kScriptString},
        {"true", kScriptBool},
    };
    for (const Case& c : cases) {
        // The two zeros fill the int arguments so that the table lands in the variant. A failed
        // call must stop the test here, as Arg(2) would not belong to this table.
        ASSERT_EQ(Call(std::string("record(0, 0, ") + c.table + ")"), "") << c.table;
        EXPECT_EQ(Arg(2).Kind(), c.kind) << c.table;
    }
    ASSERT_EQ(Call("record(0, 0, {1, 2.5, 3})"), "");
    EXPECT_EQ(Arg(2).GetFloatList(), (TFloatList{1, 2.5f, 3}));
}

// Elements of different kinds refuse the whole call, unlike the nested list above, which passes
// with kind none.
TEST_F(CommandArgumentsTest, AVariantListWithAStrayElementIsRefused) {
    Register();
    LogCapture log;
    EXPECT_NE(Call("record(0, 0, {1, 'x'})"), "");
    EXPECT_NE(log.Text().find("Wrong argument type for Argument #3 (expected variant)"), std::string::npos);
}

// The presence of the flags field marks the table, not its value, so flags=false works too. Values
// are filed under the long name whichever name the call used.
TEST_F(CommandArgumentsTest, FlagsByEitherNameAndAFalseFlagsField) {
    Register();
    EXPECT_EQ(Call("record(1, {flags=false, m=4, q=true})"), "");
    EXPECT_EQ(Recorded().flags.at("mode").GetInt(), 4);
    EXPECT_TRUE(Recorded().flags.at("quiet").GetBool());
    // The long name wins when both are given.
    EXPECT_EQ(Call("record(1, {flags=1, m=4, mode=5})"), "");
    EXPECT_EQ(Recorded().flags.at("mode").GetInt(), 5);
    // A flag that was not given has no entry at all, and quiet from the first call has not carried
    // over.
    EXPECT_EQ(Recorded().flags.count("quiet"), 0u);
}

// The flag is missed both without a flags table and with a table that lacks it; the short name is
// enough to satisfy it.
TEST_F(CommandArgumentsTest, AMandatoryFlagMustBeGiven) {
    Register(kScriptInt, true);
    for (const char* call : {"record(1)", "record(1, {flags=1, q=true})"}) {
        LogCapture log;
        EXPECT_NE(Call(call), "") << call;
        EXPECT_NE(log.Text().find("Mandatory flag mode is missing."), std::string::npos) << call;
    }
    EXPECT_EQ(Call("record(1, {flags=1, m=2})"), "");
}

// An empty text is a valid argument that yields a null object, whereas a reference to an object
// that does not exist refuses the call.
TEST_F(CommandArgumentsTest, ObjectArgumentsFromTextsAndUserdata) {
    Register(kScriptObject);
    TTesObjRef hall = MakeObject(root, eScenes, "Hall");
    EXPECT_EQ(Call("record('')"), "");
    EXPECT_EQ(Arg(0).Kind(), kScriptObject);
    EXPECT_TRUE(Arg(0).GetObject().IsNull());
    EXPECT_EQ(Call("record('Scenes[Hall]')"), "");
    EXPECT_EQ(Arg(0).GetObject().Get(), hall.Get());
    EXPECT_EQ(Call("record(game)"), "");
    EXPECT_EQ(Arg(0).GetObject().Get(), root.GetGameObject().Get());
    LogCapture log;
    EXPECT_NE(Call("record('Scenes[Nowhere]')"), "");
}

// The plain id pair the editor writes is read from the text's bytes, every
// other text through its wide copy: either way an object argument is what
// ParseObjectReference makes of the text.
TEST_F(CommandArgumentsTest, ObjectTextsReadAsTheReferenceParserReadsThem) {
    Register(kScriptObject);
    TTesObjRef hall = MakeObject(root, eScenes, "Hall");
    const std::string table = std::to_string(hall.GetRef().tableIndex);
    const std::string id = std::to_string(hall.GetRef().objectId);
    const std::string pair = "(" + table + "," + id + ")";
    // Spaces, a missing bracket, a leading zero, signs, ids that are too large and extra parts are
    // the near misses on which two ways of reading could disagree. For table 3 and id 7 the list
    // holds "(3,7)", "(3, 7)", "(3,07)" and "(3,7" among others.
    const std::string texts[] = {
        pair,          " " + pair,    pair + " ",   "(" + table + ", " + id + ")", "(" + table + ",0" + id + ")",
        "(" + table + "," + id,       pair + "x",   "(" + table + ",-" + id + ")", "(" + table + ",99999)",
        "(" + table + ",1234567890)", "(-1,-1)",    "(-1," + id + ")",             "(,)",
        "()",          "(" + table + "," + id + ",1)",
    };
    for (const std::string& text : texts) {
        LogCapture log;
        TTesObjRef expected;
        // The parser itself supplies the expected result, so the test fixes the agreement of both
        // and not which texts are valid.
        const bool parsed = ParseObjectReference(wxString::FromStdString(text), expected, true);
        const std::string error = Call("record('" + text + "')");
        EXPECT_EQ(error.empty(), parsed) << text << ": " << error;
        // Compared only when both succeeded; after a refused call Arg(0) would not come from this
        // text.
        if (parsed && error.empty()) EXPECT_EQ(Arg(0).GetObject().Get(), expected.Get()) << text;
    }
}

// A foreign userdata raises Lua's own argument error; the command object the
// entry made is freed on the way out (the leak checker would say otherwise).
TEST_F(CommandArgumentsTest, AForeignUserdataRaisesTheArgumentError) {
    Register(kScriptObject);
    // io.stdout is a userdata of Lua's io library, and the message names the type that was
    // expected in its place.
    std::string error = Call("record(io.stdout)");
    EXPECT_NE(error.find("Tessarline.TTessarlineObject"), std::string::npos) << error;
}

// Parses into a command without running it, to reach the accessors directly. The syntax has no
// positional arguments, so a flags table may come first here.
TEST_F(CommandArgumentsTest, AccessorsOfTheParsedCall) {
    auto syntax = std::make_unique<TCommandSyntax>();
    syntax->AddFlag(L"e", L"edit", kScriptBool, false);
    syntax->AddFlag(L"n", L"name", kScriptString, false);
    // Taken before the move, which passes on ownership but leaves the syntax object where it is.
    const TCommandSyntax* filed = syntax.get();
    RegisterTestCommand(L, "record", RecordEntry, std::move(syntax));
    ASSERT_EQ(Run("probe = {flags=1, edit=true, n='x'}"), "");
    lua_getglobal(L, "probe");
    CmdRecord command;
    ASSERT_TRUE(ParseCommandArguments(L, command.Arguments(), *filed));
    // Emptying the stack before the first accessor shows that the parsed values do not depend on
    // it.
    lua_settop(L, 0);
    EXPECT_TRUE(command.IsEditFlagSet());
    // GetFlag takes the name by reference and replaces a short name with the long one.
    wxString shortName = L"n";
    ASSERT_NE(command.GetFlag(shortName), nullptr);
    EXPECT_EQ(shortName, wxString(L"name"));
    wxString missing = L"zz";
    LogCapture log;
    EXPECT_EQ(command.GetFlag(missing), nullptr);
    EXPECT_NE(log.Text().find("Invalid flag \"zz\"."), std::string::npos);
    wxString position;
    // Positions count from 0, so with two flags 2 is the first one out of range.
    EXPECT_FALSE(command.GetFlagNameAt(2, position));
    EXPECT_NE(log.Text().find("Position out of range."), std::string::npos);
    EXPECT_FALSE(command.GetArgument(0));
    command.FreeArguments();
    // Freeing the arguments drops the flags as well, so the edit flag reads as not set.
    EXPECT_FALSE(command.IsEditFlagSet());
}

} // namespace
