/*
 * Hands callers one shared player state, built on the first call.
 */
#include "game/control/PlayerState.h"

TPlayerState& PlayerState() {
    static TPlayerState state;
    return state;
}
