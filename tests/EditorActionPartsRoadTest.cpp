// An author's action parts on a copy of the demo, in the real editor on the
// screen of a small laptop: an item "Key" made on the Items page with its
// picture named in the desktop's chooser, a scene "Hall" with an object
// "Door" made on the Scenes page, the garden's tree given a left click whose
// "Add or remove item" part takes Key from its item drop-down, and the
// butterfly a left click whose "Change scene" part takes Door from its
// target drop-down; Ctrl+S; the real player on what was saved, where a click
// on the tree gives Robin the key (the demo's state key counts his items,
// the inventory shows it) and a click on the butterfly takes him to the
// door in the hall. The kite, without actions, shows no command in the part
// panel, not the butterfly's.

#include "DemoGarden.h"
#include "DemoRun.h"
#include "DesktopDevices.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>
#include <string>

namespace {

using namespace editortest;
using playertest::TWindowShot;

constexpr unsigned kControlMask = 4;
constexpr const char* kOpenChooser = "Open File";

// The places at 1366 × 768: the top bar's Scenes and Items buttons and a
// spot of it clear of its buttons and its search box; the first list of
// the Items and Scenes pages (its add tool, its rows, the menu of kinds the
// scenes' add tool opens); the Items page's picture row; the object list
// of the Scenes page; the Object tab's position fields and the Object
// actions tab with its action list, part list and part panel.
constexpr int kTopY = 14, kScenesButtonX = 157, kItemsButtonX = 232, kClearTopX = 800;
constexpr int kAddX = 8, kAddY = 63, kListLeft = 0, kListRight = 170;
constexpr int kSceneKindX = 40, kSceneKindY = 74;
constexpr int kPictureCaptionLeft = 180, kPictureCaptionRight = 232, kPictureTop = 80, kPictureBottom = 95;
constexpr int kPictureValueLeft = 236, kPictureValueRight = 430, kBrowseX = 440, kBrowseY = 86;
constexpr int kObjectsLeft = 182, kObjectsRight = 360, kObjectRowsTop = 102, kObjectAddX = 187,
              kObjectAddY = 78;
constexpr int kRowPitch = 21;
constexpr int kPositionXX = 520, kPositionYX = 610, kPositionY = 543;
constexpr int kActionsTabX = 574, kActionsTabY = 469;
constexpr int kActionAddX = 408, kActionUpX = 440, kActionToolsY = 502;
constexpr int kActionRowsLeft = 404, kActionRowsRight = 598, kActionRowsTop = 526;
constexpr int kRunsLeft = 604, kRunsRight = 640, kRunsTop = 495, kRunsBottom = 510;
constexpr int kPartAddX = 611, kPartAddY = 568, kPartRowsLeft = 606, kPartRowsRight = 780, kPartRowTop = 591,
              kPartRowBottom = 609;
// The part chooser: its first group button, and its first found part.
constexpr int kFlowButtonX = 804, kFlowButtonY = 233, kFoundX = 470, kFoundY = 250, kFoundLeft = 445,
              kFoundRight = 660, kFoundTop = 242, kFoundBottom = 258;
// The part panel, below the part list in a host this narrow: its command
// box, right of its caption.
constexpr int kCommandLeft = 741, kCommandRight = 930, kCommandTop = 621, kCommandBottom = 639;
// The part panel's first link box and the column of the rows its drop-down
// opens, below the box or, where the window's bottom leaves no room, above.
constexpr int kLinkBoxX = 850, kLinkBoxY = 653, kDropLeft = 712, kDropRight = 900, kDropTop = 440,
              kDropBottom = 760;
// In the drop-down of the item: empty, Key, Net; of the target object:
// empty, the garden's six objects, Door.
constexpr int kKeyRow = 1, kDoorRow = 7;
// The demo's garden: the tree's crown; the door's place in the hall.
constexpr int kTreeX = 144, kTreeY = 133, kDoorX = 400, kDoorY = 300;
// A point of the garden's sky clear of its kite, its sun and the band its
// script tints.
constexpr int kSkyX = 620, kSkyY = 150;

bool HasTextIn(const TWindowShot& shot, int left, int right, int top, int bottom) {
    return !TextRows(shot, left, right, top, bottom).empty();
}

// The middle of the first run of the accent's colour in the link box's
// column from top to bottom; -1 without.
int AccentRowIn(const TWindowShot& shot, int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
        if (shot.At(kLinkBoxX, y) != kAccent) continue;
        int end = y;
        while (end + 1 < bottom && shot.At(kLinkBoxX, end + 1) == kAccent)
            ++end;
        return (y + end) / 2;
    }
    return -1;
}

