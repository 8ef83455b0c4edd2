/*
 * Turns fixture records into Box2D fixtures. Scaling and rounding happen in pixels, and the result
 * is converted to metres last. A record is only read, so one record can serve for any number of
 * scales.
 */
#include "game/objects/ObjectFixtures.h"

#include <cstdlib>

namespace {

// The skin of polygons and edges.
constexpr float kShapeRadius = 0.01f;

b2Vec2 Metres(float x, float y) {
    return b2Vec2(x * kMetresPerPixel, y * kMetresPerPixel);
}

// Truncated to whole pixels, then made positive.
void ScaledBox(const int32_t* geometry, float scaleX, float scaleY, int32_t box[4]) {
    box[0] = int32_t(float(geometry[0]) * scaleX);
    box[1] = int32_t(float(geometry[1]) * scaleY);
    box[2] = int32_t(float(geometry[2]) * scaleX);
    box[3] = int32_t(float(geometry[3]) * scaleY);
    // A negative width reaches left of its start: left 10 and width -4 become left 6 and width 4.
    // The corner has to move before the sign is dropped below.
    if (box[2] < 0) box[0] += box[2];
    if (box[3] < 0) box[1] += box[3];
    box[2] = std::abs(box[2]);
    box[3] = std::abs(box[3]);
}

} // namespace

TFixtureRecord BoxFixtureRecord(int32_t x, int32_t y, int32_t width, int32_t height) {
    TFixtureRecord record;
    record.kind = TFixtureRecord::kBox;
    const int32_t geometry[4] = {x, y, width, height};
    ScaledBox(geometry, 1.0f, 1.0f, record.geometry);
    return record;
}

b2Fixture* CreateObjectFixture(b2Body& body, const TFixtureRecord& record, float scaleX, float scaleY) {
    b2FixtureDef definition = record.definition;
    const int32_t* g = record.geometry;
    switch (record.kind) {
    case TFixtureRecord::kBox: {
        int32_t box[4];
        ScaledBox(g, scaleX, scaleY, box);
        // Halving drops an odd pixel: a width of 5 gives a half of 2, so the fixture is 4 pixels
        // wide and centred 2 pixels right of the left edge.
        const int32_t halfWidth = box[2] / 2, halfHeight = box[3] / 2;
        // A box without area has no mass to give: Box2D would divide by it.
        if (halfWidth == 0 || halfHeight == 0) return nullptr;
        b2PolygonShape shape;
        shape.SetAsBox(float(halfWidth) * kMetresPerPixel, float(halfHeight) * kMetresPerPixel,
                       Metres(float(box[0] + halfWidth), float(box[1] + halfHeight)), 0.0f);
        shape.m_radius = kShapeRadius;
        // CreateFixture copies the shape, so a local one is enough, and the definition pointing to
        // it is itself a copy of the record's.
        definition.shape = &shape;
        return body.CreateFixture(&definition);
    }
    case TFixtureRecord::kCircle: {
        b2CircleShape shape;
        // A circle stays round under uneven scaling: its radius takes the horizontal scale alone,
        // its centre both.
        shape.m_radius = record.radius * scaleX * kMetresPerPixel;
        shape.m_p = Metres(float(g[0]) * scaleX, float(g[1]) * scaleY);
        definition.shape = &shape;
        return body.CreateFixture(&definition);
    }
    case TFixtureRecord::kEdge: {
        b2EdgeShape shape;
        shape.SetTwoSided(Metres(float(g[0]) * scaleX, float(g[1]) * scaleY),
                          Metres(float(g[2]) * scaleX, float(g[3]) * scaleY));
        shape.m_radius = kShapeRadius;
        definition.shape = &shape;
        return body.CreateFixture(&definition);
    }
    default:
        return nullptr;
    }
}
