// The action dialog, the point picker and the graphic dialog in the real
// editor on a copy of the demo. The Game page's start action opens in its
// dialog, the part chooser adds "Character go to xy" after the part that
// sets Robin's destination, Robin goes into its character box, and the
// point row's picker shows the Garden with its objects; a click on the
// scene's point (120, 300) and OK fill the row; Ctrl+S; the real player
// walks Robin there; Ctrl+Z until the file is the original. Ctrl+browse on
// the Garden's background opens the graphic dialog, whose typed path
// becomes the scene's picture in the field, the file and the player.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
// The places at the editor's first layout (1920 × 1080): the start action's
// open icon on the Game page; in the action dialog the row of the part that
// sets Robin's destination, the add tool, the chooser's "Character go to xy"
// row, the new part's character box with its Robin row, and its point row's
// picker icon.
constexpr int kOpenActionX = 393, kOpenActionY = 458;
constexpr int kDestinationRowX = 158, kDestinationRowY = 339;
constexpr int kAddToolX = 112, kAddToolY = 98;
constexpr int kGotoRowX = 790, kGotoRowY = 405;
constexpr int kCharacterBoxX = 446, kCharacterBoxY = 121;
constexpr int kRobinX = 410, kRobinY = 167;
constexpr int kPickerIconX = 552, kPickerIconY = 144;
// The scene's point the picker is clicked at.
constexpr int kPointX = 120, kPointY = 300;
constexpr const char* kWalked = "Demo walk: Robin stands at 120,300";
// A column of sky between the picture's left edge and the tree.
constexpr int kSkyColumn = 150;

// The picker's OK button, the action dialog's Close button, and the new
// part's point row (its two numbers).
constexpr int kPickerOkX = 1727, kPickerOkY = 1005;
constexpr int kActionCloseX = 133, kActionCloseY = 1005;
// Where the part chooser and the character box's drop-down open, and the
// new part's character label.
constexpr int kChooserLeft = 300, kChooserTop = 150, kChooserRight = 1000, kChooserBottom = 700;
constexpr int kCharacterLabelX = 305;
constexpr int kPointRowLeft = 388, kPointRowTop = 136, kPointRowRight = 540, kPointRowBottom = 156;

// The blue of buttons and of a selected row.
bool IsButtonBlue(uint32_t pixel) {
    return (pixel & 0xFF) > 200 && int(pixel >> 16) < 110;
}

// Light text within 40 pixels right of x on the row through y.
bool HasText(const playertest::TWindowShot& shot, int x, int y) {
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = 0; dx < 40; ++dx)
            if (IsText(shot.At(x + dx, y + dy))) return true;
    return false;
}

// Clicks until the test holds on a capture (three tries of 5 s); shot gets
// the last capture.
bool ClickUntil(playertest::TWindowShot& shot, int x, int y,
                const std::function<bool(const playertest::TWindowShot&)>& test) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        ClickAt(shot, x, y);
        if (CaptureUntil(5000, test, &shot)) return true;
    }
    return false;
}

// The scene picture's top-left corner on the picker's canvas: where the
// Garden's sky begins, left of its tree and below the zoom row.
bool FindPicture(const playertest::TWindowShot& shot, int& left, int& top) {
    for (top = 90; top < 200 && !IsSky(shot.At(kSkyColumn, top)); ++top) {}
    for (left = 80; left < kSkyColumn && !IsSky(shot.At(left, top + 5)); ++left) {}
    return top < 200 && left < kSkyColumn;
}

// The butterfly's orange in its box at (200, 120) of the scene: the objects
// are drawn over the picture.
bool ObjectsShown(const playertest::TWindowShot& shot, int left, int top) {
    for (int y = top + kButterflyTop; y < top + kButterflyBottom; ++y)
        for (int x = left + kButterflyLeft; x < left + kButterflyRight; ++x) {
            const uint32_t p = shot.At(x, y);
            const int r = int(p >> 16), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            if (r > 180 && g > 80 && g < 180 && b < 90) return true;
        }
    return false;
}

