// Field bindings: how binding, watching and releasing a link list it in the
// registry, and what happens to links changed from inside a delivery run.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "DataLayerFixture.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/LinkRegistry.h"
#include "datalayer/TDataLink.h"
#include "datalayer/TTesObjFilter.h"

namespace {

// Records which link each event came through.
class TLinkOrder : public EventHandler {
public:
    // Casts without looking at the event type, so this handler may be given to data links only.
    // The link is noted before the callback runs, so even a callback that deletes links leaves a
    // complete record.
    bool HandleEvent(Event* event) override {
        links.push_back(static_cast<TesLinkEvent*>(event)->link);
        if (onEvent) onEvent(*static_cast<TesLinkEvent*>(event));
        return true;
    }
    std::vector<TDataLink*> links;
    std::function<void(TesLinkEvent&)> onEvent;
};

// The registry's link lists keep their first link in place and move to a
// buffer beyond it: order, removal and moves hold across that step.
TEST(DataLinkArray, KeepsOrderAcrossItsFirstSlotAndItsBuffer) {
    // Made-up addresses: the array just stores and compares them, and nothing may dereference
    // them.
    TDataLink* const links[5] = {reinterpret_cast<TDataLink*>(16), reinterpret_cast<TDataLink*>(32),
                                 reinterpret_cast<TDataLink*>(48), reinterpret_cast<TDataLink*>(64),
                                 reinterpret_cast<TDataLink*>(80)};
    auto contents = [](TDataLinkArray& array) { return std::vector<TDataLink*>(array.begin(), array.end()); };
    // Counts from 0 to 5 cover the empty array, the single link held in place and the lists that
    // need a buffer.
    for (size_t count = 0; count <= 5; ++count) {
        TDataLinkArray array;
        for (size_t i = 0; i < count; ++i) array.push_back(links[i]);
        ASSERT_EQ(contents(array), std::vector<TDataLink*>(links, links + count)) << count;
        TDataLinkArray moved(std::move(array));
        EXPECT_TRUE(array.empty()) << count;
        EXPECT_EQ(contents(moved), std::vector<TDataLink*>(links, links + count)) << count;
        if (count == 0) continue;
        // The first goes; what stays keeps its order, also found from the back.
        moved.erase(moved.begin());
        EXPECT_EQ(contents(moved), std::vector<TDataLink*>(links + 1, links + count)) << count;
        // The link sought is the last one pushed. With a count of 1 it is the one just erased, so
        // it must be missing; with a count of 3 it is still there.
        EXPECT_EQ(std::find(moved.rbegin(), moved.rend(), links[count - 1]) == moved.rend(), count == 1) << count;
        // Assigns into the array that was moved from, which must be usable again. It receives
        // count - 1 links, and the push brings it back to count.
        array = std::move(moved);
        array.push_back(links[0]);
        EXPECT_EQ(array[array.size() - 1], links[0]) << count;
        EXPECT_EQ(array.size(), count) << count;
    }
}

// Object entries by id: rows of consecutive ids per table, made on first
// use and freed with their last entry; other ids in a map. An entry stays
// where it is while others come and go.
TEST(ObjectLinkIndex, KeepsEntriesInRowsAndOtherIdsApart) {
    // Each key is an object id followed by a table index. Table 5 uses two rows, which leaves one
    // of the three expected rows for the other five keys; the remaining four are those kept in the
    // map.
    const TObjectId keys[] = {{3, 5}, {1030, 5}, {4, 5}, {0, -1}, {7, 300}, {1 << 23, 2}, {-5, 2}, {0, 0}};
    TObjectLinkIndex index;
    std::vector<TObjectLinks*> entries;
    for (const TObjectId& key : keys) {
        // Find must not create an entry, while Get does. The addresses are kept to show later that
        // adding further entries did not move the earlier ones.
        EXPECT_EQ(index.Find(key), nullptr) << key.tableIndex << "," << key.objectId;
        entries.push_back(&index.Get(key));
    }
    EXPECT_EQ(index.Count(), std::size(keys));
    // Ids 3 and 4 share their row; 1030 has the next row of table 5.
    EXPECT_EQ(index.RowCount(), 3u);
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(index.Find(keys[i]), entries[i]) << i;
        EXPECT_EQ(&index.Get(keys[i]), entries[i]) << i;
    }
    // A neighbouring id, or the same id in another table, must not be taken for an entry that
    // exists.
    EXPECT_EQ(index.Find(TObjectId(2, 5)), nullptr);
    EXPECT_EQ(index.Find(TObjectId(3, 6)), nullptr);
    index.Erase(TObjectId(3, 5));
    // Erasing a key that is already gone must do nothing; the loop further down relies on this
    // too, as it erases the same key once more.
    index.Erase(TObjectId(3, 5));
    EXPECT_EQ(index.Find(TObjectId(3, 5)), nullptr);
    // Id 4 still uses the row it shared with id 3, so the row stays and the count remains 3.
    EXPECT_EQ(index.Find(TObjectId(4, 5)), entries[2]);
    EXPECT_EQ(index.RowCount(), 3u);
    for (const TObjectId& key : keys) index.Erase(key);
    EXPECT_EQ(index.Count(), 0u);
    EXPECT_EQ(index.RowCount(), 0u);
    for (const TObjectId& key : keys) EXPECT_EQ(index.Find(key), nullptr);
}

