#include "orlin/runtime/EngineValueNatives.h"

#include "orlin/analysis/ScriptText.h"
#include "orlin/runtime/TextForms.h"
#include "orlin/runtime/TextNatives.h"

#include <cstdio>
#include <string_view>

namespace EngineValueNatives {
namespace {

std::string_view View(const std::string* text) { return text != nullptr ? std::string_view(*text) : std::string_view(); }

// The holder's text becomes a share of the other one; the old share goes
// after the new one is taken, so a text given to itself survives.
void Replace(std::string*& holder, const std::string* other) {
    if (holder == other) return;
    std::string* old = holder;
    holder = ScriptTextShare(other);
    ScriptTextRelease(old);
}

void Release(std::string*& holder) {
    ScriptTextRelease(holder);
    holder = nullptr;
}

std::string* Owned(std::string_view text) {
    std::string* made = ScriptTextNew(std::string(text));
    return made != nullptr ? made : ScriptTextNew(std::string());
}

bool NeedsNormalising(std::string_view path) {
    return path.find('\\') != std::string_view::npos || path.find("//") != std::string_view::npos;
}

std::string Normalised(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        const char next = c == '\\' ? '/' : c;
        if (next == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(next);
    }
    return out;
}

} // namespace

void PathInit(ScriptPathValue* f) { f->text = nullptr; }
void PathInitText(ScriptPathValue* f, const std::string* path) { f->text = ScriptTextShare(path); }
void PathCleanUp(ScriptPathValue* s) { Release(s->text); }

void PathClone(ScriptPathValue* to, const ScriptPathValue* i) {
    const std::string_view path = View(i->text);
    to->text = NeedsNormalising(path) ? ScriptTextNew(Normalised(path)) : ScriptTextShare(i->text);
}

void PathAssign(ScriptPathValue* a, const ScriptPathValue* b) { Replace(a->text, b->text); }
std::string* PathToString(const ScriptPathValue* i) { return Owned(View(i->text)); }

void SpriteInit(ScriptSpriteValue* f) {
    *f = ScriptSpriteValue();
    f->pause = -1;
}

void SpriteCleanUp(ScriptSpriteValue* s) {
    Release(s->path);
    Release(s->name);
    *s = ScriptSpriteValue();
}

void SpriteClone(ScriptSpriteValue* to, const ScriptSpriteValue* i) {
    *to = *i;
    to->path = ScriptTextShare(i->path);
    to->name = ScriptTextShare(i->name);
}

void SpriteAssign(ScriptSpriteValue* a, const ScriptSpriteValue* b) {
    if (a == b) return;
    std::string* const path = a->path;
    std::string* const name = a->name;
    *a = *b;
    a->path = path;
    a->name = name;
    Replace(a->path, b->path);
    Replace(a->name, b->name);
}

std::string* SpriteToString(const ScriptSpriteValue* i) {
    const std::string head = "{path='" + std::string(View(i->path)) + "',position=";
    char tail[96];
    std::snprintf(tail, sizeof tail, "{x=%d,y=%d},pause=%d}", i->x, i->y, i->pause);
    return Owned(head + tail);
}

std::string* SpriteGetPath(const ScriptSpriteValue* i) { return Owned(View(i->path)); }
void SpriteSetPath(ScriptSpriteValue* i, const std::string* path) { Replace(i->path, path); }

void TextInit(ScriptTextValue* f) {
    *f = ScriptTextValue();
    f->language = -1;
}

void TextCleanUp(ScriptTextValue* s) {
    Release(s->text);
    Release(s->sound);
    *s = ScriptTextValue();
}

void TextClone(ScriptTextValue* to, const ScriptTextValue* i) {
    *to = ScriptTextValue();
    to->text = ScriptTextShare(i->text);
    to->sound = ScriptTextShare(i->sound);
    to->language = i->language;
}

void TextAssign(ScriptTextValue* a, const ScriptTextValue* b) {
    Replace(a->text, b->text);
    Replace(a->sound, b->sound);
    a->language = b->language;
}

std::string* TextToString(const ScriptTextValue* i) {
    return Owned(TextForms::TextValue(TextNatives::DecodedUtf8(View(i->text)), TextNatives::DecodedUtf8(View(i->sound)), i->language));
}

namespace {

template <class T, void (*Release)(T*), void (*Clone)(T*, const T*), void (*Assign)(T*, const T*)>
TValueRoutines RoutinesOf() {
    return {[](void* value) { Release(static_cast<T*>(value)); },
            [](void* to, const void* from) { Clone(static_cast<T*>(to), static_cast<const T*>(from)); },
            [](void* to, const void* from) { Assign(static_cast<T*>(to), static_cast<const T*>(from)); }};
}

} // namespace

TValueRoutines PathRoutines() { return RoutinesOf<ScriptPathValue, &PathCleanUp, &PathClone, &PathAssign>(); }
TValueRoutines SpriteRoutines() {
    return RoutinesOf<ScriptSpriteValue, &SpriteCleanUp, &SpriteClone, &SpriteAssign>();
}
TValueRoutines TextRoutines() { return RoutinesOf<ScriptTextValue, &TextCleanUp, &TextClone, &TextAssign>(); }

} // namespace EngineValueNatives
