// The text console's parser and commands on a small fixture game: what each
// line parses into and what it answers and changes.

#include "ConsoleTestSupport.h"

#include "data/schema/GameXmlIds.h"
#include "debug/TraceFlags.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "platform/Log.h"
#include "platform/LogReadBack.h"

#include <cstdio>

using namespace consoletest;

namespace {

// Feeds typed lines to the text console and checks three things: the slots they parse into, the
// answer they print, and what they change in the console or the fixture game. ParseLine() stops at
// the parsed slots, while Run() and Answer() carry the command out and return its output. Requests
// that reach the game are recorded as text in host.calls, so a test can compare them in order.
// Tables of lines drive the parser and answer tests, and EXEC and the log commands have fixtures
// that lend the engine a Lua state or a log file and take it back afterwards.
struct ParseCase {
    const wchar_t* line;
    int32_t type, sub;
    const char* arg0;
    const char* arg1;
    const char* word;
    bool tooMany;
};

// Each row of the table runs as its own test with a new console, so no row sees slots filled by
// another.
class ParserTest : public ConsoleTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParserTest, ParsesIntoCommandSlotsAndFlag) {
    const ParseCase& c = GetParam();
    ParseLine(c.line);
    EXPECT_EQ(console.commandType, c.type);
    EXPECT_EQ(console.subCommand, c.sub);
    EXPECT_EQ(Arg(0), c.arg0);
    EXPECT_EQ(Arg(1), c.arg1);
    EXPECT_EQ(wxString(console.wordSlot.c_str()).ToUtf8(), c.word);
    EXPECT_EQ(console.tooManyArguments, c.tooMany);
    // The line itself is left as typed.
    EXPECT_EQ(console.inputLine, c.line);
}

// The rows cover words in any letter case, quoted names with spaces, and a quote left open, which
// runs to the end of the line. EXEC keeps the rest of its line as one word, so extra words are no
// error there. An unknown command gives type -1 with sub 0, whereas a known command with an
// unknown second word keeps its type and gives sub -1.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParserTest,
    ::testing::Values(
        ParseCase{L"set value Score 10", TTextConsole::kSet, TTextConsole::kValue, "Score", "", "10", false},
        ParseCase{L"SET CHARACTERTOOBJECT \"Old Man\" \"Big Door\"", TTextConsole::kSet,
                  TTextConsole::kCharacterToObject, "Old Man", "Big Door", "", false},
        ParseCase{L"CHANGE SCENE \"Old Hall", TTextConsole::kChange, TTextConsole::kScene, "Old Hall", "", "", false},
        ParseCase{L"PRINT SCENES now", TTextConsole::kPrint, TTextConsole::kScenes, "", "", "", true},
        ParseCase{L"HELP x", TTextConsole::kHelp, 0, "", "", "", true},
        ParseCase{L"EXEC a b c", TTextConsole::kExec, 0, "", "", "a b c", false},
        ParseCase{L"SET CURRENTCHARACTER Hero", TTextConsole::kSet, -1, "", "", "", true},
        ParseCase{L"  jump  ", -1, 0, "", "", "", false}));

TEST_F(ConsoleTest, SetTraceOnTakesOnAsTheKindAndFindsNoValue) {
    // ON stands where the trace kind belongs. It names no kind, so the kind is -1, and no word is
    // left for the value, which is -1 as well.
    ParseLine(L"SET TRACE ON");
    EXPECT_EQ(console.traceKind, -1);
    EXPECT_EQ(console.valueWord, -1);
}

TEST_F(ConsoleTest, AShortenedLineRunsWithoutTheWordsItLost) {
    // One console parses all these lines in turn, so anything a line leaves behind would show in
    // the next.
    ParseLine(L"PRINT SCENES now");
    ASSERT_TRUE(console.tooManyArguments);
    ParseLine(L"PRINT SCENES");
    EXPECT_FALSE(console.tooManyArguments);
    // Fills the second argument with Bench; the shorter line after it must empty that slot again.
    ParseLine(L"CHANGE SCENE Hall Bench");
    ParseLine(L"CHANGE SCENE Hall");
    EXPECT_EQ(Arg(1), "");
}

