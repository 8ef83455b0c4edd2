/*
 * Drives the entity registry through its public calls: ids handed out and released, components
 * added and removed, hooks run on both, and events sent to attached objects. Hooks and handlers
 * get no context argument, so the fixture publishes its registry in a file-level pointer and the
 * callbacks append lines to a shared trace, which the tests compare with the expected order. Tests
 * that look for a refusal message create their LogCapture before the refused call and search its
 * text afterwards. The last test works on the global registry instead of the fixture's own.
 */
#include "game/entities/TEntityRegistry.h"
#include "game/entities/EntityEvents.h"

#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// At global scope so that its mangled name is short and predictable.
struct TestHealth {
    int points;
};

namespace {

// Given to SetCreateContext it means "no parent"; Create returns it when it has no id to give.
constexpr uint32_t kNone = TEntityRegistry::kNoEntity;

// Hooks and handlers are plain functions: they reach the test through these.
TEntityRegistry* g_registry = nullptr;
// Callbacks append here in the order they run, so comparing the whole vector checks the order and
// also that nothing else ran.
std::vector<std::string> g_trace;

class TEntityRegistryTest : public ::testing::Test {
protected:
    // The registry member is already constructed when this body runs, so its address can be
    // published. The trace outlives the fixture and has to be cleared here, or lines of an earlier
    // test would stay in it.
    TEntityRegistryTest() {
        g_registry = &registry;
        g_trace.clear();
    }
    ~TEntityRegistryTest() override { g_registry = nullptr; }

    TEntityRegistry registry;
};

// Released ids form a stack, and a fresh id is used only when that stack is empty.
TEST_F(TEntityRegistryTest, ReleasedIdsComeBackLastInFirstOut) {
    uint32_t a = registry.Create();
    uint32_t b = registry.Create();
    uint32_t c = registry.Create();
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 1u);
    EXPECT_EQ(c, 2u);
    registry.Destroy(b);
    EXPECT_EQ(registry.Create(), b);
    // a goes onto the stack before c, so c comes back first and a second. The stack is then empty,
    // and the next Create takes the first unused id, 3.
    registry.Destroy(a);
    registry.Destroy(c);
    EXPECT_EQ(registry.Create(), c);
    EXPECT_EQ(registry.Create(), a);
    EXPECT_EQ(registry.Create(), 3u);
}

// If the second Destroy stacked the id again, both later Create calls would return it and two
// owners would share one entity.
TEST_F(TEntityRegistryTest, DestroyingTwiceReleasesTheIdOnce) {
    uint32_t a = registry.Create();
    registry.Destroy(a);
    registry.Destroy(a);
    uint32_t first = registry.Create();
    uint32_t second = registry.Create();
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
}

// Create adds the EParent record itself. Depth is the parent's depth plus one, so root, child and
// grandchild have 0, 1 and 2; an entity without a parent has parent -1.
TEST_F(TEntityRegistryTest, EveryEntityHasAParentRecordFromTheCreateContext) {
    uint32_t root = registry.Create();
    const EParent* rootParent = registry.Find<EParent>(root);
    ASSERT_NE(rootParent, nullptr);
    EXPECT_EQ(rootParent->parent, -1);
    EXPECT_EQ(rootParent->depth, 0);
    EXPECT_EQ(rootParent->key, -1.0f);

    ASSERT_TRUE(registry.SetCreateContext(root));
    uint32_t child = registry.Create();
    ASSERT_TRUE(registry.SetCreateContext(child));
    uint32_t grandchild = registry.Create();
    // A record can move when its pool grows, so a pointer from Find, such as rootParent, must not
    // be used after further Create calls. Look the record up again instead.
    EXPECT_EQ(registry.Find<EParent>(child)->parent, static_cast<int32_t>(root));
    EXPECT_EQ(registry.Find<EParent>(child)->depth, 1);
    EXPECT_EQ(registry.Find<EParent>(grandchild)->parent, static_cast<int32_t>(child));
    EXPECT_EQ(registry.Find<EParent>(grandchild)->depth, 2);
    EXPECT_EQ(registry.Find<EParent>(grandchild)->key, -1.0f);

    // The context stays in force until it is changed; kNone is accepted and ends it, so the next
    // entity is a root again.
    ASSERT_TRUE(registry.SetCreateContext(kNone));
    uint32_t other = registry.Create();
    EXPECT_EQ(registry.Find<EParent>(other)->parent, -1);
    EXPECT_EQ(registry.Find<EParent>(other)->depth, 0);
}

