// The Scenes page in the real editor on a copy of the demo: the garden's
// Butterfly chosen in the objects list shows its position (200, 120) in the
// object panel; its value row links "Visits" through the chooser, compares
// with "=" and 5; Ctrl+S; the real player starts the demo and, with Visits
// at 0, hides the butterfly; Ctrl+Z until the file is the original. The
// garden's scene panel goes with its page when File > Open opens a project
// and when a second tab shows the Game page: neither shows it.

#include "DemoRun.h"
#include "DesktopChooser.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
// The page's places at the editor's first layout (1920 × 1080): the Scenes
// workspace's button, the Garden row of the scenes list, the Butterfly row
// of the objects list, the object panel's position spins and value row.
constexpr int kGameButtonX = 130, kScenesButtonX = 157, kTopButtonY = 15;
constexpr int kGardenX = 30, kGardenY = 95;
constexpr int kButterflyX = 200, kButterflyY = 133;
constexpr int kPositionLeft = 520, kPositionTop = 826, kPositionRight = 700, kPositionBottom = 846;
constexpr int kValueLinkX = 980, kValueY = 920;
constexpr int kOperatorX = 1015, kNumberX = 1068;
// The chooser's "Visits" row and its OK button.
constexpr int kVisitsX = 600, kVisitsY = 218, kChooserOkX = 588, kChooserOkY = 977;
const std::string kButterflyLinked = "<Object name=\"Butterfly\" id=\"1\"";
// The scene panel's picture on the objects' tab bar, and a band of the
// panel (its music volume and light map rows) where the Game page shows
// nothing.
constexpr int kScenePanelX = 188, kScenePanelY = 46;
constexpr int kPanelBandLeft = 215, kPanelBandRight = 535, kPanelBandTop = 250, kPanelBandBottom = 430;
constexpr const char* kOpenProjectChooser = "Open project";

// The garden's sky beside the butterfly's box, below the note at the top.
bool GardenShown(const playertest::TWindowShot& shot) {
    const demotest::TRgb sky = demotest::PixelAt(shot, kButterflyLeft + 50, 80);
    return sky.b > 150 && sky.b > sky.r + 40;
}

// The Butterfly's record compares the value Visits (id 2) by "=" with 5.
bool ButterflyCompares(const std::string& project) {
    const size_t at = project.find(kButterflyLinked);
    if (at == std::string::npos) return false;
    const std::string record = project.substr(at, project.find("</Object>", at) - at);
    const std::string head = record.substr(0, record.find('>'));
    return head.find("ObjectValueOperator=\"0\"") != std::string::npos &&
           head.find("ObjectValueInt=\"5\"") != std::string::npos &&
           record.find("<ObjectValue parentLink=\"F\" id=\"2\" tableId=\"20\"") != std::string::npos;
}

struct PlayerOutcome {
    bool started = false;
    bool garden = false;
    bool butterfly = true;
    std::string log;
};

PlayerOutcome PlayTheGarden(const std::string& folder) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    PlayerOutcome outcome;
    if (playertest::WaitForWindowTitled(demotest::kTitle, 30000)) {
        outcome.started = FileHolds(
            log,
            [](const std::string& text) {
                return text.find("Demo start action: a first visit") != std::string::npos;
            },
            30000);
        playertest::TWindowShot shot;
        outcome.garden = demotest::CaptureUntil(10000, GardenShown);
        // A second and a half of captures: the butterfly never shows.
        if (outcome.garden) outcome.butterfly = demotest::CaptureUntil(1500, ButterflyShown);
        if (playertest::CaptureWindowTitled(demotest::kTitle, shot)) demotest::SaveShot(shot, "scene-player");
    }
    StopRealPlayer(child);
    outcome.log = playertest::FileText(log);
    return outcome;
}

bool PanelBandHasText(const playertest::TWindowShot& shot) {
    return !TextRows(shot, kPanelBandLeft, kPanelBandRight, kPanelBandTop, kPanelBandBottom).empty();
}

// The garden's scene panel open on the Scenes page, then shown once more.
bool OpenGardenPanel(playertest::TWindowShot& shot) {
    ClickAt(shot, kScenesButtonX, kTopButtonY);
    ClickAt(shot, kGardenX, kGardenY);
    ClickAt(shot, kScenePanelX, kScenePanelY);
    return CaptureUntil(10000, PanelBandHasText, &shot, "the scene panel");
}

// A page without the garden's canvas, settled; the captures on the way
// that show the panel's text are noted under the name.
bool PageWithoutCanvas(playertest::TWindowShot& shot, const char* name, std::vector<std::string>& stale) {
    Settling<std::vector<uint8_t>> window;
    return CaptureUntil(
        30000,
        [&](const playertest::TWindowShot& s) {
            const bool canvas = IsSky(s.At(700, 150));
            if (!canvas && PanelBandHasText(s) && (stale.empty() || stale.back() != name)) {
                stale.push_back(name);
                demotest::SaveShot(s, std::string("scene-panel-stale-") + name);
            }
            return window.Settled(s.rgb) && !canvas;
        },
        &shot, std::string("the Game page ") + name);
}

