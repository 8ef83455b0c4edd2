#pragma once

// What a click with the active command may reach on the scene, and the test
// of which entity of a scene lies under a screen point. The scene itself
// answers through TGScene::HitTest; the pure forms here serve it and let the
// targets be given without a running game.

#include "platform/Geometry.h"

#include <cstdint>

class TTesObjRef;

struct TCommandTargets {
    bool areasAllowed = true;
    bool charactersAllowed = false;
    int32_t excludedEntity = -1; // -1 none
};

// The targets of the game's active command, the current character being
// the running game's.
TCommandTargets GetCommandTargets();
// The targets of a command (empty: none) with the current character's
// entity (-1 none).
TCommandTargets GetCommandTargets(const TTesObjRef& command, int32_t currentCharacterEntity);

// The child of the scene entity under the point (game screen coordinates)
// with the greatest sort value, later pool entries winning ties; -1 none.
int32_t HitTestSceneEntities(uint32_t sceneEntity, const wxPoint& point, const TCommandTargets& targets);
