// The File menu's team-file commands over a copy of the demo, with the work
// done at once (no worker) and a file question that answers from a list:
// the export's marking, revision and copy, its refusals, and the import's
// checks before the merge dialog, which stands in as a recorder here.

#include "application/GuiLanguageTable.h"
#include "application/MainFrame.h"
#include "application/ProjectJobs.h"
#include "application/TeamFiles.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "files/ProjectFiles.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/UiScale.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The demo is found from the data folder given at build time. Tests copy it and work on the copy,
// because exports and imports save the project.
const fs::path kDemo = fs::path(TES_EDITOR_DATA) / ".." / "demo" / "game.ked";

// Reads the file unchanged in binary mode, for comparing it before and after a command. A file
// that cannot be opened gives an empty string.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Walks depth first and takes a component's own text before its children's, so the texts come in
// the order of the component tree. ExpectMessage relies on this when it takes the first label as
// the message.
void CollectTexts(Component& c, std::vector<std::string>& texts) {
    if (auto* label = dynamic_cast<Label*>(&c)) texts.push_back(label->GetText());
    if (auto* container = dynamic_cast<Container*>(&c))
        for (Component* child : container->GetChildren())
            CollectTexts(*child, texts);
}

// What the import command would have handed to the merge dialog.
struct ImportStart {
    TTessarline* master;
    std::string path;
};

// Runs the real main frame against a project in a temporary folder. The file question and the
// merge dialog are replaced by functions that record each call in choices and imports and answer
// at once, so a command is finished when its click handler returns.
class TeamFileCommands : public ::testing::Test {
protected:
    TMainFrame* frame = nullptr;
    // Optional because the settings file lies in the temporary folder, whose path is not known
    // before SetUp.
    std::optional<TConfigFile> settings;
    TTessarlineGame data;
    fs::path folder;
    // Taken when the fixture is built, before a test can change the current directory; TearDown
    // goes back to it.
    fs::path cwd = fs::current_path();
    std::vector<FileChoice> choices;
    // What the file questions answer, in turn; none left: cancelled.
    std::deque<std::string> answers;
    std::vector<ImportStart> imports;

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        InstallProjectFormatHooks();
        // The process id keeps test programs running at the same time apart, and the folder is
        // emptied first in case an earlier run with the same id left something behind.
        folder = fs::temp_directory_path() / ("h-team-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "project");
        fs::copy_file(kDemo, folder / "project" / "game.ked");
        settings.emplace(wxString::FromStdString((folder / "teseditor.ini").string()), false);
        // The editor keeps a pointer to these settings and to the project below, so both are set
        // before the frame is made and taken back in TearDown.
        SetEditorSettings(&*settings);
        SetTessarline(&data);
        SetUiScale(1.0f);
        SetFileChooser(
            [this](BaseContainer*, const FileChoice& choice, std::function<void(const wxString&)> chosen) {
                choices.push_back(choice);
                // Returning without calling chosen is how a cancelled question looks to the
                // command.
                if (answers.empty()) return;
                // The answer is copied and removed from the list before chosen runs, because
                // chosen may ask the next question at once. An export of an unsaved project does
                // so, and its Save As must find the second answer at the front.
                const std::string answer = answers.front();
                answers.pop_front();
                chosen(wxString::FromStdString(answer));
            });
        SetTeamImportStarter(
            [this](BaseContainer*, TTessarline* master, const wxString& path, std::function<void()> closed) {
                imports.push_back({master, path.ToUtf8()});
                // Reports the dialog as closed straight away, so the import command runs to its
                // end.
                closed();
            });
        frame = new TMainFrame;
        ASSERT_TRUE(frame->IsOpen()) << SDL_GetError();
        frame->InitUserInterface();
        frame->OnFrame();
        // Whatever building the interface did to the flag, each test starts with an unmodified
        // project.
        data.SetModified(false);
    }

    // Takes things down in reverse: the frame goes before the GL context, and the context before
    // SDL. The two replaced functions capture this fixture and the settings and project are its
    // members, so all four are unset before it goes away.
    void TearDown() override {
        frame->ReleaseContent();
        delete frame;
        SDL_GL_DeleteContext(MainGlContext());
        MainGlContext() = nullptr;
        SetTeamImportStarter(nullptr);
        SetFileChooser(nullptr);
        SetTessarline(nullptr);
        SetEditorSettings(nullptr);
        SDL_Quit();
        // Some tests end inside the temporary folder; leave it before it is deleted.
        fs::current_path(cwd);
        fs::remove_all(folder);
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }
    std::string Master() const { return Path("project/game.ked"); }

