#pragma once

// A caller's stored text vertices: a filled buffer lets later draws of the
// same static text skip both layout and upload.

#include <cstdint>
#include <memory>

class TBuffer;

class GLCharBuffer {
public:
    GLCharBuffer();
    ~GLCharBuffer();
    GLCharBuffer(const GLCharBuffer&) = delete;
    GLCharBuffer& operator=(const GLCharBuffer&) = delete;

    std::unique_ptr<TBuffer> buffer; // made by the first draw
    int32_t count = 0;               // 8 × the quads it holds; 0 = empty
};
