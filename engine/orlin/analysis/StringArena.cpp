#include "orlin/analysis/StringArena.h"

#include <cstring>

const char* StringArena::Store(std::string_view text) {
    const size_t size = text.size() + 1;
    if (size > static_cast<size_t>(kBlockSize)) {
        // Too long for a block: a block of its own size, left as full as a
        // block that a 4095-character name fills.
        blocks.push_back(std::make_unique<char[]>(size));
        used = kBlockSize;
        char* stored = blocks.back().get();
        std::memcpy(stored, text.data(), text.size());
        stored[text.size()] = '\0';
        return stored;
    }
    if (used + static_cast<int32_t>(size) > kBlockSize - 1) {
        blocks.push_back(std::make_unique<char[]>(kBlockSize));
        used = 0;
    }
    char* stored = blocks.back().get() + used;
    std::memcpy(stored, text.data(), text.size());
    stored[text.size()] = '\0';
    used += static_cast<int32_t>(size);
    return stored;
}

StringArena& ProcessStringArena() {
    static StringArena* arena = new StringArena; // lives until exit, as the texts must
    return *arena;
}