// The field table against a plain map: many objects of two tables and
// fields (-1 among them) grow it several times, and erasing keys one by one
// (each erase may move later slots back) leaves every other key findable
// with its own links.
TEST(FieldLinkTable, FindsWhatAMapFindsThroughGrowthAndErasing) {
    TFieldLinkTable table;
    std::map<std::tuple<int32_t, int32_t, int32_t>, TDataLink*> model;
    // Gives a distinct non-null address for each index, 64 for 0 and 128 for 1; these are never
    // dereferenced either.
    auto fake = [](size_t i) { return reinterpret_cast<TDataLink*>((i + 1) * 64); };
    for (int32_t id = 0; id < 300; ++id)
        for (int32_t field : {-1, 1, 2, 70000})
            for (int32_t tableIndex : {3, 5}) {
                // Leaves out a third of the keys so that there are absent ones to look for: field
                // 1 is skipped for ids 2, 5 and so on. Of 2400 combinations, 1600 are entered.
                if ((id + field) % 3 == 0) continue;
                TDataLink* link = fake(model.size());
                table.Get(TObjectId(id, tableIndex), field).push_back(link);
                model[{id, tableIndex, field}] = link;
            }
    EXPECT_EQ(table.Count(), model.size());
    // Goes through all 2400 combinations, so it catches a key wrongly found as well as one that
    // was lost. A failed ASSERT ends the lambda, not the test.
    auto check = [&](const char* when) {
        for (int32_t id = 0; id < 300; ++id)
            for (int32_t field : {-1, 1, 2, 70000})
                for (int32_t tableIndex : {3, 5}) {
                    TDataLinkArray* array = table.Find(TObjectId(id, tableIndex), field);
                    auto it = model.find({id, tableIndex, field});
                    ASSERT_EQ(array != nullptr, it != model.end())
                        << when << " " << id << "," << tableIndex << "," << field;
                    if (!array) continue;
                    ASSERT_EQ(array->size(), 1u);
                    ASSERT_EQ((*array)[0], it->second) << when;
                }
    };
    check("after growing");
    size_t step = 0;
    for (auto it = model.begin(); it != model.end();) {
        // Even steps erase and odd steps keep, so 800 of the 1600 keys remain.
        if (step++ % 2) {
            ++it;
            continue;
        }
        const auto [id, tableIndex, field] = it->first;
        table.Erase(TObjectId(id, tableIndex), field);
        // The second erase meets a slot that may by now hold a moved neighbour, and must not
        // remove that one.
        table.Erase(TObjectId(id, tableIndex), field);
        it = model.erase(it);
    }
    EXPECT_EQ(table.Count(), model.size());
    check("after erasing half");
    // Object 999 was never entered, so the count must not change.
    table.Erase(TObjectId(999, 3), 1);
    EXPECT_EQ(table.Count(), model.size());
}

