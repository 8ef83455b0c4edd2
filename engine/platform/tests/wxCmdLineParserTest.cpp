/*
 * Runs argument lists through the command-line parser against one fixed table and checks what can
 * be looked up afterwards. Arguments and table are set first, then Parse sorts each word into a
 * found switch or option, a parameter or an unknown word. Lookups go by the short name without its
 * dash, and they leave their output alone when nothing was found.
 */
#include "platform/wxCmdLineParser.h"
#include "WxText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A table like the player's: switches, options with values, one parameter,
// and a row of an unknown kind that must be skipped.
const TCmdLineEntryDesc kTable[] = {
    {CmdLineSwitch, "w", "window", "windowed mode", 0},
    {CmdLineSwitch, "ns", "nosound", "no sound", 0},
    {CmdLineOption, "r", "renderer", "renderer", 0},
    {CmdLineOption, "ll", "loglevel", "log level", 0},
    {CmdLineOption, "s", "savegame", "savegame", 1},
    {3, "x", "ignored", "row of an unknown kind", 0},
    {CmdLineParam, "", "", "input file", 0},
    {CmdLineEnd, "", "", "", 0},
    {CmdLineSwitch, "after", "", "past the end row", 0},
};

// Puts a program name in front, because the parser skips the first entry of the list; without it
// the first real argument would be lost.
wxCmdLineParser ParseArgs(const std::vector<const char*>& args) {
    std::vector<const char*> argv = {"tesplayer"};
    argv.insert(argv.end(), args.begin(), args.end());
    wxCmdLineParser parser;
    parser.SetArgs(static_cast<int>(argv.size()), argv.data());
    parser.SetDesc(kTable);
    parser.Parse();
    return parser;
}

std::string Value(const wxCmdLineParser& parser, const char* name) {
    wxString value = W("<none>");
    parser.FoundValue(W(name), value);
    return value.ToUtf8();
}

TEST(wxCmdLineParserTest, SwitchOptionAndParameter) {
    wxCmdLineParser parser = ParseArgs({"-w", "-r", "Desktop", "game.ked"});
    EXPECT_TRUE(parser.Found(W("w")));
    EXPECT_EQ(Value(parser, "w"), "");
    EXPECT_EQ(Value(parser, "r"), "Desktop");
    EXPECT_EQ(parser.GetParamCount(), 1u);
    EXPECT_EQ(parser.GetFirstParam().ToUtf8(), "game.ked");
}

TEST(wxCmdLineParserTest, WordsThatMatchNoRowAreIgnored) {
    struct Case {
        const char* word;
        const char* lookup;
    };
    // Each word runs alone, so it must turn up as the one unknown word, with its dashes, and not
    // as a parameter. "--" counts as an option named "-", whereas a single "-" is a parameter.
    const Case cases[] = {
        {"--window", "window"}, // long names are never matched
        {"--window", "w"},
        {"-window", "window"},
        {"-r=Desktop", "r"}, // a value is only ever the next argument
        {"-r=Desktop", "r=Desktop"},
        {"-W", "w"},         // case-sensitive
        {"-x", "x"},         // its row has an unknown kind
        {"-after", "after"}, // its row lies past the end row
        {"--", "-"},
    };
    for (const Case& c : cases) {
        wxCmdLineParser parser = ParseArgs({c.word});
        EXPECT_FALSE(parser.Found(W(c.lookup))) << c.word;
        EXPECT_EQ(parser.GetParamCount(), 0u) << c.word;
        ASSERT_EQ(parser.GetUnknownOptions().size(), 1u) << c.word << ": kept for the program to answer";
        EXPECT_EQ(parser.GetUnknownOptions()[0].ToUtf8(), c.word);
    }
}

// A value that looks like an option is the option's, not an unknown word.
TEST(wxCmdLineParserTest, OnlyWordsThatMatchNothingAreUnknown) {
    // The first "--help" is consumed as the value of -ll; the second follows a switch, which takes
    // no value, and so is unknown. The lone "-" and the file name are parameters, and the unknown
    // words keep their order.
    wxCmdLineParser parser = ParseArgs({"-ll", "--help", "-w", "--help", "-", "game.ked", "-q"});
    ASSERT_EQ(parser.GetUnknownOptions().size(), 2u);
    EXPECT_EQ(parser.GetUnknownOptions()[0].ToUtf8(), "--help");
    EXPECT_EQ(parser.GetUnknownOptions()[1].ToUtf8(), "-q");
    EXPECT_EQ(Value(parser, "ll"), "--help");
}

TEST(wxCmdLineParserTest, UsageListsTheSwitchesAndOptions) {
    const wxCmdLineParser parser = ParseArgs({});
    // An option shows its long name as the placeholder for its value, and the parameter row gives
    // the bracketed text. The row of unknown kind and the one past the end row do not appear.
    EXPECT_EQ(parser.Usage(W("tesplayer")).ToUtf8(),
              "Usage: tesplayer [options] [input file]\nOptions:\n"
              "  -w  windowed mode\n  -ns  no sound\n  -r <renderer>  renderer\n  -ll <loglevel>  log level\n"
              "  -s <savegame>  savegame\n");
}

