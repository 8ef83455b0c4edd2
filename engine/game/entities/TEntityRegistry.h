#pragma once

// The one entity-component registry. Every running scene, object, button,
// item, character and interface, the cursor control and the game control own
// an entity here, and the scene systems keep their per-entity state in its
// component pools. An entity is a plain 32-bit counter value without version
// bits; pools index by its low 20 bits, so at most 1,048,576 entities exist
// at once and no id above 0xFFFFF is ever handed out or accepted. Released ids
// are reused last in, first out, which keeps the pools' sparse arrays short.
//
// Besides the pools the registry carries construct and destroy hooks per
// component type, event dispatch from an entity to the objects attached to it
// (a handler table per runtime class), and a per-entity object of each class.
// Main thread only.

#include "game/entities/EntityIndexFamilies.h"
#include "game/entities/EntityRecords.h"
#include "game/entities/TComponentPool.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

using TEntityHook = void (*)(uint32_t entity);

// Hooks by component type index. The masked types also have a bit each, so
// that the test made on every add and every destroy is one AND.
class TEntityHooks {
public:
    void Set(uint32_t index, TEntityHook hook);
    bool Has(uint32_t index) const {
        const uint64_t bit = TEntityMasks::TypeBit(index);
        return bit ? (m_bits & bit) != 0 : index < m_hooks.size() && m_hooks[index];
    }
    // The masked types that have a hook.
    uint64_t Bits() const { return m_bits; }
    // Only for an index that Has.
    TEntityHook operator[](uint32_t index) const { return m_hooks[index]; }
    void Run(uint32_t index, uint32_t entity) const {
        if (Has(index)) m_hooks[index](entity);
    }

private:
    std::vector<TEntityHook> m_hooks;
    uint64_t m_bits = 0;
};

// Handlers are stored untyped; each event kind declares its real Handler type.
using TUntypedHandler = void (*)();

class TEntityRegistry {
public:
    static constexpr uint32_t kNoEntity = 0xFFFFFFFF;
    static constexpr uint32_t kMaxEntity = TSparseSet::kIndexMask;

    static TEntityRegistry& Get();

    TEntityRegistry();
    ~TEntityRegistry();
    TEntityRegistry(const TEntityRegistry&) = delete;
    TEntityRegistry& operator=(const TEntityRegistry&) = delete;

    // A new entity with its EParent (from the create context); kNoEntity with
    // a log line when every id is in use.
    //
    // Inline for the common case: a released id or the next one that is in
    // no pool (only a pool changed directly puts a released id back into
    // one), and EParent's pool with room and no construct hook. The word is
    // then known without reading it back, and the EParent goes straight in.
    uint32_t Create() {
        const bool reuse = !m_freeIds.Empty();
        const uint32_t entity = reuse ? m_freeIds.Top() : m_nextId;
        const bool common = entity < m_masks.Size() && m_masks[entity] == 0 && m_createWord != 0 &&
                            m_parents->HasRoomFor(entity);
        if (!common) [[unlikely]]
            return CreateSlowly();
        if (reuse)
            m_freeIds.Drop();
        else
            ++m_nextId;
        m_masks[entity] = m_createWord;
        m_parents->AppendWithRoomLeavingMask(entity, m_createRecord);
        return entity;
    }
    // Runs the destroy hook of every component the entity has (highest type
    // index first) before any pool loses it, then removes it everywhere and
    // releases the id. kNoEntity is ignored; an id never handed out is
    // refused with a log line.
    //
    // Forced inline for the common case, no hook due and no pools beyond the
    // masked types: then the word read once names every pool to leave. A
    // call would cost as much as the work in a loop that empties a scene.
    [[gnu::always_inline]] void Destroy(uint32_t entity) {
        if (entity >= m_nextId) [[unlikely]]
            return RefuseDestroy(entity);
        uint64_t word = m_masks[entity];
        if ((word | TEntityMasks::kLive) & m_slowDestroyBits) [[unlikely]]
            word = RunDestroyHooksAndLeaveUnmaskedPools(entity);
        uint64_t held = word & ~TEntityMasks::kLive;
        if (held & m_parentBit) {
            m_parents->RemoveForDestroy(entity);
            held &= ~m_parentBit;
        }
        for (; held != 0; held &= held - 1)
            m_maskedPools[std::countr_zero(held)]->RemoveForDestroy(entity);
        m_masks[entity] = 0;
        // Only a live id is released, so none is handed out twice; and a live
        // id is never among the released ones.
        if (word & TEntityMasks::kLive) m_freeIds.Push(entity);
    }
    // Entities made next get this parent (kNoEntity: roots). False with a log
    // line when the parent has no EParent; the context is then unchanged.
    bool SetCreateContext(uint32_t parent);