class DataLinks : public dltest::DataLayerTest {
protected:
    void SetUp() override {
        DataLayerTest::SetUp();
        scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
        other = Make(eScenes, "Yard", Game(), xn::GameSceneLinks);
    }
    void TearDown() override {
        // Links go before the base TearDown, while the root that their objects belong to is still
        // there. A link that a test deletes itself must first be taken out with Forget, or it
        // would be deleted twice here.
        for (TDataLink* link : links) TDataLink::Delete(link);
        DataLayerTest::TearDown();
        EXPECT_EQ(CountTableLinks(), 0u);
    }
    // Setting the handler is what makes the link watch and enter the registry; a link that is
    // merely constructed is not listed.
    TDataLink* ObjectLink(const TTesObjRef& object, int32_t field = -1) {
        TDataLink* link = new TDataLink(object, field);
        link->SetHandler(&order);
        links.push_back(link);
        return link;
    }
    TDataLink* TableLink(int32_t table) {
        TDataLink* link = new TDataLink(table);
        link->SetHandler(&order);
        links.push_back(link);
        return link;
    }
    // The link must be in the list: erasing the end iterator is undefined.
    void Forget(TDataLink* link) { links.erase(std::find(links.begin(), links.end(), link)); }
    // Clears the record first, so order.links afterwards holds this run alone. Posting just queues
    // the change; the dispatch delivers it.
    void Change(const TTesObjRef& object) {
        order.links.clear();
        PostFieldChange(object, -1);
        DispatchLinkEvents();
    }

    TTesObjRef scene, other;
    TLinkOrder order;
    std::vector<TDataLink*> links;
};

TEST_F(DataLinks, RebindingToTheSameObjectAndFieldKeepsTheLinksPlace) {
    TDataLink* a = ObjectLink(scene);
    TDataLink* b = ObjectLink(scene);
    TDataLink* c = ObjectLink(scene);
    // Nothing changes in this binding, so the link must not be taken out and appended again.
    a->SetObject(scene, -1);
    Change(scene);
    EXPECT_EQ(order.links, (std::vector<TDataLink*>{a, b, c}));
    // A new field does relist the link, now behind b and c. The change posted with field -1 still
    // reaches it, although it is bound to one field.
    a->SetObject(scene, xn::SceneIsMenu);
    Change(scene);
    EXPECT_EQ(order.links, (std::vector<TDataLink*>{b, c, a}));
}

TEST_F(DataLinks, AnEmptyObjectLeavesTheLinkListedNowhereWithoutAWarning) {
    TDataLink* a = ObjectLink(scene);
    a->SetObject(TTesObjRef(), -1);
    EXPECT_FALSE(a->inObjectMap);
    EXPECT_FALSE(a->inTableList);
    EXPECT_FALSE(HasLinkList(scene.GetRef()));
    // Binding to an empty object is a normal way to release a link, so it must not lead to the
    // warning that a direct EnterObject gives for such a link.
    EXPECT_FALSE(Logged("Can not list"));
}

TEST_F(DataLinks, BindingToATableMovesTheLinkOutOfTheObjectMap) {
    TDataLink* a = ObjectLink(scene);
    a->SetTable(eScenes, nullptr);
    EXPECT_TRUE(a->inTableList);
    EXPECT_FALSE(a->inObjectMap);
    EXPECT_FALSE(HasLinkList(scene.GetRef()));
    // The link was bound to scene before; hearing of a change to other shows that it now follows
    // the whole table.
    Change(other);
    EXPECT_EQ(order.links, (std::vector<TDataLink*>{a}));
}

TEST_F(DataLinks, TableMinusThreeUnlistsAndALaterTableListsAgain) {
    TDataLink* a = TableLink(eScenes);
    a->SetTable(TDataLink::kNoTables, nullptr);
    EXPECT_FALSE(a->inTableList);
    Change(scene);
    EXPECT_TRUE(order.links.empty());
    // Goes through another table first, so the link must also leave table 0's list when it is
    // bound to the scenes.
    a->SetTable(0, nullptr);
    EXPECT_TRUE(a->inTableList);
    a->SetTable(eScenes, nullptr);
    Change(scene);
    EXPECT_EQ(order.links, (std::vector<TDataLink*>{a}));
}

