// The sound, volume, haptic and store-client commands called from Lua.

#include "game/actions/commands/SoundGain.h"
#include "game/actions/tests/PlayerCommandsFixture.h"
#include "game/control/tests/LuaEval.h"
#include "sound/TSoundFFMPEG.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using controltest::EvalLua;

using DeviceCommandsTest = PlayerCommandsFixture;

TEST(SoundGainTest, VolumesBecomeTruncatedDecibels) {
    // The gain is 20 times the decimal logarithm of volume / 100, cut toward zero: 80 gives -1.94
    // and becomes -1, 150 gives 3.52 and becomes 3. Rounding would give -2 and 4. Zero and
    // negative volumes have no finite logarithm and map to the smallest integer. Volumes above 100
    // are not capped here.
    const std::pair<int32_t, int32_t> cases[] = {{100, 0},  {80, -1},  {50, -6}, {25, -12},       {10, -20},
                                                 {1, -40},  {150, 3},  {200, 6}, {0, INT32_MIN}, {-5, INT32_MIN}};
    for (const auto& [volume, gain] : cases)
        EXPECT_EQ(VolumeGain(volume), gain) << volume;
}

TEST_F(DeviceCommandsTest, RefusedCallsLogTheirReason) {
    struct Case {
        const char* code;
        const char* error;
        const char* logged;
    };
    // Two kinds of refusal are covered. A call with too few arguments, such as startHapticRumble
    // with two, is a syntax error; one with the right shape but a bad value fails on execution and
    // logs why. The volumes 101 and -1 lie just outside the accepted range.
    const Case cases[] = {
        {"setVolume(5, 50)", "Failed to execute command setVolume", "Invalid sound type 5."},
        {"getVolume(-1)", "Failed to execute command getVolume", "Invalid sound type -1."},
        {"setVolume(eMusicVolume, 101)", "Failed to execute command setVolume",
         "Invalid volume 101. Volume must be between 0 and 100."},
        {"setVolume(eMusicVolume, -1)", "Failed to execute command setVolume",
         "Invalid volume -1. Volume must be between 0 and 100."},
        {"getSoundProperty(3, 'Volume')", "Failed to execute command getSoundProperty",
         "Unsupported property 'Volume'."},
        {"startHapticRumble(50, 5000)", "Invalid syntax for command startHapticRumble", ""},
        {"startHapticRumble(101, 0, 1000)", "Failed to execute command startHapticRumble",
         "Strength is out of range."},
        {"startHapticRumble(50, -1, 1000)", "Failed to execute command startHapticRumble",
         "Small strength is out of range."},
        {"createHapticEffectPeriodic('square', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 'none')",
         "Failed to execute command createHapticEffectPeriodic", "Unsupported property 'square'."},
        {"createHapticEffectLeftRight('sine', 1, 2, 3)", "Failed to execute command createHapticEffectLeftRight",
         "Unsupported property 'sine'."},
    };
    for (const Case& c : cases) {
        // Several cases expect similar messages, so the log starts afresh each time and an earlier
        // case cannot satisfy a later one.
        RestartLog();
        const std::string error = ErrorOf(c.code);
        // Searches for the expected text inside the error, since Lua may put the position of the
        // call in front of it.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.code << ": " << error;
        EXPECT_TRUE(Logged(c.logged)) << c.code;
    }
}

TEST_F(DeviceCommandsTest, SetVolumeChangesOnlyItsType) {
    // The sound system can be absent where the tests run; the test is then skipped rather than
    // failed.
    TSoundFFMPEG* sound = control->GetSound();
    if (sound == nullptr) GTEST_SKIP() << "no sound system in this fixture";
    // All five volumes start equal, so a volume other than 80 afterwards was changed by the
    // command.
    sound->SetVolumes(80, 80, 80, 80, 80);
    EXPECT_EQ(EvalLua("setVolume(eSpeechVolume, 50)"), "(nil)");
    EXPECT_EQ(EvalLua("tostring(getVolume(eSpeechVolume))"), "50");
    EXPECT_EQ(EvalLua("tostring(getVolume(eMusicVolume))"), "80");
    EXPECT_EQ(sound->GetSpeechVolume(), 50);
    EXPECT_EQ(sound->GetGlobalVolume(), 80);
}

