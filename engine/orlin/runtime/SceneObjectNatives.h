#pragma once

// A scene object's own members of scripts beside its fields: its physics
// body and the movie playing on it. The running game gives the look-ups of
// an object's running instance; without them an object has neither.

#include <cstdint>
#include <string>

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
