// What the file-loading harnesses share: the input written to a file of this
// process (the loaders read paths, not memory) and, for the project loaders,
// one game root kept across inputs, since building the schema for every input
// would leave no time for the search itself.

#pragma once

#include "data/schema/TTessarlineGame.h"
#include "platform/Log.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

// "/tmp/fuzz_<name>_<pid><extension>": one file per harness and process, so
// parallel fuzzing jobs never read each other's input.
inline std::string FuzzInputPath(const char* name, const char* extension) {
    return std::string("/tmp/fuzz_") + name + "_" + std::to_string(getpid()) + extension;
}

inline bool FuzzWriteInput(const std::string& path, const uint8_t* data, size_t size) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && written;
}

inline TTessarlineGame& FuzzRoot() {
    static TTessarlineGame root;
    return root;
}

// Empties the root after an input and lays it out for its own version again,
// so a load that stopped at an older layout does not shape the next input.
// Blocks of fields only older versions declare go first, by the layout that
// made them.
inline void FuzzResetRoot(TTessarlineGame& root) {
    root.FreeOutOfLineData();
    root.DeclareSchema(root.GetDataVersion());
    root.ClearAllObjects();
}

// Silences the log (a failing load is the expected outcome) and builds the
// root before the first input, so its cost is not charged to one input.
inline int FuzzStartWithRoot() {
    SetLogLevel(-1);
    FuzzRoot();
    return 0;
}
