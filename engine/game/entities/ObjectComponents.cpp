/*
 * Translates the data of scene objects into component records and builds script behaviours from
 * component settings. The record functions share one pattern: look up the entity's record,
 * overwrite it if it exists, otherwise add it, and in some cases remove it when its absence says
 * the same. CreateScriptBehaviour parses the settings, finds the script class they name and hands
 * the values to one of the class's two constructors.
 */
#include "game/entities/ObjectComponents.h"

#include "animation/BonesSystem.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/SingleQuotedJson.h"
#include "data/store/TTesObjRef.h"
#include "game/entities/ComponentSettings.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "lua/geometry/PolygonGeometry.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptObjects.h"
#include "platform/Log.h"
#include "render/backend/TShader.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/RenderOptions.h"

#include <algorithm>

namespace {

constexpr int32_t kScriptBehaviourComponent = 8;

void WriteTransforms(uint32_t entity, const RTransforms& transforms) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (RTransforms* existing = registry.Find<RTransforms>(entity))
        *existing = transforms;
    else
        registry.Emplace(entity, transforms);
}

// The component type is the pointer itself, so Find returns a pointer to the stored pointer, and
// replacing it leaves the earlier shader object alone.
void SetShader(uint32_t entity, TShader* shader) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (TShader** existing = registry.Find<TShader*>(entity))
        *existing = shader;
    else
        registry.Emplace<TShader*>(entity, shader);
}

// isNull is cleared only after the switch, so a value of the wrong JSON type leaves early with the
// argument as default-constructed, the same as for a missing setting. Nothing is converted between
// types: the string "5" does not become a number.
TScriptArgument ConvertJsonArgument(const rapidjson::Value& value, TScriptType type, const TObjectVector& links) {
    TScriptArgument argument;
    switch (type) {
    case TScriptType::Number:
        if (!value.IsNumber()) return argument;
        argument.number = value.GetDouble();
        break;
    case TScriptType::Text:
        if (!value.IsString()) return argument;
        argument.text.assign(value.GetString(), value.GetStringLength());
        break;
    case TScriptType::Bool:
        if (!value.IsBool()) return argument;
        argument.flag = value.GetBool();
        break;
    case TScriptType::Object:
        // Numbers index the component's links; empty links keep their places.
        if (!value.IsUint64() || value.GetUint64() >= links.size()) return argument;
        // IsUint64 has already ruled out negative numbers and fractions. With three links, 2 takes
        // the last one and 3 gives a null argument.
        argument.object = links[size_t(value.GetUint64())];
        break;
    }
    argument.isNull = false;
    return argument;
}

} // namespace

// Null covers both an entity without the component and one whose stored pointer is null.
TTessarlineObject* GetEntityDataObject(uint32_t entity) {
    TTessarlineObject** object = TEntityRegistry::Get().Find<TTessarlineObject*>(entity);
    return object != nullptr ? *object : nullptr;
}

// The record goes only if it still names this animation, so a snoop that has since switched to
// another one is kept. True means a record was removed; the animation itself is not deleted here.
bool ReleaseSnoopAnimation(uint32_t entity, const TCAnimation* animation) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const RSnoop* snoop = registry.Find<RSnoop>(entity);
    if (snoop == nullptr || snoop->animation != animation) return false;
    registry.Remove<RSnoop>(entity);
    return true;
}

void FadeEntityAlpha(uint32_t entity, int32_t percent, int32_t milliseconds) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const float target = float(std::clamp(percent, 0, 100)) / 100.0f;
    RColor* color = registry.Find<RColor>(entity);
    if (milliseconds < 1) {
        // A fade still running has to go as well, or it would carry on changing the alpha set
        // here.
        registry.Remove<RToDestAlpha>(entity);
        if (color != nullptr) color->a = target;
        return;
    }
    // Starts from the current alpha, so replacing a fade midway causes no jump. At alpha 0.8, a
    // call with 25 percent and 500 ms runs from 0.8 to 0.25 with elapsed back at 0; without an
    // RColor the start is 1.
    const RToDestAlpha fade{color != nullptr ? color->a : 1.0f, target, milliseconds, 0};
    if (RToDestAlpha* running = registry.Find<RToDestAlpha>(entity))
        *running = fade;
    else
        registry.Emplace(entity, fade);
}