TEST_F(DataLinks, ClearObjectKeepsWatchingForTheNextBinding) {
    TDataLink* a = ObjectLink(scene);
    a->ClearObject();
    EXPECT_FALSE(a->inObjectMap);
    EXPECT_TRUE(a->watching);
    // No handler is set again here: the watching flag survived ClearObject, and that alone makes
    // SetObject list the link.
    a->SetObject(other, -1);
    EXPECT_TRUE(a->inObjectMap);
    Change(other);
    EXPECT_EQ(order.links, (std::vector<TDataLink*>{a}));
}

TEST_F(DataLinks, TheLastLinkOutRemovesTheEntry) {
    TDataLink* a = ObjectLink(scene);
    TDataLink* b = ObjectLink(scene);
    EXPECT_EQ(CountObjectLinks(scene.GetRef()), 2u);
    // Two ways out of the list: SetWatching(false) stops the listening, while Unregister also
    // resets the link's table and object, as the last checks show.
    a->SetWatching(false);
    EXPECT_TRUE(HasLinkList(scene.GetRef()));
    b->Unregister();
    EXPECT_FALSE(HasLinkList(scene.GetRef()));
    EXPECT_EQ(b->table, TDataLink::kNoTables);
    EXPECT_TRUE(b->object.IsEmpty());
}

// A released link's block is kept for the next link, which starts afresh
// and on its cache line like a link from the heap.
TEST_F(DataLinks, AReleasedLinksBlockServesTheNextLinkAfresh) {
    TDataLink* first = ObjectLink(scene, xn::SceneIsMenu);
    // Gives the link a field, a table and a filter, so that anything left over in the reused block
    // would show in the checks below.
    first->SetTable(eScenes, new TTesObjFilter());
    // The address is saved as a number before the delete, since the pointer itself must not be
    // used afterwards.
    const uintptr_t block = reinterpret_cast<uintptr_t>(first);
    Forget(first);
    TDataLink::Delete(first);
    // Bound to no table, the new link stays unlisted even with a handler, so the table count below
    // must be 0.
    TDataLink* next = TableLink(TDataLink::kNoTables);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(next), block);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(next) % alignof(TDataLink), 0u);
    EXPECT_EQ(next->field, -1);
    EXPECT_EQ(next->filter, nullptr);
    EXPECT_TRUE(next->object.IsEmpty());
    EXPECT_FALSE(next->inObjectMap || next->inTableList || next->pendingDelete);
    EXPECT_EQ(CountTableLinks(), 0u);
    // Further links, from kept blocks or from the heap, are aligned too.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ObjectLink(other)) % alignof(TDataLink), 0u) << i;
    EXPECT_EQ(CountObjectLinks(other.GetRef()), 3u);
}

TEST_F(DataLinks, RegistryWarningsAreVerbatim) {
    TLinkRegistry& registry = TLinkRegistry::Get();
    TDataLink* listed = ObjectLink(scene);
    // Calls the registry directly, because the link's own methods keep its listing in step and
    // would not enter it twice.
    registry.EnterObject(listed);
    EXPECT_TRUE(Logged("Object-link is already listed."));
    TDataLink* none = new TDataLink();
    links.push_back(none);
    registry.EnterTable(none);
    EXPECT_TRUE(Logged("Can not list link to 'NOTABLES'."));
    registry.EnterObject(none);
    EXPECT_TRUE(Logged("Can not list link to empty tessarline-object."));
    TDataLink* table = TableLink(eScenes);
    registry.EnterTable(table);
    EXPECT_TRUE(Logged("Table-link is already listed."));
    // The list is removed in spite of the warning, and the flag of the link still in it is
    // cleared, so the link does not believe it is listed.
    RemoveLinkList(scene.GetRef());
    EXPECT_TRUE(Logged("Link-list is not empty."));
    EXPECT_FALSE(listed->inObjectMap);
    EXPECT_FALSE(HasLinkList(scene.GetRef()));
}

