// The graphics functions that reach the running game through its host: the
// font functions and the "font" property, displayed texts, animation
// queries, scene particle systems, the text renderer's reading of the script
// font shader, and the natives of the compiled scripts' Graphics, Font and
// ActiveAnimation classes.

#include "LuaTestSupport.h"
#include "PictureTestHost.h"
#include "RecordingGraphics.h"

#include "animation/particles/ParticleNode.h"
#include "lua/LuaGraphics.h"
#include "lua/LuaGraphicsHost.h"
#include "lua/ScriptGraphicsMembers.h"
#include "platform/tests/LogCapture.h"
#include "render/backend/TFramebuffer.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPicturePNG.h"
#include "render/renderer/RenderOptions.h"
#include "render/backend/TShaderPicture.h"
#include "render/renderer/TSpriteHandle.h"
#include "text/TCFont.h"
#include "text/TFontManager.h"
#include "text/TextHooks.h"
#include "text/tests/TestTextHost.h"

#include <filesystem>
#include <tuple>

namespace {

// The one test that draws with this font first looks whether the file exists and skips the rest of
// its checks if it does not, so a machine without the font still passes.
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The game as a host: a font manager, one displayed text, one running
// animation reached through its active object, its animation or a
// character, and one scene object with a particle system.
class FakeGame : public TLuaGraphicsHost {
public:
    TFontManager* GetFontManager() override { return &fonts; }

    // Refuses every object but shownText and then records nothing, so textDraws holds just the
    // calls that reached the displayed text.
    bool DrawTextObject(const TTesObjRef& text, const wxPoint& position, int32_t alignment) override {
        if (!(text == shownText)) return false;
        textDraws.emplace_back(position.x, position.y, alignment);
        return true;
    }

    // Fills the view only when the object is known; on false the caller's view is left as it was.
    // The picture pointer is borrowed from this object, so a test may change the picture between
    // calls and the next query sees it.
    bool FindAnimation(const TTesObjRef& object, bool activeOnly, TLuaAnimationView& out) override {
        if (!Names(object, activeOnly)) return false;
        out.picture = &picture;
        out.skeletal = skeletal;
        return true;
    }
    // Asks with activeOnly set, so the animation "flap" and the character are refused although
    // FindAnimation can resolve both.
    bool DrawAnimation(const TTesObjRef& object, float alpha, int32_t colour) override {
        if (!Names(object, true)) return false;
        animationDraws.emplace_back(alpha, colour);
        return true;
    }
    // Records the request before it looks at the object, so a start that fails appears in the
    // started list too. A null reference tells the caller that nothing was started.
    TTesObjRef InstantiateAnimation(const TTesObjRef& object, bool reverse, float size) override {
        started.emplace_back(reverse, size);
        return object == animation ? active : TTesObjRef();
    }
    // A character leads to its animation and any other object comes back unchanged, even one this
    // game does not know.
    TTesObjRef CurrentAnimationObject(const TTesObjRef& object) override {
        return object == character ? animation : object;
    }
    bool CharacterTextPosition(const TTesObjRef& object, wxPoint& out) override {
        if (!(object == character)) return false;
        out = wxPoint(50, 20);
        return true;
    }
    // A call for an object that is not the running animation is dropped without a sign, so
    // spineTime keeps its last accepted value, or -1 if there was none.
    void SetSpineTime(const TTesObjRef& object, float seconds) override {
        if (Names(object, true)) spineTime = seconds;
    }
    void SetSpineSlot(const TTesObjRef& object, const std::string& slot, const std::string& attachment) override {
        if (Names(object, true)) spineSlot = slot + "=" + attachment;
    }

    // Gives three different answers: sparks is an entity with a system, stone is an entity whose
    // node is null, and everything else is not found. The reference is -1 until
    // KeepParticlesReference has stored one, after which it is handed back on each lookup of
    // sparks.
    TLuaSceneParticles FindSceneParticles(const TTesObjRef& object) override {
        TLuaSceneParticles found;
        if (!(object == sparks) && !(object == stone)) return found;
        found.found = true;
        found.node = object == sparks ? &particles : nullptr;
        found.referenced = object == sparks && particlesReferenced;
        found.reference = found.referenced ? particlesReference : -1;
        return found;
    }
    // The object can be ignored because sparks is the one entity here with a system, so a single
    // stored reference is enough.
    void KeepParticlesReference(const TTesObjRef&, int32_t reference) override {
        particlesReferenced = true;
        particlesReference = reference;
    }

