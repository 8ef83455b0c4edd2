/*
 * Turns the groupings of the tags touching a draw into one list of quad-group sizes, and in a
 * separate step has the touching tags write the shader records. Each tag's sizes become start
 * marks in a shared per-quad array, and reading the marks back gives groups that no tag's boundary
 * cuts through.
 */
#include "text/EffectGroups.h"

#include <algorithm>

namespace {

// Both ends are inclusive, so a tag that only abuts the draw also takes part.
bool TagTouches(const region& r, int32_t startIndex, int32_t count) {
    return r.tag != nullptr && r.tag->startIndex <= startIndex + count && r.tag->endIndex >= startIndex;
}

// Marks where a grouping begins groups (quad positions inside the draw).
void MarkStarts(const std::vector<int32_t>& sizes, int32_t quadCount, std::vector<uint8_t>& starts) {
    int32_t at = 0;
    for (int32_t size : sizes) {
        if (at > 0 && at < quadCount) starts[size_t(at)] = 1;
        // A negative size counts as zero, so the position never moves back.
        at += std::max(size, 0);
    }
    if (at > 0 && at < quadCount) starts[size_t(at)] = 1;
}

} // namespace

void BuildEffectGroups(const std::vector<region>& regions, int32_t flagCount, int32_t quadCount,
                       int32_t startIndex, const std::vector<uint8_t>& drawn, std::vector<int32_t>& sizes) {
    sizes.clear();
    if (quadCount <= 0) return;
    static std::vector<uint8_t> starts;
    starts.assign(size_t(quadCount), 0);
    for (const region& r : regions)
        if (TagTouches(r, startIndex, quadCount))
            MarkStarts(r.tag->Segment(startIndex, flagCount, quadCount, drawn), quadCount, starts);
    // Sizes 2 3 from one tag and 4 1 from another mark quads 2 and 4 of five, which gives 2 2 1.
    int32_t begin = 0;
    for (int32_t q = 1; q < quadCount; ++q) {
        if (!starts[size_t(q)]) continue;
        sizes.push_back(q - begin);
        begin = q;
    }
    sizes.push_back(quadCount - begin);
}

void ApplyTagEffects(float lineHeight, int32_t startIndex, int32_t charCount,
                     const std::vector<region>& regions, std::vector<shaderfxoptions>& records,
                     const std::vector<int32_t>& groupIndex, const std::vector<uint8_t>& drawn,
                     const float* positions, const TPointTransform& transform) {
    for (const region& r : regions)
        if (TagTouches(r, startIndex, charCount))
            r.tag->Write(startIndex, charCount, records, groupIndex, drawn, positions, lineHeight, transform);
}
