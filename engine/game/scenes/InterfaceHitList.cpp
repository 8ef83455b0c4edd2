/*
 * Builds the cached list that an interface uses to find the button under a point and to place
 * items in its slots. Rebuild turns the interaction area of each active button into a screen box,
 * then notes the centre of each given slot in the interface's coordinates. A caller scans the
 * boxes and confirms a candidate with Hits, which maps the point back through the button's inverse
 * transform. Invalidate and Rebuild share a transform propagation count that decides whether a
 * fresh list may be kept.
 */
#include "game/scenes/InterfaceHitList.h"

#include "game/entities/EntityComponents.h"
#include "game/entities/ObjectComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TButton.h"
#include "game/scenes/SceneSystems.h"
#include "lua/geometry/PolygonGeometry.h"
#include "render/math/Matrix3.h"

#include <algorithm>
#include <cmath>

namespace {

Vec3 Map(const float* matrix, float x, float y) {
    return Matrix3TransformPoint(matrix, Vec3{x, y, 1.0f});
}

// The casts cut towards zero, so 4.9 becomes 4 and -0.9 becomes 0. ScreenBox allows for this with
// its margin.
wxPoint MapPoint(const float* matrix, const wxPoint& point) {
    const Vec3 out = Map(matrix, float(point.x), float(point.y));
    return wxPoint(static_cast<int32_t>(out.x), static_cast<int32_t>(out.y));
}

// The screen box of every point that the hit test maps into the area's
// rectangle: the mapping truncates, so the rectangle grows by one on each
// side before it is turned to the screen.
TInterfaceHitList::TEntry ScreenBox(const RTransform& transform, const TRect& bounds) {
    // For an area that starts at x = 0, a point mapped to -0.9 is cut to 0 and counts as inside,
    // so the box has to reach out to -1.
    const float left = float(bounds.x) - 1.0f, top = float(bounds.y) - 1.0f;
    const float right = float(bounds.x + bounds.width) + 1.0f,
                bottom = float(bounds.y + bounds.height) + 1.0f;
    // All four corners are mapped because under a rotation any of them may become the leftmost or
    // topmost one.
    const Vec3 corners[] = {Map(transform.matrix.data(), left, top), Map(transform.matrix.data(), right, top),
                            Map(transform.matrix.data(), left, bottom),
                            Map(transform.matrix.data(), right, bottom)};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec3& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    TInterfaceHitList::TEntry entry{};
    // Rounded outwards so that no pixel of the area is lost: 10.2 to 20.7 becomes 10 to 21.
    entry.left = static_cast<int32_t>(std::floor(minX));
    entry.top = static_cast<int32_t>(std::floor(minY));
    entry.right = static_cast<int32_t>(std::ceil(maxX));
    entry.bottom = static_cast<int32_t>(std::ceil(maxY));
    return entry;
}

// Scaled or turned about the picture's centre: the pivot moves with the
// shown picture or animation frame, and the screen transform with it.
bool TurnsAboutItsPicture(TEntityRegistry& registry, uint32_t entity) {
    const RTransforms* local = registry.Find<RTransforms>(entity);
    // One centre coordinate of -1 is enough to make the pivot automatic.
    if (local == nullptr || (local->centerX != -1 && local->centerY != -1)) return false;
    // Unscaled and unrotated, the pivot has no effect, so the box can be relied on.
    return local->scaleX != 1.0f || local->scaleY != 1.0f || local->rotation != 0.0f;
}

} // namespace

void TInterfaceHitList::Invalidate() {
    m_stale = true;
    // Rebuild compares against this count to tell whether the transforms have been propagated
    // since the change.
    m_changedAt = EntityTransformPropagations();
}

void TInterfaceHitList::Rebuild(const std::vector<TButton*>& buttons, const std::vector<TButton*>& slots,
                                uint32_t interface) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    m_entries.clear();
    int32_t slot = 0;
    for (const TButton* button : buttons) {
        const uint32_t entity = button->GetEntity();
        const EInteractionArea* area = registry.Find<EInteractionArea>(entity);
        const RTransform* transform = registry.Find<RTransform>(entity);
        // Inactive buttons get no entry, so they cannot be hit and do not use up a slot number.
        if (area == nullptr || transform == nullptr || registry.Find<EActive>(entity) == nullptr) continue;
        TEntry entry = ScreenBox(*transform, area->bounds);
        entry.entity = entity;
        // Numbers count only the placeholders that got this far: placeholder, plain button,
        // placeholder gives 0, -1, 1. HitTest adds the scroll position to this number to find the
        // item.
        entry.slot = registry.Find<EPlaceholder>(entity) != nullptr ? slot++ : -1;
        entry.always = TurnsAboutItsPicture(registry, entity);
        m_entries.push_back(entry);
    }
    m_slots.clear();
    const RTransform* own = registry.Find<RTransform>(interface);
    for (const TButton* button : slots) {
        const uint32_t entity = button->GetEntity();
        const EInteractionArea* area = registry.Find<EInteractionArea>(entity);
        const RTransform* transform = registry.Find<RTransform>(entity);
        const EParent* parent = registry.Find<EParent>(entity);
        // A slot that cannot be placed still gets its entry, because the index in this list is
        // what pairs slot k with its item.
        TSlot place{entity, area != nullptr && transform != nullptr && own != nullptr, wxPoint(),
                    parent != nullptr ? parent->key : 0.0f};
        // Out to the screen through the button's transform, then back through the interface's
        // inverse, which leaves the centre relative to the interface.
        if (place.placeable)
            place.centre =
                MapPoint(own->inverse.data(), MapPoint(transform->matrix.data(), area->bounds.GetCenter()));
        m_slots.push_back(place);
    }
    ++m_generation;
    // A change noted at count 7 and rebuilt while the count is still 7 leaves the list stale, as
    // the transforms read here may be old. Rebuilt at 8, it is kept.
    m_stale = EntityTransformPropagations() == m_changedAt;
}

bool TInterfaceHitList::Hits(uint32_t entity, const wxPoint& point) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const EInteractionArea* area = registry.Find<EInteractionArea>(entity);
    const RTransform* transform = registry.Find<RTransform>(entity);
    // The components are looked up afresh, so an entity that has lost them since the list was
    // built is simply not hit.
    if (area == nullptr || transform == nullptr) return false;
    const wxPoint local = MapPoint(transform->inverse.data(), point);
    return area->bounds.Contains(local) && IsPointInsidePolygons(local, area->polygons);
}