// The middle of the drop-down's first row, its empty entry, which opens
// chosen: below the box, or above it where the drop-down covers the chosen
// part's row; -1 while none shows.
int DropFirstRow(const TWindowShot& shot) {
    const int below = AccentRowIn(shot, kLinkBoxY + 12, kDropBottom);
    return below >= 0 ? below : AccentRowIn(shot, kDropTop, kLinkBoxY - 12);
}

// The chooser's first found part: light text, or the red that marks the
// typed words in it.
bool FoundShown(const TWindowShot& shot) {
    for (int y = kFoundTop; y < kFoundBottom; ++y)
        for (int x = kFoundLeft; x < kFoundRight; ++x) {
            const uint32_t p = shot.At(x, y);
            if (IsText(p) || (int(p >> 16) > 140 && int((p >> 8) & 0xFF) < 80 && int(p & 0xFF) < 80))
                return true;
        }
    return false;
}

// The demo opens on the Game page: the captions of its first column and
// the top bar's buttons.
bool GamePageShown(const TWindowShot& shot) {
    return TextRows(shot, 0, 125, 65, 200).size() >= 5 && TopBarButtons(shot).size() >= 8 &&
           shot.At(kClearTopX, 20) == kOverlay;
}

// Clicks until the test holds on a capture (three tries); shot gets the
// last capture.
bool ClickUntil(TWindowShot& shot, int x, int y, const std::function<bool(const TWindowShot&)>& test,
                const std::string& what) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        ClickAt(shot, x, y);
        if (CaptureUntil(10000, test, &shot, what)) return true;
    }
    return false;
}

// Ctrl+A and the text over whatever the focused field holds, then Return.
void Retype(const std::string& text) {
    playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_a, kControlMask);
    playertest::TypeTextInWindowTitled(kTitle, text);
    playertest::PressKeyInWindowTitled(kTitle, XK_Return);
    InputTaken();
}

int Rows(const TWindowShot& shot, int left, int right, int top, int rows) {
    return int(TextRows(shot, left, right, top, top + rows * kRowPitch).size());
}

// A new row named by the add tool's list, once it shows one more row.
bool AddNamedRow(TWindowShot& shot, int addX, int addY, int left, int right, int top, const std::string& name,
                 const std::function<void(TWindowShot&)>& between = {}) {
    const int before = Rows(shot, left, right, top, 12);
    ClickAt(shot, addX, addY);
    if (between) between(shot);
    if (!CaptureUntil(
            10000, [&](const TWindowShot& s) { return Rows(s, left, right, top, 12) > before; }, &shot,
            "a new row for " + name))
        return false;
    Retype(name);
    Capture(shot);
    return true;
}

// An absolute path typed into the desktop's chooser: its first "/" opens
// the chooser's location field, which takes the keys after it only once it
// has drawn.
bool TypePathInDesktopChooser(const char* title, const std::string& path) {
    if (!playertest::WaitForWindowTitled(title, 15000)) return false;
    WindowSettles(title, 10000);
    playertest::PressKeyInWindowTitled(title, XK_Shift_L);
    desktoptest::TypeChars("/");
    WindowSettles(title, 5000);
    desktoptest::TypeChars(path.substr(1));
    WindowSettles(title, 5000);
    desktoptest::PressKey(XK_Return);
    return true;
}

// The Items page: a new item "Key", its picture chosen in the desktop's
// chooser.
bool AddKey(TWindowShot& shot, const std::string& picture) {
    const auto page = [](const TWindowShot& s) {
        return HasTextIn(s, kPictureCaptionLeft, kPictureCaptionRight, kPictureTop, kPictureBottom) &&
               !HasTextIn(s, kObjectsLeft, kObjectsRight, kObjectRowsTop, kObjectRowsTop + kRowPitch);
    };
    if (!ClickUntil(shot, kItemsButtonX, kTopY, page, "the Items page")) return false;
    if (!AddNamedRow(shot, kAddX, kAddY, kListLeft, kListRight, 92, "Key")) return false;
    demotest::SaveShot(shot, "parts-key");
    ClickOpeningChooser(shot, kBrowseX, kBrowseY);
    if (!TypePathInDesktopChooser(kOpenChooser, picture)) return false;
    return CaptureUntil(
        10000,
        [](const TWindowShot& s) {
            return HasTextIn(s, kPictureValueLeft, kPictureValueRight, kPictureTop, kPictureBottom);
        },
        &shot, "the key's picture named");
}

