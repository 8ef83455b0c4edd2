/*
 * Runs an emitter's clock, gives birth to particles and moves them. AdvanceTime sets the
 * normalizedTime at which Draw reads the birth curves, so it comes before the spawns of an update.
 * Each shape's Spawn calls InitParticle, places the particle and ends with Launch, which fixes the
 * order of the random draws. UpdateParticle then works from the values stored in the particle and
 * the over-life curves.
 */
#include "animation/particles/Emitter.h"

#include <algorithm>
#include <cmath>

#include "animation/particles/FastAtan2.h"
#include "animation/particles/Particle.h"
#include "animation/particles/ParticleRandom.h"

namespace {

// Not 2π: the circle emitter has always turned through this.
constexpr float kCircleTurn = 6.28f;

} // namespace

Emitter::~Emitter() = default;

// One random number weighs both curves: with max 10, min 4 and r 0.25 the result is 2.5 + 3 = 5.5.
float Emitter::Draw(const MinMaxCurve& curve) const {
    const auto r = static_cast<float>(ParticleUniform());
    return r * EvaluateCurve(curve.max, normalizedTime) + (1 - r) * EvaluateCurve(curve.min, normalizedTime);
}

// Position, alpha, colour and frameIndex are left alone, so a reused slot keeps its old ones until
// something else writes them.
void Emitter::InitParticle(Particle& p) const {
    p.age = 0;
    p.lastFrameChange = 0;
    p.randomnessTimer = 0;
    // The order of the draws is the order of the generator's numbers.
    p.life = Draw(life);
    p.visibility = Draw(visibility);
    p.size = Draw(size);
    p.angularVelocity = Draw(angularVelocity);
    p.weight = Draw(weight);
    p.rotation = Draw(rotation);
    p.scale = EvaluateCurve(sizeOverLife, 0);
    p.spin = Draw(spin);
    p.motionRandomness = Draw(motionRandomness);
}

void Emitter::Launch(Particle& p) const {
    p.direction = Draw(emissionDirection);
    p.velocity = Draw(velocity);
}

void Emitter::Spawn(Particle& p) const {
    InitParticle(p);
    Launch(p);
}

float Emitter::AdvanceTime(float dt) {
    time += dt;
    // The overshoot is dropped, not carried into the next cycle: with duration 1, 0.99 + 0.03
    // restarts at 0. With loops 2 the first overrun restarts the clock and the second leaves it at
    // duration, where later calls hold it.
    if (time > duration) {
        if (loops == 0) {
            time = 0;
        } else if (loopsDone < loops) {
            ++loopsDone;
            time = loopsDone < loops ? 0 : duration;
        } else {
            time = duration;
        }
    }
    normalizedTime = time / duration;
    return normalizedTime;
}

void Emitter::UpdateParticle(Particle& p, float dt, float k) const {
    const float x0 = p.x;
    const float y0 = p.y;
    p.age += dt;
    const float t = p.age / p.life;
    // Turns come before the move, so the new direction already counts in this step.
    if (p.angularVelocity != 0) p.direction += p.angularVelocity * EvaluateCurve(angularVelocityOverLife, t) * k;
    if (p.motionRandomness > 0) {
        // At most one kick per update, and none more often than every 1/60 s.
        const float elapsed = p.randomnessTimer + dt;
        if (elapsed >= kParticleFrameSeconds) {
            p.randomnessTimer = 0;
            const float s = ParticleSignedUniform();
            p.direction += s * p.motionRandomness * EvaluateCurve(motionRandomnessOverLife, t);
        } else {
            p.randomnessTimer = elapsed;
        }
    }
    const float speed = p.velocity * EvaluateCurve(velocityOverLife, t);
    p.x += std::cos(p.direction) * speed * k;
    p.y += std::sin(p.direction) * speed * k;
    if (p.weight != 0) p.y += p.weight * EvaluateCurve(weightOverLife, t) * k;
    if (p.spin != 0) p.rotation += p.spin * EvaluateCurve(spinOverLife, t) * k;
    // Uses the distance really moved, weight included, and replaces what spin just added. A
    // particle that did not move gets the bare offset, as FastAtan2(0, 0) is 0.
    if (directionToRotation) p.rotation = directionToRotationOffset - FastAtan2(p.y - y0, p.x - x0);
    p.scale = EvaluateCurve(sizeOverLife, t);
    p.alpha = p.visibility * EvaluateCurve(visibilityOverLife, t);
    // Overwrites the colour on each update, including one an ImageEmitter took from its picture.
    if (!colorOverLife.colours.empty()) {
        const uint32_t c = colorOverLife.Evaluate(t);
        p.red = static_cast<uint8_t>(c);
        p.green = static_cast<uint8_t>(c >> 8);
        p.blue = static_cast<uint8_t>(c >> 16);
    }
}

