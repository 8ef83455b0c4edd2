#pragma once

// XML name ids of the project formats' own element and attribute names (the
// registry's fixed ids 1 to 58) and the few game ids the format code names.

#include <cstdint>

namespace fid {

enum : int32_t {
    kX = 1,
    kY = 2,
    kTop = 3,
    kLeft = 4,
    kBottom = 5,
    kRight = 6,
    kPath = 7,
    kPosition = 8,
    kCutting = 9,
    kName = 12,
    kId = 13,
    kOrder = 14,
    kVersion = 17,
    kTableId = 19,
    kParentLink = 21,
    kRect = 22,
    kPoint = 24,
    kText = 26,
    kInt = 27,
    kSprite = 29,
    kPause = 32,
    kSaveGame = 33,
    kFloat = 34,
    kLinkAny = 36,
    kClipboard = 37,
    kValue = 44,
    kTransparency = 50,
    kVersionedId = 52,
    kProjectType = 53,
    kRevision = 54,
    kLastModified = 55,
    kRecordText = 58,
    kProjectRoot = 100,
    kGame = 116,
    kGameText = 209,
    kLoadings = 351,
};

// Table index of "Loadings", the table the player's first pass reads.
constexpr int32_t kLoadingsTable = 21;

} // namespace fid