TEST_F(TEntityRegistryTest, AParentThatDoesNotExistIsRefused) {
    uint32_t root = registry.Create();
    ASSERT_TRUE(registry.SetCreateContext(root));
    uint32_t gone = registry.Create();
    registry.Destroy(gone);
    LogCapture log;
    EXPECT_FALSE(registry.SetCreateContext(gone));
    EXPECT_NE(log.Text().find("cannot be a parent"), std::string::npos);
    // The refused call must leave the earlier context alone: the new entity still becomes a child
    // of root, not a root of its own.
    EXPECT_EQ(registry.Find<EParent>(registry.Create())->parent, static_cast<int32_t>(root));
}

// Three component types first used in this order, so their type indices rise.
struct HookFirst {
    int value;
};
struct HookSecond {
    int value;
};
struct HookThird {
    int value;
};

// Records its name, and whether every component of the entity was still
// there when it ran.
template <class T> void TraceDestroy(uint32_t entity) {
    // Find gives null for a removed component, so one missing record out of the four is enough for
    // "saw a gap". This is what shows whether Destroy removes anything before the last hook has
    // run.
    bool all = g_registry->Find<EParent>(entity) && g_registry->Find<HookFirst>(entity) &&
               g_registry->Find<HookSecond>(entity) && g_registry->Find<HookThird>(entity);
    g_trace.push_back(std::string(typeid(T).name()) + (all ? " saw all" : " saw a gap"));
}

// Destroy is expected to work in two passes: first every hook, from the highest type index down,
// then the removal. A hook may therefore still read the other components of its entity.
TEST_F(TEntityRegistryTest, DestroyHooksAllRunBeforeRemovalLaterTypesFirst) {
    uint32_t entity = registry.Create();
    registry.Emplace(entity, HookFirst{1});
    registry.Emplace(entity, HookSecond{2});
    registry.Emplace(entity, HookThird{3});
    // Type indices are shared by the whole process and given at first use. If other code had used
    // these types in another order, the expected trace would not hold, so the test stops here.
    ASSERT_LT(ComponentTypeIndex<HookFirst>(), ComponentTypeIndex<HookSecond>());
    ASSERT_LT(ComponentTypeIndex<HookSecond>(), ComponentTypeIndex<HookThird>());
    registry.SetDestroyHook<EParent>(TraceDestroy<EParent>);
    registry.SetDestroyHook<HookFirst>(TraceDestroy<HookFirst>);
    registry.SetDestroyHook<HookSecond>(TraceDestroy<HookSecond>);
    registry.SetDestroyHook<HookThird>(TraceDestroy<HookThird>);

    registry.Destroy(entity);

    // EParent comes last because its index is lower than the three others. The names are built
    // from typeid, as in the hook, so the comparison doesn't depend on how the compiler spells
    // them.
    std::vector<std::string> expected = {
        std::string(typeid(HookThird).name()) + " saw all",
        std::string(typeid(HookSecond).name()) + " saw all",
        std::string(typeid(HookFirst).name()) + " saw all",
        std::string(typeid(EParent).name()) + " saw all",
    };
    EXPECT_EQ(g_trace, expected);
    EXPECT_EQ(registry.Find<HookFirst>(entity), nullptr);
    EXPECT_EQ(registry.Find<HookThird>(entity), nullptr);
    EXPECT_EQ(registry.Find<EParent>(entity), nullptr);
    // The id is released as well, so it is the next one handed out.
    EXPECT_EQ(registry.Create(), entity);
}

void TraceConstruct(uint32_t entity) {
    g_trace.push_back("construct " + std::to_string(entity));
}
void TraceHealthDestroy(uint32_t entity) {
    g_trace.push_back("destroy " + std::to_string(entity));
}

TEST_F(TEntityRegistryTest, ConstructHookRunsOnAddingNotOnReplacing) {
    registry.SetConstructHook<TestHealth>(TraceConstruct);
    uint32_t entity = registry.Create();
    ASSERT_NE(registry.Emplace(entity, TestHealth{5}), nullptr);
    // On an entity that already has the component, the registry's Emplace overwrites the record
    // and returns it, whereas the pool's own Emplace returns null for an id it holds. The size
    // stays 1 and no second construct line appears.
    TestHealth* replaced = registry.Emplace(entity, TestHealth{8});
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->points, 8);
    EXPECT_EQ(registry.Assure<TestHealth>()->Size(), 1u);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"construct " + std::to_string(entity)}));
}

