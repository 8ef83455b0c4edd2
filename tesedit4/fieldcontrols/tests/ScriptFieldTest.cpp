// The script field: each typed edit one textUpdate command, whole applies,
// the caret after undo and redo, breakpoints in the margin (the table, the
// file and a real debugger server on loopback), and the context menu.

#include "../../window/tests/EditorFixture.h"

#include "application/ScriptBreakpoints.h"
#include "datalayer/EditCommand.h"
#include "debug/TDebugServer.h"
#include "fieldcontrols/TesScriptCtrl.h"
#include "lua/CommandSystem.h"
#include "orlin/services/LuaLangInterface.h"
#include "platform/TConfigFile.h"
#include "platform/tests/ScratchDir.h"
#include "ui/toolkit/Event.h"
#include "window/Menu.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Fixture with a script object, a field showing it and a log of the commands the field runs. Tests
// drive the field through the event helpers and then compare three things: the last command text,
// the stored value and the field's own text.
class ScriptFieldTest : public EditorDataTest {
protected:
    TTesObjRef script;
    TesScriptCtrl* field = nullptr;
    // The command texts in the order they were run, as UTF-8. The list is filled from SetUp on, so
    // an empty list means that the field has written nothing yet.
    std::vector<std::string> commands;

    void SetUp() override {
        EditorDataTest::SetUp();
        script = Make(eScripts, "Door");
        script.SetStringWx(xn::ScriptScript, L"local a = 1<br/>print(a)<br/>return a", kSetAlways);
        // The runner notes the text and then passes it on to the real executor, so a test sees
        // both the command and its effect on the data. The script's first value was set directly
        // on the object and leaves no entry here.
        SetCommandRunner(
            [this](const wxString& text, TScriptValue** out, int32_t mark, const wxString& caption) {
                commands.push_back(text.ToUtf8());
                return ExecuteCommandString(text, out, mark, caption);
            });
        field = new TesScriptCtrl;
        root->AddChild(field);
        field->SetRect({10, 10, 500, 300});
        field->SetObject(script, xn::ScriptScript);
        field->Layout();
        field->Draw();
        // The table is shared by the whole process. It is emptied here and again in TearDown so
        // that no test sees breakpoints from another.
        BreakpointTable().Clear();
    }
    void TearDown() override {
        // The runner's lambda captures this fixture, so it has to go before the fixture does.
        SetCommandRunner(nullptr);
        BreakpointTable().Clear();
        EditorDataTest::TearDown();
    }
    // The id as "(type,object)", for example "(30,7)" for type 30 and object 7. The same text
    // appears in the commands, as the key of the breakpoint table and in the debugger's frames.
    std::string Id() const { return "(" + std::to_string(eScripts) + "," + std::to_string(script.GetRef().objectId) + ")"; }
    // The raw stored value, in which line breaks may be "<br/>", while GetText of the field gives
    // them as line feeds.
    std::string Stored() const { return script.GetString(xn::ScriptScript).c_str(); }
    // Replaces all carets by one that stands at the end of the selection. Equal start and end give
    // a bare caret. Offsets count characters of the shown text, where a line break is one.
    void Select(uint64_t start, uint64_t end) { field->GetCarets().assign(1, TextCaret{end, start, end, 0}); }
    void Type(char32_t c) {
        Event event(kEventText, nullptr);
        event.key = int32_t(c);
        field->ProcessEvent(&event);
        // Pending link events are delivered at once, so the data and the field agree before the
        // test looks at either.
        DispatchLinkEvents();
    }
    void Key(int32_t key) {
        Event event(kEventKeyDown, nullptr);
        event.key = key;
        field->ProcessEvent(&event);
        DispatchLinkEvents();
    }
    // Goes straight to HandleEvent and hands back its answer, which tells whether the field took
    // the press. Link events are not dispatched here, unlike in Type and Key.
    bool Press(int32_t type, int32_t x, int32_t y, bool ctrl = false) {
        Event event(type, nullptr);
        event.x = x;
        event.y = y;
        event.ctrl = ctrl;
        return field->HandleEvent(&event);
    }
    // Installs the Lua service, which the margin's breakpoints, the word menu and Ctrl+click need
    // in these tests. The text is then set again to what it was, now with the service in place.
    void UseLua() {
        field->SetLangInterface(std::make_unique<LuaLangInterface>(field, data.get()));
        field->ResetText(field->GetText());
    }
};

