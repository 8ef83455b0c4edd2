// Untrusted OBJ model files, imported under ".obj". Apart from the other
// formats' harness (model_file): the OBJ reader's fixed cost per file would
// take most of that harness's time.

#include "ModelFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A refused file is the expected outcome; its log line would cost more
    // than many an import.
    SetLogLevel(-1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzModelFile("model_obj_file", ".obj", data, size);
    return 0;
}
