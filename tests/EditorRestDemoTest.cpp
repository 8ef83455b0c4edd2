// The editor in the real program on a copy of the demo draws only what
// changes: the splash draws its own box, not the window; the animation
// editor playing an animation draws its canvas (and its frame strip) when a
// frame is due, at a quarter of one processor at most; a single frame or a
// held one, and an open completion list, let it rest as an idle editor.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "ProcessorTime.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/TestWait.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace editortest;

// The places at the editor's first layout on a 1920 × 1080 screen: the top
// bar's buttons; on the Characters page the first character, its outfit's
// and its walk animations' expanders, the first walk animation and the
// animation editor's Play button; on the Scenes page the Garden, its
// Butterfly and Kite rows, the objects' animations tab, the first row of
// their list and that animation editor's Play button; on the Scripts page
// the list's add button and the script's first line.
constexpr int kTopButtonY = 15, kScenesButtonX = 157, kCharactersButtonX = 182, kScriptsButtonX = 307;
constexpr int kRobinX = 28, kRobinY = 96;
constexpr int kOutfitX = 200, kOutfitY = 106, kWalksX = 210, kWalksY = 128, kRightX = 243, kRightY = 150;
constexpr int kCharacterPlayX = 505, kCharacterPlayY = 63;
constexpr int kGardenX = 30, kGardenY = 95, kObjectX = 200, kButterflyY = 133, kKiteY = 174;
constexpr int kAnimationsTabX = 700, kAnimationsTabY = 782, kAnimationRowX = 455, kAnimationRowY = 832;
constexpr int kScenePlayX = 685, kScenePlayY = 799;
constexpr int kAddScriptX = 8, kAddScriptY = 63, kScriptTextX = 600, kScriptTextY = 80;
// The Scenes page's animation canvas, below the frame strip.
constexpr int kCanvasLeft = 605, kCanvasTop = 880, kCanvasRight = 1515, kCanvasBottom = 1050;
// Where the pointer rests while a span is timed: on the status row.
constexpr int kRestX = 1000, kRestY = 1070;
constexpr int kSpanMs = 10000;

std::string EditorLog(const ScratchDir& home) {
    return home / "data/Tessarline Editor/teseditor.log";
}

struct TRest {
    double share = -1;
    TDrawnFrames frames;
};

// Once the window's own animations (a button's hover, its tip) are over,
// what the editor costs and draws over the span with the pointer still.
TRest RestOver(pid_t editor, const std::string& log) {
    playertest::PointInWindowTitled(kTitle, kRestX, kRestY);
    EXPECT_TRUE(ProcessorSettles(editor, 30000)) << "the editor still works after half a minute";
    const size_t logged = playertest::FileText(log).size();
    TRest rest;
    rest.share = ProcessorShare(editor, kSpanMs);
    rest.frames = FramesSince(log, logged);
    return rest;
}

void ExpectRest(const TRest& rest, const char* what) {
    std::fprintf(stderr, "%s: %.3f of a processor, %d frames\n", what, rest.share,
                 static_cast<int>(rest.frames.wholes.size()));
    EXPECT_GE(rest.share, 0) << what;
    EXPECT_LE(rest.share, 0.02) << "as an idle editor: " << what;
    EXPECT_EQ(rest.frames.Whole(), 0) << "no whole window drawn: " << what;
}

std::vector<uint8_t> Canvas(const playertest::TWindowShot& shot) {
    return Area(shot, kCanvasLeft, kCanvasTop, kCanvasRight, kCanvasBottom);
}

