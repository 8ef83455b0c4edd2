#pragma once

// How the effect regions of one draw split its quads into groups and fill
// each group's shader record.

#include "text/FXTag.h"
#include "text/TextRegion.h"

#include <cstdint>
#include <vector>

// Group sizes adding up to the quad count: a group begins wherever any
// tag's own grouping begins one.
void BuildEffectGroups(const std::vector<region>& regions, int32_t flagCount, int32_t quadCount,
                       int32_t startIndex, const std::vector<uint8_t>& drawn, std::vector<int32_t>& sizes);
void ApplyTagEffects(float lineHeight, int32_t startIndex, int32_t charCount,
                     const std::vector<region>& regions, std::vector<shaderfxoptions>& records,
                     const std::vector<int32_t>& groupIndex, const std::vector<uint8_t>& drawn,
                     const float* positions, const TPointTransform& transform);