// The word after an option is its value whatever it looks like, so "-1" can be passed as a number,
// and parsing goes on with "-w" after it.
TEST(wxCmdLineParserTest, OptionTakesTheNextArgumentEvenWithADash) {
    wxCmdLineParser parser = ParseArgs({"-ll", "-1", "-w"});
    long level = 0;
    EXPECT_TRUE(parser.FoundLong(W("ll"), level));
    EXPECT_EQ(level, -1);
    EXPECT_TRUE(parser.Found(W("w")));
}

// With no word left to take, the option counts as not given, and what came before it is kept.
TEST(wxCmdLineParserTest, OptionWithoutValueAtTheEndIsDropped) {
    wxCmdLineParser parser = ParseArgs({"game.ked", "-r"});
    EXPECT_FALSE(parser.Found(W("r")));
    EXPECT_EQ(parser.GetFirstParam().ToUtf8(), "game.ked");
}

TEST(wxCmdLineParserTest, ShortAndPlainWordsAreParameters) {
    wxCmdLineParser parser = ParseArgs({"-", "a", "b"});
    EXPECT_EQ(parser.GetParamCount(), 3u);
    EXPECT_EQ(parser.GetFirstParam().ToUtf8(), "-");
}

TEST(wxCmdLineParserTest, NoParametersGivesAnEmptyFirstParam) {
    wxCmdLineParser parser = ParseArgs({"-w"});
    EXPECT_EQ(parser.GetParamCount(), 0u);
    EXPECT_TRUE(parser.GetFirstParam().IsEmpty());
}

// A later repeat does not override the first value.
TEST(wxCmdLineParserTest, RepeatedOptionIsFoundWithItsFirstValue) {
    wxCmdLineParser parser = ParseArgs({"-r", "one", "-r", "two"});
    EXPECT_EQ(Value(parser, "r"), "one");
}

// The result says that the option was given, not that its value is a number: "abc" overwrites the
// 7 with 0, the same as a real "0" would.
TEST(wxCmdLineParserTest, FoundLongIsTrueForAValueThatIsNoNumber) {
    wxCmdLineParser parser = ParseArgs({"-ll", "abc"});
    long level = 7;
    EXPECT_TRUE(parser.FoundLong(W("ll"), level));
    EXPECT_EQ(level, 0);
}

// Callers can therefore put their default in the variable before the lookup.
TEST(wxCmdLineParserTest, MissingEntryLeavesOutputsUnchanged) {
    wxCmdLineParser parser = ParseArgs({});
    wxString value = W("keep");
    long number = 5;
    EXPECT_FALSE(parser.FoundValue(W("r"), value));
    EXPECT_FALSE(parser.FoundLong(W("ll"), number));
    EXPECT_EQ(value.ToUtf8(), "keep");
    EXPECT_EQ(number, 5);
}

TEST(wxCmdLineParserTest, ArgumentsAreDecodedFromUtf8) {
    // "-r" then "Ã©" followed by a stray continuation byte that is dropped
    wxCmdLineParser parser = ParseArgs({"-r", "\xC3\xA9\x80x"});
    EXPECT_EQ(Value(parser, "r"), "\xC3\xA9x");
}

// The null entry still takes its place in the list, so it counts as the first parameter and the
// file name as the second.
TEST(wxCmdLineParserTest, NullArgumentIsAnEmptyParameter) {
    const char* argv[] = {"tesplayer", nullptr, "game.ked"};
    wxCmdLineParser parser(3, argv);
    parser.SetDesc(kTable);
    parser.Parse();
    EXPECT_EQ(parser.GetParamCount(), 2u);
    EXPECT_TRUE(parser.GetFirstParam().IsEmpty());
}

TEST(wxCmdLineParserTest, ParseTwiceGivesTheSameResult) {
    wxCmdLineParser parser = ParseArgs({"-w", "-r", "Desktop", "game.ked"});
    // Results of the first run must be dropped, or the parameter count would be 2.
    parser.Parse();
    EXPECT_EQ(parser.GetParamCount(), 1u);
    EXPECT_EQ(Value(parser, "r"), "Desktop");
}

// Each call skips its own first entry, so "-r" from the first list and "Desktop" from the second
// end up next to each other and form one option.
TEST(wxCmdLineParserTest, SetArgsTwiceAppends) {
    const char* first[] = {"tesplayer", "-r"};
    const char* second[] = {"tesplayer", "Desktop"};
    wxCmdLineParser parser;
    parser.SetArgs(2, first);
    parser.SetArgs(2, second);
    parser.SetArgs(1, first); // nothing to add
    parser.SetDesc(kTable);
    parser.Parse();
    EXPECT_EQ(Value(parser, "r"), "Desktop");
}

TEST(wxCmdLineParserTest, CopyKeepsWhatWasFound) {
    wxCmdLineParser copy = ParseArgs({"-w", "game.ked"});
    wxCmdLineParser other(copy);
    EXPECT_TRUE(other.Found(W("w")));
    EXPECT_EQ(other.GetFirstParam().ToUtf8(), "game.ked");
}

} // namespace
