#pragma once

// A character range of a text with its style: one per markup tag, in the
// order of the tags. The last active region with a colour decides the colour,
// the last with a sub-font the sub-font.

#include <cstdint>

class FXTag;

struct region {
    int32_t start = 0; // first character index
    int32_t end = 0;   // exclusive
    int32_t colour = -1;
    int32_t subfont = -1;
    FXTag* tag = nullptr;
};

#include <vector>

// One region per tag, in tag order, filled in by each tag's Apply; empty for null.
std::vector<region> TextRegionsFromTags(const std::vector<FXTag*>* tags);
