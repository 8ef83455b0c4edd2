#pragma once

// What a running scene object needs of the game control while it is being
// built: the control shows the object's text component, and lookups of the
// object's entity must answer before the scene lists the object. The game
// control sits above this library, so it registers itself as the text host;
// without one (the library's own tests) text components show nothing.

#include "data/store/TTesObjRef.h"

#include <cstdint>

class TObject;

class TObjectTextHost {
public:
    // Shows text as the object text of owner, replacing the text owner shows.
    virtual void ShowText(const TTesObjRef& text, const TTesObjRef& owner, int32_t alignment,
                          const TTesObjRef& font, const wxPoint& offset, bool sceneScaled) = 0;

protected:
    ~TObjectTextHost() = default;
};

// Null until the game control registers itself; null again at its end.
void SetObjectTextHost(TObjectTextHost* host);
TObjectTextHost* GetObjectTextHost();

// The running object being built, or null.
TObject* ObjectUnderConstruction();

// Marks object as under construction for its lifetime, restoring the one
// before (a behaviour's Awake may build further objects).
class TUnderConstruction {
public:
    explicit TUnderConstruction(TObject* object);
    ~TUnderConstruction();
    TUnderConstruction(const TUnderConstruction&) = delete;
    TUnderConstruction& operator=(const TUnderConstruction&) = delete;

private:
    TObject* m_previous;
};
