#include "game/services/PadHaptics.h"
#include "game/services/TGameController.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Virtual pads have no haptic device: this one records what the controller
// sends, as a force-feedback pad would receive it.
class TRecordingHaptics final : public TPadHaptics {
public:
    bool hasDevice = true;
    uint32_t features = ~0u;
    int32_t axes = 2;
    std::vector<SDL_HapticEffect> created, updated;
    std::vector<int32_t> runs, stops;
    int32_t stopAlls = 0;

    _SDL_Haptic* Open(_SDL_GameController*) override {
        return hasDevice ? reinterpret_cast<_SDL_Haptic*>(&device) : nullptr;
    }
    void Close(_SDL_Haptic*) override {}
    int32_t MaxEffects(_SDL_Haptic*) override { return 16; }
    uint32_t Features(_SDL_Haptic*) override { return features; }
    int32_t Axes(_SDL_Haptic*) override { return axes; }
    int32_t Create(_SDL_Haptic*, SDL_HapticEffect& effect) override {
        created.push_back(effect);
        return int32_t(created.size()) - 1;
    }
    bool Update(_SDL_Haptic*, int32_t, SDL_HapticEffect& data) override {
        updated.push_back(data);
        return true;
    }
    bool Run(_SDL_Haptic*, int32_t effect) override {
        runs.push_back(effect);
        return true;
    }
    bool Stop(_SDL_Haptic*, int32_t effect) override {
        stops.push_back(effect);
        return true;
    }
    bool StopAll(_SDL_Haptic*) override {
        ++stopAlls;
        return true;
    }

private:
    int device = 0;
};

class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        for (int index : attached)
            SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    int AttachPad() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        attached.push_back(index);
        return index;
    }

    TRecordingHaptics haptics;
    std::vector<int> attached;
};

TEST_F(GameControllerTest, SamePadOpenedTwiceKeepsOneRecord) {
    TGameController controller(&haptics);
    const int index = AttachPad();
    ASSERT_GE(index, 0) << SDL_GetError();
    const int32_t id = controller.OpenPad(index);
    ASSERT_GE(id, 0);
    EXPECT_EQ(controller.OpenPad(index), id);
    EXPECT_EQ(controller.PadCount(), 1u);
    EXPECT_EQ(controller.ClosePad(id), id);
    EXPECT_EQ(controller.ClosePad(id), 0);
    EXPECT_EQ(controller.PadCount(), 0u);
}

TEST_F(GameControllerTest, NonPadIndexIsRefused) {
    TGameController controller(&haptics);
    EXPECT_EQ(controller.OpenPad(99), -1);
}

TEST_F(GameControllerTest, WithoutPadsNothingIsCreatedOrStarted) {
    TGameController controller(&haptics);
    const TGameController::TDirection none;
    const TGameController::TEnvelope envelope;
    EXPECT_EQ(controller.CreateHapticEffectConstant(0, none, 100, 0, 100, envelope), -1);
    EXPECT_EQ(controller.CreateHapticEffectPeriodic(1, none, 100, 0, 10, 100, 0, 0, envelope), -1);
    EXPECT_EQ(controller.CreateHapticEffectRamp(6, none, 100, 0, 1, 2, envelope), -1);
    EXPECT_EQ(controller.CreateHapticEffectLeftRight(2, 100, 1, 2), -1);
    EXPECT_EQ(controller.CreateHapticEffectCondition(7, 100, 0, 1, 1, 1, 1, 1, 1), -1);
    EXPECT_FALSE(controller.StartHapticEffect(1));
    EXPECT_FALSE(controller.StopAllHapticEffects());
    EXPECT_FALSE(controller.StartRumble(100, 1.0f, 1.0f));
    EXPECT_TRUE(haptics.created.empty());
}

TEST_F(GameControllerTest, RumbleScalesStrengthsTo65000) {
    TGameController controller(&haptics);
    ASSERT_GE(controller.OpenPad(AttachPad()), 0);
    ASSERT_EQ(haptics.created.size(), 1u); // the pad's rumble effect
    EXPECT_EQ(haptics.created[0].type, SDL_HAPTIC_LEFTRIGHT);
    EXPECT_TRUE(controller.StartRumble(-1, 0.5f, 1.0f));
    ASSERT_EQ(haptics.updated.size(), 1u);
    EXPECT_EQ(haptics.updated[0].leftright.large_magnitude, 32500);
    EXPECT_EQ(haptics.updated[0].leftright.small_magnitude, 65000);
    EXPECT_EQ(haptics.updated[0].leftright.length, SDL_HAPTIC_INFINITY);
    EXPECT_TRUE(controller.StopRumble());
    EXPECT_EQ(haptics.stopAlls, 1);
}

TEST_F(GameControllerTest, PadWithoutHapticDeviceDoesNotRumble) {
    haptics.hasDevice = false;
    TGameController controller(&haptics);
    ASSERT_GE(controller.OpenPad(AttachPad()), 0);
    EXPECT_FALSE(controller.StartRumble(100, 1.0f, 1.0f));
    EXPECT_FALSE(controller.StopRumble());
    EXPECT_FALSE(controller.StopAllHapticEffects());
}

