// The data providers of plain list boxes over the demo: the object provider's
// drags, re-rooting, selection and change notices, its row marks, and the
// action provider's tree icon, collapsing, search and link picking.

#include "ObjectListFixture.h"

#include "data/schema/GameXmlIds.h"
#include "datalayer/NotifyingOperations.h"
#include "objectlists/TActionDataProvider.h"
#include "objectlists/TTesObjDataProvider.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/UiScale.h"

namespace {

// Connects an object provider to a bare list box, without the panel or its list control, so the
// tests can call the provider directly.
class ObjectProviderTest : public ObjectListTest {
protected:
    TTesObjDataProvider provider;
    ListBox* list = nullptr;

    void SetUp() override {
        ObjectListTest::SetUp();
        list = new ListBox(nullptr);
        list->SetRect({0, 0, 300, 400});
        root->AddChild(list);
        list->SetDataProvider(&provider);
        // Both directions are needed: the list reads its rows from the provider, and the provider
        // selects rows in the list.
        provider.SetList(list);
    }

    void TearDown() override {
        // Done while the list still exists, before the base class tears down; the provider is a
        // member and goes later.
        list->SetDataProvider(nullptr);
        ObjectListTest::TearDown();
    }

    // The ids in row order. The table number is dropped because the filters used here end in
    // eObjects, so comparing two results shows both moved and missing rows.
    std::vector<int32_t> RowIds() const {
        std::vector<int32_t> ids;
        for (const TTesObjRef& object : provider.Objects()) ids.push_back(object.GetRef().objectId);
        return ids;
    }

    // Scene 0 in the notation that command strings expect for an object.
    std::string GardenText() { return Object(eScenes, 0).IdText().ToUtf8(); }
};

TEST_F(ObjectProviderTest, ADragIsOneChangeOrderCountedInTheObjectsOwnList) {
    // Two more garden objects make eight rows.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(ExecuteCommandString(
            wxString::FromStdString("createObject(eObjects,'" + GardenText() + "',VSceneObjects)"), nullptr, 0, L""));
    // Delivers the notices of the two creations first, so they cannot mix with those of the drags.
    DispatchLinkEvents();
    const auto filter = Filter("\\eScenes\\VSceneObjects\\eObjects");
    ASSERT_TRUE(provider.SetFilter(*filter, 1, Object(eScenes, 0)));
    ASSERT_EQ(provider.GetCount(false), 8u);
    struct Case {
        int64_t from, to;
        const char* direction;
        int32_t amount;
    };
    // The target is the gap in front of a row, counted before the dragged row is taken out. From 2
    // to 5 the row therefore ends at 4, two places down; from 5 to 2 it ends at 2, three places
    // up.
    for (const Case& c : {Case{2, 5, "down", 2}, Case{5, 2, "up", 3}}) {
        const std::string moved = provider.GetObjectAt(c.from).IdText().ToUtf8();
        const size_t before = Queued();
        provider.MoveItem(c.from, c.to);
        // A drag of several places has to be one command, so that a single undo takes it back.
        EXPECT_EQ(Queued(), before + 1) << c.direction;
        EXPECT_EQ(NewestCommand(), "changeOrder('" + std::string(c.direction) + "','" + moved +
                                       "',{flags=1,amount=" + std::to_string(c.amount) + "})");
        // The rows must follow the first drag before the second case looks up its object by row.
        DispatchLinkEvents();
    }
    // Undo and redo move the rows along.
    const std::vector<int32_t> moved = RowIds();
    // Takes back only the second drag, which is enough to make the order differ.
    ASSERT_TRUE(Undo());
    EXPECT_NE(RowIds(), moved);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(RowIds(), moved);
    // A source row outside the list runs nothing.
    const size_t before = Queued();
    // The count is 8, so row 8 is the first one past the end.
    provider.MoveItem(int64_t(provider.GetCount(false)), 0);
    provider.MoveItem(-1, 0);
    EXPECT_EQ(Queued(), before);
}

