// A trusted plug-in that runs away is stopped, in the real editor on a copy
// of the demo: a Greeter whose editor.lua loops is asked about after 5 s
// ("Greeter has run for 5 s: stop it?"), Wait asks again 5 s later, Stop
// ends it with its cause and the editor answers the next click; one that eats memory ends at the
// editor's limit with its cause and gives the memory back; one that ends
// after 2 s is never asked about. The project file stays as it was.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "platform/tests/ScratchDir.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace editortest;

constexpr const char* kAsked = "has run for";
constexpr const char* kMemory = "in Lua: not enough memory (limit 512 MiB)";
constexpr const char* kFailed = "One or more plugins have failed to load.";
// What the plug-in left: far above it is the plug-in's 512 MiB still held.
constexpr long kRssMarginKiB = 160 << 10;

// The editor's buttons: white captions on a strong blue.
bool IsButton(uint32_t pixel) {
    const int r = int(pixel >> 16), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return b > 200 && r < 110 && g > 90 && g < 170;
}

// The blue runs of at least 30 pixels along a row (wider than a check
// box), [left, right).
std::vector<std::pair<int, int>> BlueRuns(const playertest::TWindowShot& shot, int y, int from, int to) {
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    for (int x = from; x <= to; ++x) {
        const bool on = x < to && IsButton(shot.At(x, y));
        if (on && start < 0) start = x;
        if (!on && start >= 0 && x - start >= 30) runs.push_back({start, x});
        if (!on) start = -1;
    }
    return runs;
}

bool SameRuns(const std::vector<std::pair<int, int>>& a, const std::vector<std::pair<int, int>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i].first - b[i].first) > 1 || std::abs(a[i].second - b[i].second) > 1) return false;
    return true;
}

// The middles of the buttons of the first row of buttons in the middle of
// the window (a dialog's), left to right, and a row through them. Above
// its caption a button keeps its width from row to row: the busy ring's
// blue, which may still show behind a dialog, widens or narrows.
std::vector<int> DialogButtons(const playertest::TWindowShot& shot, int& row) {
    const int from = shot.width / 4, to = shot.width * 3 / 4;
    for (row = shot.height / 4; row < shot.height * 3 / 4; ++row) {
        const std::vector<std::pair<int, int>> runs = BlueRuns(shot, row, from, to);
        if (runs.empty() || !SameRuns(runs, BlueRuns(shot, row + 1, from, to)) ||
            !SameRuns(runs, BlueRuns(shot, row + 2, from, to)))
            continue;
        std::vector<int> middles;
        for (const auto& [left, right] : runs)
            middles.push_back((left + right) / 2);
        row += 3;
        return middles;
    }
    return {};
}

// Waits for a dialog with that many buttons and clicks the one asked for;
// false when none showed.
bool ClickDialogButton(size_t count, size_t which, const std::string& shotName) {
    playertest::TWindowShot shot;
    int row = 0;
    if (!CaptureUntil(
            20000, [&](const playertest::TWindowShot& s) { return DialogButtons(s, row).size() == count; },
            &shot, "a dialog with " + std::to_string(count) + " buttons"))
        return false;
    demotest::SaveShot(shot, shotName);
    ClickAt(shot, DialogButtons(shot, row)[which], row);
    return true;
}

// Whether the box a click answered has closed (or what else the caller
// takes for an answer came): a click while it still opened is lost, and
// the box waits for the next.
bool BoxClosed(const char* what, const std::function<bool()>& answeredElse = [] { return false; }) {
    return CaptureUntil(
        5000,
        [&](const playertest::TWindowShot& s) {
            int row = 0;
            return DialogButtons(s, row).empty() || answeredElse();
        },
        nullptr, what);
}

// The editor this test started (its child named tesedit); 0 when none.
pid_t EditorProcess() {
    DIR* processes = opendir("/proc");
    if (processes == nullptr) return 0;
    pid_t found = 0;
    while (dirent* entry = readdir(processes)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        const std::string stat = playertest::FileText("/proc/" + std::to_string(pid) + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos || stat.find("(tesedit)") == std::string::npos) continue;
        if (std::atoi(stat.c_str() + close + 4) == getpid()) found = pid;
    }
    closedir(processes);
    return found;
}

long ResidentKiB(pid_t pid) {
    const std::string status = playertest::FileText("/proc/" + std::to_string(pid) + "/status");
    const size_t at = status.find("VmRSS:");
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + 6);
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Whether the Wait clicked on the question that was the count'th has been
// taken: the box closed, or the run came to its next question or to the
// memory limit. A run whose checks come seldom (each step a large
// allocation, on a busy machine) is asked again before a capture sees the
// box go.
bool WaitTaken(const std::string& log, size_t count) {
    return BoxClosed("the question to close on its Wait, or the next question", [&] {
        const std::string text = playertest::FileText(log);
        return Count(text, kAsked) > count || text.find(kMemory) != std::string::npos;
    });
}

enum class Runaway { kEnds, kLoops, kEatsMemory };

struct GuardCase {
    const char* what;
    const char* editorLua;
    Runaway kind;
    // How often a loop is let go on (Wait) before Stop.
    int waits = 0;
};

