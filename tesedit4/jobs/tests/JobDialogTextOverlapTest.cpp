// The job dialogs as an author meets them on the demo, in the shipped skin
// and in English, over the window of a 1024 x 600, a 1366 x 768 and a
// 1920 x 1080 screen: the build dialog, the build's progress, the integrity
// check after a run and the team-file merge on its lists and on a conflict
// each keep inside the window, and no two widgets with a text cover each
// other anywhere in them, nor is a caption cut by its box; on the two
// larger, every string a dialog draws, its rows too, reads whole and apart.

#include "../../../engine/ui/toolkit/tests/DrawnTexts.h"
#include "../../../engine/ui/toolkit/tests/RecordedScreen.h"
#include "../../../engine/ui/toolkit/tests/SkinTestSupport.h"
#include "../../objectlists/tests/ObjectListFixture.h"

#include "application/GuiLanguageTable.h"
#include "application/UpdateCheck.h"
#include "build/BuildProgress.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "jobs/DlgBuild.h"
#include "jobs/DlgBuildProgress.h"
#include "jobs/DlgImportTeamFile.h"
#include "jobs/DlgIntegrityCheck.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/PostedEvents.h"
#include "ui/toolkit/Skin.h"
#include "window/Grid.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// More frames than a dialog's opening or closing takes.
constexpr int kAnimationFrames = int(Dialog::kAnimationSeconds / Dialog::kFrameStep) + 5;

class JobDialogTextOverlapTest : public ObjectListTest {
protected:
    Skin skin;
    RecordedScreen screen;
    std::unique_ptr<DrawnTextRecorder> drawn;
    fs::path cwd = fs::current_path();

    void SetUp() override {
        ObjectListTest::SetUp();
        ServerPlatformList().clear();
        skin.directory = std::string(TES_SOURCE_DIR) + "/data/skins/2/";
        LoadSkin(skin);
        const std::string english = std::string(TES_SOURCE_DIR) + "/data/editor/xml/language.2.english.xml";
        ASSERT_TRUE(LoadLanguageFile(english.c_str()));
        InstallLanguageLookup();
        WriteTeamCopy();
        drawn = std::make_unique<DrawnTextRecorder>(*root);
    }
    void TearDown() override {
        drawn.reset();
        DispatchPostedEvents();
        SetTextLookup(nullptr);
        GuiTexts().Clear();
        LoadEmptySkin(skin);
        ObjectListTest::TearDown();
        fs::current_path(cwd);
    }

    wxString Master() const { return wxString::FromStdString(dir / "game.ked"); }
    wxString Team() const { return wxString::FromStdString(dir / "team.ked"); }

    // The demo as a team's master and a member's copy, both of which renamed
    // the company: the merge stops on the game with the company's row.
    void WriteTeamCopy() {
        ASSERT_TRUE(game->MarkTeamMain());
        game->NextRevision();
        ASSERT_TRUE(SaveProject(game.get(), Master(), nullptr));
        TTessarlineGame team;
        ASSERT_TRUE(LoadProject(&team, Master(), wxString(), 0, 2, nullptr, nullptr, nullptr));
        team.MarkTeamMember();
        TTesObjRef member = team.GetGameObject();
        member.SetStringUtf8(xn::GameCompanyName, TUtf8String::FromCStr("Member Studio"), kSetAlways);
        member.Touch();
        ASSERT_TRUE(SaveProject(&team, Team(), nullptr));
        TTesObjRef own = game->GetGameObject();
        own.SetStringUtf8(xn::GameCompanyName, TUtf8String::FromCStr("Master Studio"), kSetAlways);
        own.Touch();
        ASSERT_TRUE(SaveProject(game.get(), Master(), nullptr));
    }

    // Until the condition holds, as the window loop delivers the workers'
    // events; false when it never came.
    static bool Until(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!IsDataRootBusy()) DispatchPostedEvents();
        }
        DispatchPostedEvents();
        return done();
    }

    // As the editor's frame does: a layout when something asked for one,
    // then the drawing.
    void Frame() {
        if (root->IsLayoutNeeded()) {
            root->Layout();
            root->UpdateSize();
        }
        screen.Draw(*root);
    }

    // Past every dialog's opening and closing animation: each moves a step
    // with every frame.
    void Settle() {
        for (int frame = 0; frame < kAnimationFrames; ++frame) Frame();
    }

    void ExpectReadable(Dialog& dialog, UiSize window) {
        Settle();
        drawn->Clear();
        Frame();
        if (window.width > 1024) EXPECT_EQ(drawn->Faults(), "");
        const UiRect r = dialog.GetRect();
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.x + r.width, window.width);
        EXPECT_LE(r.y + r.height, window.height);
        std::vector<TextWidget> shown;
        CollectTextWidgets(dialog, 0, 0, {0, 0, r.width, r.height}, "", shown);
        EXPECT_FALSE(shown.empty()) << "the dialog's captions and buttons are seen";
        EXPECT_EQ(TextWidgetFaults(dialog), "");
    }
};

