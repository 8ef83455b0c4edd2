// The video player on real files that ffmpeg makes once per program: how it
// opens, plays, ends, converts pictures and sound, and answers keys; drawn
// on OpenGL under the virtual display where pictures matter.

#include "RendererTestSupport.h"
#include "SoundFixtures.h"
#include "files/ComposedFileRegistry.h"
#include "files/ContainerPasswords.h"
#include "files/PasswordScrambler.h"
#include "files/TComposedFile.h"
#include "files/tests/ComposedTestWriter.h"
#include "platform/tests/LogCapture.h"

#include "sound/TMoviePlayer.h"
#include "sound/movie/MoviePlayback.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using soundtest::FixtureFolder;

// A clip ffmpeg makes from lavfi sources once per program; empty when it
// could not be made.
std::string Clip(const std::string& name, const std::string& inputs, const std::string& output) {
    const std::string path = FixtureFolder() / name;
    if (FILE* made = std::fopen(path.c_str(), "rb")) {
        std::fclose(made);
        return path;
    }
    std::vector<std::string> args = SplitCommandArguments(inputs);
    const std::vector<std::string> options = SplitCommandArguments(output);
    args.insert(args.end(), options.begin(), options.end());
    return soundtest::RunFfmpeg(args, path) ? path : std::string();
}

std::string Picture(const std::string& colour, double seconds) {
    return "-f lavfi -i color=c=" + colour + ":s=64x36:r=25:d=" + std::to_string(seconds);
}

// Steps the player the way a scene component does until it ends; false
// when it is still going after the time limit.
bool PlaysToTheEnd(TMoviePlayer& player, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (!player.StartInRect(0, 0, -1, -1)) return true;
        SDL_Delay(5);
    }
    return false;
}

SDL_Event KeyUp(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.keysym.sym = key;
    return event;
}

TEST(MoviePlayer, AMissingFileIsLoggedAndTheFirstUpdateEndsIt) {
    LogCapture log;
    TMoviePlayer player;
    player.Create(false);
    const std::string missing = FixtureFolder() / "missing.mp4";
    EXPECT_TRUE(player.Open(missing, TMovieOpenSettings()));
    EXPECT_FALSE(player.Update());
    EXPECT_FALSE(player.IsOpen()) << "the player closed itself";
    EXPECT_NE(log.Text().find("Could not open file " + missing), std::string::npos) << log.Text();
}

TEST(MoviePlayer, ABrokenFileIsRefusedWithAMessage) {
    LogCapture log;
    FixtureFolder().Write("broken.mp4", std::string("\0\0\0\x18" "ftypisom", 12) + std::string(3000, 'x'));
    TMoviePlayer player;
    player.Open(FixtureFolder() / "broken.mp4");
    EXPECT_TRUE(PlaysToTheEnd(player, std::chrono::seconds(5)));
    EXPECT_NE(log.Text().find("broken.mp4"), std::string::npos) << log.Text();
}

// Pictures far apart in time: a gap a game may wait for plays out without
// holding any one refresh long, and one no game waits for is damage.
TEST(MoviePlayer, ARefreshWaitsBoundedlyAndAPictureDueFarAheadEndsTheMovie) {
    struct Case {
        const char* name;
        int gapSeconds;
        bool damaged;
    };
    for (const Case& c : {Case{"gap3.mkv", 3, false}, Case{"gap60.mkv", 60, true}}) {
        SCOPED_TRACE(c.name);
        const std::string clip = Clip(c.name, Picture("blue", 0.12),
                                      "-vf setpts=N*" + std::to_string(c.gapSeconds) +
                                          "/TB -fps_mode passthrough -c:v mpeg4");
        ASSERT_FALSE(clip.empty());
        LogCapture log;
        TMoviePlayer player;
        player.Open(clip);
        const auto began = std::chrono::steady_clock::now();
        auto longest = std::chrono::steady_clock::duration::zero();
        bool ended = false;
        while (!ended && std::chrono::steady_clock::now() - began < std::chrono::seconds(20)) {
            const auto call = std::chrono::steady_clock::now();
            ended = !player.StartInRect(0, 0, -1, -1);
            longest = std::max(longest, std::chrono::steady_clock::now() - call);
        }
        EXPECT_TRUE(ended);
        EXPECT_LT(longest, std::chrono::seconds(1)) << "no refresh holds the game";
        EXPECT_EQ(log.Text().find("timestamps are damaged") != std::string::npos, c.damaged) << log.Text();
        if (c.damaged) EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(3));
    }
}

