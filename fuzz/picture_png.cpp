// Untrusted PNG pictures through the picture loader and from memory.

#include "PictureFuzzInput.h"
#include "render/pictures/TPicturePNG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPictureMemory(std::make_unique<TPicturePNG>(), data, size);
    return FuzzPictureFile(data, size, "picture_png", ".png");
}
