// The renderer as the picture classes' host, on the recording back end:
// pictures decode into its pool, become sprites on its pages, share them
// through its cache and draw through it; its preloader threads decode queued
// pictures; shader samplers load real pictures; load failures are forgotten
// when a composed file turns up; and all of it ends with the renderer.

#include "PictureFiles.h"
#include "PreloadWait.h"
#include "RendererTestSupport.h"

#include "files/GameFileHooks.h"
#include "platform/tests/ScratchDir.h"
#include "render/backend/TShader.h"
#include "render/backend/TShaderPicture.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPicturePreloadQueue.h"

#include <gtest/gtest.h>

namespace {

// The shader reads its one sampler, so the sampler test has a texture to bind and a uniform to
// look up by the name a.
const char kSampler[] = "uniform sampler2D a;\nvoid main() { gl_FragColor = texture2D(a, vec2(0.0)); }\n";

// Adds real image files and texel reads to the recording fixture. Tests write a PNG, hand its path
// to a TPictureIO and then compare the sprite, the recorded draws or the page's bytes with what
// the file held.
class RendererPictureHostTest : public RecordingRendererTest {
protected:
    // The base set-up has to come first because the next line already uses renderer. Opening a
    // frame here lets a test draw straight away.
    void SetUp() override {
        RecordingRendererTest::SetUp();
        renderer->BeginFrame(true, 0);
    }

    // Returns the full path rather than the bare name, so the result can go straight into a
    // TSprite or LoadFile.
    wxString Write(const std::string& name, const std::string& bytes) {
        m_dir.Write(name, bytes);
        return wxString::FromCStr((m_dir / name).c_str());
    }

    // The RGBA texel of the picture's pixel (x, y) on its sprite's page.
    std::array<uint8_t, 4> PageTexel(const TPictureIO& picture, int32_t x, int32_t y) {
        // Looks at the first part alone, so it suits pictures small enough to be one part. The
        // handle must exist: call it after a successful load, or the dereference fails.
        const TSpritePartHandle& part = *picture.SpriteHandleRef()->parts.front();
        const RecordingTexture* texture = PageTexture(part.pageIndex);
        // A part may start inside the picture and lie anywhere on the page, so the picture's pixel
        // is shifted by both offsets. With srcX 2 and pageX 10, picture column 3 lies in page
        // column 10 + 3 - 2 = 11. Rows work the same way, and the factor 4 turns texels into
        // bytes.
        const size_t at = (size_t(part.pageY + y - part.srcY) * size_t(texture->GetWidth()) +
                           size_t(part.pageX + x - part.srcX)) *
                          4;
        const std::vector<uint8_t>& pixels = texture->GetPixels();
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }

