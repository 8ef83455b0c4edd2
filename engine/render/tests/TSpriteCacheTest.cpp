// The sprite cache on its own: use counting, ageing on an injected clock,
// the byte budget, removal and the dump. Releasing a sprite is observed
// through the release hook.

#include "RenderTestSupport.h"

#include "platform/wxString.h"
#include "render/renderer/TSpriteCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the cache through a fixture that replaces its clock and its release hook: the clock reads
// the member now, and the hook writes a sprite's name into released before it drops the reference.
// Tests move time by adding to now and calling Update, so nothing waits in real time and the order
// of releases can be compared as a list. Cached hands out a sprite that a picture and the cache
// both use, and ReleaseUse takes the picture's use away, which makes the entry unused and starts
// its ageing. The name hash is checked at the end without the fixture.
class TSpriteCacheTest : public ::testing::Test {
protected:
    // Before the cache: its destructor still releases through the hook.
    int32_t now = 100000;
    std::vector<std::string> released;
    TSpriteCache cache;

    void SetUp() override {
        // The lambda reads now at each call, so a test only has to change the member before its
        // next call to the cache.
        cache.SetClock([this] { return now; });
        cache.SetReleaseHooks(
            [this](TSpriteRef& sprite) {
                // The name has to be read before the reset, which leaves the reference null.
                released.push_back(sprite->cacheName);
                sprite.reset();
            },
            nullptr);
    }

    // A sprite of that many bytes, made by a picture (one use) and cached.
    TSpriteRef Cached(const std::string& name, int32_t bytes) {
        // A new handle already counts one use, the picture's. Add brings it to two and also gives
        // the sprite its cacheName, which is set nowhere here.
        TSpriteRef sprite = std::make_shared<TSpriteHandle>();
        sprite->byteSize = bytes;
        cache.Add(name, sprite);
        return sprite;
    }

    std::vector<std::string> Dump() {
        wxArrayString lines;
        cache.Dump(lines);
        std::vector<std::string> out;
        for (const wxString& line : lines)
            out.push_back(line.ToUtf8());
        return out;
    }
};

TEST_F(TSpriteCacheTest, SetSizeClampsWithAWarning) {
    struct Case {
        int32_t megabytes;
        int64_t limit;
        int64_t target;
        const char* warning;
    };
    // Limits are in units of 1048576 bytes and the trim target is nine tenths of the limit. 19 is
    // raised to 20, giving 20 × 1048576 = 20971520 and a target of 18874368. The bounds 20 and 500
    // themselves are accepted without a warning.
    const std::vector<Case> cases = {
        {19, 20971520, 18874368, "Invalid cache size. Cache size set to minimum size of 20 MB."},
        {20, 20971520, 18874368, nullptr},
        {500, 524288000, 471859200, nullptr},
        {501, 524288000, 471859200, "Invalid cache size. Cache size set to maximum size of 500 MB."},
        {100, 104857600, 94371840, nullptr},
    };
    for (const Case& c : cases) {
        // A capture for each case keeps the warning of an earlier one out of the count.
        LogCapture log;
        cache.SetSize(c.megabytes);
        EXPECT_EQ(cache.LimitBytes(), c.limit) << c.megabytes;
        EXPECT_EQ(cache.TrimTarget(), c.target) << c.megabytes;
        if (c.warning != nullptr)
            EXPECT_EQ(CountOf(log.Text(), c.warning), 1) << c.megabytes;
        else
            EXPECT_EQ(CountOf(log.Text(), "Invalid cache size"), 0) << c.megabytes;
    }
}

TEST_F(TSpriteCacheTest, AnUnusedSpriteStaysThirtySecondsAndGoesOneMillisecondLater) {
    TSpriteRef sprite = Cached("a", 1000);
    EXPECT_EQ(sprite->GetUseCount(), 2);
    sprite->ReleaseUse();
    sprite.reset();
    // An age of exactly 30000 ms is still kept; the sprite goes only once its age exceeds that.
    now += 30000;
    cache.Update();
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(cache.Count(), 1);
    now += 1;
    cache.Update();
    EXPECT_EQ(released, (std::vector<std::string>{"a"}));
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.TotalBytes(), 0);
}

TEST_F(TSpriteCacheTest, ASpriteTakenAgainAndReleasedGetsANewRecordAtTheEnd) {
    TSpriteRef a = Cached("a", 1000);
    TSpriteRef b = Cached("b", 1000);
    a->ReleaseUse();
    now += 10;
    b->ReleaseUse();
    now += 10;
    a->AddUse();
    a->ReleaseUse(); // a is now younger than b
    // The clock now stands at 130011. b, released at 100010, is 30001 ms old and due; a, released
    // again at 100020, is 29991 ms old. Had the first record of a, from 100000, survived, a would
    // go here too.
    now += 30000 - 10 + 1;
    cache.Update();
    EXPECT_EQ(released, (std::vector<std::string>{"b"}));
    now += 10;
    cache.Update();
    EXPECT_EQ(released, (std::vector<std::string>{"b", "a"}));
}

