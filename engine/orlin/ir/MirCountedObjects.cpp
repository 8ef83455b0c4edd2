#include "orlin/ir/MirCountedObjects.h"

namespace {

TMirCountedObjects& Objects() {
    static TMirCountedObjects objects;
    return objects;
}

} // namespace

void MirSetCountedObjects(const TMirCountedObjects& objects) {
    Objects() = objects;
}

const TMirCountedObjects& MirCountedObjects() {
    return Objects();
}
