/*
 * Turns skeleton JSON into SkeletonData. ReadSkeletonData parses the text and hands the tree to a
 * Reader, which fills one SkeletonData in the order bones, slots, skins, animations, since later
 * sections name parts of earlier ones. Small helpers fetch typed members, give defaults for absent
 * ones and throw ReadError on bad ones. Attachments come from the loader, and curves are reduced
 * to the normalised form of CurveFrames. Unsupported features are logged and skipped, while broken
 * references and values end the whole read.
 */
#include "animation/skeleton/SkeletonJson.h"

#include "animation/skeleton/Animation.h"
#include "animation/skeleton/AttachmentLoader.h"
#include "platform/RapidJson.h"
#include "animation/skeleton/SkeletonData.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace spine {

namespace {

using Json = rapidjson::Value;

// Mesh vertex counts and bone references beyond this are refused: indexes
// are 16 bits and a hostile file must not make the reader allocate without
// bound.
constexpr size_t kMaxVertices = 65535;

// Thrown only inside this file and caught by ReadSkeletonData: the reader
// has one way out for every check, and nothing escapes it.
struct ReadError {
    // Becomes the reader's error text when the exception is caught.
    std::string text;
};

// The noreturn mark lets callers go on after a check without a return, for instance using a
// pointer they have just tested for null.
[[noreturn]] void Fail(const std::string& text) { throw ReadError{text}; }

void LogSkippedOnce(const std::string& feature) {
    // Bounded: a hostile file could name endless unknown features.
    static std::set<std::string> logged;
    // The size test comes first, so nothing more is stored or logged once 64 names are held. A
    // name is remembered even when the log level keeps it from being printed.
    if (logged.size() >= 64 || !logged.insert(feature).second) return;
    if (GetLogLevel() >= 1)
        Log(1, L"skeleton: %s is not supported and is skipped", wxString::FromStdString(feature).wc_str());
}

// The object test is needed because FindMember may only be called on an object. A value of another
// kind therefore looks as if it had no members, and the helpers below then give their fallbacks.
const Json* Member(const Json& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    const auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// Only an absent member gives the fallback; a JSON null is refused as not a number. The limit of
// 1e9 also keeps later casts to int within range.
float Number(const Json& object, const char* name, float fallback) {
    const Json* value = Member(object, name);
    if (!value) return fallback;
    if (!value->IsNumber()) Fail(std::string("not a number: ") + name);
    const double number = value->GetDouble();
    if (!std::isfinite(number) || std::fabs(number) > 1e9) Fail(std::string("number out of range: ") + name);
    return static_cast<float>(number);
}

// Null counts as absent here, unlike in Number. The explicit length keeps any zero byte inside the
// string.
std::string Text(const Json& object, const char* name, const std::string& fallback) {
    const Json* value = Member(object, name);
    if (!value || value->IsNull()) return fallback;
    if (!value->IsString()) Fail(std::string("not a string: ") + name);
    return std::string(value->GetString(), value->GetStringLength());
}

// Hands its argument back, so that a loop can check and iterate in one expression.
const Json& Array(const Json& array, const char* what) {
    if (!array.IsArray()) Fail(std::string("not an array: ") + what);
    return array;
}

// An absent member gives an empty list, which callers must tell apart by size. The range check
// applies to the value in the file, before the factor.
std::vector<float> Numbers(const Json& object, const char* name, float factor) {
    std::vector<float> numbers;
    const Json* value = Member(object, name);
    if (!value) return numbers;
    for (const Json& item : Array(*value, name).GetArray()) {
        if (!item.IsNumber() || !std::isfinite(item.GetDouble()) || std::fabs(item.GetDouble()) > 1e9)
            Fail(std::string("bad number in ") + name);
        numbers.push_back(static_cast<float>(item.GetDouble()) * factor);
    }
    return numbers;
}

// Wants exactly two hex digits per channel. For three channels "ff8000" gives 1, 128 / 255 (about
// 0.502) and 0. Channels already written stay changed if a later digit fails, which does no harm
// because the whole read is then given up.
void ReadColor(const std::string& hex, float* out, int channels) {
    if (hex.size() != static_cast<size_t>(channels) * 2) Fail("bad colour: " + hex);
    for (int i = 0; i < channels; ++i) {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = hex[i * 2 + k];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) Fail("bad colour: " + hex);
            value = value * 16 + digit;
        }
        out[i] = value / 255.0f;
    }
}