TEST_F(TSpriteCacheTest, EveryTwentiethUpdateTrimsUnusedSpritesOldestFirst) {
    // The limit is 20 MB and the trim target 18 MB, so the 25 sprites of 1 MB each made below
    // exceed both.
    cache.SetSize(20);
    std::vector<std::string> names;
    for (int i = 0; i < 25; ++i) {
        names.push_back("s" + std::to_string(i));
        TSpriteRef sprite = Cached(names.back(), 1048576);
        sprite->ReleaseUse();
        // Different release times make the order of age definite. All 25 ms together are far below
        // the age limit, so what goes later goes by size and not by age.
        now += 1;
    }
    // Nineteen calls leave the cache over its limit; only the twentieth compares the size with the
    // budget, and its true result reports the trim.
    for (int call = 1; call < 20; ++call)
        EXPECT_FALSE(cache.Update()) << call;
    EXPECT_TRUE(released.empty());
    EXPECT_TRUE(cache.Update());
    // Down to at most 18 MB: the seven oldest go.
    EXPECT_EQ(released, std::vector<std::string>(names.begin(), names.begin() + 7));
    EXPECT_EQ(cache.UnusedBytes(), 18 * 1048576);
}

TEST_F(TSpriteCacheTest, AddingANameTwiceKeepsTheFirstSprite) {
    TSpriteRef first = Cached("a", 1000);
    TSpriteRef second = std::make_shared<TSpriteHandle>();
    second->byteSize = 5000;
    cache.Add("a", second);
    EXPECT_EQ(cache.Find("a"), first);
    EXPECT_EQ(cache.TotalBytes(), 1000);
    // The refused sprite keeps just its maker's use. If Add had counted one for the cache, nothing
    // would ever give it back.
    EXPECT_EQ(second->GetUseCount(), 1);
    EXPECT_FALSE(second->cached);
}

TEST_F(TSpriteCacheTest, RemovingASpriteStillShownKeepsItAndLeavesNoRecord) {
    TSpriteRef sprite = Cached("a", 1000);
    sprite->AddUse(); // a second picture shows it
    // The part shows at the end that neither Remove nor Update has stripped a sprite that is still
    // shown.
    sprite->parts.push_back(std::make_shared<TSpritePartHandle>());
    EXPECT_TRUE(cache.Remove("a"));
    EXPECT_FALSE(cache.Remove("a"));
    EXPECT_TRUE(released.empty());
    // Three uses, two pictures and the cache, less the one that Remove gives back.
    EXPECT_EQ(sprite->GetUseCount(), 2);
    // Another sprite takes the name; then one picture lets the old one go.
    // It is no longer the cache's: no record of it may evict it (its other
    // picture still shows it) or the sprite that holds the name now.
    TSpriteRef successor = Cached("a", 2000);
    sprite->ReleaseUse();
    // Twice the age limit, so that a record left behind by the release above would certainly be
    // due.
    now += 60000;
    cache.Update();
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(sprite->parts.size(), 1u);
    EXPECT_EQ(cache.Find("a"), successor);
    EXPECT_EQ(cache.TotalBytes(), 2000);
}

TEST_F(TSpriteCacheTest, RemovingTheLastUseReleasesTheSprite) {
    TSpriteRef sprite = Cached("a", 1000);
    // Only the cache's use remains, so Remove brings the count to zero and the hook runs at once,
    // without an Update.
    sprite->ReleaseUse();
    sprite.reset();
    EXPECT_TRUE(cache.Remove("a"));
    EXPECT_EQ(released, (std::vector<std::string>{"a"}));
    EXPECT_EQ(cache.TotalBytes(), 0);
}

TEST_F(TSpriteCacheTest, DumpOfAnEmptyCacheHasSixLines) {
    // With no SetSize the free space shows the default limit: 40960 KB is 40 MB.
    EXPECT_EQ(Dump(), (std::vector<std::string>{"Total number of sprites in cache: 0", "",
                                                "Sprites which are not used anymore but still in cache:",
                                                "Unused: 0 KB, Free: 40960 KB, Used: 0 KB", "",
                                                "Sprites which are currently used:"}));
}

TEST_F(TSpriteCacheTest, DumpListsUnusedThenUsedSprites) {
    TSpriteRef unused = Cached("old.png", 4096);
    unused->ReleaseUse();
    TSpriteRef used = Cached("shown.png", 2048);
    // Free is the limit less the unused sprites only: 40960 − 4 = 40956 KB. The 2 KB in use are
    // not deducted.
    EXPECT_EQ(Dump(),
              (std::vector<std::string>{"Total number of sprites in cache: 2", "",
                                        "Sprites which are not used anymore but still in cache:",
                                        "Unused: 4 KB, Free: 40956 KB, Used: 2 KB", "old.png (4 KB)", "",
                                        "Sprites which are currently used:", "shown.png (2 KB)"}));
    EXPECT_EQ(cache.UsedBytes(), 2048);
    EXPECT_EQ(cache.UnusedBytes(), 4096);
}

TEST_F(TSpriteCacheTest, ClearReleasesEverySprite) {
    TSpriteRef a = Cached("a", 10);
    TSpriteRef b = Cached("b", 10);
    // Both sprites still have two uses here, yet Clear releases them regardless of the count.
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(released.size(), 2u);
    EXPECT_FALSE(cache.Find("a"));
}

TEST(SpriteCacheHashTest, FollowsTheOneAtATimeHashOfSignedBytes) {
    EXPECT_EQ(SpriteCacheHash(""), 0u);
    // One byte 'a' (97): 97 + (97 << 10) = 99425; ^ (>> 6) = 99425 ^ 1553 =
    // 98928; then + (<< 3), ^ (>> 11), + (<< 15).
    uint64_t h = 99425;
    h ^= h >> 6;
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    EXPECT_EQ(SpriteCacheHash("a"), h);
    // A byte above 127 counts as negative.
    uint64_t n = uint64_t(int64_t(-61));
    n += n << 10;
    n ^= n >> 6;
    n += n << 3;
    n ^= n >> 11;
    n += n << 15;
    EXPECT_EQ(SpriteCacheHash("\xC3"), n);
}

} // namespace
