// Large scripts keep their memory bounded: while a script's syntax tree is
// built from a parse kept whole, its tokens, its parse tree and the syntax
// tree itself are alive at once, and together they take a fixed number of
// bytes per byte of text, however long the script; built from the text, a
// unit frees the parse of each declaration as it is built and peaks lower.
// Counted from the address sanitizer's own tally of the bytes asked for (the
// test build's); without it the tests are skipped.

#include "OrlinTestSupport.h"
#include "orlin/frontend/OrlinSyntaxTree.h"
#include "orlin/services/OrlinUnitBuild.h"

#include <gtest/gtest.h>

#include <optional>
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

#include <atomic>
#endif

namespace {

// One round of statements of the usual kinds.
std::string Statements(int round) {
    const std::string i = std::to_string(round);
    return "        total += items[a % " + i + "] * " + i +
           ";\n"
           "        if total > " +
           i +
           " { total = total - a; } else { Log(\"total ${total|N2} of $a\"); }\n"
           "        while total > 1000 { total /= 2; }\n"
           "        var f = x => x * 2 + a;\n";
}

// Statements of the usual kinds, in methods of a thousand rounds each
// unless told.
std::string StatementsScript(size_t bytes, int roundsPerMethod = 1000) {
    std::string script = "class Large {\n";
    for (int round = 0; script.size() < bytes; ++round) {
        if (round % roundsPerMethod == 0)
            script += (round == 0 ? "" : "    }\n") + std::string("    int Method") +
                      std::to_string(round / roundsPerMethod) +
                      "(int a, List<int> items) {\n        var total = 0;\n";
        script += Statements(round);
    }
    return script + "        return total;\n    }\n}\n";
}

// The same statements as a statement list (a visual script's code).
std::string StatementList(size_t bytes) {
    std::string list = "var total = 0;\n";
    for (int round = 0; list.size() < bytes; ++round)
        list += Statements(round);
    return list;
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

// The most bytes alive at once while peakTally runs, from the sanitizer's
// hook on every allocation.
std::atomic<bool> peakTally{false};
std::atomic<size_t> peakBytes{0};

void NotePeak(const volatile void*, size_t) {
    if (!peakTally.load(std::memory_order_relaxed)) return;
    const size_t now = __sanitizer_get_current_allocated_bytes();
    size_t peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

void IgnoreFree(const volatile void*) {}

// The peak of the bytes alive while build runs, per byte of a script of
// that many bytes.
template <class Build> double PeakPerByte(size_t bytes, Build build) {
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(NotePeak, IgnoreFree) != 0;
    EXPECT_TRUE(hooked);
    const size_t before = __sanitizer_get_current_allocated_bytes();
    peakBytes = before;
    peakTally = true;
    build();
    peakTally = false;
    return double(peakBytes.load() - before) / double(bytes);
}

// The peak while the script's syntax tree is built the one way from text to
// tree.
double PeakBytesPerByte(const std::string& script, OrlinUnitRule rule = OrlinUnitRule::CompileUnit) {
    return PeakPerByte(script.size(), [&] {
        CompileContext context;
        const std::optional<CompileResult> unit = BuildSyntaxTree(script, rule, context);
        EXPECT_TRUE(unit.has_value() && context.errors.empty());
    });
}

// The peak of a whole run of the script service (parse, tree, checks) while
// its result lives.
double RunPeakBytesPerByte(const std::string& script, bool blockMode) {
    return PeakPerByte(script.size(), [&] {
        OrlinUnitBuild build;
        OrlinUnitOptions options;
        options.blockMode = blockMode;
        build.Run(script, options);
        EXPECT_FALSE(build.HadSyntaxError());
    });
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

// The parse tree of a unit's declarations is freed as each is built, so
// that the parse tree of the whole script is never alive beside its syntax
// tree.
TEST(LargeScripts, BuildingATreeFromTextPeaksAtAHundredBytesPerByteOfText) {
#ifndef TES_HEAP_TALLY
    GTEST_SKIP() << "needs the address sanitizer's tally of the heap";
#else
    constexpr double kMostPerByte = 100;
    // Methods of 20 kB, a few in the small script and many in the large.
    constexpr int kRounds = 100;
    PeakBytesPerByte(StatementsScript(20 << 10, kRounds));
    const double small = PeakBytesPerByte(StatementsScript(100 << 10, kRounds));
    const double large = PeakBytesPerByte(StatementsScript(400 << 10, kRounds));
    EXPECT_LE(small, kMostPerByte);
    EXPECT_LE(large, kMostPerByte);
    EXPECT_LE(large, small * 1.05) << "the memory per byte grows with the script";
#endif
}

// One method of all the statements, one line of an array literal, and a
// statement list (a visual script's code): statements and elements are
// built, and their parse freed, one by one.
TEST(LargeScripts, OneLongMethodOrLineAlsoPeaksAtAHundredBytesPerByteOfText) {
#ifndef TES_HEAP_TALLY
    GTEST_SKIP() << "needs the address sanitizer's tally of the heap";
#else
    constexpr double kMostPerByte = 100;
    const auto arrayLine = [](size_t bytes) {
        std::string line = "class L { int[] M() { int[] a = [";
        for (int i = 0; line.size() < bytes; ++i) line += std::to_string(i) + ", ";
        return line + "1]; return a; } }\n";
    };
    PeakBytesPerByte(StatementsScript(20 << 10, 100));
    const struct {
        const char* what;
        std::string small, large;
        OrlinUnitRule rule = OrlinUnitRule::CompileUnit;
    } cases[] = {
        {"one method", StatementsScript(100 << 10, 1 << 30), StatementsScript(400 << 10, 1 << 30)},
        {"one line", arrayLine(100 << 10), arrayLine(400 << 10)},
        {"a statement list", StatementList(100 << 10), StatementList(400 << 10), OrlinUnitRule::BlockEof},
    };
    for (const auto& c : cases) {
        const double small = PeakBytesPerByte(c.small, c.rule), large = PeakBytesPerByte(c.large, c.rule);
        EXPECT_LE(small, kMostPerByte) << c.what;
        EXPECT_LE(large, kMostPerByte) << c.what;
        EXPECT_LE(large, small * 1.05) << c.what << ": the memory per byte grows with the script";
    }
#endif
}

// The script service keeps a run's tokens and results, not its parse tree:
// a long method stays within the same bound. A statement list is held twice
// besides, as the block the unit stores and as the checked copy its function
// is made of (about 40 bytes per byte of these statements).
TEST(LargeScripts, AServiceRunOfOneLongMethodOrStatementListKeepsNoParseTree) {
#ifndef TES_HEAP_TALLY
    GTEST_SKIP() << "needs the address sanitizer's tally of the heap";
#else
    RunPeakBytesPerByte(StatementsScript(20 << 10, 100), false);
    const struct {
        const char* what;
        std::string small, large;
        bool blockMode;
        double mostPerByte;
    } cases[] = {
        {"one method", StatementsScript(100 << 10, 1 << 30), StatementsScript(400 << 10, 1 << 30), false,
         100},
        {"a statement list", StatementList(100 << 10), StatementList(400 << 10), true, 110},
    };
    for (const auto& c : cases) {
        const double small = RunPeakBytesPerByte(c.small, c.blockMode);
        const double large = RunPeakBytesPerByte(c.large, c.blockMode);
        EXPECT_LE(small, c.mostPerByte) << c.what;
        EXPECT_LE(large, c.mostPerByte) << c.what;
        EXPECT_LE(large, small * 1.05) << c.what << ": the memory per byte grows with the script";
    }
#endif
}

} // namespace
