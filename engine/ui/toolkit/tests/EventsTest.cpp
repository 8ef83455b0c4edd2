// Handler lists and the cross-thread queue of posted events.

#include "ToolkitTestSupport.h"

#include "ui/toolkit/PostedEvents.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// An entry for type 5, a catch-all entry (-1) and an entry for type 6 all stand on one component,
// and a press of type 5 goes through them. Entries run in the order they were added until one
// answers true, and that answer is what ProcessEvent returns. With false from the first, both "5"
// and "all" run and the result is false; with true, "all" is never reached. "6" must not show up
// in either case.
TEST(HandlerList, EntriesForTheTypeAndForAllTypesRunInRegistrationOrder) {
    struct Case {
        bool firstAnswer;
        std::vector<std::string> expected;
        bool handled;
    };
    for (const Case& c : {Case{false, {"5", "all"}, false}, Case{true, {"5"}, true}}) {
        Component component("plain");
        std::vector<std::string> calls;
        component.AddHandler(5, [&](Event*) {
            calls.push_back("5");
            return c.firstAnswer;
        });
        component.AddHandler(-1, [&](Event*) {
            calls.push_back("all");
            return false;
        });
        component.AddHandler(6, [&](Event*) {
            calls.push_back("6");
            return false;
        });
        Event press(kEventLeftDown, nullptr);
        EXPECT_EQ(component.ProcessEvent(&press), c.handled);
        EXPECT_EQ(calls, c.expected) << "first answers " << c.firstAnswer;
    }
}

// The type is compared anew for each entry, not once at the start. The first callback turns 5 into
// 6, so the second entry for 5 is passed over and the entry for 6 runs.
TEST(HandlerList, CallbackRewritingTheTypeMakesLaterEntriesMatchTheNewType) {
    Component component("plain");
    std::vector<std::string> calls;
    component.AddHandler(5, [&](Event* event) {
        calls.push_back("5");
        event->type = 6;
        return false;
    });
    component.AddHandler(5, [&](Event*) {
        calls.push_back("5 again");
        return false;
    });
    component.AddHandler(6, [&](Event*) {
        calls.push_back("6");
        return false;
    });
    Event press(kEventLeftDown, nullptr);
    component.ProcessEvent(&press);
    EXPECT_EQ(calls, (std::vector<std::string>{"5", "6"}));
}

TEST(HandlerList, ContainerRoutesToChildrenEvenWhenItsOwnCallbackAnswersTrue) {
    EventLog log;
    Container container("box");
    container.SetRect({0, 0, 100, 100});
    // A true answer ends a component's own entries, but it must not keep the event from the
    // children.
    container.AddHandler(-1, [](Event*) { return true; });
    container.AddChild(Placed(new LoggingComponent(log, "child"), 10, 10, 20, 20));
    Event move = PointerEvent(kEventMove, 15, 15);
    container.ProcessEvent(&move);
    // The child sits at 10,10, so the pointer at 15,15 reaches it as 5,5. An event of type 14
    // comes ahead of the move itself.
    EXPECT_EQ(log, (EventLog{"child:14", "child:13@5,5"}));
}

// Counts its live instances and where each was delivered.
class CountedEvent : public Event {
public:
    CountedEvent(int32_t type, int32_t tag) : Event(type, nullptr), tag(tag) { ++live; }
    // Copies must count too, since their destructor counts down; otherwise live would fall below
    // the number of objects that exist.
    CountedEvent(const CountedEvent& other) : Event(other), tag(other.tag) { ++live; }
    ~CountedEvent() override { --live; }
    // Copying through an Event reference this way keeps the derived class and its tag. A plain
    // Event copy would lose both, and TagRecorder would then write "?".
    Event* Clone() const override { return new CountedEvent(*this); }

    int32_t tag;
    // A plain int without a lock, so a test that posts from another thread may read it only after
    // joining that thread.
    static int live;
};
int CountedEvent::live = 0;

// Records the tags of the counted events it receives.
class TagRecorder : public Component {
public:
    // The list is held by reference and must outlive the recorder, so the tests declare it first.
    TagRecorder(std::vector<std::string>& out, std::string name)
        : Component("recorder"), m_out(out), m_name(std::move(name)) {}
    bool HandleEvent(Event* event) override {
        auto* counted = dynamic_cast<CountedEvent*>(event);
        m_out.push_back(m_name + (counted != nullptr ? std::to_string(counted->tag) : "?"));
        // The tag is written before the base class gets the event, and no member is touched after
        // this call, in case a callback deletes the recorder.
        return Component::HandleEvent(event);
    }

private:
    std::vector<std::string>& m_out;
    std::string m_name;
};

class PostedEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue outlives a single test. Draining comes before the reset, because freeing a
        // left-over counted event would otherwise take live to -1.
        DispatchPostedEvents();
        CountedEvent::live = 0;
    }
    void TearDown() override { DispatchPostedEvents(); }
};

TEST_F(PostedEventsTest, WorkerPostsArriveInOrderAsTheirOwnClassAtTheNextDrainAndAreFreed) {
    std::vector<std::string> delivered;
    TagRecorder a(delivered, "a"), b(delivered, "b");
    std::thread worker([&] {
        PostEvent(&a, CountedEvent(40, 1));
        PostEvent(&b, CountedEvent(40, 2));
    });
    // Joining first fixes the order of the two posts and makes the counter readable here.
    worker.join();
    EXPECT_TRUE(delivered.empty());
    // The worker's temporaries are gone by now, so these two are the copies the queue owns.
    EXPECT_EQ(CountedEvent::live, 2);
    DispatchPostedEvents();
    EXPECT_EQ(delivered, (std::vector<std::string>{"a1", "b2"}));
    EXPECT_EQ(CountedEvent::live, 0);
}

