#pragma once

// The script class Movie: the video player of a scene object or a script.
// The player is its owner's; a movie without one does nothing and reads
// as zero.

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/runtime/ColorRangeNatives.h"

#include <cstdint>
#include <string>

class TMoviePlayer;
class TTesObjRef;
class TTessarlineObject;
struct TMovieOptions;

struct or_Movie {
    ScriptObjectHeader header;
    void* reserved = nullptr;
    TMoviePlayer* player = nullptr;
    // A movie the script opened owns its player: Finish or the last
    // release closes and deletes it.
    bool ownsPlayer = false;
    // A movie of a scene object borrows the object's player, which goes
    // when the object's movie ends or is replaced: the object (one
    // reference) to look it up again by.
    TTessarlineObject* owner = nullptr;

    ~or_Movie();
};

// How a borrowed movie finds its object's player now; it answers only while
// that is still the player it was handed (none without the look-up).
void SetBorrowedMovieLookup(TMoviePlayer* (*lookup)(const TTesObjRef& object));
// A new Movie (one reference for the caller) borrowing the object's player.
or_Movie* MovieBorrow(TTessarlineObject* owner, TMoviePlayer* player);

// The running game gives its video settings for movies scripts open;
// without it they play with the player's defaults.
void SetScriptMovieOptions(TMovieOptions (*options)());

// What becomes of a player's end call (its finishObject) when a movie the
// script opened ends by itself in Draw (called, then let go) or is closed
// first (let go); the code layer gives both.
struct TMovieEndCalls {
    void (*ended)(TMoviePlayer& player) = nullptr;
    void (*dropped)(TMoviePlayer& player) = nullptr;
};
void SetMovieEndCalls(const TMovieEndCalls& calls);

// A new movie (one reference for the caller) over a player it does not own
// (a scene object's); when that player is destroyed, the movie is left
// without one and its natives do nothing.
or_Movie* NewBorrowedMovie(TMoviePlayer* player);

// A new movie (one reference for the caller) playing the file (a leading
// "tespath:" dropped); a file that does not open gives a movie that draws
// nothing and reads as zero.
or_Movie* MovieOpen(const std::string* file);

// Plays on into the rectangle (the video's own size for -1); false once
// the video has ended.
uint8_t MovieDraw(or_Movie* self);
uint8_t MovieDrawRect(or_Movie* self, float x, float y, float w, float h);
void MoviePause(or_Movie* self);
void MovieResume(or_Movie* self);
void MovieFinish(or_Movie* self);
float MovieGetTime(or_Movie* self);
// A second request before the player has seeked keeps the first.
void MovieSetTime(or_Movie* self, float seconds);
// 0 when the stream gives none.
float MovieGetDuration(or_Movie* self);
uint8_t MovieGetLoop(or_Movie* self);
void MovieSetLoop(or_Movie* self, uint8_t loop);
uint8_t MovieGetBlend(or_Movie* self);
void MovieSetBlend(or_Movie* self, uint8_t blend);
void MovieGetColor(ScriptColor* result, or_Movie* self);
void MovieSetColor(or_Movie* self, const ScriptColor* color);