TEST(MoviePlayer, SeekAsksForWholeMilliseconds) {
    TMoviePlayer player;
    player.Open(FixtureFolder() / "missing.mp4");
    player.Seek(1.2345f);
    EXPECT_EQ(player.PendingSeekTarget(), 1234000);
}

TEST(MoviePlayer, SettersDoNothingWithoutAState) {
    TMoviePlayer player;
    player.SetBlendMode(2);
    player.SetLoop(true);
    player.Pause();
    EXPECT_FALSE(player.HasBlendMode());
    EXPECT_FALSE(player.GetLoop());
    EXPECT_FALSE(player.IsPaused());
    EXPECT_EQ(player.GetColor(), nullptr);
    player.Open(FixtureFolder() / "missing.mp4");
    EXPECT_FALSE(player.HasBlendMode()) << "Open resets the blend mode";
    player.SetBlendMode(2);
    EXPECT_TRUE(player.HasBlendMode());
}

TEST(MoviePlayer, FiveOneSoundIsMixedDownToStereo) {
    const std::string clip = Clip("surround.mkv", Picture("blue", 0.4) + " -f lavfi -i sine=frequency=1000:duration=0.4",
                                  "-filter_complex [1:a]aformat=channel_layouts=5.1[a] -map 0:v -map [a] "
                                  "-c:v mpeg4 -c:a pcm_s16le");
    ASSERT_FALSE(clip.empty());
    TMoviePlayer player;
    player.Open(clip);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (player.GetPlayback()->audioStream.load() == nullptr && std::chrono::steady_clock::now() < until)
        SDL_Delay(5);
    ASSERT_NE(player.GetPlayback()->audioStream.load(), nullptr);
    EXPECT_EQ(player.GetPlayback()->audioTarget.layout.nb_channels, 2);
    EXPECT_EQ(player.GetPlayback()->audioTarget.rate, 22050);
    EXPECT_TRUE(PlaysToTheEnd(player, std::chrono::seconds(10)));
}

TEST(MoviePlayer, SoundWithoutPicturesEndsWithItsSound) {
    const std::string clip = soundtest::Encoded("tone.wav", soundtest::Tone(1000, 44100, 0.3), "-c:a pcm_f32le");
    ASSERT_FALSE(clip.empty());
    TMoviePlayer player;
    player.Open(clip);
    EXPECT_TRUE(PlaysToTheEnd(player, std::chrono::seconds(10)));
}

TEST(MoviePlayer, InterleavedFloatAndDoubleSoundIsConvertedAndEnds) {
    for (const char* codec : {"pcm_f64le", "pcm_s32le"}) {
        const std::string clip =
            Clip(std::string("interleaved-") + codec + ".mkv",
                 Picture("red", 0.3) + " -f lavfi -i sine=frequency=1000:duration=0.3",
                 std::string("-map 0:v -map 1:a -c:v mpeg4 -c:a ") + codec);
        ASSERT_FALSE(clip.empty()) << codec;
        TMoviePlayer player;
        player.Open(clip);
        EXPECT_TRUE(PlaysToTheEnd(player, std::chrono::seconds(10))) << codec;
    }
}

TEST(MoviePlayer, EscapeEndsAVideoAndSpaceIsConsumed) {
    const std::string clip = Clip("long.mkv", Picture("green", 5), "-c:v mpeg4");
    ASSERT_FALSE(clip.empty());
    TMoviePlayer player;
    player.Open(clip);
    SetMoviePauseAllowed(false);
    EXPECT_TRUE(player.HandleEvent(KeyUp(SDLK_SPACE)));
    EXPECT_FALSE(player.IsPaused()) << "pausing is not allowed";
    SetMoviePauseAllowed(true);
    EXPECT_TRUE(player.HandleEvent(KeyUp(SDLK_SPACE)));
    EXPECT_TRUE(player.IsPaused());
    EXPECT_FALSE(player.HandleEvent(KeyUp(SDLK_a)));
    EXPECT_TRUE(player.HandleEvent(KeyUp(SDLK_ESCAPE)));
    EXPECT_FALSE(player.Update());
    EXPECT_FALSE(player.IsOpen());
}

