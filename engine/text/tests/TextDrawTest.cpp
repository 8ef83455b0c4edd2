// Layout and drawing of TrueType text on the recording back end: quads and
// their flags, passes and draw calls, colour stretches, effect chunks, the
// staging windows of long texts and char buffers, texts kept for a run.

#include "TextTestSupport.h"

#include "text/FXTag.h"
#include "text/GLCharBuffer.h"
#include "text/TextDrawInspection.h"
#include "text/TextRun.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace texttest;

namespace {

// Runs the real layout and drawing code on a back end that records calls, so the tests compare
// indices, vertices and uniforms and no pixels.
class TextDraw : public RecordingFixture {
protected:
    std::vector<RecordedDraw> Draws() const { return graphics.GetDraws(); }
    // Throws if the draw set no such uniform, so a wrong shader path fails the test at once.
    static std::vector<float> Colour(const RecordedDraw& draw) { return draw.uniforms.at("color").floats; }
    // The calls from the one that starts with start on.
    std::vector<std::string> CallsFrom(size_t first) const {
        const auto& calls = graphics.GetCalls();
        return std::vector<std::string>(calls.begin() + std::ptrdiff_t(first), calls.end());
    }
};

} // namespace

// Positions are relative to the text's origin, so the 10 and 20 passed in do not appear in them. A
// quad has four x, y corners, eight floats, which makes quads[8] the left edge of the second drawn
// glyph. Its pen has passed the advances of 'a' and the space, each with one pixel of letter
// spacing, although the space has no quad.
TEST_F(TextDraw, ASpaceTakesItsAdvanceButGetsNoQuad) {
    auto font = LoadFont(kSans, 20);
    font->letterSpacing = 1;
    font->RenderString(10, 20, "a b", 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(LastTextDrawnFlags(), (std::vector<uint8_t>{1, 0, 1}));
    const std::vector<float> quads = LastTextQuadPositions();
    ASSERT_EQ(quads.size(), 16u);
    const float pen = float(font->GetGlyph('a').advance + 1 + font->GetGlyph(' ').advance + 1);
    EXPECT_FLOAT_EQ(quads[8], pen + float(font->GetGlyph('b').bearingX));
    ASSERT_EQ(Draws().size(), 1u);
    // Two quads of two triangles each, six indices a quad.
    EXPECT_EQ(Draws()[0].count, 12);
    EXPECT_EQ(Draws()[0].shaderName, "outline.bin");
    // Blending for premultiplied colours: the source is added as it is, because its alpha has
    // already been multiplied in.
    EXPECT_EQ(Draws()[0].blend,
              (std::array<int32_t, 4>{kBlendOne, kBlendOneMinusSrcAlpha, kBlendOne, kBlendOneMinusSrcAlpha}));
    EXPECT_TRUE(graphics.GetErrors().empty()) << graphics.GetErrors().front();
}

TEST_F(TextDraw, LineBreaksMoveThePenUnlessSingleLine) {
    auto font = LoadFont(kSans, 20);
    font->RenderString(0, 0, "a\nb", 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
    std::vector<float> quads = LastTextQuadPositions();
    EXPECT_FLOAT_EQ(quads[8] - float(font->GetGlyph('b').bearingX), 0.0f);
    // A glyph's top is its baseline minus bearingY. The second baseline lies one line height
    // lower, so the distance of the tops also contains the difference of the two bearings.
    EXPECT_FLOAT_EQ(quads[9] - quads[1], float(font->GetLineHeight() + font->GetGlyph('a').bearingY -
                                               font->GetGlyph('b').bearingY));
    font->RenderString(0, 0, "a\nb", 1.0f, nullptr, true, nullptr, nullptr, 0, nullptr);
    quads = LastTextQuadPositions();
    EXPECT_EQ(LastTextDrawnFlags().size(), 2u) << "neither break has a flag";
    // In single-line mode the break neither moves the pen down nor adds an advance: 'b' starts
    // straight after 'a'.
    EXPECT_FLOAT_EQ(quads[8] - float(font->GetGlyph('b').bearingX), float(font->GetGlyph('a').advance));
}

TEST_F(TextDraw, ScaleTwoDoublesAdvancesBearingsSizesAndTheShadowOffset) {
    auto font = LoadFont(kSans, 20, false, 0, true);
    font->RenderString(0, 0, "Ab", 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
    const std::vector<float> one = LastTextQuadPositions();
    font->RenderString(0, 0, "Ab", 2.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
    const std::vector<float> two = LastTextQuadPositions();
    // Positions start from the text's origin, so scaling must double each coordinate exactly.
    // Glyphs loaded anew at twice the size would round differently.
    for (size_t i = 0; i < one.size(); ++i)
        EXPECT_FLOAT_EQ(two[i], 2 * one[i]) << i;
}

TEST_F(TextDraw, AShadowIsDrawnFirstInItsOwnColourAtItsOffset) {
    auto font = LoadFont(kSans, 20, false, 0, true);
    font->opacity = 0.5f;
    font->RenderString(0, 0, "A", 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
    ASSERT_EQ(Draws().size(), 2u);
    // The shadow's own alpha 0x80 is multiplied by the font's opacity: 0.5 * 128 / 255, about
    // 0.251. Its black stays 0 when premultiplied.
    const float alpha = 0.5f * float(0x80) / 255.0f;
    EXPECT_EQ(Colour(Draws()[0]), (std::vector<float>{0, 0, 0, alpha}));
    const std::vector<float> shadow = Draws()[0].VertexFloats();
    const std::vector<float> main = Draws()[1].VertexFloats();
    // Drawn first so that the letter covers it, and moved by 2 to the right and 3 down.
    EXPECT_FLOAT_EQ(shadow[0] - main[0], 2.0f);
    EXPECT_FLOAT_EQ(shadow[1] - main[1], 3.0f);
    EXPECT_EQ(Colour(Draws()[1]), (std::vector<float>{0.5f, 0, 0, 0.5f})) << "red 0xff premultiplied by 0.5";
}

TEST_F(TextDraw, AColourRegionOnTheMiddleLettersDrawsThreeStretches) {
    auto font = LoadFont(kSans, 20);
    // The end index is exclusive: 1 to 3 covers 'b' and 'c'. At six indices a letter the stretches
    // start at 0, 6 and 18, and the font's own colour returns after the region.
    const std::vector<region> regions = {{1, 3, 0x00ff00, -1, nullptr}};
    font->RenderString(0, 0, "abcd", 1.0f, nullptr, true, nullptr, &regions, 0, nullptr);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].first, 0);
    EXPECT_EQ(draws[0].count, 6);
    EXPECT_EQ(draws[1].first, 6);
    EXPECT_EQ(draws[1].count, 12);
    EXPECT_EQ(draws[2].first, 18);
    EXPECT_EQ(Colour(draws[0]), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(Colour(draws[1]), (std::vector<float>{0, 1, 0, 1}));
    EXPECT_EQ(Colour(draws[2]), (std::vector<float>{1, 0, 0, 1}));
}

// The effect shader takes 40 groups in one draw. Letter n uses slot n modulo 40, so the slots have
// to be filled again before the remaining five letters are drawn.
TEST_F(TextDraw, FortyFiveEffectGroupsAreDrawnInTwoChunksWithGroupFortyInSlotZero) {
    auto font = LoadFont(kSans, 20);
    const std::string text(45, 'x');
    TransitionTag letters;
    letters.startIndex = 0;
    letters.endIndex = 45;
    letters.coveredText = wxString::FromCStr(text.c_str());
    letters.Parse({L"t", L"lw", L"d=0.5"});
    letters.Advance(100);
    ColorTag marker;
    marker.startIndex = 40;
    marker.endIndex = 41;
    marker.Parse({L"#00ff00"});
    // The second region lies inside the first and marks letter 40 alone, so its green can be told
    // apart from the other groups in the recorded uniforms.
    std::vector<region> regions = {{0, 45, -1, -1, nullptr}, {40, 41, -1, -1, nullptr}};
    letters.Apply(regions[0]);
    marker.Apply(regions[1]);
    // Remembers where the log stands, so that calls made before this text are left out of the
    // search.
    const size_t before = graphics.GetCalls().size();
    font->RenderString(0, 0, text, 1.0f, nullptr, true, nullptr, &regions, 0, nullptr);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].shaderName, "textfx.bin");
    EXPECT_EQ(draws[0].count, 40 * 6);
    EXPECT_EQ(draws[1].first, 40 * 6);
    EXPECT_EQ(draws[1].count, 5 * 6);
    // The slot of quad 40 in the vertices, and the colour written to slot 0
    // before the second chunk.
    const std::vector<float> vertices = draws[1].VertexFloats();
    // A vertex has five floats, the last being the slot. Quad 40 starts at float 40 * 4 * 5 = 800,
    // and its slot at 804 is 0 again, while quad 39 still has slot 39.
    EXPECT_EQ(vertices[size_t(40) * 4 * 5 + 4], 0.0f);
    EXPECT_EQ(vertices[size_t(39) * 4 * 5 + 4], 39.0f);
    const std::vector<std::string> calls = CallsFrom(before);
    // rfind with position 0 matches only at the start of the string, which makes it a prefix test.
    const auto firstDraw = std::find_if(
        calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("IndexedTriangles", 0) == 0; });
    ASSERT_NE(firstDraw, calls.end());
    EXPECT_NE(std::find(firstDraw, calls.end(), "Uniform effects[1] 0 1 0 1"), calls.end())
        << "group 40's colour (green) in slot 0";
    // The search stops at the first draw and returns that end when nothing was found. Green must
    // not be in slot 0 earlier, or letter 0 would be drawn with the colour of letter 40.
    EXPECT_EQ(std::find(calls.begin(), firstDraw, "Uniform effects[1] 0 1 0 1"), firstDraw);
}

TEST_F(TextDraw, ATextLongerThanTheStagingAreaGoesUpInWindows) {
    auto font = LoadFont(kSans, 8);
    const std::string text(15000, 'x');
    font->RenderString(0, 0, text, 1.0f, nullptr, true, nullptr, nullptr, 0, nullptr);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    // A quad takes four vertices of 16 bytes, so the first window holds 14062 * 64 = 899968 bytes.
    // The remaining 938 letters go into a second upload, whose indices count from 0 again.
    EXPECT_EQ(draws[0].count, 14062 * 6);
    EXPECT_EQ(draws[1].first, 0);
    EXPECT_EQ(draws[1].count, (15000 - 14062) * 6);
    EXPECT_EQ(draws[1].vertices.size(), size_t(15000 - 14062) * 4 * 16);
    EXPECT_TRUE(graphics.GetErrors().empty()) << graphics.GetErrors().front();
}

TEST_F(TextDraw, AFilledCharBufferSkipsLayoutAndUploadAndDrawsAtTheNewOrigin) {
    auto font = LoadFont(kSans, 20);
    GLCharBuffer buffer;
    font->RenderString(5, 5, "Hi", 1.0f, &buffer, false, nullptr, nullptr, 0, nullptr);
    // The count is eight for each quad, not the number of indices, which is 12 for the same two
    // letters.
    EXPECT_EQ(buffer.count, 16);
    // The cast holds because the fixture's recording back end made the buffer.
    auto* stored = static_cast<RecordingBuffer*>(buffer.buffer.get());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetUploadCount(), 1);
    // The different wording shows that a filled buffer wins over the text passed in: nothing is
    // laid out or uploaded again.
    font->RenderString(50, 60, "ignored", 1.0f, &buffer, false, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(stored->GetUploadCount(), 1);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].count, 12);
    EXPECT_EQ(draws[1].vertexBuffer, stored->GetId());
    // The vertices are the same although the origin moved, so the origin is not part of them and
    // one buffer can serve any position.
    EXPECT_EQ(draws[0].vertices, draws[1].vertices);
}