// Ctrl+Z and Ctrl+S until the file holds the original (at most 8 times);
// the file's text then.
std::string UndoUntil(const std::string& project, const std::string& original) {
    std::string savedBack = playertest::FileText(project);
    for (int attempt = 0; attempt < 8 && savedBack != original; ++attempt) {
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        InputTaken();
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        FileHolds(project, [&](const std::string& t) { return t == original; }, 1500);
        savedBack = playertest::FileText(project);
    }
    return savedBack;
}

// A "Character go to xy" part at the picked point.
bool StoresTheWalk(const std::string& project) {
    return project.find("ActionPartInt=\"120\" ActionPartAltInt=\"300\"") != std::string::npos;
}

TEST(EditorChoosersDemo, TheStartActionGainsAWalkWhosePointIsPickedOnTheGarden) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false;
    std::string original, saved, savedBack, played;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        const bool shown = WaitForGamePage(shot);
        EXPECT_TRUE(shown) << "the Game page under the top bar";
        if (!shown) return true;
        original = SaveBaseline(project);

        // Each step waits for what it shows: a busy machine may take a while
        // to open a dialog or to draw a selection.
        EXPECT_TRUE(ClickUntil(shot, kOpenActionX, kOpenActionY, [](const playertest::TWindowShot& s) {
            return IsButtonBlue(s.At(kActionCloseX, kActionCloseY));
        })) << "the start action's dialog";
        demotest::SaveShot(shot, "choosers-action");
        EXPECT_TRUE(ClickUntil(shot, kDestinationRowX, kDestinationRowY, [](const playertest::TWindowShot& s) {
            return IsButtonBlue(s.At(kDestinationRowX - 50, kDestinationRowY));
        })) << "the part that sets Robin's destination selected";
        const std::vector<uint8_t> listArea = Area(shot, kChooserLeft, kChooserTop, kChooserRight, kChooserBottom);
        EXPECT_TRUE(ClickUntil(shot, kAddToolX, kAddToolY, [&](const playertest::TWindowShot& s) {
            return Area(s, kChooserLeft, kChooserTop, kChooserRight, kChooserBottom) != listArea;
        })) << "the part chooser";
        playertest::TypeTextInWindowTitled(kTitle, "go to xy");
        CaptureUntil(5000, [](const playertest::TWindowShot& s) { return HasText(s, kGotoRowX - 60, kGotoRowY); }, &shot);
        demotest::SaveShot(shot, "choosers-parts");
        ClickAt(shot, kGotoRowX, kGotoRowY);
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        EXPECT_TRUE(CaptureUntil(5000, [](const playertest::TWindowShot& s) {
            return HasText(s, kCharacterLabelX, kCharacterBoxY);
        }, &shot)) << "the new part's rows";
        const std::vector<uint8_t> boxArea = Area(shot, kChooserLeft, kChooserTop, kChooserRight, kChooserBottom);
        ClickUntil(shot, kCharacterBoxX, kCharacterBoxY, [&](const playertest::TWindowShot& s) {
            return Area(s, kChooserLeft, kChooserTop, kChooserRight, kChooserBottom) != boxArea;
        });
        ClickAt(shot, kRobinX, kRobinY);
        EXPECT_TRUE(CaptureUntil(5000, [](const playertest::TWindowShot& s) {
            return HasText(s, kCharacterBoxX - 40, kCharacterBoxY);
        }, &shot)) << "Robin in the character box";
        demotest::SaveShot(shot, "choosers-goto");
        const std::vector<uint8_t> rowBefore = Area(shot, kPointRowLeft, kPointRowTop, kPointRowRight, kPointRowBottom);
        ClickAt(shot, kPickerIconX, kPickerIconY);
        int left = 0, top = 0;
        // The picture's corner once it has settled in one place: under load the picker's first frames may still be laying
        // out, and the click goes where the corner was found.
        Settling<std::pair<int, int>> corner;
        const bool garden = CaptureUntil(20000, [&](const playertest::TWindowShot& s) {
            return FindPicture(s, left, top) && corner.Settled({left, top});
        }, &shot);
        demotest::SaveShot(shot, "choosers-picker");
        EXPECT_TRUE(garden) << "the picker shows the Garden";
        if (!garden) return true;
        EXPECT_TRUE(ObjectsShown(shot, left, top)) << "the Garden's objects on its picture";
        // At 100 % a scene pixel is a screen pixel.
        ClickAt(shot, left + kPointX, top + kPointY);
        ClickAt(shot, kPickerOkX, kPickerOkY);
        const bool filled = CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            return Area(s, kPointRowLeft, kPointRowTop, kPointRowRight, kPointRowBottom) != rowBefore;
        }, &shot);
        demotest::SaveShot(shot, "choosers-point");
        EXPECT_TRUE(filled) << "the point row shows the picked point";
        // An open dialog holds Ctrl+S back: the save waits until it closed.
        EXPECT_TRUE(ClickUntil(shot, kActionCloseX, kActionCloseY, [](const playertest::TWindowShot& s) {
            return !IsButtonBlue(s.At(kActionCloseX, kActionCloseY));
        })) << "the action dialog closed";
        SaveProject(shot);
        EXPECT_TRUE(FileHolds(project, StoresTheWalk, 10000)) << "Ctrl+S stored the walk to the picked point";
        saved = playertest::FileText(project);
        if (StoresTheWalk(saved)) played = PlayerLogUntil(TES_REAL_PLAYER, folder, "Demo walk:");
        savedBack = UndoUntil(project, original);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(StoresTheWalk(saved));
    EXPECT_NE(played.find(kWalked), std::string::npos) << "the player walks Robin to the point\n" << played;
    EXPECT_TRUE(!original.empty() && savedBack == original) << "Ctrl+Z and Ctrl+S give the original bytes";
}