    TFontManager fonts;
    // Null until the fixture's SetUp makes the objects; the comparisons in the methods above
    // depend on them being set.
    TTesObjRef shownText, active, animation, character, sparks, stone;
    TPictureIO picture;
    bool skeletal = false;
    ParticleNode particles;
    bool particlesReferenced = false;
    int32_t particlesReference = -1;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> textDraws;
    std::vector<std::pair<float, int32_t>> animationDraws;
    std::vector<std::pair<bool, float>> started;
    float spineTime = -1;
    std::string spineSlot;

private:
    // The active object matches in both modes. With activeOnly false the animation and the
    // character match as well, which is what lets queries accept all three while drawing and
    // posing accept one.
    bool Names(const TTesObjRef& object, bool activeOnly) const {
        return object == active || (!activeOnly && (object == animation || object == character));
    }
};

// Pictures get real sprite handles, with the first part a test gives them,
// as the renderer's pictures have.
class PartsHost : public PictureTestHost {
public:
    TSpritePartHandle part;

    // Ignores the pixels and copies the current part into the new sprite, so a test must set the
    // part before the picture makes its sprite; a later change does not reach a sprite that
    // already exists.
    TSpritePtr MakeSprite(const uint8_t*, int32_t width, int32_t height, int32_t, int32_t, bool) override {
        auto sprite = std::make_shared<TSpriteHandle>();
        sprite->width = width;
        sprite->height = height;
        sprite->AddPart(part);
        return sprite;
    }
    // The use count is kept by the handle itself, so both calls are passed straight on and must
    // stay paired.
    void AddUse(TSpriteHandle& sprite) override { sprite.AddUse(); }
    void ReleaseUse(TSpriteHandle& sprite) override { sprite.ReleaseUse(); }
    void GetSpriteSize(const TSpriteHandle& sprite, int32_t& width, int32_t& height) override {
        width = sprite.width;
        height = sprite.height;
    }
    int32_t GetSpriteBytes(const TSpriteHandle& sprite) override { return sprite.byteSize; }
    // The mask arrives with its ownership. Nothing here stores it, so it is freed at once with the
    // array form of delete, and GetSpriteMask has an empty mask to give.
    void SetSpriteMask(TSpriteHandle&, uint8_t* mask, int32_t) override { delete[] mask; }
    TSpriteMask GetSpriteMask(const TSpriteHandle&) override { return {}; }
    void SetSpriteLinearFilter(TSpriteHandle&, bool) override {}
    TShaderPictureTexture GetSpriteTexture(const TSpriteHandle&) override { return {}; }
};

// Joins the Lua state with a recording back end, a picture host, a text host and the fake game.
// Tests act through a script or a native call and then read what these members recorded.
class LuaGraphicsGameTest : public LuaTest {
protected:
    // The objects are made before the loop that publishes them, since the globals hold references
    // to them. The subsystem and hosts installed here are pointers to members of this fixture,
    // which is why TearDown has to take each of them back.
    void SetUp() override {
        LuaTest::SetUp();
        graphics.SetBackBufferSize(640, 480);
        SetGraphicsSubSystem(&graphics);
        pictures.Install();
        SetLuaGraphicsHost(&game);
        game.shownText = MakeObject(root, eTexts, "greeting");
        game.active = MakeObject(root, eActiveAnimations, "active");
        game.animation = MakeObject(root, eAnimations, "flap");
        game.character = MakeObject(root, eCharacters, "Robin");
        game.sparks = MakeObject(root, eObjects, "sparks");
        game.stone = MakeObject(root, eObjects, "stone");
        // The global names are what the scripts below use; the character "Robin" is the global
        // robin. The object "other" is made here alone and is not given to the game, so it stands
        // for an object that no host function finds.
        for (const auto& [name, object] :
             {std::pair{"text", game.shownText}, std::pair{"active", game.active}, std::pair{"flap", game.animation},
              std::pair{"robin", game.character}, std::pair{"sparks", game.sparks}, std::pair{"stone", game.stone},
              std::pair{"other", MakeObject(root, eObjects, "other")}})
            SetGlobal(name, object);
    }
    void TearDown() override {
        // The state closes first: what it collects must leave the game's
        // objects alone.
        LuaTest::TearDown();
        // The host pointer refers to a member of this fixture and would dangle in the next test if
        // it stayed set.
        SetLuaGraphicsHost(nullptr);
        // The properties live outside the Lua state, so a font shader number or matrix set by one
        // test would otherwise carry over to the next.
        LuaGraphicsProperties() = TLuaGraphicsProperties();
        for (TShader* each : RuntimeShaderList())
            delete each;
        // The list holds plain pointers and the loop has just deleted what they point to, so it
        // must be emptied before anything reads it again. This happens while the graphics
        // subsystem is still set.
        RuntimeShaderList().clear();
        SetPictureHost(nullptr);
        ReleaseTextDeviceObjects();
        SetGraphicsSubSystem(nullptr);
    }

