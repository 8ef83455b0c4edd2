/*
 * Feeds hand-written payloads and files to the debugger's readers and checks the state, labels and
 * replies they leave. The payloads follow the player's wire form, in which numbers end with a
 * semicolon and texts carry their length in front, so a changed text needs its count changed too.
 * Parsed results go into globals reached through DebugState() and ZoneView(), which the fixtures
 * reset so that tests do not see each other's data. File requests go straight to a
 * NetworkFileTable over a temporary folder, and one test sends a call tree through
 * HandleDebugMessage to a real profiler page.
 */
#include "application/DebugFields.h"
#include "application/ScriptBreakpoints.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "debug/DebugPayload.h"
#include "debugger/DebugSession.h"
#include "debugger/DebugSessionState.h"
#include "debugger/DebugWorkspace.h"
#include "debugger/NetworkFiles.h"
#include "debugger/ProfilerWorkspace.h"
#include "debugger/ZoneTimeline.h"
#include "lua/ObjectReferences.h"
#include "platform/DebugLink.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Event.h"
#include "window/DockManager.h"
#include "window/TreeView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <utility>

namespace {

// One input for the counted-field reader, with the result, text and read position expected
// afterwards. A failed read leaves the position at 0 and the text empty.
struct ReaderCase {
    const char* name;
    std::string text;
    bool read;
    std::string value;
    size_t after;
};

TEST(DebugFieldsTest, CountedFieldsReadOnlyWhatTheyClaim) {
    // "3;abc;x" takes the digit, the separator, three characters and the closing separator, so
    // reading goes on at 6. A length beyond the end is cut to what is there: "9;ab" gives "ab" and
    // stops at 4, and so does a length too large for an integer, at 23.
    const ReaderCase cases[] = {
        {"plain", "3;abc;x", true, "abc", 6},
        {"empty text", "0;;", true, "", 3},
        {"cut short by the end", "9;ab", true, "ab", 4},
        {"negative length", "-2;abc;", false, "", 0},
        {"no digits", "x;abc;", false, "", 0},
        {"sign inside", "1-;abc;", false, "", 0},
        {"no separator", "12", false, "", 0},
        {"empty length", ";abc;", false, "", 0},
        {"huge length", "99999999999999999999;ab", true, "ab", 23},
    };
    for (const ReaderCase& c : cases) {
        size_t position = 0;
        std::string out;
        EXPECT_EQ(ReadCountedField(c.text, position, out), c.read) << c.name;
        EXPECT_EQ(out, c.value) << c.name;
        EXPECT_EQ(position, c.after) << c.name;
    }
}

TEST(DebugFieldsTest, DoublesFailOnNoNumberButMoveOn) {
    double value = 7;
    size_t position = 0;
    EXPECT_TRUE(ParseSemicolonDouble(value, " 5.5;abc;", position));
    EXPECT_DOUBLE_EQ(value, 5.5);
    // The position now stands at 5, behind " 5.5;". The field "abc;" is no number, so the value
    // keeps 5.5, yet the position moves on to 9, and a caller can go on with the next field.
    EXPECT_FALSE(ParseSemicolonDouble(value, " 5.5;abc;", position));
    EXPECT_DOUBLE_EQ(value, 5.5);
    EXPECT_EQ(position, 9u);
    position = 0;
    // Too large for a double, which counts as a failure and not as infinity.
    EXPECT_FALSE(ParseSemicolonDouble(value, "1e999;", position));
    // The assignment inside the call rewinds the position and passes the variable itself. A number
    // without its closing semicolon is not accepted.
    EXPECT_FALSE(ParseSemicolonDouble(value, "12", position = 0));
}

TEST(BreakpointFileTest, KeysTwiceMergeAndBadFieldsStopReading) {
    TScriptBreakpoints table;
    ParseBreakpoints("15;6;(30,5);12;40;;11;6;(30,5);7;;\r\n", table);
    ASSERT_NE(table.Find("(30,5)"), nullptr);
    EXPECT_EQ(*table.Find("(30,5)"), (std::vector<int32_t>{12, 40, 7}));
    EXPECT_EQ(FormatBreakpoints(table), "17;6;(30,5);12;40;7;;\r\n");
    TScriptBreakpoints broken;
    // The first record is a key without lines and is kept. The negative length behind it ends the
    // reading, so "zz" makes no entry.
    ParseBreakpoints("9;6;(30,5);;-5;zz;", broken);
    EXPECT_EQ(broken.Entries().size(), 1u);
    TScriptBreakpoints off;
    // Get creates the key, and a key without lines is still written out.
    off.Get("(30,5)");
    EXPECT_EQ(FormatBreakpoints(off), "9;6;(30,5);;\r\n");
}

// A project folder "game" with a secret file beside it, one level up, which requests must not
// reach.
class NetworkFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("netfiles" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "game" / "scenes");
        Write(folder / "game" / "story.ked", "STORY");
        Write(folder / "game" / "scenes" / "a.png", "PNGDATA");
        Write(folder / "game" / "empty.txt", "");
        Write(folder / "secret.txt", "SECRET");
        // This file is what "<tes>" opens, and its folder is the one the other paths start from.
        files.SetProjectFile((folder / "game" / "story.ked").string());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    static void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

