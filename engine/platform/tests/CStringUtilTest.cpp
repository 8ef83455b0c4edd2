/*
 * Pins down where wide float parsing stops and what narrow length counting counts, using small
 * literal inputs.
 */
#include "platform/CStringUtil.h"

#include <gtest/gtest.h>

namespace {

// Exponents, a plus sign and leading blanks are not accepted: "1e3" stops at the e and gives 1,
// while "+2" gives 0.
TEST(ParseFloatWideTest, ReadsUpToTheFirstCharacterThatDoesNotFit) {
    const struct {
        const wchar_t* text;
        float value;
    } cases[] = {
        {L"-1.25x", -1.25f}, {L"3.", 3.0f},       {L".5", 0.5f}, {L"1e3", 1.0f},
        {L"", 0.0f},         {L"abc", 0.0f},      {L"+2", 0.0f}, {L" 2", 0.0f},
        {L"42", 42.0f},      {L"0.125;", 0.125f}, {L"-", 0.0f},  {L"7.0.5", 7.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ParseFloatWide(c.text), c.value) << "text of " << wcslen(c.text) << " chars";
}

TEST(CStrLenTest, CountsBytesBeforeTheFirstZero) {
    EXPECT_EQ(CStrLen(""), 0u);
    EXPECT_EQ(CStrLen("abc"), 3u);
    EXPECT_EQ(CStrLen("ab\0cd"), 2u);
    EXPECT_EQ(CStrLen("\xC3\xA4"), 2u) << "counts bytes, not characters";
}

} // namespace
