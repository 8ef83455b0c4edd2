// The fixed-bucket name map: the one-at-a-time hash checked against a plain
// transcription of its definition, the walking order that decides which
// message comes first, and the built-in globals set that uses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LuaTestSupport.h"
#include "lua/BuiltinGlobals.h"
#include "lua/FixedHashMap.h"

namespace {

// h = 0; per unit: h += c; h += h << 10; h ^= h >> 6; then the final mix.
uint64_t ReferenceHash(const std::vector<int64_t>& units) {
    uint64_t h = 0;
    for (int64_t c : units) {
        h = h + static_cast<uint64_t>(c);
        h = h + (h << 10);
        h = h ^ (h >> 6);
    }
    h = h + (h << 3);
    h = h ^ (h >> 11);
    h = h + (h << 15);
    return h;
}

TEST(FixedHashMapTest, HashesWideUnitsAndSignedBytesLikeTheDefinition) {
    for (const wchar_t* text : {L"", L"r", L"reset", L"getObject", L"\u00e9t\u00e9", L"\U0001F600"}) {
        wxString wide(text);
        std::vector<int64_t> units(wide.wc_str(), wide.wc_str() + wide.Len());
        EXPECT_EQ(OneAtATimeHash(wide), ReferenceHash(units)) << wide.ToUtf8();
        std::string bytes = wide.ToUtf8();
        std::vector<int64_t> signedBytes;
        for (char c : bytes)
            signedBytes.push_back(static_cast<signed char>(c));
        EXPECT_EQ(OneAtATimeHash(bytes), ReferenceHash(signedBytes)) << bytes;
    }
    EXPECT_EQ(OneAtATimeHash(wxString()), 0u);
}

TEST(FixedHashMapTest, WalksBucketsUpwardsAndChainsInInsertionOrder) {
    TFixedHashMap<wxString, int, 16> map;
    // Names that share a bucket keep the order they came in.
    std::vector<wxString> names;
    for (int i = 0; names.size() < 3; ++i) {
        wxString name = wxString::Format(L"n%d", i);
        if (map.BucketOf(name) == 5) names.push_back(name);
    }
    wxString early;
    for (int i = 0; early.IsEmpty(); ++i) {
        wxString name = wxString::Format(L"e%d", i);
        if (map.BucketOf(name) == 2) early = name;
    }
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_TRUE(map.Insert(names[i], static_cast<int>(i)));
    EXPECT_TRUE(map.Insert(early, 9));
    EXPECT_FALSE(map.Insert(names[0], 7));
    map.Set(names[1], 8); // replaces in place
    std::vector<std::pair<std::string, int>> walked;
    map.ForEach([&](const wxString& key, int value) { walked.emplace_back(key.ToUtf8(), value); });
    std::vector<std::pair<std::string, int>> expected = {
        {early.ToUtf8(), 9}, {names[0].ToUtf8(), 0}, {names[1].ToUtf8(), 8}, {names[2].ToUtf8(), 2}};
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(map.Count(), 4u);
    map.Clear();
    EXPECT_EQ(map.Find(early), nullptr);
}

class BuiltinGlobalsTest : public LuaTest {};

TEST_F(BuiltinGlobalsTest, HoldsTheEngineGlobalsAndNotLaterOnes) {
    ASSERT_EQ(Run("laterGlobal = 1"), "");
    for (const wchar_t* name : {L"print", L"game", L"eGame", L"getObject", L"getTime", L"particleSystem"})
        EXPECT_TRUE(IsBuiltinGlobal(name)) << wxString(name).ToUtf8();
    EXPECT_FALSE(IsBuiltinGlobal(L"laterGlobal"));
}

} // namespace
