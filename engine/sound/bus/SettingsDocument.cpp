/*
 * Turns the stored text of audio settings into a rapidjson document and back, and reads and writes
 * the typed values inside it. The readers test a key through Has first, so an absent key or a
 * value that is no object gives a default instead of a failed rapidjson assertion. Numbers pass a
 * range or finiteness check before they are narrowed, and a refused one is logged. Objects are not
 * written by id: the writers collect ids in a list the caller hands through and store positions in
 * it, which LinkedObject later reads as indexes into the linked objects.
 */
#include "sound/bus/SettingsDocument.h"

#include "data/schema/GameTables.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "platform/JsonParse.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "sound/bus/Automation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace soundengine {

// The order of the two replacements matters: {'n':'a`b'} first becomes {"n":"a`b"} and then
// {"n":"a'b"}. Restoring the backticks first would let the second pass turn the apostrophe into a
// double quote and end the string early.
bool ParseStoredSettings(const std::string& stored, rapidjson::Document& document) {
    std::string text = stored;
    std::replace(text.begin(), text.end(), '\'', '"');
    std::replace(text.begin(), text.end(), '`', '\'');
    return ParseJson(document, text).Ok();
}

// One pass, so a single quote made here is never turned into a backtick.
std::string ToStoredForm(const std::string& json) {
    std::string text = json;
    for (char& c : text) {
        if (c == '\'') c = '`';
        else if (c == '"') c = '\'';
    }
    return text;
}

// The writer stops at a number JSON has no form for and leaves the text cut
// there: such a document is never handed on.
bool WriteJson(const JsonValue& value, std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    if (!value.Accept(writer)) {
        if (GetLogLevel() >= 0) Log(0, L"An audio settings document holds a number that is not finite: not written");
        return false;
    }
    text.assign(buffer.GetString(), buffer.GetSize());
    return true;
}

// HasMember asserts that its value is an object, so the type test has to come first. This also
// lets callers pass array elements without checking them.
bool Has(const JsonValue& object, const char* key) {
    return object.IsObject() && object.HasMember(key);
}

namespace {

void LogRefused(const char* key, double value, const wchar_t* why) {
    if (GetLogLevel() >= 1)
        Log(1, L"The audio setting \"%s\" of %g is not used: %s", wxString::FromCStr(key).wc_str(), value, why);
}

// The parser reads a literal past a double's range (2e308) as an infinity.
double StoredNumber(const JsonValue& object, const char* key) {
    if (!Has(object, key)) return 0;
    const JsonValue& v = object[key];
    return v.IsNumber() ? v.GetDouble() : 0;
}

} // namespace

// An infinity no document can hold: a bus built with one could never be
// written again, so it reads as a missing number.
double JsonNumber(const JsonValue& object, const char* key) {
    const double value = StoredNumber(object, key);
    if (std::isfinite(value)) return value;
    LogRefused(key, value, L"too large");
    return 0;
}

// Both bounds are inclusive. An absent key counts as 0, and 0 lies inside the four ranges of the
// header, so it yields 0 and not the fallback; a pitch of 30 against kPitchRange yields the
// fallback.
float JsonFloatIn(const JsonValue& object, const char* key, SettingRange range, float fallback) {
    const double value = StoredNumber(object, key);
    if (value >= range.low && value <= range.high) return static_cast<float>(value);
    LogRefused(key, value, L"outside its range");
    return fallback;
}

float JsonFloat(const JsonValue& object, const char* key, float fallback) {
    const double value = StoredNumber(object, key);
    // The test precedes the cast because converting a double beyond a float's range is undefined;
    // an infinity fails it as well.
    if (std::fabs(value) <= FLT_MAX) return static_cast<float>(value);
    LogRefused(key, value, L"too large");
    return fallback;
}

int32_t JsonInt(const JsonValue& object, const char* key) {
    if (!Has(object, key)) return 0;
    const JsonValue& v = object[key];
    // Numbers that are not plain 32-bit integers are clamped before the cast, which would
    // otherwise be undefined out of range, and then cut toward zero: 2.9 gives 2 and 3000000000
    // gives 2147483647.
    return v.IsInt() ? v.GetInt() : v.IsNumber() ? static_cast<int32_t>(std::clamp(v.GetDouble(), -2147483648.0, 2147483647.0)) : 0;
}

bool JsonBool(const JsonValue& object, const char* key) {
    // Just the literal true counts; a 1 or the string "true" reads as false.
    return Has(object, key) && object[key].IsTrue();
}

std::string JsonString(const JsonValue& object, const char* key) {
    if (!Has(object, key) || !object[key].IsString()) return std::string();
    // The explicit length keeps a string whole when it contains a zero character.
    return std::string(object[key].GetString(), object[key].GetStringLength());
}

