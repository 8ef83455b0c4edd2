// The action dialog and the point picker in the real editor on a copy of the
// demo: the Game page's start action opens in its dialog, the part chooser
// adds "Character goto xy" after the part that sets Robin's destination,
// Robin goes into its character box, and the point row's picker shows the
// Garden with its objects; a click on the scene's point (120, 300) and OK
// fill the row; Ctrl+S; the real player walks Robin there; Ctrl+Z until the
// file is the original.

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
// sets Robin's destination, the add tool, the chooser's "Character goto xy"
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

// A "Character goto xy" part at the picked point.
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
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        FileHolds(project, [](const std::string& t) { return !t.empty(); }, 5000);
        Pause(1000);
        original = playertest::FileText(project);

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
        playertest::TypeTextInWindowTitled(kTitle, "goto xy");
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
        const bool garden = CaptureUntil(20000, [&](const playertest::TWindowShot& s) {
            return FindPicture(s, left, top);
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
        ClickAt(shot, kActionCloseX, kActionCloseY);
        SaveProject(shot);
        EXPECT_TRUE(FileHolds(project, StoresTheWalk, 10000)) << "Ctrl+S stored the walk to the picked point";
        saved = playertest::FileText(project);
        if (StoresTheWalk(saved)) played = PlayerLogUntil(TES_REAL_PLAYER, folder, "Demo walk:");
        for (int attempt = 0; attempt < 8 && savedBack != original; ++attempt) {
            playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
            Pause(200);
            playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
            FileHolds(project, [&](const std::string& t) { return t == original; }, 1500);
            savedBack = playertest::FileText(project);
        }
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(StoresTheWalk(saved));
    EXPECT_NE(played.find(kWalked), std::string::npos) << "the player walks Robin to the point\n" << played;
    EXPECT_TRUE(!original.empty() && savedBack == original) << "Ctrl+Z and Ctrl+S give the original bytes";
}

} // namespace
