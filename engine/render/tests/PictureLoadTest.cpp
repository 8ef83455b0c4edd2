// Picture loading: the decoder chosen by content before the extension, load
// failures remembered until they are forgotten, the sprite cache consulted
// before any file, pixels that callers keep, the scrambled size fields of
// pictures in composed files.

#include "PictureFiles.h"
#include "PictureTestHost.h"
#include "files/PasswordScrambler.h"
#include "files/TFile.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"
#include "render/pictures/TPictureFormat.h"
#include "render/pictures/TPictureIO.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

wxString FilePath(const ScratchDir& dir, const std::string& name) {
    return wxString::FromCStr((dir / name).c_str());
}

// The search resumes one character after each hit, so overlapping occurrences count too: "aa" is
// found twice in "aaa".
int32_t Count(const std::string& text, const std::string& part) {
    int32_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// gtest makes a new fixture for each test, so the host's counters and the scratch directory start
// afresh and several tests can use the same file name.
class PictureLoad : public ::testing::Test {
protected:
    void SetUp() override { m_host.Install(); }
    PictureTestHost m_host;
    ScratchDir m_dir;
};

} // namespace

TEST_F(PictureLoad, ContentChoosesTheDecoderBeforeTheExtension) {
    m_dir.Write("png.gif", GradientPng(3, 2));
    m_dir.Write("gif.png", EncodeGif(2, 2, {1, 2, 3, 4}, false));
    m_dir.Write("x.jpeg", EncodeJpeg(8, 8, 1, 2, 3));
    TPictureIO png(TSprite(FilePath(m_dir, "png.gif")), false);
    EXPECT_TRUE(png.EnsureLoaded(false));
    EXPECT_EQ(png.GetWidth(), 3);
    // GIF bytes do not override the extension the way PNG bytes do, so the name wins here and the
    // load fails.
    TPictureIO gif(TSprite(FilePath(m_dir, "gif.png")), false);
    EXPECT_FALSE(gif.EnsureLoaded(false)) << "a GIF named png goes to the PNG decoder";
    LogCapture log;
    TPictureIO jpeg(TSprite(FilePath(m_dir, "x.jpeg")), false);
    // The bytes are a whole JPEG, yet neither they nor the four-letter extension pick a decoder,
    // so the load ends in the header error.
    EXPECT_FALSE(jpeg.EnsureLoaded(false));
    EXPECT_NE(log.Text().find("Error reading header from image x.jpeg"), std::string::npos);
}

TEST_F(PictureLoad, ExtensionRuleTakesThreeLettersInAnyCase) {
    const std::pair<const char*, int32_t> cases[] = {
        {"a.PNG", TPictureFormat::kPNG},
        {"a.webp", TPictureFormat::kWebP},
        {"a.Jpg", TPictureFormat::kJPEG},
        {"a.gif", TPictureFormat::kGIF},
        {"a.pcx", TPictureFormat::kPCX},
        {"a.svg", TPictureFormat::kSVG},
        {"a.JPEG", -1},
        {"a.bmp", -1},
    };
    for (const auto& [name, type] : cases) {
        // These four bytes are no picture signature, which leaves the extension alone to decide.
        m_dir.Write(name, "tiny");
        TFile file;
        ASSERT_TRUE(file.Open(FilePath(m_dir, name)));
        const wxString path = FilePath(m_dir, name);
        // The names all start with "a.", so strlen - 2 is the length of the extension, which is
        // passed without its dot: "a.webp" has 6 characters and gives "webp".
        std::unique_ptr<TPictureFormat> format =
            ChooseFormat(file, path.Mid(path.Len() - (std::strlen(name) - 2)));
        EXPECT_EQ(format ? format->GetType() : -1, type) << name;
    }
}

// A missing file is looked for once; only forgetting the failures makes the
// next draw try again.
TEST_F(PictureLoad, MissingFileIsTriedOnceUntilFailuresAreForgotten) {
    TPictureIO picture(TSprite(FilePath(m_dir, "later.png")), false);
    LogCapture log;
    EXPECT_FALSE(picture.EnsureLoaded(false));
    EXPECT_FALSE(picture.EnsureLoaded(false));
    // Two failed calls but one logged error: the second call answered from the remembered failure.
    EXPECT_EQ(Count(log.Text(), "Error reading header from image later.png"), 1);
    m_dir.Write("later.png", GradientPng(2, 2));
    // The file exists by now, and the answer is still the remembered one.
    EXPECT_FALSE(picture.EnsureLoaded(false));
    ForgetPictureLoadFailures();
    EXPECT_TRUE(picture.EnsureLoaded(false));
}