// Holds the half-built skeleton while one document is read. If a check throws, the unique_ptr
// frees whatever has been built so far, so no method has to clean up.
class Reader {
public:
    Reader(AttachmentLoader& loader, JsonFormat format, float scale) : loader(loader), format(format), scale(scale) {}

    std::unique_ptr<SkeletonData> Read(const Json& root);

private:
    void ReadBones(const Json& root);
    void ReadSlots(const Json& root);
    void ReadSkins(const Json& root);
    void ReadSkin(const std::string& name, const Json& attachments);
    std::unique_ptr<Attachment> ReadAttachment(Skin& skin, const std::string& key, const Json& map);
    void ReadMesh(MeshAttachment& mesh, const Json& map);
    void ReadAnimation(const std::string& name, const Json& map);
    void ReadBoneTimelines(const Json& map, std::vector<std::unique_ptr<Timeline>>& timelines);
    void ReadSlotTimelines(const Json& map, std::vector<std::unique_ptr<Timeline>>& timelines);
    void ReadDrawOrder(const Json& keys, std::vector<std::unique_ptr<Timeline>>& timelines);
    void ReadDeforms(const Json& map, bool nested, std::vector<std::unique_ptr<Timeline>>& timelines);
    void ReadDeform(int slot, const MeshAttachment& mesh, const Json& keys,
                    std::vector<std::unique_ptr<Timeline>>& timelines);
    void ReadCurve(const Json& key, CurveFrames& frames, int frame, bool percent);

    AttachmentLoader& loader;
    JsonFormat format;
    float scale;
    std::unique_ptr<SkeletonData> data;
};

std::unique_ptr<SkeletonData> Reader::Read(const Json& root) {
    if (!root.IsObject()) Fail("the skeleton is not a JSON object");
    data = std::make_unique<SkeletonData>();
    if (const Json* skeleton = Member(root, "skeleton")) data->version = Text(*skeleton, "spine", "");
    // The order matters: slots look up bones, skins look up slots, weighted meshes check bone
    // numbers, and animations look up all of these in data.
    ReadBones(root);
    ReadSlots(root);
    for (const char* feature : {"ik", "transform", "path", "events"})
        if (Member(root, feature)) LogSkippedOnce(std::string(feature) + " section");
    ReadSkins(root);
    if (const Json* animations = Member(root, "animations")) {
        if (!animations->IsObject()) Fail("animations is not an object");
        for (const auto& entry : animations->GetObject()) ReadAnimation(entry.name.GetString(), entry.value);
    }
    // The explicit move is needed because data is a member, not a local, and a unique_ptr cannot
    // be copied. The Reader is left without a skeleton.
    return std::move(data);
}

// A bone's place in the file becomes its index, which children, slots, timelines and weighted
// vertices use. A parent thus has a lower index than its child, and the Skeleton constructor and
// its world update depend on that.
void Reader::ReadBones(const Json& root) {
    const Json* bones = Member(root, "bones");
    if (!bones) return;
    for (const Json& map : Array(*bones, "bones").GetArray()) {
        BoneData bone;
        bone.name = Text(map, "name", "");
        const std::string parent = Text(map, "parent", "");
        if (!parent.empty()) {
            // Parents come first, which also rules out cycles.
            bone.parent = data->FindBone(parent);
            if (bone.parent < 0) Fail("parent bone not found: " + parent);
        }
        bone.length = Number(map, "length", 0) * scale;
        bone.x = Number(map, "x", 0) * scale;
        bone.y = Number(map, "y", 0) * scale;
        bone.rotation = Number(map, "rotation", 0);
        bone.scaleX = Number(map, "scaleX", 1);
        bone.scaleY = Number(map, "scaleY", 1);
        bone.shearX = Number(map, "shearX", 0);
        bone.shearY = Number(map, "shearY", 0);
        const std::string transform = Text(map, "transform", "normal");
        // The mode is not stored, so such a bone inherits its parent's full transform like a
        // normal one.
        if (transform != "normal") LogSkippedOnce("bone transform mode " + transform);
        data->bones.push_back(bone);
    }
}