void PointEmitter::Spawn(Particle& p) const {
    InitParticle(p);
    p.x = centerX;
    p.y = centerY;
    Launch(p);
}

float LineEmitter::AdvanceTime(float dt) {
    // Cached for the spawns that follow; before the first call both are 0 and particles start at
    // the centre.
    lineDirectionX = std::cos(angle);
    lineDirectionY = std::sin(angle);
    return Emitter::AdvanceTime(dt);
}

void LineEmitter::Spawn(Particle& p) const {
    InitParticle(p);
    const float d = ParticleSignedUniform();
    p.x = d * lineDirectionX * length + centerX;
    p.y = lineDirectionY * d * length + centerY;
    Launch(p);
}

void BoxEmitter::Spawn(Particle& p) const {
    InitParticle(p);
    // The first draw goes to y and the second to x; swapping them would change the positions a
    // given random sequence yields.
    const auto r1 = static_cast<float>(ParticleUniform());
    const auto r2 = static_cast<float>(ParticleUniform());
    p.y = (r1 - 0.5f) * sizeY + centerY;
    p.x = (r2 - 0.5f) * sizeX + centerX;
    Launch(p);
}

void CircleEmitter::Spawn(Particle& p) const {
    InitParticle(p);
    // The square root spreads the particles evenly over the ring's area.
    const float s = std::sqrt(static_cast<float>(ParticleUniform()));
    const float theta = static_cast<float>(ParticleUniform()) * kCircleTurn;
    // With radius 10 and innerRadius 4, a uniform draw of 0.25 gives s 0.5 and rho 7.
    const float rho = (radius - innerRadius) * s + innerRadius;
    p.x = rho * std::cos(theta) + centerX;
    p.y = -std::sin(theta) * rho + centerY;
    Launch(p);
}

void SquareEmitter::Spawn(Particle& p) const {
    InitParticle(p);
    const float span = radius - innerRadius;
    const float dx = ParticleSignedUniform() * span;
    const float dy = ParticleSignedUniform() * span;
    // Pushes each offset away from the centre by innerRadius. With radius 10 and innerRadius 4, 3
    // becomes 7 and -3 becomes -7; 0 counts as negative and gives -4.
    const auto outward = [this](float o) { return o > 0 ? o + innerRadius : o - innerRadius; };
    p.x = centerX + outward(dx);
    p.y = centerY + outward(dy);
    Launch(p);
}

void ImageEmitter::Spawn(Particle& p) const {
    InitParticle(p);
    if (!emissionPoints.empty()) {
        const size_t n = emissionPoints.size();
        const float r = static_cast<float>(ParticleUniform());
        // The 0.02 keeps a draw close to 1 below n. For a very large n it is lost to float
        // rounding, so the clamp on the next line still matters.
        const int32_t drawn = TruncateParticleFloat(std::floor(r * (static_cast<float>(n) - 0.02f)));
        const size_t i = std::min(n - 1, static_cast<size_t>(std::max(drawn, 0)));
        const Point& point = emissionPoints[i];
        // The halving is in integers: at width 5, column 2 lands exactly on centerX.
        p.x = centerX + (point.column - static_cast<float>(imageWidth / 2));
        p.y = (point.row - static_cast<float>(imageHeight / 2)) + centerY;
        if (imageType == kImageEmitterColor && i < pointColors.size()) {
            const uint32_t c = pointColors[i];
            p.red = static_cast<uint8_t>(c);
            p.green = static_cast<uint8_t>(c >> 8);
            p.blue = static_cast<uint8_t>(c >> 16);
        }
    }
    Launch(p);
}
