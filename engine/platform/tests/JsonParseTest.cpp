/*
 * Guards the JSON parser against texts nested so deeply that a recursive parse would exhaust the
 * stack. The first tests run the parse wrappers, by copy, in place and by events, and check that a
 * refusal for depth can be told from a syntax error and from a handler's own stop. The last ones
 * guard the iterative parse itself: a compile-time check of rapidjson's default flags, then a text
 * search through the source tree for includes or parse calls that would get round it. That search
 * needs the source folder at run time, not just the built program.
 */
#include "platform/JsonParse.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Gives depth copies of open, then inner, then depth copies of close. An empty inner leaves the
// innermost pair empty, and inner may itself add a level.
std::string Nested(const std::string& open, size_t depth, const std::string& inner,
                   const std::string& close) {
    std::string text;
    text.reserve(depth * (open.size() + close.size()) + inner.size());
    for (size_t i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (size_t i = 0; i < depth; ++i)
        text += close;
    return text;
}

// The limit counts open containers, so the innermost "{}" is a level of its own: limit - 1 objects
// around it are still accepted, limit objects around it are not. The scalar 1 inside the arrays
// adds nothing.
TEST(JsonParse, NestingUpToTheLimitReadsAndDeeperIsRefusedWithoutRecursion) {
    // Brackets within a string are plain characters, so a depth check that merely counted them
    // would wrongly refuse this text.
    const std::string deepString = "\"" + std::string(100000, '[') + "\"";
    const struct {
        const char* what;
        std::string text;
        bool ok, tooDeep;
    } cases[] = {
        {"arrays at the limit", Nested("[", kJsonDepthLimit, "1", "]"), true, false},
        {"objects at the limit", Nested("{\"a\":", kJsonDepthLimit - 1, "{}", "}"), true, false},
        {"arrays one deeper", Nested("[", kJsonDepthLimit + 1, "", "]"), false, true},
        {"objects one deeper", Nested("{\"a\":", kJsonDepthLimit, "{}", "}"), false, true},
        {"400,000 open arrays", std::string(400000, '['), false, true},
        {"400,000 closed arrays", Nested("[", 400000, "", "]"), false, true},
        {"brackets inside a string", deepString, true, false},
        {"a syntax error", "[1,2", false, false},
        {"nothing", "", false, false},
    };
    for (const auto& c : cases) {
        rapidjson::Document document;
        const TJsonParseResult result = ParseJson(document, c.text);
        EXPECT_EQ(result.Ok(), c.ok) << c.what;
        EXPECT_EQ(result.TooDeep(), c.tooDeep) << c.what;
        EXPECT_EQ(result.Message().empty(), c.ok) << c.what;
        if (c.tooDeep)
            EXPECT_NE(result.Message().find("JSON nested too deeply"), std::string::npos) << c.what;
        // In place the same text gives the same answer.
        std::string copy = c.text;
        rapidjson::Document inPlace;
        // No length is passed, so the text must end in a null character, which data() of a
        // std::string provides. The copy is needed because c.text is const.
        const TJsonParseResult again = ParseJsonInPlace(inPlace, copy.data());
        EXPECT_EQ(again.Ok(), c.ok) << c.what << " (in place)";
        EXPECT_EQ(again.TooDeep(), c.tooDeep) << c.what << " (in place)";
    }
}

TEST(JsonParse, ARefusedTextIsLoggedAndLeavesTheDocumentAsItWas) {
    rapidjson::Document document;
    ASSERT_TRUE(ParseJson(document, "{\"kept\":1}").Ok());
    LogCapture log;
    EXPECT_TRUE(ParseJson(document, std::string(400000, '[')).TooDeep());
    // Byte offsets start at 0: bytes 0 to 511 open the 512 permitted levels, and the bracket at
    // byte 512 is the first one too many.
    EXPECT_NE(log.Text().find("JSON nested too deeply (more than 512 levels) at byte 512"), std::string::npos)
        << log.Text();
    ASSERT_TRUE(document.IsObject());
    EXPECT_TRUE(document.HasMember("kept"));
    // A text that is merely wrong is the caller's to report.
    EXPECT_FALSE(ParseJson(document, "[1,").Ok());
    // The search starts just past the first message's offset, so it would find a second nesting
    // message but not the one already checked.
    EXPECT_EQ(log.Text().find("JSON nested too deeply", log.Text().find("at byte 512") + 1),
              std::string::npos);
}

// The handler's events pass unchanged, and a handler that stops the parse
// is not taken for a refusal of the nesting.
TEST(JsonParse, EventsReachTheHandlerAndItsOwnStopIsNoNestingError) {
    // Scalars arrive at Default, which returns false on the third and so ends the parse. With
    // [[1,2,3,4]] both arrays have been opened by then, and the 4 is not reached.
    struct Counting : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Counting> {
        int values = 0, arrays = 0;
        bool Default() { return ++values < 3; }
        bool StartArray() { return ++arrays, true; }
        bool EndArray(rapidjson::SizeType) { return true; }
    } counting;
    const TJsonParseResult stopped = ParseJsonEvents(std::string_view("[[1,2,3,4]]"), counting);
    EXPECT_FALSE(stopped.Ok());
    EXPECT_FALSE(stopped.TooDeep());
    EXPECT_EQ(counting.arrays, 2);
    EXPECT_EQ(counting.values, 3);
}

// rapidjson's own entry points parse iteratively too: a deep text is an
// error there, never a stack overflow.
TEST(JsonParse, RapidjsonsDefaultParseIsIterative) {
    // Fails the build, not just the test, if the default flags lose the iterative bit.
    static_assert((rapidjson::kParseDefaultFlags & rapidjson::kParseIterativeFlag) != 0);
    const std::string deep(400000, '[');
    rapidjson::Document document;
    document.Parse(deep.c_str(), deep.size());
    EXPECT_TRUE(document.HasParseError());
}

// The faults of one source file's text: rapidjson included past the header
// that makes the iterative parse its default, or a parse that names its flags
// without the iterative one (itself or through a constant of the file).
// Plain searches: a regular expression over the whole tree takes minutes in
// the test build.
void CheckJsonParses(const std::string& name, const std::string& text, std::vector<std::string>& faults) {
    for (size_t at = text.find("rapidjson/"); at != std::string::npos; at = text.find("rapidjson/", at + 1)) {
        // On the text's first line rfind returns npos, and adding 1 wraps it to 0, which is the
        // right line start.
        const size_t lineStart = text.rfind('\n', at) + 1;
        const std::string head = text.substr(lineStart, at - lineStart);
        if (head.find("#include") == std::string::npos) continue;
        const std::string header = text.substr(at, text.find_first_of(">\"\n", at) - at);
        // The wrapper header has to include rapidjson itself, and fwd.h holds forward declarations
        // without any parser, so both are let through.
        if (name != "engine/platform/RapidJson.h" && header != "rapidjson/fwd.h")
            faults.push_back(name + ": includes " + header + " past platform/RapidJson.h");
    }
    // Matches calls with explicit template arguments. A plain Parse(text) takes the default flags,
    // which are checked above, and needs no search.
    static const std::regex flagged(R"(^(Parse|ParseInsitu|ParseStream)\s*<([^>(]*)>\s*\()");
    for (size_t at = text.find("Parse"); at != std::string::npos; at = text.find("Parse", at + 1)) {
        // Skips a "Parse" in the middle of a longer name, such as the one within
        // kParseIterativeFlag.
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
            continue;
        // The pattern is anchored at the call's start, so a short piece is enough and keeps the
        // regular expression off the rest of the file.
        const std::string call = text.substr(at, 200);
        std::smatch match;
        if (!std::regex_search(call, match, flagged)) continue;
        const std::string flags = match[2];
        if (flags.find("kParseIterativeFlag") != std::string::npos) continue;
        // A single bare name may stand for flags defined in the same file. It passes if the text
        // has that name followed by "=" and kParseIterativeFlag before the next semicolon; an
        // expression such as A | B is not looked up.
        const bool constant =
            std::regex_match(flags, std::regex(R"(\w+)")) &&
            std::regex_search(text, std::regex("\\b" + flags + R"(\s*=[^;]*kParseIterativeFlag)"));
        if (!constant) faults.push_back(name + ": " + match[0].str() + " does not parse iteratively");
    }
}

TEST(JsonParse, NoParseInTheSourcesIsRecursive) {
    namespace fs = std::filesystem;
    const fs::path root(TES_SOURCE_DIR);
    std::vector<std::string> faults;
    // The check finds what it looks for.
    // (Cut, so that this file's text holds neither fault.)
    CheckJsonParses("a.cpp",
                    std::string("#include <rapid") + "json/reader.h>\n  document.Parse" +
                        "<kParseStopWhenDoneFlag>(text);",
                    faults);
    // One fault from the include and one from the flagged call; without this, a broken search
    // would pass by finding nothing.
    ASSERT_EQ(faults.size(), 2u);
    faults.clear();
    size_t files = 0;
    for (const char* folder : {"engine", "tesedit4", "player", "tools", "tests", "bench", "fuzz"}) {
        if (!fs::is_directory(root / folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h" && extension != ".c"))
                continue;
            std::ifstream file(entry.path());
            std::stringstream read;
            read << file.rdbuf();
            // The path is made relative to the root because CheckJsonParses compares it with the
            // wrapper header's relative path.
            CheckJsonParses(fs::relative(entry.path(), root).string(), read.str(), faults);
            ++files;
        }
    }
    // A wrong root or missing folders would leave nothing to check, and this keeps such a run from
    // passing.
    EXPECT_GT(files, 1000u);
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

} // namespace
