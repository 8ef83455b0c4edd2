#pragma once

// Entities of the one registry made for a test and destroyed with it, so
// the systems' walks over the global pools see only this test's entities.

#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"

#include <vector>

class EntityScope {
public:
    ~EntityScope() {
        for (auto it = m_entities.rbegin(); it != m_entities.rend(); ++it)
            TEntityRegistry::Get().Destroy(*it);
    }
    // A root (parent -1) or a child of parent, with a key.
    uint32_t Make(int64_t parent = -1, float key = -1.0f) {
        TEntityRegistry& registry = TEntityRegistry::Get();
        registry.SetCreateContext(parent < 0 ? TEntityRegistry::kNoEntity : uint32_t(parent));
        const uint32_t entity = registry.Create();
        registry.SetCreateContext(TEntityRegistry::kNoEntity);
        registry.Find<EParent>(entity)->key = key;
        m_entities.push_back(entity);
        return entity;
    }
    template <class T> T* Add(uint32_t entity, T record = T()) { return TEntityRegistry::Get().Emplace(entity, record); }
    template <class T> T* Find(uint32_t entity) { return TEntityRegistry::Get().Find<T>(entity); }

private:
    std::vector<uint32_t> m_entities;
};