// The question after the plug-in has run that long, and its failure.
std::string Question(int seconds) {
    return "Greeter has run for " + std::to_string(seconds) + " s: stop it?";
}
std::string StoppedAfter(int seconds) {
    return "in Lua: Greeter was stopped after it ran for " + std::to_string(seconds) + " s";
}

TEST(EditorPluginGuardDemo, ARunawayPluginIsStoppedWithItsCauseAndTheEditorGoesOn) {
    const GuardCase cases[] = {
        {"a loop that ends after 2 s",
         "local t = os.time() while os.time() - t < 2 do end\n"
         "registerActionPart('Greet', {group = 'custom'})\n"
         "local f = io.open('ended.txt', 'w') f:write('ended') f:close()\n",
         Runaway::kEnds},
        {"an endless loop", "while true do end\n", Runaway::kLoops},
        {"an endless loop let go on once", "while true do end\n", Runaway::kLoops, 1},
        {"endless garbage", "while true do local t = {} end\n", Runaway::kLoops},
        {"a table that grows without end",
         "local t = {} while true do t[#t + 1] = string.rep('x', 1048576) .. #t end\n", Runaway::kEatsMemory},
    };
    long endedRss = -1;
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir home;
        const std::string folder = CopyDemo(home);
        const std::string project = folder + "/game.ked";
        const std::string original = playertest::FileText(project);
        std::ofstream(folder + "/plugins/Greeter/editor.lua", std::ios::trunc) << c.editorLua;
        const std::string log = home / "data/Tessarline Editor/teseditor.log";
        playertest::PlayerRun run = EditorRun(home, folder, {project});
        // The sanitizer keeps up to 256 MiB of freed blocks unreturned by
        // default, which no collection can give back; what the editor
        // keeps is what is measured.
        run.environment.emplace_back("ASAN_OPTIONS", EditorAsanOptions() + ":quarantine_size_mb=16");
        run.timeoutMs = 240000;
        bool done = false, asked = false, failed = false, answered = false, shown = false;
        long rss = -1;
        std::string logged;
        run.stopWhen = [&] {
            if (done) return true;
            done = true;
            if (c.kind == Runaway::kEnds) {
                FileHolds(
                    folder + "/ended.txt", [](const std::string& t) { return t == "ended"; }, 60000);
            } else if (c.kind == Runaway::kLoops) {
                // Wait, the second of the question's buttons, as often as
                // the case says, each asking again 5 s of running later;
                // then Stop, the first.
                for (int asking = 0; asking <= c.waits; ++asking) {
                    const std::string question = Question(5 * (asking + 1));
                    asked = FileHolds(
                        log, [&](const std::string& t) { return t.find(question) != std::string::npos; },
                        60000);
                    if (!asked || !ClickDialogButton(2, asking < c.waits ? 1 : 0,
                                                     std::string("plugin-guard-question-") + c.what))
                        break;
                }
                const std::string stopped = StoppedAfter(5 * (c.waits + 1));
                failed = asked &&
                         FileHolds(
                             log, [&](const std::string& t) { return t.find(stopped) != std::string::npos; },
                             30000);
            } else {
                // On a slow machine the questions may come first: Wait, to
                // each.
                size_t waited = 0;
                failed = testwait::WaitUntil("the memory limit's failure", 180000, [&] {
                    const std::string text = playertest::FileText(log);
                    if (text.find(kMemory) != std::string::npos) return true;
                    const size_t questions = Count(text, kAsked);
                    if (questions > waited && ClickDialogButton(2, 1, "plugin-guard-wait") &&
                        WaitTaken(log, questions))
                        waited = questions;
                    return false;
                });
            }
            // The failure's box, whose OK is the next click the editor takes.
            // A click while the box still opens is lost: OK is clicked
            // again, up to three times, while the box shows.
            for (int attempt = 0; c.kind != Runaway::kEnds && failed && !answered && attempt < 3; ++attempt) {
                if (!ClickDialogButton(1, 0, "plugin-guard-failed")) break;
                answered = BoxClosed("the failure's box to close on its OK");
            }
            playertest::TWindowShot page;
            shown = WaitForGamePage(page);
            rss = ResidentKiB(EditorProcess());
            logged = playertest::FileText(log);
            return true;
        };
        playertest::RunPlayer(run);
        EXPECT_TRUE(shown) << "the Game page after the plug-in\n" << logged;
        EXPECT_EQ(playertest::FileText(project), original) << "the project file as it was";
        if (c.kind == Runaway::kEnds) {
            EXPECT_EQ(logged.find(kAsked), std::string::npos) << logged;
            EXPECT_EQ(logged.find(kFailed), std::string::npos) << logged;
            endedRss = rss;
            continue;
        }
        EXPECT_TRUE(failed) << logged;
        EXPECT_TRUE(answered) << "a click on the failure's OK closed it";
        EXPECT_EQ(Count(logged, "Failed to load and run file"), 1u) << logged;
        if (c.kind == Runaway::kLoops) EXPECT_TRUE(asked) << logged;
        if (c.kind == Runaway::kEatsMemory && endedRss > 0)
            EXPECT_LT(rss, endedRss + kRssMarginKiB)
                << "KiB held, against " << endedRss << " after a plug-in that ended";
    }
}

} // namespace
