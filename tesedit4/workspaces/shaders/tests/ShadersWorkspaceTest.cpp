// The Shaders page on the demo: its windows and layout, a selection that
// builds and stores the compiled text, errors that keep it, undo that
// builds again, the search, glslang's life with the page, and the listing
// display.

#include "workspaces/shaders/ShadersWorkspace.h"

#include "application/WorkspaceLayouts.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "fieldcontrols/TesScriptCtrl.h"
#include "files/ProjectFiles.h"
#include "lua/TCommandQueue.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "platform/tests/LogCapture.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/DockManager.h"
#include "workspaces/shaders/ShaderBuild.h"
#include "workspaces/shaders/ShaderListing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Each test gets the demo project loaded from disk, one added shader named "Rose" and an open
// page. The project, the editor commands and the layout store are reached through global
// functions, so SetUp and TearDown must stay a matched pair.
class ShadersWorkspaceTest : public ::testing::Test {
protected:
    std::unique_ptr<TTessarlineGame> data = std::make_unique<TTessarlineGame>();
    BaseContainer* root = nullptr;
    DockManager* page = nullptr;
    LogCapture log;
    // Passed to the page builder, which fills it; a test calls it the way a search result would be
    // shown.
    ShowObjectsFunction search;
    TTesObjRef shader;

    void SetUp() override {
        InstallProjectFormatHooks();
        SetTessarline(data.get());
        InitEditorCommands(data.get());
        const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
        ASSERT_TRUE(LoadProject(data.get(), wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr,
                                nullptr));
        // Emptied before the page is built, so that a layout stored by an earlier test cannot
        // shape this one.
        WorkspaceLayouts().Clear();
        shader = data->CreateObject(eShaders, data->GetGameObject(), xn::GameShaderLinks, true);
        shader.SetName(TUtf8String::FromCStr("Rose"));
        root = new BaseContainer();
        root->SetSize(1600, 900);
        OpenPage();
    }

    // The windows go first, while the project and the commands they work on still exist. Notices
    // still queued are dropped, and the global project pointer is cleared before the fixture's own
    // pointer frees the project.
    void TearDown() override {
        delete root;
        WorkspaceLayouts().Clear();
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }

    // Kept apart from SetUp so that a test can delete the page and build a second one under the
    // same root.
    void OpenPage() {
        page = CreateShadersWorkspace(search);
        root->AddChild(page);
        page->SetRect({0, 0, 1600, 900});
        page->UpdateSize();
    }

    // Gives null when the window is missing or its scroll pane holds something other than a script
    // control.
    TesScriptCtrl* View(const char* id) const {
        auto* pane = dynamic_cast<ScrollPane*>(page->GetRegisteredWindow(id));
        return pane != nullptr ? dynamic_cast<TesScriptCtrl*>(pane->GetChild()) : nullptr;
    }
    TesObjListCtrl* List() const {
        return static_cast<TesObjectList*>(page->GetRegisteredWindow("shaders"))->GetListCtrl();
    }
    std::string Compiled() const { return shader.GetString(xn::ShaderCompiled).c_str(); }
    // A field's text with its stored "<br/>" as line breaks.
    std::string Source(int32_t field) const {
        std::string text = shader.GetString(field).c_str();
        // The search resumes at the replaced spot, so neighbouring breaks are found too:
        // "a<br/><br/>b" becomes "a\n<br/>b" and then "a\n\nb".
        for (size_t at = text.find("<br/>"); at != std::string::npos; at = text.find("<br/>", at))
            text.replace(at, 5, "\n");
        return text;
    }
    // Builds from the stored source without going through the page, which gives an independent
    // value to compare the stored text with. A failed build gives an empty string.
    std::string Fresh() const {
        std::string glsl, fragmentListing, vertexListing;
        bool ok = false;
        const std::string result = BuildShaderBinary(Source(xn::ShaderFS), Source(xn::ShaderVS), glsl, ok,
                                                     fragmentListing, vertexListing);
        return ok ? result : std::string();
    }
    // A failed ASSERT_TRUE here leaves this helper but not the test that called it.
    void Select() {
        ASSERT_TRUE(List()->SelectObject(shader));
        DispatchLinkEvents();
    }
    // The caret is placed once and then moves with the typing. Notices are delivered after each
    // character, so the page reacts to each intermediate text as it would to real keystrokes.
    static void Type(TextBox& box, uint64_t at, const std::string& text) {
        box.GetCarets().assign(1, TextCaret{at, at, at, 0});
        for (const char c : text) {
            Event typed(kEventText, nullptr);
            typed.key = c;
            box.ProcessEvent(&typed);
            DispatchLinkEvents();
        }
    }
    // Deletes at the caret as it stands, so it undoes the last character of a preceding Type.
    static void Backspace(TextBox& box) {
        Event key(kEventKeyDown, nullptr);
        key.key = kKeyBackspace;
        box.ProcessEvent(&key);
        DispatchLinkEvents();
    }
};

} // namespace

