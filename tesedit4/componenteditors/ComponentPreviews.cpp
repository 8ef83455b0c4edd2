/*
 * Draws component records on the scene canvas. The free functions turn component values and a
 * transform into lines or rectangles without drawing, and the Draw methods pass those to the
 * renderer. Text, particles, movies, maps and shaders need heavier objects; apart from the shared
 * font manager, these are made on a record's first draw and reused, so later draws just update and
 * show them. Draw methods return quietly when the content they need is not set.
 */
#include "componenteditors/ComponentPreviews.h"

#include "animation/particles/ParticleNode.h"
#include "canvas/TGraphicsTool.h"
#include "componenteditors/ParticleSystemText.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TextLookup.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TMXRenderer.h"
#include "game/objects/ObjectScriptOperations.h"
#include "lua/LuaState.h"
#include "platform/Clock.h"
#include "platform/TFileStream.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/math/Matrix3.h"
#include "render/renderer/TRenderer.h"
#include "render/shaders/ShaderText.h"
#include "sound/TMoviePlayer.h"
#include "text/TFontManager.h"
#include "ui/toolkit/BaseContainer.h"

#include <cmath>
#include <numbers>

namespace {

constexpr uint32_t kPreviewColour = 0xFF;

void DrawLines(const std::vector<ComponentLine>& lines) {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    for (const ComponentLine& line : lines) renderer->DrawLine(line.from, line.to, kPreviewColour, 1.0f);
}

// The scissor the canvas draws under, so a movie stays inside the canvas.
void ClipToOwner(TMoviePlayer& player, IPaintBox* owner) {
    auto* component = dynamic_cast<Component*>(owner);
    // An owner that is null or not a Component fails the cast, and the player's clip rectangle is
    // then left as it was.
    BaseContainer* root = component != nullptr ? component->GetBaseContainer() : nullptr;
    if (root == nullptr) return;
    int32_t x = 0, y = 0, w = 0, h = 0;
    root->GetScissorRect(x, y, w, h);
    player.SetClipRect(x, y, w, h);
}

// The pixel stage's float uniforms named in "U" (all but "color", which the
// object's colour sets); true when the stage has a "time" to keep going.
bool ApplyUniforms(TShader& shader, const ShaderStageLayout& pixel, rapidjson::Document& settings) {
    // Settings that are not an object, and settings without "U", are filled in first, because
    // looking up a missing member with operator[] is an error in RapidJSON.
    if (!settings.IsObject()) settings.SetObject();
    if (!settings.HasMember("U"))
        settings.AddMember("U", rapidjson::Value(rapidjson::kObjectType), settings.GetAllocator());
    const rapidjson::Value& uniforms = settings["U"];
    bool animated = false;
    for (const ShaderConstant& constant : pixel.constants) {
        // Constants with more than one component are skipped, and that includes a "time" that is
        // not a single float.
        if (constant.components != 1) continue;
        if (constant.name == "time") animated = true;
        // The "time" test comes before this one, so a shader still counts as animated when "U" is
        // not an object and no uniform can be set.
        if (constant.name == "color" || !uniforms.IsObject()) continue;
        const auto value = uniforms.FindMember(constant.name.c_str());
        if (value != uniforms.MemberEnd() && value->value.IsNumber())
            shader.SetFloat(constant.name.c_str(), float(value->value.GetDouble()));
    }
    return animated;
}

} // namespace

TFontManager& PreviewFonts() {
    // One manager serves the text previews of the whole editor, so the font selected in it is
    // shared state.
    static TFontManager fonts;
    return fonts;
}

wxString WithLineBreaks(const wxString& text) {
    wxString lines = text;
    // Just this exact spelling is replaced; "<br>" or "<br />" stays in the text.
    lines.Replace(L"<br/>", L"\n");
    return lines;
}

TRectF MovieRectOnCanvas(const TMatrix3& transform, float offsetX, float offsetY, int32_t videoWidth,
                         int32_t videoHeight, float scale) {
    const Vec3 at = Matrix3TransformPoint(transform.data(), Vec3{offsetX, offsetY, 1.0f});
    // Entries 0 and 4 are the diagonal of the 3x3 matrix, which hold the scales when there is no
    // rotation. A 640 by 360 video under a scale of 2 with a component scale of 0.5 comes out at
    // 640 by 360.
    return {at.x, at.y, float(videoWidth) * transform[0] * scale, float(videoHeight) * transform[4] * scale};
}

