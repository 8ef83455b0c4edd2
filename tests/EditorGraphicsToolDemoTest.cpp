// The scene's objects on the canvas in the real editor on a copy of the
// demo: the Scenes page's graphics tool shows them and its side panel
// lists their layers, a drag moves the tree's sprite and sets its centre in one undo
// step, Ctrl+S saves it, the real player shows the tree where it was
// dragged, and Ctrl+Z with Ctrl+S gives the original file.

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

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
// The page's places at the editor's first layout: the Scenes workspace's
// button, the garden's row in the scene list, the graphics tool of the
// page's toolbar, its original-size zoom (the tool's row under the bar
// takes its height from the canvas, whose zoom follows) and the tab of its
// side panel below the canvas; the canvas's sky is looked for right of the
// lists.
constexpr int kScenesButtonX = 157, kTopButtonY = 15;
constexpr int kRowX = 30, kGardenRowY = 95;
constexpr int kGraphicsToolX = 423, kZoomOriginalX = 1420, kToolsY = 47;
constexpr int kGraphicsTabX = 1360, kTabsY = 782;
constexpr int kSkyColumn = 600;
// The tree's sprite (96, 84), 96 × 140, dragged 40 to the right.
constexpr int kTreeX = 96, kTreeY = 84, kTreeWidth = 96, kTreeHeight = 140, kShift = 40;
const std::string kMovedSprite = "<position x=\"136\" y=\"84\"/>";
const std::string kMovedCentre = "name=\"Tree\" id=\"2\" order=\"2\" lastModified=\"-1\" ObjectDirection=\"-1\" ObjectCenter=\"224\"";

bool IsTreeGreen(uint32_t pixel) {
    const int r = int(pixel >> 16), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return g > r + 30 && g > b + 30;
}

// The layer list's first row in the side panel, right of the canvas: the
// top-left corner of its selection bar (the tree's sprite is selected).
bool FindFirstLayerRow(const playertest::TWindowShot& shot, int& x, int& y) {
    for (y = 790; y < 1060; ++y)
        for (x = 400; x < 1520; ++x)
            if (demotest::Near(shot.At(x, y), 61, 126, 234, 8)) return true;
    return false;
}

// The real player on the folder's project: its garden once loaded.
bool PlayerShot(const std::string& folder, playertest::TWindowShot& shot) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    bool shown = false;
    if (playertest::WaitForWindowTitled(demotest::kTitle, 30000)) {
        FileHolds(
            log,
            [](const std::string& text) {
                return text.find("Time needed for loading game: ") != std::string::npos;
            },
            30000);
        demotest::InputTaken();
        shown = demotest::CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            shot = s;
            return s.width >= 640 && s.height >= 360 && IsSky(s.At(250, 200));
        });
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return shown;
}

bool Differs(uint32_t a, uint32_t b) {
    const int tolerance = 24;
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return true;
    return false;
}

// The share of the tree's box in the edited run that differs from the same
// box, unshifted, in the unedited run. Only the box's lower half counts:
// above it the butterfly flaps and the sparkles drift, on their own, in
// front of the moved tree.
constexpr int kComparedFrom = kTreeY + 66;
double TreeBoxDifference(const playertest::TWindowShot& before, const playertest::TWindowShot& after) {
    int differing = 0, compared = 0;
    for (int y = kComparedFrom; y < kTreeY + kTreeHeight; ++y)
        for (int x = kTreeX; x < kTreeX + kTreeWidth; ++x) {
            ++compared;
            if (Differs(before.At(x, y), after.At(x + kShift, y))) ++differing;
        }
    return compared == 0 ? 1.0 : double(differing) / double(compared);
}