TEST_F(GameControllerTest, UnsetConstantParametersAreZero) {
    TGameController controller(&haptics);
    ASSERT_GE(controller.OpenPad(AttachPad()), 0);
    const int32_t id = controller.CreateHapticEffectConstant(0, {}, -1, -1, 24576, {});
    EXPECT_EQ(id, 1);
    const SDL_HapticConstant& sent = haptics.created.back().constant;
    EXPECT_EQ(sent.type, SDL_HAPTIC_CONSTANT);
    EXPECT_EQ(sent.length, 0u);
    EXPECT_EQ(sent.delay, 0);
    EXPECT_EQ(sent.level, 24576);
    EXPECT_EQ(sent.attack_length + sent.attack_level + sent.fade_length + sent.fade_level, 0);
    EXPECT_EQ(sent.direction.type, 0);
}

TEST_F(GameControllerTest, EffectIdsRunOnlyTheirOwnEffects) {
    TGameController controller(&haptics);
    ASSERT_GE(controller.OpenPad(AttachPad()), 0);
    TGameController::TDirection polar{1, {9000, 5, 6}};
    const int32_t first = controller.CreateHapticEffectConstant(0, polar, 500, 0, 100, {});
    const int32_t second = controller.CreateHapticEffectLeftRight(2, 5000, 0x3000, 0xFFFF);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(haptics.created[1].constant.direction.type, SDL_HAPTIC_POLAR);
    EXPECT_EQ(haptics.created[1].constant.direction.dir[0], 9000);
    EXPECT_EQ(haptics.created[1].constant.direction.dir[1], 0);
    EXPECT_EQ(haptics.created[2].leftright.large_magnitude, 12288);
    EXPECT_EQ(haptics.created[2].leftright.small_magnitude, 65535);
    EXPECT_TRUE(controller.HasHapticEffect(second));
    EXPECT_FALSE(controller.HasHapticEffect(3));
    EXPECT_TRUE(controller.StartHapticEffect(second));
    EXPECT_EQ(haptics.runs, std::vector<int32_t>{2});
    EXPECT_TRUE(controller.StopHapticEffect(first));
    EXPECT_EQ(haptics.stops, std::vector<int32_t>{1});
    EXPECT_FALSE(controller.StartHapticEffect(7));
}

TEST_F(GameControllerTest, EffectsOfAClosedPadReachNoDevice) {
    TGameController controller(&haptics);
    const int32_t pad = controller.OpenPad(AttachPad());
    const int32_t id = controller.CreateHapticEffectLeftRight(2, 100, 1, 1);
    ASSERT_EQ(id, 1);
    controller.ClosePad(pad);
    EXPECT_TRUE(controller.HasHapticEffect(id));
    EXPECT_FALSE(controller.StartHapticEffect(id));
    EXPECT_TRUE(haptics.runs.empty());
}

TEST_F(GameControllerTest, UnsupportedTypesAndCodesGiveMinusOne) {
    haptics.features = SDL_HAPTIC_LEFTRIGHT;
    TGameController controller(&haptics);
    ASSERT_GE(controller.OpenPad(AttachPad()), 0);
    EXPECT_EQ(controller.CreateHapticEffectConstant(0, {}, 1, 1, 1, {}), -1); // device lacks it
    EXPECT_EQ(controller.CreateHapticEffectConstant(1, {}, 1, 1, 1, {}), -1); // wrong code
    EXPECT_EQ(controller.CreateHapticEffectPeriodic(6, {}, 1, 1, 1, 1, 1, 1, {}), -1);
    EXPECT_EQ(controller.CreateHapticEffectCondition(2, 1, 1, 1, 1, 1, 1, 1, 1), -1);
}

TEST_F(GameControllerTest, ConditionFillsTheDevicesAxes) {
    TGameController controller(&haptics);
    ASSERT_GE(controller.OpenPad(AttachPad()), 0);
    ASSERT_EQ(controller.CreateHapticEffectCondition(7, 100, 0, 10, 20, 30, 40, 50, 60), 1);
    const SDL_HapticCondition& sent = haptics.created.back().condition;
    EXPECT_EQ(sent.type, SDL_HAPTIC_SPRING);
    EXPECT_EQ(sent.right_sat[1], 10);
    EXPECT_EQ(sent.center[1], 60);
    EXPECT_EQ(sent.right_sat[2], 0);
}

TEST(GameControllerStickTest, CursorVelocityOutsideTheDeadZone) {
    TGameController controller;
    controller.SetCursorVelocityFromStick(wxPoint(12000, -500), 8000, 6000);
    EXPECT_EQ(controller.CursorVelocity(), wxPoint(6, 0));
    controller.SetCursorVelocityFromStick(wxPoint(12000, -500), 8000, 8000);
    EXPECT_EQ(controller.CursorVelocity(), wxPoint(0, 0));
}

TEST(GameControllerStickTest, StickBackAtRestClearsTheWalkAndFlagsIt) {
    TGameController controller;
    controller.SetWalkDirectionFromStick(wxPoint(0, 9000), 8000);
    EXPECT_EQ(controller.WalkDirection(), wxPoint(0, 9000));
    EXPECT_FALSE(controller.DirectionChanged());
    controller.SetWalkDirectionFromStick(wxPoint(0, 100), 8000);
    EXPECT_EQ(controller.WalkDirection(), wxPoint(0, 0));
    EXPECT_TRUE(controller.DirectionChanged());
}

TEST(GameControllerStickTest, SidewaysStickBackAtRestFlagsTheChange) {
    TGameController controller;
    controller.SetWalkDirectionFromStick(wxPoint(-9000, 0), 8000);
    EXPECT_EQ(controller.WalkDirection(), wxPoint(-9000, 0));
    controller.SetWalkDirectionFromStick(wxPoint(10, 10), 8000);
    EXPECT_EQ(controller.WalkDirection(), wxPoint(0, 0));
    EXPECT_TRUE(controller.DirectionChanged());
}

} // namespace
