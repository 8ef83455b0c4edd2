// What the real player logs about a game an author got wrong, played for 300
// frames: a fault that is met every frame (an animation without frames, a
// field the linked object's table lacks) is said once, a game without a
// first scene whose start action shows none says where to set one in its
// box, and a part whose link is of another
// kind than it reads is refused with one line while the scene stays drawn.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/actions/ActionCommand.h"
#include "game/control/tests/GameFixture.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/TestWait.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using playertest::FileText;
using playertest::PlayerRun;

constexpr const char* kPlayed = "Fixture: 300 frames played";

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class RepeatedWarnings : public testing::Test {
protected:
    std::string GameLog() const { return home / (game.company + "/" + game.name + "/messages.log"); }

    // The game's start action: the parts given, then a script that counts
    // the frames of the main loop and says when 300 have run. The game plays
    // on without the focus: beside other windows on the suite's display it
    // would pause whenever one of them takes it, and count no frames.
    TTesObjRef AddStartAction(TTessarlineGame& root) {
        TTesObjRef action = root.CreateObject(eActions, root.GetGameObject(), xn::GameStartAction, true);
        action.SetName(TUtf8String::FromCStr("Start"));
        return action;
    }
    TTesObjRef AddPart(TTessarlineGame& root, const TTesObjRef& action, int32_t command) {
        TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        part.SetInt(xn::ActionPartCommand, command, kSetQuiet);
        return part;
    }
    void AddFrameCount(TTessarlineGame& root, const TTesObjRef& action) {
        TTesObjRef part = AddPart(root, action, ac::ExecuteScript);
        const std::string script = std::string("system.pauseOnFocusLost = false system.pauseMainLoops = false "
                                               "system.pauseEngineUpdate = false "
                                               "fixtureFrames = 0 function fixtureTick() fixtureFrames = "
                                               "fixtureFrames + 1 if fixtureFrames == 300 then print('") +
                                   kPlayed + "') end end registerEventHandler('mainLoop', 'fixtureTick')";
        part.SetStringUtf8(xn::ActionPartString, TUtf8String::FromCStr(script.c_str()), kSetQuiet);
    }
    // Saves the game, plays it until it has run 300 frames (the script says
    // so), and gives its log. With `during`, that is called on the running
    // game before it is ended.
    std::string Play(TTessarlineGame& root, const std::function<void()>& during = {}) {
        EXPECT_TRUE(playertest::SaveGame(root, work / "game.ked"));
        std::filesystem::remove(GameLog());
        PlayerRun run;
        run.args = {"-w", "game.ked"};
        run.workDir = work.Path();
        run.dataHome = home.Path();
        run.timeoutMs = 120000;
        bool done = false;
        run.stopWhen = [&] {
            if (FileText(GameLog()).find(kPlayed) == std::string::npos) return false;
            if (!done && during) during();
            done = true;
            return true;
        };
        playertest::RunPlayer(run);
        EXPECT_TRUE(run.stopped) << run.output << FileText(GameLog());
        return FileText(GameLog());
    }

    ScratchDir work;
    ScratchDir home;
    playertest::GameDescription game;
};

