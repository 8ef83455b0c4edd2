#pragma once

// The records the registry itself keeps for entities: the parent link every
// entity has, the objects attached for events, and the object of each class.

#include <cstdint>
#include <vector>

// Made by Create. Systems sort this pool by (depth, parent, key) each frame.
struct EParent {
    int32_t parent = -1; // -1 for a root
    int32_t depth = 0;   // 0 for a root, else the parent's depth + 1
    float key = -1.0f;   // draw-order key, -1 until a system sets it
};

struct TAttachedObject {
    int32_t classIndex;
    void* object;
};

// Newest first: SendEvent calls the most recently attached object first.
struct EEvents {
    std::vector<TAttachedObject> objects;
};

// An entity holds one object or two of different classes, so a short list
// searched in order serves as the map from class index to object.
struct EComponents {
    std::vector<TAttachedObject> objects;
};