// The commands that act on a sound answer false for -1, while the property query answers with the
// number -1.
TEST_F(DeviceCommandsTest, IdMinusOneReachesNoSound) {
    EXPECT_EQ(EvalLua("tostring(stopSound(-1))"), "false");
    EXPECT_EQ(EvalLua("tostring(toggleSoundPause(-1))"), "false");
    EXPECT_EQ(EvalLua("tostring(setSoundProperty(-1, {flags=1, balance=40}))"), "false");
    EXPECT_EQ(EvalLua("tostring(getSoundProperty(-1, 'loop'))"), "-1");
}

// The arguments are within range, so the refusal comes from the missing pads. Creating an effect
// then returns -1, and a script that passes this on to start or stop simply gets false.
TEST_F(DeviceCommandsTest, WithoutPadsHapticCommandsAnswerNothing) {
    EXPECT_EQ(EvalLua("tostring(startHapticRumble(50, 100, -1))"), "false");
    EXPECT_EQ(EvalLua("tostring(stopHapticRumble())"), "false");
    EXPECT_EQ(EvalLua("tostring(createHapticEffectLeftRight('leftright', 5000, 0x3000, 0xFFFF))"), "-1");
    EXPECT_EQ(EvalLua("tostring(createHapticEffectConstant('constant', 1, 2, 3, 4, 5, 6, 7, 'polar', 9000))"),
              "-1");
    EXPECT_EQ(EvalLua("tostring(startHapticEffect(-1))"), "false");
    EXPECT_EQ(EvalLua("tostring(stopHapticEffect(-1))"), "false");
}

// Unlike -1 above, 4 looks like a real id, so starting it also logs the unknown effect.
TEST_F(DeviceCommandsTest, UnknownEffectIdsAreRefused) {
    EXPECT_EQ(EvalLua("tostring(startHapticEffect(4))"), "false");
    EXPECT_TRUE(Logged("Unknown haptic effect 4."));
    EXPECT_EQ(EvalLua("tostring(stopHapticEffect(4))"), "false");
}

// Each command still returns a value of its usual kind, so scripts run without a store client: 0
// for a statistic and false for an achievement or a request.
TEST_F(DeviceCommandsTest, WithoutStoreClientsTheDefaultsComeBack) {
    EXPECT_EQ(EvalLua("tostring(getGameClientStat('wins'))"), "0");
    EXPECT_EQ(EvalLua("tostring(setGameClientStat('wins', 3))"), "false");
    EXPECT_EQ(EvalLua("tostring(resetGameClientStats(true))"), "false");
    EXPECT_EQ(EvalLua("tostring(getGameClientAchievement('first'))"), "false");
    EXPECT_EQ(EvalLua("tostring(setGameClientAchievement('first', {flags=1, clear=true}))"), "false");
    EXPECT_EQ(EvalLua("tostring(initGameClient('id', 'secret'))"), "false");
}

TEST_F(DeviceCommandsTest, OnlyWebAddressesReachTheBrowser) {
    // None of these has an http or https scheme: two carry a different scheme, and the bare path
    // and the dashed word carry none at all.
    const char* refused[] = {"file:///etc/passwd", "/tmp/x.sh", "javascript:alert(1)", "-h"};
    for (const char* url : refused) {
        EXPECT_EQ(EvalLua(std::string("tostring(startDefaultBrowser('") + url + "'))"), "false") << url;
        EXPECT_TRUE(Logged("Only http and https addresses are opened")) << url;
    }
}

} // namespace
