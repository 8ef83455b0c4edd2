// The Game page in the real editor on a copy of the demo: the home page's
// recent entry opens it, " 2" typed after the game's name and a forbidden
// "?" in the company's name mark the box red with the popup below it until
// Backspace takes the character back, Ctrl+S saves, the real player opens
// the saved game under its new name and logs its start action in the new
// name's folder, and Ctrl+Z back over every command with Ctrl+S gives the
// original bytes.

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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace editortest;

constexpr unsigned kShiftMask = 1;
constexpr unsigned kControlMask = 4;
constexpr const char* kRenamedTitle = "Tessarline Demo 2";
// The forbidden name's box: border red 255, background red 85, opaque.
constexpr uint32_t kMarkedBorder = 0xFF0000;
constexpr uint32_t kMarkedBackground = 0x550000;
// A text field's edits of one field in a row fold into the newest command
// (MergeRepeatedStep): " 2" is one setValue of the game's name, "?" and
// its Backspace one of the company's name.
constexpr int kCommands = 2;
constexpr const char* kNothingToUndo = "No command to undo in queue.";

using Row = std::pair<int, int>;

// The left or right end of the text in a row band, -1 without text.
int TextEnd(const playertest::TWindowShot& shot, int left, int right, Row row, bool fromLeft) {
    for (int i = 0; i < right - left; ++i) {
        const int x = fromLeft ? left + i : right - 1 - i;
        for (int y = row.first; y <= row.second; ++y)
            if (IsText(shot.At(x, y))) return x;
    }
    return -1;
}

int CountPixels(const playertest::TWindowShot& shot, uint32_t colour, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom && y < shot.height; ++y)
        for (int x = left; x < right && x < shot.width; ++x)
            count += shot.At(x, y) == colour;
    return count;
}

// The dock's tab captions, under the top bar: the gaps between lit columns
// that are wider than the space between two words of a caption.
constexpr int kTabsTop = 38, kTabsBottom = 55, kWordSpace = 12;
int CaptionGaps(const playertest::TWindowShot& shot) {
    int gaps = 0, last = -1;
    for (int x = 0; x < shot.width / 2; ++x) {
        bool lit = false;
        for (int y = kTabsTop; y < kTabsBottom && !lit; ++y)
            lit = IsText(shot.At(x, y));
        if (!lit) continue;
        if (last >= 0 && x - last > kWordSpace) ++gaps;
        last = x;
    }
    return gaps;
}

void ClickAt(const playertest::TWindowShot& shot, int x, int y) {
    playertest::ClickInWindowTitled(kTitle, (x + 0.5) / shot.width, (y + 0.5) / shot.height);
}

// The game properties' first column holds the values of the first scene,
// the active character, the language, the company and the game, in that
// order, right of their captions and below the tab row: the company's and
// the game's stand on the lines of the fourth and fifth captions (a link box
// shows its value or a dim "<none>", so the values alone cannot be counted).
constexpr int kValuesLeft = 135, kValuesRight = 320, kValuesTop = 75, kValuesBottom = 260;
struct NameBoxes {
    Row company;
    Row game;
    int companyEnd = -1;
    int gameEnd = -1;
};
bool FindNameBoxes(const playertest::TWindowShot& shot, NameBoxes& boxes) {
    const std::vector<Row> captions = TextRows(shot, 0, kValuesLeft - 10, kValuesTop, kValuesBottom);
    if (captions.size() < 5) return false;
    boxes.company = captions[3];
    boxes.game = captions[4];
    boxes.companyEnd = TextEnd(shot, kValuesLeft, kValuesRight, boxes.company, false);
    boxes.gameEnd = TextEnd(shot, kValuesLeft, kValuesRight, boxes.game, false);
    return boxes.companyEnd > 0 && boxes.gameEnd > 0;
}

// The real player in the folder, its data in its own scratch folder: its
// window's title, and the log of its start action under the game's name.
struct PlayerOutcome {
    bool titled = false;
    bool logged = false;
    std::string log;
};
PlayerOutcome RunThePlayer(const std::string& folder) {
    ScratchDir playerHome;
    const std::string log = playerHome / (std::string("Tessarline/") + kRenamedTitle + "/messages.log");
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    PlayerOutcome outcome;
    outcome.titled = playertest::WaitForWindowTitled(kRenamedTitle, 30000);
    outcome.logged = outcome.titled &&
                     FileHolds(
                         log,
                         [](const std::string& text) {
                             return text.find("Demo start action: the garden opens") != std::string::npos;
                         },
                         30000);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.log = playertest::FileText(log);
    return outcome;
}

void KeepText(const std::string& name, const std::string& text) {
    if (const char* dir = std::getenv("TES_SHOT_DIR")) std::ofstream(std::string(dir) + "/" + name) << text;
}

