#include "game/scenes/THScene.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TObject.h"
#include "render/pictures/TPictureIO.h"

#include <algorithm>

TGScene::TGScene() : m_entity(TEntityRegistry::Get().Create()) {}

TGScene::~TGScene() {
    m_objects.clear();
    TEntityRegistry::Get().Destroy(m_entity);
}

void TGScene::SetDataObject(const TTesObjRef& scene) {
    m_objects.clear();
    m_scene = scene;
    BuildRoot();
    CreateObjects();
}

// The root is drawn like any entity, before its children: the background
// picture, white and opaque, scrolled over the view of the game's size.
void TGScene::BuildRoot() {
    TEntityRegistry& registry = TEntityRegistry::Get();
    m_background = std::make_unique<TPictureIO>(m_scene.GetSprite(xn::SceneSprite), false);
    m_background->ReadSize();
    registry.Emplace(m_entity, RSprite{m_background.get()});
    registry.Emplace(m_entity, RColor());
    registry.Emplace(m_entity, RTransform());
    registry.Emplace(m_entity, ERenderable());
    registry.Emplace(m_entity, EActive());
    registry.Emplace<TGScene*>(m_entity, this);
    const int32_t brightness = m_scene.IsEmpty() ? 100 : m_scene.GetInt(xn::SceneBrightness);
    registry.Emplace(m_entity, RBrightness{float(brightness) / 100.0f});
    RSceneScroll scroll;
    if (TTessarline* root = m_scene.GetRoot()) {
        const wxPoint& view = root->GetGameObject().GetPoint(xn::GameWindowResolution);
        scroll.viewWidth = view.x;
        scroll.viewHeight = view.y;
    }
    scroll.sceneSize = wxPoint(m_background->GetWidth(), m_background->GetHeight());
    if (RSceneScroll* existing = registry.Find<RSceneScroll>(m_entity))
        *existing = scroll;
    else
        registry.Emplace(m_entity, scroll);
}

void TGScene::CreateObjects() {
    TObjectVector objects;
    m_scene.GetLinks(xn::SceneObjects, 1, objects);
    TEntityRegistry& registry = TEntityRegistry::Get();
    registry.SetCreateContext(m_entity);
    for (const TTesObjRef& object : objects)
        if (!object.IsEmpty()) m_objects.push_back(std::make_unique<TObject>(object));
    registry.SetCreateContext(TEntityRegistry::kNoEntity);
}

int32_t TGScene::FindEntityOfObject(const TTesObjRef& object) const {
    for (const std::unique_ptr<TObject>& running : m_objects)
        if (running->GetRef() == object.GetRef()) return static_cast<int32_t>(running->GetEntity());
    return -1;
}

bool TGScene::IsMenu() const {
    return m_scene.GetBool(xn::SceneIsMenu);
}

uint32_t TGScene::GetLightmapColor(const TTesObjRef&, const wxPoint&) const {
    const int32_t brightness = m_scene.IsEmpty() ? 100 : m_scene.GetInt(xn::SceneBrightness);
    const uint32_t level = static_cast<uint32_t>(std::clamp(brightness, 0, 100) * 255 / 100);
    return level | level << 8 | level << 16;
}
