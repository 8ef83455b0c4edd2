/*
 * Builds a tree of busses from a game object. The stored text is parsed, the first element that
 * names a bus kind decides the class, that bus reads its own settings, and the linked children are
 * then built the same way by recursion. An object with empty settings first gets its kind's
 * default document written into it, so building can change the object. The reverse path writes a
 * single bus as an array of one element in the stored form.
 */
#include "sound/bus/BusBuilder.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "platform/Log.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/Containers.h"
#include "sound/bus/GeneratorBus.h"
#include "sound/bus/MixBus.h"
#include "sound/bus/SettingsDocument.h"
#include "sound/bus/SyncBus.h"

namespace soundengine {

namespace {

std::unique_ptr<AudioBus> BusOfElement(const JsonValue& element) {
    if (!element.IsObject() || !Has(element, "type") || !element["type"].IsString()) return nullptr;
    const std::string type = element["type"].GetString();
    if (type == "mix") return std::make_unique<MixBus>();
    if (type == "sound") return std::make_unique<AudioSourceBus>();
    if (type == "sync") return std::make_unique<SyncBus>();
    if (type == "random") return std::make_unique<RandomBus>();
    if (type == "switch") return std::make_unique<SwitchBus>();
    if (type == "gen") return std::make_unique<GeneratorBus>();
    return nullptr;
}

void LogUnreadable(const TTesObjRef& object) {
    if (GetLogLevel() >= 0)
        Log(0, L"The audio settings of \"%s\" cannot be read", object.GetName().ToWx().wc_str());
}

} // namespace

// The texts use single quotes, which plain JSON does not allow, so they have to pass through
// ParseStoredSettings like any stored document.
const char* DefaultBusDocument(int32_t kind) {
    switch (kind) {
    case kMixBus: return "[{'type':'mix'}]";
    case kRandomBus: return "[{'type':'random'}]";
    case kSourceBus: return "[{'type':'sound'}]";
    case kSyncBus: return "[{'type':'sync'}]";
    case kSwitchBus: return "[{'type':'switch'}]";
    case kGeneratorBus: return "[{'type':'gen'}]";
    default: return nullptr;
    }
}

std::unique_ptr<AudioBus> CreateDefaultBus(const TTesObjRef& object) {
    if (object.IsEmpty()) return nullptr;
    std::string stored = object.GetString(xn::AudioBusSettings).c_str();
    if (stored.empty()) {
        const char* fallback = DefaultBusDocument(object.GetInt(xn::AudioBusType));
        if (fallback == nullptr) return nullptr;
        TTesObjRef(object).SetStringUtf8(xn::AudioBusSettings, TUtf8String::FromCStr(fallback), kSetAlways);
        stored = fallback;
    }
    rapidjson::Document document;
    if (!ParseStoredSettings(stored, document) || !document.IsArray()) {
        LogUnreadable(object);
        return nullptr;
    }
    TObjectVector linked;
    object.GetLinkObjects(xn::AudioBusLinkedObjects, 0, linked);
    std::unique_ptr<AudioBus> bus;
    for (const JsonValue& element : document.GetArray()) {
        bus = BusOfElement(element);
        // Elements without a known type are skipped and those after the first match are ignored:
        // [{'x':1},{'type':'mix'}] gives a MixBus.
        if (!bus) continue;
        bus->ReadSettings(element, linked, object.GetRoot());
        break;
    }
    if (!bus) {
        LogUnreadable(object);
        return nullptr;
    }
    bus->name = object.GetName().c_str();
    bus->objectId = object.GetRef();
    TObjectVector links;
    object.GetLinkObjects(xn::AudioBusLinks, 1, links);
    for (const TTesObjRef& child : links)
        bus->AddChild(CreateDefaultBus(child));
    return bus;
}

bool SerializeBusSettings(const AudioBus& bus, std::string& text, std::vector<TObjectId>& ids) {
    rapidjson::Document document(rapidjson::kArrayType);
    JsonValue object(rapidjson::kObjectType);
    // This fills ids before the text is produced, so ids may have grown even when the function
    // returns false.
    bus.WriteSettings(object, ids, document.GetAllocator());
    document.PushBack(object, document.GetAllocator());
    std::string json;
    if (!WriteJson(document, json)) return false;
    text = ToStoredForm(json);
    return true;
}

} // namespace soundengine