// Create takes its quick way only while EParent has no construct hook. The
// first entity gives the masks and the pool room, so that the quick way is
// open to the others.
TEST_F(TEntityRegistryTest, CreateRunsTheParentConstructHookWhileOneIsSet) {
    registry.Destroy(registry.Create());
    registry.SetConstructHook<EParent>(TraceConstruct);
    const uint32_t hooked = registry.Create();
    // A null hook switches the call off again. The entity made after this must leave no trace line
    // but still get its parent record, whichever way Create takes.
    registry.SetConstructHook<EParent>(nullptr);
    const uint32_t plain = registry.Create();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"construct " + std::to_string(hooked)}));
    EXPECT_NE(registry.Find<EParent>(hooked), nullptr);
    EXPECT_NE(registry.Find<EParent>(plain), nullptr);
}

TEST_F(TEntityRegistryTest, RemovingOneComponentRunsItsDestroyHookFirst) {
    registry.SetDestroyHook<TestHealth>(TraceHealthDestroy);
    uint32_t entity = registry.Create();
    registry.Emplace(entity, TestHealth{5});
    EXPECT_TRUE(registry.Remove<TestHealth>(entity));
    // Nothing is left to remove: the result is false and the hook stays silent, so the trace holds
    // a single line.
    EXPECT_FALSE(registry.Remove<TestHealth>(entity));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"destroy " + std::to_string(entity)}));
    EXPECT_NE(registry.Find<EParent>(entity), nullptr);
}

TEST_F(TEntityRegistryTest, AssuringANewTypeGrowsThePoolsAndRecordsItsName) {
    // An index without a recorded type gives null, so callers have to check the name before using
    // it.
    EXPECT_EQ(registry.GetTypeName(1000), nullptr);
    TComponentPool<TestHealth>* pool = registry.Assure<TestHealth>();
    ASSERT_NE(pool, nullptr);
    // The first Assure makes the pool and later calls return the same one.
    EXPECT_EQ(registry.Assure<TestHealth>(), pool);
    ASSERT_NE(registry.GetTypeName(ComponentTypeIndex<TestHealth>()), nullptr);
    // The expected text follows the Itanium C++ ABI, used by GCC and Clang, which writes the
    // length before the name: TestHealth has 10 letters, EParent has 7. A type inside a namespace
    // would get a longer name.
    EXPECT_STREQ(registry.GetTypeName(ComponentTypeIndex<TestHealth>()), "10TestHealth");
    // Create needs the EParent pool, so that type's name gets recorded without an explicit Assure.
    registry.Create();
    EXPECT_STREQ(registry.GetTypeName(ComponentTypeIndex<EParent>()), "7EParent");
}

TEST_F(TEntityRegistryTest, IdsAboveTwentyBitsAreRefusedWithALogLine) {
    uint32_t entity = registry.Create();
    registry.Emplace(entity, TestHealth{1});
    // entity is 0, so alias is 0x100000, or 1048576. Its low 20 bits are 0 again: code that only
    // masked the id would work on entity 0.
    const uint32_t alias = entity | 0x100000;
    LogCapture log;
    EXPECT_EQ(registry.Emplace(alias, TestHealth{2}), nullptr);
    registry.Destroy(alias);
    registry.AttachObject(alias, 0, &entity);
    EXPECT_EQ(registry.Find<TestHealth>(alias), nullptr);
    // With a masked id this would be 2, the parent record would be gone after Destroy, and
    // AttachObject would have given entity 0 an events record.
    EXPECT_EQ(registry.Find<TestHealth>(entity)->points, 1);
    EXPECT_NE(registry.Find<EParent>(entity), nullptr);
    EXPECT_EQ(registry.Find<EEvents>(entity), nullptr);
    std::string text = log.Text();
    EXPECT_NE(text.find("Entity id 1048576 refused: ids above 0xFFFFF would alias entity 0"),
              std::string::npos)
        << text;
}

