// The Lua parser's shared decision tables stay bounded over a long session
// of distinct texts, and emptying them changes no parse.

#include "orlin/frontend/PredictionCache.h"
#include "orlin/services/LuaParse.h"

#include "LuaParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The tables are reached through the simulator of some parse, and any parse will do because they
// share them. The reference is good for as long as that parse lives.
antlr4::atn::ParserATNSimulator& Simulator(LuaParse& parse) {
    return *parse.Parser().getInterpreter<antlr4::atn::ParserATNSimulator>();
}

// Call and index chains of varied shapes: the statement's look-ahead reads
// through a whole chain to tell an assignment from a call, and every new
// chain teaches the tables new states.
std::string Chain(uint32_t& seed, int depth) {
    static const char* const heads[] = {"a", "b.c", "(d)", "e[1]", "f:g()", "h'x'", "k{}"};
    static const char* const suffixes[] = {"(%)", ".n", "[%]", ":m(%, %)", "{%}", "'s'", "(%)[%]", ".p(%)"};
    // A fixed recurrence on an unsigned number, whose overflow wraps, so a seed gives the same
    // chain on each run. From seed 0 the first step gives 12345: the head is entry 0, "a", and the
    // length is 1 + 48 % 5 = 4 suffixes.
    seed = seed * 1103515245u + 12345u;
    std::string text = heads[(seed >> 16) % 7];
    const int length = 1 + int((seed >> 8) % 5);
    for (int i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        std::string suffix = suffixes[(seed >> 16) % 8];
        // Each % is a slot for an argument, filled by a shorter chain or, at depth 0, by 1. The
        // search starts over from the front and still ends, because no filled-in text contains a
        // %.
        for (size_t at = suffix.find('%'); at != std::string::npos; at = suffix.find('%'))
            suffix.replace(at, 1, depth > 0 ? Chain(seed, depth - 1) : "1");
        text += suffix;
    }
    return text;
}

std::string Text(uint32_t seed) {
    const std::string chain = Chain(seed, 2);
    // Chain advances the seed it is given, so the parity tested here is that of the last step and
    // not of the caller's number. The result still depends on nothing but the argument.
    return seed % 2 == 0 ? chain + " = 1\n" : chain + "\n";
}

// Everything a parse shows to the outside, as text. Token strings and the token index of each
// error are included, so a parse that differs just in positions is noticed too.
struct Observed {
    std::string tree;
    std::vector<std::string> tokens;
    std::vector<std::string> errors;
    bool operator==(const Observed& other) const {
        return tree == other.tree && tokens == other.tokens && errors == other.errors;
    }
};

Observed Observe(const std::string& text) {
    LuaParse parse(text);
    Observed seen{parse.Chunk()->toStringTree(&parse.Parser()), {}, {}};
    for (const auto& token : parse.Tokens()) seen.tokens.push_back(token->toString());
    for (const LuaSyntaxError& error : parse.Errors())
        seen.errors.push_back(error.message + "@" + std::to_string(error.firstToken));
    return seen;
}

void ClearTables() {
    LuaParse parse("");
    // The tables are shared by all parses, so they are emptied with the parser lock held. The
    // limit of 0 makes any learnt state too many.
    std::lock_guard<std::mutex> hold(LuaParseLock());
    ClearPredictionsOver(Simulator(parse), 0);
}

// A limit the test's texts reach in a few hundred parses; the default one
// again afterwards.
class LuaPredictionLimit : public ::testing::Test {
protected:
    // Low enough to be reached quickly. The limit outlives a test, which is why TearDown puts the
    // default back.
    static constexpr size_t kLimit = 1500;
    void SetUp() override { SetLuaPredictionLimit(kLimit); }
    void TearDown() override { SetLuaPredictionLimit(kMaxLuaPredictionStates); }
};

TEST_F(LuaPredictionLimit, StaysBoundedOverManyDistinctTexts) {
    size_t highest = 0;
    bool emptied = false;
    size_t before = 0;
    for (uint32_t variant = 0; variant < 2000 && !emptied; ++variant) {
        LuaParse parse(Text(variant));
        const size_t states = PredictionStates(Simulator(parse));
        ASSERT_LE(states, kLimit) << "after text " << variant;
        // Parsing adds states, so a drop since the last text means the tables were emptied, and
        // the loop can stop there. On the first pass before is 0 and no count is below it, so the
        // flag cannot be set by accident.
        emptied = states < before;
        before = states;
        highest = std::max(highest, states);
    }
    EXPECT_TRUE(emptied) << "the texts never filled the tables: " << highest << " states at most";
}

TEST(LuaPredictionCache, ParsesAreTheSameAfterAClear) {
    const std::vector<std::string> texts = {
        "local t = {1, 2; x = f(a)[b]:c'd'}\nreturn t",
        "a.b[c](d):e{f} = g .. h ^ -i",
        "if x then y() elseif z then else w = 1 end",
        "x = = 1\nfunction (a) end",
        "for i = 1 do\n(f)(g) = 2",
        "local function f(...) return ... end f(1, 2",
    };
    for (const std::string& text : texts) {
        // The first parse runs on whatever earlier texts taught the tables, the second on empty
        // ones, the third on those the second filled. All three must agree, for the broken texts
        // as well, where recovery and its messages also depend on prediction.
        const Observed learnt = Observe(text);
        ClearTables();
        const Observed fresh = Observe(text);
        EXPECT_TRUE(fresh == learnt) << text << "\n" << learnt.tree << "\n" << fresh.tree;
        EXPECT_TRUE(Observe(text) == learnt) << text;
    }
}

} // namespace
