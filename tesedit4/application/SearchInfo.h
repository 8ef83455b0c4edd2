#pragma once

// What a search hit tells a page beyond the found object: the line of the
// hit in a script text (from 0, as the script control counts its lines).

#include <cstdint>

struct SearchInfo {
    int32_t line = 0;
};
