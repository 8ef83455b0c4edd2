/*
 * Creates, copies, clears and prints three value structs whose texts are counted shares. Each text
 * pointer stored in a struct stands for one share, taken with ScriptTextShare or ScriptTextNew and
 * given back by Release or Replace. Init and Clone overwrite their target without releasing, so a
 * target that still holds texts would lose its shares. The routine tables at the end offer the
 * same functions to callers that know only an address.
 */
#include "orlin/runtime/EngineValueNatives.h"

#include "orlin/analysis/ScriptText.h"
#include "orlin/runtime/TextForms.h"
#include "orlin/runtime/TextNatives.h"

#include <cstdio>
#include <cstring>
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
    // Nulled so that a second clean-up does not give back a share no longer held.
    holder = nullptr;
}

// When the text cannot be made, an empty one is tried in its place; null comes back only if that
// fails too.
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
        // Compares with the last character written, not the last one read, so a run of any length
        // or mix shrinks to one: two backslashes and a slash between a and b give "a/b".
        if (next == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(next);
    }
    return out;
}

// Scripts lay out struct members without padding: a value held in a map's
// entry after its int key lies at any address. Every entry works on an
// aligned copy of the value and writes it back.
template <class T> T Load(const T* at) {
    T value;
    std::memcpy(static_cast<void*>(&value), static_cast<const void*>(at), sizeof(T));
    return value;
}

template <class T> void Store(T* at, const T& value) {
    std::memcpy(static_cast<void*>(at), static_cast<const void*>(&value), sizeof(T));
}

// The value at an address for the length of one entry, written back at its
// end.
template <class T> class TPlace {
public:
    explicit TPlace(T* at) : at_(at), value_(Load(at)) {}
    // A temporary lives to the end of its full statement, so TPlace(s)->text can be passed to
    // Release or Replace and the changed pointer is stored afterwards.
    ~TPlace() { Store(at_, value_); }
    // A copy would write its own, possibly outdated value back to the same address.
    TPlace(const TPlace&) = delete;
    TPlace& operator=(const TPlace&) = delete;
    T* operator->() { return &value_; }
    T& operator*() { return value_; }

private:
    T* at_;
    T value_;
};

} // namespace

void PathInit(ScriptPathValue* f) {
    Store(f, ScriptPathValue());
}
void PathInitText(ScriptPathValue* f, const std::string* path) {
    ScriptPathValue made;
    // The text is shared as given; separators are normalised only when the path is cloned.
    made.text = ScriptTextShare(path);
    Store(f, made);
}
void PathCleanUp(ScriptPathValue* s) {
    Release(TPlace(s)->text);
}

void PathClone(ScriptPathValue* to, const ScriptPathValue* i) {
    const ScriptPathValue from = Load(i);
    const std::string_view path = View(from.text);
    ScriptPathValue made;
    // A new text is made only when something must change; otherwise the clone shares the source's
    // text.
    made.text = NeedsNormalising(path) ? ScriptTextNew(Normalised(path)) : ScriptTextShare(from.text);
    Store(to, made);
}

void PathAssign(ScriptPathValue* a, const ScriptPathValue* b) {
    Replace(TPlace(a)->text, Load(b).text);
}
std::string* PathToString(const ScriptPathValue* i) {
    return Owned(View(Load(i).text));
}

void SpriteInit(ScriptSpriteValue* f) {
    ScriptSpriteValue made;
    made.pause = -1;
    Store(f, made);
}

void SpriteCleanUp(ScriptSpriteValue* s) {
    ScriptSpriteValue held = Load(s);
    Release(held.path);
    Release(held.name);
    // Clears the numbers too, so a cleaned-up sprite has pause 0 where an initialised one has -1.
    Store(s, ScriptSpriteValue());
}

void SpriteClone(ScriptSpriteValue* to, const ScriptSpriteValue* i) {
    ScriptSpriteValue made = Load(i);
    // The load copied the source's pointers without taking shares. Each needs a share of its own,
    // or both sprites would later give back the same one.
    made.path = ScriptTextShare(made.path);
    made.name = ScriptTextShare(made.name);
    Store(to, made);
}

void SpriteAssign(ScriptSpriteValue* a, const ScriptSpriteValue* b) {
    if (a == b) return;
    const ScriptSpriteValue from = Load(b);
    TPlace place(a);
    // The target's own pointers are set aside and put back around the whole-struct copy. Otherwise
    // Replace would find holder and source equal and return, losing the old texts and leaving the
    // new ones without a share.
    std::string* const path = place->path;
    std::string* const name = place->name;
    *place = from;
    place->path = path;
    place->name = name;
    Replace(place->path, from.path);
    Replace(place->name, from.name);
}

std::string* SpriteToString(const ScriptSpriteValue* i) {
    const ScriptSpriteValue held = Load(i);
    const std::string head = "{path='" + std::string(View(held.path)) + "',position=";
    // Only the three numbers pass through the buffer, at most 48 characters; the path is joined as
    // a string, so its length does not matter.
    char tail[96];
    std::snprintf(tail, sizeof tail, "{x=%d,y=%d},pause=%d}", held.x, held.y, held.pause);
    return Owned(head + tail);
}

std::string* SpriteGetPath(const ScriptSpriteValue* i) {
    return Owned(View(Load(i).path));
}
void SpriteSetPath(ScriptSpriteValue* i, const std::string* path) {
    Replace(TPlace(i)->path, path);
}

void TextInit(ScriptTextValue* f) {
    ScriptTextValue made;
    made.language = -1;
    Store(f, made);
}

void TextCleanUp(ScriptTextValue* s) {
    ScriptTextValue held = Load(s);
    Release(held.text);
    Release(held.sound);
    Store(s, ScriptTextValue());
}

void TextClone(ScriptTextValue* to, const ScriptTextValue* i) {
    const ScriptTextValue from = Load(i);
    ScriptTextValue made;
    made.text = ScriptTextShare(from.text);
    made.sound = ScriptTextShare(from.sound);
    made.language = from.language;
    Store(to, made);
}

void TextAssign(ScriptTextValue* a, const ScriptTextValue* b) {
    // Loaded before the target is touched. Assigning a record to itself changes nothing, as
    // Replace returns on equal pointers.
    const ScriptTextValue from = Load(b);
    TPlace place(a);
    Replace(place->text, from.text);
    Replace(place->sound, from.sound);
    place->language = from.language;
}

std::string* TextToString(const ScriptTextValue* i) {
    const ScriptTextValue held = Load(i);
    return Owned(TextForms::TextValue(TextNatives::DecodedUtf8(View(held.text)),
                                      TextNatives::DecodedUtf8(View(held.sound)), held.language));
}

namespace {

template <class T, void (*Release)(T*), void (*Clone)(T*, const T*), void (*Assign)(T*, const T*)>
TValueRoutines RoutinesOf() {
    // Filled by position: release, clone, assign. The last two have the same signature, so
    // swapping them would still compile.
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
