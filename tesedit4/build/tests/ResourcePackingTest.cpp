/*
 * Checks how project files get into the packed containers: game paths rewritten in text, skeletons
 * merged with their atlas, and pictures stored as they are or converted to WebP. The fixture tests
 * write small sources under home, run one packing call and compare the container's entries or the
 * target file with what they expect. Conversions finish on worker threads, so a test calls
 * WaitForPictureConversions before it reads a result. The remaining tests check target names and
 * the worker count without a project.
 */
#include "build/ResourcePacking.h"
#include "build/ContainerMap.h"
#include "build/PictureConversion.h"
#include "build/tests/BuildFixture.h"
#include "files/TFile.h"
#include "platform/wxThread.h"

using namespace buildtest;

namespace {

// The base class sets up home before containers uses it. GoogleTest builds a new fixture for each
// test, so stored entries don't carry over between tests.
class PackingTest : public ProjectFixture {
protected:
    ContainerMap containers{Wx(home / "out/Demo.tes")};
    FileEntryMap entries;

    TComposedFile& Main() { return containers.Get("Demo.tes"); }
    // The size is passed explicitly, so a zero byte inside the data would not cut the comparison
    // short.
    std::string BufferOf(const TComposedEntry& entry) {
        return std::string(reinterpret_cast<const char*>(entry.data->GetData()), entry.data->GetSize());
    }
};

TEST_F(PackingTest, GamePathReferencesAreStoredAndReplacedBetweenTheirDelimiters) {
    Put("data/a.txt", "a");
    // A path is rewritten only between two equal delimiters: a quote or bracket in front, the same
    // character behind. Without one, or with nothing after the prefix, the text stays. The last
    // case names a file that does not exist: its prefix still goes, but nothing is stored for it.
    struct Case {
        const char* text;
        const char* rewritten;
        bool replaced;
    } cases[] = {
        {"load('tespath:data/a.txt')", "load('data/a.txt')", true},
        {"tespath:data/a.txt", "tespath:data/a.txt", false},
        {"x \"tespath:\" y", "x \"tespath:\" y", false},
        {"[tespath:data/gone.txt[", "[data/gone.txt[", true},
    };
    // The cases share one container and one map, so the count after the loop covers them all.
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(RewriteGamePathsInText(text, Main(), entries), c.replaced) << c.text;
        EXPECT_EQ(text, c.rewritten) << c.text;
    }
    EXPECT_EQ(Main().GetEntries().size(), 1u) << "the file is stored once";
}

TEST_F(PackingTest, ASkeletonAndItsAtlasMergeIntoOneEntry) {
    Put("models/kite.json", "{\"skeleton\":1}");
    Put("models/kite.atlas", "\nkite.png\nsize: 64,64\nkite2.png\n");
    WritePicture(home / "models/kite.png", 2, 2);
    const wxString merged = MergeModel(Wx("models/kite.json"), Main(), containers, entries);
    EXPECT_EQ(merged, Wx("models/kite.m.json"));
    const auto& stored = Main().GetEntries();
    ASSERT_EQ(stored.size(), 2u) << "the page that exists and the merged model; the missing page is skipped";
    EXPECT_EQ(stored[0].name, Wx("models/kite.png"));
    // The merged buffer is the skeleton text, one byte of value 1 as the divider, then the atlas
    // text unchanged, missing page included.
    EXPECT_EQ(BufferOf(stored[1]), std::string("{\"skeleton\":1}\x01\nkite.png\nsize: 64,64\nkite2.png\n"));
    EXPECT_TRUE(MergeModel(Wx("models/kite.m.json"), Main(), containers, entries).IsEmpty())
        << "a merged model is not merged again";
}

TEST_F(PackingTest, AModelWithoutAtlasNamesItsStoredPictures) {
    Put("models/hero.json", "{\"path\":\"arm\",\"x\":1,\"path\":\"gone\"}");
    WritePicture(home / "models/arm.png", 2, 2);
    EXPECT_EQ(MergeModel(Wx("models/hero.json"), Main(), containers, entries), Wx("models/hero.json"));
    // The model is the last entry, behind its picture. "arm" becomes the stored path because
    // models/arm.png exists; "gone" has no picture and keeps its text.
    EXPECT_EQ(BufferOf(Main().GetEntries().back()),
              "{\"path\":\"models/arm.png\",\"x\":1,\"path\":\"gone\"}");
}

