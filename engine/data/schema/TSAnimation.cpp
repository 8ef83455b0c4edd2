/*
 * Tells from an animation's parent object whether a model is behind it, and sets the mirror flag
 * on its sprites. The parent's table decides which field is read: outfits and objects keep their
 * models in different ones.
 */
#include "data/schema/TSAnimation.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TSprite.h"
#include "data/store/TTessarlineObject.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"

bool TSAnimation::HasOutfitModel() const {
    TTesObjRef parent = GetParent();
    if (parent.IsEmpty() || parent.GetRef().tableIndex != eOutfits) return false;
    return wxFileName::GetNameOnly(parent.GetPathWx(xn::OutfitModel)).HasText();
}

bool TSAnimation::HasModelFiles() const {
    TTesObjRef parent = GetParent();
    if (parent.IsEmpty()) return false;
    int32_t table = parent.GetRef().tableIndex;
    if (table == eOutfits) {
        // Only the returned count matters here; the list itself is not read.
        const TStringList* files = nullptr;
        return parent.GetPathsRef(xn::OutfitModelFiles, files) > 0;
    }
    if (table != eObjects) return false;
    wxString model = parent.GetPathWx(xn::ObjectModel);
    // An object's model counts only with a file name and an extension containing "json".
    return wxFileName::GetNameOnly(model).HasText() && wxFileName::GetExt(model).Contains(L"json");
}

void TSAnimation::UpdateSprites(bool mirrored) {
    TSpriteList sprites;
    GetSprites(xn::AnimationSprites, sprites);
    // The flags change in the local list, so the field keeps its old sprites until SetSprites.
    for (TSprite& sprite : sprites)
        sprite.SetFlag2(mirrored);
    SetSprites(xn::AnimationSprites, sprites, kSetChanged);
}