// The Scenes page: a new scene "Hall" (a scene, not a menu), and in it an
// object "Door" at the point (400, 300).
bool AddHallWithDoor(TWindowShot& shot) {
    const auto page = [](const TWindowShot& s) {
        return HasTextIn(s, kObjectsLeft, kObjectsRight, kObjectRowsTop, kObjectRowsTop + kRowPitch);
    };
    // The first click after the desktop's chooser closed gives the window
    // its focus back.
    if (!ClickUntil(shot, kScenesButtonX, kTopY, page, "the Scenes page")) return false;
    const auto kind = [](TWindowShot& s) {
        CaptureUntil(
            5000, [](const TWindowShot& t) { return HasTextIn(t, 10, 90, 66, 82); }, &s, "the kinds");
        ClickAt(s, kSceneKindX, kSceneKindY);
    };
    if (!AddNamedRow(shot, kAddX, kAddY, kListLeft, kListRight, 88, "Hall", kind)) return false;
    // The new scene is shown: its object list is empty.
    if (!CaptureUntil(
            10000, [&](const TWindowShot& s) { return !page(s); }, &shot, "the hall's objects"))
        return false;
    if (!AddNamedRow(shot, kObjectAddX, kObjectAddY, kObjectsLeft, kObjectsRight, kObjectRowsTop, "Door"))
        return false;
    ClickAt(shot, kPositionXX, kPositionY);
    Retype(std::to_string(kDoorX));
    ClickAt(shot, kPositionYX, kPositionY);
    Retype(std::to_string(kDoorY));
    Capture(shot);
    demotest::SaveShot(shot, "parts-door");
    return true;
}

// The canvas's object polygon tool, and the square it is drawn as around
// the tree's crown: in the garden's pixels, shown at the canvas's 88 %.
constexpr int kPolygonToolX = 407, kPolygonToolY = 48;
constexpr int kCrownLeft = 108, kCrownTop = 97, kCrownRight = 182, kCrownBottom = 170;
constexpr double kCanvasZoom = 0.88;

// The selected object's area drawn with the canvas's polygon tool, corner by
// corner and closed on its first corner: the tree has a picture but no
// area, and a click in the game reaches only an object's area.
bool DrawCrownArea(TWindowShot& shot) {
    int left = 0, top = 0;
    if (!CaptureUntil(
            10000, [&](const TWindowShot& s) { return FindCanvas(s, left, top, 680); }, &shot,
            "the garden on the canvas"))
        return false;
    ClickAt(shot, kPolygonToolX, kPolygonToolY);
    const int corners[][2] = {{kCrownLeft, kCrownTop},
                              {kCrownRight, kCrownTop},
                              {kCrownRight, kCrownBottom},
                              {kCrownLeft, kCrownBottom},
                              {kCrownLeft, kCrownTop}};
    for (const auto& corner : corners) {
        const int x = left + int(corner[0] * kCanvasZoom), y = top + int(corner[1] * kCanvasZoom);
        playertest::PointInWindowTitled(kTitle, x + 6, y + 6);
        ClickAt(shot, x, y);
    }
    Capture(shot);
    demotest::SaveShot(shot, "parts-crown");
    return true;
}

