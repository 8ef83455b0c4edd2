#pragma once

// The JSON of the audio objects' settings: the stored form (single quotes for
// the JSON's double quotes, backticks for its single quotes), the readers of
// keys that answer 0, false or empty for a key that is absent or of another
// type, and the references by index into the object's linked objects.

#include "data/store/TObjectId.h"

#include "sound/bus/RapidJson.h"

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
// A document as compact standard JSON.
std::string WriteJson(const JsonValue& value);

bool Has(const JsonValue& object, const char* key);
double JsonNumber(const JsonValue& object, const char* key);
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

struct AutomationRecord;
// Appends the automation objects of the array to records.
void ReadAutomations(const JsonValue& array, const TObjectVector& linked, const TTessarline* root,
                     std::vector<AutomationRecord>& records);
JsonValue WriteAutomations(const std::vector<AutomationRecord>& records, std::vector<TObjectId>& ids,
                           JsonAllocator& allocator);

void AddNumber(JsonValue& object, const char* key, double value, JsonAllocator& allocator);
void AddType(JsonValue& object, const char* type, JsonAllocator& allocator);

} // namespace soundengine
