// Untrusted glTF and FBX model files: the input's first byte picks the name
// extension, the rest is the file, imported once by that extension's reader.
// The OBJ reader has a harness of its own (model_obj_file): it sets up a
// 16 MB line buffer for every file, which under the address sanitizer costs
// twenty times any other input's import.

#include "ModelFuzzInput.h"

#include <iterator>

namespace {

constexpr const char* kExtensions[] = {".gltf", ".glb", ".fbx"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A refused file is the expected outcome; its log line would cost more
    // than many an import.
    SetLogLevel(-1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FuzzModelFile("model_file", kExtensions[data[0] % std::size(kExtensions)], data + 1, size - 1);
    return 0;
}