    // gtest builds a new fixture object for each test, so names such as g.png are written through
    // a ScratchDir object of the test's own.
    ScratchDir m_dir;
};

TEST_F(RendererPictureHostTest, APictureBecomesASpriteOnThePagesSharedByItsCacheKey) {
    const wxString path = Write("g.png", GradientPng(8, 4));
    TPictureIO first(TSprite(path), false);
    ASSERT_TRUE(first.EnsureLoaded(false));
    ASSERT_NE(first.SpriteHandleRef(), nullptr);
    EXPECT_EQ(first.SpriteHandleRef()->width, 8);
    EXPECT_EQ(first.GetPixelData(), nullptr) << "the pixels go once the sprite is made";
    // The gradient holds x in red, y in green and their sum in blue, so pixel (3, 2) must read 3,
    // 2, 5. A texel fetched from the wrong column or row would show up in the numbers.
    EXPECT_EQ(PageTexel(first, 3, 2), (std::array<uint8_t, 4>{3, 2, 5, 255}));
    EXPECT_GT(first.GetTextureMemory(), 0);
    EXPECT_EQ(first.GetTextureMemory(), first.SpriteHandleRef()->GetByteSize());

    // Both counts are taken before the second picture loads and compared as differences, so the
    // test need not know how many uploads or uses the first load took.
    const int32_t uploads = graphics->CountCalls("UploadTextureRect");
    const int32_t uses = first.SpriteHandleRef()->GetUseCount();
    TPictureIO second(TSprite(path), false);
    ASSERT_TRUE(second.EnsureLoaded(false));
    // The handles are compared as such: two pictures of one path hold the same sprite object, so
    // what is done to that sprite through one of them shows in the other.
    EXPECT_EQ(second.SpriteHandleRef(), first.SpriteHandleRef());
    EXPECT_EQ(graphics->CountCalls("UploadTextureRect"), uploads) << "the cache's sprite, not a new one";
    EXPECT_EQ(renderer->CachedSpriteCount(), 1);
    EXPECT_EQ(first.SpriteHandleRef()->GetUseCount(), uses + 1);
    // Releasing gives back one use, not the sprite: the first picture's handle is still valid on
    // the next line.
    second.ReleaseTexture();
    EXPECT_EQ(first.SpriteHandleRef()->GetUseCount(), uses);
}

// The last use of a sprite gives its page back, also when the cache never
// held the sprite (made while its key was cached already) or holds it no
// more; a batch still drawing from the page draws before the page goes.
TEST_F(RendererPictureHostTest, TheLastUseOfAnUncachedSpriteGivesItsPageBack) {
    const wxString path = Write("g.png", GradientPng(8, 4));
    // Keeps the key of g.png taken for the whole test. That is what makes LoadFile on the same
    // path below end with a sprite of its own.
    TPictureIO cached(TSprite(path), false);
    ASSERT_TRUE(cached.EnsureLoaded(false));
    struct Case {
        const char* what;
        bool removeFromCache;
        bool inBatch;
    };
    // The first and third cases load g.png a second time beside the cached one; the second case
    // caches r.png under its own key and then removes it. The open batch comes last, as it needs
    // the extra steps after the release.
    for (const Case& c : {Case{"never cached", false, false}, Case{"removed from the cache", true, false},
                          Case{"let go in an open batch", false, true}}) {
        TPictureIO picture;
        if (c.removeFromCache) {
            picture.Assign(TSprite(Write("r.png", GradientPng(6, 6))));
            ASSERT_TRUE(picture.EnsureLoaded(false)) << c.what;
            // The cache is keyed by the picture's name in UTF-8. Remove has to report success, or
            // the case would go on to test a sprite that is still cached.
            ASSERT_TRUE(renderer->SpriteCache().Remove(picture.GetName().ToUtf8())) << c.what;
        } else {
            ASSERT_TRUE(picture.LoadFile(path, 1)) << c.what;
            ASSERT_NE(picture.SpriteHandleRef(), cached.SpriteHandleRef()) << c.what;
        }
        // The page number is kept aside because the handle cannot be asked for it once the picture
        // has let go.
        const int32_t page = picture.SpriteHandleRef()->parts.front()->pageIndex;
        ASSERT_NE(PageTexture(page), nullptr) << c.what;
        graphics->ClearLog();
        if (c.inBatch) {
            // FlushBatch also opens a batch: sprites drawn after it are held back until EndBatch
            // or until something forces them out.
            renderer->FlushBatch();
            picture.DrawInRect(TRect(0, 0, 4, 4), 0xFFFFFF, 1.0f);
            EXPECT_TRUE(graphics->GetDraws().empty()) << "the draw waits in the batch";
        }
        // In the batch case a quad is still waiting that samples this page. The release has to
        // send it out first, which is why the recorded draws go from none to one here.
        picture.ReleaseTexture();
        EXPECT_EQ(PageTexture(page), nullptr) << c.what;
        if (!c.inBatch) continue;
        EXPECT_EQ(graphics->GetDraws().size(), 1u) << "drawn before its page went";
        renderer->EndBatch();
    }
    // Shows that the three releases took away no more than their own pages, though two of those
    // sprites came from the same file as this one.
    EXPECT_NE(PageTexture(cached.SpriteHandleRef()->parts.front()->pageIndex), nullptr)
        << "the cached sprite keeps its page";
}

// In an open batch pictures wait until the batch is drawn, then go out with
// one upload and a draw per texture: pictures that do not overlap gather with
// their texture's draw whatever their tints (the colour rides in the
// vertices), overlapping ones keep their order, and a picture with a shader
// of its own draws what is pending first.
TEST_F(RendererPictureHostTest, PicturesInAnOpenBatchDrawOncePerTextureWhereTheyDoNotOverlap) {
    std::vector<std::unique_ptr<TPictureIO>> pictures;
    for (int i = 0; i < 3; ++i) {
        // Loaded ahead of ClearLog, so making the sprites leaves nothing in the log that is
        // examined later.
        pictures.push_back(std::make_unique<TPictureIO>(
            TSprite(Write("p" + std::to_string(i) + ".png", GradientPng(8, 8))), false));
        ASSERT_TRUE(pictures.back()->EnsureLoaded(false));
    }
    // Goes from picture to page to texture id, the form in which a recorded draw names what it
    // sampled. The test relies on the three pictures having different textures, or their draws
    // would merge.
    const auto textureOf = [&](int i) {
        return PageTexture(pictures[size_t(i)]->SpriteHandleRef()->parts.front()->pageIndex)->GetId();
    };
    // This shader also loads textured.bin, yet passing it to Draw is enough to keep the picture
    // out of the batch: what counts is that a shader was given, not which file it came from.
    std::unique_ptr<TShader> own(graphics->CreateShader());
    ASSERT_TRUE(own->LoadByName("textured.bin"));
    const auto drawAt = [&](int i, int32_t x, int32_t y, int32_t color, TShader* shader) {
        pictures[size_t(i)]->SetPosition(wxPoint(x, y));
        pictures[size_t(i)]->Draw(nullptr, color, shader, 1.0f, 1.0f);
    };
    graphics->ClearLog();
    renderer->FlushBatch();
    // Pictures 0, 1, 0, 1 side by side; then 2 over the first 0, and 0 over
    // that; then a blue 1 apart from the rest.
    for (int k = 0; k < 4; ++k)
        drawAt(k % 2, k * 10, 0, 0xFFFFFF, nullptr);
    // This 8 by 8 picture covers 2 to 10 both ways, so it lies over the first picture 0 (0 to 8)
    // but just misses the first picture 1, which starts at x 10. The next one covers 4 to 12 and
    // lies over this one, so it cannot join picture 0's earlier draw without slipping underneath.
    drawAt(2, 2, 2, 0xFFFFFF, nullptr);
    drawAt(0, 4, 4, 0xFFFFFF, nullptr);
    // Starts at x 60, clear of everything drawn so far, so it may move back into picture 1's draw
    // although two other draws were begun since.
    drawAt(1, 60, 0, 0x0000FF, nullptr);
    EXPECT_TRUE(graphics->GetDraws().empty()) << "the pictures wait in the batch";
    // A draw with a shader of its own goes out at once, so the four pending draws must be recorded
    // before it to keep the order on screen.
    drawAt(2, 80, 0, 0xFFFFFF, own.get());

    const std::vector<RecordedDraw>& draws = graphics->GetDraws();
    struct Expected {
        int picture;
        int quads;
    };
    // Seven quads in four draws: picture 0 at x 0 and 20, picture 1 at 10, 30 and 60, picture 2,
    // then picture 0 again on top of it.
    const std::vector<Expected> expected = {{0, 2}, {1, 3}, {2, 1}, {0, 1}};
    ASSERT_EQ(draws.size(), expected.size() + 1) << "a draw per texture, then the own shader's";
    // Running index offset into the shared upload. At six indices a quad the draws start at 0, 12,
    // 30 and 36.
    int32_t first = 0;
    for (size_t d = 0; d < expected.size(); ++d) {
        EXPECT_EQ(draws[d].program, draws[0].program) << "draw " << d;
        EXPECT_EQ(draws[d].textures[0], textureOf(expected[d].picture)) << "draw " << d;
        EXPECT_EQ(draws[d].first, first) << "draw " << d << " follows the one before in the one upload";
        EXPECT_EQ(draws[d].count, expected[d].quads * 6) << "draw " << d;
        EXPECT_EQ(draws[d].vertexBuffer, draws[0].vertexBuffer) << "draw " << d;
        first += draws[d].count;
    }
    EXPECT_NE(draws[0].program, draws.back().program) << "the batch has a program of its own";
    // (x, y, u, v, r, g, b, a) a corner, four corners a quad.
    const std::vector<float> floats = draws[0].VertexFloats();
    // Four corners of 8 floats make 32 floats a quad, so seven quads need at least 224. The checks
    // below index straight into the vector and depend on this.
    ASSERT_GE(floats.size(), size_t(7 * 32));
    // Float 32 is the x of the second quad. In the order of the calls it would be picture 1 at x
    // 10; 20 shows the quads were regrouped by texture.
    EXPECT_EQ(floats[32], 20.0f) << "the second picture 0 moved up to the first";
    // The colour follows x, y, u and v, hence the 4. Quad 4, corner 1 starts at 4 * 32 + 8 + 4 =
    // 140.
    const auto colorOf = [&](int quad, int corner) {
        const size_t at = size_t(quad * 32 + corner * 8 + 4);
        return std::vector<float>(floats.begin() + long(at), floats.begin() + long(at) + 4);
    };
    // Quads 2 to 4 belong to picture 1. Quad 2 is white and quad 4 tinted, so one draw carries two
    // colours.
    EXPECT_EQ(colorOf(2, 0), (std::vector<float>{1, 1, 1, 1}));
    // The low byte of a colour is red, so 0x0000FF arrives as 1, 0, 0, 1. It must be repeated at
    // all four corners, or the tint would fade across the quad.
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_EQ(colorOf(4, corner), (std::vector<float>{1, 0, 0, 1}))
            << "the blue picture, last of picture 1's draw, carries its colour at corner " << corner;
    EXPECT_EQ(draws.back().count, 6) << "the picture with its own shader comes last";
    renderer->EndBatch();
    EXPECT_EQ(graphics->GetDraws().size(), expected.size() + 1) << "nothing was left pending";
}

TEST_F(RendererPictureHostTest, PicturesDrawThroughTheRenderer) {
    // Not loaded beforehand: the first Draw has to load the picture itself, or no draw would be
    // recorded.
    TPictureIO picture(TSprite(Write("g.png", GradientPng(8, 4))), false);
    picture.SetPosition(wxPoint(5, 6));
    graphics->ClearLog();
    picture.Draw(nullptr, -1, nullptr, 1.0f, 1.0f);
    ASSERT_EQ(graphics->GetDraws().size(), 1u);
    EXPECT_EQ(graphics->GetDraws().back().shaderName, "textured.bin");
    // The corners run from top left by way of top right and bottom right to bottom left. The 8 by
    // 4 picture at (5, 6) therefore ends at (13, 10).
    EXPECT_EQ(Positions(graphics->GetDraws().back()), (std::vector<float>{5, 6, 13, 6, 13, 10, 5, 10}));
    EXPECT_EQ(Uniform(graphics->GetDraws().back(), "color"), (std::vector<float>{1, 1, 1, 1}))
        << "colour -1 is the picture's own";

    picture.DrawInRect(TRect(2, 1, 3, 2), 0x0000FF, 0.5f);
    ASSERT_EQ(graphics->GetDraws().size(), 2u);
    // The rectangle picks a piece of the picture and does not move it: the 3 by 2 piece still
    // starts at the position (5, 6) and ends at (8, 8).
    EXPECT_EQ(Positions(graphics->GetDraws().back()), (std::vector<float>{5, 6, 8, 6, 8, 8, 5, 8}));
    // Colours reach the shader premultiplied: red 1 at opacity 0.5 becomes 0.5, with 0.5 as alpha.
    EXPECT_EQ(Uniform(graphics->GetDraws().back(), "color"), (std::vector<float>{0.5f, 0, 0, 0.5f}));
}

TEST_F(RendererPictureHostTest, HitMasksAndFilteringReachTheSprite) {
    struct Case {
        const char* what;
        uint8_t alpha;
        bool transparent;
    };
    // The names double as file names, which gives each case a path and so a cache key of its own.
    // With one shared name the second case could be handed the first one's sprite.
    for (const Case& c : {Case{"opaque", 255, false}, Case{"clear", 0, true}}) {
        TPictureIO picture(TSprite(Write(std::string(c.what) + ".png", GradientPng(8, 8, c.alpha))), true);
        ASSERT_TRUE(picture.EnsureLoaded(false)) << c.what;
        // The mask must exist even for the wholly clear picture; a missing mask would make the
        // answer below mean something else.
        ASSERT_NE(picture.SpriteHandleRef()->hitMask, nullptr) << c.what;
        EXPECT_EQ(picture.IsTransparentAt(wxPoint(5, 5)), c.transparent) << c.what;
    }
    TPictureIO picture(TSprite(Write("g.png", GradientPng(8, 4))), false);
    ASSERT_TRUE(picture.EnsureLoaded(false));
    RecordingTexture* page = PageTexture(picture.SpriteHandleRef()->parts.front()->pageIndex);
    // The filter ends up on the page's texture, not in the picture, so the test watches the page.
    // Both directions are tried, as one alone could pass on the initial state.
    picture.SetLinearFilter(false);
    EXPECT_TRUE(page->nearestMin);
    picture.SetLinearFilter(true);
    EXPECT_FALSE(page->nearestMin);
}

TEST_F(RendererPictureHostTest, AFramebufferPictureShowsItsTarget) {
    std::unique_ptr<TFramebuffer> target(graphics->CreateFramebuffer());
    ASSERT_TRUE(target->Create(false, false, false, 16, 8, false));
    TPictureIO picture;
    // The picture gets a bare pointer and target remains the owner. As target is declared first,
    // it is also destroyed after the picture.
    picture.SetFromFramebuffer(target.get());
    EXPECT_EQ(picture.GetWidth(), 16);
    EXPECT_EQ(picture.GetHeight(), 8);
    ASSERT_NE(picture.SpriteHandleRef(), nullptr);
    // A sprite's pixels come either from a page texture or from a framebuffer. For this one target
    // is set and texture stays null, so code that reads the result has to look at both.
    const TShaderPictureTexture shown = GetPictureHost()->GetSpriteTexture(*picture.SpriteHandleRef());
    EXPECT_EQ(shown.target, target.get());
    EXPECT_EQ(shown.texture, nullptr);
    graphics->ClearLog();
    picture.Draw(nullptr, -1, nullptr, 1.0f, 1.0f);
    ASSERT_EQ(graphics->GetDraws().size(), 1u);
    EXPECT_EQ(graphics->GetDraws().back().textures[0],
              static_cast<RecordingFramebuffer*>(target.get())->GetColorTexture()->GetId());
    picture.ReleaseTexture();
}

TEST_F(RendererPictureHostTest, AShaderSamplerLoadsARealPicture) {
    const wxString path = Write("s.png", GradientPng(4, 4));
    RecordingShader shader(*graphics);
    ASSERT_TRUE(shader.Compile(kSampler, kPositionVertexShader, nullptr, nullptr));
    // The texture is named by file path, so the picture is loaded on the shader's behalf and
    // nothing here creates a TPictureIO.
    shader.SetTexture("a", path.ToUtf8().c_str());
    shader.BindTextures();
    ASSERT_EQ(TextureList().size(), 1u);
    // A sampler uniform holds the number of a texture unit, not a texture id. The picture bound to
    // unit 2 and the 2 in the uniform have to agree, or the shader would sample another unit.
    EXPECT_EQ(graphics->GetBoundTexture(2), PageTexture(0)->GetId());
    ASSERT_NE(shader.FindUniform("a"), nullptr);
    EXPECT_EQ(shader.FindUniform("a")->ints, std::vector<int32_t>{2});
}

TEST_F(RendererPictureHostTest, AQueuedPictureIsDecodedByAPreloaderThread) {
    TPicturePreloadQueue* queue = renderer->PictureRegistry();
    ASSERT_NE(queue, nullptr);
    ASSERT_TRUE(queue->HasThreads());
    EXPECT_TRUE(queue->IsSuspended()) << "until the game has loaded";
    TPictureIO picture(TSprite(Write("p.png", GradientPng(8, 4))), false);
    // Queued while the queue is still suspended, so the picture has to wait there and be picked up
    // once Resume lets the threads run.
    queue->Queue(&picture);
    queue->Resume();
    // The decoding runs on another thread, so the state has to be waited for. The checks after it
    // would otherwise race with the decoder.
    ASSERT_TRUE(WaitForPreloadState(picture, kPreloadDecoded));
    EXPECT_NE(picture.GetPreloader(), nullptr);
    EXPECT_EQ(picture.SpriteHandleRef(), nullptr) << "textures are the main thread's";
    // The clock handed in stands still at 0, so the result does not depend on how fast the machine
    // is. This call on the test's own thread turns the decoded pixels into a sprite.
    queue->CreateDecodedTextures(0, [] { return uint64_t(0); });
    ASSERT_NE(picture.SpriteHandleRef(), nullptr);
    EXPECT_EQ(picture.GetPreloadStateRaw(), kPreloadFinished);
    // The last pixel of the 8 by 4 gradient, 7 + 3 = 10 in blue, shows that the far corner came
    // through the thread intact.
    EXPECT_EQ(PageTexel(picture, 7, 3), (std::array<uint8_t, 4>{7, 3, 10, 255}));
    // Stops the threads' work before the local picture goes out of scope.
    queue->Suspend();
}

TEST_F(RendererPictureHostTest, AComposedFileTurningUpForgetsLoadFailures) {
    // The path is built by hand because Write would create the file, and the first load has to
    // find none.
    TPictureIO picture(TSprite(wxString::FromCStr((m_dir / "late.png").c_str())), false);
    EXPECT_FALSE(picture.EnsureLoaded(false));
    EXPECT_TRUE(picture.IsLoadFailed());
    Write("late.png", GradientPng(2, 2));
    // The file is there by now, but the remembered failure answers without a new try. This spares
    // a missing picture from being looked up again on each use.
    EXPECT_FALSE(picture.EnsureLoaded(false)) << "a failure holds";
    // The hook is a global call that is not told about this picture. It clears the failure but
    // loads nothing; the next EnsureLoaded does that.
    CallComposedFileAvailableHook();
    EXPECT_FALSE(picture.IsLoadFailed());
    EXPECT_TRUE(picture.EnsureLoaded(false));
}

TEST_F(RendererPictureHostTest, TheRendererIsTheHostOnlyWhileItLives) {
    ASSERT_NE(GetPictureHost(), nullptr);
    EXPECT_EQ(GetPictureHost()->PictureRegistry(), renderer->PictureRegistry());
    // Compared by address: the host lends the renderer's own buffer, not a copy of it.
    EXPECT_EQ(GetPictureHost()->MainPixelPool(), &renderer->SharedPictureBuffer());
    // The rest of the test runs without a renderer, so picture code has to cope with a null host.
    renderer.reset();
    EXPECT_EQ(GetPictureHost(), nullptr);
    TPictureIO picture(TSprite(Write("g.png", GradientPng(2, 2))), false);
    EXPECT_FALSE(picture.EnsureLoaded(false)) << "decoded, but no one makes a sprite";
    // A shader picture can still be made without a host; it just has no texture to give.
    EXPECT_EQ(NewShaderPicture()->GetTexture().texture, nullptr);
}

TEST(RendererPreloaderTest, AtLeastOneThreadStarts) {
    // Pairs of the number asked for and the number started. Zero and negative values are raised to
    // 1, so queued pictures always find a thread, and from 1 upwards the number is taken as it is.
    const std::pair<int32_t, size_t> cases[] = {{-2, 1}, {0, 1}, {1, 1}, {3, 3}};
    for (const auto& [asked, started] : cases) {
        ResetRenderOptions();
        // Set before the TRenderer is built, with a new recording device for each round so that
        // nothing carries over from the last one.
        SetGraphicsSubSystem(new TGraphicsSubSystemRecording);
        TRenderer renderer(false, asked, false, false, false, wxSize(64, 64));
        ASSERT_NE(renderer.PictureRegistry(), nullptr);
        EXPECT_EQ(renderer.PictureRegistry()->ThreadCount(), started) << asked;
    }
}

} // namespace