TEST_F(TextDraw, LcdTextSnapsToWholePixels) {
    auto font = std::make_unique<TFreetypeFont>();
    // The LCD settings are made before Load, as in the other LCD tests here.
    font->lcdMode = true;
    font->lcdBackground = 0xffffff;
    ASSERT_TRUE(font->Load(wxString::FromCStr(kSans), 0xff000000u, false, 0, false, 16, 0, wxPoint(), 0));
    font->RenderString(10.7f, 4.2f, "x", 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].shaderName, "text.bin");
    // The fraction is cut off and not rounded: 10.7 becomes 10. LCD glyphs carry coverage for each
    // colour stripe, and a shift by part of a pixel would blur them.
    EXPECT_EQ(Draws()[0].uniforms.at("offset").floats[0], 10.0f);
    EXPECT_EQ(Draws()[0].uniforms.at("bg").floats, (std::vector<float>{1, 1, 1, 1}));
}

TEST_F(TextDraw, NothingIsDrawnForEmptyOrBlankTexts) {
    auto font = LoadFont(kSans, 20);
    // Covers no characters, characters without quads and a lone break. The font below was never
    // loaded, and drawing with it must do nothing as well.
    for (const char* text : {"", "   ", "\n"})
        font->RenderString(0, 0, text, 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
    EXPECT_TRUE(Draws().empty());
    TFreetypeFont unloaded;
    unloaded.RenderString(0, 0, "abc", 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
    EXPECT_TRUE(Draws().empty());
}

TEST_F(TextDraw, ALostAtlasIsMadeAgainAndItsGlyphsRasterisedAgain) {
    auto font = LoadFont(kSans, 20);
    font->RenderString(0, 0, "ab", 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
    // Throws away only the texture; the font keeps its glyph records. The next draw has to notice
    // that, make a new texture and fill it, and the count of 2 shows that no glyph was entered
    // twice.
    font->GetAtlas().Destroy();
    font->RenderString(0, 0, "ab", 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(font->GetAtlas().GetTexture(), nullptr);
    EXPECT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[1].textures[0], static_cast<RecordingTexture*>(font->GetAtlas().GetTexture())->GetId());
    EXPECT_EQ(font->GlyphCount(), 2u);
}

// A font that outlives its renderer (one program, two renderers one after
// the other) keeps the face cache and so the shared vertex ring; the ring's
// buffers must not outlive the back end they were made on.
TEST_F(TextDraw, TextDrawnOnAReplacedBackEndUsesBuffersOfTheNewOne) {
    // The first font is loaded with no back end set, so it holds no device objects of either one.
    SetGraphicsSubSystem(nullptr);
    auto kept = LoadFont(kSans, 20); // holds the font file, and so the ring, throughout
    auto former = std::make_unique<TGraphicsSubSystemRecording>();
    former->SetBackBufferSize(640, 480);
    SetGraphicsSubSystem(former.get());
    auto drawn = LoadFont(kSans, 20);
    drawn->RenderString(0, 0, "ab", 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
    ASSERT_EQ(former->GetDraws().size(), 1u);
    drawn.reset();
    // The new back end is set before the old one is destroyed, so the global pointer does not
    // refer to a dead object in between. The font drawn on the old one has already gone.
    SetGraphicsSubSystem(&graphics);
    former.reset();
    auto font = LoadFont(kSans, 20);
    font->RenderString(0, 0, "cd", 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_TRUE(graphics.GetErrors().empty()) << graphics.GetErrors().front();
}

TEST_F(TextDraw, KeptTextsDrawOncePerStyleInTheOrderTheStylesFirstCame) {
    auto font = std::make_unique<TFreetypeFont>();
    font->lcdMode = true;
    font->lcdBackground = 0xffffff;
    ASSERT_TRUE(font->Load(wxString::FromCStr(kSans), 0xff000000u, false, 0, false, 16, 0, wxPoint(), 0));
    const uint32_t colours[] = {0x0000ff, 0x00ff00, 0x0000ff, 0x00ff00, 0x0000ff};
    // Each colour is drawn once outside a run to get the uniform it produces. The kept texts are
    // compared with these values, and the log is cleared so that their draws count from 0.
    std::vector<std::vector<float>> alone;
    for (uint32_t colour : {colours[0], colours[1]}) {
        font->colour = colour;
        font->RenderString(10, 0, "ab", 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
        alone.push_back(Colour(Draws().back()));
    }
    graphics.ClearLog();
    {
        // The texts are collected while this scope is open and drawn when it closes, so the draws
        // are checked after the brace.
        TextRunScope run;
        for (size_t i = 0; i < std::size(colours); ++i) {
            font->colour = colours[i];
            font->RenderString(10, 20 * float(i), "ab", 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
        }
    }
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Colour(Draws()[0]), alone[0]) << "the colour that came first";
    EXPECT_EQ(Colour(Draws()[1]), alone[1]);
    // The three texts of the first colour, two quads of four (x, y, u, v)
    // vertices each, where their own origins put them.
    const std::vector<float> first = Draws()[0].VertexFloats();
    ASSERT_GE(first.size(), 3 * 32u);
    // Texts 0, 2 and 4 share the first colour and lie at y 0, 40 and 80. A text takes 2 * 4 * 4 =
    // 32 floats with y at index 1, so the tops differ from the first by 40 and 80. Texts sharing
    // one draw need their origins in the vertices.
    for (size_t text = 1; text < 3; ++text)
        EXPECT_FLOAT_EQ(first[text * 32 + 1] - first[1], 40.0f * float(text)) << "text " << text;
}

TEST_F(TextDraw, ABackedLcdLineIsOneDrawThatItsCharBufferRepeatsWithoutUpload) {
    auto font = std::make_unique<TFreetypeFont>();
    font->lcdMode = true;
    ASSERT_TRUE(font->Load(wxString::FromCStr(kSans), 0xffffffu, false, 0, false, 16, 0, wxPoint(), 0));
    GLCharBuffer buffer;
    // The lowest byte of a colour is red, so 0x0000ff arrives in the shader as 1, 0, 0 with full
    // alpha.
    const TTextBacking backing{2, 3, 40, 20, 0x0000ff};
    ASSERT_TRUE(font->RenderStringOnBacking(4, 4, "Hi", backing, &buffer));
    EXPECT_EQ(buffer.count, 24); // the backing and two glyphs
    auto* stored = static_cast<RecordingBuffer*>(buffer.buffer.get());
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(font->RenderStringOnBacking(4, 4, "Hi", backing, &buffer));
    EXPECT_EQ(stored->GetUploadCount(), 1);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    for (const auto& draw : draws) {
        EXPECT_EQ(draw.shaderName, "text.bin");
        // Three quads in a single draw: the backing rectangle and two glyphs, six indices each.
        // The second call repeats it from the buffer, and the upload count stays at 1.
        EXPECT_EQ(draw.count, 18);
        EXPECT_EQ(draw.uniforms.at("backing").floats, (std::vector<float>{1, 0, 0, 1}));
    }
}

// A backed line needs an LCD font without a shadow and at least one visible glyph. Each refusal
// returns false, draws nothing and leaves the buffer empty, so the buffer is not taken for a
// filled one later.
TEST_F(TextDraw, ABackedLineIsRefusedWithoutDrawingWhereTheFontCannotTakeIt) {
    const TTextBacking backing{0, 0, 30, 20, 0};
    auto plain = LoadFont(kSans, 16);
    auto shadowed = std::make_unique<TFreetypeFont>();
    shadowed->lcdMode = true;
    ASSERT_TRUE(shadowed->Load(wxString::FromCStr(kSans), 0xffffffu, false, 0, true, 16, 0, wxPoint(2, 2), 0));
    auto lcd = std::make_unique<TFreetypeFont>();
    lcd->lcdMode = true;
    ASSERT_TRUE(lcd->Load(wxString::FromCStr(kSans), 0xffffffu, false, 0, false, 16, 0, wxPoint(), 0));
    GLCharBuffer buffer;
    EXPECT_FALSE(plain->RenderStringOnBacking(0, 0, "Hi", backing, &buffer));
    EXPECT_FALSE(shadowed->RenderStringOnBacking(0, 0, "Hi", backing, &buffer));
    for (const char* text : {"", "   "})
        EXPECT_FALSE(lcd->RenderStringOnBacking(0, 0, text, backing, &buffer)) << '"' << text << '"';
    EXPECT_EQ(buffer.count, 0);
    EXPECT_TRUE(Draws().empty());
}
