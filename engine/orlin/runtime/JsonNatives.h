#pragma once

// The script classes Json, JsonDocument and JsonObject: a parsed JSON text
// (RapidJSON) and the few reads scripts make of it. A JsonObject is one
// element of a document's root array; it keeps its document alive.

#include <cstdint>
#include <string>

struct or_JsonDocument;
struct or_JsonObject;

// Null for text that is not one JSON value (logged as
// "json parse error <code>, at <offset>": 1 empty, 2 more than one value)
// or that holds a number beyond a double ("json parse error: number out of
// range, at <offset>").
or_JsonDocument* JsonParse(const std::string* json);
// The JSON text of a JsonDocument or JsonObject; "" for anything else. A
// value the writer refuses fails the call (never a cut text).
void JsonSerialize(std::string** result, void* object);
// A JsonDocument of the text, as JsonParse.
void* JsonDeserialize(const std::string* json);

// The string value of the root object's first member of exactly that name;
// "" when there is none or it holds no string.
void JsonDocumentGetString(std::string** result, or_JsonDocument* self, const std::string* name);
// The int value of that member; 0 when there is none or it holds no int.
int32_t JsonDocumentGetInt(or_JsonDocument* self, const std::string* name);
// The elements of a root array or the members of a root object; 0 else.
int32_t JsonDocumentLen(or_JsonDocument* self);
// Element index of a root array (count 1); null outside it.
or_JsonObject* JsonDocumentIndexInt(or_JsonDocument* self, int32_t index);
