/*
 * Runs argument lists through the player's command line handling and checks what comes out.
 * ParseCommandLine first decides whether to play, show the help or refuse. For a start that goes
 * on, TakeCommandLineOptions then moves the parsed options into the working settings and the
 * player state, and bad values are reported in the log. The table tests share the helper Take,
 * which does both steps and keeps the log text, while the help test calls AnswerCommandLine and
 * reads the standard streams. The password is process-wide, so its test puts the old one back.
 */
#include "game/control/CommandLine.h"
#include "files/ContainerPasswords.h"
#include "game/control/PlayerState.h"
#include "game/control/TPlayerSettings.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "platform/wxCmdLineParser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What one command line led to. A new one starts from the defaults, so a check can also show that
// an option left a value alone.
struct Parsed {
    TWorkingSettings working;
    TPlayerState state;
    std::string log;
};

// Takes the arguments by value, so adding the program name does not change the caller's table. The
// assertion inside returns from this function and not from the test: after a refused command line
// the caller goes on with an untouched record.
void Take(std::vector<const char*> args, Parsed& out) {
    args.insert(args.begin(), "tesplayer");
    wxCmdLineParser parser;
    ASSERT_EQ(ParseCommandLine(static_cast<int>(args.size()), const_cast<char**>(args.data()), parser),
              TCommandLineOutcome::Play);
    // Capturing starts after the parse, so the log text holds what TakeCommandLineOptions says and
    // nothing from before.
    LogCapture log;
    // Set here so that a level left by an earlier test does not decide which messages arrive.
    SetLogLevel(2);
    TakeCommandLineOptions(parser, out.working, out.state);
    out.log = log.Text();
}

struct CommandLineCase {
    const char* name;
    std::vector<const char*> args;
    std::function<void(const Parsed&)> check;
};

