// The main frame's project life with the work done at once (no worker): the
// close question's three answers, loading a missing, a good and a broken
// file, saving to the current, a new and an unwritable path, the title, and
// the player started on the project with its arguments; the run tool bar,
// its drop-down and the scene run on a copy; the window buttons.

#include "application/DebugRuns.h"
#include "application/EditorSearchThreads.h"
#include "application/GameLoadedHook.h"
#include "application/GuiLanguageTable.h"
#include "application/MainFrame.h"
#include "application/MenuOverlayHandler.h"
#include "application/PathBoxDialog.h"
#include "application/ProjectJobs.h"
#include "application/RecentFiles.h"
#include "application/WindowTitle.h"
#include "application/WorkspacePages.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "files/ProjectFiles.h"
#include "lua/LuaRunners.h"
#include "platform/TConfigFile.h"
#include "platform/TUtf8String.h"
#include "platform/wxFileName.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ProgressDialog.h"
#include "ui/toolkit/UiScale.h"
#include "window/Toolbar.h"
#include "window/WindowList.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(TES_EDITOR_DATA) / ".." / "demo" / "game.ked";

// Empty when the read fails: a file of /proc whose process ends while it is
// read fails with ESRCH, which the stream buffer throws.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    try {
        return {std::istreambuf_iterator<char>(in), {}};
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

void CollectTexts(Component& c, std::vector<std::string>& texts) {
    if (auto* label = dynamic_cast<Label*>(&c)) texts.push_back(label->GetText());
    if (auto* button = dynamic_cast<Button*>(&c)) texts.push_back(button->GetLabel());
    if (auto* container = dynamic_cast<Container*>(&c))
        for (Component* child : container->GetChildren())
            CollectTexts(*child, texts);
}

Button* FindButton(Component& c, const std::string& text) {
    if (auto* button = dynamic_cast<Button*>(&c); button != nullptr && button->GetLabel() == text) return button;
    if (auto* container = dynamic_cast<Container*>(&c))
        for (Component* child : container->GetChildren())
            if (Button* found = FindButton(*child, text)) return found;
    return nullptr;
}

class ProjectLifecycleTest : public ::testing::Test {
protected:
    TMainFrame* frame = nullptr;
    std::optional<TConfigFile> settings;
    TTessarlineGame data;
    fs::path folder;
    fs::path cwd = fs::current_path();
    std::vector<FileChoice> choices;
    // What the file question answers; empty: it is cancelled.
    wxString answer;

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        InstallProjectFormatHooks();
        folder = fs::temp_directory_path() / ("h-life-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "project");
        fs::copy_file(kDemo, folder / "project" / "game.ked");
        settings.emplace(wxString::FromStdString((folder / "teseditor.ini").string()), false);
        SetEditorSettings(&*settings);
        SetTessarline(&data);
        SetUiScale(1.0f);
        SetFileChooser([this](BaseContainer*, const FileChoice& choice, std::function<void(const wxString&)> chosen) {
            choices.push_back(choice);
            if (answer.HasText()) chosen(answer);
        });
        frame = new TMainFrame;
        ASSERT_TRUE(frame->IsOpen()) << SDL_GetError();
        frame->InitUserInterface();
        frame->OnFrame();
        // The tests call the frame's project commands themselves, outside
        // the event loop's pass that holds the project gate; the reader
        // threads the frame started would read a project File > New is
        // freeing, and none of these tests asks them anything.
        StopEditorSearchThreads();
        data.SetModified(false);
    }

    void TearDown() override {
        frame->ReleaseContent();
        delete frame;
        SDL_GL_DeleteContext(MainGlContext());
        MainGlContext() = nullptr;
        SetFileChooser(nullptr);
        SetTessarline(nullptr);
        SetEditorSettings(nullptr);
        SDL_Quit();
        fs::current_path(cwd);
        fs::remove_all(folder);
    }

    wxString Path(const std::string& name) const { return wxString::FromStdString((folder / name).string()); }

    Dialog* TopDialog() const {
        const auto& overlays = frame->GetRoot()->GetOverlays();
        for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
            if (auto* dialog = dynamic_cast<Dialog*>(*it)) return dialog;
        return nullptr;
    }

    std::vector<std::string> TopTexts() const {
        std::vector<std::string> texts;
        if (Dialog* dialog = TopDialog()) {
            texts.push_back(dialog->GetTitle());
            CollectTexts(*dialog, texts);
        }
        return texts;
    }

