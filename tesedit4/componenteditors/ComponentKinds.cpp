/*
 * Holds the table that describes the built-in component kinds and answers questions about their
 * parameters. FindComponentKind fills the table on first use through BuildComponentKinds, and
 * later lookups scan the same vector. Each parameter ties a stored JSON key to a value type, a
 * default and a place, the number by which a component record recognises the value. A parameter
 * without a place is still described here but is not handed to a record.
 */
#include "componenteditors/ComponentKinds.h"

#include "datalayer/EditorTranslation.h"

namespace {

// The label is translated here, when the table is built, so it keeps the language in force at that
// moment. The key is stored as it is, since it must match the saved settings.
ComponentParam Param(int32_t type, const char* label, const char* key, float defaultValue = 0.0f,
                     int32_t place = kPlaceNone) {
    ComponentParam param;
    param.type = type;
    param.label = tr(label);
    param.key = key;
    param.defaultValue = defaultValue;
    param.place = place;
    return param;
}

SComponent Kind(int32_t id, const char* label, int32_t colour, bool unique, std::vector<ComponentParam> params) {
    return SComponent{id, tr(label), colour, unique, std::move(params)};
}

// The four parameters every Box2D fixture starts with.
std::vector<ComponentParam> Fixture(std::vector<ComponentParam> own) {
    // These four have no place, so records do not receive them. Density alone starts at 1, the
    // others at 0.
    std::vector<ComponentParam> params = {Param(kParamBool, "Sensor", "s"), Param(kParamFloat, "Friction", "fr"),
                                          Param(kParamFloat, "Restitution", "r"),
                                          Param(kParamFloat, "Density", "d", 1.0f)};
    params.insert(params.end(), own.begin(), own.end());
    return params;
}

} // namespace

std::vector<SComponent>& ComponentKinds() {
    // Callers get the table itself, not a copy. Adding entries later may move the vector's storage
    // and so invalidate pointers returned by FindComponentKind.
    static std::vector<SComponent> kinds;
    return kinds;
}

void BuildComponentKinds() {
    std::vector<SComponent>& kinds = ComponentKinds();
    // Scale and ScaleX share the key "scx" and the same place, so both rows stand for one stored
    // number, and a record is handed that number twice.
    kinds.push_back(Kind(0, "Transform", 0xFF0000, true,
                         {Param(kParamPoint, "Position", "pos", 0.0f, kPlacePosition),
                          Param(kParamFloat, "Scale", "scx", 1.0f, kPlaceScaleX),
                          Param(kParamFloat, "ScaleX", "scx", 1.0f, kPlaceScaleX),
                          Param(kParamFloat, "ScaleY", "scy", 1.0f, kPlaceScaleY),
                          Param(kParamFloat, "Rotation", "rot", 0.0f, kPlaceRotation)}));
    kinds.push_back(Kind(1, "Text", 0xFF9900, true,
                         {Param(kParamPoint, "Offset", "off", 0.0f, kPlaceOffset),
                          Param(kParamLangText, "Text", "tx", 0.0f, kPlaceText),
                          Param(kParamFont, "Font", "ft", 0.0f, kPlaceFont),
                          Param(kParamAlignment, "Alignment", "a", 0.0f, kPlaceAlignment),
                          Param(kParamBool, "ApplyRotateScale", "r", 0.0f, kPlaceApplyRotateScale)}));
    kinds.push_back(Kind(2, "Particle System", 0xFF9900, true,
                         {Param(kParamParticles, "Particles", "pt", 0.0f, kPlaceParticles)}));
    // Keys have meaning just within their kind: "fr" is Fixed Rotation here but Friction in a
    // fixture, and "p" is a list of points for edges but a position for a circle.
    kinds.push_back(Kind(3, "Box2D Body", 0x0022FF, true,
                         {Param(kParamBool, "Static", "st"), Param(kParamBool, "Fixed Rotation", "fr"),
                          Param(kParamFloat, "Linear Damping", "ld"), Param(kParamFloat, "Angular Damping", "ad"),
                          Param(kParamFloat, "Gravity Scale", "gs", 1.0f)}));
    kinds.push_back(Kind(102, "Box2D Edges Fixture", 0x0022FF, false,
                         Fixture({Param(kParamPolygon, "Points", "p", 0.0f, kPlacePoints)})));
    kinds.push_back(Kind(101, "Box2D Circle Fixture", 0x0022FF, false,
                         Fixture({Param(kParamPoint, "Position", "p", 0.0f, kPlacePosition),
                                  Param(kParamFloat, "Radius", "rd", 20.0f, kPlaceRadius)})));
    kinds.push_back(Kind(100, "Box2D Box Fixture", 0x0022FF, false,
                         Fixture({Param(kParamRect, "Box", "b", 0.0f, kPlaceBox)})));
    kinds.push_back(Kind(103, "TMX", 0x0022FF, false, {Param(kParamPath, "File", "f", 0.0f, kPlaceFile)}));
    kinds.push_back(Kind(9, "Movie", 0x00FF00, true,
                         {Param(kParamPath, "Movie", "m", 0.0f, kPlaceMovie),
                          Param(kParamBool, "Additive", "a", 0.0f, kPlaceAdditive),
                          Param(kParamFloat, "Scale", "s", 1.0f, kPlaceScale),
                          Param(kParamPoint, "Offset", "o", 0.0f, kPlaceOffset),
                          Param(kParamBool, "Loop", "l", 0.0f, kPlaceLoop),
                          Param(kParamAudioBus, "AudioBus", "b", 0.0f, kPlaceAudioBus)}));
    kinds.push_back(Kind(7, "Shader", 0xFFAA00, true, {Param(kParamShader, "Link", "sh", 0.0f, kPlaceShader)}));
    // The "sh" of a behaviour is a class name held as a string, whereas the "sh" of a shader is a
    // position in the component's links.
    kinds.push_back(Kind(8, "Behaviour", 0xFFAA00, false, {Param(kParamClass, "Link", "sh")}));
}

// An id that is not in the table, such as 4, gives null, so callers must check. The pointer refers
// into the table and is not theirs to free.
const SComponent* FindComponentKind(int32_t id) {
    if (ComponentKinds().empty()) BuildComponentKinds();
    const SComponent* found = nullptr;
    for (const SComponent& kind : ComponentKinds())
        if (kind.id == id) found = &kind;
    return found;
}

// Relies on the array types being numbered without gaps from 10 to 15: kParamIntArray, 11, passes
// and kParamEnum, 9, does not.
bool IsArrayParam(int32_t type) { return type >= kParamBoolArray && type <= kParamPointArray; }

bool IsLinkParam(int32_t type) {
    // The types in the twenties are listed singly because kParamClass, 23, lies among them and is
    // not a link. Object types form a range, so table index 5 is type 35 and counts as a link.
    return type == kParamLangText || type == kParamFont || type == kParamParticles || type == kParamShader ||
           type == kParamAudioBus || (type >= kParamObjectBase && type <= kParamObjectLast);
}
