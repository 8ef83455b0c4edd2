// The main frame's menus and keys: the key a translated entry names, the
// four columns of the menu drop-down, the window-wide keys; the image lists
// of the image-list file; File > New with its note, chooser and first save.

#include "application/GuiLanguageTable.h"
#include "application/ImageRegistry.h"
#include "application/MainFrame.h"
#include "application/MenuOverlayHandler.h"
#include "application/MenuShortcutKeys.h"
#include "application/NewProjectTemplate.h"
#include "application/ProjectJobs.h"
#include "application/RecentFiles.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/Toolbar.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks the parsing of menu key texts, the registry of image lists read from XML, the copying of
// template files, and the menus, keys and New command of a real main frame. The image and template
// tests work in temporary folders named by process id and remove them at the end. The frame tests
// load the English texts first, because they find menu entries by what is shown. They replace the
// file chooser with a function that records each request and answers from a fixture member, so a
// command's effect can be read from those records. Frame, settings, project and chooser are
// reached through process-wide setters, which TearDown has to reset.
const char* const kEnglish = TES_EDITOR_DATA "/xml/language.2.english.xml";

TEST(MenuShortcutKeyTest, TheKeyTextAfterTheTabNamesTheKey) {
    struct Case {
        const char* text;
        bool valid;
        bool ctrl;
        int32_t key;
        const char* shown;
    };
    // Letters count from A as 0, so S is 18 and Z is 25. The function keys run on in one row, F5
    // as 89 up to F15 as 99, which is why F0 and F16 fall outside. The shown text turns "CTRL"
    // into "Ctrl" and keeps the rest.
    const Case cases[] = {
        {"CTRL+S", true, true, 18, "Ctrl+S"},
        {"CTRL+Z", true, true, 25, "Ctrl+Z"},
        {"S", true, false, 18, "S"},
        {"F5", true, false, 89, "F5"},
        {"F8", true, false, 92, "F8"},
        {"CTRL+F8", true, true, 92, "Ctrl+F8"},
        // The whole number counts: F10 is not F1.
        {"F10", true, false, 94, "F10"},
        {"F11", true, false, 95, "F11"},
        {"F15", true, false, 99, "F15"},
        // A bare tab gives a code no key has.
        {"", true, false, -65, ""},
        // No key: no shortcut at all, rather than the A key.
        {"Home", false, false, -1, "Home"},
        {"F16", false, false, -1, "F16"},
        {"F0", false, false, -1, "F0"},
        {"CTRL+Home", false, true, -1, "Ctrl+Home"},
    };
    for (const Case& c : cases) {
        const MenuShortcutKey key = ParseMenuShortcutKey(c.text);
        EXPECT_EQ(key.valid, c.valid) << c.text;
        EXPECT_EQ(key.ctrl, c.ctrl) << c.text;
        EXPECT_EQ(key.shown, c.shown) << c.text;
        // The key code is compared only for a valid shortcut. The Ctrl flag and the shown text are
        // checked for invalid ones too: "CTRL+Home" still reports both.
        if (c.valid) EXPECT_EQ(key.key, c.key) << c.text;
    }
}

// The image lists live in a registry shared by the whole process, so TearDown clears it; otherwise
// the lists of one test would be found by the next.
class ImageRegistryTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("tes-images-" + std::to_string(::getpid()));

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        ClearImageLists();
        fs::remove_all(dir);
    }

    // Each call overwrites the same file. The stream is a temporary that closes at the end of its
    // statement, so the text is fully written before the load reads it.
    bool Load(const std::string& body) {
        const fs::path file = dir / "images.xml";
        std::ofstream(file) << body;
        return LoadImageLists(file.wstring());
    }
};

TEST_F(ImageRegistryTest, TheEditorsFileGivesTheTypeIconsByName) {
    ASSERT_TRUE(LoadImageLists(fs::path(TES_EDITOR_DATA "/xml/images.xml").wstring()));
    // A picture is found by list name, size name and picture name, and its index counts from 0, so
    // "move" is the third picture of the list.
    EXPECT_EQ(FindImageIndex(L"etypedata", L"small", L"move"), 2);
    ImageList* list = FindImageList(L"etypedata", L"small");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetWidth(), 16);
    // A wrong size name and a wrong list name each give a null list, while an unknown picture in a
    // known list gives -1.
    EXPECT_EQ(FindImageList(L"etypedata", L"large"), nullptr);
    EXPECT_EQ(FindImageList(L"nothing", L"small"), nullptr);
    EXPECT_EQ(FindImageIndex(L"etypedata", L"small", L"nothing"), -1);
    // Clearing drops the picture names along with the lists, so the index lookup answers -1 and
    // not the old 2.
    ClearImageLists();
    EXPECT_EQ(FindImageList(L"etypedata", L"small"), nullptr);
    EXPECT_EQ(FindImageIndex(L"etypedata", L"small", L"move"), -1);
}