    void CloseTop() {
        if (Dialog* dialog = TopDialog()) frame->GetRoot()->RemoveOverlay(dialog);
    }

    // Loads the copy of the demo and waits for nothing: the work runs at once.
    void LoadDemo() {
        int calls = 0;
        frame->LoadGame(Path("project//game.ked"), [&](bool ok) {
            ++calls;
            EXPECT_TRUE(ok);
        });
        ASSERT_EQ(calls, 1);
    }
};

TEST_F(ProjectLifecycleTest, TheCloseQuestionAsksOnlyWithChangesAndEachAnswerDoesItsPart) {
    std::vector<bool> results;
    frame->CanCloseGame([&](bool go) { results.push_back(go); });
    EXPECT_EQ(results, std::vector<bool>{true}) << "unmodified: no question";
    EXPECT_EQ(TopDialog(), nullptr);
    struct Case {
        const char* button;
        std::vector<bool> results;
        size_t saveAsQuestions;
    };
    // Yes always goes through Save As; cancelled there, the action is dropped.
    const Case cases[] = {{"#ButtonYes", {}, 1}, {"#ButtonNo", {true}, 0}, {"#Cancel", {false}, 0}};
    for (const Case& c : cases) {
        data.SetModified(true);
        results.clear();
        choices.clear();
        frame->CanCloseGame([&](bool go) { results.push_back(go); });
        Dialog* question = TopDialog();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->GetTitle(), TranslateText("#TitleCanCloseGame"));
        Button* button = FindButton(*question, TranslateText(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        for (auto& click : button->clickHandlers)
            click();
        EXPECT_EQ(results, c.results) << c.button;
        ASSERT_EQ(choices.size(), c.saveAsQuestions) << c.button;
        if (!choices.empty()) EXPECT_TRUE(choices[0].save);
        CloseTop();
    }
}

// A file that is not there, cut short or not a project at all: the box names
// the file and the reader's own reason, and the open project stays.
TEST_F(ProjectLifecycleTest, AFileThatCannotBeOpenedIsNamedWithItsReasonAndChangesNothing) {
    LoadDemo();
    const std::string whole = Bytes(folder / "project" / "game.ked");
    std::string noise(4000, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    struct Case {
        const char* name;
        std::optional<std::string> bytes; // none: no file
        const char* message;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.ked", std::nullopt, "#MsgFileNotExists", ""},
        {"cut.ked", whole.substr(0, 3000), "#MsgLoadFailed", "Failed to read buffer of project file. File is corrupt."},
        {"noise.ked", noise, "#MsgLoadFailed", "File is corrupt."},
    };
    const wxString path = frame->ProjectFilePath();
    const std::string title = frame->GetTitleText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / c.name;
        if (c.bytes) std::ofstream(file, std::ios::binary) << *c.bytes;
        std::vector<bool> results;
        frame->LoadGame(wxString::FromStdString(file.string()), [&](bool ok) { results.push_back(ok); });
        EXPECT_EQ(results, std::vector<bool>{false});
        const std::vector<std::string> texts = TopTexts();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[0], TranslateText("#TitleLoadFailed"));
        EXPECT_EQ(texts[1].rfind(TranslateText(c.message), 0), 0u) << texts[1];
        EXPECT_NE(texts[1].find(file.string()), std::string::npos) << texts[1];
        EXPECT_NE(texts[1].find(c.reason), std::string::npos) << texts[1];
        CloseTop();
        EXPECT_EQ(frame->ProjectFilePath(), path);
        EXPECT_EQ(frame->GetTitleText(), title);
        EXPECT_EQ(fs::current_path(), folder / "project");
    }
}