TEST(EditorGraphicsToolDemo, ATreeDraggedOnTheCanvasStandsThereInThePlayer) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::TWindowShot unedited, edited;
    const bool uneditedShown = PlayerShot(folder, unedited);
    demotest::SaveShot(unedited, "graphics-player-before");
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false;
    bool editedShown = false;
    std::string savedMoved, savedBack, hiddenSaved;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        const bool shown = WaitForGamePage(shot);
        EXPECT_TRUE(shown) << "the Game page under the top bar";
        if (!shown) return true;
        const std::vector<uint8_t> unmodifiedTitle = TitleArea(shot);
        ClickAt(shot, kScenesButtonX, kTopButtonY);
        ClickAt(shot, kRowX, kGardenRowY);
        ClickAt(shot, kGraphicsToolX, kToolsY);
        ClickAt(shot, kZoomOriginalX, kToolsY);
        ClickAt(shot, kGraphicsTabX, kTabsY);
        int left = 0, top = 0;
        EXPECT_TRUE(CaptureUntil(
            5000, [&](const playertest::TWindowShot& s) { return FindCanvas(s, left, top, kSkyColumn); }, &shot))
            << "the garden on the canvas";
        // The garden plays: its animations, drawn anew on the canvas, mark
        // nothing modified.
        const std::vector<uint8_t> garden = Area(shot, left, top, left + 640, top + 360);
        EXPECT_TRUE(CaptureUntil(
            10000, [&](const playertest::TWindowShot& s) { return Area(s, left, top, left + 640, top + 360) != garden; },
            &shot, "the garden's animations to play on the canvas"));
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "graphics-garden");
        EXPECT_TRUE(Alike(TitleArea(shot), unmodifiedTitle)) << "no \"*\" after the garden played";
        playertest::DragInWindowTitled(kTitle, left + 144, top + 150, left + 184, top + 150);
        InputTaken();
        EXPECT_TRUE(CaptureUntil(
            5000, [&](const playertest::TWindowShot& s) { return !Alike(TitleArea(s), unmodifiedTitle); }, &shot))
            << "the drag marks the project modified";
        demotest::SaveShot(shot, "graphics-dragged");
        // Away from the canvas, so that the keys reach the frame's shortcuts.
        ClickAt(shot, 1000, 20);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        savedMoved = FileWhen(project, 10000, [](const std::string& text) {
            return text.find(kMovedSprite) != std::string::npos;
        });
        if (savedMoved.find(kMovedSprite) != std::string::npos) editedShown = PlayerShot(folder, edited);
        demotest::SaveShot(edited, "graphics-player-after");
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        InputTaken();
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        savedBack = FileWhen(project, 10000, [](const std::string& text) {
            return text.find(kMovedSprite) == std::string::npos;
        });
        // Unticking the tree's sprite row hides it on the canvas, and only
        // there: the project saves as before.
        Capture(shot);
        EXPECT_TRUE(IsTreeGreen(shot.At(left + 144, top + 130))) << "the tree back in its place";
        int rowX = 0, rowY = 0;
        EXPECT_TRUE(FindFirstLayerRow(shot, rowX, rowY)) << "the tree's sprite row";
        // The check box stands at the row's left end.
        ClickAt(shot, rowX + 12, rowY + 8);
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            return IsSky(s.At(left + 144, top + 130));
        }, &shot)) << "the tree hidden on the canvas";
        demotest::SaveShot(shot, "graphics-hidden");
        ClickAt(shot, 1000, 20);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        InputTaken();
        hiddenSaved = playertest::FileText(project);
        return true;
    };
    playertest::RunPlayer(run);
    // The editor ends cleanly once stopped: its maps of objects let go of
    // them before the project does.
    EXPECT_EQ(run.output.find("AddressSanitizer"), std::string::npos) << run.output;
    EXPECT_EQ(run.signal, 0) << run.output;
    if (const char* dir = std::getenv("TES_SHOT_DIR")) {
        std::ofstream(std::string(dir) + "/graphics-moved.ked") << savedMoved;
        std::ofstream(std::string(dir) + "/graphics-back.ked") << savedBack;
        std::ofstream(std::string(dir) + "/graphics-editor.log")
            << playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    }
    EXPECT_NE(savedMoved.find(kMovedSprite), std::string::npos) << "Ctrl+S wrote the moved sprite";
    EXPECT_NE(savedMoved.find(kMovedCentre), std::string::npos) << "and the tree's centre";
    ASSERT_TRUE(uneditedShown && editedShown) << "the player showed the garden before and after";
    const double difference = TreeBoxDifference(unedited, edited);
    EXPECT_LE(difference, 0.01) << "the tree stands 40 pixels right";
    EXPECT_GT(TreeBoxDifference(unedited, unedited), 0.05) << "the comparison tells a moved tree apart";
    // The editor names the interface classes as it loads the demo, so the
    // original is its first save with the tree where it was.
    std::string unmoved = savedMoved;
    const size_t sprite = unmoved.find(kMovedSprite);
    if (sprite != std::string::npos) unmoved.replace(sprite, kMovedSprite.size(), "<position x=\"96\" y=\"84\"/>");
    const size_t centre = unmoved.find(kMovedCentre);
    if (centre != std::string::npos)
        unmoved.replace(centre, kMovedCentre.size(),
                        "name=\"Tree\" id=\"2\" order=\"2\" lastModified=\"-1\" ObjectDirection=\"-1\" ObjectCenter=\"-1\"");
    EXPECT_TRUE(savedBack == unmoved) << "Ctrl+Z and Ctrl+S give the original bytes";
    EXPECT_TRUE(hiddenSaved == savedBack) << "a hidden layer is no change of the project";
}

} // namespace
