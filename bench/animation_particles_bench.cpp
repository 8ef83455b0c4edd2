// Particles: the simulation and the vertex filling of a steady system of
// 10,000 live particles.
//
// Update: ten updates of the system, every curve over life in use (two keys
// each, the colour curve too, random kicks and turns), against a plain
// struct-of-arrays loop doing the same sums. Goal: at most 4 ×.
// Vertices: the quads of the 10,000 particles written to the staging
// vertices against a plain loop writing the same vertices. Goal: at most 2 ×.
// Both count the allocations of the steady system's updates and filling
// (goal: none).

#include "AllocationCount.h"
#include "PairedBench.h"

#include "animation/particles/ParticleNode.h"
#include "animation/particles/ParticleRandom.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Times the update and the vertex writing of a ParticleNode against hand-written loops.
// SteadySystem fills the pool in one update and then turns emission off, so both benchmarks work
// on a fixed set of living particles. For the update the plain side gets its own copy and advances
// it separately; for the vertices both sides read the node's particles. Results are checked by
// count, not by value, and an allocation in the counted part turns the benchmark into an error.
constexpr int32_t kParticles = 10000;
constexpr int32_t kUpdates = 10;
constexpr uint64_t kStepMs = 16;

// The list holds pairs of time and value, so this is a line over the whole life. Despite the name
// it may fall: Rising(1, 0) fades out.
FloatCurve Rising(float from, float to) {
    FloatCurve curve;
    curve.SetFromList({0, from, 1, to});
    return curve;
}

MinMaxCurve Between(float low, float high) {
    MinMaxCurve curve;
    curve.SetFromList({0, low, 0, high});
    return curve;
}

// A point emitter whose particles live far longer than the benchmark runs,
// every setting and curve over life in use.
std::unique_ptr<ParticleNode> SteadySystem() {
    auto node = std::make_unique<ParticleNode>();
    auto emitter = std::make_unique<PointEmitter>();
    emitter->centerX = 400;
    emitter->centerY = 300;
    emitter->life = Between(1e6f, 1e6f);
    emitter->velocity = Between(0.5f, 1.5f);
    emitter->emissionDirection = Between(0, 6.28f);
    emitter->angularVelocity = Between(-0.01f, 0.01f);
    emitter->motionRandomness = Between(0.1f, 0.2f);
    emitter->spin = Between(-0.05f, 0.05f);
    emitter->weight = Between(0.1f, 0.2f);
    emitter->visibility = Between(0.5f, 1);
    emitter->size = Between(4, 12);
    emitter->velocityOverLife = Rising(1, 0.5f);
    emitter->angularVelocityOverLife = Rising(1, 2);
    emitter->motionRandomnessOverLife = Rising(1, 0);
    emitter->spinOverLife = Rising(1, 0.5f);
    emitter->weightOverLife = Rising(0, 1);
    emitter->visibilityOverLife = Rising(1, 0);
    emitter->sizeOverLife = Rising(0.5f, 1);
    // The colours go in as plain numbers. A float holds every integer up to 2^24 exactly, so these
    // 24-bit values lose nothing in the conversion.
    emitter->colorOverLife.SetFromList({0, float(0xff8040), 1, float(0x2060ff)});
    // Enough for the whole pool in the first update.
    emitter->numberOfEmitted.SetFromList({0, float(2 * kParticles)});
    node->emitter = std::move(emitter);
    node->maximum = kParticles;
    node->creationRate = kParticles;
    node->frames.emplace_back();
    node->lastTick = 0;
    // This step fills the pool, so emission may be set to 0 only after it; the other way round the
    // system would stay empty.
    node->UpdateAt(kStepMs);
    node->emitter->numberOfEmitted.SetFromList({0, 0});
    return node;
}

// The same particles as plain arrays, and the same curves as two-key lines.
struct TPlainParticles {
    std::vector<float> x, y, direction, velocity, angularVelocity, motionRandomness, spin, weight, rotation,
        visibility, scale, alpha, age, life, timer, size;
    std::vector<uint8_t> red, green, blue;

