// The text exchange in the real editor on a copy of the demo: "ExportTexts..."
// writes the texts as a PO file and tells their count; a translator's change
// of the butterfly's answer comes back through "ImportTexts...", which marks
// the project changed, and is one undo step (Ctrl+Z gives the saved bytes
// back, Ctrl+Y the translation); Ctrl+S saves the new answer, and the real
// player shows it above the butterfly where the original showed the old one.

#include "DemoGarden.h"
#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/ToolRun.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace editortest;

// The project's path in the top bar, which ends in "*" while it holds
// unsaved changes.
constexpr int kTitleLeft = 450, kTitleRight = 1100, kTitleBottom = 30;

bool Differs(const playertest::TWindowShot& a, const playertest::TWindowShot& b, int& left, int& top, int& right,
             int& bottom, int minWidth = 200, int minHeight = 100) {
    left = a.width;
    top = a.height;
    right = -1;
    bottom = -1;
    for (int y = 40; y < a.height - 30; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (a.At(x, y) == b.At(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    return right - left > minWidth && bottom - top > minHeight;
}

// The butterfly's answer as the real player shows it in the folder: Robin's
// first line, then the dialog's second option; the text pixels above the
// butterfly that the answer adds, row by row (empty when no answer shows).
std::vector<uint8_t> AnswerAboveTheButterfly(const std::string& folder) {
    constexpr int kLeft = 210, kTop = 84, kRight = 360, kBottom = 118;
    constexpr int kDialogLeft = 16, kDialogTop = 200, kDialogRight = 415, kDialogBottom = 299;
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    std::vector<uint8_t> answer;
    const auto white = [](uint32_t p) { return (p >> 16) > 215 && ((p >> 8) & 0xFF) > 215 && (p & 0xFF) > 215; };
    const auto rowsWithText = [&](const playertest::TWindowShot& s, const playertest::TWindowShot& before, int left,
                                  int top, int right, int bottom) {
        std::vector<int> rows;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (white(s.At(x, y)) && !white(before.At(x, y))) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    };
    playertest::TWindowShot before, shot;
    if (playertest::WaitForWindowTitled(demotest::kTitle, 30000) &&
        FileHolds(log, [](const std::string& t) { return t.find(demotest::garden::kRobinStands) != std::string::npos; },
                  60000) &&
        playertest::CaptureWindowTitled(demotest::kTitle, before)) {
        demotest::ClickInGame(demotest::garden::kButterflyX, demotest::garden::kButterflyY);
        // Robin's line comes and goes, then the second click opens the dialog.
        demotest::CaptureUntil(10000, [&](const playertest::TWindowShot& s) {
            return !rowsWithText(s, before, 380, 130, 639, 214).empty();
        });
        demotest::CaptureUntil(15000, [&](const playertest::TWindowShot& s) {
            return rowsWithText(s, before, 380, 130, 639, 214).empty();
        });
        demotest::ClickInGame(demotest::garden::kButterflyX, demotest::garden::kButterflyY);
        std::vector<int> options;
        if (demotest::CaptureUntil(10000, [&](const playertest::TWindowShot& s) {
                options = rowsWithText(s, before, kDialogLeft, kDialogTop, kDialogRight, kDialogBottom);
                return options.size() > 30;
            })) {
            // The second of the three option lines.
            const int second = kDialogTop + (options.back() - kDialogTop) / 2;
            demotest::ClickInGame(kDialogLeft + 20, second);
            demotest::InputTaken();
            playertest::PointInWindowTitled(demotest::kTitle, 600, 20);
            if (demotest::CaptureUntil(15000, [&](const playertest::TWindowShot& s) {
                    return rowsWithText(s, before, kLeft, kTop, kRight, kBottom).size() > 5;
                })) {
                // The whole answer shown: two captures in a row alike.
                std::vector<int> shown;
                testwait::WaitUntil(
                    "the answer to stand", 5000,
                    [&] {
                        if (!playertest::CaptureWindowTitled(demotest::kTitle, shot)) return false;
                        const std::vector<int> now = rowsWithText(shot, before, kLeft, kTop, kRight, kBottom);
                        const bool same = now == shown;
                        shown = now;
                        return same;
                    },
                    300);
                demotest::SaveShot(shot, "texts-player-answer");
                for (int y = kTop; y <= kBottom; ++y)
                    for (int x = kLeft; x <= kRight; ++x)
                        answer.push_back(white(shot.At(x, y)) && !white(before.At(x, y)) ? 1 : 0);
            }
        }
    }
    StopRealPlayer(child);
    return answer;
}

// A path of letters, digits, '/' and '.' typed key by key.
void TypePath(const std::string& path) {
    for (char c : path) {
        if (c == '/' || c == '.')
            playertest::PressKeyInWindowTitled(kTitle, c == '/' ? XK_slash : XK_period);
        else
            playertest::TypeTextInWindowTitled(kTitle, std::string(1, c));
    }
}

// The middle of the button blue inside the box, clicked: a message box's
// one button.
void ClickButtonIn(const playertest::TWindowShot& shot, const int box[4]) {
    long sumX = 0, sumY = 0, count = 0;
    for (int y = box[1]; y <= box[3]; ++y)
        for (int x = box[0]; x <= box[2]; ++x) {
            const uint32_t p = shot.At(x, y);
            const int r = int(p >> 16), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            if (b > 200 && r < 100 && g > 90 && g < 170) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    if (count > 0) ClickAt(shot, int(sumX / count), int(sumY / count));
}

// The dialog's first button (OK, Export): the left run of the accent blue
// in the lowest row of the box that holds buttons, wherever the rows above
// it put that row.
void ClickFirstButtonIn(const playertest::TWindowShot& shot, const int box[4]) {
    constexpr int kButtonRun = 24;
    for (int y = std::min(box[3], shot.height - 1); y >= box[1]; --y) {
        int run = 0;
        for (int x = box[0]; x <= box[2] && x < shot.width; ++x) {
            run = shot.At(x, y) == kAccent ? run + 1 : 0;
            if (run < kButtonRun) continue;
            ClickAt(shot, x - run / 2, y);
            return;
        }
    }
}

// The box of a dialog (or, narrower, a message box) that opened over the
// page, once it has settled in one place: under load its
// first frame may still be laying out, and the clicks go where the box was
// found.
bool WaitForSettledBox(const playertest::TWindowShot& page, playertest::TWindowShot& shot, int box[4], int minHeight,
                       int maxWidth) {
    Settling<std::array<int, 4>> place;
    return CaptureUntil(
        15000,
        [&](const playertest::TWindowShot& s) {
            if (!Differs(page, s, box[0], box[1], box[2], box[3], 200, minHeight) || box[2] - box[0] >= maxWidth)
                return false;
            return place.Settled({box[0], box[1], box[2], box[3]});
        },
        &shot);
}

bool WaitForBox(const playertest::TWindowShot& page, playertest::TWindowShot& shot, int box[4]) {
    return WaitForSettledBox(page, shot, box, 100, page.width);
}

bool WaitForMessage(const playertest::TWindowShot& page, playertest::TWindowShot& shot, int box[4]) {
    return WaitForSettledBox(page, shot, box, 50, 500);
}

TEST(EditorTextExchangeDemo, ExportedTextsComeBackTranslatedAndThePlayerShowsThem) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string po = folder + "/out/texts.po";
    std::filesystem::create_directories(folder + "/out");
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false, markedChanged = false, unmarked = false;
    std::string exported, saved, baseline, undone;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page;
        EXPECT_TRUE(WaitForGamePage(page));
        baseline = SaveBaseline(project);
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        InputTaken();
        Capture(page);
        playertest::TWindowShot open, shot;
        int box[4];
        EXPECT_TRUE(ClickMenuRow(page, 2, 1, open)) << "Extras > Export texts...";
        EXPECT_TRUE(WaitForBox(page, shot, box));
        demotest::SaveShot(shot, "texts-export");
        ClickAt(shot, box[0] + 375, box[1] + 76);
        TypePath("out/texts.po");
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "texts-export-typed");
        ClickFirstButtonIn(shot, box);
        exported = FileWhen(po, 10000, [](const std::string& t) { return !t.empty(); });
        EXPECT_TRUE(WaitForMessage(page, shot, box)) << "the count of the export";
        demotest::SaveShot(shot, "texts-exported");
        ClickButtonIn(shot, box);
        // The translator sends back the header and the one changed message.
        const std::string entry = "msgid \"Wherever the wind goes.\"\nmsgstr \"";
        const size_t at = exported.find(entry);
        EXPECT_NE(at, std::string::npos) << exported;
        if (at == std::string::npos) return true;
        const size_t start = exported.rfind("#: id:", at);
        const size_t value = at + entry.size();
        std::ofstream(po, std::ios::binary) << exported.substr(0, exported.find("#: id:"))
                                            << exported.substr(start, value - start) << "Wherever the breeze goes.\"\n";
        CaptureSteady(page);
        const std::vector<uint8_t> cleanTitle = Area(page, kTitleLeft, 0, kTitleRight, kTitleBottom);
        EXPECT_TRUE(ClickMenuRow(page, 2, 2, open)) << "Extras > Import texts...";
        EXPECT_TRUE(WaitForBox(page, shot, box));
        demotest::SaveShot(shot, "texts-import");
        ClickAt(shot, box[0] + 245, box[1] + 53);
        TypePath("out/texts.po");
        ClickAt(shot, box[0] + 26, box[1] + 148);
        Capture(shot);
        demotest::SaveShot(shot, "texts-import-set");
        ClickFirstButtonIn(shot, box);
        const bool told = WaitForMessage(page, shot, box);
        demotest::SaveShot(shot, "texts-imported");
        EXPECT_TRUE(told) << "the count of the import " << box[0] << " " << box[1] << " " << box[2] << " " << box[3];
        ClickButtonIn(shot, box);
        InputTaken();
        markedChanged = CaptureUntil(10000, [&](const playertest::TWindowShot& s) {
            return Area(s, kTitleLeft, 0, kTitleRight, kTitleBottom) != cleanTitle;
        });
        // The import is one step: Ctrl+Z gives the saved bytes back, Ctrl+Y
        // the imported answer.
        undone = UndoUntilSaved(page, project, baseline, 1, 1);
        ClickAt(page, 1000, 20);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_y, 4);
        InputTaken();
        SaveProject(page);
        saved = FileWhen(project, 15000, [](const std::string& t) {
            return t.find("Wherever the breeze goes.") != std::string::npos;
        });
        unmarked = CaptureUntil(10000, [&](const playertest::TWindowShot& s) {
            return Area(s, kTitleLeft, 0, kTitleRight, kTitleBottom) == cleanTitle;
        });
        return true;
    };
    // The original demo beside the saved translation.
    ScratchDir originalHome;
    const std::string original = CopyDemo(originalHome);
    playertest::RunPlayer(run);
    const std::vector<uint8_t> before = AnswerAboveTheButterfly(original);
    const std::vector<uint8_t> after = AnswerAboveTheButterfly(folder);
    EXPECT_FALSE(before.empty()) << "the original answer shows";
    EXPECT_FALSE(after.empty()) << "the translated answer shows";
    EXPECT_NE(before, after) << "the player shows the imported answer";
    EXPECT_NE(exported.find("msgid \"Wherever the wind goes.\""), std::string::npos) << exported;
    std::string output;
    EXPECT_TRUE(RunTool({"msgfmt", "--check", "-o", "/dev/null", po}, &output)) << output;
    EXPECT_TRUE(markedChanged) << "the import marks the project changed";
    EXPECT_FALSE(baseline.empty());
    EXPECT_TRUE(undone == baseline) << "one Ctrl+Z undoes the whole import";
    EXPECT_NE(saved.find("Wherever the breeze goes."), std::string::npos);
    EXPECT_EQ(saved.find("Wherever the wind goes.\" path"), std::string::npos);
    EXPECT_TRUE(unmarked) << "saved";
    EXPECT_TRUE(run.stopped) << run.output;
}