// The order of slots in the file becomes both their index and the setup draw order.
void Reader::ReadSlots(const Json& root) {
    const Json* slots = Member(root, "slots");
    if (!slots) return;
    for (const Json& map : Array(*slots, "slots").GetArray()) {
        SlotData slot;
        slot.name = Text(map, "name", "");
        const std::string bone = Text(map, "bone", "");
        slot.bone = data->FindBone(bone);
        if (slot.bone < 0) Fail("slot bone not found: " + bone);
        const std::string color = Text(map, "color", "");
        if (!color.empty()) ReadColor(color, slot.color, 4);
        if (Member(map, "dark")) LogSkippedOnce("two-colour tinting");
        slot.attachmentName = Text(map, "attachment", "");
        const std::string blend = Text(map, "blend", "normal");
        static const char* const blends[] = {"normal", "additive", "multiply", "screen"};
        // The position in the table is the stored mode, so "multiply" gives 2. An unknown name
        // finds the end, position 4, and is refused by the next check.
        slot.blendMode = static_cast<int>(std::find(std::begin(blends), std::end(blends), blend) - std::begin(blends));
        if (slot.blendMode > 3) Fail("unknown blend mode: " + blend);
        data->slots.push_back(slot);
    }
}

void Reader::ReadSkins(const Json& root) {
    const Json* skins = Member(root, "skins");
    if (!skins) return;
    if (skins->IsObject()) { // exports before 3.8: skin name to slots
        for (const auto& entry : skins->GetObject()) ReadSkin(entry.name.GetString(), entry.value);
    } else {
        for (const Json& map : Array(*skins, "skins").GetArray()) {
            // Stands in for a missing attachments member, so that a skin without any is still
            // recorded and can be found by name. It is static because ReadSkin takes a reference
            // and JSON values cannot be copied.
            static const Json empty(rapidjson::kObjectType);
            const Json* attachments = Member(map, "attachments");
            ReadSkin(Text(map, "name", ""), attachments ? *attachments : empty);
        }
    }
    // Stays null when no skin has that name. The pointer remains valid because each skin is a
    // separate heap object owned by the skins vector.
    data->defaultSkin = data->FindSkin("default");
}

// Resolves each slot name to its index and files the attachments under slot and key. An unknown
// slot ends the read, whereas an attachment that comes back null is left out.
void Reader::ReadSkin(const std::string& name, const Json& slots) {
    if (!slots.IsObject()) Fail("skin " + name + " is not an object");
    data->skins.push_back(std::make_unique<Skin>(name));
    Skin& skin = *data->skins.back();
    for (const auto& slotEntry : slots.GetObject()) {
        const int slot = data->FindSlot(slotEntry.name.GetString());
        if (slot < 0) Fail(std::string("skin slot not found: ") + slotEntry.name.GetString());
        if (!slotEntry.value.IsObject()) Fail("skin slot is not an object");
        for (const auto& entry : slotEntry.value.GetObject()) {
            const std::string key = entry.name.GetString();
            if (auto attachment = ReadAttachment(skin, key, entry.value))
                skin.SetAttachment(slot, key, std::move(attachment));
        }
    }
}

// The name falls back on the key and the path on the name. An entry under key "a" with only the
// name "b" is therefore loaded from path "b" but still filed under "a".
std::unique_ptr<Attachment> Reader::ReadAttachment(Skin& skin, const std::string& key, const Json& map) {
    const std::string name = Text(map, "name", key);
    const std::string path = Text(map, "path", name);
    const std::string type = Text(map, "type", "region");
    const std::string color = Text(map, "color", "");
    std::string error;
    if (type == "region") {
        auto region = loader.NewRegionAttachment(skin, name, path, error);
        if (!region) {
            // A loader that returns null with an error text ends the read; with an empty one it
            // just drops this attachment.
            if (!error.empty()) Fail(error);
            return nullptr;
        }
        region->path = path;
        region->x = Number(map, "x", 0) * scale;
        region->y = Number(map, "y", 0) * scale;
        region->rotation = Number(map, "rotation", 0);
        region->scaleX = Number(map, "scaleX", 1);
        region->scaleY = Number(map, "scaleY", 1);
        region->width = Number(map, "width", 32) * scale;
        region->height = Number(map, "height", 32) * scale;
        if (!color.empty()) ReadColor(color, region->color, 4);
        // Runs after placement and size are set and scaled, and the loader's own step follows, so
        // both see the final values.
        region->UpdateOffsets();
        loader.ConfigureAttachment(*region);
        return region;
    }
    if (type == "mesh") {
        auto mesh = loader.NewMeshAttachment(skin, name, path, error);
        if (!mesh) {
            if (!error.empty()) Fail(error);
            return nullptr;
        }
        mesh->path = path;
        if (!color.empty()) ReadColor(color, mesh->color, 4);
        // Must come before ConfigureAttachment, which is promised a mesh whose texture coordinates
        // and sizes have been read.
        ReadMesh(*mesh, map);
        loader.ConfigureAttachment(*mesh);
        return mesh;
    }
    LogSkippedOnce("attachment type " + type);
    return nullptr;
}

