// The last step of building a running scene object: its component list
// (transform, physics body and fixtures, particle systems, behaviours, a
// movie, a tile map) turned into entity components. Settings come from game
// files: a component whose settings do not parse, or hold a member of the
// wrong type, is refused with a log line and the others still attach.

#include "game/objects/ComponentReading.h"
#include "game/objects/TObject.h"

#include "animation/particles/ParticleNode.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/StoreHooks.h"
#include "game/entities/ComponentSettings.h"
#include "game/entities/EPhysicsSystem.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/ObjectComponents.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/entities/TMXRenderer.h"
#include "game/objects/ObjectConstruction.h"
#include "game/objects/ObjectFixtures.h"
#include "game/objects/ObjectScriptOperations.h"
#include "lua/EngineUserdata.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "lua/ParticleBindings.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptObjects.h"
#include "platform/Log.h"
#include "platform/Clock.h"
#include "platform/TFileStream.h"
#include "platform/wxString.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/shaders/ShaderText.h"
#include "sound/TMoviePlayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

namespace {

// A script failure inside call ends the call, not the object being built.
void RunScriptGuarded(void (*call)(void* context), void* context) {
    // With no guard installed the call is made directly, and its failure is not contained here.
    if (auto guard = StoreHooks().scriptCallGuard) {
        guard(call, context);
        return;
    }
    call(context);
}

// The member name is appended to the reason; callers pass an empty string when no single member is
// to blame. Nothing is written at a log level below 0.
void LogRefused(const TTesObjRef& object, int32_t kind, const wchar_t* why, const char* member) {
    if (GetLogLevel() < 0) return;
    Log(0, L"Component %d of object '%s' refused: %s%s", kind, object.GetNamePath(-1).wc_str(), why,
        wxString::FromStdString(member).wc_str());
}

// Friction is written only when its key is present, so the definition's own default stays
// otherwise; restitution and density are overwritten either way. A member of the wrong type is
// noted in settings.wrong, which callers check before they use the record.
void ReadFixtureKeys(TSettingsReader& settings, TFixtureRecord& record) {
    record.definition.isSensor = settings.Flag("s");
    if (settings.Has("fr")) record.definition.friction = float(settings.Number("fr"));
    record.definition.restitution = float(settings.Number("r"));
    record.definition.density = float(settings.Number("d"));
}

} // namespace

// Builds a particle system by running its settings as Lua: settings of "{n=1}" become "return
// particleSystem:new({n=1})". The caller owns the node it gets. Null comes back for empty
// settings, with no Lua state, after a script error, or when the result is not a particle
// userdata.
ParticleNode* RunParticleSettings(const TTesObjRef& container) {
    const std::string settings = container.GetString(xn::ParticleContainerSettings).c_str();
    lua_State* L = EngineLuaState();
    if (settings.empty() || L == nullptr) return nullptr;
    const std::string text = "return particleSystem:new(" + settings + ")";
    ParticleNode* node = nullptr;
    // The stack height is noted here and restored at the end, so neither the result nor an error
    // message is left behind on any path.
    const int top = lua_gettop(L);
    if (luaL_loadstring(L, text.c_str()) == LUA_OK && lua_pcall(L, 0, 1, 0) == LUA_OK) {
        if (ParticleNode** held = TestEngineUserdata<ParticleNode>(L, -1, kParticleUserdata)) {
            // The userdata gives up its pointer after this, so the node no longer depends on Lua's
            // collector and has one owner.
            node = *held;
            *held = nullptr;
        }
    } else if (GetLogLevel() >= 0) {
        // The message is read before the stack is reset, while its string is still held there. An
        // error value that is not a string gives null and is logged as empty text.
        Log(0, L"Particle system of '%s' failed: %s", container.GetNamePath(-1).wc_str(),
            wxString::FromStdString(lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "").wc_str());
    }
    lua_settop(L, top);
    return node;
}

// Removes the prefix once and only at the start; a path without it is returned as it is.
std::string WithoutGamePrefix(const std::string& path) {
    return path.starts_with(kGamePathPrefix) ? path.substr(kGamePathPrefix.size()) : path;
}

// The body stays null until a body component has been attached. Fixtures that come before that are
// recorded but not created.
struct TObject::TComponentState {
    wxPoint offset;
    float rotation = 0.0f;
    b2Body* body = nullptr;
};

