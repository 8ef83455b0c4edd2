// A new author's first game in the real editor and player on the screen of
// a small laptop: the home page's "New game from a template" into an empty
// folder named in the desktop's chooser, the Game page showing the game's
// active character, an object added on the Scene page with its picture from
// the desktop's chooser, a click action that shows a typed line and an area
// drawn with the canvas's polygon tool, Ctrl+S, and F5 playing it in the real
// player, where a click on the object shows the line.

#include "DemoRun.h"
#include "DesktopChooser.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/TestDeadline.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace editortest;

constexpr const char* kSaveChooser = "Save File";
constexpr const char* kOpenChooser = "Open File";
constexpr const char* kLine = "Hello there";
constexpr unsigned kControlMask = 4;
// In the player's window, the figure's shirt of an object at (0, 0).
constexpr int kShirtX = 20, kShirtY = 40;
constexpr const char* kFreshGame = "adv";
// The line in the template's 16-pixel font: at least that many white pixels
// over a width of at least 5 pixels a letter.
constexpr int kLineWhite = 40, kLineWidth = 55;

// The home page's left column: "New game" over its description, then "New
// game from a template" over its own; each pair is one band of text.
std::vector<std::pair<int, int>> HomeLeftRows(const playertest::TWindowShot& shot) {
    return TextRows(shot, 20, shot.width / 3, shot.height / 2, shot.height - 25);
}

// The share of the window's pixels that are not black: a scene's picture
// fills the player's window, an empty scene leaves it black.
double Lit(const playertest::TWindowShot& shot) {
    size_t lit = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            lit += (shot.At(x, y) & 0xF0F0F0) != 0 ? 1 : 0;
    return shot.width * shot.height > 0 ? double(lit) / double(shot.width * shot.height) : 0;
}

// The Game page's first column: the captions "First scene" and "Active
// character" on its first rows, the active character's name in light text
// right of its caption (an empty link box shows a dim "<none>").
bool ActiveCharacterShown(const playertest::TWindowShot& shot) {
    constexpr int kCaptionsRight = 125, kValuesLeft = 130, kValuesRight = 320, kTop = 65, kBottom = 200;
    const std::vector<std::pair<int, int>> captions = TextRows(shot, 0, kCaptionsRight, kTop, kBottom);
    if (captions.size() < 5) return false;
    const std::pair<int, int> active = captions[1];
    return !TextRows(shot, kValuesLeft, kValuesRight, active.first, active.second + 1).empty();
}

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The first column at or right of x in the band from top to bottom that
// holds light pixels (a button's picture); -1 without one before right.
int FirstLit(const playertest::TWindowShot& shot, int x, int right, int top, int bottom) {
    for (; x < right; ++x)
        for (int y = top; y <= bottom; ++y)
            if (IsText(shot.At(x, y))) return x;
    return -1;
}

// Where the Scene page of the 1366 x 768 window has its parts: the scene
// list at the left, the object list's tool row right of it (its add button
// first), and the Object tab's "Picture" row with its browse button.
constexpr int kSceneListRight = 170, kSceneRowsTop = 85, kSceneRowsBottom = 110;
constexpr int kObjectToolsLeft = 180, kObjectToolsRight = 260, kObjectToolsTop = 70, kObjectToolsBottom = 86;
constexpr int kObjectRowsLeft = 182, kObjectRowsRight = 400, kObjectRowsTop = 100, kObjectRowsBottom = 125;
constexpr int kPictureRowTop = 508, kPictureRowBottom = 526, kBrowseLeft = 930, kBrowseRight = 950;
constexpr int kPictureNameLeft = 830;

// The Scenes button of the top bar: the one after the Game button, which
// follows home, back and forward (dark while there is nowhere to go back).
int ScenesButton(const playertest::TWindowShot& shot) {
    const std::vector<int> buttons = TopBarButtons(shot);
    if (buttons.size() < 6) return -1;
    const bool arrowsLit = buttons[1] - buttons[0] <= 2 * (buttons[3] - buttons[2]);
    return buttons[arrowsLit ? 4 : 2];
}

