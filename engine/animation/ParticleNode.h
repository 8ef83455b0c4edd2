// A particle system node: its node-level settings, its pictures (one picture,
// or an atlas texture with one entry per picture), at most one emitter and
// child nodes. Until the particle simulation exists, updating and drawing
// record what they were asked (the simulated steps and the draws) instead of
// moving and drawing particles.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "animation/Emitter.h"
#include "data/store/TTesObjRef.h"

// A row-major 3×3 transform.
using TParticleTransform = std::array<float, 9>;
inline constexpr TParticleTransform kIdentityTransform = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Where one picture sits in the node's texture, in texture units.
struct TParticleImage {
    float x = 0;
    float y = 0;
    float width = 1;
    float height = 1;
    float fixedX = 0.5f;
    float fixedY = 0.5f;
    float centerX = 0.5f;
    float centerY = 0.5f;
    float aspect = 1; // height / width of the picture
};

// One recorded draw.
struct TParticleDraw {
    TParticleTransform transform;
    bool hasOwner = false;
    float alpha = 1;
};

class ParticleNode {
public:
    ParticleNode() = default;
    ~ParticleNode();
    ParticleNode(const ParticleNode&) = delete;
    ParticleNode& operator=(const ParticleNode&) = delete;

    // Advances by the time since the last update, at most 0.05 seconds, and
    // keeps the tick; the children too.
    void Update();
    void UpdateAt(uint64_t nowMs);
    void Render(const TParticleTransform& transform, const TTesObjRef& owner, float alpha);
    // Frees the children, the emitter, the texture and the picture.
    void Destroy();

    int32_t creationRate = 0;
    int32_t maximum = 0;
    int32_t warmup = 0;
    int32_t shader = 0;
    float imageChoice = 0;
    bool randomImage = false;
    bool additive = false;
    std::vector<std::string> imagePaths;
    std::shared_ptr<void> picture; // the one picture of a single-image node
    int32_t pictureMode = 0;
    std::shared_ptr<void> texture; // the atlas of several pictures
    int32_t textureSide = 0;
    std::vector<TParticleImage> images;
    uint64_t lastUpdate = 0;
    std::vector<std::unique_ptr<ParticleNode>> children;
    std::unique_ptr<Emitter> emitter;

    // What the stand-in saw: every simulated step in seconds, every draw.
    std::vector<double> steps;
    std::vector<TParticleDraw> draws;
};
