// The global-name report of a Lua text and the string-literal scan.

#include "orlin/services/LuaGlobals.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Report = std::tuple<std::string, int32_t, bool>;

// Runs GetGlobals and flattens what its callback reports into tuples a test can compare. A path
// arrives as a list of names and is joined with spaces, so the field c of a.b becomes "a b c". The
// module list is handed back on request.
std::vector<Report> Globals(const std::string& text, std::vector<std::string>* modules = nullptr) {
    std::vector<Report> reports;
    // The seed entry shows whether the list is replaced or added to: had GetGlobals appended,
    // "stale" would stand in front of the modules a test expects.
    std::vector<std::string> found = {"stale"};
    GetGlobals(
        text,
        [&](const std::vector<const std::string*>& path, int32_t line, bool assigned) {
            std::string joined;
            for (const std::string* part : path)
                joined += (joined.empty() ? "" : " ") + *part;
            reports.emplace_back(joined, line, assigned);
        },
        found);
    if (modules != nullptr) *modules = found;
    return reports;
}

TEST(LuaGlobalReport, ReadsAndAssignmentsWithTheirLines) {
    struct Case {
        const char* text;
        std::vector<Report> reports;
    };
    const Case cases[] = {
        {"\n\nx = 1\nprint(x)", {{"x", 4, false}, {"x", 3, true}, {"print", 4, false}}},
        {"a.b.c = 1", {{"a", 1, true}, {"a b", 1, false}, {"a b c", 1, false}}},
        {"\nfunction m.f() end", {{"m", 2, true}, {"m f", 2, false}}},
        {"local t = {}; t.x = 1", {}},
        {"print(y) y = 2 print(y)", {{"print", 1, false}, {"print", 1, false}, {"y", 1, false}, {"y", 1, false}, {"y", 1, true}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Globals(c.text), c.reports) << c.text;
}

TEST(LuaGlobalReport, ModulesOfRequireStatementsReplaceTheList) {
    std::vector<std::string> modules;
    // The fourth require initialises a local instead of being a statement, so "c" is not listed.
    // The repeated "a" stays twice.
    Globals("require('a')\nrequire('b')\nrequire('a')\nlocal m = require('c')", &modules);
    EXPECT_EQ(modules, (std::vector<std::string>{"a", "b", "a"}));
    Globals("", &modules);
    EXPECT_TRUE(modules.empty());
}

TEST(LuaGlobalReport, ABrokenTextReportsWhatItCanAndNoMadeUpToken) {
    const std::vector<Report> reports = Globals("x = 1\nif y then\nz.");
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0], Report("x", 1, true));
    for (const Report& report : reports)
        EXPECT_GE(std::get<1>(report), 1);
}

TEST(LuaStringScan, EachLiteralOnceWithItsDelimiters) {
    std::vector<std::string> literals;
    // Quotes inside the comment give no literal, and neither do names or numbers. The long string
    // keeps its level marks.
    LuaTokenize("f(\"one\", 'two', [==[three]==]) -- 'not this'\nx = 5 .. name",
                [&](const std::string& literal) { literals.push_back(literal); });
    EXPECT_EQ(literals, (std::vector<std::string>{"\"one\"", "'two'", "[==[three]==]"}));
}

} // namespace
