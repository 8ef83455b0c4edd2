#pragma once

// The component records of scene entities that the running objects build
// and the scene passes read: drawing (colour, fades, transforms, pictures,
// animations), interaction, ordering and physics. Plain records stored by
// value; a pointer component names an object the registry does not own.

#include "data/store/FieldValue.h"
#include "platform/Geometry.h"
#include "platform/TPtrList.h"

#include <array>
#include <cstdint>
#include <vector>

class ParticleNode;
class TCAnimation;
class THText;
class TPictureIO;
class b2Body;

// Tags.
struct EActive {};
struct ERenderable {};
struct EInteractable {};
// Hit through the picture of its current animation (characters).
struct EInteractWithAnimation {};
struct RLightmapAffected {};
struct RObjBehRender {};
struct ECharacterOnScene {};
// The entity's object has script behaviours.
struct TObjectBehaviour {};
// An interface button that shows one of its items.
struct EPlaceholder {};

// Channels and alpha from 0 to 1; the objects make it white.
struct RColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// A running fade of RColor's alpha.
struct RToDestAlpha {
    float start = 0.0f;
    float target = 0.0f;
    int32_t duration = 0; // milliseconds
    int32_t elapsed = 0;
};

// The data field that mirrors the alpha as a percentage.
struct RAlphaField {
    int32_t fieldId = -1;
};

// The local transform; absent at identity.
struct RTransforms {
    float offsetX = 0.0f, offsetY = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float rotation = 0.0f; // radians
    int32_t centerX = -1, centerY = -1; // -1: the picture's centre
};

// The world transform (column-major 3 × 3) and its inverse.
struct RTransform {
    std::array<float, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<float, 9> inverse{1, 0, 0, 0, 1, 0, 0, 0, 1};
    int32_t reserved = 0;
};

// Parallax: scales the translation taken over from the parent.
struct RScrollFactor {
    float x = 1.0f, y = 1.0f;
};

struct RSprite {
    TPictureIO* picture = nullptr;
};

struct RAnimation {
    TCAnimation* animation = nullptr;
};

struct RAnimations {
    std::vector<TCAnimation*>* animations = nullptr;
};

// A scene's SceneBrightness / 100, on its root.
struct RBrightness {
    float value = 1.0f;
};

struct RText {
    THText* text = nullptr;
};

// The top node of a particle system.
struct RParticles {
    ParticleNode* node = nullptr;
};

// The Lua registry reference of the particle userdata scripts got for the
// entity's particle system; -1 for none.
struct RParticlesLuaIndex {
    int32_t reference = -1;
};

// Position and size forced on the entity's animation every frame.
struct ROverridePos {
    int32_t x = 0, y = 0;
    float size = 100.0f;
};

struct EWalkPosition {
    int32_t x = 0, y = 0;
};

// The field ids of the snoop animation and its position.
struct ESnoopField {
    int32_t animationField = -1;
    int32_t positionField = -1;
};

struct RSnoop {
    float alpha = 0.0f;
    int32_t x = 0, y = 0;
    TCAnimation* animation = nullptr;
};

// Polygons split at (-10000, -10000) and their bounding rectangle.
struct EInteractionArea {
    TPtrList polygons;
    TRect bounds;
};

// A body (owned: the destroy hook destroys it) and its poses in metres and
// radians: interpolated for this frame and before the last step.
struct EPhysicsBody {
    b2Body* body = nullptr;
    float x = 0.0f, y = 0.0f;
    float previousX = 0.0f, previousY = 0.0f;
    float angle = 0.0f;
    float previousAngle = 0.0f;
};