TEST_F(ShadersWorkspaceTest, WindowsAndLayout) {
    for (const char* id : {"shaders", "fs", "vs", "output", "log", "vsinst", "psinst"})
        EXPECT_NE(page->GetRegisteredWindow(id), nullptr) << id;
    const std::string layout = page->SaveLayout();
    for (const char* id : {"\"fs\"", "\"vs\"", "\"log\"", "\"output\"", "\"vsinst\"", "\"psinst\""})
        EXPECT_NE(layout.find(id), std::string::npos) << id << "\n" << layout;
    ASSERT_FALSE(View("fs")->highlightRules.empty());
    EXPECT_EQ(View("fs")->highlightRules.size(), 8u);
    EXPECT_EQ(View("log")->highlightRules.size(), 8u);
    EXPECT_TRUE(View("psinst")->highlightRules.empty());
}

TEST_F(ShadersWorkspaceTest, SelectingBuildsAndStoresTheCompiledText) {
    Select();
    EXPECT_EQ(View("fs")->GetText(), shader.GetString(xn::ShaderFS).c_str());
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(Compiled().rfind("KSCBIN", 0), 0u);
    EXPECT_EQ(Compiled(), Fresh());
    EXPECT_EQ(View("log")->GetText(), "Success compiling for glsl");
    EXPECT_EQ(View("output")->GetText().rfind("//gl_100", 0), 0u);
    EXPECT_TRUE(View("psinst")->GetText().empty());
}

TEST_F(ShadersWorkspaceTest, ErrorsKeepTheCompiledText) {
    Select();
    const std::string before = Compiled();
    TesScriptCtrl& fragment = *View("fs");
    const std::string text = fragment.GetText();
    const size_t at = text.find("* color");
    ASSERT_NE(at, std::string::npos);
    // An "@" in front of the multiplication makes the fragment source invalid while the vertex
    // source stays valid.
    Type(fragment, at, "@");
    EXPECT_NE(View("log")->GetText().find("ERROR:"), std::string::npos) << View("log")->GetText();
    EXPECT_EQ(Compiled(), before);
    EXPECT_TRUE(View("output")->GetText().empty());
    // The caret must stand behind the typed character: neither the failed build nor the field's
    // notice may put it elsewhere.
    EXPECT_EQ(fragment.GetCaret(), at + 1);
    Backspace(fragment);
    EXPECT_EQ(fragment.GetText(), text);
    EXPECT_EQ(View("log")->GetText(), "Success compiling for glsl");

    TesScriptCtrl& vertex = *View("vs");
    // Now the error sits in the vertex source, two characters before its end, and the fragment
    // source is valid again.
    Type(vertex, vertex.GetText().size() - 2, "@");
    EXPECT_NE(View("log")->GetText().find("ERROR:"), std::string::npos);
    EXPECT_EQ(View("output")->GetText().rfind("//gl_100", 0), 0u) << "the fragment translation stays";
    EXPECT_EQ(Compiled(), before);
}

