// The settings documents of the busses: the common block every kind shares
// and the keys of each kind, read from one element and written into one
// object. A key the document lacks leaves the construction value.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/Containers.h"
#include "sound/bus/GeneratorBus.h"
#include "sound/bus/MixBus.h"
#include "sound/bus/SettingsDocument.h"

namespace soundengine {

namespace {

// Marks a stored source as a path. Reading strips it before SetSource and writing puts it back, so
// the bus works with the bare path.
constexpr const char* kPathPrefix = "tespath:";

// StringRef keeps only the pointer to the key, so the key must outlive the document; the callers
// here pass string literals.
void AddBool(JsonValue& object, const char* key, bool value, JsonAllocator& allocator) {
    object.AddMember(rapidjson::StringRef(key), value, allocator);
}

void AddInt(JsonValue& object, const char* key, int32_t value, JsonAllocator& allocator) {
    object.AddMember(rapidjson::StringRef(key), value, allocator);
}

// Unlike the key, the value is copied into the allocator, so a temporary string may be passed.
void AddString(JsonValue& object, const char* key, const std::string& value, JsonAllocator& allocator) {
    object.AddMember(rapidjson::StringRef(key), JsonValue(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), allocator),
                     allocator);
}

} // namespace

void AudioBus::ReadCommonSettings(const JsonValue& element) {
    volume = JsonFloatIn(element, "volume", kVolumeRange, volume);
    pan = JsonFloatIn(element, "pan", kPanRange, pan);
    pitch = JsonFloatIn(element, "pitch", kPitchRange, pitch);
    hpf = JsonFloatIn(element, "hpf", kFilterRange, hpf);
    lpf = JsonFloatIn(element, "lpf", kFilterRange, lpf);
    // loops also decides whether looping is read: an element with looping but no loops leaves both
    // members as they were.
    if (!Has(element, "loops")) return;
    loops = JsonInt(element, "loops");
    looping = JsonBool(element, "looping");
}

// Writes every key, because the readers depend on two of them: volume announces the whole block
// and loops announces looping.
void AudioBus::WriteCommonSettings(JsonValue& object, JsonAllocator& allocator) const {
    AddNumber(object, "volume", volume, allocator);
    AddNumber(object, "pan", pan, allocator);
    AddNumber(object, "pitch", pitch, allocator);
    AddNumber(object, "hpf", hpf, allocator);
    AddNumber(object, "lpf", lpf, allocator);
    AddInt(object, "loops", loops, allocator);
    AddBool(object, "looping", looping, allocator);
}

void AudioBus::ReadSettings(const JsonValue& element, const TObjectVector&, const TTessarline*) {
    // volume stands for the whole block. An element such as {'type':'mix','pan':0.5} has no
    // volume, so its pan is ignored.
    if (Has(element, "volume")) ReadCommonSettings(element);
}

void AudioBus::WriteSettings(JsonValue& object, std::vector<TObjectId>&, JsonAllocator& allocator) const {
    WriteCommonSettings(object, allocator);
}

void AudioSourceBus::ReadSettings(const JsonValue& element, const TObjectVector& linked, const TTessarline* root) {
    AudioBus::ReadSettings(element, linked, root);
    if (!Has(element, "src")) {
        path.clear();
        return;
    }
    std::string source = JsonString(element, "src");
    // Only a prefix at the very start is removed: 'tespath:a/b' becomes 'a/b', while 'a/b' is used
    // as it stands.
    if (source.rfind(kPathPrefix, 0) == 0) source.erase(0, std::char_traits<char>::length(kPathPrefix));
    // The result is not needed here. SetSource stores the path before it loads anything, so a file
    // that fails to load is still named when the settings are written again.
    SetSource(source);
}

void AudioSourceBus::WriteSettings(JsonValue& object, std::vector<TObjectId>& ids, JsonAllocator& allocator) const {
    AddType(object, "sound", allocator);
    // An empty path is written as an empty string rather than as a bare prefix.
    AddString(object, "src", path.empty() ? std::string() : kPathPrefix + path, allocator);
    AudioBus::WriteSettings(object, ids, allocator);
}