TEST_F(ImageRegistryTest, ListsAreMadeAsTheirElementsSay) {
    // One document holds several cases. The second "two" has a height that is no number, yet the
    // load succeeds, and the list keeps the 16 of the first element. The bitmaps part has the
    // attributes it needs and passes as well.
    ASSERT_TRUE(Load("<images>"
                     "<imagelist name=\"none\" which=\"small\" width=\"16\" height=\"16\"></imagelist>"
                     "<imagelist name=\"bare\" which=\"small\" width=\"16\" height=\"16\"><image/></imagelist>"
                     "<imagelist name=\"two\" which=\"small\" width=\"16\" height=\"16\">"
                     "<image name=\"a\" file=\"a.png\"/></imagelist>"
                     "<imagelist name=\"two\" which=\"small\" width=\"32\" height=\"x\">"
                     "<image name=\"b\" file=\"b.png\"/></imagelist>"
                     "<bitmaps imagepath=\"p\"><group><image file=\"f\"/><pattern filenameprefix=\"q\"/></group></bitmaps>"
                     "</images>"));
    EXPECT_EQ(FindImageList(L"none", L"small"), nullptr) << "a list without children registers nothing";
    ImageList* bare = FindImageList(L"bare", L"small");
    ASSERT_NE(bare, nullptr) << "children without attributes: an empty list";
    EXPECT_EQ(bare->Count(), 0u);
    ImageList* two = FindImageList(L"two", L"small");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->Count(), 2u) << "one list of both elements' pictures";
    EXPECT_EQ(two->GetWidth(), 16) << "of the first element's size";
    // Positions run on across elements of the same name: "a" from the first is 0, so "b" from the
    // second is 1.
    EXPECT_EQ(FindImageIndex(L"two", L"small", L"b"), 1);
}

TEST_F(ImageRegistryTest, BadFilesFailAndKeepWhatWasReadBefore) {
    // In order: a list without a height, a picture without a file, bitmaps without an image path,
    // a wrong root element, a tag that is never closed, and an empty file.
    const char* failing[] = {
        "<images><imagelist name=\"x\" which=\"small\" width=\"1\"><image name=\"a\" file=\"a\"/></imagelist></images>",
        "<images><imagelist name=\"x\" which=\"s\" width=\"1\" height=\"1\"><image name=\"a\"/></imagelist></images>",
        "<images><bitmaps><group><image file=\"f\"/></group></bitmaps></images>",
        "<other/>",
        "<images><unclosed></images>",
        "",
    };
    for (const char* body : failing)
        EXPECT_FALSE(Load(body)) << body;
    EXPECT_FALSE(LoadImageLists((dir / "missing.xml").wstring()));
    // The list is complete and stands before the bitmaps, whose pattern lacks its file name
    // prefix. The load fails there, but what it registered earlier is not rolled back.
    EXPECT_FALSE(Load("<images><imagelist name=\"kept\" which=\"small\" width=\"1\" height=\"1\">"
                      "<image name=\"a\" file=\"a.png\"/></imagelist>"
                      "<bitmaps imagepath=\"p\"><group><pattern other=\"q\"/></group></bitmaps></images>"));
    EXPECT_EQ(FindImageIndex(L"kept", L"small", L"a"), 0) << "the list before the failure stays";
}