TEST_F(ObjectProviderTest, ADragInAFilterThatSkipsASiblingLandsWhereDropped) {
    // Object 1 now fails the filter below but remains a sibling between objects 0 and 2, which is
    // what makes row distance and sibling distance differ.
    ASSERT_TRUE(ExecuteCommandString(L"setValue(VObjectIsItem,true,'(6,1)')", nullptr, 0, L""));
    DispatchLinkEvents();
    const auto filter = Filter("\\eScenes\\VSceneObjects\\eObjects(VObjectIsItem=false)");
    ASSERT_TRUE(provider.SetFilter(*filter, 1, Object(eScenes, 0)));
    ASSERT_EQ(RowIds(), (std::vector<int32_t>{0, 2, 3, 5})) << "object 4 is an item as well";
    // Row 2 (object 3) dropped on row 0 (object 0): three places up among
    // the garden's objects, not two.
    provider.MoveItem(2, 0);
    EXPECT_EQ(NewestCommand(), "changeOrder('up','(6,3)',{flags=1,amount=3})");
    DispatchLinkEvents();
    // Moving by the row distance of 2 would have left object 3 behind object 0; only 3 brings it
    // to the front.
    EXPECT_EQ(RowIds().front(), 3);
}

TEST_F(ObjectProviderTest, FiltersAreCheckedAndASelectedSceneReRootsTheList) {
    // A filter with a single step is refused and leaves no rows, while an empty filter is
    // accepted.
    EXPECT_FALSE(provider.SetFilter(*Filter("\\eScenes"), 1, Object(eScenes, 0))) << "one step";
    EXPECT_EQ(provider.GetCount(false), 0u);
    EXPECT_TRUE(provider.SetFilter(TTesObjFilter(), 1, Object(eScenes, 0))) << "empty";
    // Without a start object the list waits for a selection.
    ASSERT_TRUE(provider.SetFilter(*Filter("\\eScenes\\VSceneObjects\\eObjects"), 0, TTesObjRef()));
    EXPECT_EQ(provider.GetCount(false), 0u);
    // The event is built by hand and given straight to the provider, so the result does not depend
    // on the notice queue. Object and id are both filled in and have to agree.
    TesLinkEvent selected;
    selected.kind = ON_SELECTED;
    selected.object = Object(eScenes, 0);
    selected.objectId = selected.object.GetRef();
    provider.HandleEvent(&selected);
    TObjectVector garden;
    Object(eScenes, 0).GetLinkObjects(xn::SceneObjects, 1, garden);
    ASSERT_FALSE(garden.empty());
    // Selecting a scene made it the start object: the rows now equal the objects linked to that
    // scene, in the same order.
    EXPECT_EQ(provider.Objects(), garden) << "by ordering number";
    // A selected row object selects its row; a deselection clears it.
    selected.object = garden[2];
    // The same kind of event now names an object that is itself a row, so it moves the selection
    // to row 2 and does not change the start object.
    selected.objectId = garden[2].GetRef();
    provider.HandleEvent(&selected);
    EXPECT_EQ(list->GetSelections(), (std::vector<int64_t>{2}));
    TesLinkEvent deselected;
    deselected.kind = kLinkDeselected;
    provider.HandleEvent(&deselected);
    EXPECT_TRUE(list->GetSelections().empty());
}

