/*
 * Turns the action areas linked from each scene into polygon sets that a point can be tested
 * against, kept in one file-level table under the scene's object id. BuildSceneActionAreas fills
 * the table, GetSceneActionAreas looks a scene up, and each area found answers Contains and
 * IsActiveFor. The table owns the areas, so pointers obtained from it end with the next build or
 * clear.
 */
#include "game/objects/ActionAreaIndex.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "game/objects/TGCharacter.h"
#include "game/services/TSceneChanges.h"
#include "lua/geometry/PolygonGeometry.h"
#include "platform/Log.h"

#include <unordered_map>

namespace {

std::unordered_map<int32_t, TSceneActionAreas> areasByScene;

std::unique_ptr<TSceneActionArea> BuildArea(const TTesObjRef& object) {
    auto area = std::make_unique<TSceneActionArea>();
    area->object = object;
    TPointList points;
    object.GetPoints(xn::ActionAreaPolygon, points);
    // A border that cannot be split is only logged; the area still enters the table with the
    // polygons the split left.
    if (!SplitPolygonList(points, area->polygons) && GetLogLevel() > 0)
        Log(1, L"Illegal polygon border for action area '%s' (id: %d)", object.GetName().ToWx().wc_str(),
            object.GetRef().objectId);
    area->bounds = PolygonsBoundingRect(area->polygons);
    TObjectVector actions;
    object.GetLinks(xn::ActionAreaActions, 0, actions);
    // One action with the flag is enough to set it for the whole area.
    for (const TTesObjRef& action : actions)
        area->executeAlways = area->executeAlways || action.GetBool(xn::AreaActionExecuteAlways);
    return area;
}

TTesObjRef ActiveScene(const TTesObjRef& any) {
    // The scene-change service is asked first. The link stored in the game object serves only when
    // there is no service or it reports no active scene; without a root the result is empty.
    if (TSceneChanges* changes = GetSceneChanges())
        if (TTesObjRef scene = changes->GetActiveSceneObject(); !scene.IsEmpty()) return scene;
    TTessarline* root = any.GetRoot();
    return root != nullptr ? root->GetGameObject().GetLink(xn::GameCurrentScene) : TTesObjRef();
}

} // namespace

bool TSceneActionArea::Contains(const wxPoint& point) const {
    // Four comparisons turn away a point outside the rectangle before the polygons are walked.
    if (point.x < bounds.x || point.y < bounds.y || point.x > bounds.x + bounds.width ||
        point.y > bounds.y + bounds.height)
        return false;
    return IsPointInsidePolygons(point, polygons);
}

bool TSceneActionArea::IsActiveFor(const TGCharacter& character) const {
    if (executeAlways) return true;
    return character.GetScene() == ActiveScene(object);
}

void BuildSceneActionAreas(const TTessarline& root) {
    // Clearing first makes a second build replace the table instead of adding each area twice.
    ClearSceneActionAreas();
    TObjectVector scenes;
    root.GetObjects(eScenes, scenes, false);
    for (const TTesObjRef& scene : scenes) {
        TObjectVector areas;
        scene.GetLinks(xn::SceneActionAreas, 0, areas);
        // The table is indexed only for an area that is not empty, so a scene without areas gets
        // no entry and its lookup gives null.
        for (const TTesObjRef& area : areas)
            if (!area.IsEmpty()) areasByScene[scene.GetRef().objectId].push_back(BuildArea(area));
    }
}

void ClearSceneActionAreas() {
    areasByScene.clear();
}

const TSceneActionAreas* GetSceneActionAreas(const TTesObjRef& scene) {
    if (scene.IsEmpty()) return nullptr;
    auto found = areasByScene.find(scene.GetRef().objectId);
    return found == areasByScene.end() ? nullptr : &found->second;
}