TEST_F(DataLinks, ALinkDeletedInAHandlerGetsNothingMoreAndIsFreedByTheRun) {
    TDataLink* doomed = ObjectLink(scene);
    TDataLink* watcher = ObjectLink(scene);
    Forget(doomed);
    int seen = 0;
    order.onEvent = [&](TesLinkEvent& event) {
        // The counter limits the deletion to the watcher's first event; a second Delete would hit
        // a link already given up.
        if (event.link == watcher && seen++ == 0) TDataLink::Delete(doomed);
    };
    // The watcher comes second: the doomed link got the first notification.
    PostFieldChange(scene, -1);
    PostFieldChange(scene, -1);
    DispatchLinkEvents();
    // The first change reaches doomed and then watcher, which deletes doomed. The second change
    // finds watcher alone.
    EXPECT_EQ(order.links, (std::vector<TDataLink*>{doomed, watcher, watcher}));
    EXPECT_EQ(CountObjectLinks(scene.GetRef()), 1u);
}

TEST_F(DataLinks, AnUnlistedLinkDeletedInAHandlerIsFreedAtOnce) {
    // This link exists so that the change has a receiver; its event is what runs the callback.
    ObjectLink(scene);
    // Has no handler, so it is in no list that the run walks. It is also kept out of links,
    // because the callback deletes it.
    TDataLink* loose = new TDataLink(other, -1);
    order.onEvent = [&](TesLinkEvent&) {
        TDataLink::Delete(loose);
        loose = nullptr;
    };
    Change(scene);
    EXPECT_EQ(loose, nullptr);
}

TEST_F(DataLinks, ALinkListedDuringARunWaitsForTheNextRun) {
    TDataLink* first = ObjectLink(scene);
    TDataLink* late = new TDataLink(scene, -1);
    links.push_back(late);
    order.onEvent = [&](TesLinkEvent& event) {
        // The watching check keeps the second event from setting the handler again.
        if (event.link == first && !late->watching) late->SetHandler(&order);
    };
    PostFieldChange(scene, -1);
    PostFieldChange(scene, -1);
    DispatchLinkEvents();
    // Both changes were queued before late was listed, and even the second, delivered after that,
    // passes it by. The next run reaches both links in list order.
    EXPECT_EQ(order.links, (std::vector<TDataLink*>{first, first}));
    Change(scene);
    EXPECT_EQ(order.links, (std::vector<TDataLink*>{first, late}));
}

TEST_F(DataLinks, ALinkRebindInAHandlerLeavesTheWalkedArrayIntact) {
    TDataLink* a = ObjectLink(scene);
    TDataLink* b = ObjectLink(scene);
    TDataLink* c = ObjectLink(scene);
    order.onEvent = [&](TesLinkEvent& event) {
        // Takes b out of the list while that list is being walked. The walk must neither deliver
        // to b nor skip c, which stands behind the gap.
        if (event.link == a) b->SetObject(other, -1);
    };
    Change(scene);
    EXPECT_EQ(order.links, (std::vector<TDataLink*>{a, c}));
    order.onEvent = nullptr;
    // The callback is off by now, so this run just shows that b arrived in the list of the other
    // scene.
    Change(other);
    EXPECT_EQ(order.links, (std::vector<TDataLink*>{b}));
    EXPECT_EQ(CountObjectLinks(scene.GetRef()), 2u);
}

TEST_F(DataLinks, TheFilterBelongsToTheLink) {
    TDataLink* a = TableLink(eScenes);
    auto* filter = new TTesObjFilter();
    ASSERT_TRUE(filter->Parse(root.get(), "\\eScenes(VSceneIsMenu=true)"));
    // The link takes the filter over and stores this very pointer, so the test does not delete it.
    a->SetTable(eObjects, filter);
    EXPECT_EQ(a->filter, filter);
    // Binding to an object drops the filter, so the local pointer must not be used after this
    // line.
    a->SetObject(scene, -1);
    EXPECT_EQ(a->filter, nullptr);
}

} // namespace
