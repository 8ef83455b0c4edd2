// The settings reader comes first: it reads RapidJSON, whose functions it
// exempts from one sanitizer check, before any standard header.
#include "game/entities/ComponentBehaviours.h"
#include "game/entities/ComponentSettings.h"

#include "data/schema/GameXmlIds.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/ScriptClassConstruction.h"
#include "orlin/runtime/TesObjNatives.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The ComponentType value that MakeScript accepts; a component of another type gets no script.
constexpr int32_t kBehaviourComponent = 8;

// The name is the base class by which MakeScript looks up compiled script classes, so it must
// match the engine's class exactly. Kinds without a case of their own fall back to
// ObjectBehaviour.
const char* EngineClassOf(TBehaviourKind kind) {
    switch (kind) {
    case TBehaviourKind::Game:
        return "GameBehaviour";
    case TBehaviourKind::Scene:
        return "SceneBehaviour";
    case TBehaviourKind::Interface:
        return "InterfaceBehaviour";
    case TBehaviourKind::Button:
        return "ButtonBehaviour";
    case TBehaviourKind::Character:
        return "CharacterBehaviour";
    default:
        return "ObjectBehaviour";
    }
}

// The engine's own constructors take the object, and all but the game's
// the id: a class may declare fewer, as the game's clock declares none.
size_t LeadingOf(TBehaviourKind kind) {
    return kind == TBehaviourKind::Game ? 1 : 2;
}

// MakeScript hands this over with the component's links as the way to wrap one of them, so the
// pointer must be a TTessarlineObject.
void* WrapComponentLink(void* object) {
    return TesObjWrap(TTesObjRef(static_cast<TTessarlineObject*>(object)));
}

// The result points into the given vector and is valid only while that vector lives unchanged. The
// first match wins.
const TScriptClassInfo* FindClass(const std::vector<TScriptClassInfo>& classes, const std::string& name) {
    for (const TScriptClassInfo& info : classes)
        if (info.name == name) return &info;
    return nullptr;
}

// The script object with one reference, or null.
void* MakeScript(TBehaviourKind kind, const TTesObjRef& owner, const TTesObjRef& component, int64_t entity) {
    // Emptiness is tested first, so that an empty reference is not asked for its type.
    if (component.IsEmpty() || component.GetInt(xn::ComponentType) != kBehaviourComponent) return nullptr;
    rapidjson::Document settings;
    if (!ParseComponentSettings(component, settings)) return nullptr;
    // RapidJSON requires a member to exist before it is read with [], so the order of these tests
    // matters.
    if (!settings.HasMember("sh") || !settings["sh"].IsString()) return nullptr;
    const std::vector<TScriptClassInfo> classes = LastCompiledClassesDerivedFrom(EngineClassOf(kind), 0);
    const TScriptClassInfo* found = FindClass(classes, settings["sh"].GetString());
    if (found == nullptr || found->owner == nullptr) return nullptr;
    // A scene class with no parameters gets 0 leading arguments, one with a single parameter only
    // the owner, and one with three gets owner and entity as its first two.
    const size_t leading = std::min(LeadingOf(kind), found->parameters.size());
    TObjectVector links;
    component.GetLinks(xn::ComponentLinks, 0, links);
    TScriptArgumentSource source;
    // Borrows the characters of found->name, so classes must outlive the MakeScriptObject call.
    source.className = found->name.c_str();
    source.wrap = &WrapComponentLink;
    for (const TTesObjRef& link : links)
        source.objects.push_back(link.Get());
    std::vector<MirValue> arguments(leading);
    // The wrapper is made only if the constructor takes it, and this function gives up its
    // reference once the script object is built.
    void* wrapper = leading > 0 ? TesObjWrap(owner) : nullptr;
    if (leading > 0) arguments[0].a = wrapper;
    if (leading > 1) arguments[1].i = entity;
    void* script = MakeScriptObject(*found->owner, arguments, &settings, source);
    // The constructor took its own reference of the wrapper.
    if (wrapper != nullptr) ScriptObjectRelease(wrapper);
    return script;
}

// The adapter holds the script object from here on.
template <class Behaviour> Behaviour* Adapted(void* script, Behaviour* (*adapter)(void*)) {
    if (script == nullptr) return nullptr;
    // The adapter must take hold before the release below; in the other order the script's single
    // reference would be gone first.
    Behaviour* behaviour = adapter(script);
    ScriptObjectRelease(script);
    return behaviour;
}

} // namespace

GameBehaviour* MakeGameComponentBehaviour(const TTesObjRef& game, const TTesObjRef& component) {
    // The -1 never reaches the script: LeadingOf gives 1 for a game, so only the owner is passed
    // in front.
    return Adapted(MakeScript(TBehaviourKind::Game, game, component, -1), &GameBehaviourAdapter);
}

SceneBehaviour* MakeSceneComponentBehaviour(const TTesObjRef& scene, const TTesObjRef& component,
                                            int64_t entity) {
    // The kind chooses the base class searched and the adapter the type returned, so the two must
    // be changed together. The result is null whenever MakeScript finds no usable class.
    return Adapted(MakeScript(TBehaviourKind::Scene, scene, component, entity), &SceneBehaviourAdapter);
}

InterfaceBehaviour* MakeInterfaceComponentBehaviour(const TTesObjRef& interface, const TTesObjRef& component,
                                                    int64_t entity) {
    return Adapted(MakeScript(TBehaviourKind::Interface, interface, component, entity),
                   &InterfaceBehaviourAdapter);
}

ButtonBehaviour* MakeButtonComponentBehaviour(const TTesObjRef& button, const TTesObjRef& component,
                                              int64_t entity) {
    return Adapted(MakeScript(TBehaviourKind::Button, button, component, entity), &ButtonBehaviourAdapter);
}

CharacterBehaviour* MakeCharacterComponentBehaviour(const TTesObjRef& character, const TTesObjRef& component,
                                                    int64_t entity) {
    return Adapted(MakeScript(TBehaviourKind::Character, character, component, entity),
                   &CharacterBehaviourAdapter);
}
