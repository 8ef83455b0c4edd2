#include "game/scenes/THScene.h"

#include "data/schema/GameXmlIds.h"
#include "game/entities/TEntityRegistry.h"

TGScene::TGScene() : m_entity(TEntityRegistry::Get().Create()) {}

TGScene::~TGScene() {
    TEntityRegistry::Get().Destroy(m_entity);
}

bool TGScene::IsMenu() const {
    return m_scene.GetBool(xn::SceneIsMenu);
}
