/*
 * Moves path, sprite, sprite-list and text-record fields between the data store and the value
 * structs scripts use. Getters read through a handle and convert into structs whose texts are
 * newly made; setters build the complete store value first and hand it over in one call with
 * kSetChanged. ToScript and FromScript serve the single sprite and the sprite list alike.
 */
#include "orlin/runtime/TesObjValueFields.h"

#include "data/store/FieldValue.h"
#include "data/store/TSprite.h"
#include "data/store/TTesObjRef.h"
#include "orlin/analysis/ScriptText.h"
#include "orlin/runtime/EngineValueNatives.h"
#include "orlin/runtime/ScriptArray.h"
#include "orlin/runtime/TesObjNatives.h"
#include "orlin/runtime/TesObjRecords.h"
#include "platform/wxString.h"

#include <string>
#include <string_view>

namespace {

TTesObjRef HandleOf(void* wrapper) { return TTesObjRef(TesObjObject(wrapper)); }

// A stored text may count a closing zero byte in its size, and one such byte is cut so that it
// doesn't become part of the script text. Four bytes 'a', 'b', 'c', 0 give "abc"; a single zero
// byte gives the empty view.
std::string_view BytesOf(const TUtf8String& text) {
    int64_t size = text.GetSize();
    if (size > 0 && text.c_str()[size - 1] == '\0') --size;
    return size > 0 ? std::string_view(text.c_str(), size_t(size)) : std::string_view();
}

// A new text of the bytes; null (the empty text) for none.
std::string* NewText(std::string_view bytes) { return bytes.empty() ? nullptr : ScriptTextNew(std::string(bytes)); }

TUtf8String Utf8Of(const std::string* text) {
    if (text == nullptr) return TUtf8String();
    return TUtf8String::FromRange(text->data(), text->data() + text->size());
}

// The reset comes first so that any member not assigned below has its default.
void ToScript(const TSprite& sprite, ScriptSpriteValue& out) {
    out = ScriptSpriteValue();
    out.path = NewText(BytesOf(sprite.PathRef()));
    out.name = NewText(BytesOf(sprite.NameRef()));
    out.x = sprite.GetPosition().x;
    out.y = sprite.GetPosition().y;
    out.pause = sprite.GetPause();
    out.width = sprite.GetWidth();
    out.height = sprite.GetHeight();
    out.flags = sprite.flags;
}

// The inverse of ToScript, member for member. A member handled by only one of the two would be
// lost when a script reads a sprite and writes it back.
TSprite FromScript(const ScriptSpriteValue& value) {
    TSprite sprite;
    sprite.SetPath(Utf8Of(value.path));
    sprite.SetName(Utf8Of(value.name));
    sprite.SetPosition(wxPoint(value.x, value.y));
    sprite.SetPause(value.pause);
    sprite.SetSize(value.width, value.height);
    sprite.flags = value.flags;
    return sprite;
}

// T has to match the kind the array was made with: ScriptSpriteValue for Sprite, ScriptTextValue
// for Record.
template <class T> T* ElementsOf(void* array) { return reinterpret_cast<T*>(ArrayElements(array)); }
// A null array counts as length 0, so the loops in the setters end before ElementsOf is ever
// called on null.
size_t LengthOf(void* array) { return array != nullptr ? size_t(ArrayLength(array)) : 0; }

} // namespace

void SpriteToScriptValue(const TSprite& sprite, ScriptSpriteValue* result) { ToScript(sprite, *result); }

void FieldGetPath(ScriptPathValue* result, void* self, int32_t field) {
    *result = ScriptPathValue();
    // An empty path arrives as a null text, since NewText makes no object for zero bytes.
    result->text = NewText(wxString::ToUtf8(HandleOf(self).GetPathWx(field)));
}

void FieldSetPath(void* self, const ScriptPathValue* value, int32_t field) {
    const std::string_view bytes = value->text != nullptr ? std::string_view(*value->text) : std::string_view();
    HandleOf(self).SetStringWx(field, wxString::FromUtf8(bytes.data(), bytes.size()), kSetChanged);
}

void FieldGetSprite(ScriptSpriteValue* result, void* self, int32_t field) {
    ToScript(HandleOf(self).GetSprite(field), *result);
}

void FieldSetSprite(void* self, const ScriptSpriteValue* value, int32_t field) {
    HandleOf(self).SetSprite(field, FromScript(*value), kSetChanged);
}

void* FieldGetSprites(void* self, int32_t field) {
    TSpriteList sprites;
    HandleOf(self).GetSprites(field, sprites);
    // Made at its final length with all-zero elements, which is the empty storage that ToScript
    // expects to write into.
    void* array = NewPlainScriptArray(TPlainArray::Sprite, int64_t(sprites.size()));
    for (size_t i = 0; i < sprites.size(); ++i) ToScript(sprites[i], ElementsOf<ScriptSpriteValue>(array)[i]);
    return array;
}

void FieldSetSprites(void* self, void* value, int32_t field) {
    TSpriteList sprites;
    for (size_t i = 0; i < LengthOf(value); ++i) sprites.push_back(FromScript(ElementsOf<ScriptSpriteValue>(value)[i]));
    HandleOf(self).SetSprites(field, sprites, kSetChanged);
}

void* FieldGetRecords(void* self, int32_t field) {
    TRecordList records;
    HandleOf(self).GetRecordList(field, records);
    void* array = NewPlainScriptArray(TPlainArray::Record, int64_t(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        ScriptTextValue& element = ElementsOf<ScriptTextValue>(array)[i];
        // A record without text or sound leaves that pointer null, which scripts read as the empty
        // text.
        element.text = NewText(BytesOf(records[i].text));
        element.sound = NewText(BytesOf(records[i].sound));
        element.language = records[i].language;
    }
    return array;
}

void FieldSetRecords(void* self, void* value, int32_t field) {
    TRecordList records;
    for (size_t i = 0; i < LengthOf(value); ++i) {
        const ScriptTextValue& element = ElementsOf<ScriptTextValue>(value)[i];
        records.push_back({Utf8Of(element.text), Utf8Of(element.sound), element.language});
    }
    // The list goes over in one call, so an assignment counts as one change however many records
    // it holds.
    HandleOf(self).SetRecordList(field, records, kSetChanged);
}
