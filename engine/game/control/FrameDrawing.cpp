// One frame of the running game, in its layer order: draw hooks under the
// scene, the scene (both scenes during a blending transition) with the debug
// overlay of the console's display switches, the game
// behaviours, the physics overlay, draw hooks over the scene, the
// interfaces, the Lua text panes, the texts with the dialog or the action
// text, draw hooks on top, the cursor, the colour overlay, the consoles, then
// composition and presentation. GameShaderExclude chooses after which layer
// the scene shader's pass ends: 0 it covers everything, 1 the scene layers,
// 2 also the interfaces and panes, 3 also the top draw hooks.

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "debug/ConsoleSwitches.h"
#include "debug/SceneDebugOverlay.h"
#include "debug/TConsoleGUI.h"
#include "debug/TTextConsole.h"
#include "game/control/ActionTextPlacement.h"
#include "game/control/RendererSeam.h"
#include "game/control/TCursorControl.h"
#include "game/control/TGameControl.h"
#include "game/control/TSceneControl.h"
#include "game/entities/EntitySystems.h"
#include "game/scenes/TDialogDisplay.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/THScene.h"
#include "game/services/ControlHelpers.h"
#include "lua/LuaDrawHooks.h"
#include "lua/LuaHooks.h"
#include "lua/LuaRunners.h"
#include "lua/TextScrollPane.h"
#include "orlin/codegen/ScriptDrawFunctions.h"
#include "orlin/codegen/ScriptObjects.h"
#include "platform/TMutex.h"
#include "render/math/Matrix3.h"
#include "render/renderer/TRenderer.h"
#include "text/TFontManager.h"
#include "text/TextQueue.h"

#include <algorithm>

namespace {

// The slot's scene target: the frame is drawn there and composed onto the
// screen through the script passes.
constexpr int32_t kSceneTarget = 0;

uint32_t lastPresentTick = 0;
bool sceneDrawing = false;

} // namespace

wxPoint PlaceActionText(const TActionTextLayout& layout) {
    const wxPoint& size = layout.textSize;
    if (layout.mode == 1) {
        const int32_t x = layout.anchor.x + layout.offset.x;
        const int32_t y = layout.anchor.y + layout.offset.y;
        return wxPoint(std::min(x, layout.screenWidth - size.x), std::min(y, layout.screenHeight - size.y));
    }
    if (layout.mode == 2) return wxPoint(layout.rect.x + layout.rect.width / 2 - size.x / 2, layout.rect.y);
    return wxPoint(0, 0);
}

uint32_t LastPresentTick() {
    return lastPresentTick;
}

bool& SceneDrawingActive() {
    return sceneDrawing;
}

void TGameControl::DrawFrame(bool present) {
    // After a failed game switch nothing of the let-go game may show.
    if (m_loadFailed) return;
    if (m_videoPlaying && present) {
        UpdateVideo();
        return;
    }
    m_skipNextUpdate = false;
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    if (present) {
        RenderMutex().Lock();
        renderer->BeginFrame(false, kSceneTarget);
    }
    SceneDrawingActive() = true;
    const TTesObjRef game = m_game->GetGameObject();
    const int32_t shaderExclude = game.GetInt(xn::GameShaderExclude);
    RunDrawHooks(-1);
    Trace("Scenes");
    m_sceneControl->DrawScenes();
    DrawSceneDebugOverlay();
    Trace("BehaviourRender");
    for (size_t i = 0; i < m_gameBehaviours.size(); ++i)
        m_gameBehaviours[i]->Render();
    if (m_textConsole->showBox2dDebug || ShowPhysicsDebug()) DrawPhysicsDebug();
    RunDrawHooks(0);
    if (shaderExclude == 1) CloseSceneShaderPass();
    DrawInterfaces();
    Trace("TextPanes");
    for (TextScrollPane* pane : m_textPanes)
        if (pane->owner.IsEmpty()) pane->Draw();
    if (shaderExclude == 2) CloseSceneShaderPass();
    bool cursorDrawn = false;
    DrawTextsAndActionText(cursorDrawn);
    RunDrawHooks(1);
    if (shaderExclude == 3) CloseSceneShaderPass();
    if (!cursorDrawn) {
        Trace("Cursor");
        if (m_cursorControl->shown)
            m_cursorControl->DrawCursor();
        else
            m_cursorControl->DrawWaitCursor();
    }
    SceneDrawingActive() = false;
    const int32_t overlay = game.GetInt(xn::GameOverlayVisibility);
    if (overlay != 0) {
        Trace("Overlay");
        renderer->FillRect(TRect(0, 0, renderer->TargetWidth(), renderer->TargetHeight()),
                           static_cast<uint32_t>(game.GetInt(xn::GameOverlayColor)),
                           static_cast<float>(overlay) * 0.01f);
    }
    m_textConsole->DrawEntityLabels();
    if (m_sceneControl->IsChangeInProgress() && shaderExclude == 0) {
        Trace("Transition");
        m_sceneControl->UpdateTransition();
    } else if (present) {
        Trace("Compose");
        renderer->DrawFrame(false, shaderExclude == 0);
    }
    Trace("Consoles");
    renderer->SetupSurfaceProjection();
    FlushTextQueue();
    m_textConsole->Draw();
    m_consoleGUI->Draw();
    if (!present) return;
    Trace("Present");
    ProfilerEndZone(kProfileDrawing, -1);
    renderer->PresentFrame();
    lastPresentTick = static_cast<uint32_t>(m_ticks());
    RenderMutex().Unlock();
}

