/*
 * Checks how a breakpoint list in text form, such as "s;5;s;9", becomes table entries and how the
 * index by line keeps up with them. The tests change a table through Add and Remove and compare
 * two views of it: Listing gives the entries in order, On the positions stored for one line. Those
 * positions are indexes into the entries, so a removal has to renumber them. The splitter for
 * semicolon lists is tested on its own at the end.
 */
#include "debug/TBreakpointTable.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Listing(const TBreakpointTable& table) {
    std::vector<std::string> out;
    for (const TBreakpoint& b : table.Entries())
        out.push_back(b.script + "@" + std::to_string(b.line));
    return out;
}

// OnLine may give null for a line without breakpoints; an empty vector stands in for it, so the
// tests can compare directly.
std::vector<int32_t> On(const TBreakpointTable& table, int32_t line) {
    const std::vector<int32_t>* positions = table.OnLine(line);
    return positions ? *positions : std::vector<int32_t>();
}

TEST(BreakpointTable, TwoPairsOfOneScriptAreFoundOnEitherLine) {
    TBreakpointTable table;
    table.Add("s;5;s;9");
    EXPECT_EQ(Listing(table), (std::vector<std::string>{"s@5", "s@9"}));
    EXPECT_EQ(On(table, 5), std::vector<int32_t>{0});
    EXPECT_EQ(On(table, 9), std::vector<int32_t>{1});
    EXPECT_EQ(On(table, 7), std::vector<int32_t>{});
}

TEST(BreakpointTable, DuplicatesStayAndAreIndexedInOrder) {
    TBreakpointTable table;
    // The closing semicolon adds no further entry, and the comma inside the script name does not
    // split it.
    table.Add("(8,3);4;");
    table.Add("(8,3);4");
    EXPECT_EQ(On(table, 4), (std::vector<int32_t>{0, 1}));
}

TEST(BreakpointTable, RemovingTakesTheFirstMatchAndReindexes) {
    TBreakpointTable table;
    table.Add("a;1;b;2;a;1;c;2");
    table.Remove("a;1");
    // With position 0 gone, the second a;1 moves from 2 to 1 and c;2 from 3 to 2.
    EXPECT_EQ(Listing(table), (std::vector<std::string>{"b@2", "a@1", "c@2"}));
    EXPECT_EQ(On(table, 1), std::vector<int32_t>{1});
    EXPECT_EQ(On(table, 2), (std::vector<int32_t>{0, 2}));
}

TEST(BreakpointTable, RemovingAPairNeverSetChangesNothing) {
    TBreakpointTable table;
    table.Add("a;1;b;2");
    table.Remove("a;2;x;1;");
    EXPECT_EQ(Listing(table), (std::vector<std::string>{"a@1", "b@2"}));
    EXPECT_EQ(On(table, 1), std::vector<int32_t>{0});
}

// Lines 1 and 65 share a bit of the quick mask: the index still tells them apart.
TEST(BreakpointTable, LinesThatShareTheQuickMaskAreToldApart) {
    TBreakpointTable table;
    table.Add("a;65");
    EXPECT_EQ(On(table, 1), std::vector<int32_t>{});
    EXPECT_EQ(On(table, 65), std::vector<int32_t>{0});
}

TEST(BreakpointTable, MalformedListsAreTakenAsTheyCome) {
    const struct {
        const char* list;
        std::vector<std::string> entries;
    } cases[] = {
        {"a", {"a@0"}},
        {"a;12x;b;", {"a@12", "b@0"}},
        {"a;-3", {"a@-3"}},
        {";;", {"@0"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        TBreakpointTable table;
        table.Add(c.list);
        EXPECT_EQ(Listing(table), c.entries);
    }
}

TEST(DebugWords, SplitAtSemicolonsWithoutATrailingEmptyWord) {
    EXPECT_EQ(SplitDebugWords("Down;13;0"), (std::vector<std::string>{"Down", "13", "0"}));
    // An empty word in the middle is kept; only the one after the last semicolon is dropped.
    EXPECT_EQ(SplitDebugWords("a;;b;"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitDebugWords(""), std::vector<std::string>{});
}

} // namespace
