// The state caches and the vertex-array logic, seen through the recording
// back end (which runs the same code as the OpenGL one and logs only the
// calls that reach the device).

#include "RecordingGraphics.h"

#include "render/backend/TStateCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so the caches and the call log start fresh.
// Objects held in a test's own scope are destroyed before the graphics member, which has to
// outlive them because their destructors change its bindings.
class StateCacheTest : public ::testing::Test {
protected:
    TGraphicsSubSystemRecording graphics;

    // Creating a texture makes device calls of its own, so the log is cleared before the caller
    // counts anything. Only the log is reset: the texture stays bound on unit 0 and the cache
    // still knows it.
    std::unique_ptr<TTexture> Texture() {
        std::unique_ptr<TTexture> texture(graphics.CreateTexture());
        texture->Create(false, false, false, false, 4, 2, 2);
        graphics.ClearLog();
        return texture;
    }
};

TEST_F(StateCacheTest, Unit0BindsAreSkippedWhenRepeatedOtherUnitsNever) {
    const auto texture = Texture();
    texture->Bind(0);
    texture->Bind(0);
    EXPECT_EQ(graphics.CountCalls("BindTexture 0"), 0) << "Create left it bound on unit 0";
    texture->Bind(1);
    texture->Bind(1);
    // The second bind finds unit 1 already active, so the switch is logged once, yet the bind
    // itself goes out both times.
    EXPECT_EQ(graphics.CountCalls("ActiveTexture 1"), 1);
    EXPECT_EQ(graphics.CountCalls("BindTexture 1"), 2);
    texture->Bind(0);
    // The active unit and the binding are remembered separately: coming back from unit 1 needs the
    // switch even though the bind after it is skipped.
    EXPECT_EQ(graphics.CountCalls("ActiveTexture 0"), 1);
    EXPECT_EQ(graphics.CountCalls("BindTexture 0"), 0) << "unit 0 still holds it";
}

TEST_F(StateCacheTest, UnbindingAnEmptyUnit0MakesNoCall) {
    graphics.UnbindTexture(0);
    EXPECT_TRUE(graphics.GetCalls().empty());
    const auto texture = Texture();
    graphics.UnbindTexture(0);
    EXPECT_EQ(graphics.CountCalls("BindTexture 0 0"), 1);
    // Unlike unit 0, unit 2 has no remembered binding to compare with, so the unbind is sent
    // although nothing was bound there.
    graphics.UnbindTexture(2);
    EXPECT_EQ(graphics.CountCalls("BindTexture 2 0"), 1);
}

// OpenGL may hand out a deleted object's name again. If the cache kept the old entry, the new
// object would look bound already and its first bind would be dropped.
TEST_F(StateCacheTest, DeletingAnObjectForgetsItSoARecycledNameBindsAgain) {
    struct Case {
        const char* what;
        std::function<void(TStateCache&)> bindThenForget;
        // Returns the cache's answer: true when the bind has to reach the device, false when the
        // name is already current.
        std::function<bool(TStateCache&)> bindAgain;
    };
    const std::vector<Case> cases = {
        {"program",
         [](TStateCache& c) {
             c.UseProgram(7);
             c.ForgetProgram(7);
         },
         [](TStateCache& c) { return c.UseProgram(7); }},
        {"vertex buffer",
         [](TStateCache& c) {
             c.BindBuffer(false, 7);
             c.ForgetBuffer(7);
         },
         [](TStateCache& c) { return c.BindBuffer(false, 7); }},
        {"index buffer",
         [](TStateCache& c) {
             c.BindBuffer(true, 7);
             // ForgetBuffer takes the name without the kind, so it has to clear the index entry as
             // well as the vertex entry.
             c.ForgetBuffer(7);
         },
         [](TStateCache& c) { return c.BindBuffer(true, 7); }},
        {"texture on unit 0",
         [](TStateCache& c) {
             c.BindTexture(7);
             c.ForgetTexture(7);
         },
         [](TStateCache& c) { return c.BindTexture(7); }},
    };
    for (const Case& c : cases) {
        TStateCache cache;
        c.bindThenForget(cache);
        EXPECT_TRUE(c.bindAgain(cache)) << c.what;
        EXPECT_FALSE(c.bindAgain(cache)) << c.what << ": the second bind is redundant";
    }
    // The opposite mistake would be to clear the entry whatever name is deleted, which would cost
    // a needless bind after each unrelated deletion.
    TStateCache cache;
    cache.BindTexture(7);
    cache.ForgetTexture(8);
    EXPECT_FALSE(cache.BindTexture(7)) << "forgetting another name keeps the entry";
}

TEST_F(StateCacheTest, DeletedTexturesAndBuffersLeaveTheDeviceUnbound) {
    {
        // Leaving this block destroys the buffer first and then the texture, both while still
        // bound, and the queries after it must then report name 0.
        const auto texture = Texture();
        std::unique_ptr<TBuffer> buffer(graphics.CreateBuffer(false, true, 16));
        buffer->Bind();
        EXPECT_NE(graphics.GetBoundTexture(0), 0u);
        EXPECT_NE(graphics.GetBoundBuffer(false), 0u);
    }
    EXPECT_EQ(graphics.GetBoundTexture(0), 0u);
    EXPECT_EQ(graphics.GetBoundBuffer(false), 0u);
}