// The Scene page through the top bar, the template's room chosen in its
// list, a new object added with the object list's button and the template's
// figure chosen as its picture in the desktop's chooser: each step waits
// for what it shows.
bool AddObjectWithPicture(playertest::TWindowShot shot, const std::string& picture) {
    const int scenes = ScenesButton(shot);
    if (scenes < 0) return false;
    ClickAt(shot, scenes, 18);
    playertest::PointInWindowTitled(kTitle, shot.width / 2, shot.height - 30);
    const auto roomListed = [](const playertest::TWindowShot& s) {
        return !TextRows(s, 0, kSceneListRight, kSceneRowsTop, kSceneRowsBottom).empty();
    };
    if (!CaptureUntil(20000, roomListed, &shot)) return false;
    const std::pair<int, int> room = TextRows(shot, 0, kSceneListRight, kSceneRowsTop, kSceneRowsBottom)[0];
    ClickAt(shot, 26, (room.first + room.second) / 2);
    int left = 0, top = 0;
    const bool canvas = CaptureUntil(
        20000, [&](const playertest::TWindowShot& s) { return FindCanvas(s, left, top, 680); }, &shot);
    demotest::SaveShot(shot, "newproject-scene");
    if (!canvas) return false;
    const int add = FirstLit(shot, kObjectToolsLeft, kObjectToolsRight, kObjectToolsTop, kObjectToolsBottom);
    if (add < 0) return false;
    ClickAt(shot, add + 4, (kObjectToolsTop + kObjectToolsBottom) / 2);
    const auto objectListed = [](const playertest::TWindowShot& s) {
        return !TextRows(s, kObjectRowsLeft, kObjectRowsRight, kObjectRowsTop, kObjectRowsBottom).empty();
    };
    const bool listed = CaptureUntil(10000, objectListed, &shot);
    demotest::SaveShot(shot, "newproject-object");
    if (!listed) return false;
    // The new row's name is being edited: Return keeps it.
    playertest::PressKeyInWindowTitled(kTitle, XK_Return);
    const int browse = FirstLit(shot, kBrowseLeft, kBrowseRight, kPictureRowTop, kPictureRowBottom);
    if (browse < 0) return false;
    ClickOpeningChooser(shot, browse + 5, (kPictureRowTop + kPictureRowBottom) / 2);
    if (!TypeInDesktopChooser(kOpenChooser, picture)) return false;
    // The picture's name in its field.
    return CaptureUntil(10000, [](const playertest::TWindowShot& s) {
        return !TextRows(s, kPictureNameLeft, kBrowseLeft - 4, kPictureRowTop, kPictureRowBottom).empty();
    });
}

// The action-part chooser: its column of group buttons in the window's
// middle half, each about 30 pixels high, and the menu a button opens right
// of the column, clear of the parts used most often, on the overlays' background.
constexpr int kGroupButtonHeight = 30;
// "Texts", whose first part is "Show text".
constexpr int kTextsGroup = 3;

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    bool Empty() const { return right <= left || bottom <= top; }
};

int CountIn(const playertest::TWindowShot& shot, const Box& box, const std::function<bool(uint32_t)>& test) {
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            count += test(shot.At(x, y)) ? 1 : 0;
    return count;
}

Box GroupButtons(const playertest::TWindowShot& shot) {
    const auto blue = [](uint32_t p) { return p == kAccent || p == kAccentHovered; };
    Box box;
    for (int y = 0; y < shot.height; ++y) {
        int first = -1, last = -1;
        for (int x = shot.width / 4; x < shot.width * 3 / 4; ++x)
            if (blue(shot.At(x, y))) {
                if (first < 0) first = x;
                last = x;
            }
        const bool row = last - first > 150;
        if (row && box.Empty()) box = {first, y, last + 1, y + 1};
        if (row) box.bottom = y + 1;
        if (!row && box.bottom - box.top >= 4 * kGroupButtonHeight) return box;
        if (!row) box = Box();
    }
    return Box();
}

