// A quit always quits: SIGTERM ends the real editor within 2 s whatever it
// is doing on a copy of the demo (a trusted plug-in that loops, also with
// the hooks taken off or in a pattern that backtracks in C, after a
// runaway plug-in was stopped, while a plug-in's finalizer that loops is
// left for the teardown, a project with a 1 MiB description shown, a Linux
// build from the command line at its first rule or writing its archive),
// and the project file stays as the signal found it; a build ends with 1,
// its temporary archive removed; a SIGTERM while a save writes leaves a
// project file that opens. The real player whose game's script loops ends
// within 2 s too.

#include "DemoRun.h"
#include "DialogButtonClicks.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "platform/QuitSignal.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/TestDeadline.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace editortest;
using Clock = std::chrono::steady_clock;

constexpr int kQuitMs = 2000;

// The demo's description made that long.
void LongDescription(const std::string& folder, size_t bytes) {
    const std::string project = folder + "/game.ked";
    std::string text = playertest::FileText(project);
    const std::string empty = "GameDescription=\"\"";
    const size_t at = text.find(empty);
    if (at == std::string::npos) return;
    text.replace(at, empty.size(), "GameDescription=\"" + std::string(bytes, 'x') + "\"");
    std::ofstream(project, std::ios::binary | std::ios::trunc) << text;
}

// A save's temporary file beside the project ("game.ked.XXXXXX.tmp").
bool IsSaveTemporary(const std::string& name) {
    return name.rfind("game.ked.", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
}

// The saves' temporary files made in a folder since the watch began: each
// one is seen however briefly it lives, where a look at the folder misses
// one that a quiet machine writes and renames within milliseconds.
class SaveWatch {
public:
    explicit SaveWatch(const std::string& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd >= 0 && inotify_add_watch(m_fd, folder.c_str(), IN_CREATE) < 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~SaveWatch() {
        if (m_fd >= 0) close(m_fd);
    }
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;

    // Whether a save's temporary file was made since the last look.
    bool Made() {
        alignas(inotify_event) char buffer[4096];
        bool made = false;
        for (ssize_t got; m_fd >= 0 && (got = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && IsSaveTemporary(event->name)) made = true;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return made;
    }

private:
    int m_fd;
};

// The Greeter's editor.lua made that.
std::function<void(const std::string&)> GreeterLua(const std::string& code) {
    return [code](const std::string& folder) {
        std::ofstream(folder + "/plugins/Greeter/editor.lua", std::ios::trunc) << code;
    };
}

// Until the script has written its mark into the folder.
bool Marked(const std::string& folder, const char* mark) {
    return testwait::WaitUntil(std::string("the script's ") + mark, 60000,
                               [&] { return std::filesystem::exists(folder + "/" + mark); });
}

// The build's archives in its output folder, finished or temporary
// ("Demo_linux.zip.XXXXXX"), and the bytes of the largest.
std::vector<std::string> BuildArchives(const std::string& folder, uintmax_t* largest = nullptr) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/out", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Demo_linux.zip", 0) != 0) continue;
        names.push_back(name);
        if (largest != nullptr) *largest = std::max(*largest, entry.file_size(error));
    }
    return names;
}

const std::vector<std::string> kLinuxBuild = {"-b", "-p", "Linux", "-t", "out/Demo.tes", "game.ked"};

struct QuitEnd {
    // From the signal to the program's end, which is its own once it
    // returns or its watchdog ends it.
    long ms = 0;
    // The watchdog ended it by the signal: its main loop had not ended.
    bool bySignal = false;
};

// The program run until ready, then SIGTERM. After the watchdog's signal a
// loaded machine took up to 21 s more to take the sanitized editor's
// threads and memory down, while the watchdog itself wrote its line at
// 2.0 s every time.
QuitEnd EndAfterSignal(playertest::PlayerRun& run, const std::function<bool()>& ready,
                       const std::function<void()>& atSignal, const char* what, bool& wasReady) {
    run.stopDelayMs = 0;
    run.watchedOutput = kQuitWatchdogLine;
    bool done = false;
    Clock::time_point signalled;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        wasReady = ready();
        return true;
    };
    run.stopBy = [&](pid_t program) {
        atSignal();
        signalled = Clock::now();
        kill(program, SIGTERM);
    };
    const Clock::time_point started = Clock::now();
    playertest::RunPlayer(run);
    const Clock::time_point ended = started + std::chrono::milliseconds(run.milliseconds);
    const bool byWatchdog = run.watchedOutputAt != Clock::time_point{};
    const Clock::time_point gone = byWatchdog ? std::min(run.watchedOutputAt, ended) : ended;
    const auto since = [&](Clock::time_point then) {
        return long(std::chrono::duration_cast<std::chrono::milliseconds>(then - signalled).count());
    };
    std::fprintf(stderr, "%s: ended %ld ms after SIGTERM%s, its process gone after %ld ms, status %d\n", what,
                 since(gone), byWatchdog ? " by its watchdog" : "", since(ended), run.status);
    return {since(gone), byWatchdog && run.signal == SIGTERM};
}

