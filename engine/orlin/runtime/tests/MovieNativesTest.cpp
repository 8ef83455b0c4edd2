// Movies as scripts drive them, over a player with a fresh playback state
// and without a file.

#include "orlin/runtime/MovieNatives.h"
#include "NativeTestSupport.h"
#include "sound/TMoviePlayer.h"

namespace {

// The movie is a bare value whose player pointer SetUp aims at the fixture's own player, so each
// test can compare what a native did with the player's state directly.
class Movies : public NativeTest {
protected:
    TMoviePlayer player;
    or_Movie movie;

    void SetUp() override {
        NativeTest::SetUp();
        player.Create(true);
        movie.player = &player;
    }
    void TearDown() override {
        // The player closes while the log and the failure handlers of the base are still
        // installed; the base removes them next.
        player.Close();
        NativeTest::TearDown();
    }
};

// Seek targets are kept in microseconds: 1.5 s is pending as 1500000. Nothing plays here to
// complete that seek, so the request for 4.0 s meets it still pending and is dropped.
TEST_F(Movies, ASecondSeekBeforeTheFirstIsDoneKeepsTheFirst) {
    MovieSetTime(&movie, 1.5f);
    MovieSetTime(&movie, 4.0f);
    EXPECT_EQ(player.PendingSeekTarget(), 1500000);
}

TEST_F(Movies, AStreamWithoutDurationReadsZero) { EXPECT_EQ(MovieGetDuration(&movie), 0.0f); }

TEST_F(Movies, PauseAndResumeOnlyChangeTheirOwnState) {
    MovieResume(&movie); // not paused: nothing
    EXPECT_FALSE(player.IsPaused());
    MoviePause(&movie);
    // Pauses do not count up: after two of them a single resume is enough.
    MoviePause(&movie);
    EXPECT_TRUE(player.IsPaused());
    MovieResume(&movie);
    EXPECT_FALSE(player.IsPaused());
}

TEST_F(Movies, FlagsAndColourReadBack) {
    MovieSetLoop(&movie, 1);
    EXPECT_TRUE(MovieGetLoop(&movie));
    MovieSetBlend(&movie, 1);
    EXPECT_TRUE(MovieGetBlend(&movie));
    MovieSetBlend(&movie, 0);
    EXPECT_FALSE(MovieGetBlend(&movie));
    const ScriptColor half{1.0f, 0.5f, 0.0f, 1.0f};
    MovieSetColor(&movie, &half);
    ScriptColor color;
    MovieGetColor(&color, &movie);
    EXPECT_EQ(color.r, 1.0f);
    // The channels pass through whole bytes that round down: 0.5 * 255 = 127.5 is kept as 127, so
    // 127/255 comes back and not 0.5. The values 0 and 1 survive exactly.
    EXPECT_FLOAT_EQ(color.g, 127.0f / 255.0f);
    EXPECT_EQ(color.b, 0.0f);
    EXPECT_EQ(color.a, 1.0f);
}

TEST_F(Movies, AMovieWithoutPlayerDoesNothing) {
    or_Movie none;
    MovieSetTime(&none, 2.0f);
    MoviePause(&none);
    MovieFinish(&none);
    EXPECT_FALSE(MovieDraw(&none));
    EXPECT_EQ(MovieGetTime(&none), 0.0f);
    ScriptColor color;
    MovieGetColor(&color, &none);
    // The colour slot is written even without a player, as alpha 0 shows.
    EXPECT_EQ(color.a, 0.0f);
}

} // namespace
