// The real editor's answers to a command line that asks for no editing: the
// help, the version, an option it does not know and a missing display each
// end it at once with their status, and none of them opens a window.

#include "application/EditorCommandLine.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/TestWait.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

struct EditorAnswer {
    int status = -1; // -1: still running after the time allowed, then killed
    std::string out;
    std::string err;
    std::string log;
};

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The editor with the arguments in a scratch data home, with or without
// DISPLAY; its outputs apart. Ten seconds is far more than an answer takes
// and far less than an editor that opened its window would live.
EditorAnswer RunEditorWith(const std::vector<std::string>& args, bool withDisplay) {
    ScratchDir home;
    const std::string out = home / "out", err = home / "err";
    const pid_t child = fork();
    if (child == 0) {
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ASAN_OPTIONS", (std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
                                ":detect_leaks=0").c_str(), 1);
        if (!withDisplay) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        std::vector<char*> argv{const_cast<char*>(TES_PLAYER)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(TES_PLAYER, argv.data());
        _exit(127);
    }
    EditorAnswer answer;
    int status = 0;
    if (!testwait::WaitUntil(
            "the editor to end", 10000, [&] { return waitpid(child, &status, WNOHANG) != 0; }, 20)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        status = -1;
    }
    if (status != -1 && WIFEXITED(status)) answer.status = WEXITSTATUS(status);
    answer.out = Read(out);
    answer.err = Read(err);
    answer.log = Read(home / "data/Tessarline Editor/teseditor.log");
    return answer;
}

TEST(EditorCommandLineRun, HelpVersionRefusalAndNoDisplayEndAtOnceWithoutAWindow) {
    const std::string version = EditorVersionText().ToUtf8() + "\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool withDisplay;
        int status;
        // Exactly; contained when starting with '~'; anything for "*" (the
        // log's echo on standard output).
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"--help", {"--help"}, true, 0, "~Usage: tesedit [options] [input file]", ""},
        {"-h before a project", {"-h", "game.ked"}, true, 0, "~  -b  start a build", ""},
        {"--help without a display", {"--help"}, false, 0, "~Usage: tesedit", ""},
        {"-v", {"-v"}, true, 0, version, ""},
        {"--version", {"--version"}, true, 0, version, ""},
        {"-v among others", {"-b", "-v", "game.ked"}, true, 0, version, ""},
        {"unknown option", {"--frobnicate", "game.ked"}, true, 2, "", "~tesedit: unknown option '--frobnicate'\nUsage: tesedit"},
        {"unknown before help", {"-x", "--help"}, true, 2, "", "~unknown option '-x'"},
        {"no display", {"game.ked"}, false, 255, "*", "There is no display to show the game on: DISPLAY is not set.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EditorAnswer answer = RunEditorWith(c.args, c.withDisplay);
        EXPECT_EQ(answer.status, c.status) << answer.out << answer.err;
        for (const auto& [seen, wanted] : {std::pair{answer.out, c.out}, std::pair{answer.err, c.err}}) {
            if (wanted == "*") continue;
            if (!wanted.empty() && wanted[0] == '~')
                EXPECT_NE(seen.find(wanted.substr(1)), std::string::npos) << seen;
            else
                EXPECT_EQ(seen, wanted);
        }
        // The renderer starts only on the window it draws in.
        EXPECT_EQ(answer.log.find("Initializing graphics interface"), std::string::npos) << answer.log;
    }
}

} // namespace