    // A bitmap font of opaque cells 10 wide and 20 high for "a" and "b".
    TTesObjRef BitmapFont(uint32_t colour) {
        // The text host supplies this picture for the font: 20 by 20 pixels of four bytes, 1600
        // bytes in all, each 255 and so white and opaque.
        text.pictureWidth = 20;
        text.pictureHeight = 20;
        text.pixels.assign(size_t(20 * 20 * 4), 255);
        TTesObjRef font = MakeObject(root, eFonts, "bitmap");
        // The rectangles are x, y, width and height, and go with the alphabet letter by letter:
        // "a" is the cell at x 0 and "b" the one at x 10.
        font.SetRects(xn::FontLetters, {TRect(0, 0, 10, 20), TRect(10, 0, 10, 20)}, kSetAlways);
        font.SetStringWx(xn::FontAlphabet, L"ab", kSetAlways);
        font.SetInt(xn::FontLetterSpacing, 0, kSetAlways);
        font.SetInt(xn::FontColor, int32_t(colour), kSetAlways);
        // Loading makes the font known to the manager but does not select it. Tests that need a
        // current font call SelectFont or assign graphics.font afterwards.
        game.fonts.LoadFonts({font});
        return font;
    }

    // Loads the font file at size 16 without selecting it. The caller must have checked that the
    // file exists.
    TTesObjRef TrueTypeFont() {
        TTesObjRef font = MakeObject(root, eFonts, "sans");
        font.SetBool(xn::FontTrueTypeFont, true, kSetAlways);
        font.SetStringWx(xn::FontTrueTypeFontPath, wxString::FromCStr(kSans), kSetAlways);
        font.SetFloat(xn::FontSize, 16, kSetAlways);
        game.fonts.LoadFonts({font});
        return font;
    }

    // The running animation's current picture: the test PNG with its part.
    void LoadAnimationPicture(const TSpritePartHandle& part) {
        // Set first, because the host's MakeSprite copies the part at the moment the sprite is
        // made.
        pictures.part = part;
        game.picture.SetPixelData(pictures.MainPixelPool());
        // The size leaves off the last byte, the zero that ends the string literal, as it is no
        // part of the PNG data.
        game.picture.LoadFromMemory(new TPicturePNG(), reinterpret_cast<const uint8_t*>(kTestPng30),
                                    sizeof kTestPng30 - 1);
    }

    // Members are destroyed from the last to the first, so the game with its fonts and picture
    // goes while the text host, the picture host and the back end still exist. Keep the game last.
    TGraphicsSubSystemRecording graphics;
    PartsHost pictures;
    TestTextHost text;
    FakeGame game;
};

} // namespace

// With nothing selected the measures are zero, the colour is white and the list of lines is empty.
// None of the calls raises an error, so scripts may run before a font is chosen.
TEST_F(LuaGraphicsGameTest, FontFunctionsWithoutAFontGiveEmptyAnswers) {
    EXPECT_EQ(Eval("graphics.fontLineHeight()"), "0");
    EXPECT_EQ(Eval("graphics.fontDimension('ab').x .. 'x' .. graphics.fontDimension('ab').y"), "0x0");
    EXPECT_EQ(Eval("table.concat({graphics.fontColor()}, ' ')"), "1.0 1.0 1.0");
    EXPECT_EQ(Eval("#graphics.performLinebreaks('a\\nb')"), "0");
    EXPECT_EQ(Run("graphics.drawFont('ab', 10, 10)"), "");
    EXPECT_TRUE(text.drawn.empty());
}