    std::string Ask(const char (&tag)[5], const std::string& payload) {
        replies.clear();
        files.Handle(MakeDebugTag(tag), payload, [this](uint32_t, const std::string& reply) {
            replies.push_back(reply);
        });
        return replies.empty() ? "<none>" : replies.back();
    }
    static std::string Path(const std::string& path) {
        std::string out;
        AppendCounted(out, path);
        return out;
    }

    std::filesystem::path folder;
    NetworkFileTable files;
    std::vector<std::string> replies;
};

TEST_F(NetworkFilesTest, OpenReadCloseAndSlotReuse) {
    EXPECT_EQ(Ask("OPEN", Path("<tes>")), "0;5;STORY");
    EXPECT_EQ(Ask("OPEN", Path("scenes/a.png")), "1;7;PNGDATA");
    EXPECT_EQ(Ask("OPEN", Path("empty.txt")), "2;0;");
    // Frees slot 0, so the next OPEN takes 0 again instead of 3. The slot number is accepted with
    // or without its semicolon, as the CLOS below shows.
    EXPECT_EQ(Ask("CLOS", "0"), "<none>");
    // A path may contain ".." as long as it does not climb above the project folder.
    EXPECT_EQ(Ask("OPEN", Path("scenes/../scenes/a.png")), "0;7;PNGDATA");
    Ask("CLOS", "1;");
    EXPECT_EQ(Ask("READ", "1;0;4;"), "") << "a closed slot reads nothing";
    // READ takes slot, offset and count. Offset 3 in "PNGDATA" leaves four bytes, however many are
    // asked for.
    EXPECT_EQ(Ask("READ", "0;3;100;"), "DATA") << "a count past the end gives what the file holds";
    // A negative offset, a negative count and a slot that was never opened each get the empty
    // reply.
    EXPECT_EQ(Ask("READ", "0;-1;4;"), "");
    EXPECT_EQ(Ask("READ", "0;0;-4;"), "");
    EXPECT_EQ(Ask("READ", "5;0;10;"), "");
    EXPECT_EQ(Ask("EXIS", Path("scenes")), "") << "a folder is no file";
    EXPECT_EQ(Ask("EXIS", Path("scenes/a.png")), "1");
    files.Clear();
    EXPECT_EQ(files.SlotCount(), 0u);
}

