// The out-of-line destructors of the device object interfaces.

#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TTexture.h"

TBuffer::~TBuffer() = default;
TFramebuffer::~TFramebuffer() = default;
TTexture::~TTexture() = default;
