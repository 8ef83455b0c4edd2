/*
 * Takes in requests for a change of scene, answers questions about the active scene and draws the
 * scenes of a frame. The request methods fill in a TSceneChangeRequest and meet in
 * QueueSceneChange, which starts work at once when no change runs. GetActiveScene depends on a
 * flag that DrawScenes raises while it draws the outgoing scene, so code called from that drawing
 * gets the scene being drawn, not the one that replaces it.
 */
#include "game/control/TSceneControl.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/TGameControl.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/scenes/SceneSystems.h"
#include "game/scenes/THScene.h"
#include "game/services/BehaviourCalls.h"
#include "orlin/codegen/ScriptObjects.h"
#include "render/renderer/TRenderer.h"

namespace {

// The direction opposite to d (degrees 0 to 359).
int32_t Opposite(int32_t direction) {
    return direction >= 180 ? direction - 180 : direction + 180;
}

// A behaviour may leave the list in its own call.
void RenderBehaviours(THScene& scene) {
    CallEachBehaviour(scene.GetBehaviours(), [](SceneBehaviour& behaviour) { behaviour.Render(); });
}

} // namespace

TSceneControl::TSceneControl(TGameControl& control)
    : m_control(control), m_currentScene(std::make_unique<THScene>()) {}

// The destructor body runs before the unique_ptr members delete the scenes, so emptying the
// character lists here keeps the scenes from finding characters they do not own.
TSceneControl::~TSceneControl() {
    // The characters on a scene belong to the game control.
    if (m_outgoingScene) m_outgoingScene->GetCharacters().clear();
    m_currentScene->GetCharacters().clear();
}

void TSceneControl::RequestSceneChange(const TTesObjRef& scene, bool withTransition, bool keepSceneMusic) {
    if (scene.IsEmpty()) return;
    TSceneChangeRequest request;
    request.withTransition = withTransition;
    request.scene = scene;
    request.keepSceneMusic = keepSceneMusic;
    QueueSceneChange(request);
}

void TSceneControl::RequestSceneChangeToObject(const TTesObjRef& character, const TTesObjRef& object,
                                               bool withTransition, int32_t direction) {
    const TTesObjRef scene = object.GetParent();
    if (scene.IsEmpty()) return;
    // An object with direction 90 gives 270, and one with 180 gives 0, so the result stays within
    // 0 to 359.
    if (direction == -1) direction = Opposite(object.GetInt(xn::ObjectDirection));
    RequestSceneChangeToPosition(character, scene, withTransition, object.GetPoint(xn::ObjectPosition),
                                 direction);
}

void TSceneControl::RequestSceneChangeToPosition(const TTesObjRef& character, const TTesObjRef& scene,
                                                 bool withTransition, const wxPoint& position,
                                                 int32_t direction) {
    if (scene.IsEmpty()) return;
    TSceneChangeRequest request;
    request.withTransition = withTransition;
    request.scene = scene;
    // An empty character is resolved now, not when the request's turn comes, so a later switch of
    // the current character does not alter a waiting request.
    request.character = character.IsEmpty()
                            ? m_control.GetGame()->GetGameObject().GetLink(xn::GameCurrentCharacter)
                            : character;
    request.position = position;
    request.direction = direction;
    QueueSceneChange(request);
}

void TSceneControl::QueueSceneChange(const TSceneChangeRequest& request) {
    m_queue.push_back(request);
    if (!m_changeInProgress) ProcessSceneChange();
}

THScene* TSceneControl::GetActiveScene() const {
    return m_drawingOutgoingScene && m_outgoingScene ? m_outgoingScene.get() : m_currentScene.get();
}

// The scene is the remembered non-menu one in either case; what differs is the scroll. Under a
// menu it is the remembered position, otherwise the live RSceneScroll values with any fraction cut
// off, or a default point when the entity has no such component.
void TSceneControl::GetSaveState(TTesObjRef& scene, wxPoint& scroll) const {
    scene = lastNonMenuScene;
    THScene* active = GetActiveScene();
    if (active->IsMenu()) {
        scroll = lastNonMenuScroll;
        return;
    }
    const RSceneScroll* state = TEntityRegistry::Get().Find<RSceneScroll>(active->GetEntity());
    scroll = state ? wxPoint(static_cast<int32_t>(state->x), static_cast<int32_t>(state->y)) : wxPoint();
}

void TSceneControl::SetCurrentSceneObject(const TTesObjRef& scene) {
    m_currentScene->SetDataObject(scene);
}

TTesObjRef TSceneControl::GetActiveSceneObject() const {
    const THScene* scene = GetActiveScene();
    return scene != nullptr ? scene->GetDataObject() : TTesObjRef();
}

int32_t TSceneControl::GetActiveSceneEntity() const {
    const THScene* scene = GetActiveScene();
    return scene != nullptr ? int32_t(scene->GetEntity()) : -1;
}

// False means that there was no active scene; true does not tell whether the scene carried out the
// move.
bool TSceneControl::MoveCharacterToScene(TGCharacter& character, const wxPoint& position, int32_t direction,
                                         const TTesObjRef& scene) {
    THScene* active = GetActiveScene();
    if (active == nullptr) return false;
    active->MoveCharacterToScene(character, position, direction, scene);
    return true;
}

void TSceneControl::DrawScenes() {
    if (m_keepOutgoingScene) {
        GetRenderer()->BeginFrame(false, 1);
        // The flag must cover both the entities and the behaviours of the outgoing scene, since
        // either may ask for the active scene, and must be down again before the current scene is
        // drawn.
        m_drawingOutgoingScene = true;
        if (m_outgoingScene) {
            DrawSceneEntities(m_outgoingScene->GetEntity());
            RenderBehaviours(*m_outgoingScene);
        }
        m_drawingOutgoingScene = false;
        GetRenderer()->BeginFrame(false, 2);
    }
    DrawSceneEntities(m_currentScene->GetEntity());
    DrawSnoopAnimations();
    RenderBehaviours(*m_currentScene);
    if (m_keepOutgoingScene) GetRenderer()->BeginFrame(false, 0);
}
