/*
 * Lets scripts reach scene objects, their bodies and movies through the callbacks stored by
 * SetSceneObjectAccess. The natives that take a script object turn it into a TTesObjRef with
 * ObjectOf before they call out. A callback that is not set gives null, no action or, for the
 * active objects, the result for an empty list.
 */
#include "orlin/runtime/SceneObjectNatives.h"

#include "data/store/TTesObjRef.h"
#include "orlin/runtime/EngineValueNatives.h"
#include "orlin/runtime/MovieNatives.h"
#include "orlin/runtime/NativeObject.h"
#include "orlin/runtime/TesObjNatives.h"
#include "orlin/runtime/VectorNatives.h"

#include <cstring>

namespace {

TSceneObjectAccess sceneObjects;

// A null self becomes a reference built from nullptr, which ObjectGetBody, ObjectGetMovie and
// ObjectStartMovie still pass to their callback.
TTesObjRef ObjectOf(void* self) { return TTesObjRef(self != nullptr ? TesObjObject(self) : nullptr); }

} // namespace

void SetSceneObjectAccess(const TSceneObjectAccess& access) { sceneObjects = access; }

b2Body* ObjectGetBody(void* self) {
    return sceneObjects.body != nullptr ? sceneObjects.body(ObjectOf(self)) : nullptr;
}

or_Movie* ObjectGetMovie(void* self) {
    TMoviePlayer* player = sceneObjects.movie != nullptr ? sceneObjects.movie(ObjectOf(self)) : nullptr;
    return player != nullptr ? NewBorrowedMovie(player) : nullptr;
}

// Script values lie unpadded: the path and the point are copied, not
// dereferenced.
void ObjectStartMovie(void* self, const ScriptPathValue* path, uint8_t additive, float scale,
                      const ScriptPoint* offset, uint8_t loop) {
    if (sceneObjects.startMovie == nullptr || path == nullptr) return;
    ScriptPathValue file;
    std::memcpy(&file, path, sizeof file);
    if (ScriptText(file.text).empty()) return;
    ScriptPoint at{0, 0};
    if (offset != nullptr) std::memcpy(&at, offset, sizeof at);
    sceneObjects.startMovie(ObjectOf(self), ScriptText(file.text), additive != 0, scale, at.x, at.y, loop != 0);
}

void* b2BodyGetObject(b2Body* body) {
    if (body == nullptr || sceneObjects.objectOfBody == nullptr) return nullptr;
    const TTesObjRef object = sceneObjects.objectOfBody(body);
    // An empty reference becomes null, so no wrapper is made for a body without an object.
    return object.IsEmpty() ? nullptr : TesObjWrap(object);
}

void* SceneGetActiveObjects(void* self) {
    std::vector<TTesObjRef> objects;
    // Here a null self skips the callback, and the result is built from the empty vector.
    if (sceneObjects.activeObjects != nullptr && self != nullptr) sceneObjects.activeObjects(ObjectOf(self), objects);
    return TesLinksOf(objects);
}
