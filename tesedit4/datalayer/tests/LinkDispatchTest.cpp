// Change notifications: what each kind of link receives, in which order and
// through which handler slot, and how a delivery run treats what handlers do.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataLayerFixture.h"
#include "data/schema/ClipboardOperations.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/NotifyingOperations.h"
#include "datalayer/TDataLink.h"
#include "datalayer/TTesObjFilter.h"
#include "files/ProjectFiles.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"

namespace {

using dltest::TRecordingHandler;

// Queues change notices by hand, delivers them with DispatchLinkEvents and compares what recording
// handlers took with the expected kinds, fields and order. SetUp builds a small tree, the scene
// "Hall" holding the object "Lamp", and a test binds links to these objects or to whole tables
// before it posts. Posting only fills the queue, so the results are read after a dispatch. Links
// go through Watch, which keeps them for TearDown to delete while the fixture's data still stands.
// The queue and the busy mark lie outside the fixture, so a test that leaves one of them changed
// affects later dispatches.
class LinkDispatch : public dltest::DataLayerTest {
protected:
    void SetUp() override {
        DataLayerTest::SetUp();
        scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
        lamp = Make(eObjects, "Lamp", scene, xn::SceneObjects);
    }
    void TearDown() override {
        // Deletes whatever is still listed, so a test that deletes a link itself has to take it
        // out of the list first.
        for (TDataLink* link : links) TDataLink::Delete(link);
        // A test that ended with the mark set would otherwise leave later dispatches delivering
        // nothing.
        SetDataRootBusy(false);
        DataLayerTest::TearDown();
    }
    // The link now belongs to the fixture, while the handler stays with the caller. Handlers are
    // locals of the test body and are gone before TearDown deletes the links, so nothing may be
    // dispatched between the two.
    TDataLink* Watch(TDataLink* link, EventHandler* handler) {
        link->SetHandler(handler);
        links.push_back(link);
        return link;
    }

