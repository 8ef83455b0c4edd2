// The keyframe animator: key search, interpolation across the loop, steps
// of scaling, exact channel names, the bind pose, and bone matrices.
#include <gtest/gtest.h>

#include <cmath>

#include "ModelSceneSupport.h"
#include "animation/model/TModelAnimator.h"

using namespace modeltest;

namespace {

// The x translation of the node "Arm" (the root's first child).
float ArmX(const TModelAnimator& animator) {
    return animator.GetRoot()->children[0]->local.m[3];
}

// The arm's x equals the tick up to tick 20. With a duration of 30 the last ten ticks lie after
// the last key and lead back to the first. The animation's own speed is 0, so the tests pass the
// speed to Animate.
std::unique_ptr<aiScene> MovingArm(double duration) {
    return ArmScene({Animation("move", duration, 0, {Channel("Arm", {{0, 0}, {10, 10}, {20, 20}})})});
}

TEST(ModelAnimatorTest, TimeAndSpeedPickThePose) {
    struct Case {
        const char* what;
        int64_t ms;
        double ticksPerSecond;
        float x;
    };
    // The tick is ms / 1000 · speed, taken modulo the duration. 500 ms at 15 is tick 7.5, so x is
    // 7.5. 2000 ms at 15 is tick 30, which wraps to 0. 2500 ms at 10 is tick 25, half way from x =
    // 20 at tick 20 to x = 0 at the loop's end, hence 10.
    const Case cases[] = {
        {"ticks per second 0 runs at 15", 500, 0, 7.5f},
        {"30 ticks per second run twice as fast", 500, 30, 15.0f},
        {"a whole number of durations is tick 0", 2000, 15, 0.0f},
        {"after the last key it runs towards the first", 2500, 10, 10.0f},
        {"on a key", 1000, 10, 10.0f},
    };
    for (const Case& c : cases) {
        auto scene = MovingArm(30);
        TModelAnimator animator(scene.get(), 0);
        animator.Animate(c.ms, c.ticksPerSecond);
        EXPECT_NEAR(ArmX(animator), c.x, 1e-3f) << c.what;
    }
}

// One animator takes all three times, so the frame must also go back from 2 to 0 when the loop
// restarts. 2700 ms is tick 40.5, which wraps to 10.5 and has passed key 1 but not key 2.
TEST(ModelAnimatorTest, TheFrameIsTheKeyReachedAndRestartsAfterTheLoop) {
    auto scene = MovingArm(30);
    TModelAnimator animator(scene.get(), 0);
    EXPECT_EQ(animator.Animate(1400, 15), 2u) << "tick 21";
    EXPECT_EQ(animator.Animate(2000, 15), 0u) << "tick 0 again";
    EXPECT_EQ(animator.Animate(2700, 15), 1u) << "tick 10.5";
}

TEST(ModelAnimatorTest, ScalingChangesInStepsAtItsKeys) {
    auto scene = ArmScene({Animation("grow", 30, 15, {Channel("Arm", {}, {{0, 1}, {10, 2}})})});
    TModelAnimator animator(scene.get(), 0);
    // Integer division makes this 333 ms, or tick 4.995; interpolated scaling would give about 1.5
    // here.
    animator.Animate(1000 * 5 / 15, 15);
    EXPECT_FLOAT_EQ(animator.GetRoot()->children[0]->local.m[0], 1.0f) << "half way: still the first key";
    animator.Animate(1000 * 12 / 15, 15);
    EXPECT_FLOAT_EQ(animator.GetRoot()->children[0]->local.m[0], 2.0f);
}

// The channel "arm" would move the node to x = 5 at every tick, so the 3 of the node's own
// transformation shows that "Arm" took nothing from it.
TEST(ModelAnimatorTest, ChannelNamesMatchNodesExactly) {
    auto scene = ArmScene({Animation("move", 30, 15, {Channel("arm", {{0, 5}, {10, 5}})})});
    scene->mRootNode->mChildren[0]->mTransformation = aiMatrix4x4(aiVector3D(1, 1, 1), aiQuaternion(),
                                                                  aiVector3D(3, 0, 0));
    TModelAnimator animator(scene.get(), 0);
    EXPECT_EQ(animator.GetRoot()->children[0]->channel, -1);
    animator.Animate(300, 15);
    EXPECT_FLOAT_EQ(ArmX(animator), 3.0f) << "Arm keeps its own transformation";
}

// A duration of zero leaves no range to wrap the tick into. The keys would give 7.5 at this time;
// the 4 shows that they are not applied.
TEST(ModelAnimatorTest, ADurationOfZeroKeepsTheBindPose) {
    auto scene = MovingArm(0);
    scene->mRootNode->mChildren[0]->mTransformation = aiMatrix4x4(aiVector3D(1, 1, 1), aiQuaternion(),
                                                                  aiVector3D(4, 0, 0));
    TModelAnimator animator(scene.get(), 0);
    EXPECT_EQ(animator.Animate(500, 15), 0u);
    EXPECT_FLOAT_EQ(ArmX(animator), 4.0f);
}

TEST(ModelAnimatorTest, ANegativeIndexBuildsATreeWithoutChannels) {
    auto scene = MovingArm(30);
    TModelAnimator animator(scene.get(), 0);
    animator.SelectAnimation(-1);
    ASSERT_NE(animator.GetRoot(), nullptr);
    EXPECT_EQ(animator.GetRoot()->children[0]->channel, -1);
    EXPECT_EQ(animator.Animate(500, 15), 0u);
}

TEST(ModelAnimatorTest, BoneMatricesAreMeshInverseTimesBoneTimesOffset) {
    auto scene = MovingArm(30);
    aiMesh* mesh = TriangleMesh();
    mesh->mNumBones = 2;
    mesh->mBones = new aiBone*[2];
    mesh->mBones[0] = new aiBone();
    mesh->mBones[0]->mName = aiString("Arm");
    mesh->mBones[1] = new aiBone();
    // No node has this name, so only the offset and the mesh node's inverse contribute to its
    // matrix.
    mesh->mBones[1]->mName = aiString("Nowhere");
    mesh->mBones[1]->mOffsetMatrix = aiMatrix4x4(aiVector3D(1, 1, 1), aiQuaternion(), aiVector3D(0, 7, 0));
    SetMeshes(*scene, {mesh});
    aiNode* root = scene->mRootNode;
    root->mNumMeshes = 1;
    root->mMeshes = new unsigned[1]{0};
    // The root's z of 2 makes its inverse visible: it cancels out for "Arm", whose chain contains
    // the root, and leaves -2 for the bone without a node.
    root->mTransformation = aiMatrix4x4(aiVector3D(1, 1, 1), aiQuaternion(), aiVector3D(0, 0, 2));
    TModelAnimator animator(scene.get(), 0);
    animator.Animate(1000, 10);
    const auto& bones = animator.ComputeBoneMatrices(root, 0);
    ASSERT_EQ(bones.size(), 2u);
    // Arm: root⁻¹ · (root · arm) = arm, moved 10 along x.
    EXPECT_NEAR(bones[0].m[3], 10.0f, 1e-4f);
    EXPECT_NEAR(bones[0].m[11], 0.0f, 1e-4f);
    // A bone without a node: root⁻¹ · offset.
    EXPECT_NEAR(bones[1].m[7], 7.0f, 1e-4f);
    EXPECT_NEAR(bones[1].m[11], -2.0f, 1e-4f);
    EXPECT_EQ(animator.ComputeBoneMatrices(root, 1).size(), 2u) << "a slot beyond the node's meshes changes nothing";
}

TEST(ModelAnimatorTest, ASingularNodeGivesNaNBoneMatrices) {
    const TModelMatrix zero{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    EXPECT_TRUE(std::isnan(ModelMatrixInverse(zero).m[5]));
}

} // namespace
