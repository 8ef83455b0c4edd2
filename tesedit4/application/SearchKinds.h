#pragma once

// The table indexes and field type codes the search and its index look at.

#include <cstdint>

namespace searchkinds {

constexpr int32_t kActions = 7;
constexpr int32_t kActionParts = 8;
constexpr int32_t kConditions = 10;
constexpr int32_t kTexts = 14;
constexpr int32_t kLanguages = 18;
constexpr int32_t kScripts = 30;

enum FieldType : int32_t {
    kString = 2,
    kPath = 3,
    kSpriteList = 7,
    kSprite = 15,
    kLink = 16,
    kLinkList = 17,
    kTextRecords = 18,
};

} // namespace searchkinds