// The list is deleted while its provider lives on and still receives events. The provider has to
// handle both the selection and the deselection without reaching for the deleted list.
TEST_F(ObjectProviderTest, AProviderOutlivingItsListSelectsNothing) {
    TTesObjDataProvider survivor;
    // Not added to the root, so the test owns this list and deletes it itself.
    auto* gone = new ListBox(nullptr);
    gone->SetDataProvider(&survivor);
    survivor.SetList(gone);
    ASSERT_TRUE(survivor.SetFilter(*Filter("\\eScenes\\VSceneObjects\\eObjects"), 1, Object(eScenes, 0)));
    delete gone;
    TesLinkEvent selected;
    selected.kind = ON_SELECTED;
    // The rows belong to the provider, so the lookup still works after the list is gone.
    selected.object = survivor.GetObjectAt(1);
    selected.objectId = selected.object.GetRef();
    EXPECT_TRUE(survivor.HandleEvent(&selected));
    TesLinkEvent deselected;
    deselected.kind = kLinkDeselected;
    EXPECT_TRUE(survivor.HandleEvent(&deselected));
}

TEST_F(ObjectProviderTest, OnlyASingleSelectionIsAnnounced) {
    ASSERT_TRUE(provider.SetFilter(*Filter("\\eScenes\\VSceneObjects\\eObjects"), 1, Object(eScenes, 0)));
    std::vector<TTesObjRef> heard;
    provider.AddSelectionCallback([&](const TTesObjRef& object) { heard.push_back(object); });
    // Called directly, with the row numbers a list would report.
    provider.OnSelectionChanged({1});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], provider.GetObjectAt(1));
    TTesObjRef current;
    EXPECT_TRUE(provider.GetSelectionContext().GetCurrent(current));
    EXPECT_EQ(current, provider.GetObjectAt(1));
    provider.OnSelectionChanged({0, 3});
    EXPECT_EQ(heard.size(), 1u) << "two rows fire no callback";
    EXPECT_EQ(provider.GetSelectedObjects().size(), 2u);
    // The current row is the last one selected alone: it stays 1 although the selection is now 0
    // and 3, and only an empty selection resets it to -1.
    EXPECT_EQ(provider.GetCurrentIndex(), 1);
    EXPECT_EQ(provider.GetSelectedObject(), provider.GetObjectAt(1));
    provider.OnSelectionChanged({});
    EXPECT_EQ(provider.GetCurrentIndex(), -1);
    EXPECT_TRUE(provider.GetSelectedObject().IsEmpty());
}

TEST_F(ObjectProviderTest, TableNoticesLeaveTheRowsAndANewGameRebuildsThem) {
    // Without an owner the rows come from the whole table, the case in which notices do not
    // rebuild them.
    ASSERT_TRUE(provider.SetFilter(*Filter("\\eScenes\\VSceneObjects\\eObjects"), 1));
    const std::vector<int32_t> rows = RowIds();
    ASSERT_FALSE(rows.empty());
    // This object would pass the filter, yet it must not show up before the new game is announced
    // below.
    ASSERT_TRUE(ExecuteCommandString(
        wxString::FromStdString("createObject(eObjects,'" + GardenText() + "',VSceneObjects)"), nullptr, 0, L""));
    DispatchLinkEvents();
    // A rename keeps the rows but has the list drop its drawn texts.
    struct Recorder : DataProviderOwner {
        int cleared = 0;
        void ClearItemState(int64_t) override { ++cleared; }
    } recorder;
    provider.SetOwner(&recorder);
    ASSERT_TRUE(ExecuteCommandString(L"setName('(6,0)','Renamed')", nullptr, 0, L""));
    DispatchLinkEvents();
    // The recorder is a local of this test, so the list has to be the owner again before the test
    // ends.
    provider.SetOwner(list);
    EXPECT_GT(recorder.cleared, 0);
    EXPECT_EQ(RowIds(), rows) << "add and rename from the table watch";
    // The row stays, but its text comes from the object's present name and not from an earlier
    // copy.
    EXPECT_EQ(std::string(provider.GetItemText(0)), Object(eObjects, rows[0]).GetName().c_str());
    AnnounceNewGame();
    DispatchLinkEvents();
    // The rebuild picks up the one object created above, hence one row more.
    EXPECT_EQ(RowIds().size(), rows.size() + 1);
}

