/*
 * Keeps a script's function value as the end call of a movie player; replacing, running and
 * dropping it all empty the player's slot first, so the player's one reference is released once.
 */
#include "orlin/codegen/ScriptMovieCallbacks.h"

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/ScriptClosureCalls.h"
#include "orlin/codegen/ScriptObjects.h"
#include "orlin/runtime/MovieNatives.h"
#include "sound/TMoviePlayer.h"

namespace {

ScriptObject* TakeEndCall(TMoviePlayer& player) {
    ScriptObject* call = player.finishObject;
    player.finishObject = nullptr;
    return call;
}

} // namespace

void* MovieGetCallback(or_Movie* self) {
    if (self->player == nullptr) return nullptr;
    void* closure = ClosureOfCall(self->player->finishObject);
    if (closure != nullptr) ScriptObjectAddRef(closure);
    return closure;
}

void MovieSetCallback(or_Movie* self, void* closure) {
    if (self->player == nullptr) return;
    ScriptObject* old = TakeEndCall(*self->player);
    self->player->finishObject = NewClosureCall(closure);
    if (old != nullptr) old->Release();
}

void RunMovieEndCall(TMoviePlayer& player) {
    ScriptObject* call = TakeEndCall(player);
    if (call == nullptr) return;
    // The slot is already empty here, so a callback that the script sets during this call stays in
    // the player for a later end.
    call->Invoke();
    call->Release();
}

void DropMovieEndCall(TMoviePlayer& player) {
    if (ScriptObject* call = TakeEndCall(player)) call->Release();
}
