// Shared libraries loaded by scripts: failures, symbols, and that a library
// outlives its objects.

#include "orlin/runtime/DynLibNatives.h"
#include "NativeTestSupport.h"

namespace {

using DynLibs = NativeTest;

// A failed load is an ordinary result for the script: it gets null and a log line, and no runtime
// failure is raised.
TEST_F(DynLibs, AMissingLibraryGivesNullAndOneLineNamingIt) {
    EXPECT_EQ(DynLibLoad(Text("/nonexistent/libnothing.so")), nullptr);
    EXPECT_EQ(LogLines(), 1);
    EXPECT_NE(LogText().find("/nonexistent/libnothing.so"), std::string::npos) << LogText();
    EXPECT_TRUE(failures.empty());
}

TEST_F(DynLibs, SymbolsAndALibraryThatStaysLoaded) {
    // This is the name of the GNU C library's maths library on Linux, so the test needs such a
    // system.
    or_DynLib* first = DynLibLoad(Text("libm.so.6"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DynLibGetSymbol(first, Text("no_such_symbol_here")), nullptr);
    void* cosine = DynLibGetSymbol(first, Text("cos"));
    ASSERT_NE(cosine, nullptr);
    // Only the script object goes here. The address in cosine is used again below, so the library
    // must stay mapped after its last object is released.
    ScriptObjectRelease(first);

    or_DynLib* second = DynLibLoad(Text("libm.so.6"));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, nullptr);
    // An equal address shows that the second load found the library still in place.
    EXPECT_EQ(DynLibGetSymbol(second, Text("cos")), cosine);
    EXPECT_EQ(reinterpret_cast<double (*)(double)>(cosine)(0.0), 1.0);
    ScriptObjectRelease(second);
}

} // namespace
