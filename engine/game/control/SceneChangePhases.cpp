// The phases of one scene change, for the first request of the queue, by the
// game's GameFadeEffect (e) and GameFadeDelay (d):
//   e = 0, or a request without transition: exchange and finish at once;
//   1: exchange at once, fade in (kind 1) over d;
//   2: fade out (kind 2) over d, then exchange and finish;
//   3: fade out (kind 2) over d / 2, exchange, fade in (kind 1) over d / 2;
//   7: exchange at once, both scenes drawn, fade in (kind 12) over d;
//   others: exchange at once, both scenes drawn, fade in (kind e) over d.
// The scene's particles are left to the entity systems as they grow; the
// order of the phases is fixed here.

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/TCursorControl.h"
#include "game/control/TGameControl.h"
#include "game/control/TSceneControl.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"
#include "game/scenes/TransitionCopy.h"
#include "render/renderer/TRenderer.h"
#include "sound/TSoundFFMPEG.h"

#include <algorithm>

namespace {

constexpr int32_t kKindFadeIn = 1;
constexpr int32_t kKindFadeOut = 2;
constexpr int32_t kKindCircleIn = 12;
constexpr int32_t kEffectCircle = 7;
// A change without transition fades the music this fast.
constexpr int32_t kQuickMusicFadeMs = 20;
constexpr int32_t kMusicStopFadeMs = 1000;

TTesObjRef Game(TGameControl& control) {
    return control.GetGame()->GetGameObject();
}

bool UsesFade(int32_t effect, const TSceneChangeRequest& request) {
    return effect != 0 && request.withTransition;
}

// How long the scene's sounds fade out before a change with transition; 0
// keeps them. The music goes on: the next scene's music decides its fate.
int32_t MusicFadeMs(int32_t effect, int32_t delay) {
    if (effect == 3 || effect == kEffectCircle) return delay / 2;
    const bool fullDelay = effect == 2 || (effect >= 5 && effect <= 10);
    return fullDelay ? delay : 0;
}

// One step of the full-screen transition, drawn into the frame at once.
void SetTransition(int32_t kind, float progress) {
    if (TRenderer* renderer = GetRenderer()) renderer->SetTransition(kind, progress);
}

// The tunnel's circle closes round GameFadeCenter and opens round
// GameFadeInCenter (-1: the screen's middle), its rim GameFadeRadius wide.
void CopyFadeCentres(const TTesObjRef& game) {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    renderer->SetFadeCenter(game.GetPoint(xn::GameFadeCenter));
    renderer->SetFadeInCenter(game.GetPoint(xn::GameFadeInCenter));
    renderer->SetFadeRadius(game.GetInt(xn::GameFadeRadius));
}

} // namespace

void TSceneControl::StartPhase(bool fadeIn) {
    m_fadeIn = fadeIn;
    m_restartPhaseClock = true;
    m_phaseStart = m_control.GetTicks();
}

void TSceneControl::ProcessSceneChange() {
    const TSceneChangeRequest request = m_queue.front();
    TTesObjRef game = Game(m_control);
    const int32_t effect = game.GetInt(xn::GameFadeEffect);
    const int32_t delay = std::max(0, game.GetInt(xn::GameFadeDelay));
    m_changeInProgress = true;
    m_control.GetCursorControl()->shown = false;
    TTesObjRef target = request.scene;
    if (!request.keepSceneMusic && target.GetBool(xn::SceneContinueMusic))
        target.SetStringUtf8(xn::SceneBackgroundMusic,
                             m_currentScene->GetDataObject().GetString(xn::SceneBackgroundMusic), kSetQuiet);
    if (!GetActiveScene()->IsMenu() && target.GetBool(xn::SceneIsMenu))
        if (TRenderer* renderer = GetRenderer()) renderer->CaptureScreen(true);
    if (!UsesFade(effect, request)) {
        m_control.GetSound()->FadeOutSounds(kQuickMusicFadeMs, 0);
        SwitchScene();
        return;
    }
    if (const int32_t fade = MusicFadeMs(effect, delay)) m_control.GetSound()->FadeOutSounds(fade, 0);
    m_phaseDuration = static_cast<uint32_t>(effect == 3 ? delay / 2 : delay);
    StartPhase(false);
    if (effect == 2 || effect == 3) return;
    if (effect != 1) m_keepOutgoingScene = true;
    SwitchScene();
}

void TSceneControl::SwitchScene() {
    const TSceneChangeRequest request = m_queue.front();
    const int32_t effect = Game(m_control).GetInt(xn::GameFadeEffect);
    m_outgoingScene = std::move(m_currentScene);
    m_currentScene = std::make_unique<THScene>();
    m_currentScene->SetDataObject(request.scene);
    m_currentScene->ListenTo(request.scene);
    m_control.ReattachBackgroundText();
    // Without notification: the reaction to GameCurrentScene would request
    // this very change again, and the queue would never empty.
    Game(m_control).SetLink(xn::GameCurrentScene, request.scene, false);
    PlaceCharacter(request);
    // Both scenes are drawn until the finish enters the new one (entering it
    // here too would start its entry actions twice); its characters stand
    // on it already.
    if (m_keepOutgoingScene)
        m_currentScene->UpdateCharacters();
    else if (m_outgoingScene)
        DropOutgoingScene();
    StartSceneMusic(effect);
    StartSceneContainers();
    if (UsesFade(effect, request) && effect != 2) {
        StartPhase(true);
        return;
    }
    FinishSceneChange();
}

