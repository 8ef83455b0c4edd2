// A button's components: a transform, a text, particles, a shader, script
// behaviours and a movie, read from ButtonComponents in the order of their
// types. Settings are game data: a component whose settings do not parse,
// hold a member of the wrong type or select an empty link is passed over
// and the others still load.

#include "game/objects/ComponentReading.h"
#include "game/objects/TButton.h"

#include "animation/particles/ParticleNode.h"
#include "data/schema/GameXmlIds.h"
#include "game/entities/ComponentBehaviours.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/ObjectConstruction.h"
#include "game/objects/ObjectScriptOperations.h"
#include "orlin/codegen/ScriptObjects.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "sound/TMoviePlayer.h"

#include <algorithm>
#include <climits>

namespace {

void LogRefused(const TTesObjRef& button, int32_t kind, const char* member) {
    if (GetLogLevel() < 0) return;
    Log(0, L"Component %d of button '%s' refused: the wrong type of member %s", kind,
        button.GetNamePath(-1).wc_str(), wxString::FromStdString(member).wc_str());
}

} // namespace

void TButton::LoadComponents() {
    TObjectVector components;
    GetLinks(xn::ButtonComponents, 0, components);
    // The sort has to be stable: components of one type keep their link order, and that order
    // decides which one counts. The first shader made stays, while a later valid text or movie
    // replaces an earlier one.
    std::stable_sort(components.begin(), components.end(), [](const TTesObjRef& a, const TTesObjRef& b) {
        return a.GetInt(xn::ComponentType) < b.GetInt(xn::ComponentType);
    });
    // False comes only from ReadMovieComponent; it ends the loop, and the components sorted after
    // that movie are not loaded.
    for (const TTesObjRef& component : components)
        if (!component.IsEmpty() && !LoadComponent(component)) return;
}

// The result tells LoadComponents whether to go on, not whether this component was loaded:
// settings that do not parse and unknown kinds return true as well.
bool TButton::LoadComponent(const TTesObjRef& component) {
    const int32_t kind = component.GetInt(xn::ComponentType);
    rapidjson::Document document;
    if (!ParseComponentSettings(component, document)) return true;
    TSettingsReader settings(document);
    TObjectVector links;
    component.GetLinks(xn::ComponentLinks, 0, links);
    bool goOn = true;
    switch (kind) {
    case TransformComponent:
        ReadTransformComponent(settings);
        break;
    case TextComponent:
        ReadTextComponent(settings, links);
        break;
    case ParticleComponent:
        AttachParticles(settings.Link("pt", links));
        break;
    case ShaderComponent:
        AttachShader(settings, links);
        break;
    case BehaviourComponent:
        AttachBehaviourComponent(component);
        break;
    case MovieComponent:
        goOn = ReadMovieComponent(settings, links);
        break;
    default:
        return true;
    }
    // The reader notes a member of the wrong type in wrong while the cases above run. The
    // transform, text, shader and movie methods test it before they change the button, and the
    // message is written here in one place.
    if (settings.wrong != nullptr) LogRefused(*this, kind, settings.wrong);
    return goOn;
}

// The editor writes the scale as "scx" and "scy"; "sc" scales both.
void TButton::ReadTransformComponent(TSettingsReader& settings) {
    // All members are read into locals before the first one is applied, so a single wrong member
    // leaves the whole transform of the button untouched.
    const wxPoint position = settings.Point("pos");
    const float rotation = float(settings.Number("rot"));
    const bool scaled = settings.Has("sc"), scaledX = settings.Has("scx"), scaledY = settings.Has("scy");
    const float scale = float(settings.Number("sc")), scaleX = float(settings.Number("scx")),
                scaleY = float(settings.Number("scy"));
    if (settings.wrong != nullptr) return;
    SetPoint(xn::ButtonOffset, position, kSetChanged);
    SetPoint(xn::ButtonRotationCenter, wxPoint(0, 0), kSetChanged);
    SetFloat(xn::ButtonRotation, rotation, kSetChanged);
    // Offset and rotation are written in any case, but a scale only when its member is present; an
    // absent one leaves the button's own scale alone.
    if (scaled) SetFloat(xn::ButtonScale, scale, kSetChanged);
    if (scaledX) SetFloat(xn::ButtonScaleX, scaleX, kSetChanged);
    if (scaledY) SetFloat(xn::ButtonScaleY, scaleY, kSetChanged);
}