// Undo changes the source through a notice, not a keystroke: the build
// must follow, or the stored text no longer matches its source.
TEST_F(ShadersWorkspaceTest, UndoBuildsAgain) {
    Select();
    const std::string original = Compiled();
    TesScriptCtrl& fragment = *View("fs");
    const size_t at = fragment.GetText().find("* color");
    // "* color" is seven characters long, so the new factor lands right behind it. Texts such as
    // "* color * vec4(1.0" fail to build on the way; the closing bracket completes the one that is
    // stored.
    Type(fragment, at + 7, " * vec4(1.0, 0.5, 0.5, 1.0)");
    const std::string changed = Compiled();
    EXPECT_NE(changed, original);
    EXPECT_EQ(changed, Fresh());
    // One undo step per typed character.
    for (size_t i = 0; i < std::string(" * vec4(1.0, 0.5, 0.5, 1.0)").size(); ++i) {
        // The first of the 27 undos brings back a text that lacks its bracket and fails to build.
        // The last restores the original source, whose build must replace the stored text.
        ASSERT_TRUE(CommandQueue()->Undo());
        DispatchLinkEvents();
    }
    EXPECT_EQ(fragment.GetText(), Source(xn::ShaderFS));
    EXPECT_EQ(Compiled(), Fresh());
    EXPECT_EQ(Compiled(), original);
}

TEST_F(ShadersWorkspaceTest, SearchSelectsShadersOnly) {
    ASSERT_TRUE(search);
    // The game object is no shader, so the source view must stay without a bound field.
    search({data->GetGameObject()}, nullptr, "");
    EXPECT_TRUE(View("fs")->IsUnbound());
    search({shader}, nullptr, "");
    DispatchLinkEvents();
    EXPECT_FALSE(View("fs")->IsUnbound());
    EXPECT_EQ(Compiled(), Fresh());
}

TEST_F(ShadersWorkspaceTest, ClosingAndReopeningThePage) {
    // Taken out of the root before it is deleted, or the root would keep a pointer to a freed
    // page.
    root->RemoveChild(page);
    delete page;
    OpenPage();
    Select();
    EXPECT_EQ(View("log")->GetText(), "Success compiling for glsl");
}

TEST(ShaderListing, Display) {
    std::vector<StyleRegion> runs;
    EXPECT_EQ(ShaderListingDisplay("too short", runs), "") << "a listing under 29 characters shows nothing";
    // The first 29 characters are skipped, so any filler of that length will do.
    const std::string header(29, 'h');
    // The comment vanishes, the font tags become colour runs and the last five characters,
    // "12345", are cut.
    const std::string listing = header + "a<!-- note -->b<font color = \"#112233\">red<font color = \"#445566\">in</font>"
                                         "out</font>tail12345";
    EXPECT_EQ(ShaderListingDisplay(listing, runs), "abredinouttail");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].start, 2u);
    EXPECT_EQ(runs[0].end, 5u);
    // The colour's bytes are swapped: "#112233" becomes 0x332211, with red in the lowest byte.
    EXPECT_EQ(runs[0].color, 0x332211u);
    EXPECT_EQ(runs[1].start, 5u);
    EXPECT_EQ(runs[1].end, 7u);
    EXPECT_EQ(runs[1].color, 0x665544u);
    // Closing the inner font returns to the outer colour, so "out" forms a third run at 7 to 10
    // instead of stretching the first.
    EXPECT_EQ(runs[2].start, 7u);
    EXPECT_EQ(runs[2].end, 10u);
    EXPECT_EQ(runs[2].color, 0x332211u);
    // Behind the header only "abcd" is left, too short for the cut of five characters, so nothing
    // is removed.
    EXPECT_EQ(ShaderListingDisplay(header + "abcd", runs), "abcd") << "four characters stay whole";
}

TEST_F(ShadersWorkspaceTest, TheListAddsShaders) {
    // The shaders are counted before and after, so the test does not depend on how many the
    // project already holds.
    TObjectVector before;
    data->GetObjects(eShaders, before, true);
    List()->OnAdd();
    DispatchLinkEvents();
    TObjectVector after;
    data->GetObjects(eShaders, after, true);
    EXPECT_EQ(after.size(), before.size() + 1) << log.Text();
}