TEST_F(ConsoleTest, LayoutMarginsFollowTheGameResolution) {
    // The margin goes up in steps and not in proportion: 1280 and 1024 wide both give 30, 1000 and
    // 800 both give 20.
    const std::pair<wxPoint, int32_t> cases[] = {
        {wxPoint(1280, 720), 30}, {wxPoint(1024, 768), 30}, {wxPoint(1000, 600), 20},
        {wxPoint(800, 600), 20},  {wxPoint(640, 480), 10},
    };
    for (const auto& [resolution, margin] : cases) {
        // A new console for each resolution, so a margin left from the case before cannot pass for
        // the right one.
        TTextConsole fresh;
        host.root.GetGameObject().SetPoint(xn::GameWindowResolution, resolution, kSetAlways);
        fresh.UpdateLayout();
        EXPECT_EQ(fresh.leftMargin, margin) << resolution.x;
        EXPECT_EQ(fresh.topMargin, margin) << resolution.x;
    }
}

TEST_F(ConsoleTest, SuggestionRowsFillTheScreenBelowTheLine) {
    console.UpdateLayout(); // 720 high, margin 30, lines of 10
    // The margin is taken off twice: 660 of the 720 remain, which makes 66 rows.
    EXPECT_EQ(console.suggestionRows, (720 - 30 - 30) / 10);
    // With no fonts the count must drop from 66 to 1 and not to 0, so one row always remains.
    canvas.fonts = 0;
    console.UpdateSuggestionRows();
    EXPECT_EQ(console.suggestionRows, 1);
}

struct AnswerCase {
    const wchar_t* line;
    const char* answer;
};

// Rows that change the game, such as ADD ITEM Key, do not affect later rows, as each test gets its
// own fixture.
class AnswerTest : public ConsoleTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, AnswersWithItsMessage) {
    EXPECT_EQ(Answer(GetParam().line), GetParam().answer);
}

// A missing name still goes into the message, which leaves two spaces in "Object  Not Found". An
// empty answer means that the command printed nothing. For items, "Not Found" is said of a name
// that is no item, and "Does Not Exist" of an item the player does not hold.
INSTANTIATE_TEST_SUITE_P(
    Lines, AnswerTest,
    ::testing::Values(AnswerCase{L"CHANGE CHARACTER", "Object  Not Found"},
                      AnswerCase{L"CHANGE CHARACTER Nobody", "Object Nobody Not Found"},
                      AnswerCase{L"CHANGE CHARACTER \"Old Man\"", "Current Character Changed"},
                      AnswerCase{L"SET VALUE Score ten", "Invalid Command Value"},
                      AnswerCase{L"SET VALUE Missing 3", "Object Missing Not Found"},
                      AnswerCase{L"SET CONDITION \"Door Open\"", "Invalid Command Argument"},
                      AnswerCase{L"SET CONDITION \"Door Open\" TRUE", "Condition Changed"},
                      AnswerCase{L"SET CONSOLEALPHA 5", "Invalid Command Value"},
                      AnswerCase{L"SET CONSOLEALPHA 101", "Invalid Command Value"},
                      AnswerCase{L"SET CONSOLEBGALPHA -5", "Invalid Command Value"},
                      AnswerCase{L"SET CONSOLEFONT 3", "Invalid Command Value"},
                      AnswerCase{L"SET CONSOLEBGCOLOR mauve", "Invalid Command Value"},
                      AnswerCase{L"SET CONSOLETEXTWRAP maybe", "Invalid Command Argument"},
                      AnswerCase{L"SET CURRENTCHARACTER", "Invalid Command Argument"},
                      AnswerCase{L"SET TRACE ON", "Invalid Command Argument"},
                      AnswerCase{L"CLEAR TRACE EVERYTHING", "Invalid Command Argument"},
                      AnswerCase{L"SHOW TEXTURES maybe", "Invalid Command Value"},
                      AnswerCase{L"SHOW SCENE Hall", ""},
                      AnswerCase{L"SET CHARACTERTOOBJECT Hero \"Big Door\"", "Character Set To Object"},
                      AnswerCase{L"SET CHARACTERTOSCENE Hero Yard", "Scene Has No Objects"},
                      AnswerCase{L"SET CHARACTERTOSCENEOBJECT Hero Hall Window", "Object Window Not Found"},
                      AnswerCase{L"SET OUTFIT Hero Coat", "Outfit Changed"},
                      AnswerCase{L"SET OUTFIT \"Old Man\" Coat", "Outfit Does Not Belong To Character"},
                      AnswerCase{L"CHANGE SCENE Yard", "The Scene Yard Has No Objects"},
                      AnswerCase{L"CHANGE SCENE Hall Window", "Object Window Not Found"},
                      AnswerCase{L"ADD ITEM Key", "Item Added"},
                      AnswerCase{L"ADD ITEM Bench", "Object Bench Not Found"},
                      AnswerCase{L"REMOVE ITEM Coin", "Item Does Not Exist"},
                      AnswerCase{L"REMOVE ACTION Nothing", "Object Nothing Not Found"},
                      AnswerCase{L"ADD THING", ""},
                      AnswerCase{L"LOAD B3", ""},
                      AnswerCase{L"SAVE S01", ""},
                      AnswerCase{L"jump", "Invalid Command"},
                      AnswerCase{L"PRINT SCENES now", "Too Many Arguments"},
                      AnswerCase{L"HELP", "ADD ITEM item"}));

