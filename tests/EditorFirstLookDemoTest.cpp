// The editor as an author first meets it on a laptop's screen (1366 x 768),
// on a copy of the demo, read off its window: the Game page shows the
// demo's resolution, 640 x 360, where it showed "---"; the Scenes page opens
// on the Garden, not on a black canvas; Escape puts the search's results
// away; an interface's placeholder button shows no "-1" for the value it
// compares none; the home page tells three projects called adv.ked apart
// by their folders. The desktop's chooser of the build dialog opens where
// it stays, leaving no picture of itself at the screen's corner, and
// cancelled it changes nothing.

#include "DesktopChooser.h"
#include "DesktopDevices.h"
#include "EditorDemoRun.h"
#include "TextInk.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace editortest;
using namespace textink;

// The places on the 1366 x 768 screen: the top bar's Home, Scenes and
// Interfaces buttons and its search box; the Game page's resolution value;
// the Interfaces page's Inventory and Slot 1 rows and the button panel's
// value field, its text left of the number field's arrows; the home page's
// recent list.
constexpr int kHomeX = 37, kScenesX = 157, kInterfacesX = 207, kTopY = 15;
constexpr int kSearchX = 1085, kSearchY = 16;
constexpr int kResolutionLeft = 618, kResolutionRight = 760, kResolutionTop = 70, kResolutionBottom = 92;
constexpr int kInventoryX = 40, kInventoryY = 96, kSlotX = 205, kSlotY = 153;
constexpr int kValueLeft = 880, kValueRight = 928, kValueTop = 584, kValueBottom = 606;
constexpr int kRecentLeft = 580, kRecentRight = 900, kRecentTop = 420, kRecentBottom = 744;
// A point the search's results cover when they show, the Game page's
// Graphics column's ground when they do not, and the results' ground.
constexpr int kResultsX = 950, kResultsY = 400;
constexpr uint32_t kResultsGround = 0x26282B;
// The rows a line of the skin's font inks, its descenders' but for the two
// below and above that ShownInk adds.
constexpr int kLineInk = 11;
// Where the build dialog's Close button and its game file's browse button
// stand, and the dialog's game file row.
constexpr int kCloseX = 1045, kCloseY = 712;
constexpr int kBrowseX = 972, kBrowseY = 78;
constexpr int kFileRowLeft = 290, kFileRowTop = 68, kFileRowRight = 1080, kFileRowBottom = 88;
// The screen's corner, clear of the chooser centred on it, and the title.
constexpr int kCornerWidth = 220, kCornerHeight = 160;
constexpr int kTitleLeft = 455, kTitleRight = 900, kTitleBottom = 30;

// The Game page under the top bar: its rows of captions at the left.
bool WaitForThePage(playertest::TWindowShot& shot) {
    return CaptureUntil(
        30000, [](const playertest::TWindowShot& s) { return TextBands(s).size() > 10 && s.At(800, 20) == kOverlay; },
        &shot, "the Game page under the top bar");
}

// How well a line of the area reads as the text: the best reading of a
// band of one line's height at each row, since the lines of a list stand
// too close for their gaps to part them.
double BestReading(const playertest::TWindowShot& shot, int left, int right, int top, int bottom,
                   const std::string& text) {
    const std::vector<TGlyphInk> glyphs = RenderedGlyphs(text);
    double best = 0;
    for (int y = top; y + kLineInk <= bottom; ++y)
        best = std::max(best, Reading(ShownInk(shot, {y, y + kLineInk}, left, right), glyphs));
    return best;
}

// Until two captures of the whole screen a second apart are alike: the
// chooser has drawn its folder.
bool ScreenSettles() {
    desktoptest::TScreenRect whole;
    if (!desktoptest::ScreenRect(whole)) return false;
    Settling<std::vector<uint8_t>> screen;
    return testwait::WaitUntil("the screen to settle", 15000, [&] {
        playertest::TWindowShot shot;
        return desktoptest::CaptureScreen(whole, shot) && screen.Settled(std::move(shot.rgb));
    });
}

bool ShowsResults(const playertest::TWindowShot& shot) {
    return shot.At(kResultsX, kResultsY) == kResultsGround;
}

