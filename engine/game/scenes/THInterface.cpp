#include "game/scenes/THInterface.h"

#include "game/entities/TEntityRegistry.h"

TGInterface::TGInterface(const TTesObjRef& interface)
    : m_interface(interface), m_entity(TEntityRegistry::Get().Create()) {}

TGInterface::~TGInterface() {
    TEntityRegistry::Get().Destroy(m_entity);
}
