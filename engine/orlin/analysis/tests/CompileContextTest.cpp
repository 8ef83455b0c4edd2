/*
 * Fills a context with four messages and reads back the log after ReportErrors: the two of level 1
 * appear, the two of level 0 do not, and at log level 1 nothing is written at all.
 */
#include "orlin/analysis/CompileContext.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace {

void AddMessages(CompileContext& context) {
    context.errors.push_back({"mismatched input ';'", 0, 3, 3});
    context.errors.push_back({"unknown name Föö", 1, 4, 6});
    context.errors.push_back({"unused variable", 0, 7, 7});
    context.errors.push_back({"Can't break anything", 1, -1, -1});
}

} // namespace

TEST(CompileContext, ReportErrorsLogsOnlyLevelOneMessages) {
    CompileContext context;
    AddMessages(context);
    LogCapture log;
    context.ReportErrors();
    const std::string text = log.Text();
    EXPECT_NE(text.find("<unknown>: unknown name Föö\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<unknown>: Can't break anything\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("mismatched"), std::string::npos) << text;
    EXPECT_EQ(text.find("unused"), std::string::npos) << text;
}

TEST(CompileContext, ReportErrorsIsSilentAtLogLevelOne) {
    SetLogLevel(1);
    CompileContext context;
    AddMessages(context);
    LogCapture log;
    context.ReportErrors();
    // The log level is not part of the context, so it is raised again here; otherwise later tests
    // would find their log empty.
    SetLogLevel(3);
    EXPECT_EQ(log.Text(), "");
}