    void LoadDemo() {
        int calls = 0;
        // The callback must have run exactly once by the time LoadGame returns, since the tests go
        // on with the loaded project directly.
        frame->LoadGame(wxString::FromStdString(Master()), [&](bool ok) {
            ++calls;
            EXPECT_TRUE(ok);
        });
        ASSERT_EQ(calls, 1);
    }

    Dialog* TopDialog() const {
        // The last overlay lies on top, so the list is read backwards, passing over overlays that
        // are not dialogs.
        const auto& overlays = frame->GetRoot()->GetOverlays();
        for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
            if (auto* dialog = dynamic_cast<Dialog*>(*it)) return dialog;
        return nullptr;
    }
    // The title and texts of the box on top, which is closed.
    std::vector<std::string> TakeMessage() {
        std::vector<std::string> texts;
        Dialog* dialog = TopDialog();
        // Without a dialog the list stays empty, and the size check in ExpectMessage then fails
        // with the awaited key.
        if (dialog == nullptr) return texts;
        texts.push_back(dialog->GetTitle());
        CollectTexts(*dialog, texts);
        // Removed only after its title and labels were copied. Removing it also lets the next
        // message of the same test be found on top.
        frame->GetRoot()->RemoveOverlay(dialog);
        return texts;
    }
    // Both arguments are language keys and are translated before comparing, so the check holds in
    // whatever language is loaded. Index 0 is the title, index 1 the first label found.
    void ExpectMessage(const char* text, const char* title) {
        const std::vector<std::string> texts = TakeMessage();
        ASSERT_GE(texts.size(), 2u) << text;
        EXPECT_EQ(texts[0], TranslateText(title));
        EXPECT_EQ(texts[1], TranslateText(text));
    }

    // The team file as a project of its own.
    static std::unique_ptr<TTessarlineGame> Open(const std::string& path) {
        // Loaded into a root of its own, so reading a file back leaves the open project in data
        // untouched.
        auto root = std::make_unique<TTessarlineGame>();
        EXPECT_TRUE(LoadProject(root.get(), wxString::FromStdString(path), wxString(), 0, 2, nullptr, nullptr,
                                nullptr))
            << path;
        return root;
    }
};

TEST_F(TeamFileCommands, ExportMakesTheProjectTheMasterAndWritesATeamCopyEachTime) {
    LoadDemo();
    // The demo must not be a master yet, or the change to type 0 checked below would prove
    // nothing.
    ASSERT_NE(data.GetProjectType(), 0);
    ASSERT_LE(data.GetRevision(), 0) << "a revision of 0 or below becomes 1";
    // The first round takes the revision from 0 or below to 1, the second from 1 to 2, so the
    // round number is also the expected revision. The second round also shows that a project
    // already marked as master can export again.
    for (int32_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const std::string copy = Path("team" + std::to_string(round) + ".ked");
        answers = {copy};
        choices.clear();
        frame->OnMExportteamfileClick();
        ASSERT_EQ(choices.size(), 1u);
        EXPECT_EQ(choices[0].title, TranslateText("#ExportTeamFileDlg"));
        EXPECT_EQ(choices[0].filter, "KED files (*.ked)|*.ked");
        EXPECT_TRUE(choices[0].save);
        EXPECT_TRUE(choices[0].startPath.IsEmpty());
        // No dialog on top means no failure was reported.
        EXPECT_EQ(TopDialog(), nullptr);
        EXPECT_EQ(data.GetProjectType(), 0);
        EXPECT_EQ(data.GetRevision(), round);
        EXPECT_NE(frame->GetTitleText().find(" [master]"), std::string::npos) << frame->GetTitleText();
        // Both files are read back from disk: master and copy carry the same revision and differ
        // in the type, 0 for the master and 1 for the team copy.
        std::unique_ptr<TTessarlineGame> saved = Open(Master());
        EXPECT_EQ(saved->GetProjectType(), 0);
        EXPECT_EQ(saved->GetRevision(), round);
        std::unique_ptr<TTessarlineGame> team = Open(copy);
        EXPECT_EQ(team->GetProjectType(), 1);
        EXPECT_EQ(team->GetRevision(), round);
    }
    // The current directory is now the project's own folder, not the folder the copies went to.
    EXPECT_EQ(fs::current_path(), folder / "project");
}