void TSceneControl::FinishSceneChange() {
    if (m_outgoingScene) DropOutgoingScene();
    DestroyTransitionCopy(static_cast<uint32_t>(m_transferEntity));
    m_transferEntity = -1;
    m_keepOutgoingScene = false;
    m_currentScene->Enter();
    TTesObjRef game = Game(m_control);
    m_control.GetCursorControl()->shown = !game.GetBool(xn::GameHideCursor);
    m_changeInProgress = false;
    m_control.MarkSceneSwitched();
    m_control.ScrollToCharacter(m_control.FindCharacterOrNull(game.GetLink(xn::GameScrollCharacter)));
    m_queue.erase(m_queue.begin());
    if (!m_queue.empty()) ProcessSceneChange();
}

void TSceneControl::UpdateTransition() {
    if (!m_changeInProgress) return;
    const uint64_t now = m_control.GetTicks();
    if (m_restartPhaseClock) {
        m_phaseStart = now;
        m_restartPhaseClock = false;
    }
    const uint64_t elapsed = now - m_phaseStart;
    // A phase of no length ends in the frame after it began.
    float progress = m_phaseDuration == 0 ? (elapsed > 0 ? 1.0f : 0.0f)
                                          : static_cast<float>(elapsed) / static_cast<float>(m_phaseDuration);
    progress = std::min(progress, 1.0f);
    const int32_t effect = Game(m_control).GetInt(xn::GameFadeEffect);
    if (m_fadeIn) {
        const int32_t kind = effect == 1 || effect == 3 ? kKindFadeIn
                             : effect == kEffectCircle  ? kKindCircleIn
                                                        : effect;
        if (effect == kEffectCircle) CopyFadeCentres(Game(m_control));
        SetTransition(kind, progress);
        if (progress >= 1.0f) FinishSceneChange();
        return;
    }
    if (effect == 2 || effect == 3) SetTransition(kKindFadeOut, progress);
    if (progress >= 1.0f) SwitchScene();
}

void TSceneControl::CompleteSceneChangeNow() {
    if (!m_changeInProgress) return;
    if (!m_fadeIn) SwitchScene();
    // The exchange may have finished the change already (effect 2).
    if (m_changeInProgress) FinishSceneChange();
}

void TSceneControl::DropOutgoingScene() {
    if (m_keepOutgoingScene) m_outgoingScene->Leave();
    m_leftSceneWasMenu = m_outgoingScene->IsMenu();
    const RSceneScroll* scroll = TEntityRegistry::Get().Find<RSceneScroll>(m_outgoingScene->GetEntity());
    leftScenePosition =
        scroll ? wxPoint(static_cast<int32_t>(scroll->x), static_cast<int32_t>(scroll->y)) : wxPoint();
    m_outgoingScene->StopListening();
    if (!m_keepOutgoingScene) m_outgoingScene->Leave();
    m_outgoingScene->GetCharacters().clear();
    m_outgoingScene.reset();
}

// The outgoing scene goes on drawing a copy of the character until the
// change is over; the new scene places the character itself.
void TSceneControl::PlaceCharacter(const TSceneChangeRequest& request) {
    if (request.character.IsEmpty()) return;
    TGCharacter* character = m_control.GetCharacter(request.character);
    if (character == nullptr) return;
    m_transferEntity = static_cast<int32_t>(CopyEntityForTransition(character->GetEntity()));
    m_currentScene->MoveCharacterToScene(*character, request.position, request.direction, request.scene);
}

void TSceneControl::StartSceneMusic(int32_t effect) {
    const TTesObjRef& scene = m_currentScene->GetDataObject();
    const wxString music = scene.GetPathWx(xn::SceneBackgroundMusic);
    TSoundFFMPEG& sound = *m_control.GetSound();
    if (music.IsEmpty()) {
        sound.StopMusic(effect == 2 ? 0 : kMusicStopFadeMs);
        return;
    }
    const int32_t delay = Game(m_control).GetInt(xn::GameFadeDelay);
    sound.PlaySound(music, TTesObjRef(), static_cast<float>(scene.GetInt(xn::SceneMusicVolume)),
                    scene.GetInt(xn::SceneMusicBalance), true, 0, effect == 3 ? delay / 2 : delay, 0);
}

// The containers the scene does not name fade out; those it names and that
// play already go on.
void TSceneControl::StartSceneContainers() {
    TObjectVector containers;
    m_currentScene->GetDataObject().GetLinkObjects(xn::SceneAudioBusses, 0, containers);
    m_control.GetSound()->SetSceneContainers(containers);
}