void Reader::ReadMesh(MeshAttachment& mesh, const Json& map) {
    mesh.regionUVs = Numbers(map, "uvs", 1);
    // Coordinates come in pairs. The cap on the vertex count keeps the highest triangle index at
    // 65534, which fits in 16 bits.
    if (mesh.regionUVs.size() % 2 != 0 || mesh.regionUVs.size() / 2 > kMaxVertices)
        Fail("mesh " + mesh.Name() + ": bad uvs");
    const size_t vertexCount = mesh.regionUVs.size() / 2;
    mesh.worldVerticesLength = static_cast<int>(vertexCount * 2);
    const std::vector<float> vertices = Numbers(map, "vertices", 1);
    // Equal lengths mean plain x, y pairs. A weighted vertex takes at least five numbers against
    // two coordinates, so a valid weighted list for one or more vertices is always longer.
    if (vertices.size() == mesh.regionUVs.size()) {
        mesh.vertices = vertices;
        for (float& value : mesh.vertices) value *= scale;
    } else {
        // Per vertex: bone count, then bone index, x, y, weight per bone.
        size_t i = 0;
        for (size_t v = 0; v < vertexCount; ++v) {
            if (i >= vertices.size()) Fail("mesh " + mesh.Name() + ": too few weighted vertices");
            const float count = vertices[i++];
            // The lower bound is tested first, so that a negative count is not cast to an unsigned
            // size. The last test ensures that four numbers per bone remain, and the loop below
            // then reads without further checks.
            if (count < 1 || count > 64 || count != std::floor(count) || i + static_cast<size_t>(count) * 4 > vertices.size())
                Fail("mesh " + mesh.Name() + ": bad bone count");
            mesh.bones.push_back(static_cast<int>(count));
            for (int k = 0; k < static_cast<int>(count); ++k, i += 4) {
                const float bone = vertices[i];
                // Weighted vertices name bones by number, not by name, so the bones must have been
                // read already.
                if (bone < 0 || bone >= static_cast<float>(data->bones.size()) || bone != std::floor(bone))
                    Fail("mesh " + mesh.Name() + ": bone number out of range");
                mesh.bones.push_back(static_cast<int>(bone));
                // Positions are scaled but the weight is not. A vertex on bones 3 and 5 appends 2,
                // 3, 5 to mesh.bones and two triples of x, y and weight to mesh.vertices.
                mesh.vertices.insert(mesh.vertices.end(),
                                     {vertices[i + 1] * scale, vertices[i + 2] * scale, vertices[i + 3]});
            }
        }
        // Numbers left over mean that the list describes more vertices than there are texture
        // coordinates.
        if (i != vertices.size()) Fail("mesh " + mesh.Name() + ": vertices do not match uvs");
    }
    const std::vector<float> triangles = Numbers(map, "triangles", 1);
    if (triangles.size() % 3 != 0) Fail("mesh " + mesh.Name() + ": triangle list is not a multiple of 3");
    for (float index : triangles) {
        // Checked while still a float, since the cast to 16 bits would hide a negative, fractional
        // or too large index.
        if (index < 0 || index >= static_cast<float>(vertexCount) || index != std::floor(index))
            Fail("mesh " + mesh.Name() + ": triangle index out of range");
        mesh.triangles.push_back(static_cast<uint16_t>(index));
    }
    // The hull counts vertices and hullLength counts coordinates, hence the doubling. Even the
    // largest number accepted, 1e9, still fits in an int when doubled.
    mesh.hullLength = static_cast<int>(Number(map, "hull", 0)) * 2;
    mesh.width = Number(map, "width", 0) * scale;
    mesh.height = Number(map, "height", 0) * scale;
}

