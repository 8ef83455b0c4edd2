// Large scripts keep their memory bounded: while a script's syntax tree is
// built, its tokens, its parse tree and the syntax tree itself are alive at
// once, and together they take a fixed number of bytes per byte of text,
// however long the script. Counted from the address sanitizer's own tally of
// the bytes asked for (the test build's); without it the test is skipped.

#include "OrlinTestSupport.h"
#include "orlin/frontend/OrlinSyntaxTree.h"

#include <gtest/gtest.h>

#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TES_HEAP_TALLY 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define TES_HEAP_TALLY 1
#endif

#ifdef TES_HEAP_TALLY
#include <sanitizer/allocator_interface.h>
#endif

namespace {

// Statements of the usual kinds, in methods of a thousand rounds each.
std::string StatementsScript(size_t bytes) {
    std::string script = "class Large {\n";
    for (int round = 0; script.size() < bytes; ++round) {
        if (round % 1000 == 0)
            script += (round == 0 ? "" : "    }\n") + std::string("    int Method") + std::to_string(round / 1000) +
                      "(int a, List<int> items) {\n        var total = 0;\n";
        const std::string i = std::to_string(round);
        script += "        total += items[a % " + i + "] * " + i + ";\n"
                  "        if total > " + i + " { total = total - a; } else { Log(\"total ${total|N2} of $a\"); }\n"
                  "        while total > 1000 { total /= 2; }\n"
                  "        var f = x => x * 2 + a;\n";
    }
    return script + "        return total;\n    }\n}\n";
}

#ifdef TES_HEAP_TALLY
// The bytes alive once the tree is built and the parse not yet freed, per
// byte of the script.
double LiveBytesPerByte(const std::string& script) {
    const size_t before = __sanitizer_get_current_allocated_bytes();
    CompileContext context;
    OrlinParse parse(script, context);
    antlr4::ParserRuleContext* root = parse.Run(orlin_test::CompileUnitRule());
    EXPECT_FALSE(parse.HasErrors());
    const antlrcpp::Any tree = BuildTreeOf(root, context);
    EXPECT_TRUE(tree.is<CompileResult>());
    const size_t live = __sanitizer_get_current_allocated_bytes() - before;
    return double(live) / double(script.size());
}
#endif

TEST(LargeScripts, TokensParseAndTreeTakeAFixedNumberOfBytesPerByteOfText) {
#ifndef TES_HEAP_TALLY
    GTEST_SKIP() << "needs the address sanitizer's tally of the heap";
#else
    // The tokens, the parse tree and the syntax tree of these statements
    // take about 140 bytes per byte.
    constexpr double kMostPerByte = 150;
    // The parser's prediction caches, which live as long as the process,
    // fill on the first parse.
    LiveBytesPerByte(StatementsScript(20 << 10));
    const double small = LiveBytesPerByte(StatementsScript(100 << 10));
    const double large = LiveBytesPerByte(StatementsScript(400 << 10));
    EXPECT_LE(small, kMostPerByte);
    EXPECT_LE(large, kMostPerByte);
    EXPECT_LE(large, small * 1.05) << "the memory per byte grows with the script";
#endif
}

} // namespace
