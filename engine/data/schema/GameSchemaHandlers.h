// The handlers of the game schema's type groups: the defaults handler fills a
// new object (and creates the child objects it owns), the completed handler
// sets the runtime fields after creation or loading, the text handler gives an
// object's display text.
#pragma once

#include <cstdint>

#include "data/store/TTesObjRef.h"
#include "data/store/TTypeGroup.h"

class TTessarlineObject;

struct TGroupHandlers {
    TTypeGroup::ObjectHandler defaults = nullptr;
    TTypeGroup::ObjectHandler completed = nullptr;
    TTypeGroup::TextHandler text = nullptr;
};

// The handlers of a table index, or of the game object for -1.
TGroupHandlers GetGroupHandlers(int32_t tableIndex);

// Handlers of the game object (GameObjectHandlers.cpp).
void GameObjectDefaults(TTessarlineObject* game);
void GameObjectCompleted(TTessarlineObject* game);

// The five interface classes a game starts with, created in the game's
// GameInterfaceClasses in their fixed order (a new game, and the upgrade of
// data from before interface classes existed).
TObjectVector CreateDefaultInterfaceClasses(const TTesObjRef& game);
