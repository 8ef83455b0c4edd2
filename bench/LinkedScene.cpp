/*
 * Builds the scene's objects in memory and adds up their visibilities on the way, so that a walk
 * over the links has a known sum to match.
 */
#include "LinkedScene.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "orlin/runtime/TesObjNatives.h"

struct TLinkedScene::TData {
    TTessarlineGame root;
    TTesObjRef scene;
};

namespace {
TTessarlineGame* linkedGame = nullptr;
} // namespace

TLinkedScene::TLinkedScene(int objects) : m_data(std::make_unique<TData>()) {
    m_data->scene = m_data->root.CreateObject(eScenes, TTesObjRef(), -1, true);
    for (int i = 0; i < objects; ++i) {
        TTesObjRef object = m_data->root.CreateObject(eObjects, m_data->scene, xn::SceneObjects, true);
        // Visibilities run from 0 to 99 and start over: 250 objects give 2 * 4950 + 1225 = 11125.
        object.SetInt(xn::ObjectVisibility, i % 100, kSetAlways);
        m_expected += i % 100;
    }
    linkedGame = &m_data->root;
    SetGameObjectHook([] { return linkedGame->GetGameObjectPtr(); });
}

TLinkedScene::~TLinkedScene() {
    // The hook goes first, since its lambda reads linkedGame without a null check.
    SetGameObjectHook(nullptr);
    linkedGame = nullptr;
}

int64_t TLinkedScene::SumByCppLoop() const {
    TObjectVector objects;
    m_data->scene.GetLinkObjects(xn::SceneObjects, 1, objects);
    int64_t sum = 0;
    for (const TTesObjRef& object : objects)
        sum += object.GetInt(xn::ObjectVisibility);
    return sum;
}