// Components are handled by ascending type number, whatever their order in the data, because a
// later one uses what an earlier one left in the state: a body takes the transform's offset and
// rotation, and a fixture takes the body. The stable sort keeps components of one type in list
// order.
void TObject::AttachComponents() {
    TObjectVector components;
    GetLinks(xn::ObjectComponents, 0, components);
    std::stable_sort(components.begin(), components.end(), [](const TTesObjRef& a, const TTesObjRef& b) {
        return a.GetInt(xn::ComponentType) < b.GetInt(xn::ComponentType);
    });
    TComponentState state;
    // With no transform component, a body is placed at the object's own offset with an angle of 0.
    state.offset = GetPoint(xn::ObjectOffset);
    for (const TTesObjRef& component : components)
        AttachComponent(component, state);
}

void TObject::AttachComponent(const TTesObjRef& component, TComponentState& state) {
    const int32_t kind = component.GetInt(xn::ComponentType);
    // Behaviours leave before the parse below, so the rule that settings must be a JSON object
    // does not apply to them here.
    if (kind == BehaviourComponent) {
        AttachBehaviour(component);
        return;
    }
    rapidjson::Document document;
    if (!ParseComponentSettings(component, document)) {
        LogRefused(*this, kind, L"its settings are no JSON object", "");
        return;
    }
    // The reader works on the document, which has to stay in place until the handler has finished.
    TSettingsReader settings(document);
    TObjectVector links;
    component.GetLinks(xn::ComponentLinks, 0, links);
    switch (kind) {
    case TransformComponent:
        ReadTransformComponent(settings, state);
        break;
    case TextComponent:
        ShowComponentText(settings, links);
        break;
    case ParticleComponent:
        AttachParticles(settings.Link("pt", links));
        break;
    case Box2DBodyComponent:
        AttachBody(settings, state);
        break;
    case ShaderComponent:
        AttachShader(settings, links);
        break;
    case MovieComponent:
        ReadMovieComponent(settings, links);
        break;
    case Box2DFixtureBoxComponent:
    case Box2DFixtureCircleComponent:
    case Box2DFixtureEdgesComponent:
        AddFixtureComponent(kind, settings, state);
        break;
    case TMXComponent:
        AttachTileMap(settings, state);
        break;
    default:
        // A type with no case is passed over without a log line.
        return;
    }
    // The handlers only return when they meet a wrong type; the refusal is logged once, here.
    if (settings.wrong != nullptr) LogRefused(*this, kind, L"the wrong type of member ", settings.wrong);
}

// Every member is read before the first field is written, so one of the wrong type leaves the
// object and the state as they were.
void TObject::ReadTransformComponent(TSettingsReader& settings, TComponentState& state) {
    const wxPoint position = settings.Point("pos");
    const float rotation = float(settings.Number("rot"));
    const bool scaled = settings.Has("sc"), scaledX = settings.Has("scx"), scaledY = settings.Has("scy");
    const float scale = float(settings.Number("sc")), scaleX = float(settings.Number("scx")),
                scaleY = float(settings.Number("scy"));
    if (settings.wrong != nullptr) return;
    state.offset = position;
    state.rotation = rotation;
    // These writes reach the entity through HandleEvent, which updates the transform and the
    // walk-to point.
    SetPoint(xn::ObjectOffset, position, kSetChanged);
    SetFloat(xn::ObjectRotation, rotation, kSetChanged);
    SetPoint(xn::ObjectRotationCenter, wxPoint(0, 0), kSetChanged);
    // The overall scale goes first because its event sets both axes; the single axes can then
    // override it. With sc 2 and scx 3, both become 2 and then X becomes 3.
    if (scaled) SetFloat(xn::ObjectScale, scale, kSetChanged);
    if (scaledX) SetFloat(xn::ObjectScaleX, scaleX, kSetChanged);
    if (scaledY) SetFloat(xn::ObjectScaleY, scaleY, kSetChanged);
}