void TButton::ReadTextComponent(TSettingsReader& settings, const TObjectVector& links) {
    TComponentText text;
    text.text = settings.Link("tx", links);
    text.font = settings.Link("ft", links);
    // The number is read as a double, and converting one outside the range of int32_t is
    // undefined, so it is clamped first: 1e12 becomes 2147483647.
    text.alignment = int32_t(std::clamp(settings.Number("a"), double(INT32_MIN), double(INT32_MAX)));
    text.offset = settings.Point("off");
    text.sceneScaled = settings.Flag("r");
    // The text is put together in a local, so if a member is wrong or either link is empty, m_text
    // keeps what it had.
    if (settings.wrong != nullptr || text.text.IsEmpty() || text.font.IsEmpty()) return;
    m_text = text;
    RefreshText();
}

// The host replaces the text this button shows already.
void TButton::RefreshText() {
    TObjectHost* host = GetObjectHost();
    // Without a host nothing is shown, but m_text remains set, so a later call can still show it.
    if (m_text.text.IsEmpty() || host == nullptr) return;
    host->ShowText(m_text.text, *this, m_text.alignment, m_text.font, m_text.offset, m_text.sceneScaled);
}

void TButton::AttachParticles(const TTesObjRef& container) {
    if (container.IsEmpty()) return;
    ParticleNode* node = RunParticleSettings(container);
    if (node == nullptr) return;
    TEntityRegistry& registry = TEntityRegistry::Get();
    // The old particles are removed only once the new node exists; a container that gives no node
    // leaves them attached.
    registry.Remove<RParticles>(m_entity);
    registry.Emplace(m_entity, RParticles{node});
    // An ERenderable the entity already has is kept with its values.
    if (registry.Find<ERenderable>(m_entity) == nullptr) registry.Emplace(m_entity, ERenderable());
}

// Only the first shader component makes the button's shader.
void TButton::AttachShader(TSettingsReader& settings, const TObjectVector& links) {
    const TTesObjRef program = settings.Link("sh", links);
    // Both members are read before the test below, so a wrong type in either of them stops the
    // shader from being made.
    const rapidjson::Value& uniforms = settings.Object("U");
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (settings.wrong != nullptr || m_shader || program.IsEmpty() || graphics == nullptr) return;
    m_shader.reset(graphics->CreateShader());
    if (!LoadComponentShader(*m_shader, program, uniforms)) return;
    TEntityRegistry& registry = TEntityRegistry::Get();
    // The registry holds only a raw pointer while m_shader owns the shader, so the entry must not
    // be used once m_shader has let go of it. An existing entry is redirected instead of adding a
    // second.
    if (TShader** attached = registry.Find<TShader*>(m_entity))
        *attached = m_shader.get();
    else
        registry.Emplace<TShader*>(m_entity, m_shader.get());
}

// A movie without a file ends the button's components.
bool TButton::ReadMovieComponent(TSettingsReader& settings, const TObjectVector& links) {
    TComponentMovie movie;
    movie.path = settings.Text("m");
    // Tested before the other members are read, so m_movie stays unchanged when there is no path.
    // A wrong member in a movie that has a path loses just that movie, and loading goes on.
    if (movie.path.empty()) return false;
    movie.offset = settings.Point("o");
    movie.loop = settings.Flag("l", true);
    movie.additive = settings.Flag("a");
    // A scale of nothing would hide the video; an absent one leaves it whole.
    if (settings.Has("s")) movie.scale = float(settings.Number("s"));
    movie.link = settings.Link("b", links);
    if (settings.wrong != nullptr) return true;
    m_movie = movie;
    // On an inactive button the movie is only stored; StartMovie takes everything it needs from
    // m_movie, so it can also be called later.
    if (IsActive()) StartMovie();
    return true;
}

void TButton::StartMovie() {
    const TObjectHost* host = GetObjectHost();
    // Only a host that reports video as switched off prevents playback; with no host at all the
    // movie is still started.
    if (m_movie.path.empty() || (host != nullptr && !host->VideoPlaybackEnabled())) return;
    PlayEntityMovie(m_entity, WithoutGamePrefix(m_movie.path), MovieOptionsOf(*this, m_movie.link),
                    m_movie.additive, m_movie.loop, m_movie.offset, m_movie.scale);
}

// Awake is called only when the class has its own (the adapter knows).
void TButton::AttachBehaviourComponent(const TTesObjRef& component) {
    ButtonBehaviour* behaviour = MakeButtonComponentBehaviour(*this, component, m_entity);
    if (behaviour == nullptr) return;
    // Awake runs before the behaviour is added to the button, so the button does not yet hold it
    // during that call.
    behaviour->Awake();
    AddBehaviour(behaviour);
}
