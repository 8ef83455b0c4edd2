// A character's click action in the real editor and player, on a copy of the
// demo with a second character: Friend, on the garden, with a dialog Chat
// of his own. On the Characters page Friend's actions get a new action,
// which is a "Left click at once" as the player plays it, and its part
// "Start dialog" takes Chat from its drop-down; Ctrl+S; in the real player
// (-w) a click on Friend shows Chat's options, and a click on the first one
// plays its answer.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "files/ProjectFiles.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace editortest;
using playertest::TWindowShot;

constexpr const char* kChatAnswer = "Friend answers: nice to meet you";
// Friend's feet in the garden, right of the obstacle on the lawn and left
// of where the start action walks Robin; his shirt, below the bee's flight
// band (a click between his legs reaches the lawn).
constexpr int kFriendX = 520, kFriendY = 250, kFriendShirtY = 205;
// Robin's dialog area, where the options of a dialog he holds are listed.
constexpr int kDialogLeft = 16, kDialogTop = 200, kDialogRight = 416, kDialogBottom = 300;

TTesObjRef MakeIn(TTessarlineGame& root, int32_t table, const TTesObjRef& owner, int32_t list,
                  const char* name) {
    TTesObjRef object = root.CreateObject(table, owner, list, true);
    object.SetName(TUtf8String::FromCStr(name));
    return object;
}

TTesObjRef Words(TTessarlineGame& root, const TTesObjRef& owner, int32_t field, const char* words) {
    TTesObjRef text = root.CreateObject(eTexts, owner, field, true);
    TTextRecord record;
    record.text = TUtf8String::FromCStr(words);
    record.language = root.GetGameObject().GetLink(xn::GameStandardLanguage).GetRef().objectId;
    text.SetRecordList(xn::TextTextLanguages, TRecordList{record}, kSetQuiet);
    return text;
}

// Friend on the garden, dressed as Robin, and his dialog Chat of two
// options, the first of which answers in the log. The demo's Take command
// reaches characters as well as objects: a click reaches a character only
// under a command for them.
bool AddFriend(const std::string& project) {
    InstallProjectFormatHooks();
    TTessarlineGame root;
    const wxString path = wxString::FromStdString(project);
    if (!LoadProject(&root, path, wxString(), 0, 2, nullptr, nullptr, nullptr)) return false;
    TTesObjRef game = root.GetGameObject();
    TTesObjRef robin = game.GetLink(xn::GameFirstCharacter), take;
    if (!root.FindObjectByName(take, eButtons, wxString(L"Take"))) return false;
    take.SetInt(xn::ButtonUse, 0, kSetQuiet);
    TTesObjRef friendly = MakeIn(root, eCharacters, game, xn::GameCharacterLinks, "Friend");
    friendly.SetLink(xn::CharacterStartScene, robin.GetLink(xn::CharacterStartScene), false);
    friendly.SetPoint(xn::CharacterStartPos, wxPoint(kFriendX, kFriendY), kSetQuiet);
    const TTesObjRef robinOutfit = robin.GetLink(xn::CharacterCurrentOutfit);
    TTesObjRef outfit = friendly.GetLink(xn::CharacterCurrentOutfit);
    for (int32_t list : {xn::OutfitStandingAnimations, xn::OutfitWalkAnimations}) {
        TObjectVector dressed, plain;
        robinOutfit.GetLinkObjects(list, 0, dressed);
        outfit.GetLinkObjects(list, 0, plain);
        for (size_t i = 0; i < plain.size() && i < dressed.size(); ++i) {
            TSpriteList sprites;
            dressed[i].GetSprites(xn::AnimationSprites, sprites);
            plain[i].SetSprites(xn::AnimationSprites, sprites, kSetQuiet);
            plain[i].SetPoint(xn::AnimationCenter, dressed[i].GetPoint(xn::AnimationCenter), kSetQuiet);
        }
    }
    TTesObjRef chat = MakeIn(root, eDialogs, friendly, xn::CharacterDialogs, "Chat");
    const char* options[] = {"Hello, who are you?", "Goodbye."};
    for (const char* option : options) {
        TTesObjRef part = MakeIn(root, eDialogParts, chat, xn::DialogDialogParts, option);
        part.SetBool(xn::DialogPartAvailable, true, kSetQuiet);
        Words(root, part, xn::DialogPartText, option);
        TTesObjRef action = root.CreateObject(eActions, part, xn::DialogPartAction, true);
        TTesObjRef print = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        print.SetInt(xn::ActionPartCommand, 138, kSetQuiet);
        const std::string code = std::string("print('") + (option == options[0] ? kChatAnswer : "bye") + "')";
        print.SetStringUtf8(xn::ActionPartString, TUtf8String::FromCStr(code.c_str()), kSetQuiet);
    }
    // "Goodbye." ends the dialog.
    TObjectVector parts;
    chat.GetLinkObjects(xn::DialogDialogParts, 0, parts);
    parts.back().SetInt(xn::DialogPartReturn, 2, kSetQuiet);
    return SaveProject(&root, path, nullptr);
}