TEST_F(JobDialogTextOverlapTest, EveryJobDialogFitsTheWindowAndNoTwoTextsCoverEachOther) {
    ASSERT_TRUE(screen.IsReady());
    for (const UiSize window : {UiSize{1024, 600}, UiSize{1366, 768}, UiSize{1920, 1080}}) {
        root->SetRect({0, 0, window.width, window.height});
        const std::string at = " at " + std::to_string(int(window.width));
        {
            SCOPED_TRACE("Build" + at);
            auto* dialog = new DlgBuild;
            dialog->ShowModal(root.get(), nullptr);
            ExpectReadable(*dialog, window);
            // A game file chosen deep in the author's folders.
            dialog->SetOutputPath("/home/author/games/The Garden Adventure/builds/Tessarline Demo.tes");
            ExpectReadable(*dialog, window);
            dialog->Close(0);
            Settle();
        }
        {
            SCOPED_TRACE("Build progress" + at);
            auto* dialog = new DlgBuildProgress;
            dialog->ShowModal(root.get(), nullptr);
            ExpectReadable(*dialog, window);
            // A build well under way: its rows hold wider texts than at the start.
            const BuildProgressEvent steps[] = {
                {kBuildMainRange, wxString(), 0, 0, 250},
                {kBuildMainPosition, wxString(), 0, 125, 250},
                {kBuildSubRange, wxString(), 0, 0, 1200},
                {kBuildSubPosition, wxString(), 0, 998, 0},
                {kBuildMessage, L"Writing the scenes' pictures", 0, 0, 0},
            };
            for (const BuildProgressEvent& step : steps) {
                BuildJobEvent event(step);
                dialog->HandleEvent(&event);
            }
            ASSERT_EQ(dialog->GetTotalText(), "50 %");
            ExpectReadable(*dialog, window);
            // A failure that names what to mend is longer than the row.
            BuildJobEvent failure(BuildProgressEvent{
                kBuildMessage,
                L"The Android package is not signed and cannot be installed: set Export/ApkSigner, "
                L"Export/JDKJarSigner and Export/KeystorePassword (at least six characters) in teseditor.ini.",
                0, 0, 0});
            dialog->HandleEvent(&failure);
            BuildJobEvent finished(BuildProgressEvent{kBuildFinished, wxString(), 0, 0, 0});
            dialog->HandleEvent(&finished);
            ExpectReadable(*dialog, window);
            dialog->Close(0);
            Settle();
        }
        {
            SCOPED_TRACE("Integrity check" + at);
            auto* dialog = new DlgIntegrityCheck;
            bool closed = false;
            dialog->ShowModal(root.get(), [&closed](char) { closed = true; });
            dialog->Start(false, false);
            ASSERT_TRUE(Until([dialog] { return !dialog->IsRunning(); }));
            EXPECT_FALSE(dialog->GetLogLines().empty());
            ExpectReadable(*dialog, window);
            dialog->Close(0);
            Settle();
        }
        {
            SCOPED_TRACE("Team file" + at);
            auto* dialog = new DlgImportTeamFile;
            bool closed = false;
            dialog->ShowModal(root.get(), [&closed](char) { closed = true; });
            dialog->Start(game.get(), Team());
            ASSERT_TRUE(Until([&] { return closed || !dialog->IsWorkerRunning(); }));
            ASSERT_FALSE(closed);
            ASSERT_TRUE(dialog->GetListsPage()->IsVisible());
            ExpectReadable(*dialog, window);
            for (const auto& handler : dialog->GetNextButton()->clickHandlers)
                handler();
            ASSERT_TRUE(Until([&] { return closed || !dialog->IsWorkerRunning(); }));
            ASSERT_FALSE(closed);
            ASSERT_TRUE(dialog->GetConflictPage()->IsVisible()) << "the company's conflict";
            ExpectReadable(*dialog, window);
            // A confirmed cancel reads the saved master back for the next size.
            for (const auto& handler : dialog->GetCancelButton()->clickHandlers)
                handler();
            auto* ask = dynamic_cast<MessageDialog*>(root->GetOverlays().back());
            ASSERT_NE(ask, nullptr);
            ask->Close(1);
            ASSERT_TRUE(Until([&] { return closed; }));
        }
        Settle();
    }
}

// On a laptop's screen the build dialog is cut to the window: at scale 1 the
// package states stand beside the names, at scale 2 under them, so that
// the platform list keeps its longest state whole and the option grid keeps
// its columns beside it.
TEST_F(JobDialogTextOverlapTest, TheBuildDialogKeepsItsStatesAndOptionColumnsWholeAtScale1And2) {
    const UiSize window{1366, 768};
    root->SetRect({0, 0, window.width, window.height});
    for (const int k : {1, 2}) {
        SCOPED_TRACE("UI scale " + std::to_string(k));
        skin.SetScale(float(k));
        LoadSkin(skin);
        auto* dialog = new DlgBuild;
        dialog->ShowModal(root.get(), nullptr);
        dialog->OnPlatformSelected({3}); // Android: the most rows
        ExpectReadable(*dialog, window);
        EXPECT_EQ(dialog->StatesBesideNames(), k == 1);
        const Grid& options = *dialog->GetOptionGrid();
        EXPECT_LE(float(options.GetColumnWidth(0) + options.GetColumnWidth(1)), options.GetParent()->width)
            << "the option grid's columns within its pane";
        const ListBox& list = *dialog->GetPlatformList();
        const float state = float(list.font->TextWidth("not available on server"));
        EXPECT_GT(list.GetParent()->width, state + 50.0f * float(k)) << "the marks and the longest state within the list";
        EXPECT_LE(list.GetParent()->width + options.GetParent()->width, dialog->GetContent()->width);
        dialog->Close(0);
        Frame();
    }
    skin.SetScale(1.0f);
    LoadSkin(skin);
}

} // namespace
