#pragma once

// The scene debug overlay: up to four diagnostic layers over the running
// scene, drawn right after it every frame: the interaction areas with the
// name of the one under the pointer, the walkable areas and paths of the way
// system, the way-point graph, and the action areas. Each layer has its own
// switch. The running game sits above this library and hands in what the
// layers show through a source it registers. Main thread only.
//
// The switches are the graphical console's Overview check boxes; all start
// off.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"
#include "platform/TPtrList.h"
#include "platform/wxString.h"

#include <array>
#include <cstdint>
#include <vector>

class WalkTriangle;

// "display interaction area", "display waysystem", "display waypoints",
// "display action area".
bool& ShowInteractionAreas();
bool& ShowWaySystem();
bool& ShowWaypoints();
bool& ShowActionAreas();
// The point of the last walk request; x -1 before the first.
wxPoint& LastWalkTarget();

// An interaction area of an active entity, in the entity's own frame.
struct TOverlayArea {
    int32_t entity = 0;
    wxString name;
    const TPtrList* polygons = nullptr;
    TRect bounds;
    std::array<float, 9> transform{1, 0, 0, 0, 1, 0, 0, 0, 1};
    wxPoint offset;
};

struct TOverlayCharacter {
    wxPoint position;
    wxPoint destination;
    TPointList path;
};

// The way data of the active scene's first running character; the lists
// belong to the game and are read during the call only.
struct TOverlayWays {
    const std::vector<WalkTriangle>* triangles = nullptr;
    const TPtrList* polygons = nullptr;
    const TObjectVector* wayPoints = nullptr;
};

class TSceneOverlaySource {
public:
    virtual ~TSceneOverlaySource() = default;
    // The pointer in the game's coordinates, and as kept for the cursor.
    virtual wxPoint MousePosition() { return wxPoint(); }
    virtual wxPoint PointerPosition() { return wxPoint(); }
    virtual void InteractionAreas(std::vector<TOverlayArea>&) {}
    // False, and nothing filled, when the active scene has no running character.
    virtual bool RunningCharacters(std::vector<TOverlayCharacter>&, TOverlayWays&) { return false; }
    virtual void ActionAreas(std::vector<const TPtrList*>&) {}
};

// Null unregisters.
void SetSceneOverlaySource(TSceneOverlaySource* source);

// Nothing, and no game data read, while every switch is off.
void DrawSceneDebugOverlay();
