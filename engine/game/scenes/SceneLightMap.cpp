// The scene's light map: a picture over the scene whose pixel colours tint
// the characters and marked objects standing on them. Its pixels stay in
// main memory, read on the processor for each drawn entity. A script that
// sets a fade before it changes the map makes the former map cross-fade
// into the new one; the fade steps by the clock, at most 50 ms a frame, so
// that a long frame does not swallow it.

#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/scenes/THScene.h"
#include "game/services/TGameState.h"
#include "lua/ScriptHooks.h"
#include "lua/TScriptValue.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"

#include <algorithm>

namespace {

constexpr int32_t kLongestFadeStep = 50;

// The last tick of a fade step, shared by all scenes; -1 before the first.
int64_t lastFadeTick = -1;
std::string lightmapCallback;

// The game's frame clock when a game runs (tests set their own), else the
// platform's.
int64_t NowMs() {
    const TGameState* state = GetGameState();
    return int64_t(state != nullptr ? state->GetTicks() : GetTicksMs());
}

// The pixel of the picture at a scene point, the scale applied and the
// point kept inside the picture.
uint32_t SampleAt(const TPictureIO& picture, float scaleX, float scaleY, const wxPoint& point, float brightness) {
    const int32_t width = std::max(picture.GetPixelWidth(), 1), height = std::max(picture.GetPixelHeight(), 1);
    const int32_t x = std::clamp(int32_t(float(point.x) * scaleX), 0, width - 1);
    const int32_t y = std::clamp(int32_t(float(point.y) * scaleY), 0, height - 1);
    return picture.GetPixel(wxPoint(x, y), brightness);
}

// Each channel from one colour toward the other by t.
uint32_t BlendChannels(uint32_t from, uint32_t to, float t) {
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const float a = float((from >> shift) & 0xff), b = float((to >> shift) & 0xff);
        result |= (uint32_t(a + (b - a) * t) & 0xff) << shift;
    }
    return result;
}

uint32_t Channel(float value) {
    return uint32_t(int32_t(value * 255.0f)) & 0xff;
}

// The callback may change the colour: it takes the object and the three
// channels (0 to 1) and answers three.
uint32_t AskCallback(const TTesObjRef& object, uint32_t colour) {
    if (lightmapCallback.empty()) return colour;
    TScriptValue owner, red, green, blue;
    owner.SetObject(object);
    red.SetFloat(double(colour & 0xff) / 255.0);
    green.SetFloat(double((colour >> 8) & 0xff) / 255.0);
    blue.SetFloat(double((colour >> 16) & 0xff) / 255.0);
    const TScriptValue* arguments[] = {&owner, &red, &green, &blue};
    TScriptValue r, g, b;
    r.SetFloat(0.0);
    g.SetFloat(0.0);
    b.SetFloat(0.0);
    // Results arrive last first.
    TScriptValue* results[] = {&b, &g, &r};
    if (!CallLuaHook(lightmapCallback.c_str(), arguments, results)) return colour;
    return Channel(r.GetFloat()) | Channel(g.GetFloat()) << 8 | Channel(b.GetFloat()) << 16;
}

} // namespace

void SetLightmapCallbackName(const std::string& name) {
    lightmapCallback = name;
}

void TGScene::SetLightMapFade(int32_t milliseconds) {
    m_lightMapFadeDuration = milliseconds;
    m_lightMapFadeElapsed = 0;
}

bool TGScene::HasLightMap() const {
    return m_lightMap != nullptr && !m_lightMap->IsPathEmpty();
}

