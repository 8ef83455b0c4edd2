#pragma once

// What scripts ask of a scene object's running instance: play a movie on it,
// the movie playing on it and its physics body. The script runtime binds them
// as the object's StartMovie, Movie and GetBody. The running instance is found
// through the game control, which also knows the object under construction.

#include <cstdint>
#include <string>

class TMoviePlayer;
class TTesObjRef;
class b2Body;
struct TMovieOptions;
class wxPoint;

// Nothing for an empty path or an object without a running instance; a movie
// already playing on the object is closed first. Plays whatever the player's
// video switch says. The player started (owned by the object), or null.
TMoviePlayer* StartObjectMovie(const TTesObjRef& object, const std::string& path, bool blend, const wxPoint& offset,
                               bool loop, float value);
// The player of the movie playing on the object, owned by the object; null
// when none plays or the object has no running instance.
TMoviePlayer* GetObjectMovie(const TTesObjRef& object);
// Null without a body or a running instance.
b2Body* GetObjectBody(const TTesObjRef& object);
// The data object of the running scene object whose body it is; empty for
// any other body. The entity a body names is its object's only when that
// entity's body is this one: a body a script made names entity 0 as well.
TTesObjRef GetBodyObject(b2Body* body);

// Plays path (a leading "tespath:" dropped) on the entity in place of the
// movie playing there, which closes without its finish callbacks.
void PlayEntityMovie(uint32_t entity, const std::string& path, const TMovieOptions& options, bool blend, bool loop,
                     const wxPoint& offset, float value);

// The game's subtitle and audio settings for a video played on object, with
// link as the video's object.
TMovieOptions MovieOptionsOf(const TTesObjRef& object, const TTesObjRef& link);