struct QuitCase {
    const char* what;
    std::function<void(const std::string& folder)> prepare;
    std::vector<std::string> args;
    // Until the editor is where the case wants it; false when it never was.
    std::function<bool(const std::string& folder, const std::string& log)> ready;
    // A save is under way when the signal comes: the file may be the new one.
    bool saving = false;
    // A build is under way: it ends with 1 and leaves no archive.
    bool building = false;
};

TEST(EditorQuitDemo, SigtermEndsTheEditorWithin2SecondsAndLeavesAProjectThatOpens) {
    const QuitCase cases[] = {
        {"a plug-in that loops",
         GreeterLua("io.open('looping.txt', 'w'):close() while true do end\n"),
         {"game.ked"},
         [](const std::string& folder, const std::string&) { return Marked(folder, "looping.txt"); }},
        {"a plug-in that takes the hooks off and loops",
         GreeterLua("io.open('looping.txt', 'w'):close() debug.sethook() while true do end\n"),
         {"game.ked"},
         [](const std::string& folder, const std::string&) { return Marked(folder, "looping.txt"); }},
        {"a plug-in's pattern that backtracks in C",
         GreeterLua("io.open('looping.txt', 'w'):close() string.find(('a'):rep(64), ('a-'):rep(30) .. 'b')\n"),
         {"game.ked"},
         [](const std::string& folder, const std::string&) { return Marked(folder, "looping.txt"); }},
        {"a plug-in stopped after it ran long",
         GreeterLua("while true do end\n"),
         {"game.ked"},
         [](const std::string&, const std::string& log) {
             const auto holds = [&](const char* text) {
                 return FileHolds(
                     log, [&](const std::string& t) { return t.find(text) != std::string::npos; }, 60000);
             };
             // Stop, then the failure's OK.
             if (!holds("Greeter has run for 5 s") || !ClickDialogButton(2, 0, "quit-plugin-question") ||
                 !holds("Greeter was stopped after it ran for") || !ClickDialogButton(1, 0, "quit-plugin-failed"))
                 return false;
             playertest::TWindowShot shot;
             return BoxClosed("the failure's box to close on its OK") && WaitForGamePage(shot);
         }},
        {"a plug-in's finalizer that loops, left for the teardown",
         GreeterLua("kept = setmetatable({}, {__gc = function() while true do end end})\n"
                    "io.open('loaded.txt', 'w'):close()\n"),
         {"game.ked"},
         [](const std::string& folder, const std::string&) {
             playertest::TWindowShot shot;
             return Marked(folder, "loaded.txt") && WaitForGamePage(shot);
         }},
        {"a 1 MiB description shown",
         [](const std::string& folder) { LongDescription(folder, 1 << 20); },
         {"game.ked"},
         [](const std::string&, const std::string&) {
             playertest::TWindowShot shot;
             return WaitForGamePage(shot);
         }},
        {"a Linux build from the command line at its first rule",
         [](const std::string&) {},
         kLinuxBuild,
         [](const std::string&, const std::string& log) {
             return FileHolds(
                        log,
                        [](const std::string& t) { return t.find("#ProgressGame") != std::string::npos; },
                        60000) &&
                    playertest::FileText(log).find("#ProgressFinished") == std::string::npos;
         },
         false,
         true},
        {"a Linux build from the command line writing its archive",
         [](const std::string&) {},
         kLinuxBuild,
         [](const std::string& folder, const std::string& log) {
             uintmax_t largest = 0;
             return testwait::WaitUntil("16 MiB of the build's archive written", 120000,
                                        [&] {
                                            largest = 0;
                                            BuildArchives(folder, &largest);
                                            return largest >= (16u << 20);
                                        }) &&
                    playertest::FileText(log).find("#ProgressFinished") == std::string::npos;
         },
         false,
         true},
        {"a save of a 16 MiB description",
         [](const std::string& folder) { LongDescription(folder, 16 << 20); },
         {"game.ked"},
         [](const std::string& folder, const std::string&) {
             playertest::TWindowShot shot;
             if (!WaitForGamePage(shot)) return false;
             // Keys while the opening still holds the project are lost:
             // Ctrl+S again, up to three times, until one is seen making
             // its temporary file. On a quiet machine the 16 MiB are
             // written and renamed within milliseconds, before a look at
             // the folder, and the signal then comes just after the save.
             for (int attempt = 0; attempt < 3; ++attempt) {
                 const ino_t before = FileInode(folder + "/game.ked");
                 SaveWatch watch(folder);
                 SaveProject(shot);
                 bool writing = false;
                 testwait::PollUntil(
                     10000,
                     [&] {
                         writing = writing || watch.Made();
                         return writing || FileInode(folder + "/game.ked") != before;
                     },
                     2);
                 if (writing) return true;
             }
             return false;
         },
         true},
    };
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir home;
        const std::string folder = CopyDemo(home);
        const std::string project = folder + "/game.ked";
        c.prepare(folder);
        const std::string log = home / "data/Tessarline Editor/teseditor.log";
        playertest::PlayerRun run = EditorRun(home, folder, c.args);
        run.timeoutMs = 180000;
        bool ready = false;
        // What the file holds when the signal comes (a build saves the
        // project before it reads it) is what it must still hold after.
        std::string atSignal;
        const QuitEnd end = EndAfterSignal(
            run, [&] { return c.ready(folder, log); }, [&] { atSignal = playertest::FileText(project); }, c.what,
            ready);
        EXPECT_TRUE(ready) << playertest::FileText(log).substr(0, 20000);
        EXPECT_NE(run.signal, SIGKILL) << "the editor did not end on SIGTERM";
        // The editor's own limit is 2 s; the rest is this machine's load.
        EXPECT_LT(end.ms, kQuitMs + testdeadline::ScaledMs(1500)) << "ms from SIGTERM to the editor's end";
        if (c.building) {
            // Unless a busy machine held the editor's loop (the opened
            // project's scripts compile beside the build's first rule) past
            // its 2 s.
            if (!end.bySignal) EXPECT_EQ(run.status, 1) << "a build cut short fails";
            EXPECT_TRUE(BuildArchives(folder).empty()) << "no archive, finished or temporary, is left";
        }
        if (!c.saving) {
            EXPECT_TRUE(playertest::FileText(project) == atSignal) << "the project file as it was";
            continue;
        }
        EXPECT_FALSE(RowsOf(project).empty()) << "the project file opens";
        EXPECT_NE(playertest::FileText(project).find(std::string(16 << 20, 'x')), std::string::npos)
            << "with its description";
    }
}

