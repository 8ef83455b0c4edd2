// The per-frame update of the running game, in its fixed order: the frame
// time, the engine events, scrolling, animations and characters, the
// cursor's look, texts, actions, sound, the texture cache, tweens and timers,
// the Lua main-loop handlers, plug-ins, store clients, the screen quake, the
// entity systems, the game behaviours and the hand-over of preloaded
// pictures. While the engine update is paused, everything that moves the
// scene stands still (scrolling, animations, characters, texts, edge
// scrolling, tweens and timers); actions, sound and the rest go on.

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/RunningActions.h"
#include "game/control/EngineEvents.h"
#include "game/control/TCursorControl.h"
#include "game/control/TGameControl.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/SceneSystems.h"
#include "game/scenes/TDialogDisplay.h"
#include "game/scenes/THScene.h"
#include "game/services/BehaviourCalls.h"
#include "game/services/ControlHelpers.h"
#include "game/services/TGameClientSDK.h"
#include "lua/LuaFrameCalls.h"
#include "lua/LuaHooks.h"
#include "lua/NetworkDownloads.h"
#include "lua/ScriptHooks.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/ScriptFrameHooks.h"
#include "orlin/codegen/ScriptObjects.h"
#include "orlin/codegen/ScriptWaits.h"
#include "render/pictures/TPicturePreloadQueue.h"
#include "render/renderer/TRenderer.h"
#include "sound/TSoundFFMPEG.h"

#include <cstdlib>

namespace {

// A profiler zone of the game logic around one named section.
class TLogicZone {
public:
    explicit TLogicZone(const char* name) { ProfilerBeginZone(kProfileGameLogic, name, -1); }
    ~TLogicZone() { ProfilerEndZone(kProfileGameLogic, -1); }
    TLogicZone(const TLogicZone&) = delete;
    TLogicZone& operator=(const TLogicZone&) = delete;
};

// From -force to force - 1; no shake on an axis without force.
int32_t QuakeShift(int32_t force) {
    return force > 0 ? std::rand() % (2 * force) - force : 0;
}

} // namespace

void TGameControl::MainLoop() {
    // Scripts and actions may switch the game; once a switch has failed
    // nothing of the game it let go may run.
    if (m_loadFailed) return;
    // Scripts' downloads progress every frame, also while the game is paused.
    Trace("PumpLuaCurlTransfers");
    PumpNetworkDownloads();
    const int32_t frameTime = TakeFrameTime();
    if (m_skipNextUpdate) return;
    Trace("TextSkipTimer");
    if (m_textSkipTimer < kTextSkipTimerLimit) m_textSkipTimer += static_cast<uint32_t>(frameTime);
    DispatchEngineEvents();
    if (m_loadFailed) return;
    if (!pauseEngineUpdate) {
        Trace("UpdateScrolling");
        UpdateScrolling(frameTime);
    }
    Trace("FrameEventReceivers");
    for (size_t i = 0; i < m_frameEventReceivers.size(); ++i)
        m_frameEventReceivers[i]->HandleEvent(kFrameEventCode, nullptr);
    {
        TLogicZone zone("Animations");
        UpdateCharacters(frameTime);
        ChooseCursorLook();
    }
    if (!pauseEngineUpdate) {
        TLogicZone zone("Texts");
        Trace("Texts");
        UpdateTexts(frameTime);
    }
    const bool cursorWasShown = m_cursorControl->shown;
    Trace("ResumeDueScripts");
    ResumeDueScripts(nullptr);
    Trace("UpdateActions");
    UpdateActions(frameTime, false);
    if (m_loadFailed) return;
    {
        TLogicZone zone("DeleteActions");
        Trace("DeleteFinishedActions");
        DeleteFinishedActions();
    }
    if (!cursorWasShown && m_cursorControl->shown) {
        Trace("UpdateHover");
        UpdateHover(m_rawMousePosition);
        ChooseCursorLook();
    }
    if (!pauseEngineUpdate) {
        Trace("EdgeScrolling");
        UpdateEdgeScrolling(frameTime);
        if (!pauseEngineUpdate) UpdateSnoopAnimations(*GetActiveScene(), frameTime);
    }
    {
        TLogicZone zone("Sound");
        Trace("Sound");
        m_sound->Update();
    }
    Trace("SweepTextureCache");
    if (TRenderer* renderer = GetRenderer()) renderer->UpdateSpriteCache();
    if (!pauseEngineUpdate) {
        TLogicZone zone("Tweens");
        Trace("Tweens");
        m_tweens.Advance(frameTime);
    }
    CallMainLoopHandlers();
    if (m_loadFailed) return;
    RunPlugins();
    RunStoreClients();
    UpdateQuake(frameTime);
    Trace("EntitySystems");
    UpdateSceneEntities(frameTime, &m_quakeOffset);
    UpdateGameBehaviours(frameTime);
    HandOverPictures();
}

