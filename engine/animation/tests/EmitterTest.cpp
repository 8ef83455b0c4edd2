// The emitters: the clock of cycles and loops, where each shape places its
// particles, what a spawn draws, and how particles move and change over
// their life.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "animation/particles/Emitter.h"
#include "animation/particles/Particle.h"
#include "animation/particles/ParticleRandom.h"
#include "platform/tests/ScratchDir.h"
#include "render/tests/PictureFiles.h"

namespace {

// About a sixtieth of a second. Updates take the step twice, in seconds and in frames, and the two
// must agree: kFrame goes with 1, 2 * kFrame with 2.
constexpr float kFrame = 0.0166666601f;

// A constant min/max setting.
MinMaxCurve Constant(float value) {
    MinMaxCurve curve;
    // The first pair is the key of one curve, the second pair that of the other; with a single key
    // each, both stay constant.
    curve.SetFromList({0, value, 0, value});
    return curve;
}

FloatCurve ConstantCurve(float value) {
    FloatCurve curve;
    // A lone key holds its value at every x, so the position 0 does not matter.
    curve.SetFromList({0, value});
    return curve;
}

TEST(EmitterClock, LoopsPlayTheirCyclesAndRestAtTheEnd) {
    Emitter emitter;
    emitter.duration = 2;
    emitter.loops = 3;
    // 140 steps of 0.05 are 7 seconds, one more than three cycles of 2 need, which leaves room for
    // rounding and for the surplus lost at each restart.
    for (int i = 0; i < 140; ++i)
        emitter.AdvanceTime(0.05f);
    EXPECT_EQ(emitter.loopsDone, 3);
    // The clock rests on the duration, not on 0, so the normalized time ends at 1.
    EXPECT_FLOAT_EQ(emitter.time, 2);
    EXPECT_FLOAT_EQ(emitter.normalizedTime, 1);
    emitter.AdvanceTime(0.05f);
    EXPECT_EQ(emitter.loopsDone, 3) << "and stays so";
    EXPECT_FLOAT_EQ(emitter.time, 2);
}

TEST(EmitterClock, EndlessCyclesRestartWithoutCarry) {
    Emitter emitter;
    emitter.duration = 1;
    // 0.9 + 0.3 passes the duration of 1: the clock goes back to 0 and not to 0.2. With loops left
    // at its default the emitter runs on, and loopsDone does not count the cycle.
    emitter.AdvanceTime(0.9f);
    EXPECT_FLOAT_EQ(emitter.AdvanceTime(0.3f), 0);
    EXPECT_FLOAT_EQ(emitter.time, 0) << "the surplus is not carried";
    EXPECT_EQ(emitter.loopsDone, 0);
    EXPECT_FLOAT_EQ(emitter.AdvanceTime(0.25f), 0.25f);
}

TEST(EmitterSpawn, MinMaxSettingsAreDrawnBetweenTheirCurves) {
    Emitter emitter;
    emitter.life = Constant(5);
    emitter.size.SetFromList({0, 2, 0, 4});
    emitter.sizeOverLife = ConstantCurve(0.5f);
    for (int i = 0; i < 50; ++i) {
        Particle p;
        // A mark set beforehand: it survives only if Spawn leaves the position alone.
        p.x = 7;
        emitter.Spawn(p);
        ASSERT_FLOAT_EQ(p.life, 5) << "both curves at 5 give exactly 5";
        ASSERT_GE(p.size, 2);
        ASSERT_LE(p.size, 4);
        // The scale is already read from sizeOverLife at birth, before any update has run.
        ASSERT_FLOAT_EQ(p.scale, 0.5f);
        ASSERT_FLOAT_EQ(p.age, 0);
        ASSERT_FLOAT_EQ(p.x, 7) << "the basic emitter gives no position";
    }
}

// Where each shape puts 200 particles, checked against the shape.
TEST(EmitterSpawn, ShapesPlaceTheirParticles) {
    constexpr float cx = 100, cy = 50;
    struct Case {
        const char* what;
        std::unique_ptr<Emitter> emitter;
        // A plain function pointer, so the lambdas may capture nothing. They can still use cx and
        // cy because these are constexpr and only their values are read.
        bool (*inside)(const Particle&);
    };
    auto circle = std::make_unique<CircleEmitter>();
    // Equal radii leave a ring without width, so each particle must lie at distance 10, up to
    // rounding.
    circle->radius = circle->innerRadius = 10;
    // Keeps its default radii, which the case expects to place particles on the centre itself.
    auto centre = std::make_unique<CircleEmitter>();
    auto square = std::make_unique<SquareEmitter>();
    square->radius = 10;
    // The limits hold for each axis by itself: an offset of (7, 5) passes, (7, 0) does not. That
    // leaves four corner blocks and no closed frame around the centre.
    square->innerRadius = 4;
    auto line = std::make_unique<LineEmitter>();
    line->length = 100;
    // A step of 0 lets no time pass. Both line tests take it after the settings and before the
    // first spawn.
    line->AdvanceTime(0);
    auto box = std::make_unique<BoxEmitter>();
    // Box sizes are full extents, 40 giving 20 to either side, whereas the line's check allows its
    // whole length on both sides of the centre.
    box->sizeX = 40;
    box->sizeY = 20;
    // The emitters are moved in, so all settings of their own must be made above; afterwards the
    // local pointers are null.
    Case cases[] = {
        {"point", std::make_unique<PointEmitter>(), [](const Particle& p) { return p.x == cx && p.y == cy; }},
        {"circle on its radius", std::move(circle),
         [](const Particle& p) { return std::fabs(std::hypot(p.x - cx, p.y - cy) - 10) < 1e-3f; }},
        {"circle of radius 0", std::move(centre),
         [](const Particle& p) { return std::fabs(p.x - cx) < 1e-4f && std::fabs(p.y - cy) < 1e-4f; }},
        {"square corners", std::move(square),
         [](const Particle& p) {
             return std::fabs(p.x - cx) >= 4 && std::fabs(p.y - cy) >= 4 && std::fabs(p.x - cx) <= 10 &&
                    std::fabs(p.y - cy) <= 10;
         }},
        {"line", std::move(line), [](const Particle& p) { return p.y == cy && std::fabs(p.x - cx) <= 100; }},
        {"box", std::move(box),
         [](const Particle& p) { return std::fabs(p.x - cx) <= 20 && std::fabs(p.y - cy) <= 10; }},
    };
    for (Case& c : cases) {
        // The centre lies off the origin and differs in x and y, so a shape that ignored it or
        // swapped the axes would fail.
        c.emitter->centerX = cx;
        c.emitter->centerY = cy;
        for (int i = 0; i < 200; ++i) {
            Particle p;
            c.emitter->Spawn(p);
            ASSERT_TRUE(c.inside(p)) << c.what << " at " << p.x << ", " << p.y;
        }
    }
}

TEST(EmitterSpawn, TheLineRunsAlongItsAngle) {
    LineEmitter line;
    // The angle is in radians: a quarter turn lays the line along y. The float's cosine is not
    // quite 0, hence the tolerance on x.
    line.angle = 1.5707964f;
    line.length = 10;
    line.AdvanceTime(0);
    for (int i = 0; i < 50; ++i) {
        Particle p;
        line.Spawn(p);
        ASSERT_NEAR(p.x, 0, 1e-5f);
        ASSERT_LE(std::fabs(p.y), 10.0f);
    }
}

// Each test gets a fixture of its own, and with it a fresh folder, so no picture is left over from
// another test.
class ImageEmitterTest : public ::testing::Test {
protected:
    // A 4 × 2 picture, clear but for the pixel at column 3, row 1.
    std::string OnePixelPicture() {
        PngSpec spec;
        spec.width = 4;
        spec.height = 2;
        // Four bytes per pixel, all 0, so every pixel starts out fully transparent.
        spec.rows.assign(4 * 2 * 4, 0);
        // Row times width plus column, times 4 bytes: (1 * 4 + 3) * 4 = 28.
        uint8_t* pixel = &spec.rows[(1 * 4 + 3) * 4];
        pixel[0] = 200, pixel[1] = 100, pixel[2] = 50, pixel[3] = 255;
        // Sets only the alpha of column 1, row 0. The tests expect a single emission point, so 127
        // must not count as opaque.
        spec.rows[(0 * 4 + 1) * 4 + 3] = 127; // just below opaque
        dir.Write("one.png", EncodePng(spec));
        return dir / "one.png";
    }

