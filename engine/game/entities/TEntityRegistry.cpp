/*
 * Does the registry's less frequent work: creating ids when the inline path cannot, running
 * destroy hooks, making pools, and storing event handlers and attached objects. The inline Create
 * and Destroy rely on two precomputed words, which have to be refreshed whenever a pool or hook
 * changes. An entity's mask word ties these together, telling which masked pools hold it and
 * whether it is live. Event dispatch reads an entity's attached objects one at a time and looks up
 * each handler by class and event kind.
 */
#include "game/entities/TEntityRegistry.h"

#include "platform/Log.h"

#include <algorithm>
#include <bit>

TEntityRegistry& TEntityRegistry::Get() {
    static TEntityRegistry registry;
    return registry;
}

TEntityRegistry::TEntityRegistry() {
    Assure<EEvents>();
    m_parents = Assure<EParent>();
    m_parentBit = TEntityMasks::TypeBit(ComponentTypeIndex<EParent>());
    // Must follow the assignment of m_parentBit, from which the word is built.
    UpdateCreateWord();
}

TEntityRegistry::~TEntityRegistry() = default;

namespace {

// Needs a nonzero argument. For binary 1010 there are 60 leading zeros, giving index 3.
uint32_t HighestBit(uint64_t bits) {
    return 63 - static_cast<uint32_t>(std::countl_zero(bits));
}

} // namespace

uint32_t TEntityRegistry::RefuseCreate() {
    if (GetLogLevel() >= 0) Log(0, L"No entity id left: all %u ids are in use", kMaxEntity + 1);
    return kNoEntity;
}

uint32_t TEntityRegistry::CreateSlowly() {
    uint32_t entity;
    if (!m_freeIds.Empty())
        entity = m_freeIds.Pop();
    else if (m_nextId <= kMaxEntity) [[likely]]
        entity = m_nextId++;
    else
        return RefuseCreate();
    // The word needs its place in the masks before it is indexed below.
    m_masks.Hold(entity);
    // The live bit is added rather than assigned, so bits of pools that already hold this id
    // survive. It must be set before Emplace, which refuses an entity that is not live.
    m_masks[entity] |= TEntityMasks::kLive;
    Emplace(entity, m_createRecord);
    return entity;
}

void TEntityRegistry::RefuseDestroy(uint32_t entity) const {
    // Destroying kNoEntity is allowed and stays silent; other ids that were never handed out are
    // logged.
    if (entity != kNoEntity) RefuseEntity(entity);
}

void TEntityRegistry::UpdateSlowDestroyBits() {
    // With all bits set, each Destroy takes the slow way, because Destroy adds the live bit to the
    // word it tests. The mask word cannot name pools beyond the masked types, so they must be
    // asked.
    m_slowDestroyBits = m_pools.size() > TEntityMasks::kMaskedTypes ? ~uint64_t{0} : m_destroyHooks.Bits();
}

void TEntityRegistry::UpdateCreateWord() {
    m_createWord = m_parentBit & ~m_constructHooks.Bits() ? TEntityMasks::kLive | m_parentBit : 0;
}

// Every hook runs before any pool loses the entity, highest type index
// first: the types beyond the masked ones (their pools asked one by one),
// then the masked ones the entity holds. A hook may add pools, hooks or
// components, so each step reads them afresh.
uint64_t TEntityRegistry::RunDestroyHooksAndLeaveUnmaskedPools(uint32_t entity) {
    // This pass only runs hooks; the removal waits for the last loop, so that a hook can still
    // read the entity's other components.
    for (size_t i = m_pools.size(); i-- > TEntityMasks::kMaskedTypes;)
        if (m_pools[i] && m_pools[i]->Contains(entity)) m_destroyHooks.Run(static_cast<uint32_t>(i), entity);
    uint64_t below = TEntityMasks::kLive;
    // Only bits under the last index handled remain due. With hooked types 5 and 2 held, 5 runs
    // first, below becomes 32, then 2 runs and below becomes 4. A hook that adds its own type
    // again therefore cannot repeat the loop.
    for (uint64_t due; (due = m_masks[entity] & m_destroyHooks.Bits() & (below - 1)) != 0;) {
        const uint32_t index = HighestBit(due);
        below = uint64_t{1} << index;
        m_destroyHooks[index](entity);
    }
    for (size_t i = m_pools.size(); i-- > TEntityMasks::kMaskedTypes;)
        if (m_pools[i]) m_pools[i]->Remove(entity);
    // Read again because hooks may have changed it: Destroy leaves the pools named here, and
    // releases the id only if the live bit is still set.
    return m_masks[entity];
}

bool TEntityRegistry::SetCreateContext(uint32_t parent) {
    if (parent == kNoEntity) {
        m_createRecord = EParent();
        return true;
    }
    const EParent* record = Find<EParent>(parent);
    if (record == nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"Entity %u cannot be a parent: it does not exist", parent);
        return false;
    }
    // The depth is copied now: under a parent of depth 2, new entities get depth 3 until the
    // context is set again. The key keeps its default.
    m_createRecord = EParent{static_cast<int32_t>(parent), record->depth + 1, EParent().key};
    return true;
}

