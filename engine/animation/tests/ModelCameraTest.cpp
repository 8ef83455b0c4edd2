// The 3D model's camera and light: the eye on its circle, the pole clamp,
// change flags and the light's mirrored y.
#include <gtest/gtest.h>

#include "animation/model/T3DCamera.h"

namespace {

// The circle has radius 2: y = height - 2 · sin(angle) and z = 2 · cos(angle). At 45 degrees that
// is -1.4142 and 1.4142, and a height of 0.5 raises only y. The eye at 89.5 degrees is not held at
// 89, where z would be 0.0349.
TEST(ModelCameraTest, TheEyeCirclesTheTargetWithTheAngle) {
    struct Case {
        float angle, height;
        float y, z;
    };
    const Case cases[] = {
        {0, 0, 0, 2},
        {45, 0, -1.4142f, 1.4142f},
        {45, 0.5f, 0.5f - 1.4142f, 1.4142f},
        {-45, 0, 1.4142f, 1.4142f},
        {89.5f, 0, -1.99992f, 0.01745f},
    };
    for (const Case& c : cases) {
        T3DCamera camera;
        camera.Init(c.height, c.angle);
        camera.RebuildView();
        const auto eye = camera.GetEyePosition();
        EXPECT_FLOAT_EQ(eye[0], 0.0f);
        EXPECT_NEAR(eye[1], c.y, 1e-4f) << "angle " << c.angle;
        EXPECT_NEAR(eye[2], c.z, 1e-4f) << "angle " << c.angle;
    }
}

// At 90 degrees the view direction would be parallel to a vertical up vector and the view would
// have no defined roll. The limit holds on both sides, so -135 gives the view of -89.
TEST(ModelCameraTest, AnglesBeyondTheLimitsActAsEightyNine) {
    const auto viewAt = [](float angle) {
        T3DCamera camera;
        camera.Init(0.3f, angle);
        camera.RebuildView();
        return camera.GetViewMatrix();
    };
    const auto at89 = viewAt(89);
    for (float angle : {90.0f, 120.0f}) {
        const auto view = viewAt(angle);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(view[i], at89[i], 1e-5f) << "angle " << angle << " element " << i;
    }
    const auto atMinus89 = viewAt(-89);
    const auto atMinus135 = viewAt(-135);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(atMinus135[i], atMinus89[i], 1e-5f) << "element " << i;
}

TEST(ModelCameraTest, TheViewTakesTheEyeToTheOriginLookingDownZ) {
    T3DCamera camera;
    camera.Init(0, 0);
    camera.RebuildView();
    // The matrices are stored by columns, so elements 12 to 14 hold the translation.
    const auto v = camera.GetViewMatrix();
    // The eye (0, 0, 2) maps to the origin; the target (0, 0, 0) lies ahead on −z.
    EXPECT_NEAR(v[2] * 0 + v[6] * 0 + v[10] * 2 + v[14], 0.0f, 1e-6f);
    EXPECT_NEAR(v[14], -2.0f, 1e-6f);
    const auto p = camera.GetProjectionMatrix();
    EXPECT_FLOAT_EQ(p[0], 1.792591f);
    // This element puts -z into w, so points ahead of the eye get a positive w.
    EXPECT_FLOAT_EQ(p[11], -1.0f);
    EXPECT_FLOAT_EQ(p[14], -3.0f);
}

TEST(ModelCameraTest, TakeChangedReportsANewHeightOnce) {
    T3DCamera camera;
    camera.Init(0, 10);
    // Clears whatever Init left set, so the checks below see only the setters.
    camera.TakeChanged();
    camera.SetAngle(10);
    EXPECT_FALSE(camera.TakeChanged()) << "the same angle again";
    camera.SetHeight(0.25f);
    EXPECT_TRUE(camera.TakeChanged());
    EXPECT_FALSE(camera.TakeChanged());
}

// The constructor and SetPosition both negate y, and the getter returns the negated value. Passing
// that value back to SetPosition would flip it again.
TEST(ModelCameraTest, TheLightReachesTheShadersWithYMirrored) {
    const float position[3] = {1, 2, 3};
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 1};
    const float diffuse[4] = {1, 1, 1, 1};
    T3DLight light(position, ambient, diffuse);
    EXPECT_EQ(light.GetPosition()[0], 1.0f);
    EXPECT_EQ(light.GetPosition()[1], -2.0f);
    EXPECT_EQ(light.GetPosition()[2], 3.0f);
    light.SetPosition(4, 5, 6);
    EXPECT_EQ(light.GetPosition()[1], -5.0f);
    EXPECT_EQ(light.GetAmbientColor()[2], 0.3f);
}

} // namespace
