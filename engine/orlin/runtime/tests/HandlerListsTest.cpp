// Handler and hook lists: matching on removal, skipped defaults, and lists
// that change while they are called.

#include "orlin/runtime/HandlerLists.h"
#include "orlin/analysis/ClassDef.h"
#include "NativeTestSupport.h"

#include <cstdlib>

namespace {

// Thrown by the range-check hook that the fixture installs, so a test can tell a range failure
// from other exceptions.
struct ListRangeFailure {};

// Two handler classes: each has its locator (the type record) in front of
// its table, the destructors, then the invoke entry.
struct FakeClass {
    RTObjectLocator locator;
    // Word 0 points to the locator, words 1 and 2 stand for the destructors and word 3 is the
    // invoke entry. The table starts at word 1, so the locator lies at index -1 and the invoke
    // entry at index 2.
    void* words[4];
    void** Table() { return &words[1]; }
};

// The order of the members matters, because the natives read a handler through plain pointers: the
// table first, then the count, then the bound object.
struct FakeHandler {
    void** table;
    std::atomic<uint64_t> count;
    void* bound;
};

// Global because the fake invoke entries are lambdas without captures and cannot reach the
// fixture. SetUp empties it for each test.
std::vector<std::string> handlerCalls;

class HandlerLists : public NativeTest {
protected:
    FakeClass first{}, second{}, silent{};
    ScriptHandlerVector* storage = NewHandlerListStorage();
    // The natives take the address of this pointer, while storage keeps the vector for the checks
    // and for TearDown.
    ScriptHandlerVector* list = storage;