TEST(NewProjectTemplateTest, TemplatePicturesAndFontsGoBesideTheProjectAndKeepTheAuthorsOwn) {
    const fs::path dir = fs::temp_directory_path() / ("tes-template-" + std::to_string(::getpid()));
    // A folder left behind by an earlier run with the same process id would spoil the checks for
    // missing files.
    fs::remove_all(dir);
    fs::create_directories(dir / "template");
    // The graphics folder exists beforehand and the fonts folder does not, so the copy has to cope
    // with both.
    fs::create_directories(dir / "project" / "graphics");
    std::ofstream(dir / "template" / "sky.png") << "template sky";
    std::ofstream(dir / "template" / "tree.png") << "template tree";
    std::ofstream(dir / "template" / "notes.txt") << "not a picture";
    std::ofstream(dir / "template" / "speech.ttf") << "template font";
    // The same file name with other content, so that the text read back below tells which of the
    // two files survived.
    std::ofstream(dir / "project" / "graphics" / "sky.png") << "own sky";
    EXPECT_TRUE(CopyTemplateFiles(dir / "template", dir / "project" / "game.ked"));
    std::ifstream sky(dir / "project" / "graphics" / "sky.png");
    std::string text((std::istreambuf_iterator<char>(sky)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "own sky");
    EXPECT_TRUE(fs::exists(dir / "project" / "graphics" / "tree.png"));
    EXPECT_FALSE(fs::exists(dir / "project" / "graphics" / "notes.txt"));
    EXPECT_TRUE(fs::exists(dir / "project" / "fonts" / "speech.ttf"));
    EXPECT_FALSE(fs::exists(dir / "project" / "graphics" / "speech.ttf"));
    // No pictures or fonts: no folder.
    fs::create_directories(dir / "empty");
    // An empty template folder still counts as a template, so the result is true. The project
    // folder "other" does not exist and is not made for nothing, which the last check of this test
    // relies on.
    EXPECT_TRUE(CopyTemplateFiles(dir / "empty", dir / "other" / "game.ked"));
    EXPECT_FALSE(fs::exists(dir / "other" / "graphics"));
    EXPECT_FALSE(fs::exists(dir / "other" / "fonts"));
    // No template at all: the caller runs no template script either.
    EXPECT_FALSE(CopyTemplateFiles(dir / "missing", dir / "other" / "game.ked"));
    EXPECT_FALSE(fs::exists(dir / "other"));
    fs::remove_all(dir);
}

// The real frame in English, its projects chosen through a scripted chooser.
class MainFrameMenusTest : public ::testing::Test {
protected:
    TMainFrame* frame = nullptr;
    TConfigFile settings = TConfigFile::ParseText("", 0, false);
    TTessarlineGame data;
    fs::path dir = fs::temp_directory_path() / ("tes-menus-" + std::to_string(::getpid()));
    // A save moves the working folder into dir: it must not stay in a removed folder.
    fs::path cwd = fs::current_path();
    // The requests made to the chooser, in order. menuShownAtChoice runs parallel to it, one entry
    // for each request.
    std::vector<FileChoice> choices;
    std::vector<bool> menuShownAtChoice;
    // What the scripted chooser replies. While it is empty the callback is not called at all,
    // which stands for a cancelled dialog.
    wxString answer;

    // The chooser is in place before the frame exists, so no command can open a real dialog. One
    // OnFrame lets the frame run a first pass, and the modified flag is cleared last, so a test
    // starts without unsaved changes whatever the setup did to the project.
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(LoadLanguageFile(kEnglish));
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SetUiScale(1.0f);
        SetEditorSettings(&settings);
        SetTessarline(&data);
        SetFileChooser([this](BaseContainer*, const FileChoice& choice, std::function<void(const wxString&)> chosen) {
            choices.push_back(choice);
            menuShownAtChoice.push_back(frame->GetMenuOverlay()->IsVisible());
            if (answer.HasText()) chosen(answer);
        });
        frame = new TMainFrame;
        ASSERT_TRUE(frame->IsOpen()) << SDL_GetError();
        frame->InitUserInterface();
        frame->OnFrame();
        data.SetModified(false);
    }

    // The chooser captures the fixture, and one test's note maker captures a local vector that is
    // already gone by now, so both are removed here. The frame is deleted before the project and
    // settings are withdrawn, and the texts are cleared because the language table is shared with
    // other tests.
    void TearDown() override {
        frame->ReleaseContent();
        delete frame;
        SDL_GL_DeleteContext(MainGlContext());
        MainGlContext() = nullptr;
        SetFileChooser(nullptr);
        SetNewGameNoteMaker(nullptr);
        SetTessarline(nullptr);
        SetEditorSettings(nullptr);
        SDL_Quit();
        GuiTexts().Clear();
        fs::current_path(cwd);
        fs::remove_all(dir);
    }

    // Sends one event only, a key down unless told otherwise. A release has to be sent separately
    // with kEventKeyUp. The result is the frame's own answer to the event.
    bool Key(int32_t key, bool ctrl, bool alt = false, bool shift = false, int32_t type = kEventKeyDown) {
        Event event(type, nullptr);
        event.key = key;
        event.ctrl = ctrl;
        event.alt = alt;
        event.shift = shift;
        return frame->ProcessFrameEvent(event);
    }

    wxString Path(const std::string& name) const { return wxString::FromStdString((dir / name).string()); }

    // Searches from the end of the overlay list, where the latest overlay stands, and passes over
    // hidden ones and those that are not dialogs. Returns null when no dialog is showing.
    Dialog* TopDialog() const {
        const auto& overlays = frame->GetRoot()->GetOverlays();
        for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
            if (auto* dialog = dynamic_cast<Dialog*>(*it); dialog != nullptr && dialog->IsVisible()) return dialog;
        return nullptr;
    }

    // The drop-down's columns: each column's texts, its head first.
    std::vector<std::vector<std::string>> MenuColumns() const {
        std::vector<std::vector<std::string>> columns;
        // The casts rest on the drop-down's structure: the overlay's content is a container with
        // one container for each column.
        auto* panel = static_cast<Container*>(frame->GetMenuOverlay()->GetContent());
        for (Component* holder : panel->GetChildren()) {
            std::vector<std::string>& texts = columns.emplace_back();
            for (Component* entry : static_cast<Container*>(holder)->GetChildren()) {
                if (auto* label = dynamic_cast<Label*>(entry)) texts.push_back(label->GetText());
                // Both halves of a two-part entry go into one string, as in "Save|Ctrl+S". An
                // entry of neither label type adds no text.
                if (auto* label = dynamic_cast<LabelWithRightText*>(entry))
                    texts.push_back(label->leftText + "|" + label->rightText);
            }
        }
        return columns;
    }

    // Compares only the left half of a two-part entry, so "Save" finds the item that also shows
    // Ctrl+S. The result is the plain base type, and callers cast it to the label they expect;
    // null means there is no such entry.
    Component* MenuEntry(const std::string& text) const {
        auto* panel = static_cast<Container*>(frame->GetMenuOverlay()->GetContent());
        for (Component* holder : panel->GetChildren())
            for (Component* entry : static_cast<Container*>(holder)->GetChildren()) {
                if (auto* label = dynamic_cast<Label*>(entry); label != nullptr && label->GetText() == text) return entry;
                if (auto* label = dynamic_cast<LabelWithRightText*>(entry); label != nullptr && label->leftText == text)
                    return entry;
            }
        return nullptr;
    }
};