double ButtonPitch(const Box& buttons) {
    const int height = buttons.bottom - buttons.top;
    const int count = std::max(1, int(std::lround(height / double(kGroupButtonHeight))));
    return height / double(count);
}

Box MenuArea(const Box& buttons, int group) {
    const int top = buttons.top + int(group * ButtonPitch(buttons));
    return {buttons.right + 1, top, buttons.right + 200, top + 8 * 25};
}

bool MenuShown(const playertest::TWindowShot& shot, const Box& buttons, int group) {
    const Box area = MenuArea(buttons, group);
    return CountIn(shot, {area.left, area.top, area.right, area.top + 4},
                   [](uint32_t p) { return p == kOverlay; }) > 150 &&
           CountIn(shot, area, IsText) > 100;
}

// Where the Object actions tab of the Scene page has its parts: the tab,
// the list's tool row (add first) and its rows, and the action's part list
// with its own tool row.
constexpr int kObjectActionsTabX = 574, kObjectActionsTabY = 469;
constexpr int kActionToolsLeft = 400, kActionToolsRight = 420, kActionToolsTop = 495,
              kActionToolsBottom = 510;
constexpr int kActionRowsLeft = 402, kActionRowsRight = 600, kActionRowsTop = 528, kActionRowsBottom = 552;
constexpr int kRunsLeft = 604, kRunsRight = 680, kNameRight = 470;
// The part's panel below its list, where the dock is too narrow for both
// side by side: the values of its "Character" row and its text field below.
constexpr int kPartValuesLeft = 685, kPartValuesRight = 930, kCharacterRowTop = 643,
              kCharacterRowBottom = 661;
constexpr int kLineX = 800, kLineY = 676, kLineTop = 666, kLineBottom = 700;
constexpr int kPartToolsLeft = 604, kPartToolsRight = 620, kPartToolsTop = 555, kPartToolsBottom = 571;

// The object's actions: a new one (a left click runs it at once) and in it
// a "Show text" part chosen from the chooser's Texts group, its line typed
// into the part's text field.
bool AddShowTextOnClick(playertest::TWindowShot shot, const std::string& line) {
    // The tab shows the action's "Runs" caption where the Object tab has its
    // picture's caption, and no "Name" caption at the left.
    const auto tab = [](const playertest::TWindowShot& s) {
        return !TextRows(s, kRunsLeft, kRunsRight, kActionToolsTop, kActionToolsBottom).empty() &&
               TextRows(s, kActionRowsLeft, kNameRight, kPictureRowTop, kPictureRowBottom).empty();
    };
    // The first click after the desktop's chooser closed is the tab's: the
    // window the chooser closed over gets its focus back with that click.
    ClickAt(shot, kObjectActionsTabX, kObjectActionsTabY);
    playertest::PointInWindowTitled(kTitle, shot.width / 2, shot.height - 30);
    const bool shown = CaptureUntil(10000, tab, &shot);
    demotest::SaveShot(shot, "newproject-actions-tab");
    if (!shown) return false;
    const int add = FirstLit(shot, kActionToolsLeft, kActionToolsRight, kActionToolsTop, kActionToolsBottom);
    ClickAt(shot, add + 4, (kActionToolsTop + kActionToolsBottom) / 2);
    playertest::PointInWindowTitled(kTitle, shot.width / 2, shot.height - 30);
    const auto listed = [](const playertest::TWindowShot& s) {
        return !TextRows(s, kActionRowsLeft, kActionRowsRight, kActionRowsTop, kActionRowsBottom).empty();
    };
    const bool made = CaptureUntil(10000, listed, &shot);
    demotest::SaveShot(shot, "newproject-action");
    if (!made) return false;
    playertest::PressKeyInWindowTitled(kTitle, XK_Return);
    const int part = FirstLit(shot, kPartToolsLeft, kPartToolsRight, kPartToolsTop, kPartToolsBottom);
    if (part < 0) return false;
    Box buttons;
    ClickAt(shot, part + 4, (kPartToolsTop + kPartToolsBottom) / 2);
    Settling<std::array<int, 3>> place;
    const bool chooser = CaptureUntil(
        10000,
        [&](const playertest::TWindowShot& s) {
            buttons = GroupButtons(s);
            return !buttons.Empty() && place.Settled({buttons.left, buttons.top, buttons.bottom});
        },
        &shot);
    demotest::SaveShot(shot, "newproject-chooser");
    if (!chooser) return false;
    ClickAt(shot, (buttons.left + buttons.right) / 2,
            buttons.top + int((kTextsGroup + 0.5) * ButtonPitch(buttons)));
    const bool menu = CaptureUntil(
        5000, [&](const playertest::TWindowShot& s) { return MenuShown(s, buttons, kTextsGroup); }, &shot);
    demotest::SaveShot(shot, "newproject-texts-menu");
    if (!menu) return false;
    const Box area = MenuArea(buttons, kTextsGroup);
    const std::vector<std::pair<int, int>> entries =
        TextRows(shot, area.left, area.right, area.top, area.bottom);
    if (entries.empty()) return false;
    ClickAt(shot, area.left + 60, (entries[0].first + entries[0].second) / 2);
    const bool chosen = CaptureUntil(
        5000, [&](const playertest::TWindowShot& s) { return GroupButtons(s).Empty(); }, &shot);
    if (!chosen) return false;
    // The part's panel: its "Character" row names the active character.
    const bool panel = CaptureUntil(
        10000,
        [](const playertest::TWindowShot& s) {
            return !TextRows(s, kPartValuesLeft, kPartValuesRight, kCharacterRowTop, kCharacterRowBottom)
                        .empty();
        },
        &shot);
    demotest::SaveShot(shot, "newproject-part");
    if (!panel) return false;
    ClickAt(shot, kLineX, kLineY);
    playertest::TypeTextInWindowTitled(kTitle, line);
    const bool typed = CaptureUntil(
        5000,
        [](const playertest::TWindowShot& s) {
            return !TextRows(s, kPartValuesLeft, kPartValuesRight, kLineTop, kLineBottom).empty();
        },
        &shot);
    demotest::SaveShot(shot, "newproject-line");
    return typed;
}

