// One slot of a particle system's pool. A fresh slot is all zeros; age −1
// marks a dead slot that the next spawn may reuse.
#pragma once

#include <cstdint>

struct Particle {
    float x = 0;
    float y = 0;
    // The current sizeOverLife value: the quad is drawn scaled by it.
    float scale = 0;
    float rotation = 0; // radians
    float alpha = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    float age = 0; // seconds since spawn; kDeadParticle marks a free slot
    float life = 0;
    // The age at which the frame last changed.
    float lastFrameChange = 0;
    float spin = 0;     // radians per 1/60 s
    float weight = 0;   // pixels down per 1/60 s
    float velocity = 0; // pixels per 1/60 s
    float direction = 0; // radians, 0 is +x, π/2 is +y (down)
    float angularVelocity = 0;
    float motionRandomness = 0;
    float size = 0; // quad height in pixels
    float visibility = 0;
    uint64_t frameIndex = 0;
    // Seconds since the last random turn.
    float randomnessTimer = 0;
};

inline constexpr float kDeadParticle = -1.0f;
// The float nearest 1/60 s: the unit of every particle rate.
inline constexpr float kParticleFrameSeconds = 0.0166666601f;