TEST_F(TEntityRegistryTest, CreateRefusesOnceEveryTwentyBitIdIsInUse) {
    // The last id is itself valid, hence the <=: ids 0 to 0xFFFFF make 1048576 entities. ASSERT
    // stops at the first wrong id instead of reporting each one after it.
    for (uint32_t i = 0; i <= TEntityRegistry::kMaxEntity; ++i)
        ASSERT_EQ(registry.Create(), i);
    LogCapture log;
    EXPECT_EQ(registry.Create(), kNone);
    EXPECT_NE(log.Text().find("No entity id left"), std::string::npos);
    // One release is enough to make Create work again, and it must return exactly that id.
    registry.Destroy(77);
    EXPECT_EQ(registry.Create(), 77u);
}

TEST_F(TEntityRegistryTest, IdsThatDoNotExistAreNotGivenComponentsOrReleased) {
    uint32_t live = registry.Create();
    uint32_t gone = registry.Create();
    registry.Destroy(gone);
    LogCapture log;
    EXPECT_EQ(registry.Emplace(gone, TestHealth{1}), nullptr);
    // Never handed out: releasing it would give it out twice later.
    registry.Destroy(40);
    registry.Destroy(kNone);
    // gone is the only id on the stack, so it comes first and the unused 2 follows. Had 40 or
    // kNone been stacked, one of them would come out here.
    EXPECT_EQ(registry.Create(), gone);
    EXPECT_EQ(registry.Create(), 2u);
    EXPECT_NE(log.Text().find("Entity 40 refused: it does not exist"), std::string::npos);
    // The id is in use again by now; a component left by the refused Emplace would show up on its
    // new owner.
    EXPECT_EQ(registry.Find<TestHealth>(gone), nullptr);
    EXPECT_NE(registry.Find<EParent>(live), nullptr);
}

// Two runtime classes and an event kind of the test's own.
struct Walker {
    std::string name;
};
struct Talker {
    std::string name;
};
// An event kind is a type that names its handler's signature: the attached object first, then the
// arguments that SendEvent passes on.
struct TestPokeEvent {
    using Handler = void (*)(void* object, int strength);
};

// The cast is valid only if the object was attached under the same class index as this handler.
// Nothing at run time checks the void pointer.
void WalkerUpdate(void* object, float seconds) {
    g_trace.push_back("walker " + static_cast<Walker*>(object)->name + " " + std::to_string(seconds));
}
void TalkerUpdate(void* object, float seconds) {
    g_trace.push_back("talker " + static_cast<Talker*>(object)->name + " " + std::to_string(seconds));
}
void TalkerPoke(void* object, int strength) {
    g_trace.push_back("poke " + static_cast<Talker*>(object)->name + " " + std::to_string(strength));
}

TEST_F(TEntityRegistryTest, EventsReachAttachedObjectsNewestFirst) {
    registry.SetComponentPointer<TFrameUpdateEvent>(ClassIndex<Walker>(), WalkerUpdate);
    registry.SetComponentPointer<TFrameUpdateEvent>(ClassIndex<Talker>(), TalkerUpdate);
    registry.SetComponentPointer<TestPokeEvent>(ClassIndex<Talker>(), TalkerPoke);
    // The registry is given bare addresses of these locals, so they have to outlive each SendEvent
    // that reaches them.
    Walker walker{"w"};
    Talker early{"a"};
    Talker late{"b"};
    uint32_t entity = registry.Create();
    registry.AttachObject(entity, ClassIndex<Talker>(), &early);
    registry.AttachObject(entity, ClassIndex<Walker>(), &walker);
    registry.AttachObject(entity, ClassIndex<Talker>(), &late);

    registry.SendEvent<TFrameUpdateEvent>(entity, 0.5f);
    registry.SendEvent<TestPokeEvent>(entity, 3);
    // Neither an event kind without handlers nor an entity without attached objects may add a line
    // or fail.
    registry.SendEvent<TFixedUpdateEvent>(entity);
    registry.SendEvent<TFrameUpdateEvent>(registry.Create(), 1.0f);

    // The objects were attached as a, w, b and are reached as b, w, a. The poke skips w, whose
    // class has no handler for it. std::to_string prints six decimals, so 0.5 reads 0.500000.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"talker b 0.500000", "walker w 0.500000",
                                                 "talker a 0.500000", "poke b 3", "poke a 3"}));
}