// A player's end of the debugger link, by hand.
class RawClient {
public:
    explicit RawClient(int port) {
        socketId = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The test runs on one thread. A connect on loopback succeeds as soon as the system has
        // queued the connection on the listening socket, so it need not wait for the server's
        // Accept.
        connected = connect(socketId, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawClient() { close(socketId); }
    bool connected = false;
    // Collects exactly count bytes, looping because TCP may deliver a frame in pieces. Each wait
    // ends after five seconds. A timeout, an error or a closed link returns what has come so far,
    // so the comparison fails and the test does not hang.
    std::string Receive(size_t count) {
        std::string out;
        while (out.size() < count) {
            pollfd wanted{socketId, POLLIN, 0};
            if (poll(&wanted, 1, 5000) <= 0) break;
            char buffer[256];
            // Asks for no more than is still missing: bytes of the next frame stay in the socket
            // for the next Receive.
            const ssize_t got = recv(socketId, buffer, std::min(sizeof(buffer), count - out.size()), 0);
            if (got <= 0) break;
            out.append(buffer, size_t(got));
        }
        return out;
    }

private:
    int socketId = -1;
};

// Builds the expected bytes: four of tag, the payload's length in four bytes with the lowest
// first, then the payload. For "(30,7);3" the length bytes are 8, 0, 0, 0. The tag must have at
// least four characters.
std::string Frame(const char* tag, const std::string& payload) {
    std::string frame(tag, 4);
    for (int i = 0; i < 4; ++i) frame += char((payload.size() >> (8 * i)) & 0xFF);
    return frame + payload;
}

// Binary mode keeps "\r\n" as it is in the file. A file that can't be opened gives an empty
// string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST_F(ScriptFieldTest, TypedEditsAreTextUpdates) {
    EXPECT_EQ(field->GetText(), "local a = 1\nprint(a)\nreturn a");
    Select(5, 5);
    Type(U'x');
    ASSERT_FALSE(commands.empty());
    // The arguments after the id are the text, false for an insertion, the offset and the number
    // of characters added.
    EXPECT_EQ(commands.back(), "textUpdate(VScriptScript,'" + Id() + "',\"x\",false,5,1)");
    EXPECT_EQ(Stored(), "localx a = 1<br/>print(a)<br/>return a");

    // In "localx a = 1\nprint(a)" the offsets 10 to 13 cover the space, the 1 and the line break.
    // The removal therefore counts -3, although the stored break is the five characters "<br/>",
    // and the command carries the removed text.
    Select(10, 13);
    Key(kKeyBackspace);
    EXPECT_EQ(commands.back(), "textUpdate(VScriptScript,'" + Id() + "',\" 1\\n\",true,10,-3)");
    EXPECT_EQ(Stored(), "localx a =print(a)<br/>return a");

    // A line feed travels as backslash and n; a quote needs no escape.
    Select(0, 0);
    Type(U'\n');
    EXPECT_EQ(commands.back(), "textUpdate(VScriptScript,'" + Id() + "',\"\\n\",false,0,1)");
    Select(0, 0);
    Type(U'\'');
    EXPECT_EQ(commands.back(), "textUpdate(VScriptScript,'" + Id() + "',\"'\",false,0,1)");
    EXPECT_EQ(Stored(), "'<br/>localx a =print(a)<br/>return a");

    // With a change callback the edit is written the same, and the callback
    // hears of it.
    int called = 0;
    field->SetAfterWrite([&](TTesObjRef) { ++called; });
    // Offset 1 lies between the quote and the line break typed before.
    Select(1, 1);
    Type(U'y');
    EXPECT_EQ(commands.back(), "textUpdate(VScriptScript,'" + Id() + "',\"y\",false,1,1)");
    EXPECT_EQ(called, 1);
}

TEST_F(ScriptFieldTest, WholeApplyWritesBreaksAndSkipsAnEqualText) {
    int called = 0;
    field->SetAfterWrite([&](TTesObjRef) { ++called; });
    field->ApplyToData();
    EXPECT_TRUE(commands.empty()) << "an equal text writes nothing";
    EXPECT_EQ(called, 1) << "and still calls the callback";
    // The carriage return and line feed together become a single "<br/>", and the whole text goes
    // out in one setValue, not as a textUpdate.
    field->SetText("a\r\nb");
    field->ApplyToData();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands.back(), "setValue(VScriptScript,\"a<br/>b\",'" + Id() + "')");
    EXPECT_EQ(Stored(), "a<br/>b");
    EXPECT_EQ(called, 2);
    // A field written by a tool holds plain line breaks: the same text is
    // still no change.
    script.SetStringWx(xn::ScriptScript, L"a\nb", kSetAlways);
    // Lets the field take over the value set from outside before it is applied. The stored text
    // then keeps its plain line feed: an apply without a change does not rewrite it with "<br/>".
    DispatchLinkEvents();
    field->ApplyToData();
    EXPECT_EQ(commands.size(), 1u) << "the same text with plain breaks writes nothing";
    EXPECT_EQ(Stored(), "a\nb");
}

