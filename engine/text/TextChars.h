#pragma once

// The characters the text code treats specially.

#include <cstdint>

constexpr uint32_t kTab = 9;
constexpr uint32_t kLineFeed = 10;
constexpr uint32_t kReturn = 13;
constexpr uint32_t kSpace = 32;
