#pragma once

// A scene object's own members of scripts beside its fields: its physics
// body and the movie playing on it; the way back from a body to its scene
// object, and a scene's active objects. The running game gives the look-ups
// of the running instances; without them an object has neither, a body no
// object and a scene no active ones.

#include <cstdint>
#include <string>
#include <vector>

class TMoviePlayer;
class TTesObjRef;
class b2Body;
struct or_Movie;
struct ScriptPathValue;
struct ScriptPoint;

struct TSceneObjectAccess {
    b2Body* (*body)(const TTesObjRef& object) = nullptr;
    TMoviePlayer* (*movie)(const TTesObjRef& object) = nullptr;
    // Plays the file on the object in place of its movie.
    void (*startMovie)(const TTesObjRef& object, const std::string& path, bool additive, float scale, int32_t x,
                       int32_t y, bool loop) = nullptr;
    // The data object of the running scene object whose body it is; empty
    // for any other body (one a script made itself).
    TTesObjRef (*objectOfBody)(b2Body* body) = nullptr;
    // The data objects of the active objects of the running scene, in its
    // order, when the scene is the running one; nothing for another.
    void (*activeObjects)(const TTesObjRef& scene, std::vector<TTesObjRef>& objects) = nullptr;
};
void SetSceneObjectAccess(const TSceneObjectAccess& access);

// self is the object's wrapper. Null without a body.
b2Body* ObjectGetBody(void* self);
// A new Movie (one reference for the caller) of the player the object
// owns; null when no movie plays on it.
or_Movie* ObjectGetMovie(void* self);
// Nothing for an empty path or without the running game.
void ObjectStartMovie(void* self, const ScriptPathValue* path, uint8_t additive, float scale,
                      const ScriptPoint* offset, uint8_t loop);

// b2Body.Object: the wrapper of the body's scene object (one reference for
// the caller); null for a body of no scene object.
void* b2BodyGetObject(b2Body* body);
// Scene.ActiveObjects: a new list (one reference for the caller) bound to
// no field; empty for a scene that is not running.
void* SceneGetActiveObjects(void* self);