void TGScene::LoadLightMap() {
    TRenderer* renderer = GetRenderer();
    if (m_lightMapFadeDuration < 1 || !HasLightMap()) {
        m_lightMap = std::make_unique<TPictureIO>();
        m_lightMapFadeDuration = 0;
        m_lightMapFadeElapsed = 0;
    } else {
        m_previousLightMap = std::move(m_lightMap);
        m_previousLightMapScaleX = m_lightMapScaleX;
        m_previousLightMapScaleY = m_lightMapScaleY;
        m_lightMap = std::make_unique<TPictureIO>();
        if (renderer != nullptr) renderer->SwapLightMapBuffers();
    }
    wxString path = m_scene.GetPathWx(xn::SceneLightMap);
    if (path.IsEmpty()) {
        m_lightMap.reset();
        return;
    }
    NormalizePath(path);
    m_lightMap->SetPath(TUtf8String::FromWx(path));
    m_lightMap->ReadSize();
    const int64_t bytes = PictureByteSize(m_lightMap->GetWidth(), m_lightMap->GetHeight(), 4);
    if (renderer != nullptr && bytes > 0) m_lightMap->SetPixelData(&renderer->EnsureLightMapBuffer(bytes));
    // Mode 2: pixels only, no texture; they are read, never drawn.
    if (!m_lightMap->LoadFile(path, 2)) {
        if (GetLogLevel() >= 1)
            Log(1, L"Light map '%s' of scene '%s' could not be loaded", path.wc_str(),
                m_scene.GetName().ToWx().wc_str());
        m_lightMap.reset();
        m_previousLightMap.reset();
        return;
    }
    float width = float(m_background ? m_background->GetWidth() : 0);
    float height = float(m_background ? m_background->GetHeight() : 0);
    if (width <= 0.0f || height <= 0.0f) {
        const TTessarline* root = m_scene.GetRoot();
        const wxPoint window = root != nullptr ? root->GetGameObject().GetPoint(xn::GameWindowResolution) : wxPoint();
        if (width <= 0.0f) width = float(window.x);
        if (height <= 0.0f) height = float(window.y);
    }
    m_lightMapScaleX = width > 0.0f ? float(m_lightMap->GetPixelWidth()) / width : 1.0f;
    m_lightMapScaleY = height > 0.0f ? float(m_lightMap->GetPixelHeight()) / height : 1.0f;
}

void TGScene::StepLightMapFade() {
    if (m_lightMapFadeDuration <= 0) return;
    const int64_t now = NowMs();
    const int64_t step = lastFadeTick == -1 ? 0 : std::min<int64_t>(now - lastFadeTick, kLongestFadeStep);
    lastFadeTick = now;
    m_lightMapFadeElapsed += int32_t(std::max<int64_t>(step, 0));
    if (m_lightMapFadeElapsed <= m_lightMapFadeDuration) return;
    m_lightMapFadeDuration = 0;
    m_lightMapFadeElapsed = 0;
    if (m_previousLightMap) m_previousLightMap->ReleaseTexture();
    m_previousLightMap.reset();
    m_previousLightMapScaleX = m_previousLightMapScaleY = 0.0f;
    lastFadeTick = -1;
}

void TGScene::UpdateLightMapAndDrawSavegames(const float* transform) {
    StepLightMapFade();
    DrawSavegamePreviews(transform);
}

uint32_t TGScene::GetLightColorAt(const TTesObjRef& object, const wxPoint& point) const {
    const RBrightness* record = TEntityRegistry::Get().Find<RBrightness>(m_entity);
    const float brightness = record != nullptr ? record->value : 1.0f;
    if (!HasLightMap()) {
        const uint32_t level = uint32_t(int32_t(255.0f * brightness)) & 0xff;
        return level | level << 8 | level << 16;
    }
    uint32_t colour = SampleAt(*m_lightMap, m_lightMapScaleX, m_lightMapScaleY, point, brightness);
    if (m_lightMapFadeDuration != 0 && m_previousLightMap && !m_previousLightMap->IsPathEmpty()) {
        const uint32_t previous =
            SampleAt(*m_previousLightMap, m_previousLightMapScaleX, m_previousLightMapScaleY, point, brightness);
        colour = BlendChannels(previous, colour, float(m_lightMapFadeElapsed) / float(m_lightMapFadeDuration));
    }
    return AskCallback(object, colour);
}