// The Object actions tab of the garden's object in the row of the object
// list: a new left-click action (moved up to the first place when others
// are there), then a part chosen in the part chooser by the typed words, and
// in the part's first link box the entry of the row.
bool AddClickPart(TWindowShot& shot, int objectRow, bool drawArea, int movesUp, const std::string& words,
                  int entryRow, const std::string& name) {
    const int objectY = kObjectRowsTop + kRowPitch * objectRow + 8;
    ClickAt(shot, 30, 96);
    if (!CaptureUntil(
            10000,
            [](const TWindowShot& s) { return Rows(s, kObjectsLeft, kObjectsRight, kObjectRowsTop, 6) >= 6; },
            &shot, "the garden's objects"))
        return false;
    ClickAt(shot, 200, objectY);
    if (drawArea && !DrawCrownArea(shot)) return false;
    const auto tab = [](const TWindowShot& s) {
        return HasTextIn(s, kRunsLeft, kRunsRight, kRunsTop, kRunsBottom);
    };
    if (!ClickUntil(shot, kActionsTabX, kActionsTabY, tab, "the object's actions")) return false;
    if (!AddNamedRow(shot, kActionAddX, kActionToolsY, kActionRowsLeft, kActionRowsRight, kActionRowsTop, ""))
        return false;
    for (int up = 0; up < movesUp; ++up)
        ClickAt(shot, kActionUpX, kActionToolsY);
    const auto chooser = [](const TWindowShot& s) { return s.At(kFlowButtonX, kFlowButtonY) == kAccent; };
    if (!ClickUntil(shot, kPartAddX, kPartAddY, chooser, "the part chooser")) return false;
    playertest::TypeTextInWindowTitled(kTitle, words);
    if (!CaptureUntil(5000, FoundShown, &shot, "the part found")) return false;
    demotest::SaveShot(shot, "parts-chooser-" + name);
    ClickAt(shot, kFoundX, kFoundY);
    playertest::PressKeyInWindowTitled(kTitle, XK_Return);
    if (!CaptureUntil(
            10000,
            [&](const TWindowShot& s) {
                return !chooser(s) &&
                       HasTextIn(s, kPartRowsLeft, kPartRowsRight, kPartRowTop, kPartRowBottom);
            },
            &shot, "the new part"))
        return false;
    int entryY = -1;
    const auto dropped = [&](const TWindowShot& s) {
        const int first = DropFirstRow(s);
        entryY = first + kRowPitch * entryRow;
        return first >= 0 && HasTextIn(s, kDropLeft, kDropRight, entryY - 8, entryY + 8);
    };
    if (!ClickUntil(shot, kLinkBoxX, kLinkBoxY, dropped, "the link's drop-down")) return false;
    demotest::SaveShot(shot, "parts-drop-down-" + name);
    ClickAt(shot, kLinkBoxX - 20, entryY);
    Capture(shot);
    demotest::SaveShot(shot, "parts-part-" + name);
    return true;
}

// The garden's kite, which has no actions, chosen with the Object actions
// tab shown: once its empty action list shows, whether the part panel shows
// no command.
bool KiteShowsNoCommand(TWindowShot& shot) {
    ClickAt(shot, 200, kObjectRowsTop + kRowPitch * 3 + 8);
    if (!CaptureUntil(
            10000,
            [](const TWindowShot& s) {
                return !HasTextIn(s, kActionRowsLeft, kActionRowsRight, kActionRowsTop,
                                  kActionRowsTop + 3 * kRowPitch);
            },
            &shot, "the kite's empty action list"))
        return false;
    CaptureSteady(shot);
    demotest::SaveShot(shot, "parts-kite");
    return !HasTextIn(shot, kCommandLeft, kCommandRight, kCommandTop, kCommandBottom);
}

// The id of the object of the table with the name in a saved project; -1
// without one.
int SavedId(const std::string& saved, const char* tag, const std::string& name) {
    std::smatch found;
    const std::regex object("<" + std::string(tag) + " name=\"" + name + "\" id=\"([0-9]+)\"");
    return std::regex_search(saved, found, object) ? std::atoi(found[1].str().c_str()) : -1;
}

// A saved part of the command whose link names the object of the table.
bool SavedPartLinks(const std::string& saved, int command, int table, int id) {
    const std::string head = "ActionPartCommand=\"" + std::to_string(command) + "\"";
    const std::string link = "<ActionPartLink parentLink=\"F\" id=\"" + std::to_string(id) + "\" tableId=\"" +
                             std::to_string(table) + "\"";
    for (size_t at = saved.find(head); at != std::string::npos; at = saved.find(head, at + 1)) {
        const size_t end = saved.find("</ActionPart>", at);
        if (saved.substr(at, end - at).find(link) != std::string::npos) return true;
    }
    return false;
}

struct TPlayed {
    bool keyGiven = false, keyShown = false, atDoor = false, keyKept = false;
    std::string log;
};