// Each entry gives the arguments without the program name and a check of the result.
TEST(PlayerCommandLine, OptionsTakeEffect) {
    const CommandLineCase cases[] = {
        {"-w switches full screen off",
         {"-w"},
         [](const Parsed& p) {
             EXPECT_FALSE(p.working.settings.Fullscreen);
             EXPECT_TRUE(p.working.given.window);
         }},
        {"a stray word after a switch is the game file",
         {"-re", "game.ked", "other.ked"},
         [](const Parsed& p) {
             EXPECT_TRUE(p.working.settings.Resizeable);
             // -re takes no value, so the word after it is free to be the game file. The first
             // free word counts: other.ked does not replace game.ked.
             EXPECT_EQ(p.working.settings.File, wxString(L"game.ked"));
         }},
        {"-r 640X480 is invalid and keeps Auto",
         {"-r", "640X480"},
         [](const Parsed& p) {
             // The separator has to be a small x: 800x600 is accepted further down, 640X480 is
             // not.
             EXPECT_NE(p.log.find("Invalid value for command line parameter 'resolution'."),
                       std::string::npos);
             EXPECT_EQ(p.working.settings.resolutionMode, kResolutionAuto);
             // The mark records that the option was on the command line, not that its value was
             // good.
             EXPECT_TRUE(p.working.given.resolution) << "config.ini cannot change it then";
         }},
        {"-r desktop in any case",
         {"-r", "desktop"},
         [](const Parsed& p) { EXPECT_EQ(p.working.settings.resolutionMode, kResolutionDesktop); }},
        {"-r with a size",
         {"-r", "800x600"},
         [](const Parsed& p) {
             EXPECT_EQ(p.working.settings.resolutionMode, kResolutionSize);
             EXPECT_EQ(p.working.settings.width, 800);
             EXPECT_EQ(p.working.settings.height, 600);
         }},
        {"-ll Max sets level 3",
         {"-ll", "Max"},
         [](const Parsed& p) {
             EXPECT_EQ(p.working.startupLogLevel, 3);
             EXPECT_TRUE(p.working.given.logLevel);
         }},
        {"-ll info keeps 2",
         {"-ll", "info"},
         [](const Parsed& p) { EXPECT_EQ(p.working.startupLogLevel, 2); }},
        {"-ll with an unknown level warns and keeps 2",
         {"-ll", "loud"},
         [](const Parsed& p) {
             EXPECT_EQ(p.working.startupLogLevel, 2);
             EXPECT_NE(p.log.find("Invalid value for command line parameter 'loglevel'."), std::string::npos);
         }},
        {"-s picks a savegame number",
         {"-s", "3"},
         [](const Parsed& p) { EXPECT_EQ(p.working.savegameNumber, 3); }},
        {"without -s the start action runs",
         {"game.ked"},
         [](const Parsed& p) { EXPECT_EQ(p.working.savegameNumber, -1); }},
        {"-s 0 picks the first savegame",
         {"-s", "0"},
         [](const Parsed& p) {
             EXPECT_EQ(p.working.savegameNumber, 0);
             EXPECT_EQ(p.log, "");
         }},
        {"-s with a negative number runs the start action",
         {"-s", "-2"},
         [](const Parsed& p) {
             // The number is stored as given and not turned into -1, and no warning is logged.
             // Code that reads this field has to take any negative number as no savegame.
             EXPECT_EQ(p.working.savegameNumber, -2);
             EXPECT_EQ(p.log, "");
         }},
        {"-l sets the language",
         {"-l", "de"},
         [](const Parsed& p) {
             EXPECT_EQ(p.working.settings.Language, wxString(L"de"));
             EXPECT_TRUE(p.working.given.language);
         }},
        {"-deb with an empty host connects to this machine",
         {"-deb", ":40001"},
         [](const Parsed& p) {
             EXPECT_EQ(p.state.debuggerHost, "127.0.0.1");
             EXPECT_EQ(p.state.debuggerRequested, 1);
         }},
        {"-deb with a host that encodes to nothing connects to this machine",
         {"-deb", "\xED\xA6\xA4:40001"},
         [](const Parsed& p) {
             // This host is not empty as typed, only after it is encoded. The test for an empty
             // host therefore has to look at the encoded text, or the player would be left without
             // an address.
             EXPECT_EQ(p.state.debuggerHost, "127.0.0.1");
             EXPECT_EQ(p.state.debuggerRequested, 1);
         }},
        {"-deb with a host takes the host and the port",
         {"-deb", "10.0.0.5:1234"},
         [](const Parsed& p) {
             EXPECT_EQ(p.state.debuggerHost, "10.0.0.5");
             EXPECT_EQ(p.state.debuggerPort, 1234);
         }},
        {"-deb without a port takes the debugger's usual one",
         {"-deb", "127.0.0.1:"},
         [](const Parsed& p) { EXPECT_EQ(p.state.debuggerPort, 40001); }},
        {"-deb with a port that is none takes the usual one",
         {"-deb", ":65536"},
         [](const Parsed& p) {
             // 65536 is one above the highest port, 65535. The bad port costs only the port: the
             // connection is still requested.
             EXPECT_EQ(p.state.debuggerRequested, 1);
             EXPECT_EQ(p.state.debuggerPort, 40001);
         }},
        {"-deb with a port of letters takes the usual one",
         {"-deb", ":12ab"},
         [](const Parsed& p) { EXPECT_EQ(p.state.debuggerPort, 40001); }},
        {"-deb without a colon connects to nothing",
         {"-deb", "editor"},
         [](const Parsed& p) {
             // The colon is what makes the value an address. Without it the word is not taken as a
             // host either.
             EXPECT_EQ(p.state.debuggerHost, "");
             EXPECT_EQ(p.state.debuggerRequested, 0);
         }},
        {"-prof without -deb does nothing",
         {"-prof", "lua"},
         [](const Parsed& p) { EXPECT_FALSE(p.state.luaProfiling); }},
        {"-prof with -deb",
         {"-deb", ":1", "-prof", "frame"},
         [](const Parsed& p) {
             // The value picks one kind of profiling and leaves the other off. The debugger
             // address is there because -prof has no effect without it.
             EXPECT_TRUE(p.state.frameProfiling);
             EXPECT_FALSE(p.state.luaProfiling);
         }},
        {"-sc names the start scene and -doc asks for the field list",
         {"-sc", "Kitchen", "-doc"},
         [](const Parsed& p) {
             EXPECT_EQ(p.state.startSceneName, wxString(L"Kitchen"));
             EXPECT_TRUE(p.state.docFlag);
         }},
        {"options that take no part are consumed",
         {"-g", "gl", "-dev", "dx9", "-uld", "true", "-dbo", "x"},
         [](const Parsed& p) { EXPECT_TRUE(p.working.settings.File.IsEmpty()); }},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each case, so that no option carries over into the next.
        Parsed parsed;
        Take(c.args, parsed);
        c.check(parsed);
    }
}