TEST_F(ScriptFieldTest, UndoAndRedoPlaceTheCaret) {
    Select(5, 5);
    Type(U'x');
    // Moves the caret away, so that the 5 expected below can only come from the undo itself.
    Select(0, 0);
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(field->GetText(), "local a = 1\nprint(a)\nreturn a");
    EXPECT_EQ(field->GetCaret(), 5u) << "undoing an insertion puts the caret at it";
    ASSERT_TRUE(CommandQueue()->Redo());
    DispatchLinkEvents();
    EXPECT_EQ(field->GetCaret(), 6u) << "redoing it puts the caret after it";

    // Removes three characters from offset 2, so after the undo the restored text ends at 2 + 3 =
    // 5.
    Select(2, 5);
    Key(kKeyBackspace);
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(field->GetCaret(), 5u) << "undoing a removal puts the caret after the restored text";
}

TEST_F(ScriptFieldTest, OutsideChangesShowAndOtherTypesAreRefused) {
    ASSERT_TRUE(ExecuteCommandString(L"setValue(VScriptScript,'x = 2','" + wxString::FromUtf8(Id().data(), Id().size()) + L"')", nullptr,
                                     0, L""));
    DispatchLinkEvents();
    EXPECT_EQ(field->GetText(), "x = 2");

    // The field is pointed at a member whose type it can't edit. The apply must report this in the
    // log, and the check accepts more than one such line.
    field->SetObject(script, xn::ScriptType);
    field->ApplyToData();
    EXPECT_GE(CountLogged("TesScriptCtrl doesn't support type"), 1) << log.Text();
}

TEST_F(ScriptFieldTest, MarginClicksToggleBreakpointsAndTellThePlayer) {
    // Without a Lua or Orlin service the margin is part of the text.
    Press(kEventLeftDown, 5, 5);
    EXPECT_EQ(BreakpointTable().Find(Id()), nullptr);

    UseLua();
    TDebugServer server;
    // Port 0 lets the system choose a free port, which LocalPort then tells the client.
    ASSERT_TRUE(server.Listen("", 0));
    EditorDebugServer() = &server;
    RawClient player(server.LocalPort());
    ASSERT_TRUE(player.connected);
    for (int i = 0; i < 20 && !server.IsConnected(); ++i) server.Accept();
    ASSERT_TRUE(server.IsConnected());
    // The token's proof is the debug session's part (its own tests): the
    // field only tells a player the link counts as proven.
    server.SetProven();

    const std::vector<TextDisplayLine>& rows = field->GetDisplayLines();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_TRUE(Press(kEventLeftDown, 5, 100000));
    ASSERT_NE(BreakpointTable().Find(Id()), nullptr);
    EXPECT_EQ(*BreakpointTable().Find(Id()), std::vector<int32_t>{3}) << "a press below the text takes the last line";
    EXPECT_EQ(field->MarkedBreakpoints(), std::vector<int32_t>{3});
    EXPECT_TRUE(Press(kEventLeftDown, 5, -50));
    // Lines stay in the order they were set, not sorted. The extra parentheses keep the macro from
    // splitting its arguments at the comma inside the braces.
    EXPECT_EQ(*BreakpointTable().Find(Id()), (std::vector<int32_t>{3, 1}));
    EXPECT_TRUE(Press(kEventLeftDown, 5, 100000));
    EXPECT_EQ(*BreakpointTable().Find(Id()), std::vector<int32_t>{1});
    // Each frame is 8 bytes of tag and length, the id, and two bytes for the semicolon and the
    // one-digit line. Reading frame by frame also checks that they arrive in the order of the
    // clicks.
    EXPECT_EQ(player.Receive(8 + Id().size() + 2) , Frame("LSET", Id() + ";3"));
    EXPECT_EQ(player.Receive(8 + Id().size() + 2), Frame("LSET", Id() + ";1"));
    EXPECT_EQ(player.Receive(8 + Id().size() + 2), Frame("LDEL", Id() + ";3"));
    // The global points at a local server, so it is cleared before that goes out of scope.
    EditorDebugServer() = nullptr;
}

