/*
 * Runs real builds of a small saved project on a worker thread and follows them through the
 * progress dialog. The fixture saves the project and describes the job; a test hands that to
 * StartBuild, shows the dialog and then dispatches posted events in a loop, since the worker's
 * reports reach the dialog only that way. Cancel flag, event waker, text lookup and current folder
 * are shared by the whole process, so whatever a test sets must be put back. The texts and the
 * layout are checked without a build.
 */
#include "build/BuildProgress.h"
#include "build/PlatformExporter.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorTranslation.h"
#include "files/ProjectFiles.h"
#include "jobs/DlgBuildProgress.h"
#include "platform/TFileStream.h"
#include "platform/tests/ScratchDir.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/PostedEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

// Converts by length, so the text needs no terminating zero.
wxString Wx(const std::string& text) {
    return wxString::FromUtf8(text.data(), text.size());
}

TEST(BuildProgressTexts, LogLinesAndTheTotalShare) {
    // The time is in milliseconds: 75123 is 1 minute, 15 seconds and 123 milliseconds. Minutes are
    // not padded, seconds take two digits and milliseconds three.
    EXPECT_EQ(BuildLogLine(75123, Wx("Doing rule 2")).ToUtf8(), "1:15:123 Doing rule 2");
    EXPECT_EQ(BuildLogLine(5, Wx("100 %")).ToUtf8(), "0:00:005 100 %");
    EXPECT_EQ(BuildTotalText(85, 170), "50 %");
    // 169 of 170 is 99.4 percent. The share is rounded down, so 100 % does not show before the
    // last step is done.
    EXPECT_EQ(BuildTotalText(169, 170), "99 %");
    // A total of zero gives 0 % instead of a division by zero.
    EXPECT_EQ(BuildTotalText(1, 0), "0 %");
}

// A project saved in a scratch folder, a different one open in memory: the
// build reads the saved file.
class BuildJobTest : public ::testing::Test {
protected:
    ScratchDir home;
    std::filesystem::path before;