    TTesObjRef scene, lamp;
    std::vector<TDataLink*> links;
};

// Work asked for during a run waits for its end and runs once per owner
// however often it was asked; a cancelled owner's work never runs; outside
// a run it runs at once.
TEST_F(LinkDispatch, WorkAfterThePassRunsOncePerOwnerWhenTheRunEnds) {
    TRecordingHandler handler;
    Watch(new TDataLink(scene, -1), &handler);
    int rebuilt = 0, cancelled = 0;
    size_t deliveredBefore = 0;
    // The addresses are the keys, not the values: both variables hold 0 and still count as two
    // owners.
    const int owner = 0, other = 0;
    // Runs for each of the three notices below, so the first owner asks three times, and the other
    // asks and cancels three times.
    handler.onEvent = [&](TesLinkEvent&) {
        RunAfterLinkPass(&owner, [&] {
            ++rebuilt;
            // Read when the work runs, not when it is asked for: 3 shows that it came after the
            // last notice, where a value of 1 would mean after the first.
            deliveredBefore = handler.deliveries.size();
        });
        RunAfterLinkPass(&other, [&] { ++cancelled; });
        CancelAfterLinkPass(&other);
    };
    PostFieldChange(scene, 7);
    PostRename(scene);
    PostFieldChange(scene, 8);
    DispatchLinkEvents();
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(deliveredBefore, 3u) << "after every notice of the pass";
    EXPECT_EQ(cancelled, 0);
    // No run is under way here, so the work is done inside this call and the count goes from 1 to
    // 2. The empty dispatch that follows must not do it again.
    RunAfterLinkPass(&owner, [&] { ++rebuilt; });
    EXPECT_EQ(rebuilt, 2);
    DispatchLinkEvents();
    EXPECT_EQ(rebuilt, 2);
}

TEST_F(LinkDispatch, AFieldLinkTakesItsFieldAndWholeObjectChangesOnly) {
    TRecordingHandler narrow, whole;
    Watch(new TDataLink(scene, 7), &narrow);
    Watch(new TDataLink(scene, -1), &whole);
    // Of the four notices the link on field 7 takes the first and the third, the link on -1 all
    // four. A change posted for field -1 arrives as ON_CHANGE instead of ON_CHANGEFIELD, and a
    // rename does not count as a change of any single field.
    PostFieldChange(scene, 7);
    PostFieldChange(scene, 8);
    PostFieldChange(scene, -1);
    PostRename(scene);
    DispatchLinkEvents();
    ASSERT_EQ(narrow.Kinds(), (std::vector<int32_t>{ON_CHANGEFIELD, ON_CHANGE}));
    EXPECT_EQ(narrow.deliveries[0].field, 7);
    EXPECT_EQ(whole.Kinds(), (std::vector<int32_t>{ON_CHANGEFIELD, ON_CHANGEFIELD, ON_CHANGE, ON_RENAME}));
}

// A field's links and the whole object's, whichever came first, both take
// the field's change in the order they were listed; once the whole-object
// link goes, the field's link alone does, and a new one is reached again.
TEST_F(LinkDispatch, AFieldChangeReachesWholeObjectLinksListedBeforeOrAfterTheField) {
    TRecordingHandler first, narrow, later;
    TDataLink* whole = Watch(new TDataLink(scene, -1), &first);
    Watch(new TDataLink(scene, 7), &narrow);
    PostFieldChange(scene, 7);
    DispatchLinkEvents();
    EXPECT_EQ(first.deliveries.size(), 1u);
    EXPECT_EQ(narrow.deliveries.size(), 1u);
    // TearDown would delete the link a second time if it stayed in the list.
    links.erase(std::find(links.begin(), links.end(), whole));
    TDataLink::Delete(whole);
    PostFieldChange(scene, 7);
    DispatchLinkEvents();
    EXPECT_EQ(first.deliveries.size(), 1u);
    EXPECT_EQ(narrow.deliveries.size(), 2u);
    Watch(new TDataLink(scene, -1), &later);
    PostFieldChange(scene, 7);
    PostFieldChange(scene, 8);
    DispatchLinkEvents();
    // The last two posts, fields 7 and 8, raise the field's link from 2 to 3 and give the new
    // whole-object link both.
    EXPECT_EQ(narrow.deliveries.size(), 3u);
    ASSERT_EQ(later.deliveries.size(), 2u);
    EXPECT_EQ(later.deliveries[1].field, 8);
}

// An object watched field by field, by many fields, one id far beyond the
// others: each change reaches its own field's links alone (both of a field
// bound twice).
TEST_F(LinkDispatch, EachOfManyWatchedFieldsTakesOnlyItsOwnChanges) {
    // The far id stands third, before 3 to 15 are added, so the sixteen fields are not bound in
    // ascending order.
    std::vector<int32_t> fields{1, 2, 70000};
    for (int32_t field = 3; field <= 15; ++field) fields.push_back(field);
    // Given its full size before any link takes an element's address; growing it later would move
    // the handlers and leave the links pointing at freed memory.
    std::vector<TRecordingHandler> handlers(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) Watch(new TDataLink(scene, fields[i]), &handlers[i]);
    TRecordingHandler second;
    Watch(new TDataLink(scene, 12), &second);
    // Posts in the reverse of the binding order. The test comes before the decrement, so the
    // unsigned index runs from 15 to 0 and the body never sees a wrapped value.
    for (size_t i = fields.size(); i-- > 0;) PostFieldChange(scene, fields[i]);
    // No link watches field 16, so this notice must not raise any of the counts below.
    PostFieldChange(scene, 16);
    DispatchLinkEvents();
    for (size_t i = 0; i < fields.size(); ++i) {
        ASSERT_EQ(handlers[i].deliveries.size(), 1u) << fields[i];
        EXPECT_EQ(handlers[i].deliveries[0].field, fields[i]);
    }
    ASSERT_EQ(second.deliveries.size(), 1u);
    EXPECT_EQ(second.deliveries[0].field, 12);
}

TEST_F(LinkDispatch, AFilteredTableLinkTakesOnlyMatchingObjects) {
    TRecordingHandler menus;
    TDataLink* link = Watch(new TDataLink(), &menus);
    auto* filter = new TTesObjFilter();
    ASSERT_TRUE(filter->Parse(root.get(), "\\eScenes(VSceneIsMenu=true)"));
    link->SetTable(eScenes, filter);
    TTesObjRef menu = Make(eScenes, "Menu", Game(), xn::GameSceneLinks);
    menu.SetBool(xn::SceneIsMenu, true, kSetAlways);
    // The first two posts agree in table and field, so only the filter's condition can tell "Hall"
    // from "Menu"; the third falls out by its table.
    PostFieldChange(scene, xn::SceneIsMenu);
    PostFieldChange(menu, xn::SceneIsMenu);
    PostFieldChange(lamp, xn::ObjectName);
    DispatchLinkEvents();
    ASSERT_EQ(menus.deliveries.size(), 1u);
    EXPECT_EQ(menus.deliveries[0].object, "Menu");
}

TEST_F(LinkDispatch, ANewGameReachesEveryTableLinkAndNoObjectLink) {
    TRecordingHandler scenes, all, game, filtered, object;
    Watch(new TDataLink(eScenes), &scenes);
    Watch(new TDataLink(TDataLink::kAllTables), &all);
    Watch(new TDataLink(TDataLink::kGameTable), &game);
    TDataLink* narrow = Watch(new TDataLink(), &filtered);
    auto* filter = new TTesObjFilter();
    ASSERT_TRUE(filter->Parse(root.get(), "\\eScenes(VSceneIsMenu=true)"));
    narrow->SetTable(eObjects, filter);
    // A link on the game object itself still gets nothing, because ON_NEWGAME goes by table links
    // and not by object.
    Watch(new TDataLink(Game(), -1), &object);
    // Only the kind is set; the notice names no object, so there is nothing for a filter to match.
    TLinkNotification newGame;
    newGame.kind = ON_NEWGAME;
    PostNotification(newGame);
    DispatchLinkEvents();
    for (TRecordingHandler* h : {&scenes, &all, &game, &filtered})
        EXPECT_EQ(h->Kinds(), (std::vector<int32_t>{ON_NEWGAME}));
    EXPECT_TRUE(object.deliveries.empty());
}

// A command that only counts its discarding.
class CmdCounted : public TCommand {
public:
    explicit CmdCounted(int& discarded) : m_discarded(discarded) {}
    bool IsUndoable() override { return true; }
    bool Run() override { return true; }
    bool Execute() override { return true; }
    void OnDiscard() override { ++m_discarded; }

private:
    // A reference, so the counter must outlive every queued command.
    int& m_discarded;
};

// Nothing of the old project outlives the opening of a new one: its queued
// notices, its undo history and its modified mark.
TEST_F(LinkDispatch, ANewGameDropsTheOldProjectsNoticesAndHistory) {
    TRecordingHandler scenes, object;
    Watch(new TDataLink(eScenes), &scenes);
    Watch(new TDataLink(scene, -1), &object);
    int discarded = 0;
    SetCommandQueue(std::make_unique<TCommandQueue>());
    CommandQueue()->Add(std::make_unique<CmdCounted>(discarded));
    CommandQueue()->Add(std::make_unique<CmdCounted>(discarded));
    PostFieldChange(scene, xn::SceneIsMenu);
    root->SetModified(true);
    // No DispatchLinkEvents follows: this call itself has to drop the queued field change and
    // deliver ON_NEWGAME. Had the old notice survived, the scenes handler would show two kinds and
    // the object handler would not be empty.
    AnnounceNewGame();
    EXPECT_EQ(scenes.Kinds(), (std::vector<int32_t>{ON_NEWGAME}));
    EXPECT_TRUE(object.deliveries.empty());
    EXPECT_EQ(CommandQueue()->Count(), 0u);
    // An emptied history has no current command, which reads as -1; index 0 would name a first
    // command.
    EXPECT_EQ(CommandQueue()->CurrentIndex(), -1);
    EXPECT_EQ(discarded, 2);
    EXPECT_FALSE(root->IsModified());
    // Takes the installed queue out while the counter its commands refer to is still alive.
    SetCommandQueue(nullptr);
}

TEST_F(LinkDispatch, TableLinksOfOneTableAndOfAllTablesTakeTurnsInTheirOrder) {
    std::vector<std::string> order;
    // All four handlers append to one shared list, which shows their order across links; separate
    // recorders would only show what each one took.
    struct TNamed : EventHandler {
        std::vector<std::string>* order;
        std::string name;
        bool HandleEvent(Event*) override {
            order->push_back(name);
            return true;
        }
    } a, b, c, d;
    a.order = b.order = c.order = d.order = &order;
    a.name = "a", b.name = "b", c.name = "c", d.name = "d";
    Watch(new TDataLink(TDataLink::kAllTables), &a);
    Watch(new TDataLink(eScenes), &b);
    Watch(new TDataLink(eObjects), &c);
    Watch(new TDataLink(TDataLink::kAllTables), &d);
    // The scene belongs to eScenes, so "c" on eObjects is passed over. The result a, b, d shows
    // that links on all tables are not served as a block before or after those on one table, but
    // take their place by the order of binding.
    PostFieldChange(scene, -1);
    DispatchLinkEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "d"}));
}