const JsonValue& JsonArray(const JsonValue& object, const char* key) {
    // Static, because the function returns a reference that must outlive the call. A found array
    // belongs to the document and is valid as long as that is.
    static const JsonValue empty(rapidjson::kArrayType);
    return Has(object, key) && object[key].IsArray() ? object[key] : empty;
}

TTesObjRef LinkedObject(const JsonValue& element, const TObjectVector& linked, const TTessarline* root,
                        int32_t table) {
    TTesObjRef object;
    // A present "sid" decides alone: when root is null or the id is not found, the result is what
    // the lookup left in the handle, and "sx" is not consulted.
    if (Has(element, "sid")) {
        if (root != nullptr) root->FindObjectById(TObjectId(JsonInt(element, "sid"), table), object, false);
        return object;
    }
    // The -1 that IndexOfObjectId writes for an empty handle becomes 4294967295 here, fails the
    // size test and so reads back as an empty handle.
    const auto index = static_cast<uint32_t>(JsonInt(element, "sx"));
    if (index < linked.size()) object = linked[index];
    return object;
}

int32_t AppendObjectId(const TTesObjRef& handle, std::vector<TObjectId>& ids) {
    // Adds without looking for duplicates; IndexOfObjectId is the variant that shares positions.
    ids.push_back(handle.GetRef());
    return static_cast<int32_t>(ids.size() - 1);
}

int32_t IndexOfObjectId(const TTesObjRef& handle, std::vector<TObjectId>& ids) {
    if (handle.IsEmpty()) return -1;
    // A linear search keeps one position per object: with ids {A, B}, A gives 0 and a new C is
    // appended and gives 2.
    const auto found = std::find(ids.begin(), ids.end(), handle.GetRef());
    if (found != ids.end()) return static_cast<int32_t>(found - ids.begin());
    return AppendObjectId(handle, ids);
}

namespace {

// A number no float holds reads as 0, as one that is no number does.
std::vector<float> FloatList(const JsonValue& array, const char* key) {
    std::vector<float> list;
    for (const JsonValue& v : array.GetArray()) {
        const double value = v.IsNumber() ? v.GetDouble() : 0.0;
        if (std::fabs(value) > FLT_MAX) LogRefused(key, value, L"too large");
        // A refused number still takes its place in the list, so the numbers after it keep their
        // positions.
        list.push_back(std::fabs(value) <= FLT_MAX ? static_cast<float>(value) : 0.0f);
    }
    return list;
}

JsonValue FloatArray(const std::vector<float>& list, JsonAllocator& allocator) {
    JsonValue array(rapidjson::kArrayType);
    for (float v : list)
        array.PushBack(JsonValue(static_cast<double>(v)), allocator);
    return array;
}

} // namespace

void ReadAutomations(const JsonValue& array, const TObjectVector& linked, const TTessarline* root,
                     std::vector<AutomationRecord>& records) {
    for (const JsonValue& element : array.GetArray()) {
        // The reference holds until the next emplace_back may move the vector, so the record is
        // completed within this pass.
        AutomationRecord& record = records.emplace_back();
        record.value = LinkedObject(element, linked, root, eValues);
        record.tid = JsonInt(element, "tid");
        record.t = JsonInt(element, "t");
        record.m = JsonInt(element, "m");
        record.SetCurve(FloatList(JsonArray(element, "c"), "c"));
        record.cv = FloatList(JsonArray(element, "cv"), "cv");
    }
}

JsonValue WriteAutomations(const std::vector<AutomationRecord>& records, std::vector<TObjectId>& ids,
                           JsonAllocator& allocator) {
    JsonValue array(rapidjson::kArrayType);
    for (const AutomationRecord& record : records) {
        JsonValue object(rapidjson::kObjectType);
        // References go out as "sx", also for a record that was read through "sid". The ids list
        // must be the one the rest of the object uses, or the positions would point at other
        // objects.
        object.AddMember("sx", IndexOfObjectId(record.value, ids), allocator);
        object.AddMember("tid", record.tid, allocator);
        object.AddMember("t", record.t, allocator);
        object.AddMember("m", record.m, allocator);
        object.AddMember("c", FloatArray(record.c, allocator), allocator);
        object.AddMember("cv", FloatArray(record.cv, allocator), allocator);
        array.PushBack(object, allocator);
    }
    return array;
}

void AddNumber(JsonValue& object, const char* key, double value, JsonAllocator& allocator) {
    // StringRef stores the pointer without copying, so the key must outlive the document; string
    // literals do. AddType holds its type text in the same way.
    object.AddMember(rapidjson::StringRef(key), JsonValue(value), allocator);
}

void AddType(JsonValue& object, const char* type, JsonAllocator& allocator) {
    object.AddMember("type", rapidjson::StringRef(type), allocator);
}

} // namespace soundengine
