#include "orlin/runtime/MovieNatives.h"

#include "data/store/TTesObjRef.h"
#include "orlin/runtime/NativeObject.h"
#include "lua/TespathPrefix.h"
#include "sound/TMoviePlayer.h"

#include <algorithm>

namespace {

constexpr int32_t kMovieAdditiveBlend = 1;

TMovieOptions (*movieOptions)() = nullptr;
TMoviePlayer* (*borrowedLookup)(const TTesObjRef& object) = nullptr;

// The player to use now: the own one, or the object's while it is still
// the one this movie was handed (a gone one is never read).
TMoviePlayer* Player(or_Movie* movie) {
    if (movie == nullptr) return nullptr;
    if (movie->owner == nullptr || movie->player == nullptr) return movie->player;
    const TTesObjRef owner(movie->owner);
    if (borrowedLookup == nullptr || owner.IsEmpty() || borrowedLookup(owner) != movie->player)
        movie->player = nullptr;
    return movie->player;
}

void ClosePlayer(or_Movie& movie) {
    TMoviePlayer* player = Player(&movie);
    if (player == nullptr) return;
    player->Close();
    if (!movie.ownsPlayer) return;
    delete movie.player;
    movie.player = nullptr;
}

uint8_t ColorByte(float channel) { return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f); }

float ColorChannel(uint32_t color, int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; }

} // namespace

or_Movie::~or_Movie() {
    if (ownsPlayer) ClosePlayer(*this);
    if (owner != nullptr) owner->Release();
}

void SetScriptMovieOptions(TMovieOptions (*options)()) { movieOptions = options; }

void SetBorrowedMovieLookup(TMoviePlayer* (*lookup)(const TTesObjRef& object)) { borrowedLookup = lookup; }

or_Movie* MovieBorrow(TTessarlineObject* owner, TMoviePlayer* player) {
    or_Movie* movie = NewNativeObject<or_Movie>();
    if (movie == nullptr) return nullptr;
    movie->player = player;
    movie->owner = owner != nullptr ? owner->AddRef() : nullptr;
    return movie;
}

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

uint8_t MovieDrawRect(or_Movie* self, float x, float y, float w, float h) {
    TMoviePlayer* player = Player(self);
    return player != nullptr && player->StartInRect(x, y, w, h) ? 1 : 0;
}

void MoviePause(or_Movie* self) {
    TMoviePlayer* player = Player(self);
    if (player != nullptr && !player->IsPaused()) player->Pause();
}

void MovieResume(or_Movie* self) {
    TMoviePlayer* player = Player(self);
    if (player != nullptr && player->IsPaused()) player->Resume();
}

void MovieFinish(or_Movie* self) { ClosePlayer(*self); }

float MovieGetTime(or_Movie* self) {
    TMoviePlayer* player = Player(self);
    return player != nullptr ? player->GetTime() : 0.0f;
}

void MovieSetTime(or_Movie* self, float seconds) {
    if (TMoviePlayer* player = Player(self)) player->Seek(seconds);
}

float MovieGetDuration(or_Movie* self) {
    TMoviePlayer* player = Player(self);
    return player != nullptr ? player->GetDuration() : 0.0f;
}

uint8_t MovieGetLoop(or_Movie* self) {
    TMoviePlayer* player = Player(self);
    return player != nullptr && player->GetLoop() ? 1 : 0;
}

void MovieSetLoop(or_Movie* self, uint8_t loop) {
    if (TMoviePlayer* player = Player(self)) player->SetLoop(loop != 0);
}

uint8_t MovieGetBlend(or_Movie* self) {
    TMoviePlayer* player = Player(self);
    return player != nullptr && player->HasBlendMode() ? 1 : 0;
}

void MovieSetBlend(or_Movie* self, uint8_t blend) {
    if (TMoviePlayer* player = Player(self)) player->SetBlendMode(blend != 0 ? kMovieAdditiveBlend : 0);
}

void MovieGetColor(ScriptColor* result, or_Movie* self) {
    TMoviePlayer* player = Player(self);
    const uint32_t* color = player != nullptr ? player->GetColor() : nullptr;
    if (color == nullptr) {
        *result = ScriptColor();
        return;
    }
    *result = ScriptColor{ColorChannel(*color, 0), ColorChannel(*color, 8), ColorChannel(*color, 16),
                          ColorChannel(*color, 24)};
}

void MovieSetColor(or_Movie* self, const ScriptColor* color) {
    TMoviePlayer* player = Player(self);
    if (player == nullptr) return;
    player->SetColor(ColorByte(color->r), ColorByte(color->g), ColorByte(color->b), ColorByte(color->a));
}