TEST_F(LinkDispatch, ChildrenAddedCountForTheChildsTableRemovedForTheParents) {
    TRecordingHandler objects, scenes;
    Watch(new TDataLink(eObjects), &objects);
    Watch(new TDataLink(eScenes), &scenes);
    // Both notices name the same parent and child, yet the addition is heard at the lamp's table
    // and the removal at the scene's. A table link that must learn of lost children has to watch
    // the table of the parents.
    PostChildAdded(scene, xn::SceneObjects, lamp, true);
    PostChildRemoved(scene, xn::SceneObjects, lamp, false);
    DispatchLinkEvents();
    ASSERT_EQ(objects.Kinds(), (std::vector<int32_t>{ON_ADD}));
    EXPECT_EQ(objects.deliveries[0].second, "Lamp");
    EXPECT_EQ(scenes.Kinds(), (std::vector<int32_t>{ON_REMOVE}));
}

// A paste announces each pasted object to its table; text that is no
// object copy pastes nothing and announces nothing.
TEST_F(LinkDispatch, APasteIntoAFieldAnnouncesEachPastedObject) {
    InstallProjectFormatHooks();
    TRecordingHandler objects;
    Watch(new TDataLink(eObjects), &objects);
    const wxString text = CopyObjectsToText({lamp});
    TObjectVector pasted;
    ASSERT_TRUE(PasteObjectsIntoField(scene, xn::SceneObjects, text, pasted));
    ASSERT_EQ(pasted.size(), 1u);
    // The original is still in the data, so the pasted copy needs an id of its own.
    EXPECT_NE(pasted[0].GetRef().objectId, lamp.GetRef().objectId);
    TObjectVector none;
    EXPECT_FALSE(PasteObjectsIntoField(scene, xn::SceneObjects, L"not an object copy", none));
    EXPECT_TRUE(none.empty());
    DispatchLinkEvents();
    // One entry for the paste that worked; the refused text must not add a second.
    EXPECT_EQ(objects.Kinds(), (std::vector<int32_t>{ON_ADD}));
}