TEST_F(MainFrameMenusTest, TheDropDownHasFourColumnsAndTheEnglishKeys) {
    // Index 0 of a column is its head, so the index of an item is its place below the head: Save
    // is the third item under File.
    const auto columns = MenuColumns();
    ASSERT_EQ(columns.size(), 4u);
    const std::vector<size_t> sizes{columns[0].size(), columns[1].size(), columns[2].size(), columns[3].size()};
    EXPECT_EQ(sizes, (std::vector<size_t>{10, 9, 8, 5})) << "a head and 9, 8, 7 and 4 items";
    EXPECT_EQ(columns[0][0], "File");
    EXPECT_EQ(columns[1][0], "Tools");
    EXPECT_EQ(columns[2][0], "Extras");
    EXPECT_EQ(columns[3][0], "Help");
    EXPECT_EQ(columns[0][3], "Save|Ctrl+S");
    EXPECT_EQ(columns[1][1], "Undo|Ctrl+Z");
    EXPECT_EQ(columns[1][2], "Redo|Ctrl+Y");
    EXPECT_EQ(columns[0].back(), "Quit");
    // Exactly one shortcut may match Ctrl+S without other modifiers. With two, a single press
    // could save twice.
    int saves = 0;
    for (const ShortcutEntry& entry : frame->shortcuts)
        if (entry.key == 18 && entry.ctrl && !entry.alt && !entry.shift) ++saves;
    EXPECT_EQ(saves, 1);
    // An item whose dialog nobody registered is drawn disabled.
    auto* build = dynamic_cast<Label*>(MenuEntry("Build game..."));
    ASSERT_NE(build, nullptr);
    // The item is disabled by a function asked for its state, so the function has to be present
    // and has to answer false.
    EXPECT_TRUE(build->hasEnableCondition);
    EXPECT_FALSE(build->enableCondition());
}

