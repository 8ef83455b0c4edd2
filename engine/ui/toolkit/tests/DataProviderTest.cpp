// Data providers, their move contract, and the pointer array difference.

#include "ui/toolkit/RemoveAllOf.h"
#include "ui/toolkit/StringVecDataProvider.h"

#include <gtest/gtest.h>

namespace {

// Checks the list data providers and the pointer array difference by their results alone, with no
// widget or root. Joined reads a provider back through its count and item texts into one string,
// so a wrong row order shows at a glance. Tests that run a table of cases start each one from
// fresh data, as moves and removals change it in place.
std::string Joined(StringVecDataProvider& provider) {
    std::string out;
    for (uint64_t i = 0; i < provider.GetCount(false); ++i)
        out += provider.GetItemText(int64_t(i));
    return out;
}

TEST(StringVecDataProvider, MovesFollowTheContract) {
    struct Case {
        int64_t from, to;
        const char* expected;
    };
    // The target is a gap counted before the row is taken out: 0 to 2 puts A in front of C, giving
    // BACD. A target equal to the count, 4, means the end, and moving a row to its own place
    // changes nothing.
    for (const Case& c : {Case{0, 2, "BACD"}, Case{3, 1, "ADBC"}, Case{0, 4, "BCDA"}, Case{2, 2, "ABCD"}}) {
        StringVecDataProvider provider;
        for (const char* text : {"A", "B", "C", "D"})
            provider.Add(text);
        provider.MoveItem(c.from, c.to);
        EXPECT_EQ(Joined(provider), c.expected) << c.from << " to " << c.to;
    }
}

TEST(StringVoidVecDataProvider, TextAndDataMoveTogether) {
    StringVoidVecDataProvider provider;
    int a = 0, b = 0, c = 0;
    provider.Add("a", &a);
    provider.Add("b", &b);
    provider.Add("c", &c);
    // With three rows, gap 3 is the end, so "a" lands in row 2 and its pointer must arrive there
    // with it.
    provider.MoveItem(0, 3);
    EXPECT_STREQ(provider.GetItemText(2), "a");
    EXPECT_EQ(provider.GetData(2), &a);
    EXPECT_EQ(provider.GetData(0), &b);
    provider.SetData(0, &c);
    EXPECT_EQ(provider.GetData(0), &c);
}

TEST(StringVecDataProvider, SelectionHandlersRunForExactlyOneSelectedIndex) {
    StringVecDataProvider provider;
    std::vector<int32_t> calls;
    provider.selectionHandlers.push_back([&](int32_t index) { calls.push_back(index); });
    provider.selectionHandlers.push_back([&](int32_t index) { calls.push_back(100 + index); });
    // Two selected rows call no handler; one row calls both, in the order they were added.
    provider.OnSelectionChanged({1, 3});
    EXPECT_TRUE(calls.empty());
    provider.OnSelectionChanged({2});
    EXPECT_EQ(calls, (std::vector<int32_t>{2, 102}));
}

class RecordingOwner : public DataProviderOwner {
public:
    void ClearItemState(int64_t index) override { cleared.push_back(index); }
    std::vector<int64_t> cleared;
};

TEST(StringVecDataProvider, SetItemsResetsTheOwnersRowsAndCopiesTheTexts) {
    StringVecDataProvider provider;
    RecordingOwner owner;
    provider.SetOwner(&owner);
    provider.SetItems({"x", "y"});
    EXPECT_EQ(Joined(provider), "xy");
    // One call with -1 covers the whole list, rather than one call for each row.
    EXPECT_EQ(owner.cleared, (std::vector<int64_t>{-1}));
    // The provider is given its own items: the texts must neither vanish nor double.
    provider.SetItems(provider.GetItems());
    EXPECT_EQ(Joined(provider), "xy");
    provider.Add("z");
    // Two calls to SetItems make two resets; Add makes none.
    EXPECT_EQ(owner.cleared.size(), 2u);
}

TEST(DataProviderDefaults, NewProvidersAllowDraggingAndEditing) {
    StringVecDataProvider provider;
    EXPECT_TRUE(provider.dragEnabled);
    EXPECT_TRUE(provider.editable);
    EXPECT_FALSE(provider.filtered);
    EXPECT_TRUE(provider.IsItemVisible(0));
    EXPECT_FALSE(provider.HasCustomDraw());
    EXPECT_FALSE(provider.OnItemEvent(nullptr));
    EXPECT_EQ(provider.Reserved13(), 0);
}

TEST(RemoveAllOf, TakesOutEveryOccurrenceAndKeepsTheOrder) {
    int a = 0, b = 0, c = 0;
    struct Case {
        std::vector<int*> target, other, expected;
    };
    const Case cases[] = {
        {{&a, &b, &a, &c}, {&a}, {&b, &c}}, {{&a, &b}, {&c}, {&a, &b}}, {{}, {&a}, {}},
        {{&a, &b}, {}, {&a, &b}},           {{&a, &a}, {&c, &a}, {}},
    };
    for (const Case& cs : cases) {
        std::vector<int*> target = cs.target;
        RemoveAllOf(target, cs.other);
        EXPECT_EQ(target, cs.expected);
    }
}

} // namespace
