#pragma once

// The storage of symbol texts: bump-allocated in 4096-byte blocks, never
// moved or freed before the process ends, so a pointer to a stored text may
// be kept forever. A text that does not fit the rest of the current block
// starts a new block; the rest of the old one stays empty.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class StringArena {
public:
    static constexpr int32_t kBlockSize = 4096;

    // A NUL-terminated copy of the text. A text longer than 4095 bytes gets
    // a block of its own size, so no block is ever overrun.
    const char* Store(std::string_view text);

    size_t BlockCount() const { return blocks.size(); }
    int32_t Used() const { return used; }

private:
    std::vector<std::unique_ptr<char[]>> blocks;
    // Bytes used in the last block; starts full, so the first store opens one.
    int32_t used = kBlockSize;
};

// The one arena of the process, beside the symbol table that fills it.
StringArena& ProcessStringArena();
