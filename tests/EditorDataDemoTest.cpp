// The editor's data layer on the demo game, with the real project reader and
// writer and the real player: bindings to the game's name and to the scenes
// take one notification each, a value writer's text names the game, the
// project saved without a change is the file it was read from, byte for
// byte, and the player shows that file in its window.

#include "DemoRun.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "files/ProjectFiles.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "lua/CommandSystem.h"
#include "lua/TCommandQueue.h"
#include "platform/Log.h"
#include "platform/tests/ScratchDir.h"
#include "platform/wxString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace {

using playertest::FileText;

// Notes the kind of each notice in the order it arrives, so a test can compare count, order and
// kind in one go. The cast is unchecked: attach the handler only where the events are
// TesLinkEvent, as with the TDataLinks below.
class TCountingLinkHandler : public EventHandler {
public:
    bool HandleEvent(Event* event) override {
        kinds.push_back(static_cast<TesLinkEvent*>(event)->kind);
        return true;
    }
    std::vector<int32_t> kinds;
};

TEST(EditorDataDemo, BindingsTakeTheirNoticesAndTheUnchangedProjectSavesAsItWasRead) {
    // The test saves over the file it loads, so it works on a copy and the demo itself stays as it
    // is.
    ScratchDir home;
    const std::string folder = home / "demo";
    std::filesystem::copy(demotest::kDemo, folder, std::filesystem::copy_options::recursive);
    const std::string project = folder + "/game.ked";
    const std::string original = FileText(project);
    // An empty text here would let the comparison after the save pass with nothing read.
    ASSERT_FALSE(original.empty());

    SetLogLevel(2);
    InstallProjectFormatHooks();
    TTessarlineGame root;
    // The global pointer refers to a local object, so it is set back to null before root leaves
    // scope.
    SetTessarline(&root);
    ASSERT_TRUE(LoadProject(&root, wxString::FromStdString(project), wxString(), 0, 2, nullptr, nullptr, nullptr));
    const TTesObjRef game = root.GetGameObject();
    ASSERT_EQ(std::string(game.GetString(xn::GameGameName).c_str()), demotest::kTitle);
    TObjectVector scenes;
    root.GetObjects(eScenes, scenes, true);
    // scenes.front() below needs at least one element.
    ASSERT_FALSE(scenes.empty());

    std::vector<std::string> commands;
    // This runner only records the text and reports success. The command is never carried out, so
    // the write through the link leaves the game's name alone and the later save can match the
    // original.
    SetCommandRunner([&commands](const wxString& text, TScriptValue**, int32_t, const wxString&) {
        commands.push_back(text.ToUtf8());
        return true;
    });
    TCountingLinkHandler nameHandler, scenesHandler;
    // One link is bound to a single field of one object, the other to the whole scene table.
    TDataLink* name = new TDataLink(game, xn::GameGameName);
    name->SetHandler(&nameHandler);
    TDataLink* sceneTable = new TDataLink(eScenes);
    sceneTable->SetHandler(&scenesHandler);

    name->SetStringValue(wxString::FromCStr(demotest::kTitle));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], "setValue(VGameGameName,\"Tessarline Demo\",'(-1,1)')");
    // Three posts, two expected notices: the name reaches nameHandler, the scene's field reaches
    // scenesHandler, and GameFadeDelay, on the same game object but another field, reaches
    // neither.
    PostFieldChange(game, xn::GameGameName);
    PostFieldChange(scenes.front(), xn::SceneIsMenu);
    PostFieldChange(game, xn::GameFadeDelay);
    DispatchLinkEvents();
    EXPECT_EQ(nameHandler.kinds, (std::vector<int32_t>{ON_CHANGEFIELD}));
    EXPECT_EQ(scenesHandler.kinds, (std::vector<int32_t>{ON_CHANGEFIELD}));

    // The links go while their handlers, which are locals, still exist.
    TDataLink::Delete(name);
    TDataLink::Delete(sceneTable);
    // The runner holds a reference to the local commands vector, so it is taken out before that
    // vector ends.
    SetCommandRunner(nullptr);
    ASSERT_TRUE(SaveProject(&root, wxString::FromStdString(project), nullptr));
    SetTessarline(nullptr);
    // Compared inside EXPECT_TRUE so that a failure prints the message and not two whole project
    // files.
    EXPECT_TRUE(FileText(project) == original) << "the saved project differs from the one read";

    playertest::PlayerRun run = demotest::DemoRun(home);
    run.workDir = folder;
    run.stopWhenLogged = "Demo start action: the garden opens";
    // RunPlayer gets a thread of its own because the window has to be looked for while the player
    // runs. The thread uses run by reference: read stopped and output only after get().
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    EXPECT_TRUE(playertest::WaitForWindowTitled(demotest::kTitle, 30000));
    player.get();
    EXPECT_TRUE(run.stopped) << run.output;
    // The line may stand in either log, so both are searched as one text.
    const std::string log = FileText(home / "TessarlineStudio/messages.log") + FileText(run.logFile);
    EXPECT_NE(log.find("m_gamePath: " + project), std::string::npos) << log;
}

// The demo in a scratch folder, played until its start action ran; true
// when its window had the title.
bool PlayedWithTitle(const ScratchDir& home, const std::string& folder, const std::string& title) {
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.workDir = folder;
    // The game's folder is named after the game.
    run.logFile = home / ("Tessarline/" + title + "/messages.log");
    run.stopWhenLogged = "Demo start action: the garden opens";
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    // The result is kept until the thread has finished. A missing title is left to the caller to
    // judge, while a start action that never ran is reported here.
    const bool shown = playertest::WaitForWindowTitled(title, 30000);
    player.get();
    EXPECT_TRUE(run.stopped) << run.output;
    return shown;
}

TEST(EditorDataDemo, AnEditUndoneAndRedoneIsWhatThePlayerShows) {
    ScratchDir home;
    const std::string folder = home / "demo";
    std::filesystem::copy(demotest::kDemo, folder, std::filesystem::copy_options::recursive);
    const std::string project = folder + "/game.ked";
    const std::string original = FileText(project);
    const wxString path = wxString::FromStdString(project);

    SetLogLevel(2);
    InstallProjectFormatHooks();
    TTessarlineGame root;
    SetTessarline(&root);
    ASSERT_TRUE(LoadProject(&root, path, wxString(), 0, 2, nullptr, nullptr, nullptr));
    // Unlike the test above, commands here really change root and enter the queue that Undo and
    // Redo work on.
    InitEditorCommands(&root);
    ASSERT_TRUE(ExecuteCommandString(L"setValue(VGameGameName,'Tessarline Demo 2','')", nullptr, 0, L""));
    ASSERT_TRUE(CommandQueue()->Undo());
    // Edit, undo and redo leave the name at "Tessarline Demo 2", as a single edit would.
    ASSERT_TRUE(CommandQueue()->Redo());
    ASSERT_TRUE(SaveProject(&root, path, nullptr));
    EXPECT_TRUE(PlayedWithTitle(home, folder, "Tessarline Demo 2"));

    // The edit must still be undoable after the save. The byte comparison then catches anything it
    // left behind, not just the name.
    ASSERT_TRUE(CommandQueue()->Undo());
    ASSERT_TRUE(SaveProject(&root, path, nullptr));
    EXPECT_TRUE(FileText(project) == original) << "the undone edit left the project changed";
    EXPECT_TRUE(PlayedWithTitle(home, folder, demotest::kTitle));
    ShutdownEditorCommands();
    // Notices the edits left waiting are delivered while root still exists.
    DispatchLinkEvents();
    SetTessarline(nullptr);
}

} // namespace