// A packed game keeps a video in a part file of its own whose first 300
// bytes are scrambled: the player reads it unscrambled and never writes it,
// so the installed file stays as it was (a read-only folder, a crash or a
// second player changes nothing).
TEST(MoviePlayer, APackedVideoPlaysFromItsScrambledPartFileUntouched) {
    const std::string clip = Clip("packed-source.mp4", Picture("red", 0.3), "-c:v mpeg4 -movflags +faststart");
    ASSERT_FALSE(clip.empty());
    const ScratchDir folder;
    const std::string main = folder / "Game.tes";
    std::ofstream(main, std::ios::binary) << WriteTes3({}, L"pw");
    ASSERT_TRUE(OpenMainComposedFile(wxString::FromStdString(main), L"pw"));
    RegisterParts(L"pw", 0, L"", 0, L"", 0, L"", 0, L"", 1, wxString::FromStdString(folder / "Videos.kv"));
    std::string stored = soundtest::ReadBytes(clip);
    ScrambleBytes(reinterpret_cast<uint8_t*>(stored.data()), 300, GetVideoPassword());
    folder.Write("Videos.kv007", stored);
    const std::string name = "intro.mp4#m#007#00000#";
    // The head holds the container's index: read as stored, the file is no
    // MP4 with a duration (at best a raw stream found further on).
    for (const bool encrypted : {true, false}) {
        TMoviePlayer player;
        TMovieOpenSettings settings;
        settings.encrypted = encrypted;
        player.Open(name, settings);
        EXPECT_EQ(player.GetResolvedPath(), folder / "Videos.kv007");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (player.GetPlayback() != nullptr && !player.GetPlayback()->opened &&
               std::chrono::steady_clock::now() < until)
            SDL_Delay(2);
        const float duration = player.GetDuration();
        EXPECT_EQ(duration > 0.25f && duration < 0.35f, encrypted) << "duration " << duration;
        EXPECT_TRUE(PlaysToTheEnd(player, std::chrono::seconds(10)));
    }
    EXPECT_EQ(folder.Read("Videos.kv007"), stored) << "the part file is never written";
    GetMainIndex().Clear();
    DestroyRegistry();
}

class MoviePictureTest : public GLRendererTest {};

// The picture of a clip in that pixel format, drawn at its own size.
std::array<int, 4> FirstPicture(GLRendererTest& test, TRenderer& renderer, const std::string& clip) {
    TMoviePlayer player;
    player.Open(clip);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        renderer.BeginFrame(true, 0);
        if (!player.StartInRect(0, 0, -1, -1)) break;
        if (player.GetPlayback()->textureCreated) break;
        SDL_Delay(5);
    }
    (void)test;
    uint8_t rgba[4] = {};
    TFramebuffer* target = renderer.CurrentFramebuffer();
    target->ReadPixelsRect(rgba, 10, target->GetHeight() - 1 - 10, 1, 1);
    player.Close();
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

TEST_F(MoviePictureTest, PicturesInEveryPixelFormatShowTheirColour) {
    Start(wxSize(128, 72), wxSize(128, 72));
    for (const char* format : {"yuv420p", "yuv422p", "yuv444p", "yuv420p10le", "rgb24"}) {
        const std::string clip = Clip(std::string("red-") + format + ".mkv", Picture("red", 0.3),
                                      std::string("-c:v ffv1 -pix_fmt ") + format);
        ASSERT_FALSE(clip.empty()) << format;
        const std::array<int, 4> pixel = FirstPicture(*this, *renderer, clip);
        EXPECT_GT(pixel[0], 200) << format;
        EXPECT_LT(pixel[1], 50) << format;
        EXPECT_LT(pixel[2], 50) << format;
    }
}

