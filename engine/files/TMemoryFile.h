#pragma once

// The image of one file in memory, for the loaders that need a file in one
// piece (sounds, fonts, texts, models, scripts).

#include <cstdint>

class TMemoryFile {
public:
    TMemoryFile() = default;
    ~TMemoryFile();
    TMemoryFile(const TMemoryFile&) = delete;
    TMemoryFile& operator=(const TMemoryFile&) = delete;

    // Keeps an image of at least n bytes; otherwise replaces it by n fresh bytes.
    // False (no image, size 0) when the memory cannot be had.
    bool Allocate(int64_t n);
    // Logs when there is no image.
    uint8_t* GetBuffer() const;
    int64_t GetSize() const { return m_size; }
    // Tells how much of the image is meaningful; false (nothing changes)
    // beyond the memory that was allocated.
    bool SetSize(int64_t n);
    void Free();
    // The image now belongs to someone else: forget it without releasing.
    void Reset();

private:
    uint8_t* m_data = nullptr;
    int64_t m_size = 0;
    int64_t m_capacity = 0; // what was allocated; the size may be set lower
};
