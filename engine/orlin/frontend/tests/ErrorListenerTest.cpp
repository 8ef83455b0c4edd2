#include "OrlinTestSupport.h"
#include "platform/tests/LogCapture.h"

#include "CommonToken.h"

#include <gtest/gtest.h>

namespace {

// Restores the default log level when a test that changed it ends.
struct LogLevelScope {
    explicit LogLevelScope(int level) { SetLogLevel(level); }
    ~LogLevelScope() { SetLogLevel(3); }
};

// Reports one error at (line, column) for the token of the given index.
void Report(ErrorListener& listener, size_t line, size_t column, size_t tokenIndex, const char* message = "bad") {
    antlr4::CommonToken token(OrlinLexer::NAME, "x");
    token.setTokenIndex(tokenIndex);
    listener.syntaxError(nullptr, &token, line, column, message, nullptr);
}

} // namespace

TEST(ErrorListener, LogQuotesTheLineAndMarksTheColumn) {
    struct Case {
        const char* text;
        size_t line, column;
        const char* logged;
    };
    const Case cases[] = {
        {"abc = ;\nnext", 1, 6, "line 1: bad:\nabc = ;\n      #"},
        // A tab shows four columns wide.
        {"\tx = ;", 1, 5, "line 1: bad:\n\tx = ;\n        #"},
        // Line 1 of a text that starts with a line break is empty.
        {"\nfoo bar", 2, 4, "line 2: bad:\nfoo bar\n    #"},
        // Just past the end of the line the marker is spaces only.
        {"ab\ncd", 1, 3, "line 1: bad:\nab\n   \n"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        CompileContext context;
        ErrorListener listener(c.text, &context);
        Report(listener, c.line, c.column, 7);
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << c.text << "\n" << log.Text();
    }
}

// Of a long line only the part around the error is quoted: a run of bad
// bytes gives an error for each, and each quoting the whole line took time
// and log space that grew with the square of the run.
TEST(ErrorListener, LongLineIsQuotedAroundTheError) {
    const std::string line = std::string(100, 'a') + "\t" + std::string(99, 'b') + std::string(100, 'c');
    LogCapture log;
    CompileContext context;
    ErrorListener listener(line + "\nnext", &context);
    Report(listener, 1, 150, 7);
    // From 60 code points before the column (the tab among them) to 60 after.
    const std::string quoted = std::string(10, 'a') + "\t" + std::string(99, 'b') + std::string(10, 'c') + "\n" +
                               std::string(63, ' ') + "#";
    EXPECT_NE(log.Text().find("line 1: bad:\n" + quoted + "\n"), std::string::npos) << log.Text();
}

TEST(ErrorListener, RunOfBadBytesLogsInLinearSpace) {
    const size_t bad = 20000;
    LogCapture log;
    CompileContext context;
    OrlinParse parse("x = " + std::string(bad, '\x01') + ";", context);
    parse.Run(orlin_test::BlockEofRule());
    EXPECT_GE(context.errors.size(), bad);
    EXPECT_LT(log.Text().size(), bad * 300);
}

TEST(ErrorListener, EveryErrorIsARecordOfLevelZeroInOrder) {
    CompileContext context;
    ErrorListener listener("a b c\nd", &context);
    Report(listener, 1, 0, 0, "first");
    Report(listener, 2, 0, 3, "second");
    Report(listener, 1, 4, 2, "third");
    ASSERT_EQ(context.errors.size(), 3u);
    const char* messages[] = {"first", "second", "third"};
    const int32_t indexes[] = {0, 3, 2};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(context.errors[i].message, messages[i]);
        EXPECT_EQ(context.errors[i].level, 0);
        EXPECT_EQ(context.errors[i].firstToken, indexes[i]);
        EXPECT_EQ(context.errors[i].lastToken, indexes[i]);
    }
    EXPECT_TRUE(listener.hasErrors);
    EXPECT_EQ(listener.firstErrorLine, 1);
}

TEST(ErrorListener, AtLogLevelOneRecordsWithoutLogging) {
    for (int level : {0, 1}) {
        LogLevelScope scope(level);
        LogCapture log;
        CompileContext context;
        ErrorListener listener("x = ;", &context);
        Report(listener, 1, 4, 2);
        EXPECT_TRUE(listener.hasErrors);
        EXPECT_EQ(context.errors.size(), 1u);
        EXPECT_EQ(log.Text(), "") << level;
    }
}

TEST(ErrorListener, LineOutsideTheTextIsRecordedNotLogged) {
    LogCapture log;
    CompileContext context;
    ErrorListener listener("one line", &context);
    Report(listener, 5, 0, 1);
    Report(listener, 0, 0, 1);
    EXPECT_EQ(context.errors.size(), 2u);
    EXPECT_EQ(log.Text(), "");
}

TEST(ErrorListener, CleanParseLeavesNoTrace) {
    LogCapture log;
    CompileContext context;
    OrlinParse parse("class C { }", context);
    parse.Run(orlin_test::CompileUnitRule());
    EXPECT_FALSE(parse.Listener().hasErrors);
    EXPECT_EQ(parse.Listener().firstErrorLine, 0);
    EXPECT_TRUE(context.errors.empty());
    EXPECT_EQ(log.Text(), "");
}

// Three mistakes, three records, each logged once: the fast first try of
// the parse reports nothing of its own.
TEST(ErrorListener, ParseWithThreeErrorsGivesThreeRecordsAndNothingOnStandardError) {
    const char* text = "class C {\n\tvoid f() {\n\t\tx = ;\n\t\ty = ;\n\t\tz = ;\n\t}\n}\n";
    testing::internal::CaptureStderr();
    LogCapture log;
    CompileContext context;
    OrlinParse parse(text, context);
    parse.Run(orlin_test::CompileUnitRule());
    const std::string standardError = testing::internal::GetCapturedStderr();
    ASSERT_EQ(context.errors.size(), 3u);
    for (const CompileErrorRecord& error : context.errors)
        EXPECT_EQ(parse.Tokens()[error.firstToken]->getText(), ";");
    EXPECT_EQ(parse.Listener().firstErrorLine, 3);
    EXPECT_EQ(standardError, "");
    EXPECT_NE(log.Text().find("line 3: extraneous input ';'"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("\t\tx = ;\n            #"), std::string::npos) << log.Text();
}