// Needs neither list nor demo data: the marks are computed from one object and a scale.
TEST(ObjectRowMarks, ABorderAndAPositionWithoutSprite) {
    TTessarlineGame game;
    TTesObjRef object = game.CreateObject(eObjects, TTesObjRef(), -1, true);
    ASSERT_FALSE(object.IsEmpty());
    EXPECT_TRUE(ObjectRowMarks(object, 2.0f).empty());
    object.SetPoints(xn::ObjectPolygon, {wxPoint(0, 0), wxPoint(5, 0), wxPoint(5, 5)}, kSetAlways);
    // One coordinate is 0 on purpose: such a point still counts as a position.
    object.SetPoint(xn::ObjectPosition, wxPoint(0, 3), kSetAlways);
    const std::vector<TObjectRowMark> marks = ObjectRowMarks(object, 2.0f);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_STREQ(marks[0].image, "has_border.png");
    // This offset and the 70 below belong to the scale of 2 passed in; another scale needs other
    // numbers.
    EXPECT_FLOAT_EQ(marks[0].offset, 40.0f);
    EXPECT_STREQ(marks[1].image, "has_position.png");
    EXPECT_FLOAT_EQ(marks[1].offset, 70.0f);
}

// Opens a block in the rows below; command 6 closes it.
constexpr int32_t kIf = 69;

// The same connection of list and provider as above, with rows built from made-up action parts.
class ActionProviderTest : public ObjectListTest {
protected:
    TActionDataProvider provider;
    ListBox* list = nullptr;
    TObjectVector parts;

    void SetUp() override {
        ObjectListTest::SetUp();
        list = new ListBox(nullptr);
        list->SetRect({0, 0, 300, 400});
        root->AddChild(list);
        list->SetDataProvider(&provider);
        provider.SetList(list);
    }

    void TearDown() override {
        list->SetDataProvider(nullptr);
        ObjectListTest::TearDown();
    }

    // Each call creates a new action with one part per pair of command and name. The parts are
    // kept so that a test can name them in an expected command.
    void SetParts(const std::vector<std::pair<int32_t, const char*>>& rows) {
        TTesObjRef action = game->CreateObject(eActions, TTesObjRef(), -1, true);
        parts.clear();
        for (const auto& [command, name] : rows) {
            TTesObjRef part = game->CreateObject(eActionParts, action, xn::ActionActionParts, true);
            part.SetName(TUtf8String::FromCStr(name));
            part.SetInt(xn::ActionPartCommand, command, kSetAlways);
            parts.push_back(part);
        }
        provider.SetParts(parts);
    }

    // Returns the texts of the rows that are neither collapsed nor filtered out. GetCount includes
    // hidden rows, so each one is asked, and it is prepared before its visibility and text are
    // read.
    std::vector<std::string> Visible() {
        std::vector<std::string> shown;
        provider.HasCustomDraw();
        for (int64_t row = 0; row < int64_t(provider.GetCount(false)); ++row) {
            provider.PrepareItem(row);
            if (provider.IsItemVisible(row)) shown.push_back(provider.GetItemText(row));
        }
        return shown;
    }

    // The row travels in the event's amount, with a negative value for no row. The result tells
    // whether the provider took the event for itself.
    bool Pointer(int32_t type, int64_t row, int32_t x) {
        Event event(type, nullptr);
        event.amount = int32_t(row);
        event.x = x;
        return provider.OnItemEvent(&event);
    }
};