    void SetUp() override {
        InstallProjectFormatHooks();
        // The current folder belongs to the process, so the old one is kept for TearDown. The
        // project names its intro file relative to the folder entered here.
        before = std::filesystem::current_path();
        std::filesystem::current_path(home.Path());
        std::filesystem::create_directories(home / "videos");
        home.Write("videos/intro.ogv", "intro");
        // Lives only until the end of SetUp, so a build can get the project from game.ked alone.
        TTessarlineGame saved;
        TTesObjRef game = saved.GetGameObject();
        game.SetStringWx(xn::GameIntro, Wx("videos/intro.ogv"), kSetQuiet);
        game.SetStrings(xn::GameBuildRules, {TUtf8String::FromCStr("\\eGame;<Main.tes>")}, kSetQuiet);
        ASSERT_TRUE(SaveProject(&saved, Wx(home / "game.ked"), nullptr));
    }
    void TearDown() override {
        // Delivers what a build posted last, so no event is left for the next test. Leaving the
        // folder comes next, before home is destroyed with the fixture.
        DispatchPostedEvents();
        std::filesystem::current_path(before);
    }
    BuildJob Job() {
        BuildJob job;
        job.projectPath = Wx(home / "game.ked");
        // SetUp does not create the folder "out"; the build has to do it.
        job.outputPath = Wx(home / "out/Game.tes");
        job.exporter = std::make_unique<TesPlatformExporter>();
        return job;
    }
    std::vector<char> RunDialog(DlgBuildProgress* dialog, BaseContainer& base, bool cancel) {
        std::vector<char> results;
        dialog->ShowModal(&base, [&](char result) { results.push_back(result); });
        // The request comes from the hook for posted events, so it falls into the running build
        // without a guessed delay. The plus sign turns the lambda into a plain function pointer.
        if (cancel) SetPostedEventWaker(+[] { RequestBuildCancel(); });
        // At most 2000 rounds of 5 ms, about ten seconds, so a build that hangs fails the test
        // instead of blocking it. Without auto-close a finished build leaves results empty, hence
        // the second condition.
        for (int i = 0; i < 2000 && results.empty() && !dialog->IsFinished(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            DispatchPostedEvents();
        }
        // Hook and flag outlast the dialog. If they stayed set, the next test's build would be
        // cancelled too.
        SetPostedEventWaker(nullptr);
        BuildCancelRequested.store(false);
        return results;
    }
};

TEST_F(BuildJobTest, TheWorkerBuildsTheSavedProjectAndTheDialogLogsItsSteps) {
    // The build names its steps by their keys.
    struct Texts {
        // Installs the lookup for this scope; the destructor removes it even when an ASSERT leaves
        // the test early. A key "#X" becomes "Step X", so any # left in the log is a key that was
        // shown untranslated.
        Texts() {
            SetTextLookup([](const std::string& key) {
                if (key == "#ProgressFinished") return std::string("Build finished");
                return key.rfind('#', 0) == 0 ? "Step " + key.substr(1) : key;
            });
        }
        ~Texts() { SetTextLookup(nullptr); }
    } texts;
    BaseContainer base;
    base.SetSize(800, 600);
    auto* dialog = new DlgBuildProgress;
    dialog->StartBuild(Job());
    EXPECT_TRUE(dialog->IsStepCounterShown());
    std::vector<char> results = RunDialog(dialog, base, false);
    ASSERT_TRUE(dialog->IsFinished());
    EXPECT_TRUE(results.empty()) << "without auto-close the dialog waits for OK";
    EXPECT_EQ(dialog->GetTotalText(), "100 %");
    // The task row holds the last step alone: the counter and its slash went
    // with the build.
    EXPECT_EQ(dialog->GetTaskText(), "Build finished");
    EXPECT_FALSE(dialog->IsStepCounterShown());
    bool finished = false;
    for (const std::string& line : dialog->GetLogLines()) {
        // A colon at index 1 means a line that starts with its time, such as "0:00:005". The
        // capital F keeps the closing "Build finished" from matching.
        finished = finished || (line.find(" Finished") != std::string::npos && line.find(':') == 1);
        EXPECT_EQ(line.find('#'), std::string::npos) << "a key in the log: " << line;
    }
    EXPECT_TRUE(finished);
    ASSERT_FALSE(dialog->GetLogLines().empty());
    const std::string& last = dialog->GetLogLines().back();
    // Cuts the time off at the first space: "0:00:005 Build finished" leaves "Build finished".
    EXPECT_EQ(last.substr(last.find(' ') + 1), "Build finished");
    EXPECT_TRUE(std::filesystem::exists(home / "out/Game.tes"));
    // rfind with position 0 tests for a prefix. The entry names the file alone, without the folder
    // "out".
    EXPECT_EQ(ReadFileToString((home / "out/config.ini").c_str()).rfind("FILE = Game.tes", 0), 0u);
    dialog->Close(1);
    DispatchPostedEvents();
}

TEST_F(BuildJobTest, ACancelledBuildClosesTheDialogWithZero) {
    BaseContainer base;
    base.SetSize(800, 600);
    auto* dialog = new DlgBuildProgress;
    dialog->StartBuild(Job());
    EXPECT_EQ(RunDialog(dialog, base, true), std::vector<char>{0});
}

// Escape, as the window sends it to the dialog that holds the keys: until
// the finished event it asks as Cancel does (Escape on the question answers
// No and closes only the question); after it, it is OK.
TEST_F(BuildJobTest, EscapeAsksUntilTheBuildHasFinishedAndIsOkAfter) {
    BaseContainer base;
    base.SetSize(800, 600);
    const auto escape = [&base] {
        // Sends press and release through the base, which passes them to the dialog on top, so the
        // same call reaches either the question or the build dialog.
        for (const int32_t type : {kEventKeyDown, kEventKeyUp}) {
            Event key(type, nullptr);
            key.key = kKeyEscape;
            base.ProcessEvent(&key);
        }
    };
    auto* dialog = new DlgBuildProgress;
    dialog->StartBuild(Job());
    std::vector<char> results;
    dialog->ShowModal(&base, [&](char result) { results.push_back(result); });
    escape();
    auto* ask = dynamic_cast<MessageDialog*>(base.GetOverlays().back());
    ASSERT_NE(ask, nullptr) << "the question of Cancel";
    escape();
    // The question may already be destroyed here, so its pointer is only compared and not
    // followed.
    EXPECT_FALSE(base.HasOverlay(ask));
    ASSERT_TRUE(base.HasOverlay(dialog)) << "Escape closed only the question";
    for (int i = 0; i < 2000 && !dialog->IsFinished(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        DispatchPostedEvents();
    }
    ASSERT_TRUE(dialog->IsFinished()) << "the answer No let it build";
    EXPECT_TRUE(results.empty());
    escape();
    EXPECT_EQ(results, std::vector<char>{1});
    EXPECT_FALSE(base.HasOverlay(dialog));
}

TEST_F(BuildJobTest, AutoCloseEndsWithOneAndTheBuildsResult) {
    BaseContainer base;
    base.SetSize(800, 600);
    auto* dialog = new DlgBuildProgress;
    dialog->StartBuild(Job());
    // Still in time after StartBuild, because the end of the build is handled on this thread, by
    // the dispatch in the loop below.
    dialog->SetAutoClose(true);
    bool built = false;
    std::vector<char> results;
    dialog->ShowModal(&base, [&](char result) {
        results.push_back(result);
        // Read inside the callback, while the dialog is certain to exist.
        built = dialog->GetBuildResult();
    });
    for (int i = 0; i < 2000 && results.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        DispatchPostedEvents();
    }
    EXPECT_EQ(results, std::vector<char>{1});
    EXPECT_TRUE(built);
}

TEST_F(BuildJobTest, DeletingTheDialogDuringTheBuildWaitsForTheWorker) {
    auto* dialog = new DlgBuildProgress;
    dialog->StartBuild(Job());
    delete dialog;
    // The worker may have posted events for the deleted dialog. Dispatching them now shows that
    // they no longer reach it; an error here would appear as a crash, not as a failed expectation.
    DispatchPostedEvents();
    SUCCEED() << "the worker had ended before the dialog went";
}

// The log pane and the buttons, wherever the dialog's tree holds them.
void CollectLogAndButtons(Container& container, const ScrollPane*& log, std::vector<const Button*>& buttons) {
    for (Component* child : container.GetChildren()) {
        if (const auto* pane = dynamic_cast<const ScrollPane*>(child)) log = pane;
        if (const auto* button = dynamic_cast<const Button*>(child)) buttons.push_back(button);
        // Does not descend into a scroll pane, so buttons inside the log pane are not counted
        // among the dialog's own two.
        if (auto* inner = dynamic_cast<Container*>(child); inner != nullptr && dynamic_cast<ScrollPane*>(child) == nullptr)
            CollectLogAndButtons(*inner, log, buttons);
    }
}

TEST(BuildProgressLayout, TheButtonsStandBelowTheLog) {
    // Neither shown nor given a build: Layout and UpdateSize alone must place the children.
    DlgBuildProgress dialog;
    dialog.Layout();
    dialog.UpdateSize();
    const ScrollPane* log = nullptr;
    std::vector<const Button*> buttons;
    CollectLogAndButtons(dialog, log, buttons);
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(buttons.size(), 2u);
    for (const Button* button : buttons)
        EXPECT_GE(button->GetRect().y, log->GetRect().y + log->GetRect().height) << button->GetLabel();
}

} // namespace
