#pragma once

// The developer's savegame dump ("dec" option): a savegame decoded into
// readable files next to it.

#include "platform/wxString.h"

#include <cstdint>
#include <string>

class TTesObjRef;
class TTessarlineGame;

// Writes path + ".kc.txt" (conditions and values), path + ".lua" (the global
// script variables) and path + ".xml" (the whole saved data). A savegame
// holds the running state by object id and takes the names from its game, so
// the game file, when one is named, is read first and the savegame laid over
// it; without it the objects have no names. A savegame that cannot be read
// gives the files of the game alone.
void DumpSavegame(const wxString& path, const wxString& gameFile);
// The same into a root the caller keeps, which must be as a new one (fresh,
// or emptied since its last use): the fuzz harness reuses one.
void DumpSavegameInto(TTessarlineGame& root, const wxString& path, const wxString& gameFile);

// The saved form of a script table as an indented block, depth 1 and more.
std::string DumpScriptTable(const TTesObjRef& table, int32_t depth);