TEST_F(PackingTest, PicturesAreStoredOrConvertedByKindAndOptions) {
    WritePicture(home / "pics/bg.png", 4, 4);
    Put("pics/bg.webp", std::string(32, 'w'));
    // Not a picture inside: what is stored is decided by the name alone.
    Put("pics/p.jpg", "not decoded");
    // A WebP source is stored as it is under either option. A JPEG is converted even with webp
    // off, unless keepJpeg is set, and webp wins when both are set. Converted pictures carry 0x20
    // on top of 0x08.
    struct Case {
        const char* source;
        bool webp;
        bool keepJpeg;
        const char* stored;
        int64_t flags;
    } cases[] = {
        {"pics/bg.png", false, false, "pics/bg.png", 0x08},
        {"pics/bg.webp", false, false, "pics/bg.webp", 0x08},
        {"pics/bg.webp", true, false, "pics/bg.webp", 0x08},
        {"pics/bg.png", true, false, "tmp/pics/bg_png.webp", 0x28},
        {"pics/p.jpg", false, false, "tmp/pics/p_jpg.webp", 0x28},
        {"pics/p.jpg", false, true, "pics/p.jpg", 0x08},
        {"pics/p.jpg", true, true, "tmp/pics/p_jpg.webp", 0x28},
    };
    for (const Case& c : cases) {
        // Sources repeat between cases, so each case gets its own map and container; otherwise the
        // count of one could come from an earlier case.
        FileEntryMap fresh;
        TComposedFile container;
        container.ResetIndexForPath(1, Wx(home / "out/a.ks"), true, false);
        TSprite sprite(Wx(c.source));
        ConvertPicture(sprite, container, fresh, c.webp, c.keepJpeg, 1.0f, 1.0f);
        WaitForPictureConversions();
        ASSERT_EQ(container.GetEntries().size(), 1u) << c.source;
        EXPECT_EQ(sprite.GetPath(), Wx(c.stored)) << c.source << " webp " << c.webp;
        EXPECT_EQ(container.GetEntries()[0].flags, c.flags) << c.source << " webp " << c.webp;
    }
    EXPECT_TRUE(std::filesystem::exists(home / "tmp/pics/bg_png.webp"));
    // A WebP file opens with "RIFF" and a four-byte size, so its format name stands at bytes 8 to
    // 11.
    EXPECT_EQ(Read(home / "tmp/pics/bg_png.webp").substr(8, 4), "WEBP");
}

TEST_F(PackingTest, AnUpToDateConversionIsReused) {
    WritePicture(home / "pics/bg.png", 4, 4);
    TSprite sprite(Wx("pics/bg.png"));
    ConvertPicture(sprite, Main(), entries, true, false, 1.0f, 1.0f);
    WaitForPictureConversions();
    // The marker text is written after the source, so the target is the newer file. A second
    // conversion would overwrite it.
    Put("tmp/pics/bg_png.webp", "kept");
    FileEntryMap fresh;
    TSprite again(Wx("pics/bg.png"));
    // With a new map and another container, only the file on disk can tell that the work is done.
    ConvertPicture(again, containers.Get("Other.ks"), fresh, true, false, 1.0f, 1.0f);
    WaitForPictureConversions();
    EXPECT_EQ(Read(home / "tmp/pics/bg_png.webp"), "kept") << "a target not older than its source stays";
}

TEST(PictureTargets, StayInsideTheTemporaryFolder) {
    // The extension's dot turns into an underscore, so bg.png and bg.jpg get different targets. A
    // leading slash is dropped, ".." becomes "__", and the two backslashes become one slash.
    struct Case {
        const char* source;
        const char* target;
    } cases[] = {
        {"pics/bg.png", "tmp/pics/bg_png.webp"},           {"pics/bg", "tmp/pics/bg_.webp"},
        {"../shared/bg.jpg", "tmp/__/shared/bg_jpg.webp"}, {"/abs/bg.png", "tmp/abs/bg_png.webp"},
        {"pics\\\\win.png", "tmp/pics/win_png.webp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureTargetPath(Wx(c.source)), Wx(c.target)) << c.source;
}

TEST_F(PackingTest, APictureLargerThanTheSlotBlockIsConvertedWhole) {
    WritePicture(home / "big.png", 4097, 4097, true);
    // 4097 * 4097 * 4 is 67,141,636 bytes. If the slot block grew past that, the test would no
    // longer reach the case it is for, so it stops here.
    ASSERT_GT(int64_t(4097) * 4097 * 4, kPictureSlotBytes);
    EXPECT_TRUE(ConvertPictureFile(Wx("big.png"), Wx(home / "big.webp"), 1.0f, 1.0f));
    EXPECT_EQ(Read(home / "big.webp").substr(8, 4), "WEBP");
}

TEST(PictureWorkers, AreOneFewerThanTheProcessorsButAtLeastOne) {
    EXPECT_EQ(PictureWorkerLimit(), std::max(1, GetUsableProcessorCount() - 1));
}

} // namespace

namespace {

// More pictures than workers: each slot's block serves one picture after
// another, and every target is a WebP picture dwebp reads.
TEST_F(PackingTest, EveryPictureOfAPoolRunIsConverted) {
    // With 3 workers this makes 7 pictures, so at least one worker has to take a third. The widths
    // differ by one pixel each, so a reused block meets a new size.
    const int count = PictureWorkerLimit() * 2 + 1;
    for (int i = 0; i < count; ++i)
        WritePicture(home / ("pics/p" + std::to_string(i) + ".png"), 64 + i, 32);
    for (int i = 0; i < count; ++i) {
        TSprite sprite(Wx("pics/p" + std::to_string(i) + ".png"));
        ConvertPicture(sprite, Main(), entries, true, false, 1.0f, 0.5f);
    }
    WaitForPictureConversions();
    for (int i = 0; i < count; ++i) {
        const std::string target = home / ("tmp/pics/p" + std::to_string(i) + "_png.webp");
        // dwebp has to be on the search path; it exits with 0 only when it could decode the file.
        const std::string command = "dwebp -quiet '" + target + "' -o /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << target;
    }
}

} // namespace