// The same line is sent twice: the first changes the score, the second finds it already at 10 and
// says so.
TEST_F(ConsoleTest, SetValueChangesOnlyADifferentNumber) {
    EXPECT_EQ(Answer(L"SET VALUE Score 10"), "Value Changed");
    EXPECT_EQ(host.score.GetInt(xn::ValueInt), 10);
    EXPECT_EQ(Answer(L"SET VALUE Score 10"), "Value Not Changed");
}

TEST_F(ConsoleTest, ColorsByNameOrHexStoreRendererOrder) {
    EXPECT_EQ(Answer(L"SET CONSOLEBGCOLOR red"), "");
    // Colors are typed with red first but stored with red in the lowest byte: FF0000 becomes
    // 0x0000FF, and 123456 becomes 0x563412.
    EXPECT_EQ(console.backgroundColor, 0x0000FFu);
    // Red and FF0000 store the same value, so without this reset the second check would pass even
    // if its command did nothing.
    console.backgroundColor = 0;
    EXPECT_EQ(Answer(L"SET CONSOLEBGCOLOR FF0000"), "");
    EXPECT_EQ(console.backgroundColor, 0x0000FFu);
    EXPECT_EQ(Answer(L"SET CONSOLECOMMANDBGCOLOR 123456"), "");
    EXPECT_EQ(console.commandBackgroundColor, 0x563412u);
}

TEST_F(ConsoleTest, SettingsTakeTheirRange) {
    // Alpha is typed in percent and stored as a fraction, so 10 becomes 0.1. The text accepts 10
    // but refuses 5, while the background may go down to 0.
    Run(L"SET CONSOLEALPHA 10");
    EXPECT_FLOAT_EQ(console.textAlpha, 0.1f);
    Run(L"SET CONSOLEBGALPHA 0");
    EXPECT_FLOAT_EQ(console.backgroundAlpha, 0.0f);
    // Fonts are typed counting from 1 and stored counting from 0, so 2 is stored as 1.
    Run(L"SET CONSOLEFONT 2");
    EXPECT_EQ(console.consoleFont, 1);
    Run(L"SET CONSOLETEXTWRAP OFF");
    EXPECT_FALSE(console.textWrap);
    Run(L"SHOW ANIMATIONDETAILS ON");
    EXPECT_EQ(console.viewMode, TTextConsole::kViewAnimations);
}

TEST_F(ConsoleTest, TraceOffClearsOnlyItsKindsBit) {
    // The flags are not part of the console, so they are set to a known start here.
    TraceFlags() = 0;
    EXPECT_EQ(Answer(L"SET TRACE ALL ON"), "Trace Added");
    // ALL sets three bits, 7 or binary 111. Taking ACTION away leaves 5 or binary 101, so its bit
    // is 2 and the other two kinds stay on.
    EXPECT_EQ(TraceFlags(), 7u);
    EXPECT_EQ(Answer(L"SET TRACE ACTION OFF"), "Trace Cleared");
    EXPECT_EQ(TraceFlags(), 5u);
    EXPECT_EQ(Answer(L"CLEAR TRACE ALL"), "Trace Cleared");
    EXPECT_EQ(TraceFlags(), 0u);
}

TEST_F(ConsoleTest, RemoveActionFallsBackToTheObjectId) {
    host.runningAction = host.action;
    // The argument is a number that matches no action by name, so the command has to find the
    // action by its object id.
    const std::wstring id = std::to_wstring(host.action.GetRef().objectId);
    EXPECT_EQ(Answer(L"REMOVE ACTION " + id), "Action Removed");
    EXPECT_EQ(host.calls, std::vector<std::string>{"stop Open Door"});
}

