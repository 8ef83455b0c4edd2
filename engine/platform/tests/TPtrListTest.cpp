/*
 * Tests a list that owns polygons on the heap: who deletes them, what a copy shares with its
 * source and whether entries keep their order and address. Polygon marks a polygon with a tag as
 * the x of its points, ListOf builds a list from such tags and Tags reads them back, so a whole
 * list can be compared with a vector of ints.
 */
#include "platform/TPtrList.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Polygon(2) gives (2,0), (2,1), (2,2): x names the polygon, y the point.
TPointList Polygon(int tag, int points = 3) {
    TPointList polygon;
    for (int i = 0; i < points; ++i)
        polygon.push_back(wxPoint(tag, i));
    return polygon;
}

// The first point's x of every polygon, in order.
std::vector<int> Tags(const TPtrList& list) {
    // An empty polygon has no first point to read, so it shows up as -1.
    std::vector<int> tags;
    for (const TPointList* polygon : list)
        tags.push_back(polygon->empty() ? -1 : (*polygon)[0].x);
    return tags;
}

TPtrList ListOf(std::initializer_list<int> tags) {
    TPtrList list;
    for (int tag : tags)
        list.AppendCopy(Polygon(tag));
    return list;
}

TEST(TPtrListTest, AppendCopyIsIndependentOfTheSource) {
    TPointList source = Polygon(7);
    TPtrList list;
    list.AppendCopy(source);
    source[0].x = 99;
    source.clear();
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ((*list.At(0))[0], wxPoint(7, 0));
    EXPECT_EQ(list.At(0)->size(), 3u);
}

TEST(TPtrListTest, AppendCopyOfAnEmptyPolygonAddsOne) {
    TPtrList list;
    list.AppendCopy(TPointList());
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_TRUE(list.At(0)->empty());
}

TEST(TPtrListTest, AppendTakesOwnershipAndKeepsOrder) {
    TPtrList list;
    list.Append(new TPointList(Polygon(1)));
    list.Append(new TPointList(Polygon(2)));
    EXPECT_EQ(Tags(list), (std::vector<int>{1, 2}));
    // LastAddr gives the address of the slot, so one dereference yields the polygon pointer.
    EXPECT_EQ(*list.LastAddr(), list.At(1));
}

// Only the slots may move when the list grows. A polygon pointer taken earlier must stay valid
// across appends.
TEST(TPtrListTest, PolygonsDoNotMoveWhenTheListGrows) {
    TPtrList list;
    list.AppendCopy(Polygon(1));
    TPointList* first = list.At(0);
    for (int i = 0; i < 100; ++i)
        list.AppendCopy(Polygon(i));
    EXPECT_EQ(list.At(0), first);
}

TEST(TPtrListTest, EraseDeletesAndMovesLaterEntriesDown) {
    struct Case {
        size_t position;
        std::vector<int> remaining;
    };
    const Case cases[] = {{0, {2, 3}}, {1, {1, 3}}, {2, {1, 2}}};
    for (const Case& c : cases) {
        TPtrList list = ListOf({1, 2, 3});
        // Erase takes the slot's address, not an index. Position 1 of {1, 2, 3} leaves {1, 3}.
        list.Erase(list.AtAddr(c.position));
        EXPECT_EQ(Tags(list), c.remaining) << c.position;
    }
}

TEST(TPtrListTest, PopBackHandsThePolygonToTheCaller) {
    TPtrList list = ListOf({1, 2});
    // PopBack removes the entry without deleting the polygon, so the caller has to; the unique_ptr
    // does it here.
    std::unique_ptr<TPointList> taken(list.PopBack());
    EXPECT_EQ(list.Count(), 1u);
    ASSERT_EQ(taken->size(), 3u);
    EXPECT_EQ((*taken)[2], wxPoint(2, 2));
}

TEST(TPtrListTest, ClearEmptiesAndAllowsReuse) {
    TPtrList empty;
    empty.Clear();
    EXPECT_TRUE(empty.IsEmpty());

    TPtrList list = ListOf({1, 2, 3});
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    list.AppendCopy(Polygon(4));
    EXPECT_EQ(Tags(list), (std::vector<int>{4}));
}

TEST(TPtrListTest, AssignMakesADeepCopy) {
    TPtrList source = ListOf({1, 2});
    // Longer than the source, so leftovers of the old content would show.
    TPtrList target = ListOf({9, 9, 9});
    target.Assign(source);
    (*source.At(0))[0].x = 42;
    EXPECT_EQ(Tags(target), (std::vector<int>{1, 2}));
    EXPECT_NE(target.At(0), source.At(0));
}

TEST(TPtrListTest, AssignFromEmptyOrItselfAreSafe) {
    TPtrList target = ListOf({1, 2});
    // Clearing the target first would destroy the very polygons to be copied.
    target.Assign(target);
    EXPECT_EQ(Tags(target), (std::vector<int>{1, 2}));
    target.Assign(TPtrList());
    EXPECT_TRUE(target.IsEmpty());
}

TEST(TPtrListTest, AtCheckedTestsTheRange) {
    TPtrList list = ListOf({1, 2});
    EXPECT_EQ(list.AtChecked(1), list.At(1));
    // With two entries, index 2 is the first one out of range.
    EXPECT_THROW(list.AtChecked(2), std::out_of_range);
}

TEST(TPtrListTest, MoveHandsThePolygonsOver) {
    TPtrList source = ListOf({1, 2});
    TPtrList target(std::move(source));
    EXPECT_EQ(Tags(target), (std::vector<int>{1, 2}));
    // Already holds a polygon, which the move assignment must replace, not keep.
    TPtrList other = ListOf({5});
    other = std::move(target);
    EXPECT_EQ(Tags(other), (std::vector<int>{1, 2}));
}

} // namespace