constexpr unsigned kControlMask = 4;
// The places at 1366 × 768: the top bar's Characters button and a spot of
// it clear of its buttons; the Characters page's character rows (Robin,
// Cube, Friend), its Actions tab with the action list's add tool, the
// action's "Runs" box and its part list's add tool and first row; the part
// chooser's first group button and its first found part; the part panel's
// link button, which opens the object chooser with its rows (Butterfly,
// Chat) and its OK button.
constexpr int kTopY = 14, kCharactersButtonX = 182, kClearTopX = 800;
constexpr int kCharacterRowX = 28, kFriendRowY = 138, kCharacterRowsLeft = 0, kCharacterRowsRight = 170;
constexpr int kActionsTabX = 270, kActionsTabY = 46, kActionAddX = 187, kActionAddY = 63;
constexpr int kActionRowsLeft = 182, kActionRowsRight = 415, kActionRowsTop = 86, kActionRowsBottom = 108;
constexpr int kRunsLeft = 500, kRunsRight = 700, kRunsTop = 56, kRunsBottom = 74;
constexpr int kPartAddX = 427, kPartAddY = 132, kPartRowsLeft = 422, kPartRowsRight = 700, kPartRowTop = 154,
              kPartRowBottom = 172;
constexpr int kFlowButtonX = 804, kFlowButtonY = 233, kFoundX = 470, kFoundY = 250;
constexpr int kLinkButtonX = 706, kLinkButtonY = 432, kLinkLeft = 500, kLinkRight = 695, kLinkTop = 428,
              kLinkBottom = 444;
constexpr int kChooserRowX = 313, kChatRowY = 176, kChooserOkX = 311, kChooserOkY = 689;
constexpr int kChooserRowsLeft = 292, kChooserRowsRight = 700, kChooserRowsTop = 146,
              kChooserRowsBottom = 186;

bool HasTextIn(const TWindowShot& shot, int left, int right, int top, int bottom) {
    return !TextRows(shot, left, right, top, bottom).empty();
}

// Clicks until the test holds on a capture (three tries); shot gets the
// last capture.
bool ClickUntilShown(TWindowShot& shot, int x, int y, const std::function<bool(const TWindowShot&)>& test,
                     const std::string& what) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        ClickAt(shot, x, y);
        if (CaptureUntil(10000, test, &shot, what)) return true;
    }
    return false;
}

struct TMade {
    bool actionAdded = false, runsShown = false, partAdded = false, chatChosen = false;
};

