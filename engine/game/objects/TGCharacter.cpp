#include "game/objects/TGCharacter.h"

#include "game/entities/TEntityRegistry.h"

TGCharacter::TGCharacter(const TTesObjRef& character, const TTesObjRef& scene)
    : m_character(character), m_scene(scene), m_entity(TEntityRegistry::Get().Create()) {}

TGCharacter::~TGCharacter() {
    TEntityRegistry::Get().Destroy(m_entity);
}

void TGCharacter::SetScene(const TTesObjRef& scene, const wxPoint& position, int32_t direction) {
    m_scene = scene;
    m_position = position;
    m_direction = direction;
}