    // Takes the particles in the state the node has reached. Every array gets one entry per
    // particle, as PlainUpdate indexes them all by the size of x.
    explicit TPlainParticles(const std::vector<Particle>& from) {
        for (const Particle& p : from) {
            x.push_back(p.x), y.push_back(p.y), direction.push_back(p.direction), velocity.push_back(p.velocity);
            angularVelocity.push_back(p.angularVelocity), motionRandomness.push_back(p.motionRandomness);
            spin.push_back(p.spin), weight.push_back(p.weight), rotation.push_back(p.rotation);
            visibility.push_back(p.visibility), scale.push_back(p.scale), alpha.push_back(p.alpha);
            age.push_back(p.age), life.push_back(p.life), timer.push_back(p.randomnessTimer);
            size.push_back(p.size), red.push_back(p.red), green.push_back(p.green), blue.push_back(p.blue);
        }
    }
};

float Line(float from, float to, float t) {
    return t <= 0 ? from : t >= 1 ? to : (to - from) * t + from;
}

// Blends one byte of two packed colours and drops the fraction: 64 and 255 at t = 0.5 give 159.5,
// which becomes 159. t has to lie between 0 and 1 for the result to fit a byte.
uint8_t Channel(uint32_t a, uint32_t b, int shift, float t) {
    const float from = float(a >> shift & 0xff), to = float(b >> shift & 0xff);
    return uint8_t(int32_t(from + t * (to - from)));
}

// The literal numbers repeat the curves set in SteadySystem and have to change along with them, or
// the two sides no longer do the same sums.
void PlainUpdate(TPlainParticles& p, float dt) {
    // Speeds, turns and weight are amounts per particle frame, so k is the step measured in such
    // frames.
    const float k = dt / kParticleFrameSeconds;
    for (size_t i = 0; i < p.x.size(); ++i) {
        p.age[i] += dt;
        // With a life of 1e6, ten steps of 0.016 s add only 1.6e-7 to t. The curves are still
        // worked out in full but stay close to their first key.
        const float t = p.age[i] / p.life[i];
        p.direction[i] += p.angularVelocity[i] * Line(1, 2, t) * k;
        const float timer = p.timer[i] + dt;
        // The kick comes at most once per particle frame, not with every update, which is why it
        // is not scaled by k. The timer restarts at 0, so time beyond the full frame is not
        // carried over.
        if (timer >= kParticleFrameSeconds) {
            p.timer[i] = 0;
            p.direction[i] += ParticleSignedUniform() * p.motionRandomness[i] * Line(1, 0, t);
        } else {
            p.timer[i] = timer;
        }
        const float speed = p.velocity[i] * Line(1, 0.5f, t);
        p.x[i] += std::cos(p.direction[i]) * speed * k;
        p.y[i] += std::sin(p.direction[i]) * speed * k;
        p.y[i] += p.weight[i] * Line(0, 1, t) * k;
        p.rotation[i] += p.spin[i] * Line(1, 0.5f, t) * k;
        p.scale[i] = Line(0.5f, 1, t);
        p.alpha[i] = p.visibility[i] * Line(1, 0, t);
        // Red is the lowest byte, so over a life red goes from 64 to 255, green from 128 to 96 and
        // blue from 255 to 32.
        p.red[i] = Channel(0xff8040, 0x2060ff, 0, t);
        p.green[i] = Channel(0xff8040, 0x2060ff, 8, t);
        p.blue[i] = Channel(0xff8040, 0x2060ff, 16, t);
    }
}