// The 3.8 exporter writes one normalised curve for all channels (a number
// and c2..c4, or four numbers); the 4.1 exporter writes absolute control
// points, four per channel. Percent curves (deform) run from 0 to 1.
void Reader::ReadCurve(const Json& key, CurveFrames& frames, int frame, bool percent) {
    const Json* curve = Member(key, "curve");
    // The last frame has no segment to shape. Callers must add all frames before reading curves,
    // because the next frame's time and values are needed here.
    if (!curve || frame + 1 >= frames.FrameCount()) return;
    if (curve->IsString()) {
        // Any other string leaves the segment linear, as AddFrame set it.
        if (std::string(curve->GetString()) == "stepped") frames.SetStepped(frame);
        return;
    }
    const int channels = percent ? 1 : frames.Channels();
    if (format == JsonFormat::V38) {
        float c[4];
        if (curve->IsNumber()) {
            // Here curve itself is the first control time and the other three are optional. A lone
            // 0.25 gives the control points (0.25, 0) and (1, 1).
            c[0] = Number(key, "curve", 0);
            c[1] = Number(key, "c2", 0);
            c[2] = Number(key, "c3", 1);
            c[3] = Number(key, "c4", 1);
        } else {
            const std::vector<float> list = Numbers(key, "curve", 1);
            if (list.size() != 4) Fail("bad curve");
            std::copy(list.begin(), list.end(), c);
        }
        for (int channel = 0; channel < channels; ++channel) frames.SetBezier(frame, channel, c[0], c[1], c[2], c[3]);
        return;
    }
    const std::vector<float> list = Numbers(key, "curve", 1);
    // Each channel takes four numbers in turn, so a two-channel curve needs eight. Numbers beyond
    // that are ignored.
    if (list.size() < static_cast<size_t>(channels) * 4) Fail("bad curve");
    const float t0 = frames.Time(frame), span = frames.Time(frame + 1) - t0;
    for (int channel = 0; channel < channels; ++channel) {
        const float* c = &list[channel * 4];
        // Turns absolute points into fractions of the segment. Between times 1 and 3 and values 10
        // and 30, the point (1.5, 15) becomes (0.25, 0.25). A percent curve has no keyed values,
        // so 0 to 1 stands in for them.
        const float v0 = percent ? 0.0f : frames.Value(frame, channel);
        const float change = percent ? 1.0f : frames.Value(frame + 1, channel) - v0;
        // A segment without length, or a channel without change, would divide by zero. The 0 has
        // no effect there: Percent returns early for the one, and ValueAt multiplies by a zero
        // difference for the other.
        const auto x = [&](float value) { return span > 0 ? (value - t0) / span : 0.0f; };
        const auto y = [&](float value) { return change != 0 ? (value - v0) / change : 0.0f; };
        frames.SetBezier(frame, channel, x(c[0]), y(c[1]), x(c[2]), y(c[3]));
    }
}

// Gathers the timelines of all kinds in one list, which the Animation then takes over. The members
// present decide what is read, not the format: both spellings of the draw order and both layouts
// of mesh deforms are accepted.
void Reader::ReadAnimation(const std::string& name, const Json& map) {
    if (!map.IsObject()) Fail("animation " + name + " is not an object");
    std::vector<std::unique_ptr<Timeline>> timelines;
    if (const Json* bones = Member(map, "bones")) ReadBoneTimelines(*bones, timelines);
    if (const Json* slots = Member(map, "slots")) ReadSlotTimelines(*slots, timelines);
    if (const Json* order = Member(map, "drawOrder")) ReadDrawOrder(*order, timelines);
    if (const Json* order = Member(map, "draworder")) ReadDrawOrder(*order, timelines);
    if (const Json* deform = Member(map, "deform")) ReadDeforms(*deform, false, timelines);
    if (const Json* attachments = Member(map, "attachments")) ReadDeforms(*attachments, true, timelines);
    for (const char* feature : {"ik", "transform", "path", "events"})
        if (Member(map, feature)) LogSkippedOnce(std::string("animation ") + feature + " timelines");
    data->animations.push_back(std::make_unique<Animation>(name, std::move(timelines)));
}

