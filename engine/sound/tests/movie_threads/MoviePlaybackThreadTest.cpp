// A video playing on its threads (reader, decoders, sound output) while the
// main thread asks what a game's script asks of it every frame (time,
// duration, progress, size), pauses, resumes, seeks and drags across it.
// Headless: with no renderer a picture counts as shown. Run under
// ThreadSanitizer by the test command.

#include "../SoundFixtures.h"

#include "sound/TMoviePlayer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

// Pictures and sound, so every thread of a playback runs. Raw pictures need
// no decoder threads of FFmpeg's own, whose atomics (in a library built
// without ThreadSanitizer) it cannot see.
std::string ClipWithSound() {
    const std::string path = soundtest::FixtureFolder() / "threads.mkv";
    const std::vector<std::string> args{"-f", "lavfi", "-i", "color=c=green:s=64x36:r=25:d=1.2",
                                        "-f", "lavfi", "-i", soundtest::Tone(440, 22050, 1.2),
                                        "-c:v", "rawvideo", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le"};
    return soundtest::RunFfmpeg(args, path) ? path : std::string();
}

SDL_Event DragTo(int x) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = x;
    return event;
}

TEST(MoviePlaybackThreads, TheMainThreadReadsAndSteersAVideoWhileItsThreadsPlay) {
    const std::string clip = ClipWithSound();
    ASSERT_FALSE(clip.empty());
    TMoviePlayer player;
    player.Open(clip);
    int32_t width = 0, height = 0;
    float duration = 0, latest = 0;
    bool ended = false;
    const auto began = std::chrono::steady_clock::now();
    for (int frame = 0; !ended && std::chrono::steady_clock::now() - began < std::chrono::seconds(20); ++frame) {
        width = std::max(width, player.GetWidth());
        height = std::max(height, player.GetHeight());
        duration = std::max(duration, player.GetDuration());
        latest = std::max(latest, player.GetTime());
        (void)player.GetProgress();
        // A seek while paused shows one picture and stays paused: the seek
        // comes after the resume.
        if (frame == 20) player.Pause();
        if (frame == 25) player.Resume();
        if (frame == 30) player.Seek(0.2f);
        if (frame == 40) player.HandleEvent(DragTo(32));
        ended = !player.StartInRect(0, 0, 64, 36);
        SDL_Delay(3);
    }
    EXPECT_TRUE(ended) << "the video played to its end";
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 36);
    EXPECT_NEAR(duration, 1.2f, 0.1f);
    EXPECT_GT(latest, 0.0f) << "the sound's clock ran";
}

} // namespace
