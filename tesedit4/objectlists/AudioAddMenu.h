#pragma once

// The add menu of the audio trees: busses and effects under the mix
// busses, containers everywhere else, each entry creating its kind through
// the command layer.

#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <vector>

class Menu;

struct TAudioMenuEntry {
    const char* text;
    int32_t type;
};

// Whether adding under the object (its tree entry's link field given)
// offers busses: the object hangs, through its outermost owner below the
// game object, in the game's mix busses, or the entry is that list itself.
bool OffersAudioBusses(const TTesObjRef& object, int32_t linkField);
const std::vector<TAudioMenuEntry>& AudioMenuEntries(bool busses);
// The add action of the audio trees: the menu for the object, which the
// caller owns and shows; null unless the entry's table is the busses'.
Menu* OnAddAudioBus(const TTesObjRef& object, int32_t tableIndex, int32_t linkField);