TEST_F(NetworkFilesTest, AHundredMebibyteFileTravelsAsItsHeaderAlone) {
    // Sparse: the size without the disk space.
    std::filesystem::resize_file(folder / "game" / "empty.txt", NetworkFileTable::kWholeFileLimit);
    // At this size, 100 times 1048576 bytes, the OPEN reply has no contents after the size, and
    // the player has to fetch them by READ.
    EXPECT_EQ(Ask("OPEN", Path("empty.txt")), "0;104857600;");
    // Ten bytes lie between this offset and the end of the file, and the extended part of a file
    // reads as zeros.
    EXPECT_EQ(Ask("READ", "0;104857590;100;"), std::string(10, '\0'));
}

TEST_F(NetworkFilesTest, PathsThatLeaveTheProjectAreRefused) {
    // The second path goes down one level and up two, ending above the project, though no folder
    // "a" exists. The others climb out at once or by way of a real folder.
    for (const char* path : {"../secret.txt", "a/../../x", "scenes/../../secret.txt", ".."}) {
        EXPECT_EQ(Ask("OPEN", Path(path)), "") << path;
        EXPECT_EQ(Ask("EXIS", Path(path)), "") << path;
    }
    EXPECT_TRUE(StaysInside("scenes/../a.png"));
    EXPECT_FALSE(StaysInside("a/../../x"));
}

// Starts and ends each test with a fresh session state, since the state is a global that tests
// outside this fixture can see as well.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { DebugState() = DebugSessionState(); }
    void TearDown() override { DebugState() = DebugSessionState(); }
};

TEST_F(SessionTest, LogLinesSplitAtLineFeeds) {
    AddLogLines("a\nb");
    AddLogLines("a\n");
    // A line feed at the end of a message leaves an empty last line, so "a\n" adds two entries.
    EXPECT_EQ(DebugState().LogLines, (std::vector<std::string>{"a", "b", "a", ""}));
}

TEST_F(SessionTest, StackRowsAndTheirVariables) {
    // A row's variables travel as one counted text inside the payload, each with a name, a type
    // number and a value, so they are built first and then appended as a whole.
    std::string locals;
    AppendCounted(locals, "sky");
    AppendInt(locals, 4);
    AppendCounted(locals, "blue");
    std::string payload = "0;;";
    AppendCounted(payload, "@./scripts/main.lua");
    AppendCounted(payload, "update");
    AppendInt(payload, 12);
    AppendCounted(payload, "");
    AppendCounted(payload, locals);
    AppendCounted(payload, "=[C]");
    AppendCounted(payload, "");
    // A line of -1 means there is none: together with the empty function name it leaves only the
    // source in the shown text.
    AppendInt(payload, -1);
    AppendCounted(payload, "");
    AppendCounted(payload, "");
    const std::vector<CallStackRow> rows = ParseCallStack(payload);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].displayText, "scripts/main.lua:update:12");
    ASSERT_EQ(rows[0].Locals.size(), 1u);
    EXPECT_EQ(rows[0].Locals[0].value, "blue");
    EXPECT_EQ(rows[1].displayText, "[C]");
    EXPECT_EQ(StackDisplayText("#context", "", 0), "context:0");
    // A cut payload and garbage give what was read, and never loop.
    EXPECT_EQ(ParseCallStack(payload.substr(0, payload.size() / 2)).size(), 1u);
    // Negative lengths end the reading without a row.
    EXPECT_TRUE(ParseCallStack("-5;x;-3;;;;").empty());
}