// The clip's first picture, drawn at its own size in the corner: RGB rows
// from the top.
std::vector<uint8_t> ShownPicture(TRenderer& renderer, const std::string& clip, int width, int height) {
    TMoviePlayer player;
    player.Open(clip);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        renderer.BeginFrame(true, 0);
        if (!player.StartInRect(0, 0, -1, -1)) break;
        if (player.GetPlayback()->textureCreated) break;
        SDL_Delay(5);
    }
    std::vector<uint8_t> rgba(size_t(width * height) * 4);
    TFramebuffer* target = renderer.CurrentFramebuffer();
    target->ReadPixelsRect(rgba.data(), 0, target->GetHeight() - height, width, height);
    player.Close();
    std::vector<uint8_t> rgb;
    for (int row = height - 1; row >= 0; --row)
        for (int x = 0; x < width; ++x)
            rgb.insert(rgb.end(), rgba.begin() + (row * width + x) * 4,
                       rgba.begin() + (row * width + x) * 4 + 3);
    return rgb;
}

// Where the reference is flat two pixels around: a chroma sample covers two
// pixels each way, and the converters may blend it differently at an edge.
bool FlatAround(const std::vector<uint8_t>& rgb, int width, int height, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int nx = std::clamp(x + dx, 0, width - 1), ny = std::clamp(y + dy, 0, height - 1);
            for (int c = 0; c < 3; ++c)
                if (std::abs(rgb[size_t((ny * width + nx) * 3 + c)] - rgb[size_t((y * width + x) * 3 + c)]) >
                    2)
                    return false;
        }
    return true;
}

// Colour bars in each range and matrix a stream may declare, against the RGB
// ffmpeg makes of the same samples read that way.
TEST_F(MoviePictureTest, ColourBarsShowTheColoursFfmpegGivesThem) {
    constexpr int kWidth = 112, kHeight = 64;
    Start(wxSize(128, 72), wxSize(128, 72));
    struct Case {
        const char* name;
        std::vector<std::string> tags; // how the clip declares its colours
        const char* reading;           // ffmpeg's reading of the samples
    } cases[] = {
        {"undeclared", {"-pix_fmt", "yuv420p"}, "in_color_matrix=bt601:in_range=tv"},
        {"bt709", {"-pix_fmt", "yuv420p", "-colorspace", "bt709"}, "in_color_matrix=bt709:in_range=tv"},
        {"full-range", {"-pix_fmt", "yuv420p", "-color_range", "pc"}, "in_color_matrix=bt601:in_range=pc"},
        // Not 4:2:0: converted on the processor.
        {"bt709-444", {"-pix_fmt", "yuv444p", "-colorspace", "bt709"}, "in_color_matrix=bt709:in_range=tv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string clip = FixtureFolder() / (std::string("bars-") + c.name + ".mkv");
        std::vector<std::string> args{"-f", "lavfi", "-i", "smptebars=s=112x64:r=25:d=0.2", "-c:v", "ffv1"};
        args.insert(args.end(), c.tags.begin(), c.tags.end());
        ASSERT_TRUE(soundtest::RunFfmpeg(args, clip));
        const std::string raw = clip + ".rgb";
        // Its exact rounding: the fast one is off by up to three levels.
        const std::string reading = std::string("scale=flags=accurate_rnd+full_chroma_int:") + c.reading;
        ASSERT_TRUE(soundtest::RunFfmpeg(
            {"-i", clip, "-frames:v", "1", "-vf", reading, "-f", "rawvideo", "-pix_fmt", "rgb24"}, raw));
        const std::string bytes = soundtest::ReadBytes(raw);
        const std::vector<uint8_t> expected(bytes.begin(), bytes.end());
        ASSERT_EQ(expected.size(), size_t(kWidth * kHeight * 3));
        const std::vector<uint8_t> shown = ShownPicture(*renderer, clip, kWidth, kHeight);
        int compared = 0, worst = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (!FlatAround(expected, kWidth, kHeight, x, y)) continue;
                ++compared;
                for (int ch = 0; ch < 3; ++ch) {
                    const size_t i = size_t((y * kWidth + x) * 3 + ch);
                    worst = std::max(worst, std::abs(int(shown[i]) - int(expected[i])));
                }
            }
        EXPECT_GT(compared, kWidth * kHeight / 3);
        EXPECT_LE(worst, 2);
    }
}

} // namespace