// The Scenes page's places: its button, the Garden row, the gear that
// opens the scene's properties and there the Background field's browse
// icon and the row of its file name; the window title, which marks a
// changed project.
constexpr int kScenesButtonX = 157, kTopButtonY = 15;
constexpr int kGardenRowX = 32, kGardenRowY = 95;
constexpr int kGearX = 187, kGearY = 46;
constexpr int kBackgroundBrowseX = 417, kBackgroundBrowseY = 92;
constexpr int kBackgroundTextLeft = 210, kBackgroundTextRight = 410, kBackgroundTextTop = 86,
              kBackgroundTextBottom = 104;
// The objects list's rows end left of this column, a file name's text
// right of it; the properties cover the scene canvas at kPanelX.
constexpr int kFileNameShown = 240, kPanelX = 500;
constexpr int kTitleLeft = 450, kTitleRight = 1100, kTitleBottom = 30;
// The graphic dialog's zoom-in and 100 % buttons above its canvas's
// top-left corner; its path box left on the row above OK; the garden's
// width; a column of sky on the main canvas behind the dialog.
constexpr int kZoomInDX = 7, kZoomOriginalDX = 23, kZoomDY = -13;
// The zoom label right of the three buttons, and the dialog's title bar,
// where the pointer rests clear of the buttons' hover and tooltips and of
// the canvas's cursor label.
constexpr int kZoomLabelDX = 48, kZoomLabelRight = 120, kZoomLabelTop = -25, kZoomLabelBottom = -2;
constexpr int kTitleBarDX = 300, kTitleBarDY = -45;
constexpr int kPathBoxDX = 94, kPathBoxDY = -23;
constexpr int kGardenWidth = 640;
constexpr int kDialogColumn = 900;
// A point of the garden's sky in the player's game, clear of the objects
// and of the start action's tinted strip.
constexpr int kPlayerSkyX = 600, kPlayerSkyY = 30;

bool IsLeafGreen(uint32_t pixel) {
    const int r = int(pixel >> 16), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return g > r + 30 && g > b + 30;
}

// How far the sky runs right from the canvas's corner, on its fifth row.
int SkyRun(const playertest::TWindowShot& shot, int left, int top) {
    int x = left;
    while (x < shot.width && IsSky(shot.At(x, top + 5))) ++x;
    return x - left;
}

