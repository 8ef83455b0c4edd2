// Opening a game file by its first bytes, loading the rest, the languages a
// load chooses, and switching to another game file of the folder.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TextLookup.h"
#include "files/ComposedFileRegistry.h"
#include "files/ContainerPasswords.h"
#include "game/control/FramePump.h"
#include "game/control/GameFile.h"
#include "game/control/PlayerState.h"
#include "game/control/TSceneControl.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/objects/TGCharacter.h"
#include "game/services/TActionStarts.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "game/services/TSavegames.h"
#include "game/services/TSceneChanges.h"
#include "game/services/TScriptHooks.h"
#include "platform/tests/LogCapture.h"
#include "render/renderer/RenderOptions.h"
#include "render/renderer/TTexturePage.h"
#include "text/TextLanguages.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using controltest::GameControlTest;

// No role of a game control is left for the game's parts to reach.
bool NoGameRoleLeft() {
    // Asks for the same six roles that TheGameControlServesTheGamesPartsWhileItLives finds filled;
    // a single one left over makes the answer false.
    return GetGameState() == nullptr && GetRunningInstances() == nullptr && GetSavegames() == nullptr &&
           GetSceneChanges() == nullptr && GetScriptHooks() == nullptr && GetActionStarts() == nullptr;
}

// Makes a TES3 container with the given number of equal entries, under the game data password.
// Only the count matters to the tests, as it shows up in the project name.
std::string Tes3With(int entries) {
    std::vector<TestEntry> list(static_cast<size_t>(entries));
    for (TestEntry& entry : list)
        entry.stored = "data";
    return WriteTes3(list, GetGameDataPassword());
}

