#pragma once

// The game-wide table of action areas by scene (SceneActionAreas), built
// when a game is loaded and emptied when it is released. Characters test
// their position against the areas of their scene after every step
// (TGCharacter::UpdateActionAreas).

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"
#include "platform/TPtrList.h"

#include <memory>
#include <vector>

class TGCharacter;
class TTessarline;

struct TSceneActionArea {
    TTesObjRef object;
    TPtrList polygons;
    TRect bounds;
    // An area action runs even for a character off the active scene.
    bool executeAlways = false;

    // Inside the bounds (edges included) and the polygons (even-odd rule).
    bool Contains(const wxPoint& point) const;
    bool IsActiveFor(const TGCharacter& character) const;
};

using TSceneActionAreas = std::vector<std::unique_ptr<TSceneActionArea>>;

void BuildSceneActionAreas(const TTessarline& root);
void ClearSceneActionAreas();
// Null when the scene has no action areas.
const TSceneActionAreas* GetSceneActionAreas(const TTesObjRef& scene);