// The assignment goes to the font manager, so the effect is checked there and not by reading the
// property back. The two unusable values differ: a number leaves the current font in place, while
// an object without a font clears it.
TEST_F(LuaGraphicsGameTest, TheFontPropertySelectsKnownFontsOnly) {
    const TTesObjRef font = BitmapFont(0x336699);
    SetGlobal("font", font);
    ASSERT_EQ(Run("graphics.font = font"), "");
    ASSERT_EQ(game.fonts.GetCurrentFont(), game.fonts.FindFont(font));
    EXPECT_EQ(Eval("graphics.fontLineHeight()"), std::to_string(game.fonts.GetLineHeight()));
    EXPECT_EQ(Eval("graphics.font"), "nil") << "the property is not stored in the table";
    ASSERT_EQ(Run("graphics.font = 3"), "") << "a number is no font and is ignored";
    EXPECT_NE(game.fonts.GetCurrentFont(), nullptr);
    ASSERT_EQ(Run("graphics.font = other"), "");
    EXPECT_EQ(game.fonts.GetCurrentFont(), nullptr) << "an object without a font selects none";
}

// Expected sizes come from the manager's own measurement and not from fixed numbers, so the test
// holds the script functions to the same result without repeating the layout rules.
TEST_F(LuaGraphicsGameTest, FontFunctionsMeasureColourAndBreakWithTheCurrentFont) {
    const TTesObjRef font = BitmapFont(0x336699);
    game.fonts.SelectFont(font, false);
    wxSize size;
    game.fonts.MeasureText(L"ab", size);
    // Without this check the comparison below could pass with both sides at zero.
    ASSERT_GT(size.width, 0);
    EXPECT_EQ(Eval("graphics.fontDimension('ab').x .. 'x' .. graphics.fontDimension('ab').y"),
              std::to_string(size.width) + "x" + std::to_string(size.height));
    // FontColor keeps red in its lowest byte.
    EXPECT_TRUE(True("(function() local r, g, b = graphics.fontColor() "
                     "return math.abs(r - 0x99 / 255) < 1e-9 and math.abs(g - 0x66 / 255) < 1e-9 "
                     "and math.abs(b - 0x33 / 255) < 1e-9 end)()"));
    // Lua turns the escape into a real line break, so the text has two lines, "ab" and "b", and
    // the table has one entry for each.
    EXPECT_EQ(Eval("table.concat(graphics.performLinebreaks('ab\\nb'), '|')"), "ab|b");
}

TEST_F(LuaGraphicsGameTest, DrawFontAlignsOnX) {
    game.fonts.SelectFont(BitmapFont(0xffffff), false);
    wxSize size;
    game.fonts.MeasureText(L"ab", size);
    // The given x is the left edge for 0, the right edge for 1 and the middle for 2. For a text 20
    // wide drawn at 100, the first glyph would start at 100, 80 and 90.
    const std::vector<std::pair<int, int32_t>> cases = {{0, 100}, {1, 100 - size.width}, {2, 100 - size.width / 2}};
    for (const auto& [alignment, left] : cases) {
        // Cleared for each case so that entry 0 is the first glyph of this draw and not of an
        // earlier one.
        text.drawn.clear();
        ASSERT_EQ(Run("graphics.drawFont('ab', 100, 40, 0.5, " + std::to_string(alignment) + ")"), "");
        // One entry is recorded per glyph, so "ab" gives two, and the first holds the left edge of
        // the whole text.
        ASSERT_EQ(text.drawn.size(), 2u) << alignment;
        EXPECT_EQ(text.drawn[0].x, left) << alignment;
        EXPECT_EQ(text.drawn[0].y, 40) << alignment;
        EXPECT_FLOAT_EQ(text.drawn[0].alpha, 0.5f) << alignment;
    }
    text.drawn.clear();
    ASSERT_EQ(Run("graphics.drawFont('', 100, 40)"), "");
    EXPECT_TRUE(text.drawn.empty());
}