TEST_F(TeamFileCommands, ACancelledExportLeavesTheProjectMasterWithItsRevision) {
    LoadDemo();
    const int32_t revision = data.GetRevision();
    // With no answer listed the question counts as cancelled. The project is marked as master by
    // then, while the revision goes up only once a path is chosen.
    frame->OnMExportteamfileClick();
    EXPECT_EQ(choices.size(), 1u);
    EXPECT_EQ(data.GetProjectType(), 0);
    EXPECT_EQ(data.GetRevision(), revision);
}

TEST_F(TeamFileCommands, ATeamFileCannotHandOutTeamFiles) {
    LoadDemo();
    // Type 1 is what an exported copy carries. The refusal comes before the file question, so
    // choices stays empty.
    data.SetProjectType(1);
    frame->OnMExportteamfileClick();
    EXPECT_TRUE(choices.empty());
    ExpectMessage("#MsgExportTeamFileFailed", "#TitleExportTeamFileFailed");
    EXPECT_EQ(data.GetProjectType(), 1);
}

// Written over the master's own file, the copy would replace the master; a
// copy that cannot be written is told, not passed over.
TEST_F(TeamFileCommands, ACopyOverTheMasterOrOneThatCannotBeWrittenIsReported) {
    LoadDemo();
    const std::string before = Bytes(Master());
    const int32_t revision = data.GetRevision();
    // Written differently from the master's path but naming the same file, so comparing the two
    // texts alone would not notice the clash.
    answers = {Path("project/./game.ked")};
    frame->OnMExportteamfileClick();
    ExpectMessage("#MsgExportTeamFileFailed", "#TitleExportTeamFileFailed");
    EXPECT_EQ(Bytes(Master()), before) << "nothing was saved";
    EXPECT_EQ(data.GetRevision(), revision);

    // Here the master is saved first and only the copy fails. The command does not create the
    // missing folder for it.
    answers = {Path("missing/folder/team.ked")};
    frame->OnMExportteamfileClick();
    ExpectMessage("#MsgExportTeamFileFailed", "#TitleExportTeamFileFailed");
    EXPECT_EQ(Open(Master())->GetProjectType(), 0) << "the master itself was saved";
    EXPECT_FALSE(fs::exists(Path("missing")));
}

TEST_F(TeamFileCommands, ANeverSavedProjectIsSavedAsFirstAndNotUnderTheCopysName) {
    // No demo is loaded, so the project has no file yet. The first answer goes to the export
    // question and the second to the Save As that follows it.
    answers = {Path("team.ked"), Path("master.ked")};
    frame->OnMExportteamfileClick();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[1].title, TranslateText("#SaveGameDlg")) << "Save As for the master";
    EXPECT_EQ(Open(Path("master.ked"))->GetProjectType(), 0);
    EXPECT_EQ(Open(Path("team.ked"))->GetProjectType(), 1);
    EXPECT_EQ(TopDialog(), nullptr);
}

TEST_F(TeamFileCommands, AMasterSavedAsUnderTheCopysNameGetsNoCopyOverIt) {
    // When the first path is chosen there is no master file to compare it with. The clash appears
    // only after Save As, so the paths have to be compared after that as well; the type 0 read
    // back shows that no copy replaced the master.
    answers = {Path("same.ked"), Path("same.ked")};
    frame->OnMExportteamfileClick();
    ASSERT_EQ(choices.size(), 2u);
    ExpectMessage("#MsgExportTeamFileFailed", "#TitleExportTeamFileFailed");
    EXPECT_EQ(Open(Path("same.ked"))->GetProjectType(), 0) << "the file is the master";
}