TEST_F(PictureLoad, CachedKeyReadsNoFile) {
    m_dir.Write("a.png", GradientPng(5, 3));
    TPictureIO first;
    ASSERT_TRUE(first.LoadFile(FilePath(m_dir, "a.png"), 0));
    // With the file gone, the second load can succeed only from the cache. The single sprite
    // counted below shows that nothing was uploaded again.
    std::remove((m_dir / "a.png").c_str());
    TPictureIO second;
    EXPECT_TRUE(second.LoadFile(FilePath(m_dir, "a.png"), 0));
    EXPECT_EQ(second.GetWidth(), 5);
    EXPECT_EQ(m_host.madeSprites, 1);
}

// Pixels a caller keeps are its own: the next load into the renderer's pool
// does not overwrite them.
TEST_F(PictureLoad, KeptPixelsSurviveTheNextLoad) {
    m_dir.Write("a.png", GradientPng(4, 4, 255));
    PngSpec red;
    red.width = red.height = 4;
    // Despite the variable's name this is opaque white. It differs from the gradient, so an
    // overwritten buffer would show.
    red.rows.assign(4 * 4 * 4, 255);
    m_dir.Write("b.png", EncodePng(red));
    TPictureIO kept;
    ASSERT_TRUE(kept.LoadFile(FilePath(m_dir, "a.png"), 1));
    EXPECT_EQ(kept.GetPixelPool(), nullptr);
    // A copy of all 4 * 4 * 4 = 64 bytes, taken before the next load. The second picture has the
    // same size, so in a shared buffer it would cover exactly these bytes.
    const std::vector<uint8_t> before(kept.GetPixelData(), kept.GetPixelData() + 64);
    TPictureIO next;
    ASSERT_TRUE(next.LoadFile(FilePath(m_dir, "b.png"), 2));
    EXPECT_EQ(before, std::vector<uint8_t>(kept.GetPixelData(), kept.GetPixelData() + 64));
}

TEST_F(PictureLoad, ReadSizeReadsOnlyWhatIsUnknown) {
    m_dir.Write("a.png", GradientPng(7, 5));
    TPictureIO picture(TSprite(FilePath(m_dir, "a.png")), false);
    EXPECT_TRUE(picture.ReadSize());
    EXPECT_EQ(picture.GetWidth(), 7);
    std::remove((m_dir / "a.png").c_str());
    // The size is already known, so the removed file is not missed. A new object for the same path
    // has no size yet, has to open the file, and fails.
    EXPECT_TRUE(picture.ReadSize());
    EXPECT_FALSE(picture.IsLoadFailed()) << "a known size reads nothing";
    TPictureIO missing(TSprite(FilePath(m_dir, "a.png")), false);
    missing.ReadSize();
    EXPECT_TRUE(missing.IsLoadFailed());
}

TEST_F(PictureLoad, FailedSpriteStillReleasesThePixels) {
    m_dir.Write("a.png", GradientPng(2, 2));
    // The PNG itself is valid, so the failure comes from making the sprite, after the pixels were
    // decoded.
    m_host.failSprites = true;
    TPictureIO picture;
    EXPECT_FALSE(picture.LoadFile(FilePath(m_dir, "a.png"), 0));
    EXPECT_EQ(picture.GetPixelData(), nullptr);
    EXPECT_TRUE(picture.IsLoadFailed());
}

// Inside a composed file the PNG's size fields are scrambled with the
// picture's name; read as a plain file the same bytes are refused.
TEST_F(PictureLoad, ScrambledSizeFieldsOfComposedFileEntries) {
    std::string bytes = GradientPng(9, 4);
    // A PNG starts with an 8-byte signature and the 8 bytes of length and type of its IHDR chunk,
    // so width and height, 4 bytes each, lie at offset 16. The key is the entry's name without
    // directory and extension.
    ScrambleBytes(reinterpret_cast<uint8_t*>(bytes.data()) + 16, 8, L"hero");
    // The picture starts at offset 4, after "HEAD", and "TAIL" lies past its end, so the range
    // opened below has to carry both the offset and the length.
    m_dir.Write("game.tes", "HEAD" + bytes + "TAIL");
    for (bool flagged : {true, false}) {
        TFile file;
        ASSERT_TRUE(file.OpenRange(FilePath(m_dir, "game.tes"), L"", 4, int64_t(bytes.size())));
        file.SetName(L"pics/hero.png");
        file.SetEntryFlags(flagged ? kEntryPictureSizeScrambled : 0);
        TPictureIO picture(TSprite(wxString(L"pics/hero.png")), false);
        std::unique_ptr<TPictureFormat> format;
        EXPECT_EQ(picture.ReadHeader(file, format), flagged);
        if (flagged) EXPECT_EQ(picture.GetWidth(), 9);
    }
}
