#include "platform/LibraryFunctions.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <zlib.h>

namespace {

#define TES_TEST_MATH_FUNCTIONS(X) X(cos) X(sqrt)
struct TMathFunctions {
    TES_TEST_MATH_FUNCTIONS(TES_FUNCTION_POINTER)
};

TEST(LibraryFunctionsTest, FillsTheTableWithCallableFunctions) {
    TMathFunctions table;
    ASSERT_TRUE(OpenLibraryFunctions({"libm.so.6"}, "compute", {TES_TEST_MATH_FUNCTIONS(TES_FUNCTION_SLOT)}));
    ASSERT_NE(table.cos, nullptr);
    EXPECT_DOUBLE_EQ(table.cos(0.0), 1.0);
    EXPECT_DOUBLE_EQ(table.sqrt(9.0), 3.0);
}

TEST(LibraryFunctionsTest, TakesEachFunctionFromTheFirstFileThatHasIt) {
    struct {
        decltype(&::cos) cos = nullptr;
        decltype(&::zlibVersion) zlibVersion = nullptr;
    } table;
    ASSERT_TRUE(OpenLibraryFunctions({"libm.so.6", "libz.so.1"}, "compute",
                                     {TES_FUNCTION_SLOT(cos) TES_FUNCTION_SLOT(zlibVersion)}));
    EXPECT_DOUBLE_EQ(table.cos(0.0), 1.0);
    EXPECT_EQ(std::string(table.zlibVersion()).substr(0, 2), "1.");
}

TEST(LibraryFunctionsTest, MissingFileFailsWithTheFeatureAndTheFileInTheLog) {
    LogCapture log;
    TMathFunctions table;
    EXPECT_FALSE(OpenLibraryFunctions({"libm.so.6", "libtes-no-such.so.1"}, "draw clouds",
                                      {TES_TEST_MATH_FUNCTIONS(TES_FUNCTION_SLOT)}));
    const std::string text = log.Text();
    EXPECT_NE(text.find("Cannot draw clouds: could not open libtes-no-such.so.1 ["), std::string::npos)
        << text;
}

TEST(LibraryFunctionsTest, MissingFunctionFailsWithItsNameInTheLog) {
    LogCapture log;
    struct {
        decltype(&::cos) cos = nullptr;
    } table;
    const TLibraryFunction absent{"tes_no_such_function", reinterpret_cast<void**>(&table.cos)};
    EXPECT_FALSE(OpenLibraryFunctions({"libm.so.6", "libz.so.1"}, "draw clouds", {absent}));
    const std::string text = log.Text();
    EXPECT_NE(text.find("Cannot draw clouds: no function tes_no_such_function in libm.so.6, libz.so.1"),
              std::string::npos)
        << text;
}

} // namespace
