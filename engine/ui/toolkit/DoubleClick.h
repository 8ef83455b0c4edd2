#pragma once

#include <cstdint>

// A second left release this soon after the first, at most a pixel away,
// is a double click; the hosts' input feeders and the list's slow second
// click both count with it.
constexpr uint64_t kDoubleClickMs = 999;
