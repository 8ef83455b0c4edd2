#include "platform/TTextBlocks.h"
#include "platform/TUtf8String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Blocks that are never given back show as leaks when the tests end, and a
// text read after it was given back as a use after free (the test build runs
// under the address sanitizer).

TEST(TTextBlocks, TextsAreCutOneAfterAnotherAcrossBlocks) {
    std::vector<std::pair<char*, size_t>> texts;
    {
        TTextBlocks blocks;
        // Sizes of every remainder by the word, enough to fill several blocks.
        for (size_t i = 0; i < 6000; ++i) {
            const size_t size = 1 + i % 40;
            char* text = blocks.Allocate(size);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(text) % sizeof(void*), 0u);
            std::memset(text, 'a' + int(i % 26), size);
            texts.emplace_back(text, size);
        }
    }
    // The texts outlive the blocks object; each still holds its own bytes.
    for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(texts[i].first[texts[i].second - 1], char('a' + int(i % 26))) << i;
    for (const auto& [text, size] : texts)
        TTextBlocks::Free(text, size);
}

TEST(TTextBlocks, RefusesWhatABlockCannotHold) {
    TTextBlocks blocks;
    EXPECT_EQ(blocks.Allocate(TTextBlocks::kBlockSize), nullptr);
    char* largest = blocks.Allocate(TTextBlocks::kBlockSize - 16);
    ASSERT_NE(largest, nullptr);
    TTextBlocks::Free(largest, TTextBlocks::kBlockSize - 16);
}

TEST(TTextBlocks, TextsGivenBackOnOtherThreadsFreeTheirBlocks) {
    std::vector<std::pair<char*, size_t>> texts;
    TTextBlocks blocks;
    for (size_t i = 0; i < 20000; ++i)
        texts.emplace_back(blocks.Allocate(24), 24);
    // Half of them given back by four threads while this one goes on
    // cutting, the other half here.
    std::vector<std::thread> threads;
    for (size_t t = 0; t < 4; ++t)
        threads.emplace_back([&texts, t] {
            for (size_t i = t; i < texts.size(); i += 8)
                TTextBlocks::Free(texts[i].first, texts[i].second);
        });
    for (size_t i = 0; i < 5000; ++i)
        TTextBlocks::Free(blocks.Allocate(16), 16);
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 4; i < texts.size(); i += 8)
        for (size_t j = i; j < i + 4 && j < texts.size(); ++j)
            TTextBlocks::Free(texts[j].first, texts[j].second);
}

// Strings whose heap text lies in blocks behave as any other: copied, moved,
// assigned over, resized and destroyed after the blocks object has gone.
TEST(TTextBlocks, StringsKeepTheirTextsInBlocks) {
    const std::string longText = "a text longer than the inline capacity";
    auto strings = std::make_unique<std::vector<TUtf8String>>(3);
    {
        TTextBlocks blocks;
        for (TUtf8String& s : *strings)
            s.AssignRange(longText.data(), longText.data() + longText.size(), blocks);
        const char* word = "short";
        TUtf8String shortOne;
        shortOne.AssignRange(word, word + 5, blocks);
        EXPECT_STREQ(shortOne.c_str(), "short");
        EXPECT_EQ(shortOne.GetSize(), 6);
    }
    std::vector<TUtf8String>& s = *strings;
    EXPECT_EQ(s[0].GetSize(), int64_t(longText.size()) + 1);
    EXPECT_EQ(s[0].ToStdString(), longText + '\0');
    const TUtf8String copy(s[0]);
    EXPECT_TRUE(copy.Equals(s[0]));
    TUtf8String moved;
    moved.MoveFrom(s[1]);
    EXPECT_EQ(moved.GetSize(), int64_t(longText.size()) + 1);
    EXPECT_FALSE(s[1].HasText());
    s[2].AssignCStr("replaced by a text on the heap of its own");
    EXPECT_STREQ(s[2].c_str(), "replaced by a text on the heap of its own");
    s[0].Resize(4);
    EXPECT_EQ(s[0].GetSize(), 4);
    // Assigned from its own bytes in a block: read before they are given back.
    moved.AssignRange(moved.c_str() + 2, moved.c_str() + 30);
    EXPECT_EQ(std::string(moved.c_str()), longText.substr(2, 28));
    strings.reset();
}

} // namespace