// The calls cover a known text without a position, one with all arguments, and an object that is
// not a displayed text, which raises no error.
TEST_F(LuaGraphicsGameTest, DrawTextObjectPassesPositionAndAlignment) {
    ASSERT_EQ(Run("graphics.drawTextObject(text); graphics.drawTextObject(text, 10, 20, 2);"
                  "graphics.drawTextObject(other, 1, 2)"),
              "");
    using Draw = std::tuple<int32_t, int32_t, int32_t>;
    // Position and alignment left out by the script reach the host as -1. The call for the other
    // object is missing from the list because the fake game refused it.
    EXPECT_EQ(game.textDraws, (std::vector<Draw>{{-1, -1, -1}, {10, 20, 2}}));
    // A string in place of an object is a script error, unlike an object that is merely not a
    // text.
    EXPECT_NE(Run("graphics.drawTextObject('text')"), "");
}

// Runs each query through the active object, the animation and the character, which must all lead
// to the same picture.
TEST_F(LuaGraphicsGameTest, AnimationQueriesResolveTheirObject) {
    // The part covers x 2 to 28 and y 3 to 20 of the 30 by 30 picture, so the inner size below is
    // 26 by 17 at 2,3 while the animation size stays 30x30.
    LoadAnimationPicture(TSpritePartHandle{.srcX = 2, .srcY = 3, .srcRight = 28, .srcBottom = 20});
    game.picture.SetPath(TUtf8String::FromCStr("pictures/wing.png"));
    game.picture.position = wxPoint(7, 8);
    for (const char* object : {"active", "flap", "robin"}) {
        const std::string call = std::string("(") + object + ")";
        EXPECT_EQ(Eval("graphics.getCurrentSprite" + call), "pictures/wing.png") << object;
        // The length operator gives 17 because "pictures/wing.png" has 17 characters.
        EXPECT_EQ(Eval("#graphics.getCurrentSpritePath" + call), "17") << object;
        EXPECT_EQ(Eval("graphics.getSprite" + call + ".position.x .. ',' .. graphics.getSprite" + call +
                       ".position.y"),
                  "7,8")
            << object;
        EXPECT_EQ(Eval("graphics.getAnimationSize" + call + ".x .. 'x' .. graphics.getAnimationSize" + call + ".y"),
                  "30x30")
            << object;
        EXPECT_EQ(Eval("(function() local r = graphics.getAnimationInnerSize" + call +
                       " return r.x .. ',' .. r.y .. ',' .. r.width .. ',' .. r.height end)()"),
                  "2,3,26,17")
            << object;
    }
    // The select call counts the returned values, so 0 means that the query returned nothing at
    // all, which is different from returning one nil.
    for (const char* query : {"getSprite", "getCurrentSprite", "getAnimationSize", "getAnimationInnerSize"})
        EXPECT_EQ(Eval(std::string("select('#', graphics.") + query + "(other))"), "0") << query;
    EXPECT_NE(Run("graphics.getSprite(nil)"), "");
}

// For a character the animation query answers with another object, flap; an object that is no
// character is its own answer. The text position has no such fallback and returns no value.
TEST_F(LuaGraphicsGameTest, CharactersAnswerWithTheirAnimationAndTextAnchor) {
    EXPECT_TRUE(True("graphics.getCurrentAnimation(robin) == flap"));
    EXPECT_TRUE(True("graphics.getCurrentAnimation(other) == other"));
    EXPECT_EQ(Eval("graphics.getCharacterTextPosition(robin).x .. ',' .. graphics.getCharacterTextPosition(robin).y"),
              "50,20");
    EXPECT_EQ(Eval("select('#', graphics.getCharacterTextPosition(other))"), "0");
}

