#include "application/GameLoadedHook.h"

#include <utility>

namespace {

GameLoadedHook& Hook() {
    static GameLoadedHook hook;
    return hook;
}

} // namespace

void SetGameLoadedHook(GameLoadedHook hook) {
    Hook() = std::move(hook);
}

void RunGameLoadedHook() {
    if (Hook()) Hook()();
}
