/*
 * Builds mixer strips and effects from the stored JSON of audio objects and shares them through
 * one cache. CreateDefaultMixer parses an object and recurses into its linked strips, which belong
 * to their parent and are not listed in the cache. GetMixerForObject finds or builds a cache entry
 * under the voice mutex; a strip's ReadSettings calls it again for an equaliser effect, so it can
 * run nested.
 */
#include "sound/bus/MixerBuilder.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/PlayerFlag.h"
#include "data/store/TTesObjRef.h"
#include "platform/Log.h"
#include "platform/TMutex.h"
#include "sound/bus/AudioMixer.h"
#include "sound/bus/EffectSlots.h"
#include "sound/bus/SettingsDocument.h"
#include "sound/bus/VoiceMutex.h"
#include "sound/mixer/MixerState.h"

#include <vector>

namespace soundengine {

namespace {

constexpr int32_t kMixerStrip = 1;
constexpr int32_t kEffectStrip = 6;

std::vector<std::unique_ptr<AudioMixer>>& Cache() {
    // The mixer's tables first, so they outlive the cached effects at exit.
    Mixer();
    static std::vector<std::unique_ptr<AudioMixer>> cache;
    return cache;
}

std::unique_ptr<AudioMixer> MixerOfElement(const JsonValue& element) {
    if (JsonString(element, "type") == "effect") return std::make_unique<AudioEffect>();
    return std::make_unique<AudioMixer>();
}

} // namespace

std::unique_ptr<AudioMixer> CreateDefaultMixer(const TTesObjRef& object) {
    if (object.IsEmpty()) return nullptr;
    std::string stored = object.GetString(xn::AudioBusSettings).c_str();
    if (stored.empty()) {
        // The default is also stored in the object. It has no volume or effect member, so
        // ReadSettings leaves the construction values alone.
        stored = object.GetInt(xn::AudioBusType) == kEffectStrip ? "[{'type':'effect'}]" : "[{'type':'mixer'}]";
        TTesObjRef(object).SetStringUtf8(xn::AudioBusSettings, TUtf8String::FromCStr(stored.c_str()),
                                         kSetAlways);
    }
    rapidjson::Document document;
    if (!ParseStoredSettings(stored, document) || !document.IsArray() || document.Empty() ||
        !document[0].IsObject()) {
        if (GetLogLevel() >= 0)
            Log(0, L"The audio settings of \"%s\" cannot be read", object.GetName().ToWx().wc_str());
        return nullptr;
    }
    TObjectVector linked;
    object.GetLinkObjects(xn::AudioBusLinkedObjects, 0, linked);
    std::unique_ptr<AudioMixer> mixer = MixerOfElement(document[0]);
    mixer->ReadSettings(document[0], linked, object.GetRoot());
    mixer->objectId = object.GetRef().objectId;
    mixer->name = object.GetName().c_str();
    TObjectVector links;
    object.GetLinkObjects(xn::AudioBusLinks, 0, links);
    for (const TTesObjRef& child : links) {
        if (child.GetInt(xn::AudioBusType) != kMixerStrip) continue;
        // A child that cannot be read is left out; its parent is still built.
        if (std::unique_ptr<AudioMixer> built = CreateDefaultMixer(child)) mixer->AddChild(std::move(built));
    }
    return mixer;
}

AudioMixer* GetMixerForObject(const TTesObjRef& object) {
    if (object.IsEmpty()) return nullptr;
    TMutexLocker lock(&VoiceMutex());
    auto& cache = Cache();
    const int32_t id = object.GetRef().objectId;
    if (GetPlayerFlag()) {
        for (auto& mixer : cache)
            if (mixer->objectId == id) return mixer.get();
    } else {
        // Frees the mixers built before, so in the editor a pointer from an earlier call must not
        // be kept past the next one.
        cache.clear();
    }
    std::unique_ptr<AudioMixer> built = CreateDefaultMixer(object);
    // A failure is not cached; the next request tries again.
    if (!built) return nullptr;
    cache.push_back(std::move(built));
    return cache.back().get();
}

// Visits the cache's own entries, not their child strips. visit must not add or remove entries,
// which would break the loop.
void ForEachCachedMixer(const std::function<void(AudioMixer&)>& visit) {
    TMutexLocker lock(&VoiceMutex());
    for (auto& mixer : Cache())
        visit(*mixer);
}

void ClearMixerCache() {
    TMutexLocker lock(&VoiceMutex());
    // Slots go first, while DeleteEntry can still find the cached effects they belong to and reset
    // effectSlot.
    ClearEffectSlots();
    Cache().clear();
}

} // namespace soundengine
