#pragma once

// A vertex or index buffer. Every upload replaces the whole content; the
// buffer's kind decides where it binds.

#include <cstdint>

class TBuffer {
public:
    explicit TBuffer(bool indexBuffer) : m_indexBuffer(indexBuffer) {}
    TBuffer(const TBuffer&) = delete;
    TBuffer& operator=(const TBuffer&) = delete;
    virtual ~TBuffer();

    void Upload(int32_t size, const float* data) { UploadData(size, data); }
    void UploadIndices(int32_t size, const uint32_t* data) { UploadData(size, data); }
    // size in bytes.
    virtual void UploadData(int32_t size, const void* data) = 0;
    virtual void Bind() = 0;

    bool IsIndexBuffer() const { return m_indexBuffer; }

private:
    bool m_indexBuffer;
};