TEST_F(LinkDispatch, OneHandlerInTwoSlotsTakesTheEventOnce) {
    TRecordingHandler both, change, add;
    Watch(new TDataLink(scene, -1), &both);
    TDataLink* split = Watch(new TDataLink(scene, -1), &change);
    // From here this link has a separate handler for additions. The addition then arrives at both
    // handlers, while the move goes to the general one alone.
    split->addHandler = &add;
    PostChildAdded(scene, xn::SceneObjects, lamp, true);
    PostMovedUp(scene, xn::SceneObjects, lamp, 2);
    DispatchLinkEvents();
    EXPECT_EQ(both.Kinds(), (std::vector<int32_t>{ON_ADD, ON_MOVED_UP}));
    EXPECT_EQ(both.deliveries[1].steps, 2);
    EXPECT_EQ(change.Kinds(), (std::vector<int32_t>{ON_ADD, ON_MOVED_UP}));
    EXPECT_EQ(add.Kinds(), (std::vector<int32_t>{ON_ADD}));
}

TEST_F(LinkDispatch, TheSerialOfAFieldChangeGoesToTheChangeHandlerOnly) {
    TRecordingHandler change, field;
    TDataLink* link = Watch(new TDataLink(scene, -1), &change);
    // Two different handlers make the two copies of the event comparable: the one set by
    // SetHandler sees the serial 41, the one in this slot sees 0. Code that relies on the serial
    // must not listen through this slot.
    link->fieldChangeHandler = &field;
    PostFieldChange(scene, xn::SceneIsMenu, 41);
    DispatchLinkEvents();
    ASSERT_EQ(change.deliveries.size(), 1u);
    EXPECT_EQ(change.deliveries[0].extra, 41);
    ASSERT_EQ(field.deliveries.size(), 1u);
    EXPECT_EQ(field.deliveries[0].extra, 0);
}

