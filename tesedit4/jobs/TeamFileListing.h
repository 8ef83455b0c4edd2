#pragma once

// The analysis of a loaded team file against the open master before the
// merge: what the master deleted since the split leaves the team file, and
// the new, deleted and changed objects are listed for the author. The texts
// are computed only: no object of either project is renamed for them.

#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <string>
#include <vector>

class TTessarline;
class TTessarlineObject;

struct TeamFileLists {
    std::vector<std::string> newObjects;
    std::vector<std::string> deletedObjects;
    std::vector<std::string> changedObjects;
    // Every object of the master that the team file deleted, the ones not
    // listed because their parent is listed included.
    TObjectVector deleted;
};

TeamFileLists AnalyseTeamFile(TTessarline& master, TTessarline& imported);

// The object's name with up to three parent names, as the lists show it:
// a sprite is named after the field that holds it, the game object "Game",
// and the action that holds an action part after the link field that
// holds the action.
std::string TeamListingName(const TTessarlineObject& object);

// The grid's heading of a field: its translated label and its name.
std::string TeamFieldLabel(int32_t fieldId);

// A value text as the grid shows it: a bool translated, an empty or
// wildcard link in the interface language, everything else unchanged.
std::string FormatConflictValue(const std::string& text, int32_t fieldType);
