// A trusted plug-in that runs away is stopped, in the real editor on a copy
// of the demo: a Greeter whose editor.lua loops is asked about after 5 s
// ("Greeter has run for 5 s: stop it?"), also when it took the hooks off
// or left finalizers that loop, Wait asks again 5 s later, Stop ends it
// with its cause and the editor answers the next click; one that eats memory ends at the
// editor's limit with its cause and gives the memory back; one that ends
// after 2 s is never asked about. The project file stays as it was.

#include "DemoRun.h"
#include "DialogButtonClicks.h"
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
        {"an endless loop with the hooks taken off", "debug.sethook() while true do end\n", Runaway::kLoops},
        {"an endless loop behind a hook that does nothing",
         "debug.sethook(function() end, 'c') while true do end\n", Runaway::kLoops},
        // Stop's collection finds them: finalizers run with hooks off.
        {"finalizers that loop, then an endless loop",
         "for i = 1, 10 do setmetatable({}, {__gc = function() while true do end end}) end while true do end\n",
         Runaway::kLoops},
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