void TObject::ShowComponentText(TSettingsReader& settings, const TObjectVector& links) {
    const TTesObjRef text = settings.Link("tx", links), font = settings.Link("ft", links);
    // Converting a double outside the range of int32_t is undefined, so it is clamped first: 1e12
    // becomes 2147483647.
    const auto alignment = int32_t(std::clamp(settings.Number("a"), double(INT32_MIN), double(INT32_MAX)));
    const wxPoint offset = settings.Point("off");
    const bool sceneScaled = settings.Flag("r");
    TObjectHost* host = GetObjectHost();
    if (settings.wrong != nullptr || text.IsEmpty() || font.IsEmpty() || host == nullptr) return;
    // The host attaches the text to this object's entity, which it finds
    // only through the mark: the scene does not list the object yet.
    TUnderConstruction building(this);
    host->ShowText(text, *this, alignment, font, offset, sceneScaled);
}

// The node is built before the old system is removed, so failing settings leave an earlier one in
// place. Sub-systems are read one level deep: the links of a sub-system are not followed, and one
// that fails is skipped while the rest still join.
void TObject::AttachParticles(const TTesObjRef& container) {
    ParticleNode* node = RunParticleSettings(container);
    if (node == nullptr) return;
    TEntityRegistry& registry = TEntityRegistry::Get();
    registry.Remove<RParticles>(m_entity);
    registry.Emplace(m_entity, RParticles{node});
    TObjectVector subSystems;
    container.GetLinks(xn::ParticleContainerSubParticles, 1, subSystems);
    for (const TTesObjRef& sub : subSystems)
        if (ParticleNode* child = RunParticleSettings(sub)) node->children.emplace_back(child);
    if (registry.Find<ERenderable>(m_entity) == nullptr) registry.Emplace(m_entity, ERenderable());
}

// Loads the program and gives its pixel constants their first values from the uniforms, which must
// be a JSON object for the member lookup. False means that the pixel or the vertex stage could not
// be read; by then LoadBinary has already run, but no constant is set.
bool LoadComponentShader(TShader& shader, const TTesObjRef& program, const rapidjson::Value& uniforms) {
    const std::string text = DecodeShaderText(program.GetString(xn::ShaderCompiled).c_str());
    const std::string name = program.GetName().c_str();
    shader.LoadBinary(text, name.c_str());
    ShaderStageLayout pixel, vertex;
    if (!ReadShaderBinary(text, name, "hlsl4", "ps", pixel) || !ReadShaderBinary(text, name, "hlsl4", "vs", vertex))
        return false;
    TShader* held = &shader;
    for (const ShaderConstant& constant : pixel.constants) {
        // The settings supply single numbers, so constants of more components are left alone.
        if (constant.components != 1) continue;
        // The hook sets the time from the clock whenever it runs: 1500 ticks give 1.5. It keeps a
        // bare pointer to the shader it is installed on, so the shader must not move.
        if (constant.name == "time")
            shader.SetNativeHook([held] { held->SetFloat("time", float(GetTicksMs()) / 1000.0f); });
        const auto value = uniforms.FindMember(constant.name.c_str());
        // A constant named "color" is not taken from the settings, and a missing or non-numeric
        // uniform leaves the shader's value unchanged.
        if (constant.name != "color" && value != uniforms.MemberEnd() && value->value.IsNumber())
            shader.SetFloat(constant.name.c_str(), float(value->value.GetDouble()));
    }
    return true;
}

// The first shader component wins: once m_shader is set, later ones return early, unlike bodies,
// where the last one stays.
void TObject::AttachShader(TSettingsReader& settings, const TObjectVector& links) {
    const TTesObjRef program = settings.Link("sh", links);
    const rapidjson::Value& uniforms = settings.Object("U");
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (settings.wrong != nullptr || m_shader || program.IsEmpty() || graphics == nullptr) return;
    m_shader.reset(graphics->CreateShader());
    if (!LoadComponentShader(*m_shader, program, uniforms)) return;
    // The entity gets a bare pointer, and m_shader remains the owner.
    TShader* shader = m_shader.get();
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (TShader** attached = registry.Find<TShader*>(m_entity))
        *attached = shader;
    else
        registry.Emplace<TShader*>(m_entity, shader);
}

