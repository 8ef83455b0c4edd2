#pragma once

// The data-object field accessors of the fields held as engine value
// structs: path, sprite, sprite list and text-record list. Getters take
// (the wrapper, the field), a struct result comes into storage that holds
// nothing; setters take (the wrapper, the value, the field) and store and
// notify only when the value changes. A null wrapper reads as the empty
// value; a null list writes an empty one.

#include <cstdint>

class TSprite;
struct ScriptPathValue;
struct ScriptSpriteValue;

// The sprite as a script value, into storage that holds nothing.
void SpriteToScriptValue(const TSprite& sprite, ScriptSpriteValue* result);

void FieldGetPath(ScriptPathValue* result, void* self, int32_t field);
void FieldSetPath(void* self, const ScriptPathValue* value, int32_t field);
void FieldGetSprite(ScriptSpriteValue* result, void* self, int32_t field);
void FieldSetSprite(void* self, const ScriptSpriteValue* value, int32_t field);
// A new sprite[] (one reference for the caller).
void* FieldGetSprites(void* self, int32_t field);
void FieldSetSprites(void* self, void* value, int32_t field);
// A new text[] of the records' text, sound and language.
void* FieldGetRecords(void* self, int32_t field);
void FieldSetRecords(void* self, void* value, int32_t field);
