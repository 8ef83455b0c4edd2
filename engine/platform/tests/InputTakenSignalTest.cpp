// The programs' answer to the tests' probe key: one byte per probe once the
// program has drawn what came before it, on the descriptor the variable
// names.

#include "platform/InputTakenSignal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace {

TEST(InputTakenSignal, TheVariableNamesADescriptorOrNothing) {
    const struct {
        const char* text;
        int fd;
    } cases[] = {
        {nullptr, -1}, {"", -1},   {"7", 7},    {"0", 0},   {"65535", 65535},
        {"65536", -1}, {"-1", -1}, {"abc", -1}, {"3x", -1}, {" 4", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InputTakenFdFrom(c.text), c.fd) << (c.text != nullptr ? c.text : "(none)");
}

// The variable is read once, at the first use: this is the only test in the
// process that uses the signal itself.
TEST(InputTakenSignal, EachProbeIsAnsweredOnceWhenTheProgramHasDrawn) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    setenv("TES_INPUT_TAKEN_FD", std::to_string(ends[1]).c_str(), 1);
    const auto answers = [&ends] {
        char bytes[16];
        const ssize_t got = read(ends[0], bytes, sizeof(bytes));
        return got <= 0 ? std::string() : std::string(bytes, size_t(got));
    };
    ASSERT_TRUE(InputProbesWanted());
    AnswerInputProbes(InputProbe::Taken);
    EXPECT_EQ(answers(), "") << "no probe, no answer";
    NoteInputProbe(InputProbe::Taken);
    NoteInputProbe(InputProbe::Taken);
    NoteInputProbe(InputProbe::Drawn);
    EXPECT_EQ(answers(), "") << "nothing before the program has drawn";
    AnswerInputProbes(InputProbe::Drawn);
    EXPECT_EQ(answers(), "D") << "a job still holds the project: only the drawing is answered";
    AnswerInputProbes(InputProbe::Taken);
    EXPECT_EQ(answers(), "II");
    AnswerInputProbes(InputProbe::Taken);
    AnswerInputProbes(InputProbe::Drawn);
    EXPECT_EQ(answers(), "") << "each probe once";
    // A test that went away: the program goes on without the signal.
    close(ends[0]);
    signal(SIGPIPE, SIG_IGN);
    NoteInputProbe(InputProbe::Taken);
    AnswerInputProbes(InputProbe::Taken);
    EXPECT_FALSE(InputProbesWanted());
    close(ends[1]);
    unsetenv("TES_INPUT_TAKEN_FD");
}

} // namespace