TEST_F(ConsoleTest, SceneAndCharacterCommandsAskTheGame) {
    Run(L"CHANGE SCENE Hall");
    Run(L"CHANGE SCENE Hall Bench");
    Run(L"SHOW SCENE Yard");
    Run(L"SET CHARACTERTOSCENE \"Old Man\" Hall");
    Run(L"LOAD B03");
    Run(L"LOAD s12");
    Run(L"SAVE b07");
    // The whole list is compared, so a missing, extra or reordered request fails. A scene named
    // without an object still leads to one of its objects. In bookmark and savegame names the
    // letter may have either case and leading zeros fall away: B03 is bookmark 3, s12 is savegame
    // 12.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"scene to Big Door with Hero", "scene to Bench with Hero",
                                                    "scene Yard", "Old Man to Bench", "load bookmark 3",
                                                    "load savegame 12", "save bookmark 7"}));
}

// The four lines build on each other: each answer depends on whether the line before left the key
// in the inventory.
TEST_F(ConsoleTest, ItemsAreAddedOnceAndRemovedOnce) {
    EXPECT_EQ(Answer(L"ADD ITEM Key"), "Item Added");
    EXPECT_EQ(Answer(L"ADD ITEM Key"), "Item Already Exists");
    EXPECT_EQ(Answer(L"REMOVE ITEM Key"), "Item Removed");
    EXPECT_EQ(Answer(L"REMOVE ITEM Key"), "Item Does Not Exist");
}

TEST_F(ConsoleTest, EveryCommandStartsFromEmptyOutput) {
    Run(L"HELP");
    // The next command prints nothing of its own, so its empty output proves something only if
    // HELP left lines behind.
    ASSERT_FALSE(console.outputLines.empty());
    EXPECT_TRUE(Run(L"SET CONSOLEALPHA 50").empty());
}

// A Lua state for EXEC, closed again afterwards.
class ExecTest : public ConsoleTest {
protected:
    lua_State* lua = nullptr;
    // The base fixture is set up first and taken down last, so the console exists for as long as
    // the Lua state does.
    void SetUp() override {
        ConsoleTest::SetUp();
        lua = luaL_newstate();
        // The scripts call error(), which exists only once the standard libraries are open.
        luaL_openlibs(lua);
        SetEngineLuaState(lua);
    }
    void TearDown() override {
        // The engine has to let go of the state before lua_close frees it, or it would keep a
        // pointer to freed memory.
        SetEngineLuaState(nullptr);
        lua_close(lua);
        ConsoleTest::TearDown();
    }
};

TEST_F(ExecTest, RunsTheRestOfTheLineAsLua) {
    EXPECT_EQ(Answer(L"EXEC answer = 6 * 7"), "Success Executing Script");
    // Reads the global from the same state the console ran the line in; the value pushed here is
    // popped again below.
    lua_getglobal(lua, "answer");
    EXPECT_EQ(lua_tointeger(lua, -1), 42);
    lua_pop(lua, 1);
}

TEST_F(ExecTest, AFailingChunkAnswersWithItsMessage) {
    // Level 0 keeps Lua from putting a position in front of the message, so the answer can be
    // compared exactly. The syntax error below has Lua's own wording, so only its prefix is
    // checked.
    const std::string answer = Answer(L"EXEC error('broken door', 0)");
    EXPECT_EQ(answer, "Script Execution Failed:broken door");
    EXPECT_EQ(Answer(L"EXEC this is not lua").rfind("Script Execution Failed:", 0), 0u);
}

TEST_F(ExecTest, LeavesTheStackAsItFoundIt) {
    const int top = lua_gettop(lua);
    // Each run returns three values. If they stayed on the stack, 1000 runs would leave 3000
    // entries behind; the failing line checks the same for the error message.
    for (int i = 0; i < 1000; ++i)
        Run(L"EXEC return 1, 2, 3");
    Run(L"EXEC error('x')");
    EXPECT_EQ(lua_gettop(lua), top);
}

