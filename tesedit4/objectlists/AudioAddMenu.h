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
// The menu for the object; the caller owns it.
Menu* BuildAudioAddMenu(const TTesObjRef& object, int32_t linkField);