TEST_F(MainFrameMenusTest, CtrlSAloneRunsSaveAndAClickClosesTheMenuFirst) {
    // The project has no file yet and the chooser is set to cancel, so a Save that runs shows up
    // as one recorded choice and writes nothing. The arguments after the key are Ctrl, Alt and
    // Shift.
    Key(18, true, false, true);
    EXPECT_TRUE(choices.empty()) << "Shift+Ctrl+S is not Save";
    Key(18, true, true);
    EXPECT_TRUE(choices.empty()) << "Alt+Ctrl+S is not Save";
    EXPECT_TRUE(Key(18, true));
    ASSERT_EQ(choices.size(), 1u) << "a never-saved project is saved through Save As";
    EXPECT_TRUE(choices[0].save);

    Toolbar* bar = frame->GetWorkspaceBar();
    // The first tool of the bar is the menu button, and clicking it opens the drop-down.
    bar->OnToolClicked(bar->GetTools()[0].tool);
    ASSERT_TRUE(frame->GetMenuOverlay()->IsVisible());
    auto* save = dynamic_cast<LabelWithRightText*>(MenuEntry("Save"));
    ASSERT_NE(save, nullptr);
    // Runs from a copy of the handlers, because an item closes its menu while it runs and the loop
    // must not depend on the label's own list.
    for (const auto& handler : std::vector<std::function<void()>>(save->clickHandlers))
        handler();
    ASSERT_EQ(choices.size(), 2u);
    // The chooser noted the overlay's state at the moment it was called. Looking at the overlay
    // only now would show it closed without telling which came first.
    EXPECT_FALSE(menuShownAtChoice.back()) << "the overlay closes before the item runs";
    EXPECT_FALSE(bar->IsToolChecked(frame->GetMenuButtonId()));
}

TEST_F(MainFrameMenusTest, WindowKeysSwitchAndOpenTabsUnlessADialogIsModal) {
    // Ctrl+T adds a tab and makes it current, so two presses lead from one tab to three, with
    // index 2 current.
    Key(kKeyA + ('T' - 'A'), true);
    Key(kKeyA + ('T' - 'A'), true);
    ASSERT_EQ(frame->GetTabs().size(), 3u);
    EXPECT_EQ(frame->GetCurrentTab(), 2u);
    // Ctrl with digit n goes to index n - 1. Ctrl+5 would mean index 4, past the last index 2, so
    // the current tab stays.
    Key(kKey0 + 5, true);
    EXPECT_EQ(frame->GetCurrentTab(), 2u) << "Ctrl+5 of three tabs does nothing";
    Key(kKey0 + 1, true, true);
    EXPECT_EQ(frame->GetCurrentTab(), 2u) << "Alt+Ctrl+1 does nothing";
    Key(kKey0 + 1, true);
    EXPECT_EQ(frame->GetCurrentTab(), 0u);

    Key(kKeyA + ('F' - 'A'), true);
    EXPECT_TRUE(frame->GetSearchBox()->HasFocus()) << "Ctrl+F reaches the search box";
    // A full key stroke sends a press and a release. Moving on the release alone makes one stroke
    // move the focus once.
    EXPECT_TRUE(Key(kKeyTab, false)) << "a Tab down is swallowed";
    EXPECT_TRUE(frame->GetSearchBox()->HasFocus()) << "only its release moves the focus";
    EXPECT_TRUE(Key(kKeyTab, false, false, false, kEventKeyUp));
    EXPECT_FALSE(frame->GetSearchBox()->HasFocus());

    SetDialogButtonTexts("OK", "Yes", "No");
    (new MessageDialog("text", "title", false))->ShowModal(frame->GetRoot(), nullptr);
    ASSERT_TRUE(frame->GetRoot()->HasModalOverlay());
    // Ctrl+T is a key of the window and Ctrl+S comes from a menu item. Both have to be stopped,
    // which the tab count and the empty list of choices show separately.
    Key(kKeyA + ('T' - 'A'), true);
    Key(18, true);
    EXPECT_EQ(frame->GetTabs().size(), 3u) << "under a modal dialog the keys are ignored";
    EXPECT_EQ(choices.size(), 0u);
}

