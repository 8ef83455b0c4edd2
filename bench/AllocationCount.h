#pragma once

// The allocations (every form of new) that the work makes, counted while it
// runs on any thread of the program.

#include <cstdint>
#include <functional>

int64_t CountAllocations(const std::function<void()>& work);