// A savegame is named by its number; a path, a number with more after it or
// an empty text is none: one line says so and the game starts as without -s.
TEST(PlayerCommandLine, ASavegameThatIsNoNumberIsSaidAndTheStartActionRuns) {
    // A minus sign before digits is accepted by -s, but a plus sign is not, nor a minus alone. The
    // last value has digits only and fails because it is too large for the number.
    for (const char* value : {"/home/me/Savegames/bookmark01.dat", "savegame00.dat", "3x", "", "-", "+4",
                              "1 2", "99999999999999999999"}) {
        SCOPED_TRACE(value);
        Parsed parsed;
        Take({"-s", value, "game.ked"}, parsed);
        EXPECT_EQ(parsed.working.savegameNumber, -1);
        EXPECT_NE(parsed.log.find("Invalid value for command line parameter 'savegame'."), std::string::npos)
            << parsed.log;
        // The bad value is still used up by -s: the game file is the word after it, not the
        // refused text.
        EXPECT_EQ(parsed.working.settings.File, wxString(L"game.ked"));
    }
}

// The help and an option the player does not know end it before anything
// starts, as a command-line program ends: the help on standard output, the
// unknown word and the usage on standard error.
TEST(PlayerCommandLine, HelpAndUnknownOptionsEndTheStart) {
    // The texts are pieces that must occur in the stream. An empty one means that the stream must
    // stay empty.
    struct Case {
        std::vector<const char*> args;
        TCommandLineOutcome outcome;
        const char* out;
        const char* error;
    };
    // Options are matched as whole words: --window is not another name for -w, and -r=Desktop is
    // refused because a value has to be a word of its own. In the last case --help comes where -sc
    // expects its value, so it is taken as the scene name and the game starts.
    const Case cases[] = {
        {{"--help"}, TCommandLineOutcome::Help, "Usage: tesplayer [options] [input file]", ""},
        {{"-h"}, TCommandLineOutcome::Help, "  -w  no full screen\n", ""},
        {{"-w", "--no-such-option", "game.ked"}, TCommandLineOutcome::Refused, "",
         "tesplayer: unknown option '--no-such-option'\nUsage: tesplayer"},
        {{"--window"}, TCommandLineOutcome::Refused, "", "unknown option '--window'"},
        {{"-r=Desktop"}, TCommandLineOutcome::Refused, "", "  -r <resolution>  resolution of full screen"},
        {{"-sc", "--help"}, TCommandLineOutcome::Play, "", ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> args = c.args;
        args.insert(args.begin(), "tesplayer");
        // The first argument after the program name, which was just put at index 0.
        SCOPED_TRACE(args[1]);
        wxCmdLineParser parser;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const TCommandLineOutcome outcome =
            ParseCommandLine(static_cast<int>(args.size()), const_cast<char**>(args.data()), parser);
        AnswerCommandLine(outcome, parser);
        // Both captures end before the first expectation, because the test framework prints
        // failures to standard output and they would be swallowed.
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_NE(out.find(c.out), std::string::npos) << out;
        // An empty text is found in any string, so the search above proves nothing for a stream
        // that should be silent. This comparison does.
        EXPECT_EQ(out.empty(), c.out[0] == '\0') << out;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.empty(), c.error[0] == '\0') << error;
    }
}

TEST(PlayerCommandLine, PasswordOptionReplacesTheDefaultUnlessItHasNoValue) {
    const wxString original = GetGameDataPassword();
    Parsed trailing;
    // -p is the last word here and so has no value. Take also asserts that such a command line
    // still leads to playing.
    Take({"game.ked", "-p"}, trailing);
    EXPECT_EQ(GetGameDataPassword(), original);
    Parsed given;
    Take({"-p", "OTHERPASS1"}, given);
    EXPECT_EQ(GetGameDataPassword(), wxString(L"OTHERPASS1"));
    // The password belongs to the whole process and would otherwise stay changed for the tests
    // that run after this one.
    SetGameDataPassword(original);
}

} // namespace
