/*
 * Runs tables of texts through the two functions that prepare a skeleton file for reading: one
 * tells the 3.8 format from 4.1, the other parts the skeleton from an atlas appended after a 0x01
 * byte. The detector is given composed files too, so it must stop at that byte by itself. Each
 * case carries a name that a failure prints.
 */
#include "animation/skeleton/SkeletonFormat.h"

#include <gtest/gtest.h>

namespace {

using spine::JsonFormat;

TEST(SkeletonFormat, DetectsTheExporterFromTheText) {
    // The long bone name pushes the key away from the start, where it is found without parsing;
    // this far in, the format comes out only if the JSON is valid.
    const std::string late = R"({"bones":[{"name":"a_rather_long_bone_name"}],"skeleton":{"spine":"4.1.20"}})";
    const struct {
        const char* name;
        std::string text;
        std::optional<JsonFormat> format;
    } cases[] = {
        {"key at byte 1", "{\"skeleton\": not even JSON", JsonFormat::V41},
        {"quoted 3.8 wins", R"({"skeleton":{"spine":"3.8.99"}})", JsonFormat::V38},
        {"3.8 in a name", R"({"skeleton":{},"bones":[{"name":"3.8"}]})", JsonFormat::V38},
        {"late key, valid JSON", late, JsonFormat::V41},
        {"late key, broken JSON", late + ",", std::nullopt},
        {"neither", "hello", std::nullopt},
        {"array root", R"([                    "skeleton"])", std::nullopt},
        {"object without the key", R"({"bones":[]})", std::nullopt},
        // The atlas after the 0x01 byte does not spoil the JSON parse.
        {"composed, late key", late + "\x01hero.png\nsize:4,4\n", JsonFormat::V41},
        {"composed, 3.8 only in the atlas", "{}\x01\"3.8", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(spine::DetectSkeletonFormat(c.text), c.format) << c.name;
}

TEST(SkeletonFormat, SplitsComposedFilesAtTheFirstMarker) {
    using namespace std::string_literals;
    // A hex escape takes in all hex digits that follow, so the text after \x01 must not begin with
    // 0 to 9 or a to f.
    const struct {
        const char* name;
        std::string bytes;
        std::string skeleton;
        std::optional<std::string> atlas;
    } cases[] = {
        {"no marker", "{}", "{}", std::nullopt},
        {"one marker", "{}\x01page", "{}", "page"},
        {"two markers", "{}\x01pa\x01ge", "{}", "pa\x01ge"},
        {"marker first", "\x01page", "", "page"},
        {"marker last", "{}\x01", "{}", ""},
    };
    for (const auto& c : cases) {
        const spine::SkeletonTexts texts = spine::SplitComposedSkeleton(c.bytes);
        EXPECT_EQ(texts.skeleton, c.skeleton) << c.name;
        // No marker gives no atlas, while a marker at the end gives an empty one; the comparison
        // of optionals keeps the two apart.
        EXPECT_EQ(texts.atlas ? std::optional<std::string>(std::string(*texts.atlas)) : std::nullopt, c.atlas)
            << c.name;
    }
}

} // namespace
