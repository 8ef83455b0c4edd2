// A team-file import under ThreadSanitizer: the dialog's workers load the
// team file, copy its new objects, search for conflicts and save the master
// while the test's loop plays the UI thread, reading the master only while
// no worker holds the data root, as the editor's window loop does.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "files/ProjectFiles.h"
#include "jobs/DlgImportTeamFile.h"
#include "platform/tests/ScratchDir.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/PostedEvents.h"
#include "window/Grid.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

bool Load(TTessarline& root, const wxString& path) {
    return LoadProject(&root, path, wxString(), 0, 2, nullptr, nullptr, nullptr);
}

// Master and team file start from the same saved project and are then changed apart: the team
// turns every third object and adds scenes, the master turns one object. The import has to bring
// the new scenes over and report the single object changed on both sides.
TEST(ImportTeamFileThreads, TheWorkersWriteTheMasterOnlyWhileTheyHoldIt) {
    InstallProjectFormatHooks();
    ScratchDir home;
    const wxString masterPath = wxString::FromStdString(home.Path() + "/game.ked");
    const wxString teamPath = wxString::FromStdString(home.Path() + "/team.ked");
    TTessarlineGame master;
    TTesObjRef game = master.GetGameObject();
    // 200 scenes with five objects each give 1000 objects.
    for (int s = 0; s < 200; ++s) {
        TTesObjRef scene = master.CreateObject(eScenes, game, xn::GameSceneLinks, false);
        for (int o = 0; o < 5; ++o)
            master.CreateObject(eObjects, scene, xn::SceneObjects, false);
    }
    // Marked before the save, because the team's copy and the reloaded master are both read from
    // this file.
    ASSERT_TRUE(master.MarkTeamMain());
    master.NextRevision();
    ASSERT_TRUE(SaveProject(&master, masterPath, nullptr));
    {
        TTessarlineGame team;
        ASSERT_TRUE(Load(team, masterPath));
        team.MarkTeamMember();
        TObjectVector objects;
        team.GetTable(eObjects)->GetObjects(objects, false);
        // Takes the indices 0, 3, 6 up to 999, so 334 objects. Index 0 is among them, and the
        // master turns its first object to 9 below, which makes the one conflict.
        for (size_t i = 0; i < objects.size(); i += 3) {
            objects[i].SetInt(xn::ObjectDirection, 7, kSetAlways);
            objects[i].Touch();
        }
        for (int s = 0; s < 100; ++s)
            team.CreateObject(eScenes, team.GetGameObject(), xn::GameSceneLinks, false);
        ASSERT_TRUE(SaveProject(&team, teamPath, nullptr));
    }
    ASSERT_TRUE(Load(master, masterPath));
    TObjectVector objects;
    master.GetTable(eObjects)->GetObjects(objects, false);
    objects.front().SetInt(xn::ObjectDirection, 9, kSetAlways);
    objects.front().Touch();
    SetTessarline(&master);
    BaseContainer base;
    auto* dialog = new DlgImportTeamFile;
    // -1 means that the dialog has not closed yet; settle stops as soon as it changes.
    char result = -1;
    dialog->ShowModal(&base, [&result](char r) { result = r; });
    dialog->Start(&master, teamPath);
    auto settle = [&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // The result is tested first, so a dialog that has already closed is not asked about its
        // worker.
        while (result == -1 && dialog->IsWorkerRunning() && std::chrono::steady_clock::now() < until) {
            if (!IsDataRootBusy()) {
                DispatchPostedEvents();
                DispatchLinkEvents();
                EXPECT_FALSE(game.IsEmpty());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    };
    settle();
    // Calls the handlers directly and checks the buttons before settle dispatches anything, while
    // the worker's step is still under way. A failed ASSERT leaves only this lambda, not the test.
    auto click = [&](Button* button) {
        ASSERT_TRUE(button->IsEnabled());
        for (const auto& handler : button->clickHandlers)
            handler();
        EXPECT_FALSE(dialog->GetNextButton()->IsEnabled()) << "nothing acts while a worker runs";
        EXPECT_FALSE(dialog->GetCancelButton()->IsEnabled());
        settle();
    };
    click(dialog->GetNextButton());
    ASSERT_EQ(dialog->GetGrid()->GetRowCount(), 1) << "the one object turned on both sides";
    // Not sent through click, which expects Next to be disabled afterwards; here Next must stay
    // usable.
    for (const auto& handler : dialog->GetImportAllButton()->clickHandlers)
        handler();
    click(dialog->GetNextButton());
    ASSERT_TRUE(dialog->IsFinished());
    EXPECT_FALSE(IsDataRootBusy());
    // The master's 200 scenes and the team's 100 new ones.
    EXPECT_EQ(master.GetObjectCount(eScenes), 300);
    // The team's 7 has replaced the master's 9.
    EXPECT_EQ(objects.front().GetInt(xn::ObjectDirection), 7);
    // This press closes the dialog, so click, which reads its buttons afterwards, would not do.
    for (const auto& handler : dialog->GetNextButton()->clickHandlers)
        handler();
    EXPECT_EQ(result, 1);
    DispatchPostedEvents();
    DispatchLinkEvents();
    // Cleared while master still exists, so the global pointer does not outlast it.
    SetTessarline(nullptr);
}

} // namespace
