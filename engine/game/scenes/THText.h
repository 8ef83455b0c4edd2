#pragma once

// A displayed text as the game control keeps it: whether it is still shown,
// its owner and its drawing. Its parts, timing, markup and hooks join this
// class.

#include "data/store/TTesObjRef.h"

class THText {
public:
    virtual ~THText() = default;
    // TextActive of its active-text object.
    bool IsActive() const { return false; }
    const TTesObjRef& GetOwner() const { return m_owner; }
    void Render() {}
    // On an entity: the entity's transform and alpha.
    void Render(const float*, float) {}
    // The frame time in milliseconds.
    void Update(int32_t) {}

private:
    TTesObjRef m_owner;
};