// Robin's butterfly line in a long Arabic form, as the real player shows it
// with Robin at the garden's right: the line's pixels stay inside the
// window, clear of its right edge, as an English one does.
TEST(EditorTextExchangeDemo, ASpeechLineNearTheEdgeStaysInsideTheWindow) {
    const std::string arabic =
        "\xd8\xa7\xd9\x86\xd8\xb8\xd8\xb1\xd8\x8c \xd9\x81\xd8\xb1\xd8\xa7\xd8\xb4\xd8\xa9! "
        "\xd9\x85\xd8\xa7 \xd8\xa3\xd8\xac\xd9\x85\xd9\x84 "
        "\xd8\xac\xd9\x86\xd8\xa7\xd8\xad\xd9\x8a\xd9\x87\xd8\xa7 "
        "\xd8\xa7\xd9\x84\xd9\x85\xd9\x84\xd9\x88\xd9\x91\xd9\x86\xd8\xa9 "
        "\xd9\x88\xd8\xa7\xd9\x84\xd9\x84\xd8\xa7\xd9\x85\xd8\xb9\xd8\xa9";
    for (const std::string& line :
         {arabic, std::string("Look, a butterfly! What lovely wings, so bright.")}) {
        SCOPED_TRACE(line);
        ScratchDir home;
        const std::string folder = CopyDemo(home);
        std::string project = playertest::FileText(folder + "/game.ked");
        const std::string original = "Text=\"Look, a butterfly! What lovely wings.\"";
        const size_t at = project.find(original);
        ASSERT_NE(at, std::string::npos);
        project.replace(at, original.size(), "Text=\"" + line + "\"");
        std::ofstream(folder + "/game.ked", std::ios::binary) << project;
        ScratchDir playerHome;
        const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
        const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
        playertest::TWindowShot before, shot;
        const auto white = [](uint32_t p) {
            return (p >> 16) > 215 && ((p >> 8) & 0xFF) > 215 && (p & 0xFF) > 215;
        };
        int left = -1, right = -1;
        const bool started = playertest::WaitForWindowTitled(demotest::kTitle, 30000) &&
                             FileHolds(
                                 log,
                                 [](const std::string& t) {
                                     return t.find(demotest::garden::kRobinStands) != std::string::npos;
                                 },
                                 60000) &&
                             playertest::CaptureWindowTitled(demotest::kTitle, before);
        EXPECT_TRUE(started) << playertest::FileText(log);
        if (started) {
            demotest::ClickInGame(demotest::garden::kButterflyX, demotest::garden::kButterflyY);
            // The line's new white pixels in the rows above Robin, the widest
            // they reach while it shows. A pixel counts once it is new in two
            // frames: the line stands still while it shows, and a capture
            // that caught the window between two frames of a loaded machine
            // is not the line.
            int frames = 0;
            std::vector<uint8_t> seen;
            demotest::CaptureUntil(15000, [&](const playertest::TWindowShot& s) {
                int l = -1, r = -1;
                seen.resize(size_t(s.width) * s.height);
                std::vector<int> fresh;
                for (int y = 130 * s.height / 360; y <= 214 * s.height / 360; ++y)
                    for (int x = 0; x < s.width; ++x)
                        if (white(s.At(x, y)) && !white(before.At(x, y))) {
                            if (l < 0 || x < l) l = x;
                            r = std::max(r, x);
                            fresh.push_back(y * s.width + x);
                        }
                if (r - l <= 100) return frames > 0;
                if (frames++ == 0) shot = s;
                for (const int at : fresh) {
                    if (seen[at] < 2) ++seen[at];
                    if (seen[at] < 2) continue;
                    const int x = at % s.width;
                    left = left < 0 ? x : std::min(left, x);
                    right = std::max(right, x);
                }
                return false;
            });
            demotest::SaveShot(shot, line == arabic ? "speech-arabic-edge" : "speech-english-edge");
        }
        StopRealPlayer(child);
        EXPECT_GT(right - left, 100) << "the line shows: " << playertest::FileText(log);
        EXPECT_GT(left, 0) << "clear of the left edge";
        EXPECT_LT(right, shot.width - 1) << "clear of the right edge, width " << shot.width;
    }
}

} // namespace