TEST_F(StateCacheTest, BuffersBindToTheTargetOfTheirKind) {
    std::unique_ptr<TBuffer> index(graphics.CreateBuffer(true, true, 16));
    std::unique_ptr<TBuffer> vertex(graphics.CreateBuffer(false, true, 16));
    const uint32_t indices[] = {0, 1, 2};
    // Three 32-bit indices make the 12 bytes. The upload has to bind the buffer, which leaves the
    // explicit bind after it with nothing to do.
    index->UploadIndices(12, indices);
    graphics.BindIndexBuffer(index.get());
    graphics.BindVertexBuffer(vertex.get());
    graphics.BindVertexBuffer(vertex.get());
    EXPECT_EQ(graphics.CountCalls("BindIndexBuffer"), 1) << "the upload bound it";
    EXPECT_EQ(graphics.CountCalls("IndexBufferData"), 1);
    EXPECT_EQ(graphics.CountCalls("BindVertexBuffer"), 1);
    // Two different names show that binding the vertex buffer did not displace the index buffer:
    // each target keeps its own entry.
    EXPECT_NE(graphics.GetBoundBuffer(true), graphics.GetBoundBuffer(false));
    EXPECT_EQ(static_cast<RecordingBuffer*>(index.get())->GetBytes().size(), 12u);
}

TEST_F(StateCacheTest, PendingAttributesApplyAtTheNextTriangleDrawOnly) {
    // Two 4-byte components at offset 0 and two at offset 8 fill the 16-byte stride.
    TVertexAttribute position{0, 0, 16, 2, 4, true};
    TVertexAttribute uv{1, 8, 16, 2, 4, true};
    graphics.SetVertexLayout2(position, uv);
    EXPECT_EQ(graphics.CountCalls("EnableArray"), 2);
    graphics.ClearLog();

    // This call only stores the attribute and marks the arrays as changed. The arguments are index
    // 3, 4 components, stride 12, offset 8 and 1 byte per component; the log line below puts the
    // size before the stride.
    graphics.SetVertexAttribute(3, 4, 12, 8, 1);
    EXPECT_TRUE(graphics.GetCalls().empty()) << "nothing before the draw";
    // The draw replaces the whole set of arrays: 3 was asked for and goes on, while 0 and 1 from
    // the earlier layout were not asked for again and go off.
    graphics.DrawTriangles(0, 3);
    EXPECT_EQ(graphics.CountCalls("EnableArray 3"), 1);
    EXPECT_EQ(graphics.CountCalls("DisableArray 0"), 1);
    EXPECT_EQ(graphics.CountCalls("DisableArray 1"), 1);
    EXPECT_EQ(graphics.CountCalls("AttributePointer 3 4 1 12 8"), 1) << "unsigned bytes";
    graphics.ClearLog();

    // The first draw used up the pending set. An empty set now means no change, not that all
    // arrays go off.
    graphics.DrawTriangles(0, 3);
    EXPECT_EQ(graphics.CountCalls("EnableArray"), 0);
    EXPECT_EQ(graphics.CountCalls("DisableArray"), 0);
    EXPECT_EQ(graphics.CountCalls("AttributePointer"), 0);
    ASSERT_EQ(graphics.GetDraws().back().arrays.size(), 1u) << "array 3 stays on";
    EXPECT_EQ(graphics.GetDraws().back().arrays[0].index, 3);
}

TEST_F(StateCacheTest, LayoutsChangeOnlyArraysInTheWrongState) {
    TVertexAttribute a{0, 0, 12, 2, 4, true}, b{1, 8, 12, 4, 1, true}, c{2, 0, 12, 1, 4, true};
    graphics.SetVertexLayout3(a, b, c);
    EXPECT_EQ(graphics.CountCalls("EnableArray"), 3);
    EXPECT_EQ(graphics.CountCalls("AttributePointer 1 4 1"), 1) << "1 byte per component is unsigned bytes";
    graphics.ClearLog();
    // Array 0 is on already and needs no enable, and only 1 and 2 are turned off. The pointer for
    // array 0 is still set again, although the attribute is the same as before.
    graphics.SetVertexLayout1(a);
    EXPECT_EQ(graphics.CountCalls("EnableArray"), 0);
    EXPECT_EQ(graphics.CountCalls("DisableArray 1"), 1);
    EXPECT_EQ(graphics.CountCalls("DisableArray 2"), 1);
    EXPECT_EQ(graphics.CountCalls("AttributePointer"), 1);
}

TEST_F(StateCacheTest, AttributeIndexesOutsideTheArraysAreIgnored) {
    // The values lie below the range, just outside it and far outside it. A refused index must not
    // mark the arrays changed either, or the next draw would apply a set that nobody asked for.
    for (int32_t index : {-1, 7, 1000000000}) {
        graphics.SetVertexAttribute(index, 2, 8, 0, 4);
        EXPECT_FALSE(graphics.GetVertexArrays().IsDirty()) << index;
    }
}

TEST_F(StateCacheTest, MaxTextureSizeCanBeForcedLow) {
    graphics.SetDeviceMaxTextureSize(4096);
    EXPECT_EQ(graphics.GetMaxTextureSize(), 4096);
    graphics.SetMaxTextureSizeOverride(64);
    EXPECT_EQ(graphics.GetMaxTextureSize(), 64);
    // Zero removes the override, so the device's own limit counts again.
    graphics.SetMaxTextureSizeOverride(0);
    EXPECT_EQ(graphics.GetMaxTextureSize(), 4096);
}

TEST_F(StateCacheTest, DeletingTheCurrentTargetFallsBackToTheWindow) {
    std::unique_ptr<TFramebuffer> target(graphics.CreateFramebuffer());
    target->Create(false, false, false, 4, 4, false);
    target->Bind();
    EXPECT_EQ(graphics.GetRenderTarget(), target.get());
    // The target is destroyed while current, so its destructor has to clear the current target;
    // otherwise GetRenderTarget would return a dangling pointer. Null stands for the window.
    target.reset();
    EXPECT_EQ(graphics.GetRenderTarget(), nullptr);
}

} // namespace
