// The player's entry; the player itself lives in the game control library.

#include "game/control/PlayerStartup.h"

int main(int argc, char** argv) {
    return PlayerMain(argc, argv);
}