void Reader::ReadBoneTimelines(const Json& map, std::vector<std::unique_ptr<Timeline>>& timelines) {
    if (!map.IsObject()) Fail("bone timelines are not an object");
    for (const auto& boneEntry : map.GetObject()) {
        const int bone = data->FindBone(boneEntry.name.GetString());
        if (bone < 0) Fail(std::string("timeline bone not found: ") + boneEntry.name.GetString());
        if (!boneEntry.value.IsObject()) Fail("bone timeline is not an object");
        for (const auto& entry : boneEntry.value.GetObject()) {
            const std::string kind = entry.name.GetString();
            static const std::pair<const char*, BoneProperty> kinds[] = {{"rotate", BoneProperty::Rotate},
                                                                         {"translate", BoneProperty::Translate},
                                                                         {"scale", BoneProperty::Scale},
                                                                         {"shear", BoneProperty::Shear}};
            const auto found = std::find_if(std::begin(kinds), std::end(kinds),
                                            [&](const auto& k) { return kind == k.first; });
            if (found == std::end(kinds)) {
                // An unknown kind is passed over before its keys are looked at, so their form does
                // not matter.
                LogSkippedOnce("bone timeline " + kind);
                continue;
            }
            auto timeline = std::make_unique<BoneTimeline>(found->second, bone);
            // A missing component means no change, which is 1 for scale and 0 for the rest. Only
            // translations are lengths and take the skeleton's scale.
            const float fallback = found->second == BoneProperty::Scale ? 1.0f : 0.0f;
            const float factor = found->second == BoneProperty::Translate ? scale : 1.0f;
            const Json& keys = Array(entry.value, kind.c_str());
            for (const Json& key : keys.GetArray()) {
                float values[2];
                if (found->second == BoneProperty::Rotate) {
                    values[0] = Member(key, "value") ? Number(key, "value", 0) : Number(key, "angle", 0);
                    // 3.8 turns the short way between two keys.
                    const int count = timeline->frames.FrameCount();
                    if (format == JsonFormat::V38 && count > 0) {
                        const float previous = timeline->frames.Value(count - 1, 0);
                        // Stores an angle that may leave the usual range, so plain blending takes
                        // the short way. After 170, a key of -170 differs by -340, the remainder
                        // is 20, and 190 is stored.
                        values[0] = previous + std::remainder(values[0] - previous, 360.0f);
                    }
                } else {
                    values[0] = Number(key, "x", fallback) * factor;
                    values[1] = Number(key, "y", fallback) * factor;
                }
                timeline->frames.AddFrame(Number(key, "time", 0), values);
            }
            // A second pass, because each curve needs the frame after its own.
            for (rapidjson::SizeType i = 0; i < keys.Size(); ++i)
                ReadCurve(keys[i], timeline->frames, static_cast<int>(i), false);
            timelines.push_back(std::move(timeline));
        }
    }
}

void Reader::ReadSlotTimelines(const Json& map, std::vector<std::unique_ptr<Timeline>>& timelines) {
    if (!map.IsObject()) Fail("slot timelines are not an object");
    for (const auto& slotEntry : map.GetObject()) {
        const int slot = data->FindSlot(slotEntry.name.GetString());
        if (slot < 0) Fail(std::string("timeline slot not found: ") + slotEntry.name.GetString());
        if (!slotEntry.value.IsObject()) Fail("slot timeline is not an object");
        for (const auto& entry : slotEntry.value.GetObject()) {
            const std::string kind = entry.name.GetString();
            const Json& keys = Array(entry.value, kind.c_str());
            if (kind == "attachment") {
                auto timeline = std::make_unique<AttachmentTimeline>(slot);
                for (const Json& key : keys.GetArray()) {
                    timeline->times.push_back(Number(key, "time", 0));
                    // A missing or null name is kept as an empty string, so names and times stay
                    // the same length.
                    timeline->names.push_back(Text(key, "name", ""));
                }
                timelines.push_back(std::move(timeline));
                continue;
            }
            // First channel and count of "rgba"/"color", "rgb" and "alpha".
            int first = 0, count = 0;
            if (kind == "rgba" || kind == "color")
                count = 4;
            else if (kind == "rgb")
                count = 3;
            else if (kind == "alpha")
                first = 3, count = 1;
            // Still zero when the kind matched none of the names above.
            if (count == 0) {
                LogSkippedOnce("slot timeline " + kind);
                continue;
            }
            auto timeline = std::make_unique<ColorTimeline>(slot, first, count);
            for (const Json& key : keys.GetArray()) {
                float values[4] = {1, 1, 1, 1};
                // Alpha is a plain number and goes into the timeline's only channel; first, here
                // 3, tells the timeline which colour component it is. The other kinds are hex
                // strings, white when absent.
                if (kind == "alpha")
                    values[0] = Number(key, "value", 1);
                else
                    ReadColor(Text(key, "color", count == 4 ? "ffffffff" : "ffffff"), values, count);
                timeline->frames.AddFrame(Number(key, "time", 0), values);
            }
            for (rapidjson::SizeType i = 0; i < keys.Size(); ++i)
                ReadCurve(keys[i], timeline->frames, static_cast<int>(i), false);
            timelines.push_back(std::move(timeline));
        }
    }
}

