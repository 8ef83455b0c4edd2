// A particle system: its settings, one emitter, the pool of particle slots,
// the image frames with their texture, and child systems updated and drawn
// with it. Scripts make systems through particleSystem:new and drive them;
// the scenes' systems are driven by the entity systems. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "animation/particles/Emitter.h"
#include "animation/particles/Particle.h"

class TPictureIO;
class TShader;
class TTesObjRef;
class TTexture;

// One image of a system: where it lies in the texture (0..1), the point of
// it that sits on the particle (fractions of its size) and height / width.
struct ParticleFrame {
    float u = 0;
    float v = 0;
    float width = 1;
    float height = 1;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    float aspect = 1;
};

// The vertex the particle shader reads, four per particle; the staging
// vertices hold it as kParticleVertexFloats floats each.
struct ParticleVertex {
    float x, y;
    float u, v;
    // Premultiplied, red in the low byte; the shader takes the bytes unnormalised.
    uint32_t colour;
    // The particle's own position, rotation (radians) and scale.
    float centerX, centerY;
    float rotation;
    float scale;
};
static_assert(sizeof(ParticleVertex) == 36);
inline constexpr int32_t kParticleVertexFloats = int32_t(sizeof(ParticleVertex) / sizeof(float));
inline constexpr int32_t kParticleBatch = 1000;

class ParticleNode {
public:
    ParticleNode();
    ~ParticleNode();
    ParticleNode(const ParticleNode&) = delete;
    ParticleNode& operator=(const ParticleNode&) = delete;

    // Advances the children, then this system, by the time since its last
    // update (at most 0.05 s: after a stall the system resumes instead of
    // jumping).
    void Update();
    void UpdateAt(uint64_t nowMs);
    // This system alone by dt seconds: the emitter's clock, the spawn quota
    // and the pool.
    void Advance(float dt);
    // Draws the children, then the live particles, through the 2D renderer:
    // transform in the renderer's 3 × 3 layout (translation in 6 and 7),
    // the owner given to the shader's script callback, alpha a factor on
    // every particle's. Nothing without a renderer.
    void Render(const float transform[9], const TTesObjRef& owner, float alphaFactor);
    // Frees children, emitter, pictures and lists; the node stays usable.
    void Destroy();
    // The settings as the text of the Lua table that makes the system again.
    void ToLuaTable(std::string& text) const;

    // The images of the system: one path is drawn from its own picture,
    // several are packed into one atlas texture, a frame per loaded image.
    // Paths are UTF-8 without "tespath:".
    void LoadImages(const std::vector<std::string>& paths);
    // Render's first step: the quads of the live particles into staging,
    // four vertices of kParticleVertexFloats each; gives their number.
    int32_t WriteVertices(float alphaFactor);
    // Where the last Render drew, in the system's coordinates (left, top,
    // right, bottom): every quad it drew turned any way about its centre,
    // the children's joined in; false when it drew none.
    bool DrawnBounds(float bounds[4]) const;

    int32_t creationRate = 0; // spawns an update may make before the pool stops growing
    int32_t maximum = 0;      // live particles at most
    int32_t aliveCount = 0;
    int32_t warmup = 0; // 16 ms updates run after creation
    std::unique_ptr<Emitter> emitter;
    // Grows only; dead slots are reused.
    std::vector<Particle> particles;
    std::vector<ParticleFrame> frames;
    // Render's vertices, kept between frames, and how many quads of them
    // the last one drew.
    std::vector<float> staging;
    int32_t drawnQuads = 0;
    std::vector<std::string> imagePaths;
    std::unique_ptr<TPictureIO> picture;
    std::unique_ptr<TTexture> atlasTexture;
    bool randomImage = false;
    bool additive = true;
    double frameInterval = 0; // seconds per frame
    uint64_t lastTick = 0;
    int32_t shaderIndex = -1; // 1-based script shader, else the particle shader
    std::vector<std::unique_ptr<ParticleNode>> children;

private:
    void Respawn(Particle& particle, int32_t& spawned);
    void AppendParticle();
    void NextFrame(Particle& particle);
    void LoadSinglePicture(const std::string& path);
    void LoadAtlas(const std::vector<std::string>& paths);
    void BindTexture();
    void DrawBatches(TShader& shader, int32_t count);
};

// Called with the shader and the owner after a system's shader is made
// current, before it draws: the Lua binding runs the shader's script
// callback. Null: none.
using TParticleShaderCallback = void (*)(TShader& shader, const TTesObjRef& owner);
void SetParticleShaderCallback(TParticleShaderCallback callback);
// The 50 shared vertex buffers and the particle shader, made by the first
// draw. Release them before the graphics back end goes (tests that switch
// back ends); the player keeps them to the end.
void ReleaseParticleDeviceObjects();
