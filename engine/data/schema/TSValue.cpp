#include "data/schema/TSValue.h"

#include <cstdlib>

#include "data/schema/GameXmlIds.h"

void TSValue::SetRandom(int32_t low, int32_t high) {
    double r = std::rand() / 2147483647.0;
    // Computed wide so that extreme bounds do not overflow.
    int64_t count = static_cast<int64_t>(high) - low + 1;
    if (count != 0) r *= static_cast<double>(count);
    SetInt(xn::ValueInt, static_cast<int32_t>(r + low), kSetChanged);
}