// On the Characters page: Friend's actions get a new action, its part
// "Start dialog" found in the part chooser, and the part's dialog Chat
// chosen in the object chooser.
TMade MakeFriendsClick(TWindowShot& shot) {
    TMade made;
    const auto page = [](const TWindowShot& s) {
        return TextRows(s, kCharacterRowsLeft, kCharacterRowsRight, 88, 148).size() == 3;
    };
    if (!ClickUntilShown(shot, kCharactersButtonX, kTopY, page, "the Characters page")) return made;
    ClickAt(shot, kCharacterRowX, kFriendRowY);
    const auto tab = [](const TWindowShot& s) { return HasTextIn(s, 420, 470, 56, 116); };
    if (!ClickUntilShown(shot, kActionsTabX, kActionsTabY, tab, "Friend's actions")) return made;
    const auto added = [](const TWindowShot& s) {
        return HasTextIn(s, kActionRowsLeft, kActionRowsRight, kActionRowsTop, kActionRowsBottom);
    };
    made.actionAdded = ClickUntilShown(shot, kActionAddX, kActionAddY, added, "Friend's new action");
    if (!made.actionAdded) return made;
    // The new row's name is being edited: Return keeps it.
    playertest::PressKeyInWindowTitled(kTitle, XK_Return);
    InputTaken();
    made.runsShown = CaptureUntil(
        10000,
        [](const TWindowShot& s) { return HasTextIn(s, kRunsLeft, kRunsRight, kRunsTop, kRunsBottom); },
        &shot, "the action's trigger");
    demotest::SaveShot(shot, "character-click-action");
    const auto chooser = [](const TWindowShot& s) { return s.At(kFlowButtonX, kFlowButtonY) == kAccent; };
    if (!ClickUntilShown(shot, kPartAddX, kPartAddY, chooser, "the part chooser")) return made;
    playertest::TypeTextInWindowTitled(kTitle, "start dialog");
    InputTaken();
    ClickAt(shot, kFoundX, kFoundY);
    playertest::PressKeyInWindowTitled(kTitle, XK_Return);
    made.partAdded = CaptureUntil(
        10000,
        [&](const TWindowShot& s) {
            return !chooser(s) && HasTextIn(s, kPartRowsLeft, kPartRowsRight, kPartRowTop, kPartRowBottom);
        },
        &shot, "the new part");
    if (!made.partAdded) return made;
    const auto objects = [](const TWindowShot& s) {
        return TextRows(s, kChooserRowsLeft, kChooserRowsRight, kChooserRowsTop, kChooserRowsBottom).size() ==
               2;
    };
    if (!ClickUntilShown(shot, kLinkButtonX, kLinkButtonY, objects, "the dialogs to choose among"))
        return made;
    demotest::SaveShot(shot, "character-click-dialogs");
    ClickAt(shot, kChooserRowX, kChatRowY);
    ClickAt(shot, kChooserOkX, kChooserOkY);
    made.chatChosen = CaptureUntil(
        10000,
        [&](const TWindowShot& s) {
            return !objects(s) && HasTextIn(s, kLinkLeft, kLinkRight, kLinkTop, kLinkBottom);
        },
        &shot, "Chat in the part's dialog box");
    demotest::SaveShot(shot, "character-click-part");
    return made;
}

// What was saved of Friend's first action: its trigger, and the dialog of
// its first part when that part starts one.
struct TSavedClick {
    int32_t type = -1;
    std::string dialog;
};

TSavedClick SavedClick(const std::string& project) {
    TSavedClick saved;
    TTessarlineGame root;
    if (!LoadProject(&root, wxString::FromStdString(project), wxString(), 0, 2, nullptr, nullptr, nullptr))
        return saved;
    TTesObjRef friendly;
    if (!root.FindObjectByName(friendly, eCharacters, wxString(L"Friend"))) return saved;
    TObjectVector actions, parts;
    friendly.GetLinkObjects(xn::CharacterActions, 0, actions);
    if (actions.empty()) return saved;
    saved.type = actions.front().GetInt(xn::ActionExecutionType);
    actions.front().GetLinkObjects(xn::ActionActionParts, 0, parts);
    if (!parts.empty() && parts.front().GetInt(xn::ActionPartCommand) == 13)
        saved.dialog = parts.front().GetLink(xn::ActionPartLink).GetName().c_str();
    return saved;
}

