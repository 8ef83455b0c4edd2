// The palette's built-in rows: all of them with their groups unfiltered,
// the rows a pin offers, and the search text.

#include "blocks/BlockPaletteRows.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Copies the texts in row order, so a comparison with a list checks the order as well as the
// content, and a failure prints names instead of pointers.
std::vector<std::string> Texts(const std::vector<const PaletteRow*>& rows) {
    std::vector<std::string> texts;
    for (const PaletteRow* row : rows) texts.push_back(row->text);
    return texts;
}

TEST(PaletteRows, UnfilteredAllRowsInTheirGroups) {
    const std::vector<const PaletteRow*> rows = PaletteRowsFor({}, "");
    ASSERT_EQ(rows.size(), 29u);
    std::map<std::string, int> groups;
    for (const PaletteRow* row : rows) ++groups[row->group];
    // The three counts add up to the 29 rows above (11 + 8 + 10), so a row under a fourth group
    // name would break one of them. A new built-in row means changing the total and its group's
    // count together.
    EXPECT_EQ(groups["Helpers"], 11);
    EXPECT_EQ(groups["Control Flow"], 8);
    EXPECT_EQ(groups[""], 10);
}

TEST(PaletteRows, APinOffersTheRowsThatTakeOrGiveItsValue) {
    struct Case {
        // Written as {there is a pin, its kind, it is an output}; the empty filter used by the
        // other tests stands for no pin.
        PalettePinFilter filter;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {{true, 11, false}, {"String", "? Select", "Return"}},
        {{true, 5, true}, {"[] Array", "[] Map", "? Select", "... Range", "= Assign", "Switch", "Create Var"}},
        {{true, 2, true},
         {"Branch", "= Assign", "Switch", "Foreach", "For", "While", "Return", "Break", "Continue", "Create Var",
          "Call On Func Exec"}},
        {{true, 1, true}, {"New Field", "New Variable", "New Function", "New State"}},
        {{true, 1, false}, {}},
        {{true, 23, true}, {}},
        {{true, 3, false}, {"String", "... Range"}},
        {{true, 18, false}, {"? Select", "Return", "FuncNode"}},
        {{true, 16, true}, {"[] Array", "[] Map", "? Select", "= Assign", "Create Var", "Call On Func Exec",
                            "Call On Func"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(PaletteRowsFor(c.filter, "")), c.texts)
            << "kind " << int(c.filter.typeKind) << (c.filter.fromOutput ? " output" : " input");
}

TEST(PaletteRows, TheSearchKeepsRowsHoldingItsText) {
    EXPECT_EQ(Texts(PaletteRowsFor({}, "whi")), std::vector<std::string>{"While"});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Texts(PaletteRowsFor({}, "CALL ON")), (std::vector<std::string>{"Call On Func Exec", "Call On Func"}));
    EXPECT_TRUE(PaletteRowsFor({}, "nothing like it").empty());
    // Pin and search apply together: this pin alone offers String, ? Select and Return, and "ret"
    // leaves the last.
    EXPECT_EQ(Texts(PaletteRowsFor({true, 11, false}, "ret")), std::vector<std::string>{"Return"});
}

} // namespace
