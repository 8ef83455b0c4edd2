#pragma once

// What a skeleton file's bytes say before any reader runs: which exporter
// format they hold, and, in composed game data, where the skeleton text ends
// and the atlas text stored after it (behind one byte 0x01) begins.

#include "animation/skeleton/SkeletonJson.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace spine {

struct SkeletonTexts {
    std::string_view skeleton;
    std::optional<std::string_view> atlas; // none when there is no 0x01 byte
};

// Splits at the first 0x01 byte; a second one belongs to the atlas text.
SkeletonTexts SplitComposedSkeleton(std::string_view bytes);

// The 3.8 format when the text quotes 3.8 anywhere; the 4.1 format when the
// quoted skeleton key starts within the first 20 bytes, or when the text
// parses as one JSON object with a "skeleton" member; none otherwise. Only
// the skeleton text is looked at (everything before a 0x01 byte), so a
// composed file is detected as its unpacked form would be.
std::optional<JsonFormat> DetectSkeletonFormat(std::string_view bytes);

} // namespace spine
