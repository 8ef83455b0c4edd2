// Untrusted PCX pictures through the picture loader.

#include "PictureFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzPictureFile(data, size, "picture_pcx", ".pcx");
}
