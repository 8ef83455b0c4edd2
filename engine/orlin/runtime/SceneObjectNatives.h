#pragma once

// A scene object's own members of scripts beside its fields: its physics
// body and the movie playing on it. The running game gives the look-ups of
// an object's running instance; without them an object has neither.

class TMoviePlayer;
class TTesObjRef;
class b2Body;
struct or_Movie;

struct TSceneObjectAccess {
    b2Body* (*body)(const TTesObjRef& object) = nullptr;
    TMoviePlayer* (*movie)(const TTesObjRef& object) = nullptr;
};
void SetSceneObjectAccess(const TSceneObjectAccess& access);

// self is the object's wrapper. Null without a body.
b2Body* ObjectGetBody(void* self);
// A new Movie (one reference for the caller) of the player the object
// owns; null when no movie plays on it.
or_Movie* ObjectGetMovie(void* self);