void GeneratorBus::ReadSettings(const JsonValue& element, const TObjectVector& linked, const TTessarline* root) {
    AudioBus::ReadSettings(element, linked, root);
    if (!Has(element, "src")) {
        className.clear();
        return;
    }
    // A generator has no file to take a rate from, so it runs at the bus rate.
    sampleRate = kBusRate;
    SetClassName(JsonString(element, "src"));
}

void GeneratorBus::WriteSettings(JsonValue& object, std::vector<TObjectId>& ids, JsonAllocator& allocator) const {
    AddType(object, "gen", allocator);
    AddString(object, "src", className, allocator);
    AudioBus::WriteSettings(object, ids, allocator);
}

void RandomBus::ReadSettings(const JsonValue& element, const TObjectVector&, const TTessarline*) {
    // random opens the group of keys specific to this kind; without it they all keep their present
    // values, even if they are in the element.
    if (Has(element, "random")) {
        // Only the integer 1 means true, as the writer puts it.
        random = JsonInt(element, "random") == 1 && element["random"].IsInt();
        // The type is tested as well as the value, so true or 1.0 counts as false here.
        continuous = Has(element, "continuous") && element["continuous"].IsInt() && JsonInt(element, "continuous") == 1;
        ctype = JsonInt(element, "ctype");
        cdelay = JsonNumber(element, "cdelay");
        delay = JsonNumber(element, "delay");
        // pitchr brings volr and dontrp with it, while jitter is looked for separately. An element
        // without these keys leaves the members alone.
        if (Has(element, "pitchr")) {
            pitchr = JsonNumber(element, "pitchr");
            volr = JsonNumber(element, "volr");
            dontrp = JsonInt(element, "dontrp");
        }
        if (Has(element, "jitter")) jitter = JsonNumber(element, "jitter");
    }
    if (Has(element, "volume")) ReadCommonSettings(element);
    // Reading settings restarts the timing even if the element held none of the keys above.
    elapsed = 0;
}

void RandomBus::WriteSettings(JsonValue& object, std::vector<TObjectId>& ids, JsonAllocator& allocator) const {
    AddType(object, "random", allocator);
    AudioBus::WriteSettings(object, ids, allocator);
    // Written as the integers 0 and 1 because the reader accepts only the integer 1; a JSON true
    // would come back as false.
    AddInt(object, "random", random ? 1 : 0, allocator);
    AddInt(object, "continuous", continuous ? 1 : 0, allocator);
    AddInt(object, "ctype", ctype, allocator);
    AddNumber(object, "cdelay", cdelay, allocator);
    AddNumber(object, "jitter", jitter, allocator);
    AddNumber(object, "delay", delay, allocator);
    AddNumber(object, "pitchr", pitchr, allocator);
    AddNumber(object, "volr", volr, allocator);
    AddInt(object, "dontrp", dontrp, allocator);
}

// The switch keeps its construction volume, pan, pitch, filters and looping:
// it reads none of the common block, though it writes it.
void SwitchBus::ReadSettings(const JsonValue& element, const TObjectVector& linked, const TTessarline* root) {
    // Without a reference to the value that drives the switch, nothing at all is read, not even
    // cont or the crossfade keys.
    if (!Has(element, "sid") && !Has(element, "sx")) return;
    value = LinkedObject(element, linked, root, eValues);
    // Takes the game value as it is now, so the switch begins from the current setting; with no
    // linked object it begins from 0.
    switchValue = value.IsEmpty() ? 0.0f : value.GetFloat(xn::ValueFloat);
    cont = JsonBool(element, "cont");
    // The keys come in pairs: cfade decides whether cflen is read, and contpo does the same for
    // contdcfs.
    if (Has(element, "cfade")) {
        cfade = JsonBool(element, "cfade");
        cflen = JsonInt(element, "cflen");
    }
    if (Has(element, "contpo")) {
        contpo = JsonBool(element, "contpo");
        contdcfs = JsonBool(element, "contdcfs");
    }
}

