#pragma once

// A file image read through the file layer as the text the skeleton readers
// take (the layer puts a zero byte after it).

#include "files/TMemoryFile.h"

inline const char* MemoryText(const TMemoryFile& file) {
    return reinterpret_cast<const char*>(file.GetBuffer());
}