void BM_ParticleUpdateAgainstPlainArrays(benchmark::State& state) {
    std::unique_ptr<ParticleNode> node = SteadySystem();
    TPlainParticles plain(node->particles);
    // Lives outside the runs and is advanced inside the lambda, so a repeated run continues the
    // clock instead of giving the node times it has already seen.
    uint64_t now = node->lastTick;
    // Stays at -1 if the counted part never ran, which the test for nonzero below reports as an
    // error too.
    int64_t steadyAllocations = -1;
    for (auto _ : state) {
        ComparePaired(state, "particle update / plain arrays",
                      {"update",
                       [&] {
                           steadyAllocations = CountAllocations([&] {
                               for (int32_t i = 0; i < kUpdates; ++i)
                                   node->UpdateAt(now += kStepMs);
                           });
                           // A particle that died or a pool that changed its size would alter the
                           // amount of work, so both must still be 10,000.
                           return node->aliveCount == kParticles && node->particles.size() == size_t(kParticles);
                       }},
                      {"plain", [&] {
                           for (int32_t i = 0; i < kUpdates; ++i)
                               PlainUpdate(plain, kStepMs / 1000.0f);
                           return plain.x.size() == size_t(kParticles);
                       }});
    }
    state.counters["steady_allocations"] = double(steadyAllocations);
    std::printf("particle update: %lld allocations in %d steady updates\n", static_cast<long long>(steadyAllocations),
                kUpdates);
    if (steadyAllocations != 0) state.SkipWithError("a steady update allocated");
}
BENCHMARK(BM_ParticleUpdateAgainstPlainArrays)->Iterations(1)->Unit(benchmark::kMillisecond);

// The quads of every particle with one frame over the whole texture.
int32_t PlainVertices(const std::vector<Particle>& particles, std::vector<float>& out) {
    // Writes through a raw pointer and never grows the vector: the caller must have sized it for
    // four vertices of kParticleVertexFloats floats per living particle.
    float* to = out.data();
    int32_t written = 0;
    for (const Particle& p : particles) {
        if (p.age == kDeadParticle || p.age > p.life) continue;
        const float half = p.size * 0.5f;
        // Alpha in 256ths, so a shift by 8 replaces a division. Alpha 1 gives 256 and leaves a
        // channel as it is; 0.5 gives 128 and turns 255 into 127.
        const int32_t a = int32_t(p.alpha * 256.0f);
        const auto scaled = [a](uint8_t c) { return uint32_t(std::min(std::max((c * a) >> 8, 0), 255)); };
        // The channels are already multiplied by alpha. The alpha byte needs its own clamp, since
        // full alpha is 256.
        const uint32_t colour = scaled(p.red) | scaled(p.green) << 8 | scaled(p.blue) << 16 |
                                uint32_t(std::min(std::max(a, 0), 255)) << 24;
        // The corners are neither turned nor scaled here; centre, rotation and scale travel with
        // each vertex in floats 5 to 8.
        const float corners[4][4] = {{p.x - half, p.y - half, 0, 0},
                                     {p.x + half, p.y - half, 1, 0},
                                     {p.x + half, p.y + half, 1, 1},
                                     {p.x - half, p.y + half, 0, 1}};
        for (const auto& corner : corners) {
            to[0] = corner[0], to[1] = corner[1], to[2] = corner[2], to[3] = corner[3];
            // Copies the four colour bytes bit for bit into a float slot, where an assignment
            // would convert the number.
            std::memcpy(&to[4], &colour, sizeof(colour));
            to[5] = p.x, to[6] = p.y, to[7] = p.rotation, to[8] = p.scale;
            to += kParticleVertexFloats;
        }
        ++written;
    }
    return written;
}

void BM_ParticleVerticesAgainstPlainLoop(benchmark::State& state) {
    std::unique_ptr<ParticleNode> node = SteadySystem();
    // A first fill outside the counted part, so that one-time allocations stay out of the steady
    // count and the staging size can be taken over for the plain buffer.
    node->WriteVertices(1);
    std::vector<float> plain(node->staging.size());
    int64_t steadyAllocations = -1;
    for (auto _ : state) {
        ComparePaired(state, "particle vertices / plain loop",
                      {"vertices",
                       [&] {
                           int32_t written = 0;
                           steadyAllocations = CountAllocations([&] { written = node->WriteVertices(1); });
                           return written == kParticles;
                       }},
                      {"plain", [&] { return PlainVertices(node->particles, plain) == kParticles; }});
    }
    state.counters["steady_allocations"] = double(steadyAllocations);
    if (steadyAllocations != 0) state.SkipWithError("filling the vertices allocated");
}
BENCHMARK(BM_ParticleVerticesAgainstPlainLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
