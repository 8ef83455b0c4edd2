#pragma once

// Movie.Callback of scripts: a function value the player keeps as its end
// call (TMoviePlayer::finishObject) and that is called once when the video
// ends by itself, under a guard of its own; a movie closed first lets it go
// uncalled. Main thread only.

class TMoviePlayer;
struct or_Movie;

// The natives. The getter gives the function value with one more reference,
// or null; the setter replaces the end call (null removes it). Both do
// nothing on a movie without a player.
void* MovieGetCallback(or_Movie* self);
void MovieSetCallback(or_Movie* self, void* closure);

// The end of the player's video: its end call, taken from the player first
// (the call may end the player), is called once and let go.
void RunMovieEndCall(TMoviePlayer& player);
// The player goes without its video having ended: the end call is let go.
void DropMovieEndCall(TMoviePlayer& player);