TEST_F(ActionProviderTest, TheTreeIconCollapsesOnAPressWithinItsReach) {
    SetParts({{kIf, "a"}, {kIf, "b"}, {kIf, "c"}, {1, "inner"}, {6, "end"}, {1, "plain"}});
    // Row 2 stands at depth 2: its icon reaches x = 29.
    EXPECT_FALSE(Pointer(kEventLeftDown, 2, 30));
    // Release and movement over the icon are taken as well, but they must not toggle the block.
    EXPECT_TRUE(Pointer(kEventLeftUp, 2, 29));
    EXPECT_TRUE(Pointer(kEventMove, 2, 29));
    EXPECT_FALSE(provider.Rows().IsCollapsed(2)) << "only a press toggles";
    EXPECT_TRUE(Pointer(kEventLeftDown, 2, 29));
    EXPECT_TRUE(provider.Rows().IsCollapsed(2));
    // Collapsing "c" at row 2 hides "inner" only; the closing row "end" stays in view.
    EXPECT_EQ(Visible(), (std::vector<std::string>{"a", "b", "c", "end", "plain"}));
    EXPECT_FALSE(Pointer(kEventLeftDown, 5, 0)) << "no block";
    EXPECT_FALSE(Pointer(kEventLeftDown, -1, 0)) << "no row";
    // The reach starts at the left edge, so x = 0 hits the icon too, and this second press opens
    // the block again.
    EXPECT_TRUE(Pointer(kEventLeftDown, 2, 0));
    EXPECT_EQ(Visible().size(), 6u);
}

TEST_F(ActionProviderTest, ASearchFiltersAndStopsDragging) {
    SetParts({{1, "Say Hello"}, {1, "Wave"}, {1, "hello hELLO"}});
    provider.SetSearchText("hello");
    // Rows are hidden during a search, so a drop position would not match the order of the parts.
    EXPECT_FALSE(provider.dragEnabled);
    EXPECT_EQ(Visible(), (std::vector<std::string>{"Say Hello", "hello hELLO"}));
    // Case is ignored and matches are counted per occurrence: row 2 holds "hello" at 0 and "hELLO"
    // at 6.
    EXPECT_EQ(provider.Rows().Matches(2).size(), 2u);
    provider.SetSearchText("");
    EXPECT_TRUE(provider.dragEnabled);
    EXPECT_EQ(Visible().size(), 3u);
}

TEST_F(ActionProviderTest, TheLinkPickerFindsARegionOnlyWithinItsWidth) {
    SetParts({{1, "Give Kite to Ann"}});
    // Ten pixels per character make the positions easy to work out: "Give " takes 50, "Kite"
    // another 40, so the region covers x = 50 to 89.
    provider.SetTextMeasure([](const char* begin, const char* end) { return int32_t(end - begin) * 10; });
    TLabelRegion kite;
    kite.start = 5;
    kite.end = 9;
    provider.SetLabelRegions(0, {kite}, {Object(eObjects, 0)});
    struct Case {
        int32_t x;
        bool hit;
    };
    for (const Case& c : {Case{49, false}, Case{50, true}, Case{89, true}, Case{90, false}}) {
        EXPECT_EQ(provider.ObjectAtPosition(0, c.x).IsEmpty(), !c.hit) << c.x;
        // The region is packed into one number, its width of 40 in the upper 32 bits and its left
        // edge of 50 in the lower; 0 means no hit.
        EXPECT_EQ(provider.RegionAtPosition(0, c.x), c.hit ? (int64_t(40) << 32 | 50) : 0) << c.x;
    }
    EXPECT_TRUE(provider.ObjectAtPosition(1, 60).IsEmpty()) << "no such row";
}

TEST_F(ActionProviderTest, ADragRunsItsCommandAndAsksThePanelToRebuild) {
    SetParts({{1, "one"}, {1, "two"}, {1, "three"}});
    int rebuilt = 0;
    provider.SetRebuildHook([&] { ++rebuilt; });
    // From row 2 to the front is two places up, which gives the amount of 2.
    provider.MoveItem(2, 0);
    EXPECT_EQ(NewestCommand(), "changeOrder('up','" + parts[2].IdText().ToUtf8() + "',{flags=1,amount=2})");
    EXPECT_EQ(rebuilt, 1);
    // Three rows end at index 2, so row 3 does not exist and the hook must not fire again.
    provider.MoveItem(3, 0);
    EXPECT_EQ(rebuilt, 1) << "a row past the end";
}

} // namespace
