#include "game/entities/TEntityRegistry.h"

#include "platform/Log.h"

#include <algorithm>

TEntityRegistry& TEntityRegistry::Get() {
    static TEntityRegistry registry;
    return registry;
}

TEntityRegistry::TEntityRegistry() {
    Assure<EEvents>();
}

TEntityRegistry::~TEntityRegistry() = default;

uint32_t TEntityRegistry::Create() {
    uint32_t entity;
    if (!m_freeIds.Empty()) {
        entity = m_freeIds.Pop();
    } else if (m_nextId <= kMaxEntity) {
        entity = m_nextId++;
    } else {
        if (GetLogLevel() >= 0) Log(0, L"No entity id left: all %u ids are in use", kMaxEntity + 1);
        return kNoEntity;
    }
    EParent parent;
    if (m_createParent != kNoEntity) {
        parent.parent = static_cast<int32_t>(m_createParent);
        parent.depth = m_createDepth;
    }
    Emplace<EParent>(entity, parent);
    return entity;
}

void TEntityRegistry::Destroy(uint32_t entity) {
    if (entity == kNoEntity) return;
    if (entity >= m_nextId) {
        RefuseEntity(entity);
        return;
    }
    // A hook may add pools, so the vector is indexed afresh each step.
    for (size_t i = m_pools.size(); i-- > 0;)
        if (m_pools[i] && m_pools[i]->Contains(entity))
            RunHook(m_destroyHooks, static_cast<uint32_t>(i), entity);
    for (size_t i = m_pools.size(); i-- > 0;)
        if (m_pools[i]) m_pools[i]->Remove(entity);
    m_freeIds.Insert(entity);
}

bool TEntityRegistry::SetCreateContext(uint32_t parent) {
    if (parent == kNoEntity) {
        m_createParent = kNoEntity;
        m_createDepth = 0;
        return true;
    }
    const EParent* record = Find<EParent>(parent);
    if (record == nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"Entity %u cannot be a parent: it does not exist", parent);
        return false;
    }
    m_createParent = parent;
    m_createDepth = record->depth + 1;
    return true;
}

// Above 0xFFFFF an id would alias the entity with the same low 20 bits.
void TEntityRegistry::RefuseEntity(uint32_t entity) const {
    if (GetLogLevel() < 0) return;
    if (entity > kMaxEntity)
        Log(0, L"Entity id %u refused: ids above 0xFFFFF would alias entity %u", entity, entity & kMaxEntity);
    else
        Log(0, L"Entity %u refused: it does not exist", entity);
}

TSparseSet* TEntityRegistry::MakePool(uint32_t index, std::unique_ptr<TSparseSet> pool,
                                      const std::type_info& type) {
    if (index >= m_pools.size()) {
        m_pools.resize(index + 1);
        m_typeNames.resize(index + 1, nullptr);
    }
    m_pools[index] = std::move(pool);
    m_typeNames[index] = type.name();
    return m_pools[index].get();
}

const char* TEntityRegistry::GetTypeName(uint32_t typeIndex) const {
    return typeIndex < m_typeNames.size() ? m_typeNames[typeIndex] : nullptr;
}

void TEntityRegistry::SetHook(std::vector<TEntityHook>& hooks, uint32_t index, TEntityHook hook) {
    if (index >= hooks.size()) hooks.resize(index + 1, nullptr);
    hooks[index] = hook;
}

void TEntityRegistry::SetComponentPointer(uint32_t classIndex, uint32_t eventKind, TUntypedHandler handler) {
    if (classIndex >= m_handlerTables.size()) m_handlerTables.resize(classIndex + 1);
    auto& table = m_handlerTables[classIndex];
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
    if (events == nullptr) return;
    events->objects.insert(events->objects.begin(),
                           TAttachedObject{static_cast<int32_t>(classIndex), object});
}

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