TEST_F(ExecTest, RefusesPrecompiledChunks) {
    lua_settop(lua, 0);
    // Compiles the chunk without running it and leaves it on top of the stack, where lua_dump
    // expects the function.
    ASSERT_EQ(luaL_loadstring(lua, "return 1"), LUA_OK);
    std::string bytes;
    lua_dump(
        lua,
        [](lua_State*, const void* data, size_t size, void* out) {
            // Lua hands the chunk over in several pieces, so each is appended; returning 0 tells
            // it to go on.
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
            return 0;
        },
        &bytes, 1);
    lua_settop(lua, 0);
    // Bytes the console reads as text: the binary signature survives.
    ASSERT_EQ(bytes[0], '\x1b');
    std::wstring line = L"EXEC ";
    // Going through unsigned char keeps bytes from 128 to 255 at their value. A signed char would
    // turn them negative and then into other characters.
    for (unsigned char c : bytes)
        line += wchar_t(c);
    EXPECT_EQ(Answer(line).rfind("Script Execution Failed:", 0), 0u);
}

// The log writer's stream in a temporary file.
class LogTest : public ConsoleTest {
protected:
    FILE* file = nullptr;
    void SetUp() override {
        ConsoleTest::SetUp();
        // A temporary file that the system removes when it is closed, so no log is left on disk.
        file = std::tmpfile();
        SetLogFile(file);
    }
    void TearDown() override {
        // The log must drop the stream before it is closed, or a later Log() would write to a
        // closed file.
        SetLogFile(nullptr);
        std::fclose(file);
        ConsoleTest::TearDown();
    }
};

TEST_F(LogTest, PrintLogFramesTheFilesLines) {
    Log(2, L"first line");
    Log(2, L"second line");
    const std::vector<std::string> lines = Run(L"PRINT LOG");
    // The two logged lines stand between a heading and an end line, which makes four. They are
    // searched for their message, so what else the log puts on a line does not matter.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "Log Output:");
    EXPECT_NE(lines[1].find("first line"), std::string::npos);
    EXPECT_NE(lines[2].find("second line"), std::string::npos);
    EXPECT_EQ(lines.back(), "End Of Log");
}

TEST_F(LogTest, ClearLogEmptiesTheFileAndLoggingGoesOnAtItsStart) {
    Log(2, L"old line");
    EXPECT_EQ(Answer(L"CLEAR LOG"), "Log Cleared");
    // If the stream kept its old position after the file was emptied, this line would be written
    // past the end and the gap would read as zero bytes.
    Log(2, L"new line");
    // Brings the buffered line into the file; C also requires a flush or a seek between writing
    // and reading on one stream.
    std::fflush(file);
    std::fseek(file, 0, SEEK_SET);
    char buffer[256] = {};
    const size_t read = std::fread(buffer, 1, sizeof(buffer) - 1, file);
    const std::string text(buffer, read);
    // No hole of zero bytes where the old lines were.
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.find("old line"), std::string::npos);
    EXPECT_NE(text.find("new line"), std::string::npos);
}

TEST_F(ConsoleTest, WithoutALogFileTheLogCommandsSaySo) {
    // Takes away any log file, so both commands have nothing to open.
    SetLogFile(nullptr);
    EXPECT_EQ(Answer(L"PRINT LOG"), "Failed To Open Log");
    EXPECT_EQ(Answer(L"CLEAR LOG"), "Failed To Clear Log");
}

TEST_F(ConsoleTest, EachAnimationListingAsksForItsOwnKindAndEndsWithTheMemoryLine) {
    const std::string memory = "Total size of all active animations in graphics memory: 512 Bytes";
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"PRINT ANIMATIONS", "every animation"},
        {L"PRINT PRELOADEDANIMATIONS", "preloaded only"},
    };
    // The two outputs differ only in their first line, so a listing of the wrong kind shows there.
    for (const auto& [line, listing] : cases)
        EXPECT_EQ(Run(line), (std::vector<std::string>{listing, "", memory})) << wxString(line).ToUtf8();
}

TEST(AnimationMemoryText, ScalesBytesToKilobytesAndMegabytes) {
    const std::string prefix = "Total size of all active animations in graphics memory: ";
    EXPECT_EQ(FormatAnimationMemoryText(9999).ToUtf8(), prefix + "9999 Bytes");
    // The unit changes at 10000, and units count by 1024 with the fraction cut off: 10000 / 1024
    // is 9.77 and prints 9. Likewise 10000000 / 1048576 is 9.54 and prints 9.
    EXPECT_EQ(FormatAnimationMemoryText(10000).ToUtf8(), prefix + "9 KB");
    EXPECT_EQ(FormatAnimationMemoryText(10000000).ToUtf8(), prefix + "9 MB");
}

} // namespace