wxPoint TransformedPoint(const TMatrix3& transform, float x, float y) {
    const Vec3 p = Matrix3TransformPoint(transform.data(), Vec3{x, y, 1.0f});
    return wxPoint(int32_t(p.x), int32_t(p.y));
}

// The offsets are added after the transform, in screen pixels, so the cross keeps its size at any
// zoom. An origin at (100, 50) gives lines from (97, 50) to (102, 50) and from (100, 47) to (100,
// 52).
std::vector<ComponentLine> TransformCross(const TMatrix3& transform) {
    const wxPoint o = TransformedPoint(transform, 0, 0);
    return {{{o.x - 3, o.y}, {o.x + 2, o.y}}, {{o.x, o.y - 3}, {o.x, o.y + 2}}};
}

std::vector<ComponentLine> EdgeLines(const std::vector<ComponentPoint>& points, const TMatrix3& transform) {
    std::vector<ComponentLine> lines;
    // Comparing i + 1 rather than size() - 1 keeps an empty list from wrapping round to a huge
    // unsigned number. Three points make two lines.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        lines.push_back({TransformedPoint(transform, float(points[i].x), float(points[i].y)),
                         TransformedPoint(transform, float(points[i + 1].x), float(points[i + 1].y))});
    return lines;
}

TRect BoxOnCanvas(const ComponentRect& box, const TMatrix3& transform) {
    const wxPoint a = TransformedPoint(transform, float(box.x), float(box.y));
    const wxPoint b = TransformedPoint(transform, float(box.x + box.w), float(box.y + box.h));
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

std::vector<ComponentLine> CircleLines(float x, float y, float radius, const TMatrix3& transform) {
    const Vec3 c = Matrix3TransformPoint(transform.data(), Vec3{x, y, 1.0f});
    const float r = radius * transform[0];
    const float step = 15.0f * std::numbers::pi_v<float> / 180.0f;
    // Point 0 lies at the centre plus r in y and point 6, at 90 degrees, at the centre plus r in
    // x. The centre keeps its fraction until the sum is cut, and 24 steps close the circle.
    const auto at = [&](int32_t i) {
        const float a = float(i) * step;
        return wxPoint(int32_t(c.x + std::sin(a) * r), int32_t(c.y + std::cos(a) * r));
    };
    std::vector<ComponentLine> lines;
    for (int32_t i = 1; i <= 24; ++i) lines.push_back({at(i - 1), at(i)});
    return lines;
}

void TransformComponent::Draw(const TMatrix3& transform) {
    DrawLines(TransformCross(transform));
}

void Box2DFixtureEdgesComponent::Draw(const TMatrix3& transform) {
    DrawLines(EdgeLines(points, transform));
}

void Box2DFixtureBoxComponent::Draw(const TMatrix3& transform) {
    if (TRenderer* renderer = GetRenderer()) renderer->DrawRectOutline(BoxOnCanvas(box, transform), kPreviewColour, 1.0f);
}

void Box2DFixtureCircleComponent::Draw(const TMatrix3& transform) {
    DrawLines(CircleLines(x, y, radius, transform));
}

ParticleComponent::ParticleComponent(const TTesObjRef& component, IPaintBox* owner)
    : ComponentRecord(component, kComponentParticle, owner) {}

// Defined here, where ParticleNode is a complete type, as a unique_ptr needs in order to destroy
// what it holds.
ParticleComponent::~ParticleComponent() = default;

// Built the way the player builds it: a container's text is never run.
void ParticleComponent::Draw(const TMatrix3& transform) {
    // A failed build leaves system empty and is tried again on the next draw. Once built, the
    // system is kept, so a later change to the container's text does not reach it.
    if (!system) system = MakeSystem();
    if (!system) return;
    system->Update();
    system->Render(transform.data(), Object(), 1.0f);
}

// Gives null without a linked container, a Lua state or settings text, or when the main system
// cannot be built. A sub system that fails is left out and the rest still play. This loop does not
// ask sub containers for subs of their own.
std::unique_ptr<ParticleNode> ParticleComponent::MakeSystem() const {
    lua_State* state = EngineLuaState();
    if (particles.IsEmpty() || state == nullptr) return nullptr;
    const TUtf8String& text = particles.GetString(xn::ParticleContainerSettings);
    if (!text.HasText()) return nullptr;
    std::unique_ptr<ParticleNode> made = BuildParticleSystem(state, text.c_str(), particles.GetName().ToWx());
    if (!made) return nullptr;
    TObjectVector subs;
    particles.GetLinks(xn::ParticleContainerSubParticles, 1, subs);
    for (const TTesObjRef& sub : subs) {
        auto child = BuildParticleSystem(state, sub.GetString(xn::ParticleContainerSettings).c_str(),
                                         sub.GetName().ToWx());
        if (child) made->children.push_back(std::move(child));
    }
    return made;
}

void TextComponent::Draw(const TMatrix3& transform) {
    if (text.IsEmpty() || font.IsEmpty()) return;
    TFontManager& fonts = PreviewFonts();
    // The font has to be selected before each DrawText, which takes no font itself, because
    // another text preview may have selected a different one in the shared manager.
    fonts.SelectFont(font, true);
    // The text is looked up on each draw, so a change of language shows without a new record. The
    // offset is cut towards zero, 10.9 to 10.
    fonts.DrawText(transform.data(), WithLineBreaks(GetTextInCurrentLanguage(text)), alignment,
                   wxPoint(int32_t(offsetX), int32_t(offsetY)), applyRotateScale, 1.0f);
}

ShaderComponent::~ShaderComponent() = default;

// Draws nothing itself; it prepares the shader instance and keeps its clock going. The instance is
// set even if the stage layouts cannot be read, so the loading is not repeated on later draws.
void ShaderComponent::Draw(const TMatrix3&) {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (!instance && !shader.IsEmpty() && graphics != nullptr) {
        instance.reset(graphics->CreateShader());
        const std::string text = DecodeShaderText(shader.GetString(xn::ShaderCompiled).c_str());
        const std::string name = shader.GetName().c_str();
        instance->LoadBinary(text, name.c_str());
        ShaderStageLayout pixel, vertex;
        // Both stages must be readable before uniforms are applied, though just the pixel stage's
        // constants are used.
        if (ReadShaderBinary(text, name, "hlsl4", "ps", pixel) &&
            ReadShaderBinary(text, name, "hlsl4", "vs", vertex))
            animated = ApplyUniforms(*instance, pixel, settings);
    }
    // Milliseconds become seconds, 1500 to 1.5. This runs after ApplyUniforms, so the clock
    // replaces a "time" value given in "U".
    if (animated && instance) instance->SetFloat("time", float(GetTicksMs()) / 1000.0f);
}

MovieComponent::MovieComponent(const TTesObjRef& component, IPaintBox* owner)
    : ComponentRecord(component, kComponentMovie, owner) {}

MovieComponent::~MovieComponent() = default;

// Looping whatever the component says: the canvas shows the movie for as
// long as it shows the object.
void MovieComponent::Draw(const TMatrix3& transform) {
    if (movie.empty()) return;
    if (!player) {
        player = std::make_unique<TMoviePlayer>();
        player->Open(wxString(movie.c_str()).ToUtf8(), MovieOptionsOf(Object(), TTesObjRef()));
    }
    // Mute, clipping, blending and position are passed on with each draw, since the editor's mute
    // flag, the canvas and the object's transform can change while the player lives on.
    player->SetMuted(GraphicsFlags().mute);
    ClipToOwner(*player, Owner());
    player->SetBlendMode(additive ? 1 : 0);
    player->SetLoop(true);
    const TRectF rect =
        MovieRectOnCanvas(transform, offsetX, offsetY, player->GetWidth(), player->GetHeight(), scale);
    player->StartInRect(rect.x, rect.y, rect.width, rect.height);
}

TMXComponent::TMXComponent(const TTesObjRef& component, IPaintBox* owner)
    : ComponentRecord(component, kComponentTMX, owner) {}

TMXComponent::~TMXComponent() = default;

void TMXComponent::Draw(const TMatrix3& transform) {
    if (file.empty()) return;
    if (!map) {
        // The map is stored before it is loaded, so a file that fails to load is not read again on
        // each draw.
        map = std::make_unique<TMXRenderer>();
        const std::string path = wxString(file.c_str()).ToUtf8();
        const size_t slash = path.find_last_of("/\\");
        // The map gets its folder with the slash kept: "maps/a.tmx" gives "maps/", and a bare file
        // name gives an empty string.
        LoadTmxMap(*map, slash == std::string::npos ? std::string() : path.substr(0, slash + 1),
                   ReadFileToString(path.c_str()));
    }
    RTransform placed;
    placed.matrix = transform;
    // Matrix3Inverse works in place, so the inverse starts as a copy of the matrix.
    placed.inverse = transform;
    Matrix3Inverse(placed.inverse.data());
    map->Draw(placed);
}
