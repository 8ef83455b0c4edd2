#pragma once

// What a running scene object needs of the game control: the control shows
// the object's text component, says whether the player wants videos and finds
// the running instance of an object for scripts; lookups of the object's
// entity must answer while the object is being built, before the scene lists
// it. The game control sits above this library, so it
// registers itself as the host; without one (the library's own tests) text
// components show nothing and movies play.

#include "data/store/TTesObjRef.h"

#include <cstdint>

class TObject;

class TObjectHost {
public:
    // Shows text as the object text of owner, replacing the text owner shows.
    virtual void ShowText(const TTesObjRef& text, const TTesObjRef& owner, int32_t alignment,
                          const TTesObjRef& font, const wxPoint& offset, bool sceneScaled) = 0;
    // False when the player switched videos off.
    virtual bool VideoPlaybackEnabled() const = 0;
    // The entity of the object's running instance, the object under
    // construction included; -1 when none.
    virtual int32_t GetEntityOfObject(const TTesObjRef& object) const = 0;

protected:
    ~TObjectHost() = default;
};

// Null until the game control registers itself; null again at its end.
void SetObjectHost(TObjectHost* host);
TObjectHost* GetObjectHost();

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