// A player that logs and profiles for hours keeps the newest records only;
// the frames stay in their slowest-first order with their labels.
TEST_F(SessionTest, TheNewestHundredThousandLinesAndFramesAreKept) {
    // Exactly as many records as it takes for one trim: the oldest kDebugRecordTrim go, and
    // kKeptDebugRecords stay.
    const size_t total = kKeptDebugRecords + kDebugRecordTrim;
    for (size_t i = 0; i < total; ++i)
        AddLogLines(std::to_string(i));
    EXPECT_EQ(DebugState().LogLines.size(), kKeptDebugRecords);
    EXPECT_EQ(DebugState().LogLines.front(), std::to_string(kDebugRecordTrim));
    EXPECT_EQ(DebugState().LogLines.back(), std::to_string(total - 1));
    // Falling times, as a flood would send them: each goes last.
    for (size_t i = 0; i < total; ++i)
        AddProfileFrame(std::to_string(total - i) + ";");
    const DebugSessionState& state = DebugState();
    ASSERT_EQ(state.ProfileFrames.size(), kKeptDebugRecords);
    ASSERT_EQ(state.FramesBySlowest.size(), kKeptDebugRecords);
    // Labels keep the number a frame got on arrival, counted from 1. The first kept frame has
    // index kDebugRecordTrim among all that were sent, so its label says one more.
    EXPECT_EQ(state.FrameLabels.front(), "Frame " + std::to_string(kDebugRecordTrim + 1) + " " +
                                             std::to_string(total - kDebugRecordTrim) + ".0ms");
    // The order list holds indices into the kept frames, so a trim has to drop the removed ones
    // and shift the rest down. With falling times, arrival order is slowest-first order, and each
    // index must equal its place.
    for (size_t i = 0; i < state.FramesBySlowest.size(); ++i)
        ASSERT_EQ(state.FramesBySlowest[i], int32_t(i));
    AddProfileFrame("5000000;");
    // The new frame is stored last, but its index moves to the front of the order.
    EXPECT_EQ(state.FramesBySlowest.front(), int32_t(state.ProfileFrames.size()) - 1)
        << "the slowest goes first";
}

// Lua's unnamed slots (its names in parentheses) are no variables of the
// script's: the list shows the named ones only.
TEST_F(SessionTest, AStopListsItsNamedLocalsOnly) {
    std::string locals;
    for (const auto& [name, value] : {std::pair{"(temporary)", "function"}, std::pair{"greeting", "hi"},
                                      std::pair{"(temporary)", "Greet"}, std::pair{"(for state)", "1"}}) {
        AppendCounted(locals, name);
        AppendInt(locals, 4);
        AppendCounted(locals, value);
    }
    std::string payload = "0;;";
    AppendCounted(payload, "(8,3)");
    AppendCounted(payload, "Greet");
    AppendInt(payload, 2);
    AppendCounted(payload, "");
    AppendCounted(payload, locals);
    const std::vector<CallStackRow> rows = ParseCallStack(payload);
    ASSERT_EQ(rows.size(), 1u);
    // Four variables were sent, and the three with names in parentheses are left out.
    ASSERT_EQ(rows[0].Locals.size(), 1u);
    EXPECT_EQ(rows[0].Locals[0].name, "greeting");
    EXPECT_EQ(rows[0].Locals[0].value, "hi");
}

// A stop in an action part's code: the row names the part's action, then
// the function and line; the part's code shows with its stored breaks as
// lines and nothing after its last line.
TEST_F(SessionTest, AStopInAnActionPartNamesItsActionFunctionAndLine) {
    RegisterXmlNames();
    TTessarlineGame root;
    SetTessarline(&root);
    // These globals point at an object on this test's stack, so both are set to null again before
    // it ends.
    SetObjectPathRoot(&root);
    TTesObjRef action = root.CreateObject(eActions, TTesObjRef(), -1, true);
    action.SetName(TUtf8String::FromCStr("Welcome"));
    TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
    part.SetInt(xn::ActionPartCommand, 138, kSetAlways);
    part.SetStringUtf8(xn::ActionPartString, TUtf8String::FromCStr("local sky = demoSky<br/>draw(sky)"),
                       kSetAlways);
    // The key is the part's own id pair, but the shown name comes from the action above it.
    const std::string key = FormatIdPairUtf8(part.GetRef());
    EXPECT_EQ(StackDisplayText(key, "demoDraw", 3), "Welcome:demoDraw:3");
    EXPECT_EQ(StackDisplayText(key, "", -1), "Welcome");
    bool lua = false;
    // The stored "<br/>" becomes a line feed, so line numbers in a stop match the lines of this
    // text.
    EXPECT_EQ(ObjectSourceText(8, part, lua), "local sky = demoSky\ndraw(sky)");
    EXPECT_TRUE(lua);
    // The string stays the same; the command alone decides which language it is taken for.
    part.SetInt(xn::ActionPartCommand, 139, kSetAlways);
    ObjectSourceText(8, part, lua);
    EXPECT_FALSE(lua) << "another command's string is Orlin";
    SetObjectPathRoot(nullptr);
    SetTessarline(nullptr);
}