    template <class T> TComponentPool<T>* Assure() { return Assure<T>(ComponentTypeIndex<T>()); }

    // Adds the record and then runs T's construct hook. When the entity has a
    // T already, the record is replaced in place and no hook runs. Null with
    // a log line for an entity that does not exist.
    //
    // Only the common case is here, forced inline into callers because the
    // compiler's own estimate sits at the edge of its limit: T masked, the
    // entity live and without a T, no construct hook, T's pool made and with
    // room. The rest (an unassigned index has no bit) goes out of line.
    template <class T> [[gnu::always_inline]] T* Emplace(uint32_t entity, T record) {
        const uint32_t index = ComponentTypeIndexIfAssigned<T>();
        if (index < TEntityMasks::kMaskedTypes && entity < m_masks.Size()) [[likely]] {
            const uint64_t bit = uint64_t{1} << index;
            const uint64_t word = m_masks[entity];
            const bool liveWithoutTOrHook =
                ((word | m_constructHooks.Bits()) & (TEntityMasks::kLive | bit)) == TEntityMasks::kLive;
            auto* pool = static_cast<TComponentPool<T>*>(m_maskedPools[index]);
            if (liveWithoutTOrHook && pool && pool->HasRoomFor(entity)) [[likely]] {
                m_masks[entity] = word | bit;
                return pool->AppendWithRoomLeavingMask(entity, std::move(record));
            }
        }
        return EmplaceSlowly(entity, std::move(record));
    }

    template <class T> T* Find(uint32_t entity) { return Assure<T>()->Find(entity); }

    // Runs T's destroy hook, then removes the record; false when the entity
    // has no T.
    template <class T> bool Remove(uint32_t entity) {
        TComponentPool<T>* pool = Assure<T>();
        if (!pool->Contains(entity)) return false;
        m_destroyHooks.Run(ComponentTypeIndex<T>(), entity);
        pool->Remove(entity);
        return true;
    }

    template <class T> void SetConstructHook(TEntityHook hook) {
        m_constructHooks.Set(ComponentTypeIndex<T>(), hook);
        UpdateCreateWord();
    }
    template <class T> void SetDestroyHook(TEntityHook hook) {
        m_destroyHooks.Set(ComponentTypeIndex<T>(), hook);
        UpdateSlowDestroyBits();
    }

    // The mangled name of a component type that has a pool ("7EParent"), or
    // null.
    const char* GetTypeName(uint32_t typeIndex) const;

    // Stores the handler of one event kind for one runtime class, replacing
    // an earlier one.
    void SetComponentPointer(uint32_t classIndex, uint32_t eventKind, TUntypedHandler handler);
    template <class Kind> void SetComponentPointer(uint32_t classIndex, typename Kind::Handler handler) {
        SetComponentPointer(classIndex, EventKindIndex<Kind>(), reinterpret_cast<TUntypedHandler>(handler));
    }

    // Puts the object in front of the entity's EEvents list.
    void AttachObject(uint32_t entity, uint32_t classIndex, void* object);

    // Calls, newest attached object first, the handler of Kind of each
    // attached object's class; classes without one are skipped. The list is
    // read afresh for every call, so a handler may destroy the entity: the
    // dispatch then ends.
    template <class Kind, class... Args> void SendEvent(uint32_t entity, const Args&... args) {
        const uint32_t kind = EventKindIndex<Kind>();
        TAttachedObject attached;
        for (size_t i = 0; AttachedObjectAt(entity, i, attached); ++i)
            if (TUntypedHandler handler = FindHandler(static_cast<uint32_t>(attached.classIndex), kind))
                reinterpret_cast<typename Kind::Handler>(handler)(attached.object, args...);
    }