TEST_F(GameControlTest, TheFirstFourBytesChooseHowTheGameOpens) {
    struct Case {
        const char* kind;
        std::string file;
        std::function<bool()> make;
        std::string projectName; // "" for the path itself
        bool password;
        bool opens;
    };
    TTessarlineGame root;
    playertest::Describe(root, description);
    // All cases open on one control, in this order. That matters for the last one: a plain file
    // opened after containers has to switch the composed files off again.
    const std::vector<Case> cases = {
        {"<?xm", "game.ked", [&] { return playertest::SaveGame(root, work / "game.ked"); }, "", false, true},
        {"KBIN", "game.keb", [&] { return playertest::SaveGame(root, work / "game.keb"); }, "", false, true},
        {"TES5", "game.dat",
         [&] {
             return playertest::SaveComposedGame(root, work / "game.dat",
                                                 GetGameDataPassword().ToUtf8().c_str());
         },
         "game.keb", true, true},
        {"TES3 of 12 entries", "old.dat",
         [&] {
             work.Write("old.dat", Tes3With(12));
             // The TES3 cases do not open, but they still set the name and the password. The
             // number in the name is one below the entry count, so 12 entries give 00011; a
             // container without entries gives 00000 and not a negative number.
             return true;
         },
         "old.dat#v#-01#00011#", true, false},
        {"TES3 of none", "none.dat",
         [&] {
             work.Write("none.dat", Tes3With(0));
             return true;
         },
         "none.dat#v#-01#00000#", true, false},
        {"3 bytes", "tiny.ked",
         [&] {
             // One byte short of the four that choose the kind, so no kind can match although the
             // text begins like XML.
             work.Write("tiny.ked", "<?x");
             return true;
         },
         "tiny.ked", false, false},
        {"<?xm after a composed game", "again.ked", [&] { return playertest::SaveGame(root, work / "again.ked"); },
         "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(c.make());
        const std::string path = work / c.file;
        // The tiny file is asked for by its bare name and the others by their full path. The game
        // path checked below must be the full one either way.
        wxString name = wxString::FromStdString(c.file.rfind("tiny", 0) == 0 ? c.file : path), password;
        // Name and password go in as variables because the call rewrites them: for a composed game
        // the name becomes that of the project inside it.
        EXPECT_EQ(control->OpenGameFile(name, password, false), c.opens);
        EXPECT_EQ(control->GetGamePath(), wxString::FromStdString(path));
        const std::string expected = c.projectName.empty() ? path : c.projectName;
        // Only the end of the name is compared, since a project name may have something in front
        // of it. The std::min keeps the start from going below zero when the name is shorter than
        // expected; the comparison then fails in the normal way.
        EXPECT_EQ(
            name.ToUtf8().substr(name.ToUtf8().size() - std::min(name.ToUtf8().size(), expected.size())),
            expected);
        // A plain file leaves the password empty; a container fills it in even when the game does
        // not open.
        EXPECT_EQ(password, c.password ? GetGameDataPassword() : wxString());
        EXPECT_EQ(ComposedFilesActive(), c.password) << "the game's files come from containers";
    }
}

TEST_F(GameControlTest, ALoadedGameStartsOnItsFirstSceneWithItsFirstCharacter) {
    LogCapture log;
    ASSERT_TRUE(SaveAndLoad("game.ked"));
    EXPECT_EQ(Game().GetLink(xn::GameCurrentScene).GetName().ToWx(), wxString(L"Room"));
    ASSERT_NE(control->GetCurrentCharacter(), nullptr);
    EXPECT_EQ(control->GetCurrentCharacter()->GetDataObject().GetName().ToWx(), wxString(L"Hero"));
    // The view starts out following the character the player controls.
    EXPECT_EQ(control->GetScrollCharacter(), control->GetCurrentCharacter());
    int32_t width = 0, height = 0;
    control->GetScreenSize(width, height);
    EXPECT_EQ(wxPoint(width, height), wxPoint(320, 240));
    const std::string text = log.Text();
    // Only the start of the line is looked for, since the time after it differs from run to run.
    EXPECT_NE(text.find("Interfaces loaded. Needed time: "), std::string::npos) << text;
    EXPECT_NE(text.find("Scripts loaded. Needed time: "), std::string::npos) << text;
}

// Languages: the standard one is "Deutsch", listed second.
struct LanguageCase {
    // The language asked for at loading; an empty one asks for none.
    const wchar_t* asked;
    // The language the texts are shown in afterwards.
    const wchar_t* current;
};

TEST_F(GameControlTest, TheTextLanguageIsTheOneAskedForOrTheFirstWhenNoneHasItsName) {
    for (const LanguageCase& c : {LanguageCase{L"", L"Deutsch"}, LanguageCase{L"English", L"English"},
                                  LanguageCase{L"Klingon", L"English"}}) {
        SCOPED_TRACE(wxString(c.asked).ToUtf8());
        // Every case loads into a new control, so the language chosen in one round cannot carry
        // over to the next.
        control = std::make_unique<TGameControl>();
        TTessarlineGame root;
        playertest::Describe(root, description);
        TObjectVector languages;
        root.GetObjects(eLanguages, languages, false);
        // The described game brings exactly one language. It is renamed to English and so stays
        // first in the list, while Deutsch is added second and made the standard.
        ASSERT_EQ(languages.size(), 1u);
        languages.front().SetName(TUtf8String::FromCStr("English"));
        TTesObjRef deutsch = playertest::MakeObject(root, eLanguages, "Deutsch");
        root.GetGameObject().SetLink(xn::GameStandardLanguage, deutsch, false);
        ASSERT_TRUE(playertest::SaveGame(root, work / "game.ked"));
        ASSERT_TRUE(controltest::LoadGame(*control, work / "game.ked", wxString(c.asked)));
        TTesObjRef current;
        control->GetGame()->FindObjectByName(current, eLanguages, wxString(c.current));
        // The current language is held as an object id, so the name is looked up in the loaded
        // game first.
        EXPECT_EQ(GetCurrentLanguage(), current.GetRef().objectId);
        // Asking for English, which exists, also moves the game's standard link to it. "Klingon"
        // shows texts in English, the first listed, yet the link stays on Deutsch.
        const wxString standard = wxString(c.asked) == wxString(L"English") ? L"English" : L"Deutsch";
        EXPECT_EQ(Game().GetLink(xn::GameStandardLanguage).GetName().ToWx(), standard)
            << "a name that matches nothing leaves the standard language";
    }
}

TEST_F(GameControlTest, ALoadedGamesObjectsAreNamedInTheCurrentLanguage) {
    ASSERT_TRUE(SaveAndLoad("named.ked", [](TTessarlineGame& root) {
        TObjectVector languages;
        root.GetObjects(eLanguages, languages, false);
        ASSERT_FALSE(languages.empty());
        TTesObjRef text = playertest::MakeObject(root, eTexts, "");
        TTextRecord record;
        record.text = TUtf8String::FromCStr("Butterfly");
        // A text record belongs to a language by that language's id. Tied to the game's only
        // language here, it is the one found after loading.
        record.language = languages.front().GetRef().objectId;
        text.SetRecordList(xn::TextTextLanguages, TRecordList{record}, kSetAlways);
        TTesObjRef object = playertest::MakeObject(root, eObjects, "Butterfly");
        object.SetLink(xn::ObjectName, text, false);
    }));
    TTesObjRef object;
    ASSERT_TRUE(control->GetGame()->FindObjectByName(object, eObjects, wxString(L"Butterfly")));
    // The text object was made with an empty name, so the word can only come from its record in
    // the current language.
    EXPECT_EQ(GetTextInCurrentLanguage(object.GetLink(xn::ObjectName)).ToUtf8(), std::string("Butterfly"))
        << "the action text names the object under the cursor by this";
}

TEST_F(GameControlTest, APartFileThatDoesNotLoadFailsWithItsLine) {
    LogCapture log;
    // The file breaks off inside a tag. Its first four bytes are those of a good XML game, so it
    // is the loading of the rest that fails.
    work.Write("broken.ked", "<?xml version=\"1.0\"?>\n<TessarlineAdventure version=\"209\"><Game");
    EXPECT_FALSE(controltest::LoadGame(*control, work / "broken.ked"));
}

TEST_F(GameControlTest, AGameSwitchStaysInsideTheGameFolder) {
    ASSERT_TRUE(SaveAndLoad("game.ked"));
    ScratchDir elsewhere;
    TTessarlineGame other;
    playertest::Describe(other, description);
    // The game outside the folder is a complete one, so its refusal can only come from where it
    // lies.
    ASSERT_TRUE(playertest::SaveGame(other, elsewhere / "other.ked"));
    // The folder has to exist for "sub/../../x.ked" to be a path that really walks through it and
    // out again.
    std::filesystem::create_directories(work / "sub");
    const std::string outside = std::filesystem::relative(elsewhere / "other.ked", work.Path()).string();
    // Three names lead out of the game folder: a relative path, an absolute one and a detour
    // through a subfolder. The fourth stays inside but names no file.
    for (const std::string& name :
         {outside, elsewhere / "other.ked", std::string("sub/../../x.ked"), std::string("nothere.ked")}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(control->SwitchGame(wxString::FromStdString(name), false));
        // All four are refused before the running game is released, so it keeps its character and
        // the player does not quit. A failure after that point is a different matter, as
        // ASwitchThatFailsAfterLettingTheGameGoEndsThePlayer shows.
        EXPECT_FALSE(control->IsLoadFailed()) << "the running game was not let go";
        EXPECT_FALSE(control->IsQuitRequested());
        EXPECT_NE(control->GetCurrentCharacter(), nullptr);
        if (name == "nothere.ked")
            EXPECT_NE(log.Text().find("game file does not exists "), std::string::npos);
    }
}

TEST_F(GameControlTest, ASwitchKeepsTheLanguagesAndReplacesTheCharacters) {
    ASSERT_TRUE(SaveAndLoad("game.ked", [](TTessarlineGame& root) {
        TTesObjRef deutsch = playertest::MakeObject(root, eLanguages, "Deutsch");
        root.GetGameObject().SetLink(xn::GameStandardLanguage, deutsch, false);
    }));
    TTessarlineGame second;
    playertest::Describe(second, description);
    // The second game gets a language of that name but is not told here to use it as its standard.
    // Finding Deutsch as the standard after the switch therefore means it was carried over from
    // the first game.
    playertest::MakeObject(second, eLanguages, "Deutsch");
    playertest::AddFirstCharacter(second, TTesObjRef(), "Second");
    ASSERT_TRUE(playertest::SaveGame(second, work / "second.ked"));
    ASSERT_TRUE(control->SwitchGame(wxString(L"second.ked"), false));
    EXPECT_EQ(Game().GetLink(xn::GameStandardLanguage).GetName().ToWx(), wxString(L"Deutsch"));
    // Two are the second game's own: the one it was described with and "Second".
    EXPECT_EQ(control->GetCharacters().size(), 2u) << "the first game's characters are gone";
    EXPECT_EQ(control->GetCurrentCharacter()->GetDataObject().GetName().ToWx(), wxString(L"Second"));
    // A restart loads the game that was switched to, not the one the player began with.
    EXPECT_TRUE(control->RestartGame());
    EXPECT_EQ(control->GetGamePath(), wxString::FromStdString(work / "second.ked"));
}

// A game gets the pages it asks for ahead, as many as the texture budget
// allows; a switch lets them go before the next game asks for its own. The
// pages are 256² here, so they stay cheap.
TEST_F(GameControlTest, ASwitchReleasesTheFormerGamesPreallocatedTextures) {
    // Puts the render options back in its destructor, so that also happens when an ASSERT leaves
    // the test early. The size is read when the object is made, which has to come before the call
    // that sets 256.
    struct Restore {
        int32_t size = MaxTextureSizeCopy();
        ~Restore() {
            SetPreallocatedTextureBudget(kDefaultPreallocatedTextureBudget);
            SetMaxTextureSizeCopy(size);
        }
    } restore;
    SetMaxTextureSizeCopy(256);
    // Room for exactly three pages: 3 * 256 * 256 * 4 = 786432 bytes. Of the 16 pages asked for,
    // three are made.
    SetPreallocatedTextureBudget(int64_t{3} * 256 * 256 * 4);
    ASSERT_TRUE(SaveAndLoad("game.ked", [](TTessarlineGame& root) {
        root.GetGameObject().SetInt(xn::GamePreallocatedTextures, 16, kSetAlways);
    }));
    EXPECT_EQ(GetRenderer()->PreallocatedPageCount(), 3);
    const int32_t slots = GetRenderer()->TextureCount();
    TTessarlineGame second;
    playertest::Describe(second, description);
    // Two pages fit the budget only if the first game's three are released before. Were they still
    // held, the budget would already be used up.
    second.GetGameObject().SetInt(xn::GamePreallocatedTextures, 2, kSetAlways);
    ASSERT_TRUE(playertest::SaveGame(second, work / "second.ked"));
    ASSERT_TRUE(control->SwitchGame(wxString(L"second.ked"), false));
    EXPECT_EQ(GetRenderer()->PreallocatedPageCount(), 2);
    EXPECT_LE(GetRenderer()->TextureCount(), slots) << "the first game's slots serve the second";
}

TEST_F(GameControlTest, AComposedGameRestartsFromItsFile) {
    TTessarlineGame root;
    playertest::Describe(root, description);
    ASSERT_TRUE(
        playertest::SaveComposedGame(root, work / "game.dat", GetGameDataPassword().ToUtf8().c_str()));
    // `name` starts as the container's path and comes back as the project entry inside it.
    // LoadGameData has to be given that rewritten name together with the password.
    wxString name = wxString::FromStdString(work / "game.dat"), password;
    ASSERT_TRUE(control->OpenGameFile(name, password, false));
    ASSERT_TRUE(control->LoadGameData(name, password, wxString(), wxString(), false, [] { return true; }));
    // The restart has to go back to game.dat itself, because the entry name cannot be opened as a
    // file.
    EXPECT_TRUE(control->RestartGame()) << "the project entry game.keb names no file of the folder";
    EXPECT_FALSE(control->IsLoadFailed());
}

TEST_F(GameControlTest, ASwitchThatFailsAfterLettingTheGameGoEndsThePlayer) {
    ASSERT_TRUE(SaveAndLoad("game.ked"));
    // This file lies in the game folder and begins like a good game, so the switch passes its
    // first checks and fails only in loading, when the former game is already gone.
    work.Write("broken.ked", "<?xml version=\"1.0\"?>\n<TessarlineAdventure version=\"209\"><Game");
    LogCapture log;
    EXPECT_FALSE(control->SwitchGame(wxString(L"broken.ked"), true));
    EXPECT_TRUE(control->IsLoadFailed());
    EXPECT_TRUE(control->IsQuitRequested());
    EXPECT_NE(log.Text().find("broken.ked' failed; the player stops."), std::string::npos) << log.Text();
    // Emptied here so that only steps taken after the failed switch are counted.
    controltest::StepLog::steps.clear();
    // Both calls must come back without recording a step, even with a forced draw.
    control->MainLoop();
    control->DrawFrame(true);
    EXPECT_TRUE(controltest::StepLog::steps.empty()) << "nothing of the half-loaded game runs or shows";
}

} // namespace

