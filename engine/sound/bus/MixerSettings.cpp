// The settings documents of mixer strips and effects.

#include "data/schema/GameTables.h"
#include "data/store/TTesObjRef.h"
#include "platform/Log.h"
#include "sound/bus/AudioMixer.h"
#include "sound/bus/MixerBuilder.h"
#include "sound/bus/SettingsDocument.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace soundengine {

namespace {

// The equaliser values of an effect, by parameter number, with the strip's
// construction values where the effect has none.
EqualizerBlock EqualizerOf(const AudioEffect& effect) {
    // The result is a copy: a later change to the effect's parameters does not show in it.
    EqualizerBlock eq;
    eq.lowGain = effect.GetParameter(56, 1.0f);
    eq.lowCutoff = effect.GetParameter(57, 200);
    eq.mid1Gain = effect.GetParameter(58, 1.0f);
    eq.mid1Center = effect.GetParameter(59, 500);
    eq.mid1Width = effect.GetParameter(60, 200);
    eq.mid2Gain = effect.GetParameter(61, 1.0f);
    eq.mid2Center = effect.GetParameter(62, 3000);
    eq.mid2Width = effect.GetParameter(63, 200);
    eq.highGain = effect.GetParameter(64, 1.0f);
    eq.highCutoff = effect.GetParameter(65, 6000);
    return eq;
}

} // namespace

void AudioMixer::ReadSettings(const JsonValue& element, const TObjectVector& linked, const TTessarline* root) {
    // Without a volume, as in the default document, nothing is read and the strip keeps its
    // construction values.
    if (!Has(element, "volume")) return;
    volume = JsonFloatIn(element, "volume", kVolumeRange, volume);
    // lpf stands for the group of four: without it hpf, pitch and pan are skipped even if present.
    if (Has(element, "lpf")) {
        lpf = JsonFloatIn(element, "lpf", kFilterRange, lpf);
        hpf = JsonFloatIn(element, "hpf", kFilterRange, hpf);
        pitch = JsonFloatIn(element, "pitch", kPitchRange, pitch);
        pan = JsonFloatIn(element, "pan", kPanRange, pan);
    }
    if (Has(element, "auto")) ReadAutomations(JsonArray(element, "auto"), linked, root, automations);
    for (const JsonValue& object : JsonArray(element, "send").GetArray()) {
        // Sends are appended, so reading twice into the same strip would double them.
        MixerSend& send = sends.emplace_back();
        send.target = LinkedObject(object, linked, root, eAudioBusses);
        send.level = JsonFloat(object, "send");
        if (Has(object, "scale")) send.scale = JsonFloat(object, "scale", send.scale);
    }
    if (!Has(element, "eq")) return;
    // A negative index wraps to a large unsigned number, -1 to 4294967295, so the single size test
    // turns it away too.
    const auto index = static_cast<uint32_t>(JsonInt(element, "eq"));
    if (index >= linked.size()) return;
    eqEffect = linked[index];
    // The cache owns the effect; the strip only borrows the pointer. The cast gives null when the
    // object is a plain strip or could not be built; eq then stays as it was, while eqEffect still
    // names the object for WriteSettings.
    eqEffectStrip = dynamic_cast<AudioEffect*>(GetMixerForObject(eqEffect));
    if (eqEffectStrip != nullptr) eq = EqualizerOf(*eqEffectStrip);
}

// Writes an array of one object, the form CreateDefaultMixer reads. Linked objects appear as
// positions in ids, so the text has meaning only together with that list.
bool AudioMixer::WriteSettings(std::string& text, std::vector<TObjectId>& ids) const {
    rapidjson::Document document(rapidjson::kArrayType);
    JsonAllocator& allocator = document.GetAllocator();
    JsonValue object(rapidjson::kObjectType);
    AddType(object, "mixer", allocator);
    AddNumber(object, "volume", volume, allocator);
    AddNumber(object, "pan", pan, allocator);
    AddNumber(object, "pitch", pitch, allocator);
    AddNumber(object, "lpf", lpf, allocator);
    AddNumber(object, "hpf", hpf, allocator);
    object.AddMember("auto", WriteAutomations(automations, ids, allocator), allocator);
    JsonValue sendArray(rapidjson::kArrayType);
    for (const MixerSend& send : sends) {
        JsonValue entry(rapidjson::kObjectType);
        entry.AddMember("sx", IndexOfObjectId(send.target, ids), allocator);
        AddNumber(entry, "send", send.level, allocator);
        AddNumber(entry, "scale", send.scale, allocator);
        // PushBack moves the value and leaves entry null, so each send needs a new one.
        sendArray.PushBack(entry, allocator);
    }
    object.AddMember("send", sendArray, allocator);
    // Left out without an effect, since ReadSettings takes a present eq for an index.
    if (!eqEffect.IsEmpty()) object.AddMember("eq", IndexOfObjectId(eqEffect, ids), allocator);
    document.PushBack(object, allocator);
    return WriteJson(document, text);
}

void AudioEffect::ReadSettings(const JsonValue& element, const TObjectVector&, const TTessarline*) {
    if (!Has(element, "effect")) return;
    kind = JsonInt(element, "effect");
    if (!Has(element, "settings") || !element["settings"].IsObject()) return;
    for (const auto& member : element["settings"].GetObject()) {
        // Members are named by parameter number: "56" with 0.5 becomes the pair 56 and 0.5. A
        // value that is not a number counts as 0.
        const auto number = static_cast<int32_t>(std::strtol(member.name.GetString(), nullptr, 10));
        const double read = member.value.IsNumber() ? member.value.GetDouble() : 0.0;
        // A value no float holds would make the effect's output infinite.
        if (std::fabs(read) > FLT_MAX && GetLogLevel() >= 1)
            Log(1, L"The effect parameter %d of %g is not used: too large", number, read);
        // The range test guards the cast, because converting a double beyond the range of float is
        // undefined; 1e39 is stored as 0.
        parameters.emplace_back(number, std::fabs(read) <= FLT_MAX ? static_cast<float>(read) : 0.0f);
    }
}

// ids stays untouched, as an effect's settings name no objects.
bool AudioEffect::WriteSettings(std::string& text, std::vector<TObjectId>&) const {
    rapidjson::Document document(rapidjson::kArrayType);
    JsonAllocator& allocator = document.GetAllocator();
    JsonValue object(rapidjson::kObjectType);
    AddType(object, "effect", allocator);
    object.AddMember("effect", kind, allocator);
    JsonValue settings(rapidjson::kObjectType);
    for (const auto& [number, value] : parameters) {
        char name[16];
        std::snprintf(name, sizeof name, "%d", number);
        // The key is copied through the allocator because name ends with this pass of the loop. A
        // float widened to double reads back as the same float.
        settings.AddMember(JsonValue(name, allocator), JsonValue(static_cast<double>(value)), allocator);
    }
    object.AddMember("settings", settings, allocator);
    document.PushBack(object, allocator);
    return WriteJson(document, text);
}

} // namespace soundengine