// The canvas's tool row above its top left corner, the object polygon tool
// first; the figure the new object shows at the canvas's corner, about 35 x
// 85 pixels at the canvas's zoom.
constexpr int kCanvasToolsLeft = 402, kCanvasToolsRight = 420, kCanvasToolsTop = 40, kCanvasToolsBottom = 55;
constexpr int kFigureRight = 38, kFigureBottom = 86;

// The object's interaction area drawn around its figure with the canvas's
// polygon tool, click by click, closed on its first corner.
bool DrawObjectArea() {
    playertest::TWindowShot shot;
    int left = 0, top = 0;
    const bool canvas = CaptureUntil(
        10000, [&](const playertest::TWindowShot& s) { return FindCanvas(s, left, top, 680); }, &shot);
    const int tool = FirstLit(shot, kCanvasToolsLeft, kCanvasToolsRight, kCanvasToolsTop, kCanvasToolsBottom);
    if (!canvas || tool < 0) return false;
    // The figure covers the canvas's corner: its left edge shows in the sky
    // below the figure.
    for (left = 200; left < 680 && !IsSky(shot.At(left, top + 2 * kFigureBottom)); ++left) {
    }
    ClickAt(shot, tool + 5, (kCanvasToolsTop + kCanvasToolsBottom) / 2);
    const std::array<std::pair<int, int>, 5> corners{
        {{1, 1}, {kFigureRight, 1}, {kFigureRight, kFigureBottom}, {1, kFigureBottom}, {1, 1}}};
    for (const auto& [x, y] : corners) {
        playertest::PointInWindowTitled(kTitle, left + x + 6, top + y + 6);
        ClickAt(shot, left + x, top + y);
    }
    CaptureUntil(
        2000, [](const playertest::TWindowShot&) { return true; }, &shot);
    demotest::SaveShot(shot, "newproject-area");
    return true;
}

