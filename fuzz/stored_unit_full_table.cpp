// The stored units of StoredUnitFuzzInput.h in a process whose symbol table
// is nearly full, as after a game that names almost 32768 things: the first
// inputs take the last free names, every later one finds the table full.
// The reader, the checks and the batch end with the table's one message;
// none of them loops on a name the table refuses.

#include "StoredUnitFuzzInput.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stored_unit_input::Prepare();
    constexpr size_t kLeftFree = 64;
    SymbolTable& table = ProcessSymbolTable();
    for (int i = 0; table.Count() < SymbolTable::kMaxSymbols - kLeftFree; ++i)
        table.Intern("filler" + std::to_string(i));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    stored_unit_input::Run(data, size);
    return 0;
}