TEST_F(LinkDispatch, RefusedPostsAreLoggedVerbatimAndPostNothing) {
    // A field of 0 is refused here and for moves, while PostFieldChange accepts -1 as the whole
    // object. The two refusals log different texts in different languages, and both are compared
    // word for word.
    PostChildAdded(scene, 0, lamp, true);
    EXPECT_TRUE(Logged("Parameter 'field' muss > 0 sein."));
    PostMovedUp(scene, 0, lamp, 1);
    EXPECT_TRUE(Logged("Parameter 'field' must be > 0."));
    PostRename(TTesObjRef());
    EXPECT_TRUE(Logged("Object does no longer exist."));
    PostObjectDelete(TTesObjRef(), true);
    EXPECT_TRUE(Logged("Empty object! Better delete the object *after* you have called this function."));
    // A refused post leaves the queue untouched, so a caller's mistake costs a log line and no
    // delivery.
    EXPECT_EQ(CountQueuedNotifications(), 0u);
}

TEST_F(LinkDispatch, APostFromAHandlerArrivesWithTheNextDispatch) {
    TRecordingHandler handler;
    Watch(new TDataLink(scene, -1), &handler);
    bool posted = false;
    handler.onEvent = [&](TesLinkEvent&) {
        // Without this guard the rename would post another rename when it is delivered, and the
        // queue would never run empty.
        if (posted) return;
        posted = true;
        PostRename(scene);
        DispatchLinkEvents(); // nested: returns at once
    };
    PostFieldChange(scene, -1);
    // Queued before the run starts, so it still belongs to it. The rename posted during the first
    // notice waits behind it and is the single entry left afterwards.
    PostFieldChange(scene, 3);
    DispatchLinkEvents();
    EXPECT_EQ(handler.Kinds(), (std::vector<int32_t>{ON_CHANGE, ON_CHANGEFIELD}));
    EXPECT_EQ(CountQueuedNotifications(), 1u);
    DispatchLinkEvents();
    EXPECT_EQ(handler.Kinds(), (std::vector<int32_t>{ON_CHANGE, ON_CHANGEFIELD, ON_RENAME}));
}

// A handler that discards the queue during a run: the notice in hand still
// reaches every link after it, the rest of the queue is dropped, and what
// the handler posts afterwards arrives with the next dispatch.
TEST_F(LinkDispatch, AHandlerDiscardingTheQueueEndsTheRunAfterTheNoticeInHand) {
    TRecordingHandler first, second;
    Watch(new TDataLink(scene, -1), &first);
    Watch(new TDataLink(scene, -1), &second);
    bool discarded = false;
    first.onEvent = [&](TesLinkEvent&) {
        if (discarded) return;
        discarded = true;
        // Drops the queued change of field 4 but not the notice for field 3 being delivered, which
        // the second link still has to receive.
        DiscardLinkNotifications();
        EXPECT_EQ(CountQueuedNotifications(), 0u);
        // Posted after the discard, so it survives and makes up the count of 1 after the run.
        PostRename(scene);
    };
    PostFieldChange(scene, 3);
    PostFieldChange(scene, 4);
    DispatchLinkEvents();
    EXPECT_EQ(first.Kinds(), (std::vector<int32_t>{ON_CHANGEFIELD}));
    ASSERT_EQ(second.deliveries.size(), 1u);
    EXPECT_EQ(second.deliveries[0].field, 3);
    // The name is still readable, so discarding must not empty the notice in hand.
    EXPECT_EQ(second.deliveries[0].object, "Hall");
    EXPECT_EQ(CountQueuedNotifications(), 1u);
    DispatchLinkEvents();
    EXPECT_EQ(second.Kinds(), (std::vector<int32_t>{ON_CHANGEFIELD, ON_RENAME}));
}