TEST_F(TeamFileCommands, ImportWantsAMasterAndSavesItsChangesFirst) {
    LoadDemo();
    // The demo as loaded is neither master nor team copy, and it is refused just as type 1 is
    // below, before a file is asked for.
    frame->OnMImportteamfileClick();
    ExpectMessage("#MsgImportTeamFileNoMaster", "#TitleImportTeamFileFailed");
    EXPECT_TRUE(choices.empty());

    data.SetProjectType(1);
    frame->OnMImportteamfileClick();
    ExpectMessage("#MsgImportTeamFileNoMaster", "#TitleImportTeamFileFailed");

    data.SetProjectType(0);
    const std::string before = Bytes(Master());
    // This file does not exist. The recorder only notes the path, so the test covers the command
    // up to the start of the merge.
    answers = {Path("team.ked")};
    frame->OnMImportteamfileClick();
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].title, TranslateText("#ImportTeamFileDlg"));
    EXPECT_EQ(choices[0].filter, TranslateText("#KedFileWildcard"));
    EXPECT_FALSE(choices[0].save);
    ASSERT_EQ(imports.size(), 1u);
    EXPECT_EQ(imports[0].master, &data);
    EXPECT_EQ(imports[0].path, Path("team.ked"));
    EXPECT_EQ(Bytes(Master()), before) << "no changes: no save";

    // The same import with changes pending: the project is saved first, which clears the flag, and
    // then the merge starts.
    data.SetModified(true);
    answers = {Path("team.ked")};
    frame->OnMImportteamfileClick();
    EXPECT_EQ(imports.size(), 2u);
    EXPECT_FALSE(data.IsModified());
    EXPECT_EQ(Open(Master())->GetProjectType(), 0) << "saved before the merge";
}

TEST_F(TeamFileCommands, AMasterThatCannotBeSavedIsNotMerged) {
    LoadDemo();
    ASSERT_TRUE(data.MarkTeamMain());
    data.SetModified(true);
    fs::remove_all(folder / "project");
    // A folder that is not empty stands where the project file should be, so the save can neither
    // open it for writing nor replace it with a file.
    fs::create_directories(folder / "project" / "game.ked" / "inside");
    answers = {Path("team.ked")};
    frame->OnMImportteamfileClick();
    ExpectMessage("#MsgImportTeamFileSaveFailed", "#TitleImportTeamFileFailed");
    EXPECT_TRUE(imports.empty());
    // The project's folder was deleted above and may still be the current directory, so go back to
    // an existing one.
    fs::current_path(cwd);
}

} // namespace

namespace {

// A copy in another folder carries the project's plug-ins beside it; one
// beside the master leaves them where they are.
TEST(TeamCopy, ACopyElsewhereTakesThePluginsAlong) {
    InstallProjectFormatHooks();
    const fs::path folder = fs::temp_directory_path() / ("h-team-plugins-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "master" / "plugins" / "Greeter");
    fs::create_directories(folder / "member");
    fs::copy_file(kDemo, folder / "master" / "game.ked");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the copy is made.
    std::ofstream(folder / "master" / "plugins" / "Greeter" / "editor.lua") << "-- greets";
    ASSERT_TRUE(WriteTeamCopy(wxString::FromStdString((folder / "master" / "game.ked").string()),
                              wxString::FromStdString((folder / "member" / "team.ked").string())));
    EXPECT_TRUE(fs::exists(folder / "member" / "team.ked"));
    std::ifstream carried(folder / "member" / "plugins" / "Greeter" / "editor.lua");
    std::string text;
    std::getline(carried, text);
    EXPECT_EQ(text, "-- greets");
    // Now source and target folder are the same, so copying the plug-ins onto themselves must not
    // lose them.
    ASSERT_TRUE(WriteTeamCopy(wxString::FromStdString((folder / "master" / "game.ked").string()),
                              wxString::FromStdString((folder / "master" / "team.ked").string())));
    EXPECT_TRUE(fs::exists(folder / "master" / "plugins" / "Greeter" / "editor.lua"));
    fs::remove_all(folder);
}

TEST(TeamCopy, AMasterThatDoesNotLoadGivesNoCopy) {
    InstallProjectFormatHooks();
    const fs::path folder = fs::temp_directory_path() / ("h-team-copy-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The text is no project, so loading fails. The copy must not leave a target file behind in
    // that case.
    std::ofstream(folder / "broken.ked") << "no project";
    EXPECT_FALSE(WriteTeamCopy(wxString::FromStdString((folder / "broken.ked").string()),
                               wxString::FromStdString((folder / "team.ked").string())));
    EXPECT_FALSE(fs::exists(folder / "team.ked"));
    fs::remove_all(folder);
}

} // namespace
