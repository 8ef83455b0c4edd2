/*
 * Lets scripts drive a video player through a movie object that either owns its player or borrows
 * one belonging to a scene object. An opened movie deletes its player when it is finished or
 * destroyed, while a borrowed one goes on a shared list, so that a hook can clear its pointer once
 * the player goes. The natives from drawing to colour test that pointer first, which makes a call
 * on a finished or orphaned movie do nothing or read as zero. The options callback and the end
 * calls are globals, read at the moment of opening, closing or drawing, so they must be set before
 * the movies that depend on them.
 */
#include "orlin/runtime/MovieNatives.h"

#include "orlin/runtime/NativeObject.h"
#include "lua/TespathPrefix.h"
#include "sound/TMoviePlayer.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kMovieAdditiveBlend = 1;

TMovieOptions (*movieOptions)() = nullptr;
TMovieEndCalls endCalls;

// A movie closed goes without its end call, whoever owns the player: the
// video did not end by itself.
void ClosePlayer(or_Movie& movie) {
    // Finish followed by the destructor comes through here twice; the second pass ends here.
    if (movie.player == nullptr) return;
    // The end call is let go while the player still exists, since the callback receives the player
    // itself.
    if (movie.player->finishObject != nullptr && endCalls.dropped != nullptr) endCalls.dropped(*movie.player);
    movie.player->Close();
    // A borrowed player is closed but not deleted, and the movie keeps its pointer until the hook
    // clears it.
    if (!movie.ownsPlayer) return;
    delete movie.player;
    movie.player = nullptr;
}

// The cast cuts the fraction: 0.5 gives 127.5 and so 127, while 1.2 is first clamped to 1 and
// gives 255.
uint8_t ColorByte(float channel) { return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f); }

float ColorChannel(uint32_t color, int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; }

// The movies over players they do not own, so none keeps a player's address
// past the player; kept past the end of the program, as a player may go
// after the statics.
std::vector<or_Movie*>& BorrowingMovies() {
    static auto* movies = new std::vector<or_Movie*>();
    return *movies;
}

void ForgetPlayer(TMoviePlayer* player) {
    // Several movies may borrow one player, so the search goes on after a match. Addresses are
    // only compared, not followed.
    for (or_Movie* movie : BorrowingMovies())
        if (movie->player == player) movie->player = nullptr;
}

} // namespace

or_Movie::~or_Movie() {
    // An opened movie was not put on the list; a borrowed one must leave it here, or the hook
    // would write into freed memory.
    if (ownsPlayer) {
        ClosePlayer(*this);
        return;
    }
    std::vector<or_Movie*>& movies = BorrowingMovies();
    movies.erase(std::remove(movies.begin(), movies.end(), this), movies.end());
}

or_Movie* NewBorrowedMovie(TMoviePlayer* player) {
    or_Movie* movie = NewNativeObject<or_Movie>();
    if (movie == nullptr) return nullptr;
    movie->player = player;
    // The static initialiser sets the hook once, when the first borrowed movie is made.
    static const bool hooked = (SetMoviePlayerGoneHook(&ForgetPlayer), true);
    (void)hooked;
    BorrowingMovies().push_back(movie);
    return movie;
}

void SetScriptMovieOptions(TMovieOptions (*options)()) { movieOptions = options; }

void SetMovieEndCalls(const TMovieEndCalls& calls) { endCalls = calls; }

or_Movie* MovieOpen(const std::string* file) {
    const std::string path = WithoutTespath(ScriptText(file).c_str());
    or_Movie* movie = NewNativeObject<or_Movie>();
    if (movie == nullptr) return nullptr;
    movie->player = new TMoviePlayer();
    movie->ownsPlayer = true;
    movie->player->Open(path, movieOptions != nullptr ? movieOptions() : TMovieOptions());
    return movie;
}

uint8_t MovieDraw(or_Movie* self) { return MovieDrawRect(self, 0.0f, 0.0f, -1.0f, -1.0f); }

// A player of a scene object ends with its entity's drawing, which makes
// that end's call; only a movie the script opened ends here.
uint8_t MovieDrawRect(or_Movie* self, float x, float y, float w, float h) {
    if (self->player == nullptr) return 0;
    if (self->player->StartInRect(x, y, w, h)) return 1;
    // A borrowed movie skips this call, or its end would be announced twice.
    if (self->ownsPlayer && self->player->finishObject != nullptr && endCalls.ended != nullptr)
        endCalls.ended(*self->player);
    return 0;
}

void MoviePause(or_Movie* self) {
    if (self->player != nullptr && !self->player->IsPaused()) self->player->Pause();
}

void MovieResume(or_Movie* self) {
    if (self->player != nullptr && self->player->IsPaused()) self->player->Resume();
}

void MovieFinish(or_Movie* self) { ClosePlayer(*self); }

float MovieGetTime(or_Movie* self) { return self->player != nullptr ? self->player->GetTime() : 0.0f; }

void MovieSetTime(or_Movie* self, float seconds) {
    if (self->player != nullptr) self->player->Seek(seconds);
}

float MovieGetDuration(or_Movie* self) { return self->player != nullptr ? self->player->GetDuration() : 0.0f; }

uint8_t MovieGetLoop(or_Movie* self) { return self->player != nullptr && self->player->GetLoop() ? 1 : 0; }

void MovieSetLoop(or_Movie* self, uint8_t loop) {
    if (self->player != nullptr) self->player->SetLoop(loop != 0);
}

uint8_t MovieGetBlend(or_Movie* self) { return self->player != nullptr && self->player->HasBlendMode() ? 1 : 0; }

void MovieSetBlend(or_Movie* self, uint8_t blend) {
    if (self->player != nullptr) self->player->SetBlendMode(blend != 0 ? kMovieAdditiveBlend : 0);
}

void MovieGetColor(ScriptColor* result, or_Movie* self) {
    // The packed colour holds red in its lowest byte, then green, blue and alpha: 0x80FF0000 reads
    // as red 0, green 0, blue 1 and alpha 128/255, about 0.5.
    const uint32_t* color = self->player != nullptr ? self->player->GetColor() : nullptr;
    if (color == nullptr) {
        *result = ScriptColor();
        return;
    }
    *result = ScriptColor{ColorChannel(*color, 0), ColorChannel(*color, 8), ColorChannel(*color, 16),
                          ColorChannel(*color, 24)};
}

void MovieSetColor(or_Movie* self, const ScriptColor* color) {
    if (self->player == nullptr) return;
    self->player->SetColor(ColorByte(color->r), ColorByte(color->g), ColorByte(color->b), ColorByte(color->a));
}
