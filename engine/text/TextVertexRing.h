#pragma once

// The shared vertex storage of text drawing: a ring of 10 vertex buffers,
// each upload going to the next, and one staging area in which vertices are
// interleaved before upload. Made by the first draw, released with the last
// font file or with the back end its buffers were made on, made again by the
// next draw.

#include <cstdint>
#include <memory>
#include <vector>

class TBuffer;

constexpr int32_t kTextRingBuffers = 10;
constexpr int32_t kTextRingBufferBytes = 200000;
constexpr int32_t kTextStagingBytes = 900000;

class TextVertexRing {
public:
    // The next buffer of the ring, bound.
    TBuffer* NextBuffer();
    float* TextStagingArea() { return m_staging.data(); }
    // How many quads of a format (floats per vertex) the staging area holds.
    static int32_t StagingQuads(int32_t floatsPerVertex) {
        return kTextStagingBytes / (4 * floatsPerVertex * int32_t(sizeof(float)));
    }

private:
    friend TextVertexRing& GetTextVertexRing();
    friend void ReleaseTextVertexRing();
    std::unique_ptr<TBuffer> m_buffers[kTextRingBuffers];
    int32_t m_next = 0;
    std::vector<float> m_staging;
};

TextVertexRing& GetTextVertexRing();
void ReleaseTextVertexRing();
bool TextVertexRingExists();
