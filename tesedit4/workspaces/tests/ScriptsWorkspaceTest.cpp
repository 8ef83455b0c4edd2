// The Scripts page on the demo: the definition box's 1 and 0, the caret and
// scroll each script gets back (clamped to a text shortened meanwhile), the
// search callback's line and "ldef:" name, two pages side by side with the
// newer one closed, the font and colour menu and its settings, and the Lua
// file viewer.

#include "workspaces/ScriptsWorkspace.h"

#include "application/WorkspaceLayouts.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "files/ProjectFiles.h"
#include "lua/TCommandQueue.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "platform/TConfigFile.h"
#include "platform/TFileStream.h"
#include "platform/tests/LogCapture.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/DockManager.h"
#include "window/Menu.h"
#include "window/TesCheckBox.h"
#include "workspaces/OverlayHandler.h"
#include "workspaces/ScriptFindBar.h"

#include "DemoProjectTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Opens a Scripts page over the demo project and works it through the controls it hands out in its
// parts and the search callback it fills in, then checks the editor, the project data, the command
// queue and the settings. SetUp adds a script of 200 numbered lines and a short one, whose offsets
// the tests count on. Data changes reach the page as queued link events, so helpers and tests call
// DispatchLinkEvents before reading the result. Remembered caret and scroll positions live outside
// the page and are shared between pages, so they are cleared around each test.
std::string NumberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "local line" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    return text;
}

class ScriptsWorkspaceTest : public DemoProjectTest {
protected:
    DockManager* page = nullptr;
    ScriptsPageParts parts;
    TTesObjRef first;
    TTesObjRef second;
    std::filesystem::path folder;

