// Compile errors as the log shows them: the line, the message, the line's
// text and a marker under the faulty tokens; a tab before the error counts
// as four columns.

#include "orlin/codegen/CompileErrorDisplay.h"
#include "CodegenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Place = TokenStreamNode::TokenPlace;
using codegentest::LogCapture;

// The cases share this record, and its fixed message is why the expected texts read "unknown
// name". The two numbers index the token table and include both ends. Level 1 is an error; the log
// test passes 0 for a warning.
CompileErrorRecord Error(int32_t first, int32_t last, int32_t level = 1) {
    CompileErrorRecord error;
    error.message = "unknown name";
    error.level = level;
    error.firstToken = first;
    error.lastToken = last;
    return error;
}

TEST(CompileErrorDisplay, ShowsTheLineAndMarksTheTokens) {
    struct Case {
        const char* name;
        std::string source;
        std::vector<Place> tokens;
        CompileErrorRecord error;
        std::string shown;
    };
    // A place is the line from 1, the column from 0, and the columns that follow the token's
    // first. For "a = foo + bar;" the marks run from column 4 to 10 + 2 = 12, which makes nine.
    // Column 2 of "\tab" is shown as 4 + 1 = 5 blanks.
    const Case cases[] = {
        {"one token", "int a = b;\n", {{1, 0, 2}, {1, 4, 0}, {1, 8, 0}}, Error(2, 2),
         "line 1: unknown name:\nint a = b;\n        #"},
        {"a tab counts four columns", "class C {\n\tx = 1;\n}", {{2, 1, 0}}, Error(0, 0),
         "line 2: unknown name:\n\tx = 1;\n    #"},
        {"column 2 after a tab", "\t\ty = 1;", {{1, 2, 0}}, Error(0, 0), "line 1: unknown name:\n\t\ty = 1;\n        #"},
        {"column 2 of a line starting with a tab", "\tab = 1;", {{1, 2, 0}}, Error(0, 0),
         "line 1: unknown name:\n\tab = 1;\n     #"},
        {"several tokens", "a = foo + bar;", {{1, 4, 2}, {1, 8, 0}, {1, 10, 2}}, Error(0, 2),
         "line 1: unknown name:\na = foo + bar;\n    #########"},
        {"no position", "a;", {}, Error(-1, -1), "unknown name: <unknown>"},
        {"a token past the table", "a;", {{1, 0, 0}}, Error(5, 5), "unknown name: <unknown>"},
        {"marks stop one past the line", "ab\ncd", {{1, 1, 0}, {2, 1, 0}}, Error(0, 1),
         "line 1: unknown name:\nab\n ##"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatCompileError(c.source, c.tokens, c.error), c.shown);
    }
}

// Errors are logged at level 2; warnings are not shown, but a unit that only
// warnings kept from compiling says so.
TEST(CompileErrorDisplay, LogsErrorsAndSaysWhenOnlyWarningsFailedAUnit) {
    // The level is set before a capture starts, so it holds for the three parts below.
    SetLogLevel(2);
    const std::vector<Place> tokens = {{1, 0, 0}};
    {
        LogCapture log;
        // The second record is a warning. It adds nothing to the log, not even a count, because an
        // error is there to explain the failure.
        EXPECT_FALSE(FormatCompileErrors("x;", tokens, {Error(0, 0), Error(0, 0, 0)}, "plugin.or"));
        EXPECT_NE(log.Text().find("line 1: unknown name:\nx;\n#"), std::string::npos) << log.Text();
        EXPECT_EQ(log.Text().find("warning"), std::string::npos) << log.Text();
    }
    {
        LogCapture log;
        // A lone warning still gives false.
        EXPECT_FALSE(FormatCompileErrors("x;", tokens, {Error(0, 0, 0)}, "plugin.or"));
        EXPECT_NE(log.Text().find("plugin.or: not compiled: its check gave 1 warning(s)"), std::string::npos)
            << log.Text();
    }
    LogCapture log;
    // No records at all is the case that returns true, and it must leave the log empty.
    EXPECT_TRUE(FormatCompileErrors("x;", tokens, {}, "plugin.or"));
    EXPECT_EQ(log.Text(), "");
}

} // namespace
