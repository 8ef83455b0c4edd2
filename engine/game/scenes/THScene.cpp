#include "game/scenes/THScene.h"

#include "data/schema/GameXmlIds.h"
#include "game/entities/TEntityRegistry.h"

#include <algorithm>

TGScene::TGScene() : m_entity(TEntityRegistry::Get().Create()) {}

TGScene::~TGScene() {
    TEntityRegistry::Get().Destroy(m_entity);
}

bool TGScene::IsMenu() const {
    return m_scene.GetBool(xn::SceneIsMenu);
}

uint32_t TGScene::GetLightmapColor(const TTesObjRef&, const wxPoint&) const {
    const int32_t brightness = m_scene.IsEmpty() ? 100 : m_scene.GetInt(xn::SceneBrightness);
    const uint32_t level = static_cast<uint32_t>(std::clamp(brightness, 0, 100) * 255 / 100);
    return level | level << 8 | level << 16;
}