TEST_F(PostedEventsTest, EventPostedFromACallbackArrivesInTheSameDrain) {
    std::vector<std::string> delivered;
    TagRecorder a(delivered, "a");
    bool posted = false;
    a.AddHandler(40, [&](Event*) {
        // The callback also runs for the event it posts. Without the flag each delivery would post
        // another and the drain would not end.
        if (!posted) PostEvent(&a, CountedEvent(40, 2));
        posted = true;
        return false;
    });
    PostEvent(&a, CountedEvent(40, 1));
    DispatchPostedEvents();
    EXPECT_EQ(delivered, (std::vector<std::string>{"a1", "a2"}));
}

TEST_F(PostedEventsTest, DestroyingAHandlerFreesItsQueuedEventsAndKeepsTheOthersInOrder) {
    std::vector<std::string> delivered;
    TagRecorder kept(delivered, "kept");
    auto dialog = std::make_unique<TagRecorder>(delivered, "dialog");
    PostEvent(&kept, CountedEvent(40, 1));
    // These three lie between two events for the other recorder, so removal has to take them from
    // the middle: five queued, two left.
    for (int32_t tag : {2, 3, 4})
        PostEvent(dialog.get(), CountedEvent(40, tag));
    PostEvent(&kept, CountedEvent(40, 5));
    dialog.reset();
    EXPECT_EQ(CountedEvent::live, 2);
    DispatchPostedEvents();
    EXPECT_EQ(delivered, (std::vector<std::string>{"kept1", "kept5"}));
    EXPECT_EQ(CountedEvent::live, 0);
}

// A handler that goes while nothing is queued takes no lock; the queue's
// count must follow it emptying and filling again.
TEST_F(PostedEventsTest, AHandlerGoingAfterTheQueueEmptiedAndFilledAgainStillFreesItsEvents) {
    std::vector<std::string> delivered;
    TagRecorder kept(delivered, "kept");
    PostEvent(&kept, CountedEvent(40, 1));
    DispatchPostedEvents();
    { TagRecorder idle(delivered, "idle"); }
    auto later = std::make_unique<TagRecorder>(delivered, "later");
    PostEvent(later.get(), CountedEvent(40, 2));
    PostEvent(&kept, CountedEvent(40, 3));
    // Two events are queued at this point, and only the one for this recorder may go.
    later.reset();
    EXPECT_EQ(CountedEvent::live, 1);
    DispatchPostedEvents();
    EXPECT_EQ(delivered, (std::vector<std::string>{"kept1", "kept3"}));
    EXPECT_EQ(CountedEvent::live, 0);
}

TEST_F(PostedEventsTest, HandlerDestroyedInItsOwnDeliveryLosesItsLaterEventsOnly) {
    std::vector<std::string> delivered;
    TagRecorder other(delivered, "other");
    // Made with new and given no other owner, because its callback deletes it during delivery.
    auto* doomed = new TagRecorder(delivered, "doomed");
    doomed->AddHandler(40, [doomed](Event*) {
        delete doomed;
        return true;
    });
    PostEvent(doomed, CountedEvent(40, 1));
    PostEvent(doomed, CountedEvent(40, 2));
    // Queued behind the deleted recorder's second event, it shows that the drain carries on past
    // the gap.
    PostEvent(&other, CountedEvent(40, 3));
    DispatchPostedEvents();
    EXPECT_EQ(delivered, (std::vector<std::string>{"doomed1", "other3"}));
    // The event being delivered when its target went is freed as well.
    EXPECT_EQ(CountedEvent::live, 0);
}

TEST_F(PostedEventsTest, NullTargetIsDroppedWithoutDelivery) {
    PostEvent(nullptr, CountedEvent(40, 1));
    DispatchPostedEvents();
    EXPECT_EQ(CountedEvent::live, 0);
}

TEST_F(PostedEventsTest, PostedDropEventKeepsItsFileNameAfterTheSenderIsGone) {
    Component target("plain");
    std::string received;
    target.AddHandler(kEventDrop, [&](Event* event) {
        received = event->payload.ToUtf8();
        return true;
    });
    {
        // The sender's event dies with this block, before the drain, so the queued copy must hold
        // the file name itself.
        Event drop(kEventDrop, nullptr);
        drop.payload = wxString::FromCStr("/tmp/dropped file.png");
        PostEvent(&target, drop);
    }
    DispatchPostedEvents();
    EXPECT_EQ(received, "/tmp/dropped file.png");
}

TEST(EventPredicates, AnswerByType) {
    struct Case {
        int32_t type;
        bool keyboard, pointer, button, press, release;
    };
    for (const Case& c :
         {Case{2, true, false, false, false, false}, Case{22, true, false, false, false, false},
          Case{5, false, true, true, true, false}, Case{10, false, true, true, false, true},
          Case{12, false, true, true, false, false}, Case{13, false, true, false, false, false},
          Case{17, false, true, false, false, false}, Case{18, false, false, false, false, false}}) {
        const Event event(c.type, nullptr);
        EXPECT_EQ(event.IsKeyboardEvent(), c.keyboard) << c.type;
        EXPECT_EQ(event.IsPointerEvent(), c.pointer) << c.type;
        EXPECT_EQ(event.IsButtonEvent(), c.button) << c.type;
        EXPECT_EQ(event.IsPress(), c.press) << c.type;
        EXPECT_EQ(event.IsRelease(), c.release) << c.type;
    }
    // A move alone is no drag; one held button is enough, here the middle one.
    Event drag(kEventMove, nullptr);
    EXPECT_FALSE(drag.IsDragging());
    drag.middleDown = true;
    EXPECT_TRUE(drag.IsDragging());
}

} // namespace
