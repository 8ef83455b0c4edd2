/*
 * Turns a stored component, its JSON settings and its links, into a typed record.
 * MakeComponentRecord looks up the kind, parses the settings, lets NewRecord pick the class and
 * then hands the value of each placed parameter to the record's Take. Each Take uses the place
 * number to choose a field, and the small readers replace values of the wrong type with zero or
 * something empty. A new kind with stored fields therefore needs a table entry, a case in
 * NewRecord and a Take that agree on the places.
 */
#include "componenteditors/ComponentRecords.h"

#include "componenteditors/ComponentKinds.h"
#include "componenteditors/ComponentSettings.h"
#include "data/schema/GameXmlIds.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr const char* kRecordPathPrefix = "tespath:";
// Must stay equal to the number of characters in the prefix above, because PathOf both compares
// and erases this many.
constexpr size_t kPathPrefixLength = 8;

// The caller owns the result, which is null for a kind without a class. Shader records alone
// receive the parsed settings, as they keep a copy for their uniforms.
ComponentRecord* NewRecord(int32_t kind, const TTesObjRef& component, IPaintBox* owner,
                           const rapidjson::Document& parsed) {
    switch (kind) {
    case kComponentTransform: return new TransformComponent(component, owner);
    case kComponentText: return new TextComponent(component, owner);
    case kComponentParticle: return new ParticleComponent(component, owner);
    case kComponentBox2DBody: return new Box2DBodyComponent(component, owner);
    case kComponentShader: return new ShaderComponent(component, owner, parsed);
    case kComponentBehaviour: return new BehaviourComponent(component, owner);
    case kComponentMovie: return new MovieComponent(component, owner);
    case kComponentBox2DBox: return new Box2DFixtureBoxComponent(component, owner);
    case kComponentBox2DCircle: return new Box2DFixtureCircleComponent(component, owner);
    case kComponentBox2DEdges: return new Box2DFixtureEdgesComponent(component, owner);
    case kComponentTMX: return new TMXComponent(component, owner);
    default: return nullptr;
    }
}

// Fractions are not rounded: 3.7, and even 3.0, is held as a double by RapidJSON and gives 0, as
// does a number outside the 32-bit range.
int32_t IntOf(const rapidjson::Value& value) { return value.IsInt() ? value.GetInt() : 0; }

int32_t IntMember(const rapidjson::Value& value, const char* name) {
    if (!value.IsObject()) return 0;
    const auto member = value.FindMember(name);
    return member != value.MemberEnd() ? IntOf(member->value) : 0;
}

// The old single scale "sc" becomes both axes; a member of either axis
// already there comes first and wins, as lookups find the first of a name.
void MigrateRecordScale(rapidjson::Document& document) {
    const auto old = document.FindMember("sc");
    if (!MemberFound(document, old)) return;
    // Read before RemoveMember, which invalidates the iterator. With {"sc": 2, "scx": 3}, the
    // later lookups find 3 for "scx" and 2 for "scy".
    const double scale = old->value.IsNumber() ? double(old->value.GetFloat()) : 0.0;
    document.RemoveMember("sc");
    auto& allocator = document.GetAllocator();
    document.AddMember("scx", scale, allocator);
    document.AddMember("scy", scale, allocator);
}

} // namespace

// Ignores the value, which suits records whose parameters have no place, such as the Box2D body.
void ComponentRecord::Take(int32_t, int32_t, const rapidjson::Value&, const TObjectVector&) {}

void ComponentRecord::PointOf(const rapidjson::Value& value, float& x, float& y) {
    // Both coordinates are cleared first, so a value that is missing or not an object gives the
    // origin, and one with just "x" gives a y of 0.
    x = y = 0.0f;
    if (!value.IsObject()) return;
    const auto mx = value.FindMember("x"), my = value.FindMember("y");
    if (mx != value.MemberEnd()) x = Float(mx->value);
    if (my != value.MemberEnd()) y = Float(my->value);
}

TTesObjRef ComponentRecord::LinkOf(const rapidjson::Value& value, const TObjectVector& links) {
    if (!value.IsInt()) return TTesObjRef();
    const int32_t position = value.GetInt();
    // The negative case is tested before the cast, which would turn it into a huge index. With two
    // links, position 1 gives the second and position 2 an empty reference.
    if (position < 0 || size_t(position) >= links.size()) return TTesObjRef();
    return links[size_t(position)];
}

std::wstring ComponentRecord::PathOf(const rapidjson::Value& value) {
    if (!value.IsString()) return std::wstring();
    std::string text(value.GetString(), value.GetStringLength());
    // Text shorter than the prefix simply compares as different. "tespath:gfx/a.tmx" becomes
    // "gfx/a.tmx", and a path without the prefix is kept whole.
    if (text.compare(0, kPathPrefixLength, kRecordPathPrefix) == 0) text.erase(0, kPathPrefixLength);
    return std::wstring(wxString::FromStdString(text).wc_str());
}

void TransformComponent::Take(int32_t place, int32_t, const rapidjson::Value& value, const TObjectVector&) {
    if (place == kPlacePosition) PointOf(value, x, y);
    if (place == kPlaceScaleX) scaleX = Float(value);
    if (place == kPlaceScaleY) scaleY = Float(value);
    if (place == kPlaceRotation) rotation = Float(value);
    // Run after each value, so the placement agrees with the fields whichever parameter came last.
    Place();
}