void TObject::AttachBody(TSettingsReader& settings, TComponentState& state) {
    b2BodyDef definition;
    // A body is dynamic unless the "st" flag makes it static.
    definition.type = settings.Flag("st") ? b2_staticBody : b2_dynamicBody;
    definition.position.Set(float(state.offset.x) * kMetresPerPixel, float(state.offset.y) * kMetresPerPixel);
    definition.angle = state.rotation;
    definition.fixedRotation = settings.Flag("fr");
    // Box2D requires damping of at least 0, so a setting of -1 becomes 0.
    definition.linearDamping = std::max(0.0f, float(settings.Number("ld")));
    definition.angularDamping = std::max(0.0f, float(settings.Number("ad")));
    definition.gravityScale = float(settings.Number("gs"));
    // Code that holds just the body, such as a contact handler, can get back to the entity through
    // this.
    definition.userData.pointer = m_entity;
    // Checked before the old body is removed, so refused settings do not cost the entity the body
    // it has.
    if (settings.wrong != nullptr) return;
    TEntityRegistry& registry = TEntityRegistry::Get();
    // A second body replaces the first, which its hook destroys.
    registry.Remove<EPhysicsBody>(m_entity);
    state.body = GetPhysicsSystem().GetWorld().CreateBody(&definition);
    const b2Vec2& at = definition.position;
    // Both copies of the pose start out equal to the definition's position and angle.
    registry.Emplace(m_entity, EPhysicsBody{state.body, at.x, at.y, at.x, at.y, definition.angle, definition.angle});
}

// Turns one component into one or more records, reads the shared keys into each, and adds them
// only if no member was wrong, so a component gives all its fixtures or none.
void TObject::AddFixtureComponent(int32_t kind, TSettingsReader& settings, TComponentState& state) {
    std::vector<TFixtureRecord> records;
    if (kind == Box2DFixtureBoxComponent) {
        TSettingsReader box(settings.Object("b"));
        records.push_back(BoxFixtureRecord(int32_t(box.Number("x")), int32_t(box.Number("y")),
                                           int32_t(box.Number("w")), int32_t(box.Number("h"))));
        // The box has a reader of its own; without this step a wrong type inside it would not show
        // in settings.wrong, and the fixture would be made regardless.
        settings.Adopt(box);
    } else if (kind == Box2DFixtureCircleComponent) {
        TFixtureRecord record;
        record.kind = TFixtureRecord::kCircle;
        const wxPoint centre = settings.Point("p");
        record.geometry[0] = centre.x;
        record.geometry[1] = centre.y;
        record.radius = float(settings.Number("rd"));
        records.push_back(record);
    } else {
        const std::vector<int32_t> points = settings.Numbers("p");
        // Points are x, y pairs joined into an open chain, each edge starting where the last one
        // ended. The numbers 0, 0, 10, 0, 10, 5 give the edges (0, 0)-(10, 0) and (10, 0)-(10, 5).
        // Fewer than four numbers give none; writing i + 3 avoids the unsigned wrap that size() -
        // 3 would have on a short list.
        for (size_t i = 0; i + 3 < points.size(); i += 2) {
            TFixtureRecord record;
            record.kind = TFixtureRecord::kEdge;
            std::copy(points.begin() + std::ptrdiff_t(i), points.begin() + std::ptrdiff_t(i) + 4, record.geometry);
            records.push_back(record);
        }
    }
    for (TFixtureRecord& record : records)
        ReadFixtureKeys(settings, record);
    if (settings.wrong != nullptr) return;
    for (const TFixtureRecord& record : records)
        AddFixture(record, state);
}

// The record is kept without the scale even when there is no body, since UpdateBody makes the
// fixtures again from this list. The current scale is applied only to the fixture created now.
void TObject::AddFixture(const TFixtureRecord& record, const TComponentState& state) {
    m_fixtures.push_back(record);
    if (state.body != nullptr)
        CreateObjectFixture(*state.body, record, GetFloat(xn::ObjectScaleX), GetFloat(xn::ObjectScaleY));
}