TEST_F(LuaGraphicsGameTest, AnimationsDrawStartAndPoseOrLogWhatIsMissing) {
    LogCapture log;
    // Left out, alpha becomes 1 and the colour 16777215, which is 0xffffff. The third call names
    // an animation that is not running, so it ends in the log and not in a script error.
    ASSERT_EQ(Run("graphics.drawAnimation(active, 0.5, 255); graphics.drawAnimation(active);"
                  "graphics.drawAnimation(flap)"),
              "");
    EXPECT_EQ(game.animationDraws, (std::vector<std::pair<float, int32_t>>{{0.5f, 255}, {1.0f, 16777215}}));
    EXPECT_NE(log.Text().find("graphics_drawAnimation: Animation (9,"), std::string::npos) << log.Text();
    // The argument 1 asks for reverse and 50 is the size. The next call gives neither and so
    // passes false and 100, and its failure still shows in the started list because the fake
    // records before it checks.
    EXPECT_TRUE(True("graphics.instantiateAnimation(flap, 1, 50) == active"));
    EXPECT_EQ(Eval("select('#', graphics.instantiateAnimation(other))"), "0");
    EXPECT_EQ(game.started, (std::vector<std::pair<bool, float>>{{true, 50.0f}, {false, 100.0f}}));
    EXPECT_NE(log.Text().find("Can't start animation (6,"), std::string::npos) << log.Text();
    // The last call has a different object and time, so a value of 1.5 afterwards shows that flap
    // did not reach the running animation's pose.
    ASSERT_EQ(Run("graphics.setSpineTime(active, 1.5); graphics.setSpineSlot(active, 'hat', 'red');"
                  "graphics.setSpineTime(flap, 9)"),
              "");
    EXPECT_FLOAT_EQ(game.spineTime, 1.5f);
    EXPECT_EQ(game.spineSlot, "hat=red");
    EXPECT_NE(Run("graphics.setSpineTime(active)"), "");
}

// The entity owns the system: the userdata scripts get for it is the same
// every time, and neither collecting it nor closing the state deletes the
// system (FakeGame holds it as a plain member).
TEST_F(LuaGraphicsGameTest, SceneParticlesAreOneBorrowedUserdata) {
    // The first lookup finds no reference, so the library makes the userdata and hands its
    // reference to the game; the second gets that reference back. Comparing with rawequal leaves
    // out any equality metamethod, so it proves one identical userdata.
    EXPECT_TRUE(True("rawequal(graphics.getParticles(sparks), graphics.getParticles(sparks))"));
    EXPECT_TRUE(game.particlesReferenced);
    EXPECT_EQ(Eval("type(graphics.getParticles(sparks).update)"), "function");
    EXPECT_EQ(Eval("select('#', graphics.getParticles(stone))"), "0") << "no particle system";
    EXPECT_EQ(Eval("select('#', graphics.getParticles(other))"), "0") << "no entity";
    // A system made by the script itself is dropped and collected here, and the run must finish
    // without an error.
    ASSERT_EQ(Run("local mine = particleSystem:new({}) mine = nil collectgarbage()"), "");
}

TEST_F(LuaGraphicsGameTest, TheTextRendererReadsTheScriptFontShaderAndTextMatrix) {
    auto* shader = static_cast<RecordingShader*>(graphics.CreateShader());
    ASSERT_TRUE(shader->Compile("uniform sampler2D texel; void main() { gl_FragColor = vec4(1.0); }",
                                "attribute vec2 position; attribute vec2 uv; uniform mat4 mvp_mat; "
                                "void main() { gl_Position = mvp_mat * vec4(position, 0.0, 1.0); }",
                                nullptr, nullptr));
    // Scripts count the shaders in this list from 1, so this one is number 1. From here on
    // TearDown deletes it.
    RuntimeShaderList().push_back(shader);
    // Checks that the hook is installed before the next lines call it.
    ASSERT_TRUE(TextHooks().fontShader);
    // A shader in the list is not used until a script selects it by number.
    EXPECT_EQ(TextHooks().fontShader(), nullptr);
    ASSERT_EQ(Run("graphics.fontShader = 1; graphics.textMatrix = {1, 0, 0, 0, 1, 0, 0, 0, 1}"), "");
    EXPECT_EQ(TextHooks().fontShader(), shader);
    EXPECT_EQ(TextHooks().textMatrixSize(), 9);
    ASSERT_EQ(Run("graphics.fontShader = 2"), "");
    EXPECT_EQ(TextHooks().fontShader(), nullptr) << "a number past the list names no shader";
    // The checks above need no font file and have already run; the skip leaves out only the glyph
    // indices.
    if (!std::filesystem::exists(kSans)) GTEST_SKIP() << "DejaVu Sans is not installed";
    game.fonts.SelectFont(TrueTypeFont(), false);
    // The characters are a, space, b, tab and c with indices 0 to 4. Space and tab draw no glyph,
    // so 0, 2 and 4 remain, and drawing replaces the 7 that the script had put in the list.
    ASSERT_EQ(Run("graphics.fontShader = 1; graphics.fontShaderIndizes = {7}; graphics.drawFont('a b\\tc', 0, 0)"), "");
    EXPECT_EQ(LuaGraphicsProperties().fontShaderIndizes, (std::vector<int32_t>{0, 2, 4}))
        << "one entry per drawn glyph: the index of its character";
}