// Above 0xFFFFF an id would alias the entity with the same low 20 bits.
void TEntityRegistry::RefuseEntity(uint32_t entity) const {
    if (GetLogLevel() < 0) return;
    // For example, 0x100005 has the same low 20 bits as entity 5.
    if (entity > kMaxEntity)
        Log(0, L"Entity id %u refused: ids above 0xFFFFF would alias entity %u", entity, entity & kMaxEntity);
    else
        Log(0, L"Entity %u refused: it does not exist", entity);
}

TSparseSet* TEntityRegistry::MakePool(uint32_t index, std::unique_ptr<TSparseSet> pool,
                                      const std::type_info& type) {
    if (index >= m_pools.size()) {
        // Types skipped by the resize get null entries, so both lookups have to allow for a pool
        // that is not made yet.
        m_pools.resize(index + 1);
        m_typeNames.resize(index + 1, nullptr);
    }
    // Taken before the move below empties the pointer; the pool itself stays at the same address.
    if (index < TEntityMasks::kMaskedTypes) m_maskedPools[index] = pool.get();
    m_pools[index] = std::move(pool);
    m_pools[index]->LinkMasks(&m_masks, TEntityMasks::TypeBit(index));
    m_typeNames[index] = type.name();
    // The resize may have taken the pool count past the masked types.
    UpdateSlowDestroyBits();
    return m_pools[index].get();
}

const char* TEntityRegistry::GetTypeName(uint32_t typeIndex) const {
    return typeIndex < m_typeNames.size() ? m_typeNames[typeIndex] : nullptr;
}

void TEntityHooks::Set(uint32_t index, TEntityHook hook) {
    if (index >= m_hooks.size()) m_hooks.resize(index + 1, nullptr);
    m_hooks[index] = hook;
    // A type beyond the masked ones has no bit, so this changes nothing for it and Has looks at
    // the vector entry instead.
    if (hook)
        m_bits |= TEntityMasks::TypeBit(index);
    else
        m_bits &= ~TEntityMasks::TypeBit(index);
}

void TEntityRegistry::SetComponentPointer(uint32_t classIndex, uint32_t eventKind, TUntypedHandler handler) {
    if (classIndex >= m_handlerTables.size()) m_handlerTables.resize(classIndex + 1);
    auto& table = m_handlerTables[classIndex];
    // The pool type serves here as a sparse map, with the event kind in the place of the entity
    // id.
    if (!table) table = std::make_unique<TComponentPool<TUntypedHandler>>();
    if (TUntypedHandler* existing = table->Find(eventKind))
        *existing = handler;
    else
        table->Emplace(eventKind, handler);
}

TUntypedHandler TEntityRegistry::FindHandler(uint32_t classIndex, uint32_t eventKind) {
    if (classIndex >= m_handlerTables.size() || !m_handlerTables[classIndex]) return nullptr;
    TUntypedHandler* handler = m_handlerTables[classIndex]->Find(eventKind);
    return handler ? *handler : nullptr;
}

void TEntityRegistry::AttachObject(uint32_t entity, uint32_t classIndex, void* object) {
    EEvents* events = Find<EEvents>(entity);
    if (events == nullptr) events = Emplace<EEvents>(entity, EEvents());
    // Emplace has refused an entity that does not exist, and the object is then not attached.
    if (events == nullptr) return;
    events->objects.insert(events->objects.begin(),
                           TAttachedObject{static_cast<int32_t>(classIndex), object});
}

// Copies the entry out, so the caller holds no pointer into a list that a handler may change or
// free. A missing list or an index past its end stops the dispatch.
bool TEntityRegistry::AttachedObjectAt(uint32_t entity, size_t i, TAttachedObject& attached) {
    const EEvents* events = Find<EEvents>(entity);
    if (events == nullptr || i >= events->objects.size()) return false;
    attached = events->objects[i];
    return true;
}

void TEntityRegistry::SetClassObject(uint32_t entity, uint32_t classIndex, void* object) {
    EComponents* components = Find<EComponents>(entity);
    if (components == nullptr) components = Emplace<EComponents>(entity, EComponents());
    if (components == nullptr) return;
    // Keeps one object per class: a second call replaces the pointer and does not free the earlier
    // object.
    for (TAttachedObject& stored : components->objects)
        if (stored.classIndex == static_cast<int32_t>(classIndex)) {
            stored.object = object;
            return;
        }
    components->objects.push_back(TAttachedObject{static_cast<int32_t>(classIndex), object});
}

void* TEntityRegistry::GetClassObject(uint32_t entity, uint32_t classIndex) {
    const EComponents* components = Find<EComponents>(entity);
    if (components == nullptr) return nullptr;
    for (const TAttachedObject& stored : components->objects)
        if (stored.classIndex == static_cast<int32_t>(classIndex)) return stored.object;
    return nullptr;
}
