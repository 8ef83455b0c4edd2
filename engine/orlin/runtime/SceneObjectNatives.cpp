#include "orlin/runtime/SceneObjectNatives.h"

#include "data/store/TTesObjRef.h"
#include "orlin/runtime/MovieNatives.h"
#include "orlin/runtime/NativeObject.h"
#include "orlin/runtime/TesObjNatives.h"

namespace {

TSceneObjectAccess sceneObjects;

TTesObjRef ObjectOf(void* self) { return TTesObjRef(self != nullptr ? TesObjObject(self) : nullptr); }

} // namespace

void SetSceneObjectAccess(const TSceneObjectAccess& access) { sceneObjects = access; }

b2Body* ObjectGetBody(void* self) {
    return sceneObjects.body != nullptr ? sceneObjects.body(ObjectOf(self)) : nullptr;
}

or_Movie* ObjectGetMovie(void* self) {
    TMoviePlayer* player = sceneObjects.movie != nullptr ? sceneObjects.movie(ObjectOf(self)) : nullptr;
    if (player == nullptr) return nullptr;
    or_Movie* movie = NewNativeObject<or_Movie>();
    if (movie != nullptr) movie->player = player;
    return movie;
}