// An Orlin part's code showed as ":__ActionPartsOR.__ap37:1": its block
// container has no name. The row tells the part's object and action, the
// generated name and the line after them.
TEST_F(SessionTest, AStopInAnOrlinPartNamesThePartsObjectAndAction) {
    RegisterXmlNames();
    TTessarlineGame root;
    SetTessarline(&root);
    SetObjectPathRoot(&root);
    TTesObjRef gate = root.CreateObject(eObjects, TTesObjRef(), -1, true);
    gate.SetName(TUtf8String::FromCStr("Gate"));
    TTesObjRef action = root.CreateObject(eActions, gate, xn::ObjectActions, true);
    action.SetName(TUtf8String::FromCStr("Open the gate"));
    TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
    TTesObjRef container = root.CreateObject(eBlockContainers, TTesObjRef(), -1, true);
    // The generated name ends in the part's object id, the only way back to the part here, because
    // the key names the block container.
    const std::string function = "__ActionPartsOR.__ap" + std::to_string(part.GetRef().objectId);
    const std::string key = FormatIdPairUtf8(container.GetRef());
    // Only a generated name whose id belongs to an existing part is turned into object and action.
    // An unknown id or an ordinary function name keeps the plain form, where the unnamed container
    // leaves nothing before the first colon.
    const struct {
        std::string name;
        int32_t line;
        std::string shown;
    } cases[] = {
        {function, 1, "Gate / Open the gate:" + function + ":1"},
        {"__ActionPartsOR.__ap999999", 2, ":__ActionPartsOR.__ap999999:2"},
        {"Garden.Line", 4, ":Garden.Line:4"},
    };
    for (const auto& c : cases) EXPECT_EQ(StackDisplayText(key, c.name, c.line), c.shown) << c.name;
    SetObjectPathRoot(nullptr);
    SetTessarline(nullptr);
}

TEST_F(SessionTest, FramesSortSlowestFirstAndBadTimesCountAsZero) {
    for (const char* frame : {"5.0;", "9.0;", "5.0;", "x;"}) AddProfileFrame(frame);
    // The 9.0 frame comes first, the two 5.0 frames keep their order of arrival, and the
    // unreadable time sorts last as 0.
    EXPECT_EQ(DebugState().FramesBySlowest, (std::vector<int32_t>{1, 0, 2, 3}));
    EXPECT_EQ(DebugState().FrameLabels[1], "Frame 2 9.0ms");
    EXPECT_EQ(DebugState().FrameTimes[3], 0.0);
}

TEST_F(SessionTest, AnEndedRunLeavesNoStopBehind) {
    DebugState().Paused = true;
    DebugState().CallStack.resize(2);
    EndDebugSession();
    EXPECT_FALSE(DebugState().Paused);
    EXPECT_TRUE(DebugState().CallStack.empty());
}

TEST_F(SessionTest, KeysWhileStoppedResumeAndOthersPass) {
    Event key(kEventKeyDown, nullptr);
    key.key = kKeyF1 + 4;
    // Returning false leaves the key to other handlers.
    EXPECT_FALSE(HandleDebuggerKey(key)) << "F5 while nothing is stopped starts a run in the main frame";
    DebugState().Paused = true;
    DebugState().CallStack.resize(1);
    key.key = kKeyF1 + 5;
    EXPECT_FALSE(HandleDebuggerKey(key)) << "F6 passes while stopped";
    key.key = kKeyF1 + 4;
    key.shift = true;
    // The fixture connects no player, so the stop is cleared even though no one can receive the
    // command.
    EXPECT_TRUE(HandleDebuggerKey(key));
    EXPECT_FALSE(DebugState().Paused);
    EXPECT_TRUE(DebugState().CallStack.empty());
}

