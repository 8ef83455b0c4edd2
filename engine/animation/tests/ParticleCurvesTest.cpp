// The particle code's arithmetic: float, colour and min/max curves, their
// filling from number lists, the generator and the fast arctangent.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "animation/particles/FastAtan2.h"
#include "animation/particles/ParticleCurves.h"
#include "animation/particles/ParticleRandom.h"

namespace {

// Checks the particle curves, the random generator and FastAtan2 against worked values. Curves are
// filled from flat number lists by SetFromList, or here directly, so that keys and values can
// differ in number, and are then evaluated at a position. The generator belongs to the calling
// thread and carries on from draw to draw, so tests that expect a certain number seed it first.
FloatCurve Curve(std::vector<float> keys, std::vector<float> values) {
    FloatCurve curve;
    curve.keys = std::move(keys);
    curve.values = std::move(values);
    return curve;
}

TEST(FloatCurve, EvaluatesPiecewiseLinearly) {
    // The two ends differ: before the first key the first segment's line is continued, after the
    // last key the last value is held. With keys 0.5 and 1 and values 0 and 1, x = 0 lies one
    // segment length before the start, (0 − 0.5) / 0.5 = −1, and gives −1. Equal keys give the
    // first value instead of 0 / 0.
    const struct {
        const char* what;
        FloatCurve curve;
        float x;
        float expected;
    } cases[] = {
        {"empty", Curve({}, {}), 0.3f, 0},
        {"one value, any keys", Curve({0.2f, 0.9f}, {5}), -3, 5},
        {"inside the segment", Curve({0, 1}, {0, 10}), 0.25f, 2.5f},
        {"at the last key", Curve({0, 1}, {0, 10}), 1, 10},
        {"after the last key", Curve({0, 1}, {0, 10}), 3, 10},
        {"before the first key extrapolates", Curve({0, 1}, {0, 10}), -1, -10},
        {"before a later first key", Curve({0.5f, 1}, {0, 1}), 0, -1},
        {"equal keys divide by nothing", Curve({0.5f, 0.5f}, {2, 4}), 0.5f, 2},
        {"second segment", Curve({0, 1, 2}, {0, 10, 0}), 1.5f, 5},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(EvaluateCurve(c.curve, c.x), c.expected) << c.what;
}

TEST(FloatCurve, SetFromListReadsKeyValuePairs) {
    // Starts with entries of its own to show that SetFromList replaces them. The list's last
    // number, 0.5, is a key with no value after it, so there are two keys and one value.
    FloatCurve curve = Curve({9}, {9});
    curve.SetFromList({0, 1, 0.5f});
    EXPECT_EQ(curve.keys, (std::vector<float>{0, 0.5f}));
    EXPECT_EQ(curve.values, (std::vector<float>{1}));
    EXPECT_FLOAT_EQ(EvaluateCurve(curve, 0.7f), 1) << "a lone value is a constant";
}

TEST(MinMaxCurve, SetFromListSplitsAtTheMarkerOrInHalves) {
    // The number −10000 marks where min ends and max begins, and is itself stored in neither. Only
    // a list without it is halved: {0, 1.4, 0, 1.6} gives one pair to each curve. Three numbers
    // cannot be halved, so all go to min, as keys 0 and 2 with the value 1.
    const struct {
        const char* what;
        std::vector<float> list;
        std::vector<float> minKeys, minValues, maxKeys, maxValues;
    } cases[] = {
        {"halves", {0, 1.4f, 0, 1.6f}, {0}, {1.4f}, {0}, {1.6f}},
        {"marker after min", {0, 0, 1, 1, -10000, 0, 1}, {0, 1}, {0, 1}, {0}, {1}},
        {"marker first leaves min empty", {-10000, 0, 5}, {}, {}, {0}, {5}},
        {"marker alone", {-10000}, {}, {}, {}, {}},
        {"odd list without marker is all min", {0, 1, 2}, {0, 2}, {1}, {}, {}},
    };
    for (const auto& c : cases) {
        MinMaxCurve curve;
        curve.SetFromList(c.list);
        EXPECT_EQ(curve.min.keys, c.minKeys) << c.what;
        EXPECT_EQ(curve.min.values, c.minValues) << c.what;
        EXPECT_EQ(curve.max.keys, c.maxKeys) << c.what;
        EXPECT_EQ(curve.max.values, c.maxValues) << c.what;
    }
}

TEST(MinMaxCurve, EvaluatesBetweenItsCurves) {
    MinMaxCurve curve;
    curve.SetFromList({-10000, 0, 5});
    EXPECT_FLOAT_EQ(EvaluateCurve(curve.min, 0.5f), 0);
    // The first argument is the position on both curves, the second the blend from min to max: the
    // empty min gives 0, max gives 5, and 0 + 0.25 · (5 − 0) = 1.25.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f, 0.25f), 1.25f);
}

TEST(ColorCurve, BlendsEachChannel) {
    ColorCurve curve;
    curve.SetFromList({0, 0x000000, 1, 0x0000ff});
    // Half of 0xFF is 127.5, cut to 127 = 0x7F. In the next curve red falls while blue rises, and
    // neither channel spills into the other.
    EXPECT_EQ(curve.Evaluate(0.5f), 0x00007Fu);
    curve.SetFromList({0, 0xff0000, 1, 0x0000ff});
    EXPECT_EQ(curve.Evaluate(0.5f), 0x7F007Fu);
    EXPECT_EQ(curve.Evaluate(2), 0x0000FFu) << "after the last key";
}

TEST(ColorCurve, ColoursArriveAsNumbers) {
    ColorCurve curve;
    // 16777215 is 2^24 − 1, which a float still holds exactly. The negative number keeps all 32
    // bits when stored and loses the top byte only on evaluation.
    curve.SetFromList({0, 16777215.0f, 0.5f, -1.0f});
    ASSERT_EQ(curve.colours.size(), 2u);
    EXPECT_EQ(curve.colours[0], 0xFFFFFFu);
    EXPECT_EQ(curve.colours[1], 0xFFFFFFFFu) << "low 32 bits of the integer";
    EXPECT_EQ(curve.Evaluate(1), 0xFFFFFFu) << "an evaluated colour has no top byte";
}

TEST(LerpParticleColor, ExtrapolatedChannelsWrap) {
    // 0x10 + 0.5 · 0x10 = 0x18.
    EXPECT_EQ(LerpParticleColor(0x000010, 0x000020, 0.5f), 0x000018u);
    // 0x10 − 2 · 0x10 = −16: cut toward zero, low byte 0xF0.
    EXPECT_EQ(LerpParticleColor(0x000010, 0x000020, -2.0f) & 0xFF, 0xF0u);
    EXPECT_EQ(LerpParticleColor(0, 0xFF, 1e30f) & 0xFF, 0u) << "beyond any integer: no undefined cut";
}

TEST(ParticleRng, TheMainThreadsFirstUniformIsTheSeededOne) {
    ParticleRng rng;
    rng.Seed(kParticleRngSeed);
    EXPECT_NE(rng.State(), 0u);
    EXPECT_EQ(rng.Initial(), kParticleRngSeed);
    // The divisor is 2^64, which brings a 64-bit draw to the range 0 to 1. ParticleUniform must
    // give the same first number once this thread is seeded.
    EXPECT_NEAR(static_cast<double>(rng.Next()) / 18446744073709551616.0, 0.153840, 1e-6);
    ParticleRngSeed();
    EXPECT_NEAR(ParticleUniform(), 0.153840, 1e-6);
}

TEST(ParticleRng, OtherThreadsDrawFromTheirOwnGenerator) {
    ParticleRngSeed();
    double other = 0;
    std::thread thread([&other] { other = ParticleUniform(); });
    // Joined before other is read, so the write in the thread is complete and visible here.
    thread.join();
    EXPECT_NEAR(ParticleUniform(), 0.153840, 1e-6) << "the other thread did not advance this one";
    EXPECT_GE(other, 0.0);
    EXPECT_LE(other, 1.0);
    EXPECT_NE(other, ParticleUniform());
}

TEST(ParticleRandom, ScalesAUniformValue) {
    ParticleRngSeed();
    const float a = ParticleRandom(10);
    // Seeding again replays the same draw, so the scaled number can be compared with ten times the
    // plain one.
    ParticleRngSeed();
    EXPECT_FLOAT_EQ(a, static_cast<float>(10 * ParticleUniform()));
    for (int i = 0; i < 1000; ++i) {
        const float s = ParticleSignedUniform();
        ASSERT_GE(s, -1.0f);
        ASSERT_LE(s, 1.0f);
    }
}

TEST(FastAtan2, KnownAngles) {
    // Where |y| > |x| the result lies a full turn further out: (1, 0) gives π/2 + 2π = 7.853982.
    // At |y| = |x| there is no extra turn. The sign of a zero y chooses between π and −π.
    const struct {
        float y, x, expected;
    } cases[] = {
        {0, -1, 3.1415927f},  {-0.0f, -1, -3.1415927f}, {1, 1, 0.78044617f}, {1, 0, 7.853982f},
        {-1, 0, -7.853982f},  {2, 1, 7.3917785f},       {0, 0, 0},           {0, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FastAtan2(c.y, c.x), c.expected, 1e-5f) << c.y << ", " << c.x;
}

// Within the polynomial's error of atan2, one turn off where |y| > |x|.
TEST(FastAtan2, FollowsAtan2) {
    // Stops short of ±π, where atan2 jumps from one sign to the other and a tiny error would look
    // like a whole turn.
    for (float angle = -3.1f; angle < 3.1f; angle += 0.01f) {
        const float y = std::sin(angle), x = std::cos(angle);
        float got = FastAtan2(y, x);
        // Takes the extra turn off again, in the direction of y's sign. The tolerance leaves room
        // for the error at 45 degrees, 0.785398 − 0.780446, about 0.005.
        if (std::fabs(y) > std::fabs(x)) got -= y > 0 ? 6.2831855f : -6.2831855f;
        ASSERT_NEAR(got, std::atan2(y, x), 0.006f) << angle;
    }
}

} // namespace