    void SetUp() override {
        DemoProjectTest::SetUp();
        ClearScriptPositions();
        first = AddScript("First", NumberedLines(200));
        second = AddScript("Second", "function Start()\n  print('Start')\nend\nstart()\n");
        page = OpenPage(parts, search);
        folder = std::filesystem::temp_directory_path() / ("scripts-page-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }

    void TearDown() override {
        DemoProjectTest::TearDown();
        std::filesystem::remove_all(folder);
        ClearScriptPositions();
    }

    TTesObjRef AddScript(const char* name, const std::string& text) {
        TTesObjRef script = data->CreateObject(eScripts, data->GetGameObject(), xn::GameScriptLinks, true);
        script.SetName(TUtf8String::FromCStr(name));
        script.SetStringUtf8(xn::ScriptScript, TUtf8String::FromCStr(text.c_str()), kSetAlways);
        return script;
    }

    // The page gets a real size before events are dispatched, because the scroll checks need a
    // view with a height. Each page is given its own parts and search slot, so a second page
    // leaves the first one's callback alone.
    DockManager* OpenPage(ScriptsPageParts& into, ShowObjectsFunction& slot) {
        DockManager* made = CreateScriptsWorkspace(slot, &into);
        root->AddChild(made);
        made->SetRect({0, 0, 1600, 900});
        made->UpdateSize();
        DispatchLinkEvents();
        return made;
    }

    // Ten characters are enough to tell the two scripts apart: "local line" against "function S".
    // A failed assertion here ends only this helper, and the calling test runs on.
    void Select(const ScriptsPageParts& on, const TTesObjRef& script) {
        ASSERT_TRUE(on.list->GetListCtrl()->SelectObject(script));
        DispatchLinkEvents();
        ASSERT_EQ(on.script->GetText().substr(0, 10),
                  std::string(script.GetString(xn::ScriptScript).c_str()).substr(0, 10));
    }

    // Writing the caret directly tells no one, so the listeners are called by hand as if the
    // author had moved it.
    void MoveCaret(const ScriptsPageParts& on, uint64_t at) {
        on.script->GetCarets().front() = TextCaret{at, at, at, 0};
        for (auto& listener : on.script->caretListeners) listener();
    }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
    }
};

TEST_F(ScriptsWorkspaceTest, TheDefinitionBoxWritesOneOrZeroAndUndoes) {
    Select(parts, second);
    const int32_t before = second.GetInt(xn::ScriptType);
    for (const int32_t expected : {1, 0}) {
        parts.definition->checked = expected == 1;
        parts.definition->OnChanged();
        DispatchLinkEvents();
        EXPECT_EQ(second.GetInt(xn::ScriptType), expected);
        const std::string command = CommandQueue()->At(CommandQueue()->Count() - 1).ToUtf8();
        // Passes when at least one spelling is found. The second is part of the first, so the
        // command has to contain VScriptType,1 on the first round and VScriptType,0 on the second.
        EXPECT_NE(command.find(",VScriptType," + std::to_string(expected)) == std::string::npos &&
                      command.find("VScriptType," + std::to_string(expected)) == std::string::npos,
                  true)
            << command;
        EXPECT_EQ(command.find("true"), std::string::npos) << command;
    }
    CommandQueue()->Undo();
    CommandQueue()->Undo();
    DispatchLinkEvents();
    EXPECT_EQ(second.GetInt(xn::ScriptType), before);
}

TEST_F(ScriptsWorkspaceTest, EachScriptGetsItsCaretAndScrollBack) {
    Select(parts, first);
    ScrollPane* pane = parts.script->GetScrollPane();
    ASSERT_NE(pane, nullptr);
    pane->ScrollTo(0, 600);
    MoveCaret(parts, 1500);
    // Read after the caret has moved, so the later comparison uses the scroll really reached and
    // not the 600 asked for.
    const int32_t scrolled = parts.script->PaneScroll();
    EXPECT_GT(scrolled, 0);
    Select(parts, second);
    MoveCaret(parts, 3);
    Select(parts, first);
    EXPECT_EQ(parts.script->GetCaret(), 1500u);
    EXPECT_EQ(parts.script->PaneScroll(), scrolled);
    Select(parts, second);
    EXPECT_EQ(parts.script->GetCaret(), 3u);
}

TEST_F(ScriptsWorkspaceTest, ARememberedCaretPastAShortenedTextLandsAtItsEnd) {
    Select(parts, first);
    MoveCaret(parts, 4000);
    Select(parts, second);
    // Shortened while the other script is shown, so the remembered position is stale on return; "x
    // = 1" has five characters, hence a caret at 5.
    first.SetStringUtf8(xn::ScriptScript, TUtf8String::FromCStr("x = 1"), kSetAlways);
    PostFieldChange(first, xn::ScriptScript);
    DispatchLinkEvents();
    Select(parts, first);
    EXPECT_EQ(parts.script->GetText(), "x = 1");
    EXPECT_EQ(parts.script->GetCaret(), 5u);
}

TEST_F(ScriptsWorkspaceTest, SearchShowsTheLineMidViewAndTheDefinitionInTheFindBar) {
    Select(parts, second);
    const SearchInfo hit{-1, 151, {}};
    search({first, data->GetGameObject()}, &hit, "");
    DispatchLinkEvents();
    TTesObjRef shown;
    ASSERT_TRUE(parts.list->GetListCtrl()->GetSelectedObject(shown));
    EXPECT_EQ(shown.GetRef(), first.GetRef());
    const int32_t lineTop = parts.script->PaneScroll();
    EXPECT_GT(lineTop, 0);
    // Line 150 stands in the middle: scrolled by about 150 lines less half a view.
    ScrollPane* pane = parts.script->GetScrollPane();
    const float view = pane->height;
    // Turns the scroll rule round to get a line height: with lines of 20 and a view of 800 the
    // scroll would be 150 * 20 - 400 = 2600, and (2600 + 400) / 150 gives 20 again. The bounds are
    // wide because the height depends on the font.
    const float perLine = float(lineTop + int32_t(view / 2)) / 150.0f;
    EXPECT_GT(perLine, 5.0f);
    EXPECT_LT(perLine, 60.0f);

    // The text after the prefix goes into the find box and is searched regardless of case. "start"
    // occurs in this script at 9, 26 and 38, so the total is 3.
    search({second}, nullptr, "ldef:START");
    EXPECT_EQ(parts.findBar->GetFindBox()->GetText(), "START");
    EXPECT_TRUE(parts.findBar->GetOverlay()->IsVisible());
    // The caret came back to 0, before the first occurrence at 9.
    EXPECT_EQ(parts.script->GetCarets().front().selectionStart, 9u);
    EXPECT_EQ(parts.findBar->CounterText(), "1/3");
    search({second}, nullptr, "lref:start");
    EXPECT_EQ(parts.script->GetCarets().front().selectionStart, 26u);
    EXPECT_EQ(parts.findBar->CounterText(), "2/3");

    const uint64_t caret = parts.script->GetCaret();
    // The first object is the game and not a script, so neither the line nor the name may have an
    // effect.
    search({data->GetGameObject()}, &hit, "ldef:x");
    EXPECT_EQ(parts.script->GetCaret(), caret);
}

TEST_F(ScriptsWorkspaceTest, AnOlderPageWorksOnItsOwnControlAfterTheNewerOneCloses) {
    ScriptsPageParts newerParts;
    ShowObjectsFunction newerSearch;
    DockManager* newer = OpenPage(newerParts, newerSearch);
    Select(newerParts, first);
    // Noted by the newer page, yet the older page must restore the same 40 after this one is
    // deleted.
    MoveCaret(newerParts, 40);
    root->RemoveChild(newer);
    delete newer;
    DispatchLinkEvents();
    Select(parts, second);
    Select(parts, first);
    EXPECT_EQ(parts.script->GetCaret(), 40u);
    const SearchInfo hit{-1, 11, {}};
    search({first}, &hit, "ldef:line3");
    EXPECT_EQ(parts.findBar->GetFindBox()->GetText(), "line3");
    // The closed page's search reaches nothing.
    newerSearch({first}, &hit, "ldef:line3");
}

TEST_F(ScriptsWorkspaceTest, TheStyleMenuListsFontsAndThemesAndStoresTheBareName) {
    TConfigFile settings = TConfigFile::ParseText("", 0, true);
    // Editor settings are reached through a plain pointer to this local object, so it is set back
    // to null before the test ends.
    SetEditorSettings(&settings);
    // A genuine font file, since choosing the entry loads it and IsLoaded is checked; the theme
    // can be a stub.
    const std::string font = std::string(TES_SOURCE_DIR) + "/data/skins/lua/Consolas.ttf";
    std::filesystem::copy_file(font, folder / "Mono.ttf");
    Write("Night.tmTheme", "<plist><dict></dict></plist>");
    Write("notes.txt", "");
    bool recoloured = false;
    std::unique_ptr<Menu> menu(
        BuildScriptStyleMenu(wxString::FromUtf8((folder.string() + "/").c_str(), folder.string().size() + 1),
                             [&] { recoloured = true; }));
    const std::vector<MenuEntry>& entries = menu->GetEntries();
    // Two headings, one font and one theme; notes.txt fits neither kind and is left out.
    ASSERT_EQ(entries.size(), 4u);
    const char* titles[] = {"Fonts", "Mono.ttf", "Colors", "Night.tmTheme"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(entries[i].item->GetTitle(), titles[i]);
    EXPECT_FALSE(entries[0].item->IsEnabled());
    EXPECT_FALSE(entries[2].item->IsEnabled());
    for (auto& handler : entries[1].handlers) handler();
    for (auto& handler : entries[3].handlers) handler();
    wxString value;
    ASSERT_TRUE(settings.GetString(L"Settings/Font", value));
    EXPECT_EQ(value.ToUtf8(), "Mono.ttf");
    ASSERT_TRUE(settings.GetString(L"Settings/Colors", value));
    EXPECT_EQ(value.ToUtf8(), "Night.tmTheme");
    EXPECT_TRUE(recoloured);
    EXPECT_TRUE(ScriptEditorFont().IsLoaded());
    EXPECT_EQ(ScriptEditorFontPath(), folder.string() + "/Mono.ttf");
    // The path is state that outlasts the test, and the folder it points into is about to be
    // removed.
    ScriptEditorFontPath().clear();
    SetEditorSettings(nullptr);

    std::unique_ptr<Menu> none(BuildScriptStyleMenu(L"/nonexistent/skins/lua/", {}));
    EXPECT_TRUE(none->GetEntries().empty());
}

TEST_F(ScriptsWorkspaceTest, AFileNameWithALineBreakIsNotStored) {
    TConfigFile settings = TConfigFile::ParseText("", 0, true);
    SetEditorSettings(&settings);
    Write("Bad\nName.tmTheme", "<plist><dict></dict></plist>");
    std::unique_ptr<Menu> menu(
        BuildScriptStyleMenu(wxString::FromUtf8((folder.string() + "/").c_str(), folder.string().size() + 1), {}));
    // Both headings appear even with no font present, so the theme is entry 2. It can be chosen,
    // but the name is refused on storing.
    ASSERT_EQ(menu->GetEntries().size(), 3u);
    for (auto& handler : menu->GetEntries()[2].handlers) handler();
    wxString value;
    EXPECT_FALSE(settings.GetString(L"Settings/Colors", value));
    SetEditorSettings(nullptr);
}

TEST_F(ScriptsWorkspaceTest, TheLuaViewerShowsTheFileCentredAndWritesNothing) {
    const std::string text = NumberedLines(100);
    Write("helpers.lua", text);
    const std::string base = (folder / "helpers").string();
    auto* parent = new Container("");
    root->AddChild(parent);
    parent->SetRect({100, 50, 1000, 800});
    const size_t queued = CommandQueue()->Count();
    auto* dialog = dynamic_cast<Dialog*>(ShowLuaFileViewer(base, parent, 60));
    ASSERT_NE(dialog, nullptr);
    // Four fifths of the parent each way: 1000 gives 800 and 800 gives 640. Centred on it, x is
    // 100 + (1000 - 800) / 2 = 200 and y is 50 + (800 - 640) / 2 = 130.
    EXPECT_FLOAT_EQ(dialog->width, 800);
    EXPECT_FLOAT_EQ(dialog->height, 640);
    EXPECT_FLOAT_EQ(dialog->x, 200);
    EXPECT_FLOAT_EQ(dialog->y, 130);
    ASSERT_FALSE(root->GetOverlays().empty());
    EXPECT_EQ(root->GetOverlays().back(), dialog);
    auto* viewer = dynamic_cast<PageScriptCtrl*>(
        dynamic_cast<ScrollPane*>(dialog->GetContent()->GetChildren().at(0))->GetChild());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetText(), text);
    // Typing may change the viewer's own text, but neither the file nor the command queue.
    Event typed(kEventText, viewer);
    typed.key = 'z';
    viewer->HandleEvent(&typed);
    EXPECT_EQ(ReadFileToString((base + ".lua").c_str()), text);
    EXPECT_EQ(CommandQueue()->Count(), queued);

    auto* missing = dynamic_cast<Dialog*>(ShowLuaFileViewer((folder / "absent").string(), parent, 3));
    ASSERT_NE(missing, nullptr);
    auto* empty = dynamic_cast<PageScriptCtrl*>(
        dynamic_cast<ScrollPane*>(missing->GetContent()->GetChildren().at(0))->GetChild());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->GetText().empty());
    EXPECT_EQ(empty->PaneScroll(), 0);
    // Closed as the author closes them: what the typing opened goes first.
    missing->Close(0);
    dialog->Close(0);
}

} // namespace