// White letters in Robin's dialog area, where none are before a dialog.
int DialogLetterPixels() {
    TWindowShot shot;
    if (!playertest::CaptureWindowTitled(demotest::kTitle, shot)) return 0;
    int count = 0;
    for (int y = kDialogTop; y < kDialogBottom; ++y)
        for (int x = kDialogLeft; x < kDialogRight; ++x)
            count += demotest::Near(shot.At(x, y), 255, 255, 255, 12) ? 1 : 0;
    return count;
}

struct TClicked {
    bool options = false, answered = false;
    std::string log;
};

// The real player in a window on the saved game: once Robin has walked, a
// click on Friend, then on the first option shown.
TClicked PlayFriendsClick(const std::string& folder) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-w", "-ll", "Info"});
    TClicked clicked;
    const auto logged = [&](const std::string& text) {
        return FileHolds(
            log, [&](const std::string& t) { return t.find(text) != std::string::npos; }, 30000);
    };
    // The start action's last line: until then Robin walks and speaks, and
    // a click on his words only ends them.
    if (playertest::WaitForWindowTitled(demotest::kTitle, 30000) && logged("Time needed for loading game") &&
        logged("Demo Orlin: a first visit by the script") && demotest::InputTaken()) {
        EXPECT_LT(DialogLetterPixels(), 20) << "no dialog before the click";
        for (int attempt = 0; attempt < 3 && !clicked.options; ++attempt) {
            demotest::ClickInGame(kFriendX, kFriendShirtY);
            clicked.options = testwait::WaitUntil("Chat's options listed", 10000,
                                                  [] { return DialogLetterPixels() > 200; });
        }
        TWindowShot shot;
        playertest::CaptureWindowTitled(demotest::kTitle, shot);
        demotest::SaveShot(shot, "character-click-player");
        if (clicked.options) {
            demotest::ClickInGame(kDialogLeft + 60, kDialogTop + 8);
            clicked.answered = logged(kChatAnswer);
        }
    }
    StopRealPlayer(child);
    clicked.log = playertest::FileText(log);
    return clicked;
}

TEST(EditorCharacterClickRoad, AFriendsLeftClickStartsHisDialogInThePlayer) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    ASSERT_TRUE(AddFriend(project));
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 300000;
    bool done = false;
    TMade made;
    TSavedClick saved;
    TClicked clicked;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        TWindowShot shot;
        // The demo opens on the Game page: the captions of its first column
        // and the top bar's buttons.
        const auto gamePage = [](const TWindowShot& s) {
            return TextRows(s, 0, 125, 65, 200).size() >= 5 && TopBarButtons(s).size() >= 8 &&
                   s.At(kClearTopX, 20) == kOverlay;
        };
        if (!CaptureUntil(60000, gamePage, &shot, "the Game page")) return true;
        made = MakeFriendsClick(shot);
        ClickAt(shot, kClearTopX, 20);
        const ino_t inode = FileInode(project);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        testwait::WaitUntil("a save to replace " + project, 20000,
                            [&] { return FileInode(project) != inode; });
        saved = SavedClick(project);
        if (made.chatChosen) clicked = PlayFriendsClick(folder);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_TRUE(made.actionAdded) << "a new action in Friend's list";
    EXPECT_TRUE(made.runsShown) << "its trigger named in the Runs box";
    EXPECT_TRUE(made.partAdded) << "its Start dialog part";
    EXPECT_TRUE(made.chatChosen) << "Chat chosen for the part";
    EXPECT_EQ(saved.type, 7) << "a new action of a character is a left click at once";
    EXPECT_EQ(saved.dialog, "Chat");
    EXPECT_TRUE(clicked.options) << "a click on Friend lists Chat's options: " << clicked.log;
    EXPECT_TRUE(clicked.answered) << "the first option answers: " << clicked.log;
    EXPECT_EQ(clicked.log.find("the part needs"), std::string::npos) << clicked.log;
}

} // namespace