// The graphic dialog's canvas corner, where the picture's sky begins below
// the dialog's own frame (the main canvas's sky stands behind it).
bool FindGraphicCanvas(const playertest::TWindowShot& shot, int& left, int& top) {
    for (top = 280; top < 400 && !IsSky(shot.At(kDialogColumn, top)); ++top) {}
    if (top >= 400 || IsSky(shot.At(kDialogColumn, top - 3))) return false;
    for (left = 570; left < kDialogColumn && !IsSky(shot.At(left, top + 5)); ++left) {}
    return left > 570 && left < kDialogColumn;
}

// The blue buttons on the dialog's last row, OK first: a point in each,
// at the row's top, above the captions. The row is found up the column
// just right of the canvas's left edge.
std::vector<std::pair<int, int>> DialogButtons(const playertest::TWindowShot& shot, int left, int top) {
    int bottom = top + 560;
    while (bottom > top && !IsButtonBlue(shot.At(left + 10, bottom))) --bottom;
    int upper = bottom;
    while (upper > top && IsButtonBlue(shot.At(left + 10, upper - 1))) --upper;
    // Above the captions, which would split a button's run.
    const int y = upper + 2;
    std::vector<std::pair<int, int>> buttons;
    for (int x = left; x < left + 300; ++x) {
        if (!IsButtonBlue(shot.At(x, y))) continue;
        int end = x;
        while (end < left + 300 && IsButtonBlue(shot.At(end + 1, y))) ++end;
        buttons.push_back({(x + end) / 2, y});
        x = end;
    }
    return buttons;
}

// The zoom label's text pixels only: the shade of the dialog's frame behind
// it differed by a level from one frame to the next on a loaded machine.
std::vector<bool> ZoomLabel(const playertest::TWindowShot& shot, int left, int top) {
    std::vector<bool> text;
    for (int y = top + kZoomLabelTop; y < top + kZoomLabelBottom; ++y)
        for (int x = left + kZoomLabelDX; x < left + kZoomLabelRight; ++x)
            text.push_back(IsText(shot.At(x, y)));
    return text;
}

// A zoom button's click, the pointer then on the title bar, until the
// picture's sky on the canvas runs as far as the test wants.
bool ZoomClick(playertest::TWindowShot& shot, int left, int top, int buttonDX, bool (*wanted)(int run)) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        ClickAt(shot, left + buttonDX, top + kZoomDY);
        playertest::PointInWindowTitled(kTitle, left + kTitleBarDX, top + kTitleBarDY);
        if (CaptureUntil(5000, [&](const playertest::TWindowShot& s) { return wanted(SkyRun(s, left, top)); },
                         &shot))
            return true;
    }
    return false;
}

// The rightmost column of light text on the Background field's row.
int BackgroundTextEnd(const playertest::TWindowShot& shot) {
    int end = -1;
    for (int y = kBackgroundTextTop; y < kBackgroundTextBottom; ++y)
        for (int x = kBackgroundTextLeft; x < kBackgroundTextRight; ++x)
            if (IsText(shot.At(x, y))) end = std::max(end, x);
    return end;
}

// The Garden's background picture in a saved project.
std::string GardenBackground(const std::string& project) {
    const size_t garden = project.find("<Scene name=\"Garden\"");
    const size_t sprite = project.find("<SceneSprite ", garden == std::string::npos ? 0 : garden);
    if (garden == std::string::npos || sprite == std::string::npos) return std::string();
    const size_t path = project.find(" path=\"", sprite);
    const size_t end = path == std::string::npos ? path : project.find('"', path + 7);
    return end == std::string::npos ? std::string() : project.substr(path + 7, end - path - 7);
}