TEST(EditorGamePageDemo, TheHomePageOpensTheGamePageWhoseNameEditsThePlayerShowsAndUndoGivesBack) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string original = playertest::FileText(project);
    playertest::PlayerRun run = EditorRun(home, folder, {});
    std::filesystem::create_directories(run.dataHome + "/Tessarline Editor");
    {
        std::FILE* ini = std::fopen((run.dataHome + "/Tessarline Editor/teseditor.ini").c_str(), "a");
        ASSERT_NE(ini, nullptr);
        std::fputs(("[LastOpened]\nFile0=" + project + "\n").c_str(), ini);
        std::fclose(ini);
    }
    run.timeoutMs = 240000;
    bool done = false;
    PlayerOutcome played;
    std::string saved, undone;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        int x = 0, y = 0;
        const bool homeShown = WaitForRecentEntry(shot, x, y);
        EXPECT_TRUE(homeShown) << "the home page's recent entry";
        demotest::SaveShot(shot, "gamepage-home");
        if (!homeShown) return true;
        ClickAt(shot, x, y);
        NameBoxes boxes;
        const bool pageShown = CaptureUntil(
            30000, [&](const playertest::TWindowShot& s) { return FindNameBoxes(s, boxes); }, &shot);
        EXPECT_TRUE(pageShown) << "the Game page with the company's and the game's names";
        demotest::SaveShot(shot, "gamepage-opened");
        if (!pageShown) return true;
        EXPECT_GE(CaptionGaps(shot), 4) << "the five tabs' captions stand apart";
        // Right of the name's end the click leaves the caret there.
        const int gameEnd = boxes.gameEnd;
        ClickAt(shot, gameEnd + 20, (boxes.game.first + boxes.game.second) / 2);
        InputTaken();
        playertest::TypeTextInWindowTitled(kTitle, " 2");
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            NameBoxes now;
            return FindNameBoxes(s, now) && now.gameEnd > gameEnd + 8;
        }, &shot)) << "the game's name grew by \" 2\"";
        ClickAt(shot, boxes.companyEnd + 20, (boxes.company.first + boxes.company.second) / 2);
        InputTaken();
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_question, kShiftMask);
        // The box's row, and below it where the popup stands.
        const int boxTop = boxes.company.first - 6, boxBottom = boxes.company.second + 6;
        const auto marked = [&](const playertest::TWindowShot& s) {
            return CountPixels(s, kMarkedBackground, kValuesLeft, boxTop, kValuesRight, boxBottom) > 200 &&
                   CountPixels(s, kMarkedBorder, kValuesLeft - 10, boxTop - 4, kValuesRight + 200, boxBottom + 4) > 50;
        };
        // The popup covers the game's name below the box.
        const auto popup = [&](const playertest::TWindowShot& s) {
            return CountPixels(s, kOverlay, kValuesLeft, boxBottom + 4, kValuesRight, boxBottom + 34) > 2000;
        };
        EXPECT_TRUE(CaptureUntil(5000, marked, &shot)) << "the company's box red";
        EXPECT_TRUE(CaptureUntil(5000, popup, &shot)) << "the popup below the box";
        demotest::SaveShot(shot, "gamepage-forbidden");
        playertest::PressKeyInWindowTitled(kTitle, XK_BackSpace);
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) { return !marked(s) && !popup(s); },
                                 &shot))
            << "Backspace clears the red box and the popup";
        demotest::SaveShot(shot, "gamepage-cleared");
        // Away from the fields, so that the keys reach the frame's shortcuts.
        ClickAt(shot, shot.width / 2 + 200, 20);
        InputTaken();
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        EXPECT_TRUE(FileHolds(
            project, [](const std::string& t) { return t.find("GameGameName=\"Tessarline Demo 2\"") != std::string::npos; },
            15000))
            << "Ctrl+S wrote the new name";
        saved = playertest::FileText(project);
        if (saved.find("GameGameName=\"Tessarline Demo 2\"") != std::string::npos) played = RunThePlayer(folder);
        // Every command undone, and one Ctrl+Z more finds none: the count
        // is exact.
        const std::string editorLog = home / "data/Tessarline Editor/teseditor.log";
        for (int i = 0; i < kCommands; ++i)
            playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            NameBoxes now;
            return FindNameBoxes(s, now) && now.gameEnd == gameEnd;
        })) << "the game's name as it was";
        EXPECT_EQ(playertest::FileText(editorLog).find(kNothingToUndo), std::string::npos);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        EXPECT_TRUE(FileHolds(
            editorLog, [](const std::string& t) { return t.find(kNothingToUndo) != std::string::npos; }, 5000))
            << "no command left to undo";
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        FileHolds(project, [](const std::string& t) { return t.find("Tessarline Demo 2") == std::string::npos; }, 15000);
        undone = playertest::FileText(project);
        return true;
    };
    playertest::RunPlayer(run);
    KeepText("gamepage-saved.ked", saved);
    KeepText("gamepage-undone.ked", undone);
    KeepText("gamepage-editor.log", playertest::FileText(home / "data/Tessarline Editor/teseditor.log"));
    EXPECT_NE(saved.find("GameCompanyName=\"Tessarline\""), std::string::npos) << "the \"?\" was taken back";
    EXPECT_TRUE(played.titled) << "the player's window titled \"Tessarline Demo 2\"";
    EXPECT_TRUE(played.logged) << "the start action in the new name's messages.log\n" << played.log;
    // The original is the first save with the game's name as it was.
    std::string unedited = saved;
    const std::string renamed = "GameGameName=\"Tessarline Demo 2\"";
    const size_t at = unedited.find(renamed);
    ASSERT_NE(at, std::string::npos);
    unedited.replace(at, renamed.size(), "GameGameName=\"Tessarline Demo\"");
    EXPECT_TRUE(undone == unedited) << "Ctrl+Z over every command and Ctrl+S give the original bytes";
    EXPECT_TRUE(undone == original) << "which are the file's own";
}

} // namespace
