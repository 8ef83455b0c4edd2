// The texts of a game in the order in which a player meets them: scene by
// scene, object by object, action by action. The editor's text export and
// game statistics use it; the player does not.
#pragma once

#include <cstdint>

class TObjectVector;
class TTessarline;

// For eTexts appends the texts in game order (a text reached twice is listed
// twice, one never reached is missing; the sort flag is ignored). For every
// other table index the same as TTessarline::GetObjects.
bool GetObjectsInGameOrder(const TTessarline& root, int32_t tableIndex, TObjectVector& out, bool sorted);

// How the walk orders the members of a link list: by name (game order) or by
// ordering number (the order the editor's lists show, which the text export
// follows; tables then stay in table order).
enum class TTextWalkOrder { kByName, kByOrderingNumber };
bool GetObjectsInWalkOrder(const TTessarline& root, int32_t tableIndex, TObjectVector& out, bool sorted,
                           TTextWalkOrder order);
