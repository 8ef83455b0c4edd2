// The particle emitters: a shape that emits (point, line, box, circle,
// square, picture) and the settings, value ranges and curves of the particles
// it makes. Until the particle simulation exists these hold what they are
// given, so the Lua bindings can be driven and checked; the simulation will
// give the same fields their meaning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A curve as a flat list of (position, value) pairs.
struct ParticleCurve {
    std::vector<float> values;
    void Assign(const std::vector<float>& list) { values = list; }
};

// A value range: a lower and an upper curve, one after the other in the list
// (split at -10000 when the length is odd, else into two halves).
struct ParticleRange {
    std::vector<float> values;
    void Assign(const std::vector<float>& list) { values = list; }
};

// (position, 0xRRGGBB colour) pairs.
struct ParticleColorCurve {
    std::vector<float> values;
    void Assign(const std::vector<float>& list) { values = list; }
};

class Emitter {
public:
    virtual ~Emitter();

    float length = 0;
    float angle = 0;
    float radius = 0;
    float innerRadius = 0;
    float sizeX = 0;
    float sizeY = 0;
    int32_t loops = 0;
    float duration = 0;
    float centerX = 0;
    float centerY = 0;
    bool directionToRotation = false;
    float directionToRotationOffset = 0;

    ParticleRange emissionDirection;
    ParticleRange visibility;
    ParticleRange velocity;
    ParticleRange weight;
    ParticleRange life;
    ParticleRange size;
    ParticleRange rotation;
    ParticleRange angularVelocity;
    ParticleRange motionRandomness;
    ParticleRange spin;

    ParticleCurve velocityOverLife;
    ParticleCurve angularVelocityOverLife;
    ParticleCurve motionRandomnessOverLife;
    ParticleCurve sizeOverLife;
    ParticleCurve spinOverLife;
    ParticleCurve weightOverLife;
    ParticleCurve numberOfEmitted;
    ParticleCurve visibilityOverLife;

    ParticleColorCurve colorOverLife;
};

class PointEmitter : public Emitter {};
class LineEmitter : public Emitter {};
class BoxEmitter : public Emitter {};
class CircleEmitter : public Emitter {};
class SquareEmitter : public Emitter {};

// Emits from the pixels of a picture, sampled by colour or by alpha.
class ImageEmitter : public Emitter {
public:
    bool LoadImage(const std::string& path, bool byColor);

    const std::string& ImagePath() const { return m_imagePath; }
    bool SamplesColor() const { return m_byColor; }

private:
    std::string m_imagePath;
    bool m_byColor = true;
};