// The plug-ins load once the opened project has drawn its first frame; only
// a failure among them shows its box, which names each failed plug-in and
// why, and the project stays open either way.
TEST_F(ProjectLifecycleTest, PluginsThatFailToLoadAreReportedInABoxAfterTheFirstFrame) {
    const struct {
        const char* name;
        std::optional<std::string> failed;
        const char* text;
    } cases[] = {
        {"loaded", std::nullopt, nullptr},
        {"two failed", "Greeter: config.ini is missing/incomplete\nMover: main class not found",
         "One or more plugins have failed to load.\n\nGreeter: config.ini is missing/incomplete\n"
         "Mover: main class not found"},
        {"failed without a cause", "", "One or more plugins have failed to load."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> asked;
        SetPluginsLoadHook([&](const wxString& projectPath) {
            asked.push_back(projectPath.ToUtf8());
            return c.failed;
        });
        LoadDemo();
        EXPECT_TRUE(asked.empty()) << "before the first frame";
        GetWindowList()->RunPass();
        SetPluginsLoadHook(nullptr);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(fs::path(asked[0]), folder / "project" / "game.ked");
        const std::vector<std::string> texts = TopTexts();
        if (c.text == nullptr) {
            EXPECT_TRUE(texts.empty()) << texts[0];
        } else {
            ASSERT_GE(texts.size(), 2u);
            EXPECT_EQ(texts[0], TranslateText("#TitlePluginsFailed"));
            EXPECT_NE(texts[0], TranslateText("#TitleLoadFailed")) << "the project did open";
            EXPECT_EQ(texts[1], c.text);
        }
        CloseTop();
        EXPECT_EQ(fs::path(frame->ProjectFilePath().ToUtf8()), folder / "project" / "game.ked");
    }
}

TEST_F(ProjectLifecycleTest, ALoadNormalisesThePathAndSetsTitleRecentFilesAndFolder) {
    LoadDemo();
    const std::string expected = (folder / "project" / "game.ked").string();
    EXPECT_EQ(frame->ProjectFilePath().ToUtf8(), expected);
    EXPECT_EQ(frame->GetTitleText(), expected) << "an ordinary project, unmodified";
    EXPECT_EQ(LastOpenedFiles(*settings).at(0).ToUtf8(), expected);
    EXPECT_EQ(fs::current_path(), folder / "project");
    EXPECT_EQ(frame->GetNextSequencePath().ToUtf8(), (folder / "project" / "game0001.ked").string());
    EXPECT_FALSE(data.IsModified());
}

TEST_F(ProjectLifecycleTest, AFailedLoadKeepsTheEditedProjectAndASaveWritesItToItsOwnPath) {
    LoadDemo();
    const fs::path own = folder / "project" / "game.ked";
    ASSERT_TRUE(data.GetGameObject().SetStringUtf8(xn::GameGameName, TUtf8String::FromCStr("Edited Demo"),
                                                   kSetAlways));
    data.SetModified(true);
    frame->RefreshTitle();
    ASSERT_EQ(frame->GetTitleText().back(), '*');
    const std::string whole = Bytes(own);
    const fs::path broken = folder / "broken.ked";
    {
        std::ofstream out(broken, std::ios::binary);
        out << whole.substr(0, whole.size() / 2);
    }
    const std::string damaged = Bytes(broken);
    std::vector<bool> results;
    frame->LoadGame(wxString::FromStdString(broken.string()), [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false});
    const std::vector<std::string> texts = TopTexts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1].rfind(TranslateText("#MsgLoadFailed"), 0), 0u) << texts[1];
    CloseTop();
    EXPECT_EQ(frame->ProjectFilePath().ToUtf8(), own.string());
    EXPECT_EQ(frame->GetTitleText().back(), '*');
    EXPECT_TRUE(data.IsModified());
    EXPECT_EQ(fs::current_path(), folder / "project");
    EXPECT_STREQ(data.GetGameObject().GetString(xn::GameGameName).c_str(), "Edited Demo");
    results.clear();
    frame->SaveCurrentGame([&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(choices.empty()) << "a saved project saves without a question";
    EXPECT_EQ(Bytes(broken), damaged);
    EXPECT_TRUE(fs::exists(folder / "project" / "game.ked.bak"));
    TTessarlineGame check;
    ASSERT_TRUE(LoadProject(&check, wxString::FromStdString(own.string()), wxString(), 0, 2, nullptr, nullptr,
                            nullptr));
    EXPECT_STREQ(check.GetGameObject().GetString(xn::GameGameName).c_str(), "Edited Demo");
    EXPECT_EQ(frame->GetTitleText(), own.string());
}

TEST_F(ProjectLifecycleTest, SaveAsksForANameOnceNeverSavedAndAFailedSaveChangesNothing) {
    std::vector<bool> results;
    frame->SaveCurrentGame([&](bool ok) { results.push_back(ok); });
    ASSERT_EQ(choices.size(), 1u) << "never saved: Save As asks";
    EXPECT_TRUE(choices[0].save);
    EXPECT_TRUE(results.empty()) << "cancelled: nothing follows";
    LoadDemo();
    const wxString path = frame->ProjectFilePath();
    const std::string title = frame->GetTitleText();
    frame->SaveGame(Path("no such folder/x.ked"), [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false});
    const std::vector<std::string> texts = TopTexts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], TranslateText("#TitleSaveFailed"));
    EXPECT_EQ(texts[1], TranslateText("#MsgSaveFailed"));
    CloseTop();
    EXPECT_EQ(frame->ProjectFilePath(), path);
    EXPECT_EQ(frame->GetTitleText(), title);
    answer = Path("copy.ked");
    results.clear();
    frame->SaveGameAs([&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(frame->ProjectFilePath(), answer);
    EXPECT_EQ(LastOpenedFiles(*settings).at(0), answer);
    EXPECT_TRUE(fs::exists(folder / "copy.ked"));
    results.clear();
    frame->SaveGameAsSequence([&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(fs::exists(folder / "copy0001.ked"));
    EXPECT_EQ(frame->GetNextSequencePath(), Path("copy0002.ked"));
}

// After File > New the project's own folder is the one its files are taken
// relative to (a picture there was refused as outside the project while the
// folder stayed the one loaded before), and a save into another folder moves
// there too; a file outside the folder stays outside. Saving the new project
// again unchanged writes the same bytes: the first save already holds the
// names the interface classes show.
TEST_F(ProjectLifecycleTest, ANewProjectAndASaveElsewhereTakeTheirFilesFromTheirOwnFolder) {
    LoadDemo();
    fs::create_directories(folder / "fresh");
    answer = wxString::FromStdString((folder / "fresh" / "new.ked").string());
    bool made = false;
    frame->NewGame(false, true, [&] { made = true; });
    ASSERT_TRUE(made);
    EXPECT_EQ(frame->ProjectFilePath(), answer);
    EXPECT_EQ(fs::current_path(), folder / "fresh");
    const std::string first = Bytes(folder / "fresh" / "new.ked");
    EXPECT_EQ(first.find("<InterfaceClass name=\"\""), std::string::npos) << "the classes are named";
    TEditorStartHooks hooks;
    hooks.projectFilePath = [this] { return frame->ProjectFilePath(); };
    std::vector<std::string> refusals;
    hooks.showMessage = [&](const std::string& text, const std::string&) { refusals.push_back(text); };
    SetEditorStartHooks(hooks);
    // A background, a sound and an animation frame, as the path controls take them.
    for (const char* file : {"gfx/room.png", "sfx/step.ogg", "gfx/walk/frame1.png"}) {
        wxString path = wxString::FromStdString((folder / "fresh" / file).string());
        wxFileName::MakeRelativeToCwd(path);
        EXPECT_EQ(path.ToUtf8(), file);
        EXPECT_TRUE(CheckProjectRelativePath(path)) << file;
    }
    wxString outside = wxString::FromStdString((folder / "project" / "room.png").string());
    wxFileName::MakeRelativeToCwd(outside);
    EXPECT_FALSE(CheckProjectRelativePath(outside)) << outside.ToUtf8();
    EXPECT_EQ(refusals.size(), 1u) << "the file outside is refused with its message";
    SetEditorStartHooks({});
    std::vector<bool> results;
    frame->SaveCurrentGame([&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(Bytes(folder / "fresh" / "new.ked"), first) << "saved again unchanged";
    fs::create_directories(folder / "elsewhere");
    answer = wxString::FromStdString((folder / "elsewhere" / "moved.ked").string());
    frame->SaveGameAs([&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_EQ(fs::current_path(), folder / "elsewhere");
}

TEST_F(ProjectLifecycleTest, OpeningTheShownWorkspaceAgainReplacesItsPageWhole) {
    // The Load command's continuation opens the Game page even when it shows.
    SetWorkspacePageFactory([](int32_t, ShowObjectsFunction&) -> Component* { return new Container(""); });
    frame->SwitchWorkspace(-1);
    frame->OnFrame();
    frame->SwitchWorkspace(-1);
    frame->GetRoot()->SetNeedsLayout();
    frame->OnFrame();
    SetWorkspacePageFactory(nullptr);
}

TEST_F(ProjectLifecycleTest, WhileAJobHoldsTheRootNoShortcutOrCommandRuns) {
    // Ctrl+S comes from the English text of the Save entry.
    struct English {
        English() { LoadLanguageFile(TES_EDITOR_DATA "/xml/language.2.english.xml"); }
        ~English() { GuiTexts().Clear(); }
    } english;
    frame->ReloadSkin();
    LoadDemo();
    std::vector<LoadSaveJob> jobs;
    SetLoadSaveJobStarter([&](LoadSaveJob job) { jobs.push_back(std::move(job)); });
    Event save(kEventKeyDown, nullptr);
    save.ctrl = true;
    save.key = kKeyA + ('s' - 'a');
    frame->ProcessFrameEvent(save);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(frame->IsJobRunning());
    EXPECT_TRUE(IsDataRootBusy());
    // Keys, a second save and a load wait for the job.
    frame->ProcessFrameEvent(save);
    frame->SaveCurrentGame(nullptr);
    frame->LoadGame(frame->ProjectFilePath(), nullptr);
    EXPECT_EQ(jobs.size(), 1u);
    jobs[0].workDone();
    EXPECT_FALSE(IsDataRootBusy());
    jobs[0].done(true);
    EXPECT_FALSE(frame->IsJobRunning());
    frame->ProcessFrameEvent(save);
    EXPECT_EQ(jobs.size(), 2u);
    jobs[1].workDone();
    jobs[1].done(false);
    SetLoadSaveJobStarter(nullptr);
    CloseTop();
}

TEST(WindowTitle, PathTypeAndChangesMakeTheTitle) {
    struct Case {
        int32_t type;
        bool modified;
        bool fits;
        const char* title;
    };
    const Case cases[] = {
        {0, false, true, "/games/adv.ked [master]"}, {1, false, true, "/games/adv.ked [team]"},
        {2, true, true, "/games/adv.ked*"},          {-1, false, true, "/games/adv.ked"},
        {1, true, false, "adv.ked [team]*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeWindowTitle(wxString(L"/games//adv.ked"), c.type, c.modified,
                                     [&](const std::string&) { return c.fits; }),
                  c.title);
}

TEST_F(ProjectLifecycleTest, ARunStartsThePlayerOnTheProjectAndAMissingPlayerIsReported) {
    LoadDemo();
    const fs::path editor = folder / "my editor";
    fs::create_directories(editor);
    SetEditorBasePath(wxString::FromStdString(editor.string()));
    frame->RunGame();
    EXPECT_EQ(frame->lastRunArguments.front(), (editor / "tesplayer").string());
    std::vector<std::string> texts = TopTexts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], TranslateText("#TitleRunFailed"));
    EXPECT_EQ(texts[1].rfind(TranslateText("#MsgRunFailed"), 0), 0u) << texts[1];
    CloseTop();
    const fs::path record = folder / "args.txt";
    {
        std::ofstream script(editor / "tesplayer");
        script << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" << record.string() << ".tmp' && mv '"
               << record.string() << ".tmp' '" << record.string() << "'\n";
    }
    ::chmod((editor / "tesplayer").c_str(), 0755);
    frame->ExtraPlayerOptions = "-deb 127.0.0.1:40001 -prof frame ";
    frame->RunGame();
    EXPECT_EQ(TopDialog(), nullptr) << "a run that started shows nothing";
    std::string text;
    for (int i = 0; i < 250 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        text = Bytes(record);
    }
    EXPECT_EQ(text, "[-w]\n[-deb]\n[127.0.0.1:40001]\n[-prof]\n[frame]\n[" + frame->ProjectFilePath().ToUtf8() + "]\n");
    fs::remove(record);
    frame->RunGame();
    EXPECT_EQ(frame->lastRunArguments.size(), 3u) << "the profiler's options were for one run";
    // The run's script writes its record on its own time: waiting for it
    // keeps it from racing the folder's removal after the test.
    for (int i = 0; i < 250 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SetEditorBasePath(wxString(L"/"));
}

// A debug run's player connects to the port this editor listens on; while
// it runs, or while the debugger cannot listen, F5 starts no other.
TEST_F(ProjectLifecycleTest, ADebugRunNamesTheEditorsPortAndOnlyOneRunsAtATime) {
    LoadDemo();
    const fs::path editor = folder / "debug editor";
    fs::create_directories(editor);
    SetEditorBasePath(wxString::FromStdString(editor.string()));
    const fs::path started = folder / "started.txt";
    const fs::path release = folder / "release.txt";
    {
        std::ofstream script(editor / "tesplayer");
        script << "#!/bin/sh\necho started > '" << started.string() << "'\nwhile [ ! -e '" << release.string()
               << "' ]; do sleep 0.05; done\n";
    }
    ::chmod((editor / "tesplayer").c_str(), 0755);
    DebugListening() = TDebugListening{0, "Address already in use"};
    frame->lastRunArguments.clear();
    frame->RunDebugGame();
    EXPECT_TRUE(frame->lastRunArguments.empty()) << "no player without a debugger";
    EXPECT_EQ(frame->GetStatusBar()->GetText(), "The debugger could not start: Address already in use");

    DebugListening() = TDebugListening{40123, ""};
    frame->ExtraPlayerOptions = "-prof frame ";
    frame->RunDebugGame();
    ASSERT_GE(frame->lastRunArguments.size(), 2u);
    EXPECT_EQ(frame->lastRunArguments[frame->lastRunArguments.size() - 2], "-deb");
    EXPECT_EQ(frame->lastRunArguments.back(), "127.0.0.1:40123");
    for (int i = 0; i < 250 && !fs::exists(started); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::vector<std::string> first = frame->lastRunArguments;
    frame->ExtraPlayerOptions = "-prof frame ";
    frame->RunDebugGame();
    EXPECT_EQ(frame->lastRunArguments, first) << "the second run started nothing";
    EXPECT_EQ(frame->GetStatusBar()->GetText(),
              "A player is already running under the debugger: stop it with Shift+F5 first");
    EXPECT_TRUE(frame->ExtraPlayerOptions.empty()) << "the refused run's options were for it alone";
    // The player ends without having connected: the row says so, and the
    // next run may start.
    TMainFrame* const shown = MainFrame();
    MainFrame() = frame;
    std::ofstream(release.string()) << "go";
    for (int i = 0; i < 250 && DebugRun().player != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        GetWindowList()->RunPass();
    }
    EXPECT_EQ(DebugRun().player, 0);
    EXPECT_EQ(frame->GetStatusBar()->GetText(),
              "The debugger could not start: the player ended before it connected to 127.0.0.1:40123");
    MainFrame() = shown;
    DebugListening() = TDebugListening();
    SetEditorBasePath(wxString(L"/"));
}

TEST(TemporarySceneRunPath, TheCopyIsNamedAfterTheProjectBesideIt) {
    struct Case {
        const char* project;
        const char* copy;
    };
    const Case cases[] = {
        {"/home/user/adv.ked", "/home/user/_tmp_adv.keb"},
        {"/home/user/adv.keb", "/home/user/_tmp_adv.keb"},
        {"/home//user\\adv.xml", "/home/user/_tmp_adv.keb"},
        {"/games/v1.2/adv.final.ked", "/games/v1.2/_tmp_adv.final.keb"},
        {"adv", "_tmp_adv.keb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemporarySceneRunPath(wxString::FromCStr(c.project)).ToUtf8(), c.copy) << c.project;
}

TEST_F(ProjectLifecycleTest, ASceneRunWithoutSavingWritesACopyAndLeavesTheProjectAsItWas) {
    LoadDemo();
    const fs::path project = folder / "project" / "game.ked";
    const std::string before = Bytes(project);
    const std::string title = frame->GetTitleText();
    data.GetGameObject().SetName(TUtf8String::FromCStr("Edited"));
    data.SetModified(true);
    SetEditorBasePath(wxString::FromStdString((folder / "no player").string()));
    frame->RunSceneWithoutSave();
    const fs::path copy = folder / "project" / "_tmp_game.keb";
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(Bytes(project), before) << "the project file is untouched";
    EXPECT_EQ(frame->ProjectFilePath().ToUtf8(), project.string());
    EXPECT_TRUE(data.IsModified()) << "the edit is still unsaved";
    ASSERT_FALSE(frame->lastRunArguments.empty());
    EXPECT_NE(std::find(frame->lastRunArguments.begin(), frame->lastRunArguments.end(), copy.string()),
              frame->lastRunArguments.end())
        << "the player is started on the copy";
    CloseTop();
    frame->RefreshTitle();
    EXPECT_NE(frame->GetTitleText(), title) << "the title shows the unsaved edit, not the copy";
    EXPECT_EQ(frame->GetTitleText().find("_tmp_"), std::string::npos);
    SetEditorBasePath(wxString(L"/"));
}

TEST_F(ProjectLifecycleTest, TheRunBarOpensItsDropDownAndTheWindowButtonsEndTheRightBar) {
    Toolbar* run = frame->GetRunBar();
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->GetTools().size(), 2u);
    for (const ToolEntry& tool : run->GetTools())
        EXPECT_EQ(tool.kind, kToolToggle);
    EXPECT_FALSE(frame->GetSaveMenu()->IsVisible());
    Event enter(kEventEnter, nullptr);
    run->GetTools()[1].tool->ProcessEvent(&enter);
    EXPECT_TRUE(frame->GetSaveMenu()->IsVisible()) << "the pointer over a run button opens the drop-down";
    Event leave(kEventLeave, nullptr);
    run->GetTools()[1].tool->ProcessEvent(&leave);
    EXPECT_TRUE(frame->GetSaveMenu()->IsClosePending());
    run->GetTools()[0].tool->ProcessEvent(&enter);
    EXPECT_FALSE(frame->GetSaveMenu()->IsClosePending()) << "back over the buttons in time: it stays";
    int f8 = 0, ctrlF8 = 0;
    for (const ShortcutEntry& entry : frame->shortcuts)
        if (entry.key == 92 && !entry.alt && !entry.shift) ++(entry.ctrl ? ctrlF8 : f8);
    EXPECT_EQ(f8, 1);
    EXPECT_EQ(ctrlF8, 1);
    const std::vector<ToolEntry>& right = frame->GetRightBar()->GetTools();
    ASSERT_EQ(right.size(), 6u) << "three workspace buttons and the three window buttons";
    SDL_FlushEvent(SDL_QUIT);
    data.SetModified(false);
    frame->GetRightBar()->OnToolClicked(right.back().tool);
    SDL_PumpEvents();
    EXPECT_TRUE(SDL_HasEvent(SDL_QUIT)) << "the close button quits an unchanged project at once";
    SDL_FlushEvent(SDL_QUIT);
}

// The player's process: the runtime folder's tesplayer with the project among
// its arguments; 0 when none runs (an ended one left unreaped counts as gone).
pid_t FindPlayer(const std::string& program, const std::string& project) {
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string cmdline = Bytes(entry.path() / "cmdline");
        std::vector<std::string> args;
        for (size_t start = 0; start < cmdline.size();) {
            const size_t end = cmdline.find('\0', start);
            args.push_back(cmdline.substr(start, end - start));
            start = end == std::string::npos ? cmdline.size() : end + 1;
        }
        if (args.empty() || args[0] != program) continue;
        if (std::find(args.begin(), args.end(), project) == args.end()) continue;
        const std::string stat = Bytes(entry.path() / "stat");
        const size_t close = stat.rfind(')');
        if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z') continue;
        return pid_t(std::stol(name));
    }
    return 0;
}

// Runs Save and Run on the open project with the runtime folder as the
// editor's, with home as the data home, waits for the lines in the game's log
// (log, below home) and ends the player; empty when all went as it should,
// else what did not.
std::string PlayUntilLogged(TMainFrame& frame, const fs::path& home, const fs::path& log,
                            const std::vector<std::string>& lines) {
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    ::setenv("TESSARLINE_NO_MESSAGE_BOX", "1", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Mesa's lifelong allocations are no leak of the player's.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0").c_str(), 1);
    SetEditorBasePath(wxString::FromCStr(TES_RUNTIME));
    frame.OnMSaveAndRunGameClick();
    const std::string program = frame.lastRunArguments.front();
    const std::string project = frame.ProjectFilePath().ToUtf8();
    if (frame.lastRunArguments != std::vector<std::string>{program, "-w", project})
        return "unexpected arguments";
    pid_t player = 0;
    std::string text;
    const auto allLogged = [&] {
        for (const std::string& line : lines)
            if (text.find(line) == std::string::npos) return false;
        return true;
    };
    for (int i = 0; i < 600 && !allLogged(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        text = Bytes(log);
        if (player == 0) player = FindPlayer(program, project);
    }
    if (player == 0) return "no player process on " + project + ":\n" + text;
    const std::string why = allLogged() ? std::string() : "the player's log lacks a line:\n" + text;
    ::kill(player, SIGTERM);
    for (int i = 0; i < 300 && FindPlayer(program, project) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (FindPlayer(program, project) == 0) return why;
    // Nothing a test starts stays behind.
    ::kill(player, SIGKILL);
    return why + "the player did not end on SIGTERM";
}

// Loads a copy of the demo and plays it until its start action has run.
std::string RunRealPlayer(TMainFrame& frame, const fs::path& folder) {
    fs::copy(kDemo.parent_path(), folder / "demo", fs::copy_options::recursive);
    bool loaded = false;
    frame.LoadGame(wxString::FromStdString((folder / "demo" / "game.ked").string()),
                   [&](bool ok) { loaded = ok; });
    if (!loaded) return "the demo did not load";
    const fs::path home = folder / "home";
    return PlayUntilLogged(frame, home, home / "Tessarline" / "Tessarline Demo" / "messages.log",
                           {"Demo start action: the garden opens", "Demo start action: done after a pause"});
}

TEST_F(ProjectLifecycleTest, ARunStartsTheRealPlayerOnTheSavedProjectWhichPlaysUntilItIsEnded) {
    // A player on the test's display leaves allocations in the test
    // process's display libraries that the leak check, once SDL has unloaded
    // them, can neither name nor suppress: the run happens in a child process
    // that ends without the check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string why = RunRealPlayer(*frame, folder);
            if (!why.empty()) std::fprintf(stderr, "%s\n", why.c_str());
            std::fflush(stderr);
            std::_Exit(why.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// "New game from a template" with the shipped template: its pictures land
// in the new project's "graphics" and its font in "fonts", its script makes a
// scene with a background and a walkable area and an active character who
// walks and speaks in that font, and the new project
// plays in the real player (an empty one stops there for want of a character).
TEST_F(ProjectLifecycleTest, ANewGameFromTheShippedTemplatePlays) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto fail = [](const std::string& why) {
                std::fprintf(stderr, "%s\n", why.c_str());
                std::fflush(stderr);
                std::_Exit(1);
            };
            RegisterXmlNames();
            InitEditorCommands(&data);
            if (!RunLuaFileUtf8(TES_EDITOR_DATA "/lua/createTemplate.lua"))
                fail("the template script did not run");
            SetEditorDataRoot(wxString::FromCStr(TES_EDITOR_DATA));
            fs::create_directories(folder / "made");
            answer = wxString::FromStdString((folder / "made" / "game.ked").string());
            bool made = false;
            frame->NewGame(true, true, [&] { made = true; });
            if (!made) fail("no new project");
            for (const char* picture : {"room.png", "hero.png"})
                if (!fs::exists(folder / "made" / "graphics" / picture))
                    fail(std::string("no picture ") + picture);
            TTesObjRef game = data.GetGameObject();
            const TTesObjRef hero = game.GetLink(xn::GameFirstCharacter);
            const TTesObjRef scene = game.GetLink(xn::GameFirstScene);
            if (hero.IsEmpty() || scene.IsEmpty()) fail("no active character or first scene");
            if (scene.GetSprite(xn::SceneSprite).GetPath().ToUtf8() != "graphics/room.png")
                fail("no background");
            if (hero.GetLink(xn::CharacterStartScene) != scene) fail("the character starts elsewhere");
            TObjectVector walks;
            hero.GetLink(xn::CharacterCurrentOutfit).GetLinkObjects(xn::OutfitWalkAnimations, 0, walks);
            TSpriteList frames;
            if (!walks.empty()) walks.front().GetSprites(xn::AnimationSprites, frames);
            if (frames.empty()) fail("no walk animation");
            // What the character says is drawn in a font the new project holds.
            for (const int32_t field :
                 {xn::CharacterFont, xn::CharacterInactiveDialogFont, xn::CharacterActiveDialogFont}) {
                const TTesObjRef font = hero.GetLink(field);
                const fs::path file =
                    folder / "made" / std::string(font.GetPathWx(xn::FontTrueTypeFontPath).ToUtf8());
                TFreetypeFont loaded;
                // A picture font's spacing would lay the letters over each other.
                if (font.IsEmpty() || !font.GetBool(xn::FontTrueTypeFont) ||
                    font.GetInt(xn::FontLetterSpacing) != 0 || !fs::exists(file) ||
                    !loaded.Load(wxString::FromStdString(file.string()), 0, false, 0, false, 16, 0, wxPoint(),
                                 0))
                    fail("no font for the character's lines: " + file.string());
            }
            // The player's log folder is named after the game.
            game.SetStringUtf8(xn::GameCompanyName, TUtf8String::FromCStr("Tessarline"), kSetAlways);
            game.SetStringUtf8(xn::GameGameName, TUtf8String::FromCStr("Template"), kSetAlways);
            const fs::path home = folder / "home";
            const std::string why =
                PlayUntilLogged(*frame, home, home / "Tessarline" / "Template" / "messages.log",
                                {"Time needed for loading game"});
            if (!why.empty()) fail(why);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
