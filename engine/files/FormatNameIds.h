#pragma once

// XML name ids the project formats name: the registry's fixed ids of the
// formats' own elements and attributes, and a few game ids.

#include <cstdint>

#include "data/store/XmlNames.h"

namespace fid {

using namespace builtinxml;

inline constexpr int32_t kProjectRoot = 100;
inline constexpr int32_t kGame = 116;
inline constexpr int32_t kGameText = 209;
inline constexpr int32_t kLoadings = 351;

// Table index of "Loadings", the table the player's first pass reads.
constexpr int32_t kLoadingsTable = 21;

} // namespace fid
