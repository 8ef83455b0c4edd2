#include "render/backend/TGraphicsSubSystem.h"

#include "render/backend/TBuffer.h"

namespace {

TGraphicsSubSystem* Graphics = nullptr;
void (*ReleaseHook)() = nullptr;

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
    if (Graphics != nullptr && graphics != Graphics && ReleaseHook != nullptr) ReleaseHook();
    Graphics = graphics;
}

void SetGraphicsReleaseHook(void (*hook)()) {
    ReleaseHook = hook;
}
