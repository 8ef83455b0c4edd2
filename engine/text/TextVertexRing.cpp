/*
 * Makes the one shared vertex ring on first request and hands out its buffers in rotation.
 * Creation also registers a release hook with the graphics back end, and after a release the next
 * request builds a new ring.
 */
#include "text/TextVertexRing.h"

#include "render/backend/TBuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "text/TextDrawHost.h"

namespace {

TextVertexRing* g_ring = nullptr;

} // namespace

// The tenth call returns buffer 9 and sets the index back to 0. A ring made without a graphics
// system holds no buffers, so callers must expect null.
TBuffer* TextVertexRing::NextBuffer() {
    TBuffer* buffer = m_buffers[m_next].get();
    m_next = (m_next + 1) % kTextRingBuffers;
    if (buffer != nullptr) buffer->Bind();
    return buffer;
}

TextVertexRing& GetTextVertexRing() {
    if (g_ring != nullptr) return *g_ring;
    g_ring = new TextVertexRing;
    g_ring->m_staging.resize(kTextStagingBytes / sizeof(float));
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics != nullptr)
        for (auto& buffer : g_ring->m_buffers)
            buffer.reset(graphics->CreateBuffer(false, true, kTextRingBufferBytes));
    // Fonts may outlive the renderer (a later one draws them again), the
    // ring's buffers may not outlive their back end.
    AddGraphicsReleaseHook(ReleaseTextDeviceObjects);
    if (g_ring->m_buffers[0]) g_ring->m_buffers[0]->Bind();
    return *g_ring;
}

void ReleaseTextVertexRing() {
    delete g_ring;
    g_ring = nullptr;
}

bool TextVertexRingExists() {
    return g_ring != nullptr;
}