// The scene panel goes with its page: File > Open naming the project again
// shows the opened project's Game page, and the Game page shown in a second
// tab while the first tab keeps the Scenes page shows it neither; no
// capture shows the panel over them, not even before the next input.
TEST(EditorSceneDemo, TheScenePanelGoesWithItsPageToAnotherProjectAndAnotherTab) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false, gameEmpty = false, panelShown = false, chosen = false, reopened = false,
         panelShownAgain = false, tabShown = false;
    std::vector<std::string> stale;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot, open;
        if (!WaitForGamePage(shot)) return true;
        gameEmpty = !PanelBandHasText(shot);
        panelShown = OpenGardenPanel(shot);
        demotest::SaveShot(shot, "scene-panel");
        if (!panelShown || !ClickMenuRow(shot, 0, 2, open)) return true;
        chosen = TypeInDesktopChooser(kOpenProjectChooser, project);
        reopened = PageWithoutCanvas(shot, "of the opened project", stale);
        demotest::SaveShot(shot, "scene-panel-reopened");

        panelShownAgain = OpenGardenPanel(shot);
        if (!panelShownAgain) return true;
        // A second tab opens on the Scenes page, then shows the Game page.
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_t, kControlMask);
        InputTaken();
        ClickAt(shot, kGameButtonX, kTopButtonY);
        tabShown = PageWithoutCanvas(shot, "in a second tab", stale);
        demotest::SaveShot(shot, "scene-panel-second-tab");
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_TRUE(gameEmpty) << "the Game page has no text where the panel lies";
    ASSERT_TRUE(panelShown) << "the garden's scene panel";
    EXPECT_TRUE(chosen) << "File > Open's chooser";
    EXPECT_TRUE(reopened) << "the Game page of the opened project";
    EXPECT_TRUE(panelShownAgain) << "the panel on the opened project's Scenes page";
    EXPECT_TRUE(tabShown) << "the Game page in the second tab";
    std::string names;
    for (const std::string& name : stale)
        names += (names.empty() ? "" : ", ") + name;
    EXPECT_EQ(names, "") << "the scene panel over the Game page";
}

TEST(EditorSceneDemo, AValueComparisonSetOnTheScenesPageHidesTheButterflyInThePlayer) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false, positionShown = false;
    PlayerOutcome played;
    std::string baseline, linked, back;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        const bool shown = WaitForGamePage(shot);
        EXPECT_TRUE(shown) << "the Game page under the top bar";
        if (!shown) return true;
        // The editor's own save of the untouched demo is what undo must
        // give back.
        SaveProject(shot);
        baseline = FirstSave(project, 5000);
        ClickAt(shot, kScenesButtonX, kTopButtonY);
        ClickAt(shot, kGardenX, kGardenY);
        Capture(shot);
        const std::vector<uint8_t> empty = Area(shot, kPositionLeft, kPositionTop, kPositionRight, kPositionBottom);
        ClickAt(shot, kButterflyX, kButterflyY);
        positionShown = CaptureUntil(
            5000,
            [&](const playertest::TWindowShot& s) {
                return Area(s, kPositionLeft, kPositionTop, kPositionRight, kPositionBottom) != empty;
            },
            &shot);
        demotest::SaveShot(shot, "scene-butterfly");
        ClickAt(shot, kValueLinkX, kValueY);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "scene-chooser");
        ClickAt(shot, kVisitsX, kVisitsY);
        ClickAt(shot, kChooserOkX, kChooserOkY);
        // "=" from the operator's drop-down, then 5 in the number.
        ClickAt(shot, kOperatorX, kValueY);
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        InputTaken();
        ClickAt(shot, kNumberX, kValueY);
        playertest::PressKeyInWindowTitled(kTitle, XK_End);
        playertest::PressKeyInWindowTitled(kTitle, XK_BackSpace);
        playertest::TypeTextInWindowTitled(kTitle, "5");
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "scene-linked");
        SaveProject(shot);
        linked = FileWhen(project, 10000, [](const std::string& text) { return ButterflyCompares(text); });
        if (ButterflyCompares(linked)) played = PlayTheGarden(folder);
        // Undo step by step until the saved file is the original again.
        for (int step = 0; step < 6 && back != baseline; ++step) {
            playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
            InputTaken();
            playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
            back = FileWhen(project, 3000, [&](const std::string& text) { return text == baseline; });
        }
        return true;
    };
    playertest::RunPlayer(run);
    if (const char* dir = std::getenv("TES_SHOT_DIR"))
        std::ofstream(std::string(dir) + "/scene-editor.log")
            << playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    EXPECT_TRUE(positionShown) << "the Butterfly's position in the object panel";
    EXPECT_TRUE(ButterflyCompares(linked)) << "Ctrl+S wrote Visits = 5 on the Butterfly";
    EXPECT_TRUE(played.started) << "the player ran the start action\n" << played.log;
    EXPECT_TRUE(played.garden) << "the player shows the garden";
    EXPECT_FALSE(played.butterfly) << "with Visits at 0 the butterfly is hidden";
    EXPECT_TRUE(back == baseline) << "Ctrl+Z and Ctrl+S give the original bytes";
}

} // namespace