// The canvas as the editor drew it by itself, each look apart from the
// last, until it has shown as many as asked: the frames it plays.
int LooksShown(int wanted, int budgetMs) {
    std::vector<std::vector<uint8_t>> seen;
    playertest::TWindowShot shot;
    testwait::WaitUntil("the canvas to show its frames", budgetMs, [&] {
        if (!playertest::CaptureWindowTitled(kTitle, shot)) return false;
        const std::vector<uint8_t> now = Canvas(shot);
        if (std::find(seen.begin(), seen.end(), now) == seen.end()) seen.push_back(now);
        return int(seen.size()) >= wanted;
    });
    return int(seen.size());
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The demo's butterfly held on its first frame: a pause below 0.
void HoldTheButterfly(const std::string& project) {
    std::string text = ReadFile(project);
    const size_t at = text.find("<Animation name=\"Butterfly flying\"");
    ASSERT_NE(at, std::string::npos);
    const std::string pause = "AnimationPause=\"250\"";
    const size_t found = text.find(pause, at);
    ASSERT_NE(found, std::string::npos);
    text.replace(found, pause.size(), "AnimationPause=\"-1\"");
    WriteFile(project, text);
}

// The Garden's object at the row in the Scenes page's animation editor.
void ShowSceneAnimation(const playertest::TWindowShot& shot, int objectY) {
    ClickAt(shot, kObjectX, objectY);
    ClickAt(shot, kAnimationsTabX, kAnimationsTabY);
    ClickAt(shot, kAnimationRowX, kAnimationRowY);
}

TEST(EditorRestDemo, TheSplashAndPlayingAnimationsDrawWhatChangesAndTheRestLetsTheEditorRest) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string log = EditorLog(home);
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 300000;
    run.environment.emplace_back("TES_TRACE_FRAMES", "1");
    bool done = false, splashInAreas = false, flapped = false, swayed = false;
    TRest single, list;
    TPreviewCost several, skeleton;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        if (!WaitForGamePage(shot)) return true;
        const std::vector<pid_t> editors = ProcessesOf(TES_PLAYER, project);
        EXPECT_EQ(editors.size(), 1u);
        if (editors.size() != 1) return true;
        // The splash's frames, once it is over: its own box, a frame at a time.
        EXPECT_TRUE(ProcessorSettles(editors[0], 60000)) << "the editor still works after a minute";
        splashInAreas = FramesLogged(playertest::FileText(log)).Areas() >= 60;
        // A single frame steps to itself: nothing to draw.
        ClickAt(shot, kCharactersButtonX, kTopButtonY);
        ClickAt(shot, kRobinX, kRobinY);
        ClickAt(shot, kOutfitX, kOutfitY);
        ClickAt(shot, kWalksX, kWalksY);
        ClickAt(shot, kRightX, kRightY);
        ClickAt(shot, kCharacterPlayX, kCharacterPlayY);
        single = RestOver(editors[0], log);
        // Two frames a quarter of a second each: the canvas alone, when due.
        ClickAt(shot, kScenesButtonX, kTopButtonY);
        ClickAt(shot, kGardenX, kGardenY);
        ShowSceneAnimation(shot, kButterflyY);
        ClickAt(shot, kScenePlayX, kScenePlayY);
        playertest::PointInWindowTitled(kTitle, kRestX, kRestY);
        flapped = LooksShown(2, 10000) >= 2;
        several = PreviewCostOver(editors[0], log, kSpanMs);
        ClickAt(shot, kScenePlayX, kScenePlayY);
        // A skeleton poses anew at the previews' steady rate.
        ShowSceneAnimation(shot, kKiteY);
        ClickAt(shot, kScenePlayX, kScenePlayY);
        playertest::PointInWindowTitled(kTitle, kRestX, kRestY);
        swayed = LooksShown(3, 10000) >= 3;
        skeleton = PreviewCostOver(editors[0], log, kSpanMs);
        ClickAt(shot, kScenePlayX, kScenePlayY);
        // An open completion list: nothing changes under it.
        ClickAt(shot, kScriptsButtonX, kTopButtonY);
        ClickAt(shot, kAddScriptX, kAddScriptY);
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        InputTaken();
        ClickAt(shot, kScriptTextX, kScriptTextY);
        for (const unsigned long key : {XK_p, XK_r, XK_i}) {
            playertest::PressKeyInWindowTitled(kTitle, key);
            InputTaken();
        }
        list = RestOver(editors[0], log);
        demotest::SaveShot(shot, "rest-completion");
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_TRUE(splashInAreas) << "the splash drew its box, not the whole window";
    ExpectRest(single, "a single frame playing");
    EXPECT_TRUE(flapped) << "both of the butterfly's frames on the canvas, the pointer still";
    ExpectPreviewCost(several, "two frames play");
    EXPECT_TRUE(swayed) << "the kite's skeleton moves on the canvas";
    ExpectPreviewCost(skeleton, "a skeleton plays");
    ExpectRest(list, "the completion list open");
}

TEST(EditorRestDemo, AHeldAnimationPlayingLetsTheEditorRest) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    HoldTheButterfly(project);
    const std::string log = EditorLog(home);
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    run.environment.emplace_back("TES_TRACE_FRAMES", "1");
    bool done = false;
    TRest held;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        if (!WaitForGamePage(shot)) return true;
        const std::vector<pid_t> editors = ProcessesOf(TES_PLAYER, project);
        EXPECT_EQ(editors.size(), 1u);
        if (editors.size() != 1) return true;
        ClickAt(shot, kScenesButtonX, kTopButtonY);
        ClickAt(shot, kGardenX, kGardenY);
        ShowSceneAnimation(shot, kButterflyY);
        ClickAt(shot, kScenePlayX, kScenePlayY);
        held = RestOver(editors[0], log);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    ExpectRest(held, "a held frame playing");
}

} // namespace