// Measured from the previous frame's start; a stall counts as a short frame
// so that nothing jumps after it. The skipped update of the frame after the
// intro still takes the reading, so the next delta is small.
int32_t TGameControl::TakeFrameTime() {
    Trace("FrameTime");
    const uint64_t now = m_ticks();
    if (!m_frameStarted) {
        m_frameStartTick = now;
        m_frameStarted = true;
    }
    const uint64_t delta = now - m_frameStartTick;
    m_frameStartTick = m_ticks();
    return delta < static_cast<uint64_t>(kStallDelta) ? static_cast<int32_t>(delta) : kStallFrameTime;
}

void TGameControl::DispatchEngineEvents() {
    Trace("EngineEvents");
    DrainEngineEvents(
        [this](const std::string& name, const std::string& payload) { EngineEventHandler(name, payload); });
}

void TGameControl::UpdateCharacters(int32_t frameTime) {
    if (pauseEngineUpdate) return;
    Trace("Animations");
    UpdateAnimations(frameTime);
    // An animation's end may have paused the update.
    if (pauseEngineUpdate || GetActiveScene()->IsMenu()) return;
    Trace("Characters");
    for (size_t i = 0; i < m_characters.size(); ++i)
        m_characters[i]->Update(frameTime);
}

void TGameControl::ChooseCursorLook() {
    Trace("CursorLook");
    const bool active = m_dialogDisplay->IsShown() ? m_dialogDisplay->HasActiveOption()
                                                   : IsObjectUnderCursorInteractive(m_objectUnderCursor);
    if (active)
        m_cursorControl->SetActive();
    else
        m_cursorControl->SetInactive();
}

void TGameControl::CallMainLoopHandlers() {
    if (pauseMainLoops) return;
    // The compiled scripts' handlers of Tes.MainLoop, each under its own guard.
    RunScriptMainLoop();
    if (m_luaHandlers.mainLoop.empty()) return;
    Trace("MainLoopHandlers");
    CallEachName(m_luaHandlers.mainLoop, [](const std::string& name) {
        ResetLuaStack();
        SetScriptErrorContext(L"MainLoop");
        CallLuaHook(name.c_str(), {}, {});
        return false;
    });
}

void TGameControl::RunPlugins() {
    Trace("Plugins");
    for (size_t i = 0; i < m_plugins.size(); ++i)
        m_plugins[i]->OnFrame();
}

void TGameControl::RunStoreClients() {
    Trace("StoreClients");
    if (m_gameClients->steam.IsInitialized()) m_gameClients->steam.RunFrame();
    if (m_gameClients->galaxy.IsInitialized()) m_gameClients->galaxy.ProcessData();
}

void TGameControl::UpdateQuake(int32_t frameTime) {
    Trace("Quake");
    const TTesObjRef game = m_game->GetGameObject();
    if (!game.GetBool(xn::GameQuake)) {
        m_quakeOffset = wxPoint(0, 0);
        return;
    }
    m_quakeTimer += frameTime;
    if (m_quakeTimer <= game.GetInt(xn::GameQuakeSpeed)) return;
    m_quakeOffset =
        wxPoint(QuakeShift(game.GetInt(xn::GameQuakeForceX)), QuakeShift(game.GetInt(xn::GameQuakeForceY)));
    m_quakeTimer = 0;
}

void TGameControl::UpdateGameBehaviours(int32_t frameTime) {
    Trace("GameBehaviours");
    const float seconds = static_cast<float>(frameTime) / 1000.0f;
    // One script guard for the round: a failing Update ends its own call.
    CallEachBehaviourThrough(&RunGuardedWalk, m_gameBehaviours,
                             [seconds](GameBehaviour& behaviour) { behaviour.Update(seconds); });
}

// Textures for decoded pictures, as many as fit in the frame's budget; the
// rest wait for the next frame.
void TGameControl::HandOverPictures() {
    Trace("PictureHandOver");
    TRenderer* renderer = GetRenderer();
    TPicturePreloadQueue* queue = renderer != nullptr ? renderer->PictureRegistry() : nullptr;
    if (queue != nullptr) queue->CreateDecodedTextures(m_frameStartTick, [this] { return m_ticks(); });
}
