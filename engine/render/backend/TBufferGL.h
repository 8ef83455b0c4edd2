#pragma once

#include "render/backend/TBuffer.h"

// Generates its buffer name at construction: needs the context.
class TBufferGL : public TBuffer {
public:
    explicit TBufferGL(bool indexBuffer);
    ~TBufferGL() override;

    // Orphans the old storage with a null upload first, so a buffer reused
    // every frame does not wait for draws still reading it.
    void UploadData(int32_t size, const void* data) override;
    void Bind() override;

    uint32_t GetName() const { return m_name; }

private:
    uint32_t m_name = 0;
};
