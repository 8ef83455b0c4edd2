// The simulation of a particle system: the clock, the spawn quota with its
// carried fraction, the slot pool and the frame changes.
#include "animation/particles/ParticleNode.h"

#include <algorithm>
#include <cmath>

#include "animation/particles/ParticleRandom.h"
#include "platform/Clock.h"
#include "render/backend/TTexture.h"
#include "render/pictures/TPictureIO.h"

namespace {

// A long pause (a breakpoint, a hidden window, a script that updates
// rarely) must not make one giant step.
constexpr float kLongestStep = 0.05f;
// New particles are placed on pixel centres.
constexpr float kPixelCentre = 0.5f;

uint8_t ColourByte(float value) {
    return static_cast<uint8_t>(TruncateParticleFloat(value));
}

// A fully saturated colour of a random hue: what a particle shows until a
// colour curve or an image emitter gives it another.
void GiveRandomColour(Particle& p) {
    const double r = ParticleUniform();
    const float h = static_cast<float>(r * 255.0) * 1.4117647f;
    float red = 0, green = 0, blue = 0;
    if (h == 360.0f) {
        red = 255;
    } else {
        const float sector = h / 60.0f;
        const float i = std::floor(sector);
        const float f = sector - i;
        switch (static_cast<int32_t>(i)) {
        case 0: red = 255, green = f * 255; break;
        case 1: red = (1 - f) * 255, green = 255; break;
        case 2: green = 255, blue = f * 255; break;
        case 3: green = (1 - f) * 255, blue = 255; break;
        case 4: red = f * 255, blue = 255; break;
        case 5: red = 255, blue = (1 - f) * 255; break;
        default: break;
        }
    }
    p.red = ColourByte(red);
    p.green = ColourByte(green);
    p.blue = ColourByte(blue);
}

} // namespace

ParticleNode::ParticleNode() : picture(std::make_unique<TPictureIO>()), lastTick(GetTicksMs()) {}

ParticleNode::~ParticleNode() {
    Destroy();
}

void ParticleNode::Update() {
    UpdateAt(GetTicksMs());
}

void ParticleNode::UpdateAt(uint64_t nowMs) {
    for (const std::unique_ptr<ParticleNode>& child : children)
        child->UpdateAt(nowMs);
    const uint64_t elapsed = nowMs > lastTick ? nowMs - lastTick : 0;
    const float dt = std::min(static_cast<float>(elapsed) / 1000.0f, kLongestStep);
    lastTick = nowMs;
    // A system whose description named no emitter has nothing to move.
    if (emitter) Advance(dt);
}

void ParticleNode::Advance(float dt) {
    emitter->AdvanceTime(dt);
    const float k = dt / kParticleFrameSeconds;
    const float wanted = EvaluateCurve(emitter->numberOfEmitted, emitter->normalizedTime) * k + emitter->emitCarry;
    const int32_t count = TruncateParticleFloat(wanted);
    emitter->emitCarry = wanted - static_cast<float>(count);
    int32_t spawned = 0;
    for (Particle& p : particles) {
        const bool mayRespawn = spawned < count && aliveCount < maximum;
        if (p.age == kDeadParticle) {
            if (!mayRespawn) continue;
            ++aliveCount;
            Respawn(p, spawned);
        } else if (p.age < p.life) {
            emitter->UpdateParticle(p, dt, k);
            if (!randomImage && static_cast<double>(p.age - p.lastFrameChange) > frameInterval) NextFrame(p);
        } else if (mayRespawn) {
            Respawn(p, spawned);
        } else {
            // At the maximum an expiring particle retires, which frees a
            // place for the next slot.
            --aliveCount;
            p.age = kDeadParticle;
        }
    }
    while (spawned < creationRate && spawned < count && aliveCount < maximum) {
        AppendParticle();
        ++aliveCount;
        ++spawned;
    }
}

// A recycled slot keeps the colour, alpha and frame of its last particle.
void ParticleNode::Respawn(Particle& p, int32_t& spawned) {
    emitter->Spawn(p);
    ++spawned;
    p.x += kPixelCentre;
    p.y += kPixelCentre;
}

void ParticleNode::AppendParticle() {
    Particle& p = particles.emplace_back();
    GiveRandomColour(p);
    p.alpha = 0;
    emitter->Spawn(p);
    p.x += kPixelCentre;
    p.y += kPixelCentre;
    p.frameIndex = 0;
    if (randomImage) {
        const auto r = static_cast<float>(ParticleUniform());
        p.frameIndex = static_cast<uint64_t>(
            std::max(TruncateParticleFloat(r * (static_cast<float>(frames.size()) - 0.001f)), 0));
    }
}

void ParticleNode::NextFrame(Particle& p) {
    p.lastFrameChange = p.age;
    const uint64_t count = frames.empty() ? 1 : frames.size();
    p.frameIndex = (p.frameIndex + 1) % count;
}

void ParticleNode::Destroy() {
    for (std::unique_ptr<ParticleNode>& child : children)
        child->Destroy();
    children.clear();
    picture.reset();
    emitter.reset();
    atlasTexture.reset();
    particles.clear();
    frames.clear();
    staging.clear();
    imagePaths.clear();
    aliveCount = 0;
}