void WalkerReplaced(void* object, float) {
    g_trace.push_back("replaced " + static_cast<Walker*>(object)->name);
}

// There is one handler for each pair of event kind and class. If both were kept, a "walker w" line
// would appear beside "replaced w".
TEST_F(TEntityRegistryTest, ALaterHandlerOfTheSameKindReplacesTheEarlierOne) {
    registry.SetComponentPointer<TFrameUpdateEvent>(ClassIndex<Walker>(), WalkerUpdate);
    registry.SetComponentPointer<TFrameUpdateEvent>(ClassIndex<Walker>(), WalkerReplaced);
    Walker walker{"w"};
    uint32_t entity = registry.Create();
    registry.AttachObject(entity, ClassIndex<Walker>(), &walker);
    registry.SendEvent<TFrameUpdateEvent>(entity, 0.0f);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"replaced w"}));
}

// An object that deletes itself, and so its entity, in its own update.
struct SelfDestroyer {
    uint32_t entity;
};
// Destroy runs here while SendEvent is still walking this entity's list, so the list disappears
// under the loop that called the handler.
void SelfDestroyerUpdate(void* object, float) {
    g_trace.push_back("self");
    g_registry->Destroy(static_cast<SelfDestroyer*>(object)->entity);
}

TEST_F(TEntityRegistryTest, AHandlerThatDestroysItsEntityEndsTheDispatch) {
    registry.SetComponentPointer<TFrameUpdateEvent>(ClassIndex<SelfDestroyer>(), SelfDestroyerUpdate);
    registry.SetComponentPointer<TFrameUpdateEvent>(ClassIndex<Walker>(), WalkerUpdate);
    // Another entity's list takes the freed slot when this one leaves.
    Walker other{"other"};
    Walker older{"older"};
    uint32_t entity = registry.Create();
    SelfDestroyer destroyer{entity};
    registry.AttachObject(entity, ClassIndex<Walker>(), &older);
    // Attached last, so it runs first, with older still waiting behind it in the list.
    registry.AttachObject(entity, ClassIndex<SelfDestroyer>(), &destroyer);
    uint32_t neighbour = registry.Create();
    registry.AttachObject(neighbour, ClassIndex<Walker>(), &other);

    registry.SendEvent<TFrameUpdateEvent>(entity, 0.0f);

    // A loop that went on after the handler would reach older, or other through the neighbour's
    // list now in that slot. Only "self" may appear.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"self"}));
    EXPECT_EQ(registry.Find<EEvents>(entity), nullptr);
    ASSERT_NE(registry.Find<EEvents>(neighbour), nullptr);
    // The neighbour's record may have moved into the gap, but its list must arrive whole.
    EXPECT_EQ(registry.Find<EEvents>(neighbour)->objects.size(), 1u);
}

TEST_F(TEntityRegistryTest, ClassObjectsAreStoredPerClassAndOverwritten) {
    Walker first{"1"};
    Walker second{"2"};
    Talker talker{"t"};
    uint32_t entity = registry.Create();
    EXPECT_EQ(registry.GetClassObject(entity, ClassIndex<Walker>()), nullptr);
    registry.SetClassObject(entity, ClassIndex<Walker>(), &first);
    registry.SetClassObject(entity, ClassIndex<Talker>(), &talker);
    // A second object for the same class replaces the first and leaves the Talker entry untouched.
    registry.SetClassObject(entity, ClassIndex<Walker>(), &second);
    EXPECT_EQ(registry.GetClassObject(entity, ClassIndex<Walker>()), &second);
    EXPECT_EQ(registry.GetClassObject(entity, ClassIndex<Talker>()), &talker);
    EXPECT_EQ(registry.GetClassObject(registry.Create(), ClassIndex<Walker>()), nullptr);
    registry.Destroy(entity);
    EXPECT_EQ(registry.GetClassObject(entity, ClassIndex<Walker>()), nullptr);
}

// This registry is shared by the process and keeps its state between tests, so only its identity
// and the presence of the events type are checked.
TEST(TEntityRegistryGlobalTest, TheGlobalRegistryIsOneObjectWithItsEventsPool) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    EXPECT_EQ(&registry, &TEntityRegistry::Get());
    EXPECT_NE(registry.GetTypeName(ComponentTypeIndex<EEvents>()), nullptr);
}

} // namespace