    void SetClassObject(uint32_t entity, uint32_t classIndex, void* object);
    // Null when the entity stores no object of the class.
    void* GetClassObject(uint32_t entity, uint32_t classIndex);

private:
    bool IsAlive(uint32_t entity) const { return m_masks.Get(entity) & TEntityMasks::kLive; }
    void RefuseEntity(uint32_t entity) const;
    [[gnu::noinline]] uint32_t CreateSlowly();
    [[gnu::cold]] static uint32_t RefuseCreate();
    template <class T> [[gnu::noinline]] T* EmplaceSlowly(uint32_t entity, T record) {
        if (!IsAlive(entity)) {
            RefuseEntity(entity);
            return nullptr;
        }
        const uint32_t index = ComponentTypeIndex<T>();
        TComponentPool<T>* pool = Assure<T>(index);
        if (T* existing = pool->Find(entity)) {
            *existing = std::move(record);
            return existing;
        }
        T* added = pool->Append(entity, std::move(record));
        if (!m_constructHooks.Has(index)) return added;
        m_constructHooks[index](entity);
        // The hook may have grown the pool: find the record again.
        return pool->Find(entity);
    }
    // T's pool, T having the index given.
    template <class T> TComponentPool<T>* Assure(uint32_t index) {
        if (index < m_pools.size() && m_pools[index]) [[likely]]
            return static_cast<TComponentPool<T>*>(m_pools[index].get());
        return MakePool<T>(index);
    }
    // Out of line, so that Assure inlines into every component access.
    template <class T> [[gnu::noinline]] TComponentPool<T>* MakePool(uint32_t index) {
        return static_cast<TComponentPool<T>*>(
            MakePool(index, std::make_unique<TComponentPool<T>>(), typeid(T)));
    }
    TSparseSet* MakePool(uint32_t index, std::unique_ptr<TSparseSet> pool, const std::type_info& type);
    [[gnu::cold]] void RefuseDestroy(uint32_t entity) const;
    // Returns the entity's word as the hooks left it.
    [[gnu::noinline]] uint64_t RunDestroyHooksAndLeaveUnmaskedPools(uint32_t entity);
    void UpdateSlowDestroyBits();
    void UpdateCreateWord();
    bool AttachedObjectAt(uint32_t entity, size_t i, TAttachedObject& attached);
    TUntypedHandler FindHandler(uint32_t classIndex, uint32_t eventKind);

    FreeIdSet m_freeIds;
    uint32_t m_nextId = 0;
    // Which pools hold each id, and whether it is live.
    TEntityMasks m_masks;
    std::vector<std::unique_ptr<TSparseSet>> m_pools;
    // The pools of the masked types again (null until made), in the registry
    // itself: the hot paths reach a pool by its bit with one load, not
    // through the vector's buffer first.
    std::array<TSparseSet*, TEntityMasks::kMaskedTypes> m_maskedPools{};
    std::vector<const char*> m_typeNames;
    // Row per class: event kind index -> handler.
    std::vector<std::unique_ptr<TComponentPool<TUntypedHandler>>> m_handlerTables;
    TEntityHooks m_destroyHooks;
    // An entity whose word (with the live bit set) meets these goes the slow
    // way through Destroy: the masked types with a destroy hook, or every
    // bit once a pool beyond the masked types exists.
    uint64_t m_slowDestroyBits = 0;
    TEntityHooks m_constructHooks;
    // The EParent that entities made next get, its pool and its bit.
    EParent m_createRecord;
    TComponentPool<EParent>* m_parents;
    uint64_t m_parentBit;
    // The word of an entity that Create makes the common way, live with its
    // EParent; 0 while EParent has a construct hook or no bit, which sends
    // every Create the slow way. One test then stands for both.
    uint64_t m_createWord = 0;
};