// The native functions take the font object itself, and one without a loaded font gives zero
// sizes. Loading alone leaves Current null; it changes with SelectFont.
TEST_F(LuaGraphicsGameTest, CompiledFontMembersFindTheirFontByObject) {
    const TTesObjRef font = BitmapFont(0xffffff);
    EXPECT_TRUE(ScriptFont::Current().IsNull());
    game.fonts.SelectFont(font, false);
    EXPECT_TRUE(ScriptFont::Current() == font);
    EXPECT_EQ(ScriptFont::LineHeight(font), game.fonts.GetLineHeight());
    EXPECT_EQ(ScriptFont::LineHeight(game.stone), 0);
    wxSize size;
    game.fonts.MeasureText(L"ab", size);
    EXPECT_EQ(ScriptFont::Dimension(font, "ab"), wxPoint(size.width, size.height));
    EXPECT_EQ(ScriptFont::Dimension(game.stone, "ab"), wxPoint(0, 0));
    ScriptFont::Draw(font, "ab", wxPoint(30, 40), 1.0f);
    ScriptFont::Draw(game.stone, "ab", wxPoint(0, 0), 1.0f);
    // Both glyphs come from the first draw: the call with the stone object, which has no font,
    // added nothing and did not fail.
    ASSERT_EQ(text.drawn.size(), 2u);
    EXPECT_EQ(text.drawn[0].x, 30) << "aligned left";
}

// A running animation whose picture has no sprite yet and an object without an animation both give
// an all-zero rectangle, so callers need no separate check before they ask.
TEST_F(LuaGraphicsGameTest, CompiledActiveAnimationsGiveTheirInnerSize) {
    EXPECT_EQ(ScriptActiveAnimation::GetInnerSize(game.active), TRect(0, 0, 0, 0)) << "a picture without a sprite";
    LoadAnimationPicture(TSpritePartHandle{.srcX = 1, .srcY = 1, .srcRight = 11, .srcBottom = 6});
    // The part's right and bottom are edges, not sizes: 11 - 1 gives the width 10 and 6 - 1 the
    // height 5.
    EXPECT_EQ(ScriptActiveAnimation::GetInnerSize(game.active), TRect(1, 1, 10, 5));
    EXPECT_EQ(ScriptActiveAnimation::GetInnerSize(game.stone), TRect(0, 0, 0, 0));
}