void UpdateEntityTransform(const TTesObjRef& object, uint32_t entity, int32_t rotationField,
                           int32_t centerField, int32_t scaleXField, int32_t scaleYField, int32_t offsetField,
                           int32_t shaderSetField, TShader* ownShader) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    // A field id of -1 means the object has no such field. scaleXField decides for the whole
    // transform, and scaleYField is read without a check of its own, so the two must be given
    // together.
    if (scaleXField != -1) {
        RTransforms transforms;
        transforms.rotation = rotationField != -1 ? object.GetFloat(rotationField) : 0.0f;
        const wxPoint center = centerField != -1 ? object.GetPoint(centerField) : wxPoint(-1, -1);
        transforms.centerX = center.x;
        transforms.centerY = center.y;
        transforms.scaleX = object.GetFloat(scaleXField);
        transforms.scaleY = object.GetFloat(scaleYField);
        const wxPoint offset = offsetField != -1 ? object.GetPoint(offsetField) : wxPoint();
        if (offset.x != 0 || offset.y != 0) {
            transforms.offsetX = float(offset.x);
            transforms.offsetY = float(offset.y);
            WriteTransforms(entity, transforms);
        } else if (transforms.scaleX == 1.0f && transforms.scaleY == 1.0f && transforms.rotation == 0.0f) {
            // No record stands for identity, so an object returned to scale 1, rotation 0 and no
            // offset loses its old one. The centre is not compared, since it has no effect without
            // scaling or rotation.
            registry.Remove<RTransforms>(entity);
        } else {
            WriteTransforms(entity, transforms);
        }
    }
    // Shader sets count from 1: 3 takes index 2 of the list. Below 1 the object's own shader
    // applies, or none. A number past the end, or a shader that is not valid, leaves the entity's
    // present shader as it is.
    const int32_t set = object.GetInt(shaderSetField);
    if (set < 1) {
        if (ownShader != nullptr)
            SetShader(entity, ownShader);
        else
            registry.Remove<TShader*>(entity);
        return;
    }
    const std::vector<TShader*>& shaders = RuntimeShaderList();
    if (size_t(set) > shaders.size()) return;
    TShader* shader = shaders[size_t(set - 1)];
    if (shader != nullptr && shader->IsValid()) SetShader(entity, shader);
}

void SetInteractionPolygons(uint32_t entity, const TTesObjRef& object, const TPointList& points) {
    // An empty list changes nothing: an area set earlier stays.
    if (points.empty()) return;
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (registry.Find<EInteractable>(entity) == nullptr) registry.Emplace(entity, EInteractable{});
    if (registry.Find<EInteractionArea>(entity) == nullptr) registry.Emplace(entity, EInteractionArea{});
    EInteractionArea* area = registry.Find<EInteractionArea>(entity);
    if (area == nullptr) return;
    // The split has to stand first in the condition, because it fills the polygons whatever the
    // log level. A failed split is only logged, and the bounds are then taken from the polygons it
    // left.
    if (!SplitPolygonList(points, area->polygons) && GetLogLevel() >= 1)
        Log(1, L"Illegal polygon border for object '%s' (id: %d)", object.GetNamePath(-1).wc_str(),
            object.GetRef().objectId);
    area->bounds = PolygonsBoundingRect(area->polygons);
}

bool ParseComponentSettings(const TTesObjRef& component, rapidjson::Document& settings) {
    const std::string json = SingleQuotedToJson(component.GetString(xn::ComponentData).c_str());
    // Both tests count: an array is valid JSON too, but callers look members up by name, which
    // RapidJSON permits only on an object.
    return ParseJson(settings, json).Ok() && settings.IsObject();
}

// Each early return gives null and leaves *made untouched. Once a constructor has been called,
// *made is set even if the result is null, so callers must test the returned pointer.
ObjectBehaviour* CreateScriptBehaviour(const TTesObjRef& owner, const TTesObjRef& component, int64_t entity,
                                       const TScriptClass** made) {
    TObjectVector links;
    component.GetLinks(xn::ComponentLinks, 0, links);
    rapidjson::Document settings;
    if (!ParseComponentSettings(component, settings)) return nullptr;
    if (component.GetInt(xn::ComponentType) != kScriptBehaviourComponent) return nullptr;
    if (!settings.HasMember("sh") || !settings["sh"].IsString()) return nullptr;
    const TScriptClass* scriptClass = FindScriptClass(settings["sh"].GetString());
    if (scriptClass == nullptr) return nullptr;
    // This constructor takes precedence and gets the whole settings as JSON text with the links,
    // so the conversion by parameter below is skipped.
    if (scriptClass->constructFromSettings) {
        const std::string json = SingleQuotedToJson(component.GetString(xn::ComponentData).c_str());
        ObjectBehaviour* behaviour = scriptClass->constructFromSettings(owner, entity, json, links);
        if (made != nullptr) *made = scriptClass;
        return behaviour;
    }
    if (!scriptClass->construct) return nullptr;
    std::vector<TScriptArgument> arguments;
    // Adds exactly one argument per parameter, in declared order, because the constructor receives
    // them by position. If the settings hold only a speed of 2, a Number parameter speed gets 2
    // and an Object parameter target gets a null argument.
    for (const TScriptParameter& parameter : scriptClass->parameters) {
        const char* name = parameter.name.c_str();
        arguments.push_back(settings.HasMember(name) ? ConvertJsonArgument(settings[name], parameter.type, links)
                                                     : TScriptArgument());
    }
    ObjectBehaviour* behaviour = scriptClass->construct(owner, entity, arguments);
    if (made != nullptr) *made = scriptClass;
    return behaviour;
}
