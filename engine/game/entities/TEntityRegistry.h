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

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

using TEntityHook = void (*)(uint32_t entity);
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
    uint32_t Create();
    // Runs the destroy hook of every component the entity has (highest type
    // index first) before any pool loses it, then removes it everywhere and
    // releases the id. kNoEntity is ignored; an id never handed out is
    // refused with a log line.
    void Destroy(uint32_t entity);
    // Entities made next get this parent (kNoEntity: roots). False with a log
    // line when the parent has no EParent; the context is then unchanged.
    bool SetCreateContext(uint32_t parent);

    template <class T> TComponentPool<T>* Assure() {
        uint32_t index = ComponentTypeIndex<T>();
        if (index < m_pools.size() && m_pools[index])
            return static_cast<TComponentPool<T>*>(m_pools[index].get());
        return static_cast<TComponentPool<T>*>(
            MakePool(index, std::make_unique<TComponentPool<T>>(), typeid(T)));
    }

    // Adds the record and then runs T's construct hook. When the entity has a
    // T already, the record is replaced in place and no hook runs. Null with
    // a log line for an entity that does not exist.
    template <class T> T* Emplace(uint32_t entity, T record) {
        if (!IsAlive(entity)) {
            RefuseEntity(entity);
            return nullptr;
        }
        TComponentPool<T>* pool = Assure<T>();
        if (T* existing = pool->Find(entity)) {
            *existing = std::move(record);
            return existing;
        }
        T* added = pool->Append(entity, std::move(record));
        if (!HasHook(m_constructHooks, ComponentTypeIndex<T>())) return added;
        RunHook(m_constructHooks, ComponentTypeIndex<T>(), entity);
        // The hook may have grown the pool: find the record again.
        return pool->Find(entity);
    }

    template <class T> T* Find(uint32_t entity) { return Assure<T>()->Find(entity); }

    // Runs T's destroy hook, then removes the record; false when the entity
    // has no T.
    template <class T> bool Remove(uint32_t entity) {
        TComponentPool<T>* pool = Assure<T>();
        if (!pool->Contains(entity)) return false;
        RunHook(m_destroyHooks, ComponentTypeIndex<T>(), entity);
        pool->Remove(entity);
        return true;
    }

    template <class T> void SetConstructHook(TEntityHook hook) {
        SetHook(m_constructHooks, ComponentTypeIndex<T>(), hook);
    }
    template <class T> void SetDestroyHook(TEntityHook hook) {
        SetHook(m_destroyHooks, ComponentTypeIndex<T>(), hook);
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
    bool IsAlive(uint32_t entity) const { return entity < m_nextId && !m_freeIds.Contains(entity); }
    void RefuseEntity(uint32_t entity) const;
    TSparseSet* MakePool(uint32_t index, std::unique_ptr<TSparseSet> pool, const std::type_info& type);
    static void SetHook(std::vector<TEntityHook>& hooks, uint32_t index, TEntityHook hook);
    static bool HasHook(const std::vector<TEntityHook>& hooks, uint32_t index) {
        return index < hooks.size() && hooks[index];
    }
    static void RunHook(const std::vector<TEntityHook>& hooks, uint32_t index, uint32_t entity) {
        if (HasHook(hooks, index)) hooks[index](entity);
    }
    bool AttachedObjectAt(uint32_t entity, size_t i, TAttachedObject& attached);
    TUntypedHandler FindHandler(uint32_t classIndex, uint32_t eventKind);

    TFreeIdSet m_freeIds;
    uint32_t m_nextId = 0;
    std::vector<std::unique_ptr<TSparseSet>> m_pools;
    std::vector<const char*> m_typeNames;
    // Row per class: event kind index -> handler.
    std::vector<std::unique_ptr<TComponentPool<TUntypedHandler>>> m_handlerTables;
    std::vector<TEntityHook> m_destroyHooks;
    std::vector<TEntityHook> m_constructHooks;
    uint32_t m_createParent = kNoEntity;
    int32_t m_createDepth = 0;
};
