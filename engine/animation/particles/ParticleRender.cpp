// Drawing a particle system: the live particles become quads in the staging
// vertices, which go to the device in batches of up to 1000 particles, each
// batch into the next of 50 shared vertex buffers, drawn with the particle
// shader (or the system's script shader) over the renderer's quad indices.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "animation/particles/ParticleNode.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/backend/TTexture.h"
#include "render/math/Matrix3.h"
#include "render/math/Matrix4.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/RenderOptions.h"
#include "render/renderer/TRenderer.h"

namespace {

// A buffer is uploaded to again only after the other 49 have had their turn.
constexpr int32_t kRingSize = 50;
// WriteVertex copies a whole ParticleVertex and steps by kParticleVertexFloats, so the struct and
// this stride must stay the same size.
constexpr int32_t kParticleVertexBytes = kParticleVertexFloats * 4;
constexpr int32_t kParticleBytes = kParticleVertexBytes * 4;
constexpr int32_t kBufferBytes = kParticleBatch * kParticleBytes;
constexpr const char* kParticleShaderName = "particleHaduken.bin";

// The process's particle drawing objects. They belong to the back end that
// made them: should another take its place (tests switch back ends), they
// are set aside unreleased, since the old device's objects can no longer be
// deleted through the new one.
struct TParticleDevice {
    // Only compared by address, never called through; null means that no objects have been made.
    TGraphicsSubSystem* owner = nullptr;
    std::array<std::unique_ptr<TBuffer>, kRingSize> buffers;
    // Index of the buffer handed out last.
    int32_t ring = 0;
    std::unique_ptr<TShader> shader;
};

TParticleDevice& Device() {
    // A plain pointer has no destructor to run at exit, so the buffers are not deleted during
    // static destruction, when the back end may be gone.
    static auto* device = new TParticleDevice; // lives to the end of the process
    return *device;
}

// Kept reachable: objects of a back end that is gone.
std::vector<void*>& SetAside() {
    static auto* list = new std::vector<void*>;
    return *list;
}

// Both Render and DrawBatches come through here; after the first call for a back end it is one
// comparison. The shader is only created here, and ChooseShader loads it when first needed.
TParticleDevice& DeviceFor(TGraphicsSubSystem& graphics) {
    TParticleDevice& device = Device();
    if (device.owner == &graphics) return device;
    if (device.owner != nullptr) {
        // release() empties the pointers without deleting, so the reset calls below find nothing
        // of the old back end to destroy.
        for (std::unique_ptr<TBuffer>& buffer : device.buffers)
            SetAside().push_back(buffer.release());
        SetAside().push_back(device.shader.release());
    }
    device.owner = &graphics;
    device.ring = 0;
    for (std::unique_ptr<TBuffer>& buffer : device.buffers)
        buffer.reset(graphics.CreateBuffer(false, true, kBufferBytes));
    device.shader.reset(graphics.CreateShader());
    return device;
}

TBuffer* NextBuffer(TParticleDevice& device) {
    // Steps before use: the first batch after creation goes to buffer 1, and buffer 49 is followed
    // by buffer 0.
    device.ring = (device.ring + 1) % kRingSize;
    return device.buffers[size_t(device.ring)].get();
}

TParticleShaderCallback g_shaderCallback = nullptr;

// shaderIndex counts from 1. Zero, an index past the list, or a script shader that is null or not
// valid falls back to the built-in shader. If that one fails to load, the result is null and the
// load is tried again at the next Render.
TShader* ChooseShader(TParticleDevice& device, int32_t shaderIndex) {
    const std::vector<TShader*>& scripts = RuntimeShaderList();
    if (shaderIndex >= 1 && size_t(shaderIndex) <= scripts.size()) {
        TShader* script = scripts[size_t(shaderIndex) - 1];
        if (script != nullptr && script->IsValid()) return script;
    }
    if (!device.shader->IsValid()) device.shader->LoadByName(kParticleShaderName);
    return device.shader->IsValid() ? device.shader.get() : nullptr;
}

uint8_t SaturatedChannel(int32_t value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// The colour premultiplied by the opacity: full opacity (a = 256) gives
// alpha 255.
uint32_t VertexColour(const Particle& p, float alphaFactor) {
    // With a at 128, red 200 becomes 200 * 128 >> 8 = 100. The product is taken in 64 bits so that
    // a large a cannot overflow before the clamp.
    const int32_t a = TruncateParticleFloat(static_cast<double>(p.alpha * 256.0f * alphaFactor));
    const auto scaled = [a](uint8_t channel) { return SaturatedChannel(int32_t((int64_t(channel) * a) >> 8)); };
    // Red sits in the lowest byte and alpha in the highest; DrawBatches hands the four bytes over
    // as one attribute of four one-byte components.
    return uint32_t(scaled(p.red)) | uint32_t(scaled(p.green)) << 8 | uint32_t(scaled(p.blue)) << 16 |
           uint32_t(SaturatedChannel(a)) << 24;
}

// Each corner repeats the particle's centre, rotation and scale, because the turning is left to
// the shader. The copy keeps the colour's bits as they are; assigning it to a float would convert
// the number.
float* WriteVertex(float* out, float x, float y, float u, float v, uint32_t colour, const Particle& p) {
    const ParticleVertex vertex = {x, y, u, v, colour, p.x, p.y, p.rotation, p.scale};
    std::memcpy(out, &vertex, sizeof(vertex));
    return out + kParticleVertexFloats;
}

} // namespace

void SetParticleShaderCallback(TParticleShaderCallback callback) {
    g_shaderCallback = callback;
}

// Deletes the objects, so it must run while their back end still exists. With the owner null, the
// next DeviceFor builds a new set. The shader callback stays registered.
void ReleaseParticleDeviceObjects() {
    TParticleDevice& device = Device();
    for (std::unique_ptr<TBuffer>& buffer : device.buffers)
        buffer.reset();
    device.shader.reset();
    device.owner = nullptr;
    device.ring = 0;
}

void ParticleNode::Render(const float transform[9], const TTesObjRef& owner, float alphaFactor) {
    // Cleared first so that an early return below leaves DrawnBounds with no quads of this node
    // from an earlier frame.
    drawnQuads = 0;
    // Children draw first, so this node's own particles land on top of them.
    for (const std::unique_ptr<ParticleNode>& child : children)
        child->Render(transform, owner, alphaFactor);
    TRenderer* renderer = GetRenderer();
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    // The check for frames also covers WriteVertices, which falls back to frames[0].
    if (renderer == nullptr || graphics == nullptr || frames.empty()) return;
    // The renderer's pending sprites lie under the particles.
    if (renderer->IsBatching()) renderer->FlushBatch();
    BindTexture();
    TParticleDevice& device = DeviceFor(*graphics);
    TShader* shader = ChooseShader(device, shaderIndex);
    if (shader == nullptr) return;
    shader->Use();
    float widened[16], mvp[16];
    Matrix3ToMatrix4(widened, transform);
    Matrix4Multiply(mvp, widened, renderer->MvpMatrix());
    shader->SetMat4("mvp_mat", mvp);
    shader->SetInt("texel", 0);
    // Runs after the standard uniforms are set, so the callback can replace them, and before
    // textures are bound and anything is drawn.
    if (g_shaderCallback != nullptr) g_shaderCallback(*shader, owner);
    shader->BindTextures();
    drawnQuads = WriteVertices(alphaFactor);
    DrawBatches(*shader, drawnQuads);
}

// Bounds of what the last Render drew, in the particles' own coordinates, before Render's
// transform. When the result is false, bounds is left unwritten.
bool ParticleNode::DrawnBounds(float bounds[4]) const {
    bool any = false;
    // The first rectangle is copied, not merged, since bounds holds no usable values until then.
    const auto join = [&](float left, float top, float right, float bottom) {
        if (!any) {
            bounds[0] = left, bounds[1] = top, bounds[2] = right, bounds[3] = bottom;
            any = true;
            return;
        }
        bounds[0] = std::min(bounds[0], left), bounds[1] = std::min(bounds[1], top);
        bounds[2] = std::max(bounds[2], right), bounds[3] = std::max(bounds[3], bottom);
    };
    for (const std::unique_ptr<ParticleNode>& child : children) {
        float inner[4];
        if (child->DrawnBounds(inner)) join(inner[0], inner[1], inner[2], inner[3]);
    }
    // staging never shrinks and may hold quads of a fuller frame past drawnQuads, so the count
    // limits the walk, not the array's size.
    const size_t quads = std::min(size_t(std::max(drawnQuads, 0)), staging.size() / (4 * kParticleVertexFloats));
    for (size_t q = 0; q < quads; ++q) {
        ParticleVertex corners[4];
        std::memcpy(corners, staging.data() + q * 4 * kParticleVertexFloats, sizeof corners);
        // The shader turns and scales each corner about the centre.
        float reach = 0;
        for (const ParticleVertex& corner : corners)
            reach = std::max(reach, std::hypot(corner.x - corner.centerX, corner.y - corner.centerY));
        // The farthest corner gives a radius that holds for any rotation: a corner 3 across and 4
        // down from the centre reaches 5, or 10 at scale 2, for a box 20 wide. The box can be
        // larger than the quad as drawn.
        reach *= std::fabs(corners[0].scale);
        join(corners[0].centerX - reach, corners[0].centerY - reach, corners[0].centerX + reach,
             corners[0].centerY + reach);
    }
    return any;
}

// The atlas texture wins over the picture. GetRenderer() is used unchecked because Render has
// already tested it.
void ParticleNode::BindTexture() {
    if (atlasTexture) {
        atlasTexture->Bind(0);
        return;
    }
    if (!picture) return;
    if (TTexture* page = GetRenderer()->SpriteTexture(picture->SpriteHandleRef())) page->Bind(0);
}

// Dead and expired particles are skipped: a particle that died in the last
// update still holds its last position and opacity.
int32_t ParticleNode::WriteVertices(float alphaFactor) {
    // Room for the dead particles too, so the loop needs no bounds check. Take the data pointer
    // only after the resize, which may move the array.
    const size_t wanted = particles.size() * 4 * kParticleVertexFloats;
    if (staging.size() < wanted) staging.resize(wanted);
    float* out = staging.data();
    int32_t written = 0;
    for (const Particle& p : particles) {
        if (p.age == kDeadParticle || p.age > p.life) continue;
        // A frame index past the end shows frame 0.
        const ParticleFrame& f = frames[p.frameIndex < frames.size() ? p.frameIndex : 0];
        const float s = p.size;
        // size is the quad's height, and its width is size / aspect. With size 20, aspect 2 and
        // both pivots 0.5, the quad spans x - 5 to x + 5 and y - 10 to y + 10.
        const float left = p.x - s * f.pivotX / f.aspect;
        const float right = s * (1 - f.pivotX) / f.aspect + p.x;
        const float top = p.y - f.pivotY * s;
        const float bottom = (1 - f.pivotY) * s + p.y;
        const uint32_t colour = VertexColour(p, alphaFactor);
        out = WriteVertex(out, left, top, f.u, f.v, colour, p);
        out = WriteVertex(out, right, top, f.u + f.width, f.v, colour, p);
        out = WriteVertex(out, right, bottom, f.u + f.width, f.v + f.height, colour, p);
        out = WriteVertex(out, left, bottom, f.u, f.v + f.height, colour, p);
        // Counts quads written, not particles visited: skipped ones leave no gap in staging.
        ++written;
    }
    return written;
}

void ParticleNode::DrawBatches(TShader& shader, int32_t count) {
    TGraphicsSubSystem& graphics = *GetGraphicsSubSystem();
    TRenderer& renderer = *GetRenderer();
    TParticleDevice& device = DeviceFor(graphics);
    // Looked up per call, since a script shader may place its attributes elsewhere than the
    // built-in one.
    const int32_t colour = shader.GetAttribLocation("color");
    const int32_t position = shader.GetAttribLocation("position");
    const int32_t uv = shader.GetAttribLocation("uv");
    const int32_t center = shader.GetAttribLocation("center");
    const int32_t rotation = shader.GetAttribLocation("rotation");
    const int32_t scale = shader.GetAttribLocation("scale");
    // With batches of 1000, 2500 quads go out as 1000, 1000 and 500, starting at 0, 1000 and 2000.
    for (int32_t first = 0; first < count; first += kParticleBatch) {
        const int32_t batch = std::min(kParticleBatch, count - first);
        TBuffer* buffer = NextBuffer(device);
        buffer->Upload(batch * kParticleBytes, staging.data() + size_t(first) * 4 * kParticleVertexFloats);
        // The layout is set again for each batch because each one lives in a different buffer.
        graphics.SetVertexAttribute(colour, 4, kParticleVertexBytes, offsetof(ParticleVertex, colour), 1);
        graphics.SetVertexAttribute(position, 2, kParticleVertexBytes, offsetof(ParticleVertex, x), 4);
        graphics.SetVertexAttribute(uv, 2, kParticleVertexBytes, offsetof(ParticleVertex, u), 4);
        graphics.SetVertexAttribute(center, 2, kParticleVertexBytes, offsetof(ParticleVertex, centerX), 4);
        graphics.SetVertexAttribute(rotation, 1, kParticleVertexBytes, offsetof(ParticleVertex, rotation), 4);
        graphics.SetVertexAttribute(scale, 1, kParticleVertexBytes, offsetof(ParticleVertex, scale), 4);
        // The colours are already multiplied by alpha, hence the source factor of one. Additive
        // systems also keep the background at full strength.
        graphics.SetBlendMode(kBlendOne, additive ? kBlendOne : kBlendOneMinusSrcAlpha, 0, 0);
        // Each batch starts at the beginning of its buffer, so the same indices from 0 serve them
        // all, six per quad.
        renderer.EnsureQuadIndices(batch);
        graphics.DrawIndexedTriangles(0, batch * 6);
    }
    // Restores the ordinary premultiplied blend after an additive system.
    graphics.SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
}
