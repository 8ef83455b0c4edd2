// Data wrappers of animations (eAnimations) and their running records
// (eActiveAnimations): the model tests that decide whether an animation
// without sprites can play, and the mirrored mark of its sprites.
#pragma once

#include "data/store/TTesObjRef.h"

class TSAnimation : public TTesObjRef {
public:
    explicit TSAnimation(const TTesObjRef& object) : TTesObjRef(object) {}
    virtual ~TSAnimation() = default;
    TSAnimation(const TSAnimation&) = default;
    TSAnimation& operator=(const TSAnimation&) = default;

    // The parent is an outfit whose OutfitModel names a file.
    bool HasOutfitModel() const;
    // The parent is an outfit with model files, or a scene object whose
    // ObjectModel is a file with a "json" extension.
    bool HasModelFiles() const;
    // Sets or clears the mirrored bit of every sprite of AnimationSprites and
    // stores the list back with notification.
    void UpdateSprites(bool mirrored);
};

class TSActiveAnimation : public TTesObjRef {
public:
    TSActiveAnimation() = default;
    explicit TSActiveAnimation(const TTesObjRef& object) : TTesObjRef(object) {}
};