TEST_F(LuaGraphicsGameTest, CompiledGraphicsMembersShareTheLibrarysState) {
    auto* shader = static_cast<RecordingShader*>(graphics.CreateShader());
    ASSERT_TRUE(shader->Compile("uniform int n; uniform float f; uniform vec4 v; uniform mat3 m; "
                                "uniform sampler2D picture; void main() { gl_FragColor = v * f; }",
                                "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }", nullptr,
                                nullptr));
    RuntimeShaderList().push_back(shader);
    // The C++ argument types choose the kind of uniform: an int, a float, four floats for a vec4,
    // and nine floats for the mat3 below.
    ScriptGraphics::ShaderUniform(1, "n", 3);
    ScriptGraphics::ShaderUniform(1, "f", 1.5f);
    ScriptGraphics::ShaderUniform(1, "v", 1.0f, 2.0f, 3.0f, 4.0f);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ScriptGraphics::ShaderUniformMatrix3(1, "m", identity);
    // The list has one shader, so number 2 is ignored, and f must still be 1.5 afterwards.
    ScriptGraphics::ShaderUniform(2, "f", 9.0f);
    ASSERT_NE(shader->FindUniform("n"), nullptr);
    EXPECT_EQ(shader->FindUniform("n")->ints, std::vector<int32_t>{3});
    EXPECT_EQ(shader->FindUniform("f")->floats, std::vector<float>{1.5f});
    EXPECT_EQ(shader->FindUniform("v")->kind, TUniformKind::Vec4);
    EXPECT_EQ(shader->FindUniform("m")->kind, TUniformKind::Mat3);
    EXPECT_EQ(ScriptGraphics::ShaderAttrib(1, "p"), shader->GetAttribLocation("p"));
    // An attribute that the shader lacks gives -1, while a shader number that does not exist gives
    // 0 on the next line.
    EXPECT_EQ(ScriptGraphics::ShaderAttrib(1, "q"), -1);
    EXPECT_EQ(ScriptGraphics::ShaderAttrib(2, "p"), 0);

    // Native calls and scripts use the same properties, so each side must see what the other
    // wrote. The number 4 is stored as given, although the list holds one shader; it is not
    // checked on assignment.
    ScriptGraphics::SetFontShader(1);
    EXPECT_EQ(LuaGraphicsProperties().fontShader, 1);
    ASSERT_EQ(Run("graphics.fontShader = 4"), "");
    EXPECT_EQ(ScriptGraphics::GetFontShader(), 4);
    ScriptGraphics::SetFontIndizes({3, 1});
    EXPECT_EQ(LuaGraphicsProperties().fontShaderIndizes, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(ScriptGraphics::GetFontIndizes(), (std::vector<int32_t>{3, 1}));
}

TEST_F(LuaGraphicsGameTest, CompiledBuffersAndTargetsAreSizeCheckedAndOwned) {
    LogCapture log;
    // Zero, negative and far too large sizes are all turned down with a null result and a log
    // entry, where the script functions raise an error.
    for (const auto& [width, height] : {std::pair{0, 8}, std::pair{8, -1}, std::pair{100000000, 4}})
        EXPECT_EQ(ScriptGraphics::CreateFramebuffer(width, height), nullptr) << width << 'x' << height;
    EXPECT_EQ(ScriptGraphics::CreateBuffer(false, -1), nullptr);
    EXPECT_NE(log.Text().find("refused"), std::string::npos);
    or_Framebuffer* target = ScriptGraphics::CreateFramebuffer(16, 8);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->Get(), nullptr);
    EXPECT_EQ(target->Get()->GetWidth(), 16);
    or_Buffer* indices = ScriptGraphics::CreateIndexBuffer(false, 24);
    ASSERT_NE(indices, nullptr);
    EXPECT_TRUE(indices->Get()->IsIndexBuffer());
    // Creation hands the caller one reference and this adds a second, so two releases are needed
    // before the buffer goes. The pointer must not be used after the last one.
    indices->AddRef();
    indices->Release();
    indices->Release();
    target->Release();
}

TEST_F(LuaGraphicsGameTest, CompiledSetupOffsetsIgnoresAttributesOutOfRange) {
    // 3 is a usable attribute index; 17 and -1 lie outside the range and must leave no trace in
    // the recorded arrays.
    const std::vector<std::pair<int32_t, bool>> cases = {{3, true}, {17, false}, {-1, false}};
    for (const auto& [index, set] : cases) {
        // A plain copy for the lambda below, since a structured binding cannot be captured in
        // every C++ standard.
        const int32_t attribute = index;
        ScriptGraphics::SetupOffsets(attribute, 2, 8, 4);
        // The vertex arrays are recorded together with a draw, so without this call there would be
        // nothing to inspect.
        ScriptGraphics::DrawIndexed(0, 3);
        ASSERT_FALSE(graphics.GetDraws().empty());
        const std::vector<TVertexAttribute>& arrays = graphics.GetDraws().back().arrays;
        const bool found = std::any_of(arrays.begin(), arrays.end(),
                                       [&](const TVertexAttribute& a) { return a.index == attribute; });
        EXPECT_EQ(found, set) << attribute;
    }
}