TEST_F(SessionTest, ConsoleButtonsWithoutAPlayerOnlyResetTheirFlags) {
    RemoteConsole() = true;
    ToggleRemoteConsole();
    EXPECT_FALSE(RemoteConsole());
    // Without a player the toggle must not switch the diagnostics on.
    ToggleRemoteDiagnostics();
    EXPECT_FALSE(Diagnostics());
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    RemoteConsole() = true;
    EXPECT_FALSE(ForwardRemoteConsoleEvent(down)) << "without a player the editor keeps its keys";
    RemoteConsole() = false;
}

// Searches depth first and gives the first tree, or null when there is none. A null component is
// fine too, as dynamic_cast passes null through.
TreeView* FindTree(Component* component) {
    if (auto* tree = dynamic_cast<TreeView*>(component)) return tree;
    auto* container = dynamic_cast<Container*>(component);
    if (container == nullptr) return nullptr;
    for (Component* child : container->GetChildren())
        if (TreeView* tree = FindTree(child)) return tree;
    return nullptr;
}

// A Lua run is started from the Profiler page, which is still shown when
// the call tree comes: it replaces the frame's zones there, and the
// timeline forgets the bars that pointed into them.
TEST_F(SessionTest, ACallTreeArrivingOnTheShownProfilerPageReplacesItsZones) {
    std::unique_ptr<DockManager> page(CreateProfilerWorkspace());
    TreeView* tree = FindTree(page->GetContent());
    ASSERT_NE(tree, nullptr);
    // The returned item is the root the new zones are hung under.
    TreeItem* zones = tree->DeleteAllItems();
    ReadFrameZones([tree](void* parent, const std::string& label) -> void* {
        return tree->AppendItem(static_cast<TreeItem*>(parent), label, -1, nullptr);
    }, zones, "16.0;1;2;3.0;1.0;4;main;1;6;1.0;2.0;1;a;0;1;3;1;2.0;0.5;4;draw;");
    ASSERT_FALSE(ZoneView().ZoneBars.empty());
    // One function with times 2.0 and 3.0 and a single child, "=[C]", which has no children
    // itself.
    HandleDebugMessage(MakeDebugTag("PFLU"), "1;2.0;3.0;8;demoDraw;1;1.0;1.0;4;=[C];0;");
    ASSERT_EQ(tree->GetRoot()->children.size(), 1u);
    EXPECT_EQ(tree->GetRoot()->children[0]->text, "2.0 3.0 demoDraw");
    ASSERT_EQ(tree->GetRoot()->children[0]->children.size(), 1u);
    // Each bar holds a plain pointer to its tree item. The items are gone once the call tree takes
    // their place, so bars left behind would point to freed memory.
    EXPECT_TRUE(ZoneView().ZoneBars.empty());
    EXPECT_TRUE(ZoneView().ThreadZoneBars.empty());
}

TEST(FrameChartTest, ColoursByFrameTime) {
    // The limits belong to the lower band: 20.0 is still the first colour and 50.0 still the
    // second.
    const std::pair<double, uint32_t> cases[] = {{20.0, 0x00FF00}, {20.1, 0x00FFFF}, {50.0, 0x00FFFF}, {50.1, 0x0000FF}};
    for (const auto& [time, colour] : cases) {
        uint32_t fill = 0;
        uint32_t outline = 0;
        FrameColours(time, fill, outline);
        EXPECT_EQ(fill, colour) << time;
    }
}

