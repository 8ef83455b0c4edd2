// The stored units of StoredUnitFuzzInput.h in a process whose symbol table
// has room.

#include "StoredUnitFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stored_unit_input::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    stored_unit_input::Run(data, size);
    return 0;
}
