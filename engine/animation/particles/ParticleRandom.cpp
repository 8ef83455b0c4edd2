/*
 * Each thread draws from its own xorshift state, seeded through a mixing hash, so no draw takes a
 * lock. Every draw advances that state, so one added or dropped call shifts all later values on
 * its thread.
 */
#include "animation/particles/ParticleRandom.h"

#include <atomic>
#include <thread>

namespace {

// Each step is reversible modulo 2^64, so distinct thread seeds stay distinct after mixing.
uint64_t Hash64(uint64_t h) {
    h = (h << 21) - h - 1;
    h ^= h >> 24;
    h *= 265;
    h ^= h >> 14;
    h *= 21;
    h ^= h >> 28;
    h += h << 31;
    return h;
}

// Static initialisation runs on the main thread.
const std::thread::id g_mainThread = std::this_thread::get_id();
std::atomic<uint64_t> g_otherThreads{0};

uint64_t SeedOfThisThread() {
    if (std::this_thread::get_id() == g_mainThread) return kParticleRngSeed;
    // Distinct per thread; the golden-ratio step keeps the seeds far apart.
    return kParticleRngSeed ^ (0x9E3779B97F4A7C15ULL * ++g_otherThreads);
}

ParticleRng MakeThreadRng() {
    ParticleRng rng;
    rng.Seed(SeedOfThisThread());
    return rng;
}

thread_local ParticleRng t_rng = MakeThreadRng();

} // namespace

void ParticleRng::Seed(uint64_t value) {
    m_initial = value;
    uint64_t h = value;
    // Hash64 maps a single nonzero value to 0, so a second pass is always enough.
    do
        h = Hash64(h);
    while (h == 0);
    m_state = h;
}

uint64_t ParticleRng::Next() {
    uint64_t s = m_state;
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    m_state = s;
    return s * 0x2545F4914F6CDD1DULL;
}

ParticleRng& GlobalParticleRng() {
    return t_rng;
}

void ParticleRngSeed() {
    t_rng.Seed(kParticleRngSeed);
}

double ParticleUniform() {
    constexpr double kTwoToMinus64 = 1.0 / 18446744073709551616.0;
    // Next never returns 0 from a nonzero state, while draws close to 2^64 round up to it as
    // doubles, hence exactly 1.
    return static_cast<double>(t_rng.Next()) * kTwoToMinus64;
}

float ParticleSignedUniform() {
    return static_cast<float>(2.0 * ParticleUniform()) - 1.0f;
}

float ParticleRandom(float x) {
    return static_cast<float>(static_cast<double>(x) * ParticleUniform());
}
