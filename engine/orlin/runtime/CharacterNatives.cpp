#include "orlin/runtime/CharacterNatives.h"

#include "data/store/TTesObjRef.h"
#include "orlin/runtime/TesObjNatives.h"
#include "orlin/runtime/VectorNatives.h"

namespace {

TCharacterPictureHook& PictureHook() {
    static TCharacterPictureHook hook = nullptr;
    return hook;
}

} // namespace

void SetCharacterPictureHook(TCharacterPictureHook hook) { PictureHook() = hook; }

void CharacterGetTextPosition(ScriptPoint* result, void* self) {
    *result = ScriptPoint{0, 0};
    ScriptRect picture{0, 0, 0, 0};
    if (PictureHook() == nullptr || !PictureHook()(TTesObjRef(TesObjObject(self)), picture)) return;
    // The halving rounds down as a shift does, also for odd negative widths.
    *result = ScriptPoint{picture.x + (picture.w >> 1), picture.y};
}
