// The tree-state file beside a project: any text reads as some sets without
// harm, and the sets written back read again as the same sets.

#include "application/TreeStateFile.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TreeNodeSets sets;
    ParseTreeState(text, sets);
    TreeNodeSets again;
    ParseTreeState(FormatTreeState(sets), again);
    if (again != sets) std::abort();
    return 0;
}