    ScratchDir dir;
};

TEST_F(ImageEmitterTest, ParticlesStartOnTheOpaquePixels) {
    ImageEmitter emitter;
    emitter.centerX = 50;
    emitter.centerY = 20;
    emitter.LoadImage(OnePixelPicture(), kImageEmitterAlpha);
    EXPECT_EQ(emitter.imageWidth, 4);
    EXPECT_EQ(emitter.imageHeight, 2);
    // With one point the random choice has a single outcome, which lets the loop below check exact
    // positions.
    ASSERT_EQ(emitter.emissionPoints.size(), 1u);
    EXPECT_TRUE(emitter.pointColors.empty()) << "the alpha type takes no colours";
    for (int i = 0; i < 20; ++i) {
        Particle p;
        emitter.Spawn(p);
        // The picture is centred on the emitter: 50 + 3 - 4 / 2 = 51 across and 20 + 1 - 2 / 2 =
        // 20 down.
        ASSERT_FLOAT_EQ(p.x, 51);
        ASSERT_FLOAT_EQ(p.y, 20);
        ASSERT_EQ(p.red, 0);
    }
}

TEST_F(ImageEmitterTest, TheColourTypeGivesThePixelsColour) {
    ImageEmitter emitter;
    emitter.LoadImage(OnePixelPicture(), kImageEmitterColor);
    // One colour is stored for the one emission point; the spawn below must take point and colour
    // from the same pixel.
    ASSERT_EQ(emitter.pointColors.size(), 1u);
    Particle p;
    emitter.Spawn(p);
    EXPECT_EQ(p.red, 200);
    EXPECT_EQ(p.green, 100);
    EXPECT_EQ(p.blue, 50);
}

TEST_F(ImageEmitterTest, AMissingPictureLeavesNoPoints) {
    ImageEmitter emitter;
    emitter.LoadImage(dir / "none.png", kImageEmitterAlpha);
    // The path is kept although loading failed.
    EXPECT_EQ(emitter.imagePath, dir / "none.png");
    EXPECT_TRUE(emitter.emissionPoints.empty());
    Particle p;
    p.x = 3;
    // Spawning must cope with the empty list and not pick a point from it.
    emitter.Spawn(p);
    EXPECT_FLOAT_EQ(p.x, 3) << "no position, as the basic emitter";
}

// A live particle of life 1 at age 0, moving right at 2 pixels a frame.
Particle Moving(const Emitter& emitter, float direction) {
    Particle p;
    // Spawn comes first because it sets life and other fields itself; the values below would
    // otherwise be overwritten.
    emitter.Spawn(p);
    p.life = 1;
    p.velocity = 2;
    p.direction = direction;
    return p;
}

TEST(EmitterUpdate, VelocityAndWeightMovePerFrame) {
    Emitter emitter;
    // The curves are factors here, and an empty curve evaluates to 0, so 1 lets the particle's own
    // values through: 2 * 1 * 1 frame = 2 pixels.
    emitter.velocityOverLife = ConstantCurve(1);
    emitter.weightOverLife = ConstantCurve(1);
    Particle p = Moving(emitter, 0);
    emitter.UpdateParticle(p, kFrame, 1);
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_NEAR(p.y, 0, 1e-6f);
    // Not spawned, so its velocity stays at the default and only the weight moves it.
    Particle falling;
    falling.life = 1;
    falling.weight = 2;
    // Two frames at weight 2 give 4 pixels; an acceleration would not grow in step with the frame
    // count.
    emitter.UpdateParticle(falling, 2 * kFrame, 2);
    EXPECT_FLOAT_EQ(falling.y, 4) << "weight is a speed: 2 · k pixels down";
    EXPECT_FLOAT_EQ(falling.x, 0);
}

TEST(EmitterUpdate, DirectionToRotationFollowsTheMotion) {
    Emitter emitter;
    emitter.velocityOverLife = ConstantCurve(1);
    emitter.directionToRotation = true;
    emitter.directionToRotationOffset = 0.5f;
    Particle right = Moving(emitter, 0);
    // A spin that would show in the rotation if the direction did not replace it afterwards.
    right.spin = 3;
    emitter.spinOverLife = ConstantCurve(1);
    emitter.UpdateParticle(right, kFrame, 1);
    EXPECT_FLOAT_EQ(right.rotation, 0.5f) << "replaces what spin did";
    // Straight left: the offset less half a turn (the float π's sine puts y a
    // hair below 0, which lands a full turn away).
    Particle left = Moving(emitter, 3.1415927f);
    emitter.UpdateParticle(left, kFrame, 1);
    // remainder folds the difference into half a turn either way, so -2.64 and 3.64, which are the
    // same angle, both pass.
    EXPECT_NEAR(std::remainder(left.rotation - (0.5f - 3.1415927f), 6.2831855f), 0, 1e-5f);
}

TEST(EmitterUpdate, CurvesOverLife) {
    Emitter emitter;
    // Colours are packed as 0xRRGGBB but blended channel by channel: halfway from 255 to 0 is
    // 127.5, cut to 127.
    emitter.colorOverLife.SetFromList({0, 0xff0000, 1, 0x0000ff});
    emitter.sizeOverLife.SetFromList({0, 1, 1, 3});
    emitter.visibilityOverLife.SetFromList({0, 1, 1, 0});
    Particle p;
    p.life = 2;
    // The particle ages before the curves are read: 0.5 + 0.5 = 1 is half of life 2. This gives
    // scale 2 and alpha 0.8 * 0.5 = 0.4; the old age would give scale 1.5.
    p.age = 0.5f;
    p.visibility = 0.8f;
    emitter.UpdateParticle(p, 0.5f, 30);
    EXPECT_EQ(p.red, 127);
    EXPECT_EQ(p.green, 0);
    EXPECT_EQ(p.blue, 127);
    EXPECT_FLOAT_EQ(p.scale, 2) << "sizeOverLife is the scale itself";
    EXPECT_FLOAT_EQ(p.alpha, 0.4f);
}

TEST(EmitterUpdate, WithoutColourCurveTheColourStays) {
    Emitter emitter;
    Particle p;
    p.life = 1;
    // A value other than the default, so that a reset to 0 would be noticed.
    p.red = 9;
    emitter.UpdateParticle(p, kFrame, 1);
    EXPECT_EQ(p.red, 9);
}

TEST(EmitterUpdate, MotionRandomnessKicksAtMostOncePerFrame) {
    Emitter emitter;
    emitter.motionRandomnessOverLife = ConstantCurve(1);
    Particle p;
    p.life = 10;
    p.motionRandomness = 1;
    // The timer gathers time across updates. Two halves add up to exactly kFrame, since halving a
    // float loses nothing here, and the second update kicks and clears the timer.
    emitter.UpdateParticle(p, kFrame / 2, 0.5f);
    EXPECT_FLOAT_EQ(p.direction, 0) << "half a frame: no kick yet";
    EXPECT_FLOAT_EQ(p.randomnessTimer, kFrame / 2);
    emitter.UpdateParticle(p, kFrame / 2, 0.5f);
    EXPECT_NE(p.direction, 0);
    // The kick is bounded by the particle's motionRandomness times the curve, here 1 * 1.
    EXPECT_LE(std::fabs(p.direction), 1);
    EXPECT_FLOAT_EQ(p.randomnessTimer, 0);
}

TEST(EmitterUpdate, AngularVelocityTurnsTheDirection) {
    Emitter emitter;
    emitter.angularVelocityOverLife = ConstantCurve(2);
    Particle p;
    p.life = 1;
    p.angularVelocity = 0.1f;
    // 0.1 * 2 from the curve * 1 frame = 0.2.
    emitter.UpdateParticle(p, kFrame, 1);
    EXPECT_FLOAT_EQ(p.direction, 0.2f);
}

} // namespace
