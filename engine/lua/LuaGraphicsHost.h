// What the graphics library asks of the running game, which sits above the
// binding: its fonts, its displayed texts, its running animations and
// characters, and the particle systems of its active scene. The game control
// registers its host at start-up; the defaults find nothing and draw
// nothing, which is how the binding's own tests and the tools run.
#pragma once

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <string>

class ParticleNode;
class TFontManager;
class TPictureIO;

// The running animation a query names, as far as the library reads it.
struct TLuaAnimationView {
    TPictureIO* picture = nullptr; // the current picture; null without one
    bool skeletal = false;
};

// The particle system of a scene object's entity and the registry reference
// of the userdata scripts got for it.
struct TLuaSceneParticles {
    bool found = false;            // the active scene has an entity for the object
    ParticleNode* node = nullptr;  // null: the entity has no particle system
    bool referenced = false;       // the entity keeps a reference already
    int32_t reference = -1;
};

class TLuaGraphicsHost {
public:
    virtual ~TLuaGraphicsHost();

    virtual TFontManager* GetFontManager() { return nullptr; }
    // Renders the displayed instance of the text object at the position
    // (x -1: the text's own) with the alignment (-1: the text's own); false
    // when the text is not displayed.
    virtual bool DrawTextObject(const TTesObjRef&, const wxPoint&, int32_t) { return false; }

    // The running animation the object names: for a character its current
    // one, for an active animation the first running one of that object, for
    // an animation its running one. activeOnly takes the active-animation
    // case alone. False for any other object and when nothing runs.
    virtual bool FindAnimation(const TTesObjRef&, bool /*activeOnly*/, TLuaAnimationView&) { return false; }
    // The running animation of the active-animation object draws its current
    // frame; false when there is none.
    virtual bool DrawAnimation(const TTesObjRef&, float /*alpha*/, int32_t /*colour*/) { return false; }
    // Starts a new running animation of the animation object; its new
    // active-animation object, empty when none could be started.
    virtual TTesObjRef InstantiateAnimation(const TTesObjRef&, bool /*reverse*/, float /*size*/) { return {}; }
    // For a character, the data object of its current animation; any other
    // object unchanged.
    virtual TTesObjRef CurrentAnimationObject(const TTesObjRef& object) { return object; }
    // A character's text anchor: the middle of the top edge of its current
    // animation's rectangle. False for other objects.
    virtual bool CharacterTextPosition(const TTesObjRef&, wxPoint&) { return false; }
    virtual void SetSpineTime(const TTesObjRef&, float /*seconds*/) {}
    virtual void SetSpineSlot(const TTesObjRef&, const std::string& /*slot*/, const std::string& /*attachment*/) {}

    // The particle system of the object's entity in the active scene (scene
    // objects only).
    virtual TLuaSceneParticles FindSceneParticles(const TTesObjRef&) { return {}; }
    // Gives the object's entity the reference from now on.
    virtual void KeepParticlesReference(const TTesObjRef&, int32_t /*reference*/) {}
};

// The registered host, else the default one.
TLuaGraphicsHost& GetLuaGraphicsHost();
// Borrowed; null goes back to the default.
void SetLuaGraphicsHost(TLuaGraphicsHost* host);
