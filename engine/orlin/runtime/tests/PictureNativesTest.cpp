// Pictures as scripts load and draw them, over a test picture host.

#include "orlin/runtime/GraphicsNatives.h"
#include "orlin/runtime/PictureNatives.h"
#include "NativeTestSupport.h"
#include "PictureTestHost.h"
#include "RecordingGraphics.h"
#include "platform/tests/ScratchDir.h"
#include "render/backend/TShader.h"
#include "render/renderer/RenderOptions.h"
#include "render/tests/PictureFiles.h"

#include <algorithm>

namespace {

// Loads go through the test host, which records the draws with their matrices. Each picture a test
// loads is released by that test.
class Pictures : public NativeTest {
protected:
    ScratchDir dir;
    PictureTestHost host;
    TGraphicsSubSystemRecording graphics;

    void SetUp() override {
        NativeTest::SetUp();
        host.Install();
        SetGraphicsSubSystem(&graphics);
        // Width and height differ, so a swap of the two would show in the size.
        dir.Write("net.png", GradientPng(4, 3));
    }
    void TearDown() override {
        // Tests hand their shaders to this global list, which holds plain pointers. They are
        // deleted here while the graphics subsystem is still installed, and the list is emptied so
        // that no later test meets a dangling pointer.
        for (TShader* shader : RuntimeShaderList()) delete shader;
        RuntimeShaderList().clear();
        SetGraphicsSubSystem(nullptr);
        SetPictureHost(nullptr);
        NativeTest::TearDown();
    }
    or_Picture* Load(const std::string& path) { return GraphicsLoadFromFile(Text(path)); }
};

TEST_F(Pictures, GameDataPrefixAndBackslashesNameTheSameFile) {
    std::string backslashed = dir / "net.png";
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    // The plain path, the same with the prefix that has to be dropped, and the same with
    // backslashes must all reach one file.
    for (const std::string& path : {dir / "net.png", "tespath:" + (dir / "net.png"), backslashed}) {
        or_Picture* picture = Load(path);
        ASSERT_NE(picture, nullptr) << path;
        ScriptPoint size;
        PictureGetSize(&size, picture);
        EXPECT_EQ(size.x, 4);
        EXPECT_EQ(size.y, 3);
        ScriptObjectRelease(picture);
    }
    EXPECT_EQ(Load(dir / "missing.png"), nullptr);
}

TEST_F(Pictures, ScaleReadsTheHorizontalScale) {
    or_Picture* picture = Load(dir / "net.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(PictureGetScale(picture), 1.0f);
    // Only the vertical scale changes, so the common getter stays at 1; the common setter below
    // writes both.
    PictureSetScaleY(picture, 3.0f);
    EXPECT_EQ(PictureGetScale(picture), 1.0f);
    PictureSetScale(picture, 2.0f);
    EXPECT_EQ(PictureGetScaleX(picture), 2.0f);
    EXPECT_EQ(PictureGetScaleY(picture), 2.0f);
    ScriptPoint center;
    PictureGetRotationCenter(&center, picture);
    // A rotation centre that was never set reads as -1.
    EXPECT_EQ(center.x, -1);
    const ScriptPoint at{5, 6};
    PictureSetPosition(picture, &at);
    ScriptPoint position;
    PictureGetPosition(&position, picture);
    EXPECT_EQ(position.x, 5);
    EXPECT_EQ(position.y, 6);
    ScriptObjectRelease(picture);
}

TEST_F(Pictures, DrawsWithAShaderOfTheListOnlyWhenThereIsOne) {
    TShader* shader = graphics.CreateShader();
    ASSERT_TRUE(shader->Compile("void main() {}", "void main() {}", nullptr, nullptr));
    RuntimeShaderList().push_back(shader);
    or_Picture* picture = Load(dir / "net.png");
    ASSERT_NE(picture, nullptr);
    // Shader sets count from 1: set 1 takes entry 0 of the list. Set 3 lies past the single entry
    // and set 0 selects none, so both still draw, but without a shader.
    for (int32_t shaderSet : {1, 3, 0}) {
        PictureSetShaderSet(picture, shaderSet);
        PictureDraw(picture, 0.5f, 0x0000FF);
    }
    ASSERT_EQ(host.scaledDraws.size(), 3u);
    EXPECT_EQ(host.scaledDraws[0].shader, shader);
    EXPECT_EQ(host.scaledDraws[1].shader, nullptr);
    EXPECT_EQ(host.scaledDraws[2].shader, nullptr);
    EXPECT_EQ(host.scaledDraws[0].alpha, 0.5f);
    ScriptObjectRelease(picture);
}

// The given transform reaches the draw as it is, without the picture's own
// fields and without its shader; a picture that cannot be drawn draws
// nothing.
TEST_F(Pictures, DrawsThroughTheGivenTransformWithoutAShader) {
    TShader* shader = graphics.CreateShader();
    ASSERT_TRUE(shader->Compile("void main() {}", "void main() {}", nullptr, nullptr));
    RuntimeShaderList().push_back(shader);
    or_Picture* picture = Load(dir / "net.png");
    ASSERT_NE(picture, nullptr);
    // The shader set and the scale are there to be ignored: if either leaked into the draw, the
    // shader or the matrix recorded below would differ.
    PictureSetShaderSet(picture, 1);
    PictureSetScale(picture, 3.0f);
    // The translation 7, 8 sits in the last three elements; all nine must arrive in this order.
    const ScriptMat3 moved{{1, 0, 0, 0, 1, 0, 7, 8, 1}};
    PictureDrawTransformed(picture, &moved, 0.25f, 0x00FF00);
    ASSERT_EQ(host.scaledDraws.size(), 1u);
    EXPECT_EQ(host.scaledDraws[0].shader, nullptr);
    EXPECT_EQ(host.scaledDraws[0].alpha, 0.25f);
    EXPECT_EQ(host.scaledDraws[0].colour, 0x00FF00);
    EXPECT_EQ(host.scaledMatrices[0], std::vector<float>(std::begin(moved.e), std::end(moved.e)));
    ScriptObjectRelease(picture);
}

// The 4 x 4 matrix reaches the draw as it is, with the picture's position
// and the script's colour and alpha; the picture's own transform fields play
// no part.
TEST_F(Pictures, DrawsThroughTheGiven4x4Matrix) {
    or_Picture* picture = Load(dir / "net.png");
    ASSERT_NE(picture, nullptr);
    PictureSetScale(picture, 3.0f);
    const ScriptPoint at{7, 8};
    PictureSetPosition(picture, &at);
    // Scales by 2 and holds the translation 5, 6 in elements 12 and 13. It differs from the
    // picture's position 7, 8, so the two cannot be mistaken for each other.
    const ScriptMat4 view{{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1}};
    PictureDrawMatrix4(picture, &view, 0.25f, 0x00FF00);
    ASSERT_EQ(host.matrix4Draws.size(), 1u);
    // This draw takes a host call of its own and must not pass through the scaled one as well.
    EXPECT_TRUE(host.scaledDraws.empty());
    EXPECT_EQ(host.matrix4Draws[0].alpha, 0.25f);
    EXPECT_EQ(host.matrix4Draws[0].colour, 0x00FF00);
    EXPECT_EQ(host.matrix4Draws[0].x, 7.0f);
    EXPECT_EQ(host.matrix4Draws[0].y, 8.0f);
    // The mirror width is the picture's plain width of 4, not 12, although its scale is 3.
    EXPECT_EQ(host.matrix4Draws[0].mirrorWidth, 4.0f);
    EXPECT_EQ(host.matrix4Matrices[0], std::vector<float>(std::begin(view.e), std::end(view.e)));
    ScriptObjectRelease(picture);
}

} // namespace