// The corners of the new object's polygon in the saved text.
std::vector<std::pair<int, int>> SavedPolygon(const std::string& saved) {
    std::vector<std::pair<int, int>> corners;
    const size_t start = saved.find("<ObjectPolygon>", saved.find("<Object name=\"Object0\""));
    const size_t end = saved.find("</ObjectPolygon>", start);
    if (start == std::string::npos || end == std::string::npos) return corners;
    for (size_t at = saved.find("<point ", start); at < end; at = saved.find("<point ", at + 1)) {
        int x = 0, y = 0;
        if (std::sscanf(saved.c_str() + at, "<point x=\"%d\" y=\"%d\"", &x, &y) == 2)
            corners.emplace_back(x, y);
    }
    return corners;
}

// The pixels near white in the player's window that were not before (the
// template's font draws a line in white) and the width they span.
struct TNewWhite {
    int count = 0, width = 0;
};

TNewWhite NewWhite(const playertest::TWindowShot& before, const playertest::TWindowShot& after) {
    const auto white = [](uint32_t p) { return demotest::Near(p, 255, 255, 255, 30); };
    if (before.width != after.width || before.height != after.height) return {};
    int count = 0, left = after.width, right = -1;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            if (!white(after.At(x, y)) || white(before.At(x, y))) continue;
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    return {count, right - left + 1};
}

// Captures the player's window until its scene's picture fills most of it.
bool RoomShown(const char* title, int timeoutMs, playertest::TWindowShot& shot) {
    const auto until = testdeadline::DeadlineIn(timeoutMs);
    bool lit = false;
    while (!lit && std::chrono::steady_clock::now() < until)
        lit = WindowSettles(title, 2000) && playertest::CaptureWindowTitled(title, shot) && Lit(shot) > 0.6;
    demotest::SaveShot(shot, "newproject-template-played");
    return lit;
}