class ZoneTest : public ::testing::Test {
protected:
    void SetUp() override { ResetZoneBars(); }
    // Records each label with its parent and hands out the running count as the item, which is
    // never dereferenced. Counting starts at 1, so no item looks like the null root.
    ZoneItemMaker Maker() {
        return [this](void* parent, const std::string& label) -> void* {
            labels.push_back(label);
            parents.push_back(parent);
            return reinterpret_cast<void*>(labels.size());
        };
    }
    std::vector<std::string> labels;
    std::vector<void*> parents;
};

TEST_F(ZoneTest, NestedZonesAndThreads) {
    // After the frame time 16.0 comes one zone of kind 2 with duration 3.0 and start 1.0, named
    // "main", holding one child "a". Then comes one thread zone of kind 3 on thread 1, named
    // "draw".
    ReadFrameZones(Maker(), nullptr, "16.0;1;2;3.0;1.0;4;main;1;6;1.0;2.0;1;a;0;1;3;1;2.0;0.5;4;draw;");
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], "Lua 3.0 main");
    EXPECT_EQ(labels[1], " 1.0 a") << "kind 6 has an empty label";
    EXPECT_EQ(parents[1], reinterpret_cast<void*>(1));
    EXPECT_EQ(labels[2], "Thread 1 : 0.5 Drawing 2.0 draw");
    // The outer list is indexed by thread number, so a zone on thread 1 also makes an empty row 0.
    EXPECT_EQ(ZoneView().ThreadZoneBars.size(), 2u);
    // The latest end wins: "main" ends at 1.0 + 3.0 = 4.0, its child at 3.0 and the thread's zone
    // at 2.5.
    EXPECT_FLOAT_EQ(ZoneView().TimelineEnd, 4.0f);
}

TEST_F(ZoneTest, BadInputStopsAtTheFirstUnreadFieldDepthAndThreadLimit) {
    ReadFrameZones(Maker(), nullptr, "1.0;3;2;x;1.0;1;a;2;1.0;1.0;1;b;");
    EXPECT_TRUE(labels.empty()) << "no zone from a stale duration";
    std::string deep = "1.0;";
    // Each piece is a child count of 1 and a zone, so the next piece becomes its child, a thousand
    // levels deep.
    for (int i = 0; i < 1000; ++i) deep += "1;2;1.0;0.0;1;z;";
    ReadFrameZones(Maker(), nullptr, deep);
    EXPECT_EQ(labels.size(), size_t(kMaxZoneDepth));
    labels.clear();
    // No zones and two thread zones. The first one's thread number is out of range, so it is
    // dropped, but its fields are still read past and thread 7 is found. Eight rows, 0 to 7, show
    // that the large number never sized the list.
    ReadFrameZones(Maker(), nullptr, "1.0;0;2;3;2000000000;1.0;0.0;1;t;3;7;1.0;0.0;1;u;");
    EXPECT_EQ(labels.size(), 1u);
    EXPECT_EQ(ZoneView().ThreadZoneBars.size(), 8u);
}

TEST_F(ZoneTest, ZoomStaysWithinItsRangeAndPanNeverNegative) {
    // Set by hand because ResetZoneBars deals with the bars and the end only.
    ZoneView().TimelineZoom = 1;
    ZoneView().TimelinePan = 0;
    ZoneView().pointerX = 0;
    ZoomTimeline(false);
    EXPECT_FLOAT_EQ(ZoneView().TimelineZoom, 1.0f);
    // Dividing by 0.75 passes 100 at the seventeenth step, so forty steps press well against the
    // upper limit. With the pointer at the left edge the pan has no reason to move.
    for (int i = 0; i < 40; ++i) ZoomTimeline(true);
    EXPECT_FLOAT_EQ(ZoneView().TimelineZoom, 100.0f);
    EXPECT_FLOAT_EQ(ZoneView().TimelinePan, 0.0f);
    EXPECT_EQ(ShortZoneLabel("Lua 1.0 @scripts/main.lua:10"), "Lua 1.0 @scripts/main.lua:10");
}

} // namespace
