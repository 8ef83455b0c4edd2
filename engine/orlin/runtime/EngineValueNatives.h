#pragma once

// The engine's value structs as scripts hold them: a path, a sprite and one
// text record. Their texts are shared script texts (ScriptText.h), so all
// zero bytes are a valid empty value and a clean-up leaves zero bytes: a
// place cleaned up once may be cleaned up again. Every entry takes the
// struct by address; Init and Clone write into storage that holds nothing,
// Assign and CleanUp into storage that holds a value.

#include <cstdint>
#include <string>

struct ScriptPathValue {
    std::string* text = nullptr;
};
static_assert(sizeof(ScriptPathValue) == 8);

struct ScriptSpriteValue {
    std::string* path = nullptr;
    std::string* name = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t pause = 0; // -1: none
    int32_t width = 0;
    int32_t height = 0;
    uint8_t flags = 0;
    uint8_t unused[27] = {};
};
static_assert(sizeof(ScriptSpriteValue) == 64);

struct ScriptTextValue {
    std::string* text = nullptr;
    uint64_t unused1 = 0;
    std::string* sound = nullptr;
    uint64_t unused2 = 0;
    int32_t language = 0;
    int32_t unused3 = 0;
};
static_assert(sizeof(ScriptTextValue) == 40);

namespace EngineValueNatives {

void PathInit(ScriptPathValue* f);
void PathInitText(ScriptPathValue* f, const std::string* path);
void PathCleanUp(ScriptPathValue* s);
// The copy's separators are normalised: backslashes become "/", "//" "/".
void PathClone(ScriptPathValue* to, const ScriptPathValue* i);
void PathAssign(ScriptPathValue* a, const ScriptPathValue* b);
std::string* PathToString(const ScriptPathValue* i);

void SpriteInit(ScriptSpriteValue* f);
void SpriteCleanUp(ScriptSpriteValue* s);
void SpriteClone(ScriptSpriteValue* to, const ScriptSpriteValue* i);
void SpriteAssign(ScriptSpriteValue* a, const ScriptSpriteValue* b);
// {path='%s',position={x=%d,y=%d},pause=%d}
std::string* SpriteToString(const ScriptSpriteValue* i);
std::string* SpriteGetPath(const ScriptSpriteValue* i);
void SpriteSetPath(ScriptSpriteValue* i, const std::string* path);

// An initialised text record has language -1.
void TextInit(ScriptTextValue* f);
void TextCleanUp(ScriptTextValue* s);
void TextClone(ScriptTextValue* to, const ScriptTextValue* i);
void TextAssign(ScriptTextValue* a, const ScriptTextValue* b);
std::string* TextToString(const ScriptTextValue* i);

// Each struct's CleanUp, Clone and Assign by untyped address, as its class
// hands them to arrays, boxes and generated copies.
struct TValueRoutines {
    void (*release)(void* value);
    void (*clone)(void* destination, const void* source);
    void (*assign)(void* destination, const void* source);
};
TValueRoutines PathRoutines();
TValueRoutines SpriteRoutines();
TValueRoutines TextRoutines();

} // namespace EngineValueNatives
