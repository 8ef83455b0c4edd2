// Building a data root of the game schema: the 44 tables with their type
// groups, and the field layout of a data version. The game data root and the
// clipboard root share both; they differ in their root object.
#pragma once

#include <cstdint>

class TTessarline;
class TTypeGroup;

namespace gameschema {

// The type group of the game object (table index -1) for root.
TTypeGroup* NewGameObjectGroup(TTessarline* root);
// Adds the tables in creation order ("eLoadings" first).
void AddGameTables(TTessarline& root);
// Lays the fields of every table, and with gameObject those of the game
// object, out for data of the version, in a root whose own version is the
// current one.
void DeclareGameFields(TTessarline& root, int32_t version, bool gameObject);

} // namespace gameschema
