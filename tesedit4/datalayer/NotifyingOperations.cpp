#include "datalayer/NotifyingOperations.h"

#include <utility>
#include <vector>

#include "data/store/TTesObjRef.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/LinkRegistry.h"
#include "datalayer/TDataLink.h"

namespace {

// Ownership nests far less deeply; damaged data that loops stops here.
constexpr int kMaxRemovalDepth = 1024;

void PostRemoval(const TTesObjRef& object, int depth) {
    if (depth > kMaxRemovalDepth) return;
    TObjectVector children;
    object.GetOwnedObjects(children);
    for (const TTesObjRef& child : children)
        if (!child.IsEmpty() && child != object) PostRemoval(child, depth + 1);
    std::vector<std::pair<TTesObjRef, int32_t>> singles;
    for (TDataLink* link : TLinkRegistry::Get().FirstLinkPerObject()) {
        const TTesObjRef watched = link->object;
        std::vector<int32_t> fields;
        std::vector<bool> lists, owning;
        if (!watched.FindLinksTo(object, fields, lists, owning)) continue;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (lists[i])
                PostChildRemoved(watched, fields[i], object, owning[i]);
            else
                singles.emplace_back(watched, fields[i]);
        }
    }
    PostObjectDelete(object, true);
    for (const auto& [watched, field] : singles) PostFieldChange(watched, field);
}

} // namespace

void PostObjectRemoval(const TTesObjRef& object) { PostRemoval(object, 0); }
