/*
 * Checks the loader that opens shared libraries by file name and fills a table of function
 * pointers from them. The tests with good input call through the filled pointers, and the failing
 * ones read the log for the feature, file or function named in it.
 */
#include "platform/LibraryFunctions.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <zlib.h>

namespace {

// The float forms: the plain names are overloaded once any file of the
// program includes <math.h>, and an overloaded name has no one address.
#define TES_TEST_MATH_FUNCTIONS(X) X(cosf) X(sqrtf)
// One list makes both these members and the slots passed to the loader, so the two cannot drift
// apart.
struct TMathFunctions {
    TES_TEST_MATH_FUNCTIONS(TES_FUNCTION_POINTER)
};

TEST(LibraryFunctionsTest, FillsTheTableWithCallableFunctions) {
    TMathFunctions table;
    ASSERT_TRUE(OpenLibraryFunctions({"libm.so.6"}, "compute", {TES_TEST_MATH_FUNCTIONS(TES_FUNCTION_SLOT)}));
    ASSERT_NE(table.cosf, nullptr);
    EXPECT_FLOAT_EQ(table.cosf(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(table.sqrtf(9.0f), 3.0f);
}

TEST(LibraryFunctionsTest, TakesEachFunctionFromTheFirstFileThatHasIt) {
    struct {
        decltype(&::cosf) cosf = nullptr;
        decltype(&::zlibVersion) zlibVersion = nullptr;
    } table;
    ASSERT_TRUE(OpenLibraryFunctions({"libm.so.6", "libz.so.1"}, "compute",
                                     {TES_FUNCTION_SLOT(cosf) TES_FUNCTION_SLOT(zlibVersion)}));
    EXPECT_FLOAT_EQ(table.cosf(0.0f), 1.0f);
    EXPECT_EQ(std::string(table.zlibVersion()).substr(0, 2), "1.");
}

// All listed files must open: the call fails for the second one although libm.so.6 alone has both
// functions.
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
        decltype(&::cosf) cosf = nullptr;
    } table;
    // Built by hand, since a member typed from the address of an undeclared function would not
    // compile. The loader looks the function up by this string and would store it through the
    // pointer.
    const TLibraryFunction absent{"tes_no_such_function", reinterpret_cast<void**>(&table.cosf)};
    EXPECT_FALSE(OpenLibraryFunctions({"libm.so.6", "libz.so.1"}, "draw clouds", {absent}));
    const std::string text = log.Text();
    EXPECT_NE(text.find("Cannot draw clouds: no function tes_no_such_function in libm.so.6, libz.so.1"),
              std::string::npos)
        << text;
}

} // namespace
