#pragma once

// The collision fixtures of a scene object's body, as its components give
// them: each keeps its geometry in unscaled pixels, so that the fixtures can
// be made again for any scale of the object without drift. The world works
// in metres, 50 pixels each; half extents are halved in whole pixels.

#include <box2d/box2d.h>

#include <cstdint>

// The world's metres are 50 pixels.
inline constexpr float kMetresPerPixel = 0.02f;

struct TFixtureRecord {
    enum Kind : int32_t { kBox = 0, kCircle = 1, kEdge = 2 };

    // Friction 0.2, no restitution or density, not a sensor, category 1,
    // mask 0xFFFF, group 0. Its shape is set while the fixture is made.
    b2FixtureDef definition;
    int32_t kind = kBox;
    // Box: left, top, width, height; circle: centre x, y; edge: x1, y1, x2, y2.
    int32_t geometry[4] = {0, 0, 0, 0};
    float radius = 0.0f; // circles, in pixels
};

// A box record over the rectangle, its width and height made positive.
TFixtureRecord BoxFixtureRecord(int32_t x, int32_t y, int32_t width, int32_t height);
// Makes the record's fixture on the body at the object's scale; null for a
// box less than 2 pixels wide or high.
b2Fixture* CreateObjectFixture(b2Body& body, const TFixtureRecord& record, float scaleX, float scaleY);