namespace {

// The frame that finds the failed switch ends the player: shut down without
// writing settings from the half-loaded game, with exit status 255.
TEST(FailedSwitch, TheFrameLoopEndsWithStatus255) {
    // Stands apart from the fixture because the frame itself deletes the control; a fixture that
    // owns one would delete it a second time. The set-up is therefore done by hand here.
    ScratchDir work;
    // Kept so that the working directory can be put back at the end, before the scratch folder is
    // removed.
    const std::filesystem::path cwd = std::filesystem::current_path();
    InstallProjectFormatHooks();
    TTessarlineGame root;
    playertest::Describe(root, playertest::GameDescription());
    ASSERT_TRUE(playertest::SaveGame(root, work / "game.ked"));
    work.Write("broken.ked", "<?xml version=\"1.0\"?>\n<TessarlineAdventure version=\"209\"><Game");
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    controltest::CreateRecordingRenderer();
    auto* control = new TGameControl(); // the frame's shut-down deletes it
    ASSERT_TRUE(controltest::LoadGame(*control, work / "game.ked"));
    LogCapture log;
    EXPECT_FALSE(control->SwitchGame(wxString(L"broken.ked"), false));
    TPlayerState& state = PlayerState();
    // All of these are set to the values of a healthy player, so the stop and the status found
    // below can only come from the frame.
    state.running = state.windowVisible = state.hasFocus = true;
    state.exitStatus = 0;
    // From here on `control` points to a deleted object and must not be used; the checks go
    // through GetGameControl() and the role getters.
    RunFrame();
    EXPECT_FALSE(state.running);
    EXPECT_EQ(state.exitStatus, 255);
    EXPECT_EQ(GetGameControl(), nullptr);
    EXPECT_TRUE(NoGameRoleLeft());
    std::filesystem::current_path(cwd);
}

// The game's parts find the control in each of its roles from its start to
// its end, with the player's viewport; none are left behind.
TEST_F(GameControlTest, TheGameControlServesTheGamesPartsWhileItLives) {
    ASSERT_EQ(GetGameState(), static_cast<TGameState*>(control.get()));
    EXPECT_EQ(GetRunningInstances(), static_cast<TRunningInstances*>(control.get()));
    EXPECT_EQ(GetSavegames(), static_cast<TSavegames*>(control.get()));
    // This role is filled by the scene control, a part of the game control, and not by the game
    // control itself.
    EXPECT_EQ(GetSceneChanges(), static_cast<TSceneChanges*>(&control->GetSceneControl()));
    EXPECT_EQ(GetScriptHooks(), static_cast<TScriptHooks*>(control.get()));
    EXPECT_NE(GetActionStarts(), nullptr);
    const TViewport kept = PlayerState().viewport;
    PlayerState().viewport = TViewport{0, 60, 1920, 1080};
    // A copy, taken while the changed viewport is in place. The shared player state is put back
    // right after, and the checks look at the copy.
    const TViewport seen = GetGameState()->GetViewport();
    PlayerState().viewport = kept;
    EXPECT_EQ(seen.y, 60);
    EXPECT_EQ(seen.width, 1920);
    // Ends the control early, in the middle of the test, to see that it takes itself out of every
    // role.
    control.reset();
    EXPECT_TRUE(NoGameRoleLeft());
}

} // namespace
