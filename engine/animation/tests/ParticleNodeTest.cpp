// A particle system's simulation: its clock, the spawn quota with the
// carried fraction, the limits of the pool and the frame changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "animation/particles/ParticleNode.h"

namespace {

// A point emitter that emits the given number per 1/60 s, of particles that
// live the given seconds.
std::unique_ptr<ParticleNode> System(float perFrame, float life, int32_t maximum = 1000,
                                     int32_t creationRate = 1000) {
    auto node = std::make_unique<ParticleNode>();
    node->maximum = maximum;
    node->creationRate = creationRate;
    node->emitter = std::make_unique<PointEmitter>();
    node->emitter->duration = 1000;
    node->emitter->numberOfEmitted.SetFromList({0, perFrame});
    node->emitter->life.SetFromList({0, life, 0, life});
    // The tests count their milliseconds from here: UpdateAt(1016) is a first step of 16 ms, or
    // 0.96 of a 1/60 s frame.
    node->lastTick = 1000;
    return node;
}

int32_t Live(const ParticleNode& node) {
    int32_t live = 0;
    for (const Particle& p : node.particles)
        live += p.age != kDeadParticle && p.age < p.life ? 1 : 0;
    return live;
}

// Two seconds pass on the clock, but the emitter's time gains only 0.05 s. lastTick still moves to
// 3000, so the remainder is dropped and not caught up later: the next 16 ms bring the time to
// 0.066.
TEST(ParticleNodeUpdate, ALongPauseAdvancesByAFiftiethOfASecondAtMost) {
    auto node = System(0, 1);
    node->UpdateAt(3000);
    EXPECT_FLOAT_EQ(node->emitter->time, 0.05f);
    EXPECT_EQ(node->lastTick, 3000u);
    node->UpdateAt(3016);
    EXPECT_FLOAT_EQ(node->emitter->time, 0.066f);
}

// Steps of exactly 1/60 s (the clock's whole milliseconds alternate 16
// and 17).
TEST(ParticleNodeUpdate, AFractionPerFrameSpawnsEverySecondUpdate) {
    // Half a particle is owed per update: 0.5 is carried, 1.0 spawns one. The life of 100 s
    // outlasts the 60 updates, so a rise of aliveCount marks a spawn.
    auto node = System(0.5f, 100);
    std::vector<int32_t> spawnedAt;
    int32_t before = 0;
    for (int i = 1; i <= 60; ++i) {
        // Advance takes the seconds directly. With a 16 ms step through UpdateAt the quota would
        // be 0.48, and the first spawn would come at the third update.
        node->Advance(kParticleFrameSeconds);
        if (node->aliveCount > before) spawnedAt.push_back(i);
        ASSERT_LE(node->aliveCount - before, 1) << "update " << i;
        before = node->aliveCount;
    }
    EXPECT_EQ(node->aliveCount, 30);
    for (size_t n = 1; n < spawnedAt.size(); ++n)
        EXPECT_EQ(spawnedAt[n] - spawnedAt[n - 1], 2) << "spawns " << n - 1 << " and " << n;
}

TEST(ParticleNodeUpdate, LimitsOfThePool) {
    struct Case {
        const char* what;
        int32_t maximum, creationRate;
        size_t slots;
    } cases[] = {
        {"maximum 0: nothing spawns", 0, 1000, 0},
        {"creation rate 0: the pool never grows", 1000, 0, 0},
        {"creation rate 10: ten new slots an update", 1000, 10, 10},
        {"maximum 5", 5, 1000, 5},
    };
    for (const Case& c : cases) {
        // In 16 ms the quota is 50 × 0.96 = 48, above each limit in the table, so the slot count
        // shows the limit and not the quota.
        auto node = System(50, 100, c.maximum, c.creationRate);
        node->UpdateAt(1016);
        EXPECT_EQ(node->particles.size(), c.slots) << c.what;
        EXPECT_EQ(node->aliveCount, int32_t(c.slots)) << c.what;
    }
}

// Expired slots are respawned in place and dead ones refilled before new
// ones are made; each spawn counts against the creation rate. The pool
// never shrinks.
TEST(ParticleNodeUpdate, SlotsAreReusedBeforeThePoolGrows) {
    auto node = System(50, 0.02f, 1000, 10);
    node->UpdateAt(1016);
    ASSERT_EQ(node->particles.size(), 10u);
    // Expiry is judged by the age from before the step, so passing the life of 0.02 s here ends
    // nothing until the next update.
    node->UpdateAt(1048); // the ten live on (age 0.032), ten more are made
    ASSERT_EQ(node->particles.size(), 20u);
    node->UpdateAt(1064); // the first ten have expired: respawned in place
    EXPECT_EQ(node->particles.size(), 20u);
    EXPECT_EQ(node->aliveCount, 20);
    node->maximum = 0;
    // Two updates are needed: the first carries each age past 0.02 s, the second finds the
    // particles expired and, with no room under the maximum, marks them dead.
    node->UpdateAt(1096);
    node->UpdateAt(1128);
    EXPECT_EQ(node->particles.size(), 20u) << "the pool keeps its slots";
    EXPECT_EQ(node->aliveCount, 0) << "at the maximum an expiring particle retires";
    for (const Particle& p : node->particles)
        EXPECT_EQ(p.age, kDeadParticle);
    node->maximum = 1000;
    // All twenty come back in one update although the creation rate is 10: the rate holds back new
    // slots, not refilled ones. Twenty spawns have used it up, so the rest of the quota (48 in 16
    // ms) adds no slot.
    node->UpdateAt(1144);
    EXPECT_EQ(node->particles.size(), 20u) << "the dead slots took the update's quota";
    EXPECT_EQ(Live(*node), 20);
}

TEST(ParticleNodeUpdate, NewParticlesStartOnPixelCentresInASaturatedColour) {
    auto node = System(2, 10);
    node->emitter->centerX = 20;
    node->emitter->centerY = 30;
    // 2 × 0.96 = 1.92 spawns one particle and carries the rest.
    node->UpdateAt(1016);
    ASSERT_EQ(node->particles.size(), 1u);
    const Particle& p = node->particles[0];
    EXPECT_FLOAT_EQ(p.x, 20.5f);
    EXPECT_FLOAT_EQ(p.y, 30.5f);
    EXPECT_FLOAT_EQ(p.alpha, 0);
    const int channels[] = {p.red, p.green, p.blue};
    EXPECT_EQ(*std::max_element(channels, channels + 3), 255) << "fully saturated";
    EXPECT_EQ(*std::min_element(channels, channels + 3), 0);
}

TEST(ParticleNodeUpdate, FramesAdvanceAfterTheirInterval) {
    // The maximum of 1 keeps the pool at one slot, so the reference p below stays valid through
    // the updates.
    auto node = System(2, 10, 1);
    node->frames.resize(3);
    node->frameInterval = 0.1;
    node->UpdateAt(1016);
    ASSERT_EQ(node->particles.size(), 1u);
    const Particle& p = node->particles[0];
    std::vector<uint64_t> frames;
    for (int i = 1; i <= 30; ++i) {
        node->UpdateAt(1016 + 16 * i);
        frames.push_back(p.frameIndex);
    }
    // 16 ms steps: the age passes 0.1 beyond the last change every 7th update.
    EXPECT_EQ(frames[5], 0u);
    // frames[6] is the 7th update, at 7 × 0.016 = 0.112 s. The next interval is measured from
    // there, so the change comes at 0.224 s, the 14th update, and not at 0.2 s.
    EXPECT_EQ(frames[6], 1u);
    EXPECT_EQ(frames[13], 2u);
    EXPECT_EQ(frames[20], 0u) << "wraps";
}

TEST(ParticleNodeUpdate, RandomImagesPickAFrameForNewSlotsOnly) {
    auto node = System(20, 0.01f, 1000, 20);
    node->frames.resize(4);
    node->randomImage = true;
    node->UpdateAt(1016);
    std::vector<uint64_t> chosen;
    bool varied = false;
    for (const Particle& p : node->particles) {
        EXPECT_LT(p.frameIndex, 4u);
        chosen.push_back(p.frameIndex);
        varied = varied || p.frameIndex != node->particles[0].frameIndex;
    }
    EXPECT_TRUE(varied);
    // Without new slots the pool stays as long as chosen; respawning in place goes on even at a
    // rate of 0.
    node->creationRate = 0;
    node->UpdateAt(1048);
    node->UpdateAt(1064); // all expired and recycled
    for (size_t i = 0; i < chosen.size(); ++i)
        EXPECT_EQ(node->particles[i].frameIndex, chosen[i]) << "a recycled slot keeps its frame";
}

TEST(ParticleNodeUpdate, ASystemWithoutEmitterOnlyKeepsTime) {
    ParticleNode node;
    node.lastTick = 10;
    node.UpdateAt(40);
    EXPECT_EQ(node.lastTick, 40u);
    EXPECT_TRUE(node.particles.empty());
}

TEST(ParticleNodeUpdate, ChildrenUpdateFirst) {
    // The parent emits nothing; the child is reached through the parent's UpdateAt and takes the
    // same tick.
    auto parent = System(0, 1);
    parent->children.push_back(System(2, 10));
    parent->UpdateAt(1016);
    EXPECT_EQ(parent->children[0]->aliveCount, 1);
    EXPECT_EQ(parent->children[0]->lastTick, 1016u);
}

} // namespace
