/*
 * Loads real system libraries through TDynamicLibrary and checks symbol lookup, the found flag,
 * the logged failure and library file naming. Tests that need a library assert on Load first, so
 * they fail at once where it is not installed.
 */
#include "platform/DynamicLibrary.h"
#include "WxText.h"

#include "platform/wxString.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DynamicLibraryTest, LoadsAndResolvesSymbols) {
    struct Case {
        const char* library;
        const char* symbol;
    };
    for (const Case& c : {Case{"libm.so.6", "cos"}, Case{"libz.so.1", "zlibVersion"}}) {
        TDynamicLibrary library;
        // The assertion leaves the whole test, so a failure on the first library also skips the
        // second.
        ASSERT_TRUE(library.Load(W(c.library), 2)) << c.library;
        bool found = false;
        EXPECT_NE(library.GetSymbol(W(c.symbol), &found), nullptr) << c.symbol;
        EXPECT_TRUE(found) << c.symbol;
    }
}

TEST(DynamicLibraryTest, ResolvedFunctionIsCallable) {
    TDynamicLibrary library;
    ASSERT_TRUE(library.Load(W("libm.so.6"), 1 | 4));
    // The pointer type has to match the C signature of cos, since calling through another type is
    // undefined behaviour.
    auto cosine = reinterpret_cast<double (*)(double)>(library.GetSymbol(W("cos")));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

TEST(DynamicLibraryTest, MissingSymbolIsNullAndNotFound) {
    TDynamicLibrary library;
    ASSERT_TRUE(library.Load(W("libm.so.6"), 2));
    // Starts as true so that the check below proves the failed lookup wrote false.
    bool found = true;
    EXPECT_EQ(library.GetSymbol(W("no_such_symbol_tes"), &found), nullptr);
    EXPECT_FALSE(found);
}

TEST(DynamicLibraryTest, NothingLoadedResolvesNothing) {
    // a null handle must not fall back to searching the whole program
    TDynamicLibrary library;
    bool found = true;
    EXPECT_EQ(library.GetSymbol(W("malloc"), &found), nullptr);
    EXPECT_FALSE(found);
}

TEST(DynamicLibraryTest, FailedLoadIsLogged) {
    LogCapture log;
    TDynamicLibrary library;
    EXPECT_FALSE(library.Load(W("/no/such/libtes.so"), 2));
    EXPECT_FALSE(library.IsLoaded());
    const std::string text = log.Text();
    // The expected text ends at the opening bracket, so whatever follows it is not compared.
    EXPECT_NE(text.find("Could not open shared library /no/such/libtes.so ["), std::string::npos) << text;
}

TEST(DynamicLibraryTest, FindLibraryPathAddsPrefixAndSuffix) {
    EXPECT_EQ(FindLibraryPath(W("steam_api")).ToUtf8(), "libsteam_api.so");
}

} // namespace