TEST_F(LinkDispatch, ADeletedObjectStaysReadableForEveryHandlerAndGoesAfterThem) {
    TRecordingHandler first, second, table;
    TDataLink* a = Watch(new TDataLink(lamp, -1), &first);
    // A link on one field hears of the deletion too, just like the whole-object link and the table
    // link.
    TDataLink* b = Watch(new TDataLink(lamp, xn::ObjectName), &second);
    Watch(new TDataLink(eObjects), &table);
    // Copied now, because the reference is reset before the lookups that need the id.
    const TObjectId id = lamp.GetRef();
    std::vector<std::string> seen;
    auto look = [&](TesLinkEvent& event) { seen.push_back(event.object.GetName().c_str()); };
    first.onEvent = second.onEvent = table.onEvent = look;
    PostObjectDelete(lamp, true);
    // The test gives up its own reference, so the object has to be kept readable for the handlers
    // by the delivery itself.
    lamp.Reset();
    DispatchLinkEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"Lamp", "Lamp", "Lamp"}));
    EXPECT_EQ(root->FindObject(id), nullptr);
    EXPECT_FALSE(HasLinkList(id));
    // The links outlive their object but are unbound from it: empty object, no table, field back
    // to -1. They remain valid to delete in TearDown.
    for (TDataLink* link : {a, b}) {
        EXPECT_FALSE(link->inObjectMap);
        EXPECT_TRUE(link->object.IsEmpty());
        EXPECT_EQ(link->table, TDataLink::kNoTables);
        EXPECT_EQ(link->field, -1);
    }
}

TEST_F(LinkDispatch, ADeletionPostedToKeepTheObjectLeavesItInTheData) {
    TRecordingHandler handler;
    Watch(new TDataLink(lamp, -1), &handler);
    // With false the handlers hear the same ON_DELETE, so the event alone does not tell a handler
    // that the object leaves the data.
    PostObjectDelete(lamp, false);
    DispatchLinkEvents();
    EXPECT_EQ(handler.Kinds(), (std::vector<int32_t>{ON_DELETE}));
    EXPECT_NE(root->FindObject(lamp.GetRef()), nullptr);
}

// A worker that loads or saves the data in the background marks the root
// busy: deletions must not run meanwhile, so nothing is delivered.
TEST_F(LinkDispatch, NothingIsDeliveredWhileTheRootIsBusyAndEverythingOnceItIsNot) {
    TRecordingHandler handler;
    Watch(new TDataLink(lamp, -1), &handler);
    PostFieldChange(lamp, -1);
    PostObjectDelete(lamp, true);
    // Set after posting: the mark holds back delivery, not the queue. The dispatch must return
    // without using up either notice, and both come later in their old order.
    SetDataRootBusy(true);
    DispatchLinkEvents();
    EXPECT_TRUE(handler.deliveries.empty());
    EXPECT_NE(root->FindObject(lamp.GetRef()), nullptr);
    EXPECT_EQ(CountQueuedNotifications(), 2u);
    SetDataRootBusy(false);
    DispatchLinkEvents();
    EXPECT_EQ(handler.Kinds(), (std::vector<int32_t>{ON_CHANGE, ON_DELETE}));
    // The test still holds its reference to the lamp; what has gone is the object's entry in the
    // data.
    EXPECT_EQ(root->FindObject(lamp.GetRef()), nullptr);
}

TEST_F(LinkDispatch, AnUnknownKindIsLoggedAndDropped) {
    TRecordingHandler handler;
    Watch(new TDataLink(scene, -1), &handler);
    TLinkNotification odd;
    // The object and its whole-object link are both valid, so the kind alone is what keeps the
    // notice from being delivered.
    odd.kind = 42;
    odd.object = scene;
    odd.objectId = scene.GetRef();
    PostNotification(odd);
    DispatchLinkEvents();
    EXPECT_TRUE(handler.deliveries.empty());
    EXPECT_TRUE(Logged("Unknown notification 42."));
}

TEST_F(LinkDispatch, TheEventsObjectAndItsClone) {
    TesLinkEvent added;
    added.kind = ON_ADD;
    added.object = scene;
    added.second = lamp;
    added.extra = 9;
    // With index at its default an ON_ADD answers with the child in second; with index at 2 it
    // answers with the parent in object.
    EXPECT_EQ(GetLinkEventObject(added), lamp);
    added.index = 2;
    EXPECT_EQ(GetLinkEventObject(added), scene);
    std::unique_ptr<Event> copy(added.Clone());
    auto* clone = static_cast<TesLinkEvent*>(copy.get());
    EXPECT_EQ(clone->type, kEventTesLink);
    EXPECT_EQ(clone->second, lamp);
    // The clone does not carry extra: 9 in the original, 0 in the copy. A handler that keeps a
    // clone for later has to read the value from the event it was given.
    EXPECT_EQ(clone->extra, 0);
    LogLinkEvent(L"panel", added);
    EXPECT_TRUE(Logged("panel: Link-Event: ON_ADD"));
}

} // namespace