TEST_F(MainFrameMenusTest, ADoubleClickWithoutTheFlagArrivesAsARelease) {
    Event click(kEventDoubleClick, nullptr);
    click.x = 5;
    click.y = 300;
    frame->ProcessFrameEvent(click);
    // The frame rewrites the event it is handed, so the changed type is read back from the same
    // object.
    EXPECT_EQ(click.type, kEventLeftUp);
}

TEST_F(MainFrameMenusTest, NewAsksForTheFileAndItsFirstSaveGivesPathAndTitle) {
    // With the note hidden by this setting the chooser comes at once, and no dialog has to be
    // closed first.
    settings.SetBool(L"General/HideNewGameInfo", true);
    // The answer is still empty, so the chooser counts as cancelled and neither a path nor a
    // continuation may follow.
    frame->NewGame(false, false, [] { ADD_FAILURE() << "a cancelled chooser ends the chain"; });
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].title, "New project");
    EXPECT_EQ(choices[0].filter, "KED files (*.ked)|*.ked|KEB files (*.keb)|*.keb");
    EXPECT_TRUE(frame->ProjectFilePath().IsEmpty());

    // From here on the chooser replies with a file in the test's folder. The checks follow
    // directly after the call, so the save and the continuation have to be finished when NewGame
    // returns.
    answer = Path("fresh.ked");
    int continued = 0;
    frame->NewGame(false, false, [&] { ++continued; });
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(fs::exists(dir / "fresh.ked"));
    EXPECT_EQ(frame->ProjectFilePath(), answer);
    EXPECT_NE(frame->GetTitleText().find("fresh"), std::string::npos) << frame->GetTitleText();
    ASSERT_FALSE(LastOpenedFiles(settings).empty());
    // The list of recent files starts with the newest.
    EXPECT_EQ(LastOpenedFiles(settings)[0], answer);
    EXPECT_FALSE(frame->GetNextSequencePath().IsEmpty());

    // A failed first save: the empty game must not go to the old file.
    answer = Path("missing/other.ked");
    frame->NewGame(false, false, [&] { ++continued; });
    EXPECT_EQ(continued, 2) << "the continuation runs after a failed save too";
    EXPECT_TRUE(frame->ProjectFilePath().IsEmpty());
    EXPECT_TRUE(frame->GetTitleText().empty());
}

TEST_F(MainFrameMenusTest, TheNoteComesFirstAndUnsavedChangesAreAskedFor) {
    answer = Path("noted.ked");
    std::vector<bool> notedTemplates;
    // The flag passed in says whether the new game comes from a template. Recording it shows both
    // what the note was told and how often one was made.
    SetNewGameNoteMaker([&notedTemplates](bool fromTemplate) {
        notedTemplates.push_back(fromTemplate);
        return new MessageDialog("note", "note", false);
    });
    // No setting hides the note here, so it opens before the chooser. The continuation may be
    // null, as in the other calls of this test.
    frame->NewGame(false, false, nullptr);
    Dialog* note = TopDialog();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(choices.empty()) << "the chooser waits for the note";
    note->Close(0);
    EXPECT_EQ(choices.size(), 1u) << "closing the note goes on to the chooser";

    // The open project's changes: asked for once, a cancel stops it.
    data.SetModified(true);
    // The second argument asks for the check of unsaved changes, which the other calls leave out.
    // The question has to come before the chooser, so the number of choices stays at 1.
    frame->NewGame(false, true, nullptr);
    Dialog* question = TopDialog();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetTitle(), "Unsaved changes");
    EXPECT_EQ(choices.size(), 1u);
    question->Close(0);

    // The template's note is told it is one, so that it says what it makes.
    data.SetModified(false);
    // With an empty answer the chooser that follows the template's note is cancelled, so no
    // project is made from a template here.
    answer = wxString();
    frame->NewGame(true, false, nullptr);
    ASSERT_NE(TopDialog(), nullptr);
    TopDialog()->Close(0);
    // Three calls of NewGame leave two entries: the middle one ended at the question about unsaved
    // changes and never reached the note.
    EXPECT_EQ(notedTemplates, (std::vector<bool>{false, true}));
}

} // namespace
