/*
 * Holds the current back end and the release hooks, and forwards buffer binds to the buffer, whose
 * own kind picks the target.
 */
#include "render/backend/TGraphicsSubSystem.h"

#include "render/backend/TBuffer.h"

#include <algorithm>
#include <vector>

namespace {

TGraphicsSubSystem* Graphics = nullptr;
std::vector<void (*)()>& ReleaseHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

} // namespace

TGraphicsSubSystem::~TGraphicsSubSystem() = default;

void TGraphicsSubSystem::BindVertexBuffer(TBuffer* buffer) {
    buffer->Bind();
}

void TGraphicsSubSystem::BindIndexBuffer(TBuffer* buffer) {
    buffer->Bind();
}

void TGraphicsSubSystem::SetBackBufferSize(int32_t width, int32_t height) {
    m_backBufferWidth = width;
    m_backBufferHeight = height;
}

TGraphicsSubSystem* GetGraphicsSubSystem() {
    return Graphics;
}

void SetGraphicsSubSystem(TGraphicsSubSystem* graphics) {
    // Setting the first back end, or the same one again, runs no hooks. Graphics still points to
    // the old one during the hooks, and they stay registered for the next replacement.
    if (Graphics != nullptr && graphics != Graphics)
        for (void (*hook)() : ReleaseHooks())
            hook();
    Graphics = graphics;
}

void AddGraphicsReleaseHook(void (*hook)()) {
    std::vector<void (*)()>& hooks = ReleaseHooks();
    if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}
