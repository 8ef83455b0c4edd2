#pragma once

// The tests' side of the programs' input-taken signal
// (platform/InputTakenSignal.h): a pipe for each program a test starts,
// named to it in TES_INPUT_TAKEN_FD, and the wait for its answer to a probe
// key sent to its window after the test's own inputs.

#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/TestWait.h"

#include <X11/keysym.h>
#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <string>
#include <utility>

namespace playertest {

// The reading end of the pipe of the program last started for each window
// title. The writing ends stay open for the process's life: a program still
// running when the next one starts never writes into a pipe without a reader.
inline std::map<std::string, int>& InputTakenReaders() {
    static std::map<std::string, int> readers;
    return readers;
}

// The variable for the next program whose window has the title.
inline std::pair<std::string, std::string> InputTakenVariable(const std::string& title) {
    int ends[2];
    if (pipe(ends) != 0) return {"TES_INPUT_TAKEN_FD", ""};
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    InputTakenReaders()[title] = ends[0];
    return {"TES_INPUT_TAKEN_FD", std::to_string(ends[1])};
}

// Whether the program has answered with the byte since the last call (other
// answers, of probes whose wait gave up, are dropped).
inline bool InputTakenSignalled(int reader, char answer) {
    char bytes[64];
    bool signalled = false;
    for (ssize_t got; (got = read(reader, bytes, sizeof(bytes))) > 0;)
        for (ssize_t i = 0; i < got; ++i)
            signalled = signalled || bytes[i] == answer;
    return signalled;
}

// Sends the probe key to the window and waits for its answer. False at
// once when the program has no pipe or no window yet.
inline bool ProbeAnswered(const std::string& title, unsigned long key, char answer, const std::string& what,
                          int budgetMs, bool reported = true) {
    const auto found = InputTakenReaders().find(title);
    if (found == InputTakenReaders().end()) return false;
    const int reader = found->second;
    InputTakenSignalled(reader, answer);
    if (!SendKeyToWindowTitled(title, key)) return false;
    const auto answered = [reader, answer] { return InputTakenSignalled(reader, answer); };
    if (!reported) return testwait::PollUntil(budgetMs, answered, 20);
    return testwait::WaitUntil("\"" + title + "\" " + what, budgetMs, answered, 20);
}

// True once the program with the window has taken every input sent to it
// before (clicks, keys) and drawn what they changed, and takes input again:
// the editor answers once nothing is left to draw and no job it started
// holds the project.
inline bool InputTaken(const std::string& title, int budgetMs = 20000) {
    return ProbeAnswered(title, XK_Pause, 'I', "to take its input and draw", budgetMs);
}

// True once the program has drawn what the inputs sent before changed (an
// expose: its whole window), a job's progress as well. Unreported: for a
// capture that goes ahead either way.
inline bool InputDrawn(const std::string& title, int budgetMs = 20000, bool reported = true) {
    return ProbeAnswered(title, XK_Help, 'D', "to draw", budgetMs, reported);
}

} // namespace playertest