void SwitchBus::WriteSettings(JsonValue& object, std::vector<TObjectId>& ids, JsonAllocator& allocator) const {
    AddType(object, "switch", allocator);
    // sx is a position in ids, not an object id, so the number has a meaning only together with
    // the list filled during the same write.
    AddInt(object, "sx", IndexOfObjectId(value, ids), allocator);
    AddBool(object, "cont", cont, allocator);
    AddBool(object, "contpo", contpo, allocator);
    AddBool(object, "contdcfs", contdcfs, allocator);
    AddBool(object, "cfade", cfade, allocator);
    AddInt(object, "cflen", cflen, allocator);
    AudioBus::WriteSettings(object, ids, allocator);
}

void MixBus::ReadSettings(const JsonValue& element, const TObjectVector& linked, const TTessarline* root) {
    // The automations are read inside this block too, so an element with auto but no blendtracks
    // gets none.
    if (Has(element, "blendtracks")) {
        for (const JsonValue& entry : JsonArray(element, "blendtracks").GetArray()) {
            // Tracks are appended, so the bus is expected to have none yet. The reference stays
            // valid because blendTracks does not grow again until the next entry.
            BlendTrack& track = blendTracks.emplace_back();
            // The document holds no range for the value, so each track runs from its default
            // minimum of 0 to 1, the same span in which the points place s and l.
            track.maximum = 1.0f;
            track.value = LinkedObject(entry, linked, root, eValues);
            for (const JsonValue& p : JsonArray(entry, "c").GetArray()) {
                BlendPoint& point = track.points.emplace_back();
                point.id = JsonInt(p, "id");
                point.s = JsonFloat(p, "s");
                point.l = JsonFloat(p, "l");
                point.mi = JsonBool(p, "mi");
                point.mo = JsonBool(p, "mo");
                // bi and bo are shares of l, not positions. With s 0.2, l 0.5, bi 0.2 and bo 0.8,
                // the fade-in runs from 0.2 to 0.3 and the fade-out from 0.6 to 0.7.
                point.bi = JsonFloat(p, "bi");
                point.bo = JsonFloat(p, "bo");
            }
        }
        if (Has(element, "auto")) ReadAutomations(JsonArray(element, "auto"), linked, root, automations);
    }
    if (Has(element, "volume")) ReadCommonSettings(element);
}

void MixBus::WriteSettings(JsonValue& object, std::vector<TObjectId>& ids, JsonAllocator& allocator) const {
    AddType(object, "mix", allocator);
    JsonValue tracks(rapidjson::kArrayType);
    for (const BlendTrack& track : blendTracks) {
        JsonValue entry(rapidjson::kObjectType);
        AddInt(entry, "sx", IndexOfObjectId(track.value, ids), allocator);
        JsonValue points(rapidjson::kArrayType);
        for (const BlendPoint& point : track.points) {
            JsonValue p(rapidjson::kObjectType);
            AddInt(p, "id", point.id, allocator);
            AddNumber(p, "s", point.s, allocator);
            AddNumber(p, "l", point.l, allocator);
            AddBool(p, "mi", point.mi, allocator);
            AddBool(p, "mo", point.mo, allocator);
            AddNumber(p, "bi", point.bi, allocator);
            AddNumber(p, "bo", point.bo, allocator);
            points.PushBack(p, allocator);
        }
        // AddMember and PushBack move their argument and leave it null, which is why each track
        // and each point builds a fresh value.
        entry.AddMember("c", points, allocator);
        tracks.PushBack(entry, allocator);
    }
    // Written even when there are no tracks, because the reader looks at auto only if this key
    // exists.
    object.AddMember("blendtracks", tracks, allocator);
    // Tracks and automations share one ids list, so the indexes written for both refer to the same
    // numbering.
    object.AddMember("auto", WriteAutomations(automations, ids, allocator), allocator);
    AudioBus::WriteSettings(object, ids, allocator);
}

} // namespace soundengine