void Reader::ReadDrawOrder(const Json& keys, std::vector<std::unique_ptr<Timeline>>& timelines) {
    auto timeline = std::make_unique<DrawOrderTimeline>();
    const int slotCount = static_cast<int>(data->slots.size());
    for (const Json& key : Array(keys, "drawOrder").GetArray()) {
        timeline->times.push_back(Number(key, "time", 0));
        std::vector<int> order;
        // A key without offsets stores an empty order, which keeps orders and times parallel.
        if (const Json* offsets = Member(key, "offsets")) {
            // Listed slots move by their offset; the others keep their
            // relative order in the places left.
            order.assign(slotCount, -1);
            // With four slots and slot 2 moved by -2, order[0] becomes 2 and slots 0, 1 and 3 are
            // collected here. Filling the gaps from the back gives 2, 0, 1, 3.
            std::vector<int> unchanged;
            int original = 0;
            for (const Json& entry : Array(*offsets, "offsets").GetArray()) {
                const std::string slotName = Text(entry, "slot", "");
                const int slot = data->FindSlot(slotName);
                if (slot < 0) Fail("draw order slot not found: " + slotName);
                // Entries must follow the slot order. Since original is already one past the last
                // listed slot, a slot listed twice fails here too.
                if (slot < original) Fail("draw order offsets out of order");
                while (original != slot) unchanged.push_back(original++);
                const float target = original + Number(entry, "offset", 0);
                // The place must exist and still be free, or one slot would overwrite another and
                // the order would no longer hold each slot once.
                if (target < 0 || target >= slotCount || order[static_cast<int>(target)] != -1)
                    Fail("draw order offset out of range for slot " + slotName);
                order[static_cast<int>(target)] = original++;
            }
            while (original < slotCount) unchanged.push_back(original++);
            for (int i = slotCount - 1; i >= 0; --i)
                if (order[i] == -1) {
                    // Each listed slot filled exactly one place, so there are as many gaps as
                    // unchanged slots and the list cannot run out.
                    order[i] = unchanged.back();
                    unchanged.pop_back();
                }
        }
        timeline->orders.push_back(std::move(order));
    }
    timelines.push_back(std::move(timeline));
}

// 3.8: deform / skin / slot / attachment / keys. 4.1: attachments / skin /
// slot / attachment / {"deform": keys}.
void Reader::ReadDeforms(const Json& map, bool nested, std::vector<std::unique_ptr<Timeline>>& timelines) {
    if (!map.IsObject()) Fail("deform timelines are not an object");
    for (const auto& skinEntry : map.GetObject()) {
        // Deforms refer to attachments that the skins own, so the skins must have been read before
        // any animation.
        const Skin* skin = data->FindSkin(skinEntry.name.GetString());
        if (!skin) Fail(std::string("deform skin not found: ") + skinEntry.name.GetString());
        if (!skinEntry.value.IsObject()) Fail("deform skin is not an object");
        for (const auto& slotEntry : skinEntry.value.GetObject()) {
            const int slot = data->FindSlot(slotEntry.name.GetString());
            if (slot < 0) Fail(std::string("deform slot not found: ") + slotEntry.name.GetString());
            if (!slotEntry.value.IsObject()) Fail("deform slot is not an object");
            for (const auto& entry : slotEntry.value.GetObject()) {
                const Attachment* attachment = skin->GetAttachment(slot, entry.name.GetString());
                // The type test is what permits the cast to MeshAttachment below.
                if (!attachment || attachment->Type() != AttachmentType::Mesh)
                    Fail(std::string("deform attachment not found: ") + entry.name.GetString());
                const Json* keys = nested ? Member(entry.value, "deform") : &entry.value;
                if (nested && Member(entry.value, "sequence")) LogSkippedOnce("attachment sequence timelines");
                // In the nested layout an attachment may have no deform keys; it then adds no
                // timeline.
                if (keys) ReadDeform(slot, static_cast<const MeshAttachment&>(*attachment), *keys, timelines);
            }
        }
    }
}

