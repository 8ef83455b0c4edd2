#pragma once

// The player's way into the game's compiled scripts: every block container
// of the game (table eBlockContainers) with its stored unit, the action part
// it belongs to and that part's command, handed to CompileGameScripts.

#include "data/store/TTesObjRef.h"

#include <string_view>
#include <vector>

struct TStoredScript;
// The containers as the compiler's batch, in their order.
std::vector<TStoredScript> GameStoredScripts(const std::vector<TTesObjRef>& containers);
// False when the game cannot run: its scripts hold more distinct names than
// the symbol table takes (CompileGameScripts).
bool LoadGameScripts(const std::vector<TTesObjRef>& containers, std::string_view source);
