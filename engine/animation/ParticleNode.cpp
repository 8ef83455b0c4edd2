/*
 * Passes one tick or one transform down a tree of nodes, and each node records its own step or
 * draw before its children do.
 */
#include "animation/ParticleNode.h"

#include <algorithm>

#include "platform/Clock.h"

namespace {

// A long pause (a breakpoint, a hidden window) must not make one giant step.
constexpr uint64_t kLongestStepMs = 50;

} // namespace

ParticleNode::~ParticleNode() {
    Destroy();
}

void ParticleNode::Update() {
    UpdateAt(GetTicksMs());
}

void ParticleNode::UpdateAt(uint64_t nowMs) {
    // A tick at or before the last one gives 0 instead of an unsigned wrap.
    const uint64_t elapsed = nowMs > lastUpdate ? nowMs - lastUpdate : 0;
    // lastUpdate starts at 0, so a first update at 1000 ms records 0.05, not 1.
    steps.push_back(static_cast<double>(std::min(elapsed, kLongestStepMs)) / 1000.0);
    for (auto& child : children)
        child->UpdateAt(nowMs);
    lastUpdate = nowMs;
}

void ParticleNode::Render(const TParticleTransform& transform, const TTesObjRef& owner, float alpha) {
    draws.push_back(TParticleDraw{transform, !owner.IsEmpty(), alpha});
    for (auto& child : children)
        child->Render(transform, owner, alpha);
}

void ParticleNode::Destroy() {
    children.clear();
    emitter.reset();
    texture.reset();
    picture.reset();
}