// The graphic dialog on the Garden's background, opened by Ctrl+click on
// the field's browse icon; false when it did not show garden.png at 100 %.
bool OpenGraphicDialog(playertest::TWindowShot& shot, int& left, int& top) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        playertest::CtrlClickInWindowTitled(kTitle, kBackgroundBrowseX, kBackgroundBrowseY);
        if (CaptureUntil(10000, [&](const playertest::TWindowShot& s) {
                return FindGraphicCanvas(s, left, top) && SkyRun(s, left, top) == kGardenWidth &&
                       DialogButtons(s, left, top).size() == 2;
            }, &shot))
            return true;
    }
    demotest::SaveShot(shot, "graphic-not-opened");
    return false;
}

// The player's first frames on the saved project: the Garden's objects
// over the new picture, and no sky of garden.png where it had some.
bool PlayerShowsTheNewBackground(const std::string& folder) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    bool shown = false;
    if (playertest::WaitForWindowTitled(demotest::kTitle, 30000) &&
        FileHolds(log, [](const std::string& t) { return t.find("Time needed for loading game: ") != std::string::npos; },
                  30000)) {
        shown = demotest::CaptureUntil(10000, [](const playertest::TWindowShot& s) {
            return ButterflyShown(s) && !IsSky(s.At(kPlayerSkyX, kPlayerSkyY));
        });
        playertest::TWindowShot last;
        if (playertest::CaptureWindowTitled(demotest::kTitle, last)) demotest::SaveShot(last, "graphic-player");
    }
    StopRealPlayer(child);
    return shown;
}

