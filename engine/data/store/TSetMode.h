// How a store setter writes a field: store the value and announce the
// change always; store a differing value and announce it; store a differing
// value silently. Every setter of the store takes one, named.
#pragma once

#include <cstdint>

enum TSetMode : int32_t { kSetAlways = 0, kSetChanged = 1, kSetQuiet = 2 };