void TGameControl::RunDrawHooks(int position) {
    Trace(position < 0 ? "DrawHooksUnder" : position == 0 ? "DrawHooksOver" : "DrawHooksTop");
    // Copies: a hook may add hooks.
    const std::vector<std::string> texts = *LuaDrawHooks(position);
    for (const std::string& text : texts)
        LoadLuaScript(text.c_str(), text.c_str());
    RunScriptDrawFunctions(position);
}

// The layers drawn from now on are not covered by the scene shader.
void TGameControl::CloseSceneShaderPass() {
    Trace("CloseSceneShader");
    if (m_sceneControl->IsChangeInProgress())
        m_sceneControl->UpdateTransition();
    else
        GetRenderer()->DrawFrame(false, true);
    GetRenderer()->BeginFrame(false, kSceneTarget);
    SceneDrawingActive() = false;
}

void TGameControl::DrawTextsAndActionText(bool& cursorDrawn) {
    Trace("Texts");
    if (DrawTexts()) return;
    if (m_dialogDisplay->IsShown()) {
        m_cursorControl->shown = true;
        m_dialogDisplay->Draw();
        return;
    }
    DrawActionText(cursorDrawn);
}

void TGameControl::DrawActionText(bool& cursorDrawn) {
    const TTesObjRef game = m_game->GetGameObject();
    TActionTextLayout layout;
    layout.mode = game.GetInt(xn::GameDrawActionText);
    if (layout.mode == 0 || !m_cursorControl->shown) return;
    Trace("ActionText");
    m_fontManager->SelectFont(game.GetLink(xn::GameActionTextFont), false);
    m_cursorControl->DrawCursor();
    cursorDrawn = true;
    const wxString text = GetActionTextHook(m_objectUnderCursor);
    layout.anchor = m_cursorControl->GetTextAnchor();
    layout.offset = game.GetPoint(xn::GameActionTextOffset);
    layout.rect = game.GetRect(xn::GameActionTextRect);
    wxSize size;
    m_fontManager->MeasureText(text, size);
    layout.textSize = wxPoint(size.width, size.height);
    layout.screenWidth = m_screenWidth;
    layout.screenHeight = m_screenHeight;
    float identity[9];
    Matrix3Identity(identity);
    m_fontManager->DrawText(identity, text, 0, PlaceActionText(layout), true, 1.0f);
}

void TGameControl::DrawInterfaces() {
    const TTesObjRef game = m_game->GetGameObject();
    if (GetActiveScene()->IsMenu() && game.GetBool(xn::GameAutoHideInterfacesInMenu) && !m_videoPlaying)
        return;
    Trace("Interfaces");
    const bool hidden = game.GetBool(xn::GameHideInterfaces) || m_videoPlaying;
    for (THInterface* interface : m_interfaceList)
        if (interface->GetDataObject().GetBool(xn::InterfaceShowAlways) || !hidden) interface->Draw();
}
