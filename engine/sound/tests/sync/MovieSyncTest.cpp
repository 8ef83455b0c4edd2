// A video's picture and sound keep time: clips with a click on a known frame
// play through SDL's disk driver, which writes the mix to a file in real
// time, so the file's length when a picture shows is the sound heard then
// (give or take the one device buffer just written).
// A process of its own, since the device is opened once per process.

#include "../SoundFixtures.h"
#include "sound/TMoviePlayer.h"
#include "sound/movie/MoviePlayback.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kFrameSeconds = 1.0 / 25;
constexpr double kOutputFrameBytes = 8; // the device: stereo float
constexpr double kOutputRate = 48000;

// Two seconds at 25 frames a second under a quiet tone, and a click at one
// second, the start of frame 25.
std::string ClickClip(int channels) {
    const std::string path = soundtest::FixtureFolder() / ("click-" + std::to_string(channels) + ".mkv");
    const std::string sound = std::string("aevalsrc=exprs='0.1*sin(2*PI*440*t)+0.8*between(t,1,1.004)") +
                              (channels == 2 ? "|0.1*sin(2*PI*440*t)+0.8*between(t,1,1.004)" : "") +
                              "':s=44100:d=2";
    const bool made =
        soundtest::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=s=64x36:r=25:d=2", "-f", "lavfi", "-i", sound,
                              "-map", "0:v", "-map", "1:a", "-c:v", "mpeg4", "-c:a", "pcm_s16le"},
                             path);
    return made ? path : std::string();
}

double FileSeconds(const std::string& path) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    return error ? 0.0 : double(bytes) / kOutputFrameBytes / kOutputRate;
}

// The left channel of the capture from that second on.
std::vector<float> CapturedLeft(const std::string& path, double from) {
    const std::string bytes = soundtest::ReadBytes(path);
    std::vector<float> stereo(bytes.size() / 4);
    std::memcpy(stereo.data(), bytes.data(), stereo.size() * 4);
    std::vector<float> left;
    for (size_t f = size_t(from * kOutputRate); 2 * f < stereo.size(); ++f)
        left.push_back(stereo[2 * f]);
    return left;
}

class MovieSync : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", Capture().c_str(), 1);
    }
    static const std::string& Capture() {
        static const std::string path = soundtest::FixtureFolder() / "capture.raw";
        return path;
    }
};

TEST_F(MovieSync, PictureAndSoundKeepTimeAndTheSoundPlaysToItsEnd) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels == 1 ? "mono" : "stereo");
        const std::string clip = ClickClip(channels);
        ASSERT_FALSE(clip.empty());
        TMoviePlayer player;
        player.Open(clip);
        ASSERT_NE(player.GetPlayback(), nullptr);
        const double start = FileSeconds(Capture());
        // Each picture's time in the stream, and the capture's length when it showed.
        std::map<double, double> shown;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until && player.StartInRect(0, 0, -1, -1)) {
            const double pts = player.GetPlayback()->videoClock.pts;
            if (!std::isnan(pts) && shown.find(pts) == shown.end()) shown[pts] = FileSeconds(Capture());
            SDL_Delay(2);
        }
        const int late = player.GetPlayback() != nullptr ? player.GetPlayback()->lateDrops : 0;
        player.Close();
        SDL_Delay(100);
        // The player counts the pictures it drops; this loop's own look at
        // the current picture may miss one when the machine stalls it.
        EXPECT_EQ(late, 0) << "pictures dropped";
        EXPECT_NE(shown.find(0.0), shown.end()) << "the first picture shows";
        EXPECT_GE(shown.size(), 45u) << "every picture shows";
        const std::vector<float> heard = CapturedLeft(Capture(), start);
        size_t click = 0, lastTone = 0;
        for (size_t i = 0; i < heard.size(); ++i) {
            if (click == 0 && std::fabs(heard[i]) > 0.4f) click = i;
            if (std::fabs(heard[i]) > 0.03f) lastTone = i;
        }
        ASSERT_GT(click, 0u);
        // The click puts the stream's time on the capture; each picture's
        // offset from it is how far picture and sound are apart. The median
        // of the offsets, since a busy machine may look late at a picture.
        const double clickAt = start + double(click) / kOutputRate;
        ASSERT_NE(shown.find(1.0), shown.end());
        std::vector<double> offsets;
        for (const auto& [pts, heardAt] : shown)
            offsets.push_back(heardAt - (clickAt + pts - 1.0));
        std::nth_element(offsets.begin(), offsets.begin() + offsets.size() / 2, offsets.end());
        EXPECT_NEAR(offsets[offsets.size() / 2], 0.0, 1.5 * kFrameSeconds) << "the pictures show with their sound";
        EXPECT_NEAR(shown[1.0], clickAt, 2 * kFrameSeconds) << "the click's picture shows with the click";
        EXPECT_NEAR(double(lastTone - click) / kOutputRate, 1.0, kFrameSeconds)
            << "the sound after the click";
    }
}

// Sound that outlasts the pictures is heard to its end, and the player's
// step does not wait for it: the game goes on meanwhile.
TEST_F(MovieSync, SoundLongerThanThePicturesPlaysOutWithoutHoldingTheStep) {
    const std::string clip = soundtest::FixtureFolder() / "short-picture.mkv";
    ASSERT_TRUE(soundtest::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=s=64x36:r=25:d=0.2", "-f", "lavfi", "-i",
                                      "sine=frequency=440:sample_rate=44100:duration=0.8", "-map", "0:v", "-map",
                                      "1:a", "-c:v", "mpeg4", "-c:a", "pcm_s16le"},
                                     clip));
    TMoviePlayer player;
    player.Open(clip);
    ASSERT_NE(player.GetPlayback(), nullptr);
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    Clock::duration longestStep{};
    bool going = true;
    while (going && Clock::now() - begin < std::chrono::seconds(10)) {
        const auto before = Clock::now();
        going = player.Update();
        longestStep = std::max(longestStep, Clock::now() - before);
        SDL_Delay(5);
    }
    const double played = std::chrono::duration<double>(Clock::now() - begin).count();
    EXPECT_FALSE(going);
    EXPECT_GE(played, 0.8 - kFrameSeconds) << "the movie ends with its sound";
    EXPECT_LT(std::chrono::duration<double>(longestStep).count(), 0.2) << "a step waited for the sound";
}

} // namespace