void TObject::AttachTileMap(TSettingsReader& settings, TComponentState& state) {
    const std::string path = WithoutGamePrefix(settings.Text("f"));
    // This record only carries the friction, restitution, density and sensor flag shared by the
    // map's fixtures; its geometry is not used.
    TFixtureRecord keys;
    ReadFixtureKeys(settings, keys);
    if (settings.wrong != nullptr) return;
    const std::string text = ReadFileToString(path.c_str());
    if (text.empty() && GetLogLevel() >= 0)
        Log(0, L"tmx: cannot read '%s'", wxString::FromStdString(path).wc_str());
    // The map's folder, with its final separator, goes to the loader: "maps/town/a.tmx" gives
    // "maps/town/", and a bare file name gives an empty folder. Either kind of slash counts.
    const size_t slash = path.find_last_of("/\\");
    auto map = std::make_unique<TMXRenderer>();
    LoadTmxMap(*map, slash == std::string::npos ? std::string() : path.substr(0, slash + 1), text);
    TEntityRegistry& registry = TEntityRegistry::Get();
    registry.Remove<TMXRenderer*>(m_entity);
    // The component holds a plain pointer, so ownership has to leave the unique_ptr here, or the
    // map would be deleted when this method returns.
    TMXRenderer* attached = map.release();
    registry.Emplace<TMXRenderer*>(m_entity, attached);
    if (registry.Find<ERenderable>(m_entity) == nullptr) registry.Emplace(m_entity, ERenderable());
    // The map is drawn with or without a body, but its solid tiles become fixtures only when there
    // is one.
    if (state.body == nullptr) return;
    // Each run of solid tiles becomes one box, recorded like other fixtures and so rebuilt with
    // them when the scale changes.
    ForEachSolidRun(*attached, [&](const TRect& run) {
        TFixtureRecord record = BoxFixtureRecord(run.x, run.y, run.width, run.height);
        record.definition = keys.definition;
        AddFixture(record, state);
    });
}

void TObject::ReadMovieComponent(TSettingsReader& settings, const TObjectVector& links) {
    const std::string path = settings.Text("m");
    const wxPoint offset = settings.Point("o");
    const bool loop = settings.Flag("l", true), blend = settings.Flag("a");
    const float value = float(settings.Number("s"));
    const TTesObjRef link = settings.Link("b", links);
    if (settings.wrong != nullptr || path.empty()) return;
    // The settings are stored and not just played, because Activate needs them to start the movie
    // again. A further movie component overwrites them.
    m_movie = TComponentMovie{path, offset, loop, blend, value, link};
    // The constructor has already activated the object by now; an inactive one gets its movie when
    // it is next activated.
    if (IsActive()) StartComponentMovie();
}

void TObject::StartComponentMovie() {
    const TObjectHost* host = GetObjectHost();
    // With no host, playback counts as enabled. An object without a movie component has an empty
    // path and stops here.
    if (m_movie.path.empty() || (host != nullptr && !host->VideoPlaybackEnabled())) return;
    m_movie.path = WithoutGamePrefix(m_movie.path);
    PlayEntityMovie(m_entity, m_movie.path, MovieOptionsOf(*this, m_movie.link), m_movie.blend, m_movie.loop,
                    m_movie.offset, m_movie.value);
}

// Awake runs before the behaviour joins the list, so updates and contacts cannot reach it until
// Awake has ended. Null from the creation call means that nothing is attached, and scriptClass is
// read only after that check.
void TObject::AttachBehaviour(const TTesObjRef& component) {
    const TScriptClass* scriptClass = nullptr;
    ObjectBehaviour* behaviour = CreateScriptBehaviour(*this, component, m_entity, &scriptClass);
    if (behaviour == nullptr) return;
    if (scriptClass->Overrides("Awake")) {
        // Awake may look up this object's entity, which no scene lists yet.
        TUnderConstruction building(this);
        // The guard takes a plain function pointer, so the lambda captures nothing and receives
        // the behaviour as its context.
        RunScriptGuarded([](void* awaking) { static_cast<ObjectBehaviour*>(awaking)->Awake(); }, behaviour);
    }
    AddBehaviour(behaviour);
    TEntityRegistry& registry = TEntityRegistry::Get();
    // A behaviour that draws needs the entity marked for drawing even if the object has no
    // picture. Several such behaviours share the one mark.
    if (scriptClass->Overrides("Render")) {
        if (registry.Find<RObjBehRender>(m_entity) == nullptr) registry.Emplace(m_entity, RObjBehRender());
        if (registry.Find<ERenderable>(m_entity) == nullptr) registry.Emplace(m_entity, ERenderable());
    }
    if (registry.Find<TObjectBehaviour>(m_entity) == nullptr) registry.Emplace(m_entity, TObjectBehaviour());
}
