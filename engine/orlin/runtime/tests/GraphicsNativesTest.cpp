// Drawing natives over the recording back end: culling, the shader list and
// frame buffers read back as scripts see them.

#include "orlin/runtime/GraphicsNatives.h"
#include "NativeTestSupport.h"
#include "RecordingGraphics.h"

#include "render/backend/TShader.h"
#include "render/renderer/RenderOptions.h"

namespace {

// Installs a recording back end for the length of a test, so the effect of a native can be read
// from the object it drove.
class GraphicsNatives : public NativeTest {
protected:
    TGraphicsSubSystemRecording graphics;

    void SetUp() override {
        NativeTest::SetUp();
        SetGraphicsSubSystem(&graphics);
    }
    void TearDown() override {
        // The list outlives a test and holds plain pointers. Deleting and clearing them lets the
        // next test number its shaders from 1 again.
        for (TShader* shader : RuntimeShaderList()) delete shader;
        RuntimeShaderList().clear();
        // The back end is a member of the fixture, so the global pointer must let go before the
        // fixture is destroyed.
        SetGraphicsSubSystem(nullptr);
        NativeTest::TearDown();
    }
};

TEST_F(GraphicsNatives, CullingReadsBackWhatWasWritten) {
    GraphicsSetEnableCulling(1);
    EXPECT_TRUE(GraphicsGetEnableCulling());
    // The back end is asked as well as the native, so a native that merely remembered the value
    // would not pass.
    EXPECT_TRUE(graphics.IsCullingEnabled());
    GraphicsSetEnableCulling(0);
    EXPECT_FALSE(GraphicsGetEnableCulling());
    EXPECT_FALSE(graphics.IsCullingEnabled());
}

TEST_F(GraphicsNatives, ShadersAreNumberedInTheListFromOne) {
    EXPECT_EQ(ShaderCompile(Text("sprite")), 1);
    EXPECT_EQ(ShaderCompile(Text("no such shader")), 2); // kept, though it did not load
    ASSERT_EQ(RuntimeShaderList().size(), 2u);
    // A shader that does not load still takes number 2 and raises no runtime failure. The packed
    // text below cannot be unpacked: that does raise one, yet the call still returns the next
    // number.
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(ShaderCompile(Text("KSCBIN!!!!")), 3);
    EXPECT_EQ(failures, std::vector<std::string>{"decompressing shader failed"});
}

TEST_F(GraphicsNatives, FramebufferBytesComeWithTheirTopBitFlipped) {
    or_Framebuffer* target = GraphicsCreateFramebuffer(2, 1);
    ASSERT_NE(target, nullptr);
    // The cast holds because the recording back end, installed by the fixture, made this frame
    // buffer.
    auto* recorded = static_cast<RecordingFramebuffer*>(target->framebuffer.get());
    std::vector<uint8_t>& pixels = recorded->GetColorTexture()->GetPixels();
    // Two pixels of four bytes each.
    ASSERT_EQ(pixels.size(), 8u);
    pixels.assign(8, 0);
    pixels[5] = 255;
    void* bytes = FramebufferRead(target);
    ASSERT_EQ(ArrayLength(bytes), 8u);
    // Flipping the top bit adds or takes away 128: 0 reads as 128, and 255 at index 5 reads as
    // 127.
    EXPECT_EQ(ArrayElements(bytes)[0], 128);
    EXPECT_EQ(ArrayElements(bytes)[5], 127);
    ScriptObjectRelease(bytes);
    FramebufferBind(target);
    EXPECT_EQ(graphics.GetRenderTarget(), recorded);
    // The back end holds a plain pointer to the target, so it is cleared before the release below
    // can destroy the frame buffer.
    graphics.SetRenderTarget(nullptr);
    ScriptObjectRelease(target);
    EXPECT_EQ(GraphicsCreateFramebuffer(0, 4), nullptr);
}

} // namespace
