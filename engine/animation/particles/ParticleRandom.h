// The random numbers of the particle code, which the sound code shares for
// its random variations: a xorshift64* generator per thread. The main
// thread's is seeded once with a fixed value, so a game's particles repeat
// from run to run as long as the main thread draws the same numbers; other
// threads (the audio thread's containers) get generators of their own, so
// they neither race on the main thread's state nor shift its sequence.
#pragma once

#include <cstdint>

class ParticleRng {
public:
    // Mixes the value until it is not 0 (xorshift never leaves 0).
    void Seed(uint64_t value);
    uint64_t Next();

    uint64_t Initial() const { return m_initial; }
    uint64_t State() const { return m_state; }

private:
    uint64_t m_initial = 0;
    uint64_t m_state = 0;
};

inline constexpr uint64_t kParticleRngSeed = 0xCBBF7A440139408DULL;

// The calling thread's generator.
ParticleRng& GlobalParticleRng();
// Seeds the calling thread's generator with kParticleRngSeed, as the main
// thread's is at start.
void ParticleRngSeed();

// A uniform value in [0, 1] (1 itself can come out) from the calling
// thread's generator.
double ParticleUniform();
// (float) 2r − 1 for a uniform r.
float ParticleSignedUniform();
// x times a uniform value.
float ParticleRandom(float x);