TEST(EditorFirstLook, ThePagesShowTheirValuesAndEscapePutsTheSearchAway) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    std::ofstream(home / "data/Tessarline Editor/teseditor.ini", std::ios::app)
        << "[LastOpened]\nFile0=/projects/garden/adv.ked\nFile1=/projects/forest/adv.ked\n"
           "File2=/projects/cave/adv.ked\n";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false, page = false, sky = false, results = false, resultsGone = false;
    double resolution = 0, forest = 0, garden = 0;
    bool valueEmpty = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        page = WaitForThePage(shot);
        if (!page) return true;
        CaptureSteady(shot);
        demotest::SaveShot(shot, "first-look-game");
        resolution = BestReading(shot, kResolutionLeft, kResolutionRight, kResolutionTop, kResolutionBottom,
                                 "640 x 360");

        ClickAt(shot, kSearchX, kSearchY);
        playertest::TypeTextInWindowTitled(kTitle, "Robin");
        results = CaptureUntil(10000, ShowsResults, &shot, "the search's results");
        playertest::PressKeyInWindowTitled(kTitle, XK_Escape);
        resultsGone = CaptureUntil(
            10000, [](const playertest::TWindowShot& s) { return !ShowsResults(s); }, &shot,
            "the results put away");

        ClickAt(shot, kScenesX, kTopY);
        int left = 0, top = 0;
        sky = CaptureUntil(
            20000, [&](const playertest::TWindowShot& s) { return FindCanvas(s, left, top, 600); }, &shot,
            "the Garden on the Scenes page's canvas");
        demotest::SaveShot(shot, "first-look-scenes");

        ClickAt(shot, kInterfacesX, kTopY);
        ClickAt(shot, kInventoryX, kInventoryY);
        ClickAt(shot, kSlotX, kSlotY);
        CaptureSteady(shot);
        demotest::SaveShot(shot, "first-look-interfaces");
        valueEmpty = ShownInk(shot, {kValueTop, kValueBottom}, kValueLeft, kValueRight).empty();

        ClickAt(shot, kHomeX, kTopY);
        CaptureSteady(shot);
        demotest::SaveShot(shot, "first-look-home");
        forest = BestReading(shot, kRecentLeft, kRecentRight, kRecentTop, kRecentBottom, "adv.ked (forest)");
        garden = BestReading(shot, kRecentLeft, kRecentRight, kRecentTop, kRecentBottom, "adv.ked (garden)");
        return true;
    };
    playertest::RunPlayer(run);
    ASSERT_TRUE(page) << run.output;
    EXPECT_GT(resolution, 0.9) << "the Game page reads the demo's resolution";
    EXPECT_TRUE(results) << "typing in the search box shows the results";
    EXPECT_TRUE(resultsGone) << "Escape puts them away";
    EXPECT_TRUE(sky) << "the Scenes page opens on a scene";
    EXPECT_TRUE(valueEmpty) << "a placeholder compares no value: its field stays empty";
    EXPECT_GT(forest, 0.9) << "the recent adv.ked of the forest folder";
    EXPECT_GT(garden, 0.9) << "the recent adv.ked of the garden folder";
}

TEST(EditorFirstLook, TheBuildDialogsChooserLeavesNoPictureBehindAndCancelledChangesNothing) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string original = playertest::FileText(project);
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false, dialog = false, chooser = false, closed = false;
    bool cornerKept = false, rowKept = false, titleKept = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot, open;
        if (!WaitForThePage(shot)) return true;
        if (!ClickMenuRow(shot, 1, 5, open)) return true;
        dialog = CaptureUntil(
            15000, [](const playertest::TWindowShot& s) { return s.At(kCloseX, kCloseY) == kAccent; }, &shot,
            "the build dialog");
        if (!dialog) return true;
        CaptureSteady(shot);
        const std::vector<uint8_t> title = Area(shot, kTitleLeft, 0, kTitleRight, kTitleBottom);
        const std::vector<uint8_t> row = Area(shot, kFileRowLeft, kFileRowTop, kFileRowRight, kFileRowBottom);
        const desktoptest::TScreenRect corner{0, 0, kCornerWidth, kCornerHeight};
        playertest::TWindowShot before, during;
        desktoptest::CaptureScreen(corner, before);
        ClickOpeningChooser(shot, kBrowseX, kBrowseY);
        chooser = playertest::WaitForWindowTitled("Save File", 15000);
        if (!chooser) return true;
        // The screen as it stands, the chooser left where it opened: the
        // helpers that capture a window by its title move it to the corner.
        ScreenSettles();
        cornerKept = desktoptest::CaptureScreen(corner, during) && Alike(during.rgb, before.rgb);
        desktoptest::TScreenRect whole;
        playertest::TWindowShot screen;
        if (desktoptest::ScreenRect(whole) && desktoptest::CaptureScreen(whole, screen))
            demotest::SaveShot(screen, "first-look-chooser");
        desktoptest::PressKey(XK_Escape);
        closed = testwait::WaitUntil("the chooser to close", 15000, [] {
            desktoptest::TScreenRect rect;
            return !desktoptest::WindowRectTitled("Save File", rect);
        });
        InputTaken();
        CaptureSteady(shot);
        demotest::SaveShot(shot, "first-look-cancelled");
        rowKept = Area(shot, kFileRowLeft, kFileRowTop, kFileRowRight, kFileRowBottom) == row;
        titleKept = Area(shot, kTitleLeft, 0, kTitleRight, kTitleBottom) == title;
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(dialog) << "Tools > Build game... " << run.output;
    EXPECT_TRUE(chooser) << "the game file's chooser";
    EXPECT_TRUE(cornerKept) << "the screen's corner shows the editor, no picture of the chooser";
    EXPECT_TRUE(closed) << "Escape cancels the chooser";
    EXPECT_TRUE(rowKept) << "the game file stays as it was";
    EXPECT_TRUE(titleKept) << "the project is not marked changed";
    EXPECT_EQ(playertest::FileText(project), original) << "nothing is written";
}

} // namespace