// The real player on the saved game: a click on the tree, the demo's state
// key P, and a click on the butterfly. The hall has no picture: where the
// garden shows its sky, it is black.
TPlayed Play(const std::string& folder) {
    using namespace demotest::garden;
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    TPlayed played;
    const auto logged = [&](const std::string& text) {
        return FileHolds(
            log, [&](const std::string& t) { return t.find(text) != std::string::npos; }, 30000);
    };
    if (playertest::WaitForWindowTitled(demotest::kTitle, 30000) && logged(kLoaded) &&
        demotest::InputTaken()) {
        demotest::ClickInGame(kTreeX, kTreeY);
        played.keyShown = testwait::WaitUntil("the key in the inventory", 20000, NetShownInFirstSlot);
        playertest::PressKeyInWindowTitled(demotest::kTitle, XK_p);
        played.keyGiven = logged(", 1 item(s)");
        demotest::ClickInGame(kButterflyX, kButterflyY);
        int x = 0, shirtBottom = 0;
        TWindowShot hall;
        played.atDoor = testwait::WaitUntil("Robin at the door in the hall", 30000, [&] {
            return playertest::CaptureWindowTitled(demotest::kTitle, hall) &&
                   FindShirt(hall, x, shirtBottom) && std::abs(x - kDoorX) <= 4 &&
                   std::abs(shirtBottom + kShirtAboveFeet - kDoorY) <= 4 && !IsSky(hall.At(kSkyX, kSkyY));
        });
        demotest::SaveShot(hall, "parts-player-hall");
        played.keyKept = NetShownInFirstSlot();
    }
    StopRealPlayer(child);
    played.log = playertest::FileText(log);
    return played;
}

TEST(EditorActionPartsRoad, AnItemFromAPartsDropDownAndAChangeOfSceneArePlayed) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 300000;
    bool done = false, keyMade = false, hallMade = false, treePart = false, butterflyPart = false,
         kiteEmpty = false;
    std::string saved;
    TPlayed played;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        TWindowShot shot;
        const bool opened = CaptureUntil(60000, GamePageShown, &shot, "the Game page");
        EXPECT_TRUE(opened);
        if (!opened) return true;
        keyMade = AddKey(shot, folder + "/pictures/net.png");
        if (keyMade) hallMade = AddHallWithDoor(shot);
        if (hallMade) treePart = AddClickPart(shot, 2, true, 0, "remove item", kKeyRow, "tree");
        // The butterfly's click action is its first; the new one goes before it.
        if (treePart) butterflyPart = AddClickPart(shot, 1, false, 2, "change scene", kDoorRow, "butterfly");
        if (butterflyPart) kiteEmpty = KiteShowsNoCommand(shot);
        ClickAt(shot, kClearTopX, 20);
        const ino_t before = FileInode(project);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        testwait::WaitUntil("a save to replace " + project, 20000,
                            [&] { return FileInode(project) != before; });
        saved = playertest::FileText(project);
        if (butterflyPart) played = Play(folder);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_TRUE(keyMade) << "the item Key with its picture on the Items page";
    EXPECT_TRUE(hallMade) << "the scene Hall with its object Door on the Scenes page";
    EXPECT_TRUE(treePart) << "the tree's Add or remove item part";
    EXPECT_TRUE(butterflyPart) << "the butterfly's Change scene part";
    EXPECT_TRUE(kiteEmpty) << "the kite, without actions, shows no command, not the butterfly's Change scene";
    const int key = SavedId(saved, "Object", "Key"), door = SavedId(saved, "Object", "Door");
    EXPECT_GE(key, 0) << "Ctrl+S saved the item";
    EXPECT_GE(door, 0) << "and the door";
    EXPECT_TRUE(SavedPartLinks(saved, 150, 6, key))
        << "the tree's part takes the key chosen in its drop-down";
    EXPECT_TRUE(SavedPartLinks(saved, 10, 6, door)) << "the butterfly's part takes the hall's door";
    EXPECT_TRUE(played.keyShown) << "a click on the tree puts the key in the inventory: " << played.log;
    EXPECT_TRUE(played.keyGiven) << "Robin holds the key";
    EXPECT_TRUE(played.atDoor) << "a click on the butterfly takes Robin to the door in the hall";
    EXPECT_TRUE(played.keyKept) << "the inventory still shows the key there";
    EXPECT_EQ(played.log.find("the part needs"), std::string::npos) << played.log;
    EXPECT_EQ(played.log.find("does not exist in table"), std::string::npos) << played.log;
}

} // namespace