TEST_F(ScriptFieldTest, BreakpointsFile) {
    BreakpointTable().Get("(30,7)") = {3, 9};
    EXPECT_EQ(FormatBreakpoints(BreakpointTable()), "13;6;(30,7);3;9;;\r\n");
    ScratchDir dir;
    const std::filesystem::path project = std::filesystem::path(dir.Path()) / "game.ked";
    ASSERT_TRUE(SaveBreakpoints(wxString::FromStdString(project.string())));
    // The suffix is added to the full project name, giving "game.ked.breakpoints".
    EXPECT_EQ(ReadFile(project.string() + ".breakpoints"), "13;6;(30,7);3;9;;\r\n");

    // A project that was never saved has no place for the file.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    EXPECT_FALSE(SaveBreakpoints(wxString()));
    EXPECT_FALSE(SaveBreakpoints());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.Path()) / ".breakpoints"));
    // The working directory belongs to the whole process, and the scratch directory is about to
    // go, so the old one is put back.
    std::filesystem::current_path(before);
}

TEST_F(ScriptFieldTest, ContextMenuOverAWord) {
    UseLua();
    field->Layout();
    field->Draw();
    std::string searched = "none";
    SearchLuaReferencesHook() = [&](const std::string& word) { searched = "refs " + word; };
    // Over white space far right of the text: no menu.
    Press(kEventRightUp, 490, 290);
    EXPECT_EQ(field->GetContextMenu(), nullptr);
    // Looks for the "a" of "local a = 1" pixel by pixel along the first row, from the end of the
    // margin. No glyph width is assumed, so the test holds for other fonts.
    int32_t overA = -1;
    for (int32_t x = field->GetGutterWidth(); x < 300 && overA < 0; ++x)
        if (field->WordAt(x, 4) == "a") overA = x;
    ASSERT_GE(overA, 0);
    Press(kEventRightUp, overA, 4);
    Menu* menu = field->GetContextMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetEntries().size(), 3u);
    EXPECT_EQ(menu->GetEntries()[0].item->GetTitle(), "a");
    // Runs the entry's handlers directly, as choosing it would. Handlers are found by the entry's
    // id, not by its position.
    for (auto& handler : menu->Handlers(menu->GetEntries()[1].id)) handler();
    EXPECT_EQ(searched, "refs a");
    SearchLuaReferencesHook() = nullptr;
    // Empty hooks: the items do nothing.
    for (auto& handler : menu->Handlers(menu->GetEntries()[2].id)) handler();
}

TEST_F(ScriptFieldTest, CtrlClickSearchesTheDefinitionAndZoomStoresTheSize) {
    UseLua();
    std::vector<std::string> searched;
    SearchLuaDefinitionHook() = [&](const std::string& word) { searched.push_back(word); };
    int32_t overA = -1;
    for (int32_t x = field->GetGutterWidth(); x < 300 && overA < 0; ++x)
        if (field->WordAt(x, 4) == "a") overA = x;
    ASSERT_GE(overA, 0);
    Event click(kEventLeftUp, nullptr);
    click.x = overA;
    click.y = 4;
    click.ctrl = true;
    field->HandleEvent(&click);
    // The same click again, now with Shift as well. The list must still hold one word.
    click.shift = true;
    field->HandleEvent(&click);
    EXPECT_EQ(searched, std::vector<std::string>{"a"}) << "Ctrl+Shift+click searches nothing";
    SearchLuaDefinitionHook() = nullptr;

    ScratchDir dir;
    TConfigFile settings(wxString::FromStdString(dir / "teseditor.ini"), false);
    SetEditorSettings(&settings);
    Event wheel(kEventWheelUp, nullptr);
    wheel.ctrl = true;
    field->HandleEvent(&wheel);
    int size = 0;
    EXPECT_TRUE(settings.GetInt(L"Settings/FontSize", size));
    // Compared with the field's own size and not with a fixed number, so the test does not depend
    // on the starting size or the step.
    EXPECT_EQ(size, field->GetFontSize());
    // The settings object is local too, and the editor must not keep its address.
    SetEditorSettings(nullptr);
}