void TransformComponent::Place() {
    placement.x = x;
    placement.y = y;
    placement.scaleX = scaleX;
    placement.scaleY = scaleY;
    // Stored in degrees, placed in radians: 90 becomes about 1.571.
    placement.angle = rotation * std::numbers::pi_v<float> / 180.0f;
}

void TextComponent::Take(int32_t place, int32_t, const rapidjson::Value& value, const TObjectVector& links) {
    if (place == kPlaceOffset) PointOf(value, offsetX, offsetY);
    if (place == kPlaceText) text = LinkOf(value, links);
    if (place == kPlaceFont) font = LinkOf(value, links);
    if (place == kPlaceAlignment) alignment = IntOf(value);
    // IsTrue accepts just the JSON literal true, so a stored 1 or "true" counts as off.
    if (place == kPlaceApplyRotateScale) applyRotateScale = value.IsTrue();
}

void ParticleComponent::Take(int32_t place, int32_t, const rapidjson::Value& value, const TObjectVector& links) {
    if (place == kPlaceParticles) particles = LinkOf(value, links);
}

ShaderComponent::ShaderComponent(const TTesObjRef& component, IPaintBox* owner, const rapidjson::Document& parsed)
    : ComponentRecord(component, kComponentShader, owner) {
    // The parsed strings live in the caller's buffer, which ends before the
    // record does: the copy is written out and read back to own its own.
    rapidjson::StringBuffer written;
    rapidjson::Writer<rapidjson::StringBuffer> writer(written);
    // If writing fails, settings stays a JSON null, which ApplyUniforms later turns into an empty
    // object. The copy is taken before MigrateRecordScale runs, so it holds the settings as they
    // were read.
    if (parsed.Accept(writer)) settings.Parse(written.GetString(), written.GetSize());
}

void ShaderComponent::Take(int32_t place, int32_t, const rapidjson::Value& value, const TObjectVector& links) {
    if (place == kPlaceShader) shader = LinkOf(value, links);
}

void MovieComponent::Take(int32_t place, int32_t, const rapidjson::Value& value, const TObjectVector& links) {
    if (place == kPlaceMovie) movie = PathOf(value);
    if (place == kPlaceAdditive) additive = value.IsTrue();
    if (place == kPlaceScale) scale = Float(value);
    if (place == kPlaceOffset) PointOf(value, offsetX, offsetY);
    if (place == kPlaceLoop) loop = value.IsTrue();
    if (place == kPlaceAudioBus) audioBus = LinkOf(value, links);
}

void Box2DFixtureBoxComponent::Take(int32_t place, int32_t, const rapidjson::Value& value, const TObjectVector&) {
    if (place != kPlaceBox) return;
    // The box is replaced as a whole, and a field that is missing or not an integer becomes 0.
    box = {IntMember(value, "x"), IntMember(value, "y"), IntMember(value, "w"), IntMember(value, "h")};
}

void Box2DFixtureCircleComponent::Take(int32_t place, int32_t, const rapidjson::Value& value,
                                       const TObjectVector&) {
    if (place == kPlacePosition) PointOf(value, x, y);
    if (place == kPlaceRadius) radius = Float(value);
}

void Box2DFixtureEdgesComponent::Take(int32_t place, int32_t, const rapidjson::Value& value, const TObjectVector&) {
    // A missing value arrives as null and leaves the list as it is. Points are appended without
    // clearing, so a second call on the same record would add to the first.
    if (place != kPlacePoints || !value.IsArray()) return;
    // An odd last number has no partner and makes no point.
    for (rapidjson::SizeType at = 0; at + 1 < value.Size(); at += 2)
        points.push_back({IntOf(value[at]), IntOf(value[at + 1])});
}

void TMXComponent::Take(int32_t place, int32_t, const rapidjson::Value& value, const TObjectVector&) {
    if (place == kPlaceFile) file = PathOf(value);
}

// The caller owns the returned record. Null comes back for an empty reference or a type NewRecord
// does not know.
ComponentData* MakeComponentRecord(const TTesObjRef& component, IPaintBox* owner) {
    if (component.IsEmpty()) return nullptr;
    const SComponent* kind = FindComponentKind(component.GetInt(xn::ComponentType));
    TObjectVector links;
    if (component.GetListCount(xn::ComponentLinks) > 0) component.GetLinks(xn::ComponentLinks, 0, links);
    // The document goes before the text its strings point into.
    std::string text;
    rapidjson::Document document;
    const bool parsed = ReadComponentSettingsInPlace(component.GetString(xn::ComponentData).c_str(), text, document);
    std::unique_ptr<ComponentRecord> record(NewRecord(kind != nullptr ? kind->id : component.GetInt(xn::ComponentType),
                                                      component, owner, document));
    // Settings that cannot be parsed still give a record, with its fields at their initial values,
    // so the component is kept.
    if (!record || !parsed || kind == nullptr) return record.release();
    // Changes just the parsed document in memory; nothing is written back to the component.
    MigrateRecordScale(document);
    const rapidjson::Value null;
    for (const ComponentParam& param : kind->params) {
        if (param.place == kPlaceNone) continue;
        const auto member = document.FindMember(param.key.c_str());
        // An absent setting reaches Take as JSON null, so the reader there decides the result and
        // the table's defaultValue is not used. The values are handed over in table order.
        record->Take(param.place, param.type, MemberFound(document, member) ? member->value : null, links);
    }
    return record.release();
}