// A new author's first game on the screen of a small laptop: the home page's
// "New game from a template" into an empty folder named in the desktop's
// chooser gives a game with a scene, its background and walkable area and an
// active character; an object added on the Scene page takes its picture from
// the new folder, and a left click on it a "Show text" part whose line is
// typed in the part's field, and its area is drawn around its figure with
// the canvas's polygon tool; Ctrl+S saves them and F5 plays the game in the
// real player, which loads it and shows the room with the object, and a
// click on the object has the hero say the line in the template's font.
TEST(EditorNewGameRoad, ATemplateGameWithAnAddedObjectIsPlayedByF5) {
    ScratchDir home;
    const std::string empty = home / "adv";
    std::filesystem::create_directories(empty);
    const std::string fresh = empty + "/" + kFreshGame + ".ked";
    const std::string settings = home / "data/Tessarline Editor/teseditor.ini";
    std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
    std::ofstream(settings, std::ios::app) << "[General]\nHideNewGameInfo=1\nPlayerLogLevel=Info\n";

    playertest::PlayerRun run = EditorRun(home, empty, {});
    run.timeoutMs = 180000;
    const std::string log = run.dataHome + "/TessarlineStudio/" + kFreshGame + "/messages.log";
    bool done = false, chosen = false, loaded = false, shown = false, objectMade = false, objectSaved = false,
         objectPlayed = false, partMade = false, areaDrawn = false;
    TNewWhite lineShown;
    std::string saved;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        const bool homeShown = CaptureUntil(
            30000, [](const playertest::TWindowShot& s) { return HomeLeftRows(s).size() >= 2; }, &shot);
        demotest::SaveShot(shot, "newproject-home");
        EXPECT_TRUE(homeShown) << "the home page's new-game column";
        if (!homeShown) return true;
        // The label is the band's upper line.
        const std::pair<int, int> fromTemplate = HomeLeftRows(shot)[1];
        ClickOpeningChooser(shot, 120, fromTemplate.first + 5);
        chosen = TypeInDesktopChooser(kSaveChooser, fresh);
        EXPECT_TRUE(chosen) << "the desktop's save chooser";
        if (!chosen) return true;
        saved = FileWhen(fresh, 30000, [](const std::string& t) {
            return t.find("GameFirstCharacter") != std::string::npos;
        });
        EXPECT_TRUE(CaptureUntil(30000, ActiveCharacterShown, &shot))
            << "the new game opens on the Game page, its active character named";
        demotest::SaveShot(shot, "newproject-template-game");
        objectMade = AddObjectWithPicture(shot, empty + "/graphics/hero.png");
        if (objectMade) partMade = AddShowTextOnClick(shot, kLine);
        if (partMade) areaDrawn = DrawObjectArea();
        const size_t heroes = Count(saved, "graphics/hero.png");
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        saved = FileWhen(fresh, 20000, [&](const std::string& t) {
            return Count(t, "graphics/hero.png") > heroes && t.find(kLine) != std::string::npos;
        });
        objectSaved =
            Count(saved, "graphics/hero.png") > heroes && saved.find("Object0") != std::string::npos;
        ClickAt(shot, 1000, 20);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_F5, 0);
        loaded = FileHolds(
            log,
            [](const std::string& t) { return t.find("Time needed for loading game") != std::string::npos; },
            60000);
        playertest::TWindowShot played;
        shown = playertest::WaitForWindowTitled(kFreshGame, 30000) && RoomShown(kFreshGame, 30000, played);
        // The new object stands at the scene's origin: the figure's red
        // shirt below its head.
        objectPlayed = shown && demotest::Near(played.At(kShirtX, kShirtY), 190, 50, 50, 30);
        // A click on the figure runs its action: the hero's line is drawn.
        // The window may take a click for its focus, and a loaded machine
        // may miss a short line: another click says it again.
        playertest::TWindowShot spoken;
        for (int click = 0; objectPlayed && click < 3 && lineShown.count < kLineWhite; ++click) {
            playertest::ClickInWindowTitled(kFreshGame, (kShirtX + 0.5) / played.width,
                                            (kShirtY + 0.5) / played.height);
            const auto lineUntil = testdeadline::DeadlineIn(5000);
            while (lineShown.count < kLineWhite && std::chrono::steady_clock::now() < lineUntil) {
                if (playertest::CaptureWindowTitled(kFreshGame, spoken)) lineShown = NewWhite(played, spoken);
                // Paces the captures.
                if (lineShown.count < kLineWhite) WindowSettles(kFreshGame, 300);
            }
        }
        demotest::SaveShot(spoken, "newproject-spoken");
        // The player ends with its window.
        playertest::WaitForWindowTitled(kFreshGame, 5000, true);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_TRUE(objectMade)
        << "an object added on the scene page, its picture chosen in the desktop's chooser";
    EXPECT_TRUE(objectSaved) << "Ctrl+S saved the object with its picture relative to the new folder";
    EXPECT_TRUE(partMade) << "a Show text part in the object's click action, its line typed";
    EXPECT_NE(saved.find(std::string("Text=\"") + kLine + "\""), std::string::npos)
        << "the typed line saved as the part's text";
    EXPECT_TRUE(loaded) << "the player loaded the new game: " << playertest::FileText(log);
    EXPECT_TRUE(shown) << "the player's window shows the template's room";
    EXPECT_TRUE(objectPlayed) << "and the new object's figure in its corner";
    EXPECT_TRUE(areaDrawn) << "the object's area drawn with the canvas's polygon tool";
    const std::vector<std::pair<int, int>> area = SavedPolygon(saved);
    EXPECT_EQ(area.size(), 4u) << "and saved";
    const std::string played = playertest::FileText(log);
    EXPECT_GE(lineShown.count, kLineWhite)
        << "a click on the figure shows the line in the template's font: " << played;
    // Letters side by side, not over each other.
    EXPECT_GE(lineShown.width, kLineWidth) << lineShown.count;
    EXPECT_EQ(played.find("No font can draw"), std::string::npos) << played;
    EXPECT_NE(saved.find("graphics/room.png"), std::string::npos)
        << "the background relative to the new folder";
    EXPECT_TRUE(std::filesystem::exists(empty + "/graphics/room.png"));
}

} // namespace
