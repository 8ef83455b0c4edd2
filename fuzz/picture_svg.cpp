// Untrusted SVG pictures through the picture loader, plain and at scale 2.

#include "PictureFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPictureFile(data, size, "picture_svg", ".svg");
    return FuzzPictureFile(data, size, "picture_svg", ".svg", 2.0f);
}