// Ctrl+browse on the Garden's background: the graphic dialog shows
// garden.png at 100 %, zoom in doubles it; Cancel after typing a path and OK
// on the same picture leave the project unchanged; pictures/tree.png typed
// into the path box and OK put tree.png into the field; Ctrl+S stores it,
// the real player draws the Garden on it; Ctrl+Z until the file is the
// original.
TEST(EditorChoosersDemo, CtrlBrowseOnTheGardensBackgroundPicksAnotherPicture) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false, unchanged = false, treeShown = false, fieldShows = false, playerShows = false;
    std::string original, saved, savedBack;
    int originalRun = 0, zoomedRun = 0;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        const bool shown = WaitForGamePage(shot);
        EXPECT_TRUE(shown) << "the Game page under the top bar";
        if (!shown) return true;
        original = SaveBaseline(project);

        ClickAt(shot, kScenesButtonX, kTopButtonY);
        ClickUntil(shot, kGardenRowX, kGardenRowY, [](const playertest::TWindowShot& s) {
            return IsButtonBlue(s.At(kGardenRowX - 20, kGardenRowY));
        });
        const bool props = ClickUntil(shot, kGearX, kGearY, [](const playertest::TWindowShot& s) {
            return !IsSky(s.At(kPanelX, kBackgroundBrowseY)) && BackgroundTextEnd(s) > kFileNameShown;
        });
        demotest::SaveShot(shot, "graphic-props");
        EXPECT_TRUE(props) << "the Garden's properties with its Background field";
        if (!props) return true;
        const int gardenTextEnd = BackgroundTextEnd(shot);
        const std::vector<uint8_t> cleanTitle = Area(shot, kTitleLeft, 0, kTitleRight, kTitleBottom);

        // Cancel after a typed path, then OK on the same picture: no change.
        int left = 0, top = 0;
        for (const bool typed : {true, false}) {
            EXPECT_TRUE(OpenGraphicDialog(shot, left, top)) << "the dialog on garden.png";
            const std::vector<std::pair<int, int>> buttons = DialogButtons(shot, left, top);
            if (buttons.size() != 2) return true;
            if (typed) {
                ClickAt(shot, left + kPathBoxDX, buttons[0].second + kPathBoxDY);
                playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_a, kControlMask);
                playertest::TypeTextInWindowTitled(kTitle, "pictures/tree.png");
                playertest::PressKeyInWindowTitled(kTitle, XK_Return);
            }
            ClickAt(shot, typed ? buttons[1].first : buttons[0].first, buttons[0].second);
            CaptureUntil(5000, [](const playertest::TWindowShot& s) {
                int shownLeft = 0, shownTop = 0;
                return !FindGraphicCanvas(s, shownLeft, shownTop);
            }, &shot);
        }
        CaptureSteady(shot);
        unchanged = Area(shot, kTitleLeft, 0, kTitleRight, kTitleBottom) == cleanTitle &&
                    playertest::FileText(project) == original;

        // Zoom in doubles the picture; 100 % brings it back.
        const bool opened = OpenGraphicDialog(shot, left, top);
        demotest::SaveShot(shot, "graphic-dialog");
        EXPECT_TRUE(opened) << "the dialog on garden.png at 100 %";
        if (!opened) return true;
        originalRun = SkyRun(shot, left, top);
        // The dialog's first frames on a busy machine may still show its
        // tool bar on its way into place, half a pixel off: the label is
        // taken once it holds still.
        Settling<std::vector<bool>> settling;
        CaptureUntil(
            10000,
            [&](const playertest::TWindowShot& s) { return settling.Settled(ZoomLabel(s, left, top)); },
            &shot);
        const std::vector<bool> label100 = ZoomLabel(shot, left, top);
        ZoomClick(shot, left, top, kZoomInDX, [](int run) { return run > kGardenWidth; });
        demotest::SaveShot(shot, "graphic-zoomed");
        zoomedRun = SkyRun(shot, left, top);
        // A capture on a busy machine may catch the frame with the canvas
        // drawn and the label not yet: the label is looked at until it shows.
        const auto labelUntil = [&](bool same) {
            CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
                return (ZoomLabel(s, left, top) == label100) == same;
            }, &shot);
        };
        labelUntil(false);
        EXPECT_NE(ZoomLabel(shot, left, top), label100) << "the zoom label follows";
        ZoomClick(shot, left, top, kZoomOriginalDX, [](int run) { return run == kGardenWidth; });
        labelUntil(true);
        demotest::SaveShot(shot, "graphic-original");
        EXPECT_EQ(ZoomLabel(shot, left, top), label100) << "100 % again";

        // The typed path shows the tree; OK puts it into the field.
        const std::vector<std::pair<int, int>> buttons = DialogButtons(shot, left, top);
        if (buttons.size() != 2) return true;
        ClickAt(shot, left + kPathBoxDX, buttons[0].second + kPathBoxDY);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_a, kControlMask);
        playertest::TypeTextInWindowTitled(kTitle, "pictures/tree.png");
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        treeShown = CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            return IsLeafGreen(s.At(left + 30, top + 30)) && !IsSky(s.At(left + 300, top + 5));
        }, &shot);
        demotest::SaveShot(shot, "graphic-typed");
        ClickAt(shot, buttons[0].first, buttons[0].second);
        fieldShows = CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            const int end = BackgroundTextEnd(s);
            return end > kFileNameShown && end < gardenTextEnd;
        }, &shot);
        demotest::SaveShot(shot, "graphic-field");

        SaveProject(shot);
        FileHolds(project, [](const std::string& t) { return GardenBackground(t) == "pictures/tree.png"; }, 10000);
        saved = playertest::FileText(project);
        if (GardenBackground(saved) == "pictures/tree.png") playerShows = PlayerShowsTheNewBackground(folder);
        savedBack = UndoUntil(project, original);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_EQ(GardenBackground(original), "pictures/garden.png");
    EXPECT_TRUE(unchanged) << "Cancel, and OK on the same picture, leave the project unchanged";
    EXPECT_EQ(originalRun, kGardenWidth) << "garden.png at 100 %";
    EXPECT_GE(zoomedRun, kGardenWidth) << "at 200 % the sky fills the canvas";
    EXPECT_TRUE(treeShown) << "the typed path shows tree.png";
    EXPECT_TRUE(fieldShows) << "the field shows tree.png";
    EXPECT_EQ(GardenBackground(saved), "pictures/tree.png");
    EXPECT_TRUE(playerShows) << "the player draws the Garden on tree.png";
    EXPECT_TRUE(!original.empty() && savedBack == original) << "Ctrl+Z and Ctrl+S give the original bytes";
}

} // namespace