TEST_F(RepeatedWarnings, AFaultMetEveryFrameIsSaidOnce) {
    struct Case {
        const char* what;
        std::function<void(TTessarlineGame&, TTesObjRef& hero)> make;
        std::string said;
        // Run by the start action before the frames are counted.
        std::string script;
    };
    const Case cases[] = {
        // A new character's outfit has its animations, without frames.
        {"a character whose animations have no frames", [](TTessarlineGame&, TTesObjRef&) {},
         "Animation has no frames: \"front\"", ""},
        {"a walking character whose outfit link names a scene",
         [](TTessarlineGame& root, TTesObjRef& hero) {
             hero.SetLink(xn::CharacterCurrentOutfit, playertest::MakeObject(root, eScenes, "Hall"), false);
         },
         "Field OutfitCharacterSpeed (id: 270) does not exist in table Scene",
         "getObject('Characters[Hero]').CharacterDestination = {x = 300, y = 200}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTessarlineGame root;
        playertest::Describe(root, game);
        TTesObjRef hero = root.GetGameObject().GetLink(xn::GameFirstCharacter);
        c.make(root, hero);
        const TTesObjRef start = AddStartAction(root);
        if (!c.script.empty())
            AddPart(root, start, ac::ExecuteScript)
                .SetStringUtf8(xn::ActionPartString, TUtf8String::FromCStr(c.script.c_str()), kSetQuiet);
        AddFrameCount(root, start);
        const std::string log = Play(root);
        EXPECT_EQ(Occurrences(log, c.said), 1u) << log;
    }
}

// Without a first scene the start action is to show one: once it has ended
// with none shown or on its way, the box says where to set one and the
// player ends with 255; a start action that changes the scene plays.
TEST_F(RepeatedWarnings, AGameWithoutAFirstSceneSaysWhereToSetOneUnlessItsStartActionShowsOne) {
    const std::string said =
        "The game has no first scene to show: choose one as \"First scene\" on the Game page";
    TTessarlineGame shown;
    playertest::Describe(shown, game);
    TTesObjRef room = shown.GetGameObject().GetLink(xn::GameFirstScene);
    shown.GetGameObject().ClearLink(xn::GameFirstScene, false);
    const TTesObjRef start = AddStartAction(shown);
    AddFrameCount(shown, start);
    AddPart(shown, start, ac::MakePause).SetInt(xn::ActionPartInt, 300, kSetQuiet);
    AddPart(shown, start, ac::ShowScene).SetLink(xn::ActionPartLink, room, false);
    const std::string played = Play(shown);
    EXPECT_NE(played.find(kPlayed), std::string::npos) << played;

    TTessarlineGame none;
    playertest::Describe(none, game);
    none.GetGameObject().ClearLink(xn::GameFirstScene, false);
    AddFrameCount(none, AddStartAction(none));
    ASSERT_TRUE(playertest::SaveGame(none, work / "game.ked"));
    std::filesystem::remove(GameLog());
    PlayerRun run;
    run.args = {"-w", "game.ked"};
    run.workDir = work.Path();
    run.dataHome = home.Path();
    playertest::RunPlayer(run);
    EXPECT_EQ(run.status, 255) << run.output;
    EXPECT_NE(run.output.find("Init failed: Init failed, could not load game.\nThe game in '" + work.Path() +
                              "/game.ked' could not be set up (see the log).\n\n" + said +
                              "\nFor more info view "),
              std::string::npos)
        << run.output;
    const std::string log = FileText(GameLog());
    EXPECT_EQ(Occurrences(log, said), 1u) << log;
    EXPECT_EQ(log.find(kPlayed), std::string::npos) << "the player ended before 300 frames: " << log;
}

// The demo's garden as the first scene: its sky fills the top of the window.
TEST_F(RepeatedWarnings, AChangeOfSceneToASceneIsRefusedAndTheSceneStaysDrawn) {
    std::filesystem::create_directories(work / "pictures");
    std::filesystem::copy_file(std::string(TES_SOURCE_DIR) + "/data/demo/pictures/garden.png",
                               work / "pictures/garden.png");
    // Most player tests' games are titled "Test Game", and the suite's shards
    // share one display: a title of its own keeps the capture on this player.
    game.name = "The Garden Stays Drawn";
    TTessarlineGame root;
    playertest::Describe(root, game);
    TTesObjRef room = root.GetGameObject().GetLink(xn::GameFirstScene);
    room.SetSprite(xn::SceneSprite, TSprite(wxString(L"pictures/garden.png")), kSetQuiet);
    // A scene of the game's scenes, as the editor makes them.
    TTesObjRef hall = root.CreateObject(eScenes, root.GetGameObject(), xn::GameSceneLinks, true);
    hall.SetName(TUtf8String::FromCStr("Hall"));
    const TTesObjRef start = AddStartAction(root);
    AddFrameCount(root, start);
    // Once the garden is shown, as a click on a door would come.
    AddPart(root, start, ac::MakePause).SetInt(xn::ActionPartInt, 500, kSetQuiet);
    AddPart(root, start, ac::ChangeScene).SetLink(xn::ActionPartLink, hall, false);
    playertest::TWindowShot shot;
    const auto skyShown = [&] {
        if (!playertest::CaptureWindowTitled(game.name, shot)) return false;
        const uint32_t sky = shot.At(shot.width / 2, 10);
        return (sky & 0xFF) > 150 && (sky & 0xFF) > (sky >> 16) + 40;
    };
    // The capture raises the window first: on the suite's shared display
    // what another window covered stays black until the player's next frame.
    bool shown = false;
    const std::string log = Play(root, [&] {
        shown = testwait::WaitUntil("the garden's sky in the player's window", 10000, skyShown, 50);
    });
    EXPECT_EQ(Occurrences(log, "Link 'Hall' of 'Change scene' action part of action 'Start' (data id: " +
                                   std::to_string(start.GetRef().objectId) +
                                   ") is a scene; the part needs a scene object"),
              1u)
        << log;
    EXPECT_EQ(log.find("does not exist in table"), std::string::npos) << log;
    ASSERT_GT(shot.width, 0) << "the window was captured";
    EXPECT_TRUE(shown) << std::hex << shot.At(shot.width / 2, 10) << " is the garden's sky";
}

// A game file edited by hand: a part names an object the game does not
// have, another one an object of another table than the part reads. Each is
// said once, and the action goes on after them.
TEST_F(RepeatedWarnings, APartNamingAGoneObjectOrAnotherTablePlaysOnWithOneLineEach) {
    TTessarlineGame root;
    playertest::Describe(root, game);
    const TTesObjRef start = AddStartAction(root);
    AddFrameCount(root, start);
    const TTesObjRef gone = AddPart(root, start, ac::SetValue);
    ASSERT_TRUE(gone.Get()->SetLinkFieldEx(xn::ActionPartLink, TObjectId(99, eValues), false));
    AddPart(root, start, ac::AddRemoveItem)
        .SetLink(xn::ActionPartLink, root.GetGameObject().GetLink(xn::GameFirstCharacter), false);
    AddPart(root, start, ac::ExecuteScript)
        .SetStringUtf8(xn::ActionPartString, TUtf8String::FromCStr("print('Fixture: the action went on')"),
                       kSetQuiet);
    const std::string log = Play(root);
    EXPECT_EQ(Occurrences(log, "ActionPartLink names object 99 of table Values"), 1u) << log;
    EXPECT_EQ(
        Occurrences(log, "Link 'Hero' of 'Add or remove item' action part of action 'Start' (data id: " +
                             std::to_string(start.GetRef().objectId) +
                             ") is a character; the part needs an item"),
        1u)
        << log;
    EXPECT_EQ(Occurrences(log, "Fixture: the action went on"), 1u) << log;
}

} // namespace
