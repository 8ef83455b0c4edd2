#pragma once

// The JSON of the audio objects' settings: the stored form (single quotes for
// the JSON's double quotes, backticks for its single quotes), the readers of
// keys that answer 0, false or empty for a key that is absent or of another
// type, and the references by index into the object's linked objects.

#include "data/store/TObjectId.h"

#include "platform/RapidJson.h"

#include <string>
#include <vector>

class TTesObjRef;
class TObjectVector;
class TTessarline;

namespace soundengine {

using JsonValue = rapidjson::Value;
using JsonAllocator = rapidjson::Document::AllocatorType;

// The stored text as a document; false when it does not parse.
bool ParseStoredSettings(const std::string& stored, rapidjson::Document& document);
// Standard JSON text in the stored form.
std::string ToStoredForm(const std::string& json);
// A document as compact standard JSON; false (logged, text unchanged) when
// it holds a number JSON cannot hold (an infinity, NaN).
bool WriteJson(const JsonValue& value, std::string& text);

bool Has(const JsonValue& object, const char* key);
double JsonNumber(const JsonValue& object, const char* key);
// The bounds a setting's number must keep to: units of the common block.
struct SettingRange {
    float low;
    float high;
};
inline constexpr SettingRange kVolumeRange{-100.0f, 12.0f}; // dB: silence to the fader's top
inline constexpr SettingRange kPanRange{-1.0f, 1.0f};
inline constexpr SettingRange kPitchRange{-24.0f, 24.0f}; // semitones
inline constexpr SettingRange kFilterRange{0.0f, 100.0f}; // low- and high-pass amounts
// The key's number (0 when absent or not a number) when it lies in the
// range; else a log line and the fallback.
float JsonFloatIn(const JsonValue& object, const char* key, SettingRange range, float fallback);
// The key's number as a float (0 when absent or not a number); a number no
// float holds is refused with a log line and gives the fallback.
float JsonFloat(const JsonValue& object, const char* key, float fallback = 0.0f);
int32_t JsonInt(const JsonValue& object, const char* key);
bool JsonBool(const JsonValue& object, const char* key);
std::string JsonString(const JsonValue& object, const char* key);
// The array of the key, or an empty one.
const JsonValue& JsonArray(const JsonValue& object, const char* key);

// The object an element refers to: the old "sid" (an id in the table) when
// present, else "sx", an index into the linked objects; empty when neither
// names one.
TTesObjRef LinkedObject(const JsonValue& element, const TObjectVector& linked, const TTessarline* root,
                        int32_t table);
// The position of the handle's object in ids, appended when new; -1 for none.
int32_t IndexOfObjectId(const TTesObjRef& handle, std::vector<TObjectId>& ids);
// Appends the handle's object id (the handle is not empty); its new position.
int32_t AppendObjectId(const TTesObjRef& handle, std::vector<TObjectId>& ids);

struct AutomationRecord;
// Appends the automation objects of the array to records.
void ReadAutomations(const JsonValue& array, const TObjectVector& linked, const TTessarline* root,
                     std::vector<AutomationRecord>& records);
JsonValue WriteAutomations(const std::vector<AutomationRecord>& records, std::vector<TObjectId>& ids,
                           JsonAllocator& allocator);

void AddNumber(JsonValue& object, const char* key, double value, JsonAllocator& allocator);
void AddType(JsonValue& object, const char* type, JsonAllocator& allocator);

} // namespace soundengine