    static void Named(void* handler, const char* name, int32_t a = 0, int32_t b = 0) {
        // Arguments are added only if one of them is not zero, so a call without arguments is
        // recorded as the bare name.
        handlerCalls.push_back(std::string(name) + (a || b ? "(" + std::to_string(a) + "," + std::to_string(b) + ")" : ""));
        (void)handler;
    }
    void SetUp() override {
        NativeTest::SetUp();
        handlerCalls.clear();
        first.words[0] = &first.locator;
        // The plus sign turns the lambda into a function pointer, which the cast needs.
        first.words[3] = reinterpret_cast<void*>(+[](void* h) { Named(h, "first"); });
        second.words[0] = &second.locator;
        second.words[3] = reinterpret_cast<void*>(+[](void* h) { Named(h, "second"); });
        silent.words[0] = &silent.locator;
        // This entry stands for a handler without a call of its own; the list recognises it and
        // passes over it.
        silent.words[3] = reinterpret_cast<void*>(&ScriptDefaultInvoke);
        TRuntimeFailures failures;
        // Throwing leaves the native at the point of failure, so the test can check that nothing
        // was changed before it.
        failures.rangeCheck = [] { throw ListRangeFailure{}; };
        failures.failLater = [](const char*) {};
        SetRuntimeFailures(failures);
    }
    void TearDown() override {
        // Each entry still in the list owns one reference. A test that releases the entries itself
        // must clear the list, or they would be released twice.
        for (void* element : *storage) ScriptObjectRelease(element);
        delete storage;
        NativeTest::TearDown();
    }
    // The handler starts with one reference, which belongs to the caller; adding it to a list
    // takes another.
    static FakeHandler* Make(FakeClass& type, void* bound) {
        auto* handler = static_cast<FakeHandler*>(std::calloc(1, sizeof(FakeHandler)));
        handler->table = type.Table();
        handler->count = 1;
        handler->bound = bound;
        return handler;
    }
};

TEST_F(HandlerLists, AHandlerAddedTwiceRunsTwiceAndGoesWithOneRemoval) {
    int target = 0;
    FakeHandler* handler = Make(first, &target);
    HandlerListAddAssign(&list, handler);
    HandlerListAddAssign(&list, handler);
    // One reference from Make and one for each of the two entries.
    EXPECT_EQ(handler->count, 3u);
    EventHandlerCall(list);
    EXPECT_EQ(handlerCalls, (std::vector<std::string>{"first", "first"}));
    // A single removal drops both entries and their references, leaving only the test's own.
    HandlerListSubAssign(&list, handler);
    EXPECT_TRUE(storage->empty());
    EXPECT_EQ(handler->count, 1u);
    ScriptObjectRelease(handler);
}

TEST_F(HandlerLists, RemovalMatchesClassAndBoundObject) {
    int target = 0, other = 0;
    for (FakeHandler* handler : {Make(first, &target), Make(first, &other), Make(second, &target)}) {
        HandlerListAddAssign(&list, handler);
        ScriptObjectRelease(handler); // the list's reference stays
    }
    // The first of these equals the first entry in class and bound object and removes it. The
    // second shares its class with one entry and its bound object with another, but matches no
    // entry in both, so two stay.
    for (FakeHandler* handler : {Make(first, &target), Make(second, &other)}) {
        HandlerListSubAssign(&list, handler); // a different object of the same class and target
        ScriptObjectRelease(handler);
    }
    ASSERT_EQ(storage->size(), 2u);
    EXPECT_EQ(static_cast<FakeHandler*>((*storage)[0])->bound, &other);
    EXPECT_EQ(static_cast<FakeHandler*>((*storage)[1])->table, second.Table());
    for (void* element : *storage) ScriptObjectRelease(element);
    // Cleared because the references were just given back and TearDown would release them again.
    storage->clear();
}

// A function value without captures ends after its count word: it is bound
// to nothing, and removal does not read past its end.
TEST_F(HandlerLists, HandlersWithoutABoundWordMatchByClassAlone) {
    ClassDef closureClass;
    // Two words of eight bytes, the table and the count. The locator's owner is how removal can
    // learn that no bound word follows.
    closureClass.objectSize = 16;
    first.locator.owner = &closureClass;
    struct ShortHandler {
        void** table;
        std::atomic<uint64_t> count;
    };
    const auto make = [this] {
        // Exactly the short size is allocated, so reading a bound word would run past the block.
        auto* handler = static_cast<ShortHandler*>(std::calloc(1, sizeof(ShortHandler)));
        handler->table = first.Table();
        handler->count = 1;
        return handler;
    };
    ShortHandler* added = make();
    HandlerListAddAssign(&list, added);
    HandlerListAddAssign(&list, added);
    ScriptObjectRelease(added);
    ShortHandler* other = make();
    HandlerListSubAssign(&list, other);
    EXPECT_TRUE(storage->empty());
    ScriptObjectRelease(other);
    // The class record is local to this test while the locator belongs to the fixture, so the
    // pointer is cleared before the record goes.
    first.locator.owner = nullptr;
}

TEST_F(HandlerLists, HandlersWithoutACallAreSkippedAndArgumentsPass) {
    HandlerListAddAssign(&list, Make(silent, nullptr));
    HandlerListAddAssign(&list, Make(first, nullptr));
    // Gives back the reference from Make for each handler, which leaves one reference per entry
    // for TearDown.
    for (void* element : *storage) ScriptObjectRelease(element); // the list's references stay
    EventHandlerCall(list);
    EXPECT_EQ(handlerCalls, (std::vector<std::string>{"first"}));

    FakeClass one{}, two{};
    one.words[0] = &one.locator;
    one.words[3] = reinterpret_cast<void*>(+[](void* h, int32_t a) { Named(h, "one", a, 0); });
    two.words[0] = &two.locator;
    two.words[3] = reinterpret_cast<void*>(+[](void* h, int32_t a, int32_t b) { Named(h, "two", a, b); });
    FakeHandler* oneHandler = Make(one, nullptr);
    FakeHandler* twoHandler = Make(two, nullptr);
    // These vectors are filled directly and take no references, so the single release of each
    // handler below is enough.
    ScriptHandlerVector ones{oneHandler}, twos{twoHandler};
    IEventHandlerCall(&ones, 7);
    IIEventHandlerCall(&twos, 3, 4);
    EXPECT_EQ(handlerCalls, (std::vector<std::string>{"first", "one(7,0)", "two(3,4)"}));
    ScriptObjectRelease(oneHandler);
    ScriptObjectRelease(twoHandler);
}

// Lets the capture-free invoke entry below reach the list that is being called.
ScriptHandlerVector** runningList = nullptr;

// The list starts as remover, first. Remover takes out first, adds itself to give two entries,
// then drops both. The call must neither run the removed handler nor walk on over the emptied
// vector, although the list held the only references.
TEST_F(HandlerLists, AHandlerThatChangesTheListDuringCall) {
    runningList = &list;
    FakeClass remover{};
    remover.words[0] = &remover.locator;
    // Removes the handler after it and adds a new one: neither runs now.
    remover.words[3] = reinterpret_cast<void*>(+[](void* self) {
        Named(self, "remover");
        ScriptHandlerVector& live = **runningList;
        void* next = live.back();
        HandlerListSubAssign(runningList, next);
        HandlerListAddAssign(runningList, self);
        HookListSubAssign(runningList, self); // drops both of its entries, itself included
    });
    HandlerListAddAssign(&list, Make(remover, nullptr));
    ScriptObjectRelease(storage->back());
    HandlerListAddAssign(&list, Make(first, nullptr));
    ScriptObjectRelease(storage->back());
    EventHandlerCall(list);
    EXPECT_EQ(handlerCalls, (std::vector<std::string>{"remover"}));
    EXPECT_TRUE(storage->empty());
}

TEST_F(HandlerLists, HooksGoOnlyAsTheSameObject) {
    FakeHandler* hook = Make(first, nullptr);
    // Same class and same empty binding as the hook, which would be enough for a handler removal.
    // Hooks are compared by address, so the twin removes nothing.
    FakeHandler* twin = Make(first, nullptr);
    HookListAddAssign(&list, hook);
    HookListSubAssign(&list, twin);
    EXPECT_EQ(storage->size(), 1u);
    HookListSubAssign(&list, hook);
    EXPECT_TRUE(storage->empty());
    ScriptObjectRelease(hook);
    ScriptObjectRelease(twin);
}

TEST_F(HandlerLists, AListWithoutStorageIsARangeFailure) {
    ScriptHandlerVector* none = nullptr;
    FakeHandler* handler = Make(first, nullptr);
    EXPECT_THROW(HandlerListAddAssign(&none, handler), ListRangeFailure);
    EXPECT_THROW(HookListAddAssign(&none, handler), ListRangeFailure);
    // The range check comes before the reference is taken, so a failed add leaves the count alone.
    EXPECT_EQ(handler->count, 1u);
    ScriptObjectRelease(handler);
}

} // namespace