// Expands each key to a full list of offsets, so all keys of a timeline have the same length. The
// timeline keeps a pointer to the mesh, which the skin goes on owning.
void Reader::ReadDeform(int slot, const MeshAttachment& mesh, const Json& keys,
                        std::vector<std::unique_ptr<Timeline>>& timelines) {
    auto timeline = std::make_unique<DeformTimeline>(slot, &mesh);
    // Weighted vertices hold x, y and weight per bone, but offsets cover just x and y: 6 stored
    // numbers need 4 offsets.
    const size_t length = mesh.Weighted() ? mesh.vertices.size() / 3 * 2 : mesh.vertices.size();
    const float noValue = 0.0f;
    for (const Json& key : Array(keys, "deform").GetArray()) {
        // Whatever the key leaves out stays zero, so a key without vertices describes the
        // undeformed mesh.
        std::vector<float> offsets(length, 0.0f);
        const std::vector<float> vertices = Numbers(key, "vertices", scale);
        const float start = Number(key, "offset", 0);
        // The offset must be a whole number and the run must end within the list. With a length of
        // 8, four numbers from offset 4 fit and five do not.
        if (start < 0 || start != std::floor(start) || start + static_cast<float>(vertices.size()) > static_cast<float>(length))
            Fail("deform of " + mesh.Name() + " out of range");
        std::copy(vertices.begin(), vertices.end(), offsets.begin() + static_cast<size_t>(start));
        // The frames carry only times and curves, with a dummy value; the offsets lie beside them
        // under the same frame number.
        timeline->frames.AddFrame(Number(key, "time", 0), &noValue);
        timeline->offsets.push_back(std::move(offsets));
    }
    // The true argument asks for curves as progress from 0 to 1, since the frames' dummy values
    // have no range to normalise against.
    for (rapidjson::SizeType i = 0; i < keys.Size(); ++i)
        ReadCurve(keys[i], timeline->frames, static_cast<int>(i), true);
    timelines.push_back(std::move(timeline));
}

} // namespace

// Makes and owns a loader over the atlas. That loader keeps a reference, so the atlas must outlive
// this reader.
SkeletonJson::SkeletonJson(const Atlas& atlas, JsonFormat format)
    : ownLoader(std::make_unique<AtlasAttachmentLoader>(atlas)), loader(*ownLoader), format(format) {}

// The caller keeps ownership of the loader, which must stay alive for as long as skeletons are
// read.
SkeletonJson::SkeletonJson(AttachmentLoader& loader, JsonFormat format) : loader(loader), format(format) {}

SkeletonJson::~SkeletonJson() = default;

// Returns null on failure with the reason in error; after a success error is empty. The loader,
// format and scale in force at the call are used.
std::unique_ptr<SkeletonData> SkeletonJson::ReadSkeletonData(const char* text, size_t length) {
    error.clear();
    // The stop-when-done flag ends parsing after the first complete value, so text stored behind
    // the skeleton is ignored.
    rapidjson::Document document;
    // Iterative parsing: a deeply nested hostile text cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(text, length);
    if (document.HasParseError()) {
        error = "invalid JSON at offset " + std::to_string(document.GetErrorOffset());
        return nullptr;
    }
    try {
        // The Reader lives only for this expression. If it throws, its partly built skeleton goes
        // with it before a handler runs.
        return Reader(loader, format, scale).Read(document);
    } catch (const ReadError& failure) {
        error = failure.text;
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    }
    return nullptr;
}

} // namespace spine
