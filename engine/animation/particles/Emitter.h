// The emitters: where a particle is born, what it is born with, and how it
// moves and changes over its life. The base class emits without a position
// of its own (type "basic"); the shapes place particles at a point, on a
// line, in a box, in a ring, in the corners of a square ring or on the
// opaque pixels of a picture. Settings come from the emitter table of a
// particle system's description and are written back as Lua text (the same
// key names). All randomness is the calling thread's particle generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "animation/particles/ParticleCurves.h"

struct Particle;

class Emitter {
public:
    Emitter() = default;
    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;
    virtual ~Emitter();

    // Moves the particle by dt seconds; k is dt / 0.0166666601 (the curves'
    // rates are per 1/60 s). Callers pass only particles whose age was below
    // their life.
    void UpdateParticle(Particle& particle, float dt, float k) const;
    // Starts the particle in place (a fresh slot or a reused one).
    virtual void Spawn(Particle& particle) const;
    // The clock: restarts after duration (loops 0) or plays loops cycles and
    // then rests at the end. Gives the new normalizedTime.
    virtual float AdvanceTime(float dt);
    // The emitter table's text, "{emitterType=...}".
    virtual void ToLuaTable(std::string& text) const;
    // What every Spawn does first: age, life and the drawn settings.
    void InitParticle(Particle& particle) const;

    float centerX = 0;
    float centerY = 0;
    float length = 0; // line: half the segment
    float angle = 0;  // line: radians
    float sizeX = 0;  // box
    float sizeY = 0;
    float radius = 0; // circle and square
    float innerRadius = 0;
    float duration = 1; // seconds of one cycle
    int32_t loops = 0;  // 0 repeats forever
    bool directionToRotation = false;
    float directionToRotationOffset = 0;

    // Drawn at spawn, at normalizedTime.
    MinMaxCurve emissionDirection;
    MinMaxCurve life;
    MinMaxCurve velocity;
    MinMaxCurve size;
    MinMaxCurve weight;
    MinMaxCurve spin;
    MinMaxCurve angularVelocity;
    MinMaxCurve motionRandomness;
    MinMaxCurve visibility;
    MinMaxCurve rotation;

    // Over a particle's life (age / life).
    FloatCurve velocityOverLife;
    FloatCurve angularVelocityOverLife;
    FloatCurve motionRandomnessOverLife;
    FloatCurve spinOverLife;
    FloatCurve weightOverLife;
    FloatCurve visibilityOverLife;
    FloatCurve sizeOverLife;
    // Particles per 1/60 s, over normalizedTime.
    FloatCurve numberOfEmitted;
    // No colours: particles keep the colour they were given.
    ColorCurve colorOverLife;

    float time = 0; // seconds into the cycle
    float normalizedTime = 0;
    int32_t loopsDone = 0;
    // The fraction of a particle carried to the next update.
    float emitCarry = 0;

protected:
    // The emitterType word of the text.
    virtual const char* TypeWord() const { return "basic"; }
    // The settings of every emitter, "center={...},...,colorOverLife={...}".
    void FieldsToLuaTable(std::string& text) const;
    // The emissionDirection and velocity draws that end every Spawn.
    void Launch(Particle& particle) const;
    // r · max(t) + (1 − r) · min(t) for a drawn r, at normalizedTime.
    float Draw(const MinMaxCurve& curve) const;
};

class PointEmitter : public Emitter {
public:
    void Spawn(Particle& particle) const override;

protected:
    const char* TypeWord() const override { return "point"; }
};

class LineEmitter : public Emitter {
public:
    void Spawn(Particle& particle) const override;
    float AdvanceTime(float dt) override;

    // cos and sin of angle, as of the last AdvanceTime.
    float lineDirectionX = 0;
    float lineDirectionY = 0;

protected:
    const char* TypeWord() const override { return "line"; }
};

class BoxEmitter : public Emitter {
public:
    void Spawn(Particle& particle) const override;

protected:
    const char* TypeWord() const override { return "box"; }
};

class CircleEmitter : public Emitter {
public:
    void Spawn(Particle& particle) const override;

protected:
    const char* TypeWord() const override { return "circle"; }
};

// Both offsets at least innerRadius in size: the four corners of a ring.
class SquareEmitter : public Emitter {
public:
    void Spawn(Particle& particle) const override;

protected:
    const char* TypeWord() const override { return "square"; }
};

inline constexpr int32_t kImageEmitterAlpha = 0;
inline constexpr int32_t kImageEmitterColor = 1;

// Emits from the pixels of a picture whose alpha is 128 or more, centred on
// center; the colour type also gives each particle its pixel's colour.
class ImageEmitter : public Emitter {
public:
    void Spawn(Particle& particle) const override;
    void ToLuaTable(std::string& text) const override;
    // Stores path (UTF-8, without "tespath:") and type and collects the
    // points; a picture that cannot be read leaves none.
    void LoadImage(const std::string& path, int32_t type);

    struct Point {
        float column;
        float row;
    };
    std::vector<Point> emissionPoints;
    // 0xAABBGGRR per point, for the colour type only.
    std::vector<uint32_t> pointColors;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    int32_t imageType = kImageEmitterAlpha;
    std::string imagePath;

protected:
    const char* TypeWord() const override { return "image"; }
};
