/*
 * Answers scripts about running characters, animations and fonts by turning the script object into
 * a TTesObjRef and asking the picture hook, the graphics host or ScriptFont. Where the object is
 * empty or nothing is running, the queries give zeros, an empty sprite or null instead of failing.
 * Struct results are written to an address the caller supplies. Text positions stay (0, 0) until a
 * picture hook has been set.
 */
#include "orlin/runtime/CharacterNatives.h"

#include "data/store/TTesObjRef.h"
#include "lua/LuaGraphicsHost.h"
#include "lua/ScriptGraphicsMembers.h"
#include "orlin/runtime/EngineValueNatives.h"
#include "orlin/runtime/TesObjNatives.h"
#include "orlin/runtime/TesObjValueFields.h"
#include "orlin/runtime/VectorNatives.h"
#include "render/pictures/TPictureIO.h"

#include <cstring>

namespace {

// The static inside the function is ready at first use, so the hook can be set even while other
// globals are still being initialised.
TCharacterPictureHook& PictureHook() {
    static TCharacterPictureHook hook = nullptr;
    return hook;
}

} // namespace

void SetCharacterPictureHook(TCharacterPictureHook hook) { PictureHook() = hook; }

// A picture at (100, 40) that is 65 wide gives (132, 40). A width of -5 halves to -3, where a
// division would give -2.
void CharacterGetTextPosition(ScriptPoint* result, void* self) {
    *result = ScriptPoint{0, 0};
    ScriptRect picture{0, 0, 0, 0};
    if (PictureHook() == nullptr || !PictureHook()(TTesObjRef(TesObjObject(self)), picture)) return;
    // The halving rounds down as a shift does, also for odd negative widths.
    *result = ScriptPoint{picture.x + (picture.w >> 1), picture.y};
}

namespace {

// Also used for characters and fonts, not just animations.
TTesObjRef AnimationHandleOf(void* wrapper) { return TTesObjRef(TesObjObject(wrapper)); }

// The current picture of the running instance the object names; null when
// none runs or it shows no picture.
TPictureIO* RunningAnimationPicture(void* self, bool& skeletal) {
    // On a null return skeletal is left untouched, which is why callers set it to false first.
    const TTesObjRef object = AnimationHandleOf(self);
    TLuaAnimationView view;
    if (object.IsEmpty() || !GetLuaGraphicsHost().FindAnimation(object, false, view)) return nullptr;
    skeletal = view.skeletal;
    return view.picture;
}

// Script values lie unpadded: results are copied in, not assigned.
template <class T> void CopyScriptValueOut(T* result, const T& value) { std::memcpy(result, &value, sizeof value); }

} // namespace

void ActiveAnimationGetSize(ScriptPoint* result, void* self) {
    ScriptPoint size{0, 0};
    bool skeletal = false;
    if (TPictureIO* picture = RunningAnimationPicture(self, skeletal)) {
        // Runs before width and height are read; skeletal animations skip the load.
        if (!skeletal) picture->EnsureLoaded(false);
        size = ScriptPoint{picture->width, picture->height};
    }
    CopyScriptValueOut(result, size);
}

void ActiveAnimationGetInnerSize(ScriptRect* result, void* self) {
    const TTesObjRef object = AnimationHandleOf(self);
    const TRect inner = object.IsEmpty() ? TRect(0, 0, 0, 0) : ScriptActiveAnimation::GetInnerSize(object);
    CopyScriptValueOut(result, ScriptRect{inner.x, inner.y, inner.width, inner.height});
}

void ActiveAnimationGetCurrentSprite(ScriptSpriteValue* result, void* self) {
    bool skeletal = false;
    if (const TPictureIO* picture = RunningAnimationPicture(self, skeletal)) {
        SpriteToScriptValue(*picture, result);
        return;
    }
    // Reached when there is no picture, so the result is written on either path.
    EngineValueNatives::SpriteInit(result);
}

void* CharacterGetCurrentAnimation(void* self) {
    const TTesObjRef character = AnimationHandleOf(self);
    if (character.IsEmpty()) return nullptr;
    // The host answers any object that is no running character unchanged.
    const TTesObjRef animation = GetLuaGraphicsHost().CurrentAnimationObject(character);
    // An answer equal to the character itself therefore means that there is no current animation,
    // and it becomes null.
    return animation.IsEmpty() || animation == character ? nullptr : TesObjWrap(animation);
}

void* FontGetCurrent() {
    const TTesObjRef font = ScriptFont::Current();
    return font.IsEmpty() ? nullptr : TesObjWrap(font);
}

int32_t FontGetLineHeight(void* self) {
    const TTesObjRef font = AnimationHandleOf(self);
    return font.IsEmpty() ? 0 : ScriptFont::LineHeight(font);
}

void FontDimension(ScriptPoint* result, void* self, const std::string* text) {
    const TTesObjRef font = AnimationHandleOf(self);
    // A null text is measured as an empty one.
    const wxPoint size = font.IsEmpty() ? wxPoint(0, 0) : ScriptFont::Dimension(font, text != nullptr ? *text : "");
    CopyScriptValueOut(result, ScriptPoint{size.x, size.y});
}

void FontDraw(void* self, const std::string* text, const ScriptPoint* position, float alpha) {
    const TTesObjRef font = AnimationHandleOf(self);
    if (font.IsEmpty() || position == nullptr) return;
    ScriptPoint at{0, 0};
    // The position comes from script memory and may be unaligned, so it is copied before its
    // members are used.
    std::memcpy(&at, position, sizeof at);
    ScriptFont::Draw(font, text != nullptr ? *text : "", wxPoint(at.x, at.y), alpha);
}