// The player has the watchdog too: a game whose script loops at its start,
// in Lua or in a pattern Lua matches in C, ends within 2 s of SIGTERM.
TEST(EditorQuitDemo, SigtermEndsThePlayerWhoseScriptLoopsWithin2Seconds) {
    const struct {
        const char* what;
        const char* playerLua;
    } cases[] = {
        {"a loop", "io.open('looping.txt', 'w'):close() while true do end\n"},
        {"a pattern that backtracks in C",
         "io.open('looping.txt', 'w'):close() string.find(('a'):rep(64), ('a-'):rep(30) .. 'b')\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir home;
        const std::string folder = CopyDemo(home);
        std::ofstream(folder + "/plugins/Greeter/player.lua", std::ios::trunc) << c.playerLua;
        playertest::PlayerRun run;
        run.program = TES_REAL_PLAYER;
        run.workDir = folder;
        run.dataHome = home / "data";
        run.timeoutMs = 120000;
        bool ready = false;
        const QuitEnd end = EndAfterSignal(
            run, [&] { return Marked(folder, "looping.txt"); }, [] {}, c.what, ready);
        EXPECT_TRUE(ready) << run.output.substr(0, 20000);
        EXPECT_TRUE(end.bySignal) << "the watchdog ends it by the signal";
        EXPECT_LT(end.ms, kQuitMs + testdeadline::ScaledMs(1500)) << "ms from SIGTERM to the player's end";
    }
}

} // namespace
