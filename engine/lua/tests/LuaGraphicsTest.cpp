/*
 * Runs short Lua snippets against the script graphics library and compares their results, or the
 * error message they end with, to expected values; Run gives an empty string on success and Eval
 * gives the result as text. The first fixture works without a graphics subsystem and resets the
 * values the library keeps outside the Lua state. The second adds a recording back end, a picture
 * host and one compiled shader, so its tests can read back uniforms, buffers and picture draws.
 * There the Lua state has to close before the back end is taken away. The nine-part rectangle
 * tests call the C++ function directly and need no state.
 */
#include "LuaTestSupport.h"
#include "PictureTestHost.h"
#include "RecordingGraphics.h"

#include "lua/LuaDrawHooks.h"
#include "lua/LuaGraphics.h"
#include "lua/NinePartRect.h"
#include "render/renderer/RenderOptions.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <tuple>

namespace {

// Installs no graphics subsystem, so tests that create buffers, draw pictures or use shaders
// belong on the device fixture derived from it.
class LuaGraphicsTest : public LuaTest {
protected:
    // The matrix, the properties and the draw hooks are reached through C++ functions and outlive
    // the Lua state, so closing the state would not reset them for the next test.
    void TearDown() override {
        ScriptMatrix1().clear();
        LuaGraphicsProperties() = TLuaGraphicsProperties();
        ClearLuaDrawHooks();
        LuaTest::TearDown();
    }
};

} // namespace

TEST_F(LuaGraphicsTest, NamesResolveOnlyToTheLibrarysFunctions) {
    EXPECT_EQ(Eval("type(graphics.drawSprite)"), "function");
    EXPECT_EQ(Eval("type(graphics.noise2)"), "function");
    EXPECT_EQ(Eval("graphics.noSuchFunction"), "nil");
    EXPECT_EQ(Eval("graphics[1]"), "nil");
    // Assigning an unknown name is dropped without an error, and reading it afterwards still gives
    // nil.
    ASSERT_EQ(Run("graphics.notAProperty = 5"), "");
    EXPECT_EQ(Eval("graphics.notAProperty"), "nil");
    // The table itself is empty: functions are found through __index when asked for, so a script
    // cannot list them with next or pairs.
    EXPECT_EQ(Eval("next(graphics)"), "nil");
    EXPECT_EQ(Eval("type(graphics.__index)"), "function");
    EXPECT_EQ(Eval("graphics.__index(graphics, 'noise') == graphics.noise"), "true");
    // Called directly, __index returns no value for an unknown name; an ordinary lookup turns that
    // into the nil seen above.
    EXPECT_EQ(Eval("select('#', graphics.__index(graphics, 'nothing'))"), "0");
}

TEST_F(LuaGraphicsTest, Matrix1GivesScaleAndTranslation) {
    // Scale is taken from the first and fifth numbers and translation from the seventh and eighth:
    // 2, 3, 10 and 20. The empty list and the one with eight numbers are incomplete, so both give
    // scale 1 and no translation.
    const std::vector<std::tuple<const char*, const char*>> cases = {
        {"{2,0,0,0,3,0,10,20,1}", "2.0 3.0 10.0 20.0"},
        {"{}", "1.0 1.0 0.0 0.0"},
        {"{2,0,0,0,3,0,10,20}", "1.0 1.0 0.0 0.0"},
    };
    for (const auto& [matrix, expected] : cases) {
        ASSERT_EQ(Run(std::string("graphics.matrix1 = ") + matrix), "");
        EXPECT_EQ(Eval("(function() local a, b, c, d = graphics.getMatrix1Properties() "
                       "return a .. ' ' .. b .. ' ' .. c .. ' ' .. d end)()"),
                  expected)
            << matrix;
    }
}

TEST_F(LuaGraphicsTest, ListPropertiesStopAtTheFirstNonNumber) {
    // Reading ends at 'x', so the 6 after it is lost although it is a number.
    ASSERT_EQ(Run("graphics.fontShaderIndizes = {4, 5, 'x', 6}"), "");
    EXPECT_EQ(LuaGraphicsProperties().fontShaderIndizes, (std::vector<int32_t>{4, 5}));
    ASSERT_EQ(Run("graphics.textMatrix = {1.5, 2}"), "");
    EXPECT_EQ(LuaGraphicsProperties().textMatrix, (std::vector<float>{1.5f, 2}));
    // The fraction is cut off and not rounded, so 3.9 becomes 3.
    ASSERT_EQ(Run("graphics.fontShader = 3.9"), "");
    EXPECT_EQ(LuaGraphicsProperties().fontShader, 3);
    // The file handle is a userdata of a foreign type, and assigning it is an error, whereas a
    // number is ignored.
    EXPECT_NE(Run("graphics.font = 7; graphics.font = io.stdout"), "");
}

TEST_F(LuaGraphicsTest, EvalTweenClampsTimeAndFallsBackToLinear) {
    // The time is held between 0 and 1: 2 gives the end value 100 and -1 the start value 10. The
    // kinds 99 and -1 are not known and fall back to linear, which is 50 halfway from 0 to 100.
    const std::vector<std::tuple<const char*, const char*>> cases = {
        {"graphics.evalTween(0, 100, 0.5, 99)", "50.0"},
        {"graphics.evalTween(0, 100, 2, 17)", "100.0"},
        {"graphics.evalTween(10, 100, -1, 17)", "10.0"},
        {"graphics.evalTween(0, 100, 0.5, -1)", "50.0"},
    };
    for (const auto& [call, expected] : cases)
        EXPECT_EQ(Eval(call), expected) << call;
    EXPECT_NE(Run("graphics.evalTween(0, 100)"), "");
}

TEST_F(LuaGraphicsTest, NoiseReturnsNothingForOtherArgumentCounts) {
    // The second column is the number of returned values. One or two arguments suit noise, and
    // noise2 accepts four; with too few or too many the call returns nothing and raises no error.
    const std::vector<std::tuple<const char*, const char*>> cases = {
        {"graphics.noise()", "0"},        {"graphics.noise(1.5)", "1"},    {"graphics.noise(1.5, 2)", "1"},
        {"graphics.noise(1, 2, 3)", "0"}, {"graphics.noise2(1, 2, 3, 4)", "1"}, {"graphics.noise2(1, 2, 3, 4, 5)", "0"},
    };
    for (const auto& [call, count] : cases)
        EXPECT_EQ(Eval(std::string("select('#', ") + call + ")"), count) << call;
    EXPECT_EQ(Eval("graphics.noise(3)"), "0.0");
}

// Checked against md5sum and sha1sum of the same bytes.
TEST_F(LuaGraphicsTest, DigestsTakeTheWholeString) {
    // The string has a zero byte in the middle. A digest that treated it as a C string would stop
    // there and hash just the "a", whose different SHA-1 is checked below.
    EXPECT_EQ(Eval("md5('a\\0b')"), "70350f6027bce3713f6b76473084309b");
    EXPECT_EQ(Eval("sha1('a\\0b')"), "4a3dec2d1f8245280855c42db0ee4239f917fdb8");
    EXPECT_EQ(Eval("sha1('a')"), "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8");
    EXPECT_EQ(Eval("md5('')"), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(LuaGraphicsTest, ClipboardRoundTrips) {
    // SDL's clipboard belongs to its video subsystem, so that is started for this test and
    // released at the end.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The same name works in two ways: assigning to it sets the clipboard, while reading needs a
    // call.
    ASSERT_EQ(Run("graphics.clipboard = 'from a script'"), "");
    EXPECT_EQ(Eval("graphics.clipboard()"), "from a script");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(LuaGraphicsTest, DrawCodeIsKeptOncePerLayerAndRemovedFromAll) {
    // Without a number the code goes to layer 0, where the second identical entry is not added.
    // The same text on layer 1 is an entry of its own.
    ASSERT_EQ(Run("graphics.addDrawFunc('f()'); graphics.addDrawFunc('f()'); graphics.addDrawFunc('f()', 1);"
                  "graphics.addDrawFunc('f()', 2); graphics.addDrawFunc('g()', -1)"),
              "");
    EXPECT_EQ(*LuaDrawHooks(0), std::vector<std::string>{"f()"});
    EXPECT_EQ(*LuaDrawHooks(1), std::vector<std::string>{"f()"});
    // Removal takes just the code and no layer, so it clears f() from 0 and 1 together and leaves
    // the g() on layer -1 alone.
    ASSERT_EQ(Run("graphics.removeDrawFunc('f()')"), "");
    EXPECT_TRUE(LuaDrawHooks(0)->empty());
    EXPECT_TRUE(LuaDrawHooks(1)->empty());
    EXPECT_EQ(*LuaDrawHooks(-1), std::vector<std::string>{"g()"});
}

// A valid object gets an error that names the supported types, and nil is an error as well.
TEST_F(LuaGraphicsTest, RenderHooksAreRefused) {
    SetGlobal("thing", MakeObject(root, 6, "thing"));
    EXPECT_EQ(Run("graphics.registerRenderHook(thing, 'x')"),
              "registerRenderHook: object type not supported, supports button, object");
    EXPECT_NE(Run("graphics.registerRenderHook(nil, 'x')"), "");
}

TEST(NinePartRectTest, CornersKeepTheirSizeAndTheCentreStretches) {
    // Borders of 10 cut the 30 by 30 picture into nine cells of 10. In the 100 by 50 destination
    // the corners keep 10 by 10, which leaves 100 - 20 = 80 and 50 - 20 = 30 for the centre.
    const auto pieces = NinePartPieces(30, 30, TRect(10, 10, 10, 10), TRect(0, 0, 100, 50));
    const std::vector<TRect> dest = {{0, 0, 10, 10},   {10, 0, 80, 10},  {90, 0, 10, 10},
                                     {0, 10, 10, 30},  {10, 10, 80, 30}, {90, 10, 10, 30},
                                     {0, 40, 10, 10},  {10, 40, 80, 10}, {90, 40, 10, 10}};
    // The pieces run row by row from the top left. Index 5, for example, is column 2 of row 1, so
    // its source starts at 20,10.
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(pieces[i].dest, dest[i]) << i;
        EXPECT_EQ(pieces[i].source, TRect(int32_t(i % 3) * 10, int32_t(i / 3) * 10, 10, 10)) << i;
    }
}

TEST(NinePartRectTest, NoWidthGoesNegative) {
    // A destination narrower than the borders, and borders wider than the picture.
    const std::vector<std::tuple<int32_t, TRect, TRect>> cases = {
        {30, TRect(10, 10, 10, 10), TRect(0, 0, 15, 15)},
        {30, TRect(10, 10, 10, 10), TRect(0, 0, 5, 5)},
        {30, TRect(25, 25, 25, 25), TRect(0, 0, 100, 100)},
        {30, TRect(-5, 0, 40, 0), TRect(0, 0, 100, 100)},
    };
    for (const auto& [size, borders, dest] : cases) {
        for (const TNinePiece& piece : NinePartPieces(size, size, borders, dest)) {
            EXPECT_GE(piece.source.width, 0);
            EXPECT_GE(piece.source.height, 0);
            EXPECT_GE(piece.dest.width, 0);
            EXPECT_GE(piece.dest.height, 0);
            // Besides not being negative, a source piece must not reach past the right edge of the
            // picture.
            EXPECT_LE(piece.source.x + piece.source.width, size);
        }
    }
    // The two side borders want 20 but the destination is 15 wide. The left one keeps its 10, the
    // right one gets the remaining 5, and nothing is left for the middle.
    const auto narrow = NinePartPieces(30, 30, TRect(10, 10, 10, 10), TRect(0, 0, 15, 50));
    EXPECT_EQ(narrow[1].dest.width, 0);
    EXPECT_EQ(narrow[2].dest, TRect(10, 0, 5, 10));
}

namespace {

// The tests refer to these declarations by name: the attribute p and the uniforms n, f, m and v,
// each of a different type.
const char* const kVertex = "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }";
const char* const kFragment = "uniform int n; uniform float f; uniform mat4 m; uniform vec4 v; "
                              "void main() { gl_FragColor = vec4(f); }";

// One compiled script shader and a picture host over the recording back end.
class LuaGraphicsDeviceTest : public LuaGraphicsTest {
protected:
    void SetUp() override {
        LuaGraphicsTest::SetUp();
        SetGraphicsSubSystem(&graphics);
        shader = static_cast<RecordingShader*>(graphics.CreateShader());
        ASSERT_TRUE(shader->Compile(kFragment, kVertex, nullptr, nullptr));
        // As the first entry it is shader 1 to the scripts, and numbers 0 and 2 can stand for
        // missing shaders. TearDown deletes whatever is in the list.
        RuntimeShaderList().push_back(shader);
        pictures.Install();
    }
    void TearDown() override {
        // The state goes first: its buffers delete themselves on the device.
        LuaGraphicsTest::TearDown();
        for (TShader* each : RuntimeShaderList())
            delete each;
        // The pointers in this shared list are dead after the loop, so it is emptied before the
        // next test adds its own shader.
        RuntimeShaderList().clear();
        SetPictureHost(nullptr);
        SetGraphicsSubSystem(nullptr);
    }

    TGraphicsSubSystemRecording graphics;
    PictureTestHost pictures;
    // Borrowed from the runtime shader list, which is where TearDown deletes it; do not delete it
    // through this pointer.
    RecordingShader* shader = nullptr;
};

} // namespace

TEST_F(LuaGraphicsDeviceTest, ShaderUniformsByValueKind) {
    // The prefix _i_ asks for an integer and is not part of the uniform's name, so n gets 3. The
    // same 3.7 without the prefix is stored as a float.
    ASSERT_EQ(Run("graphics.shaderUniform(1, '_i_n', 3.7)"), "");
    ASSERT_NE(shader->FindUniform("n"), nullptr);
    EXPECT_EQ(shader->FindUniform("n")->ints, std::vector<int32_t>{3});
    ASSERT_EQ(Run("graphics.shaderUniform(1, 'f', 3.7)"), "");
    ASSERT_NE(shader->FindUniform("f"), nullptr);
    EXPECT_FLOAT_EQ(shader->FindUniform("f")->floats.at(0), 3.7f);
    ASSERT_EQ(Run("graphics.shaderUniform(1, 'v', {1, 2, 3, 4, 5})"), "");
    // FindUniform returns null until a value has been stored. The shader declares v, so null here
    // means that a list of five numbers fits no kind and was dropped without an error.
    EXPECT_EQ(shader->FindUniform("v"), nullptr);
    ASSERT_EQ(Run("graphics.shaderUniform(1, 'm', {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1})"), "");
    ASSERT_NE(shader->FindUniform("m"), nullptr);
    EXPECT_EQ(shader->FindUniform("m")->kind, TUniformKind::Mat4);
    EXPECT_EQ(Run("graphics.shaderUniform(1, 'f', 'a/picture.png')"), "");
    EXPECT_EQ(Run("graphics.shaderUniform(1, 'f', nil)"), "invalid argument to fastShaderUniform");
    // The shader number is checked before the value, so for a shader that does not exist even nil
    // passes quietly.
    EXPECT_EQ(Run("graphics.shaderUniform(0, 'f', nil); graphics.shaderUniform(2, 'f', nil)"), "");
}

TEST_F(LuaGraphicsDeviceTest, AttributeLocationsOnlyForExistingShaders) {
    EXPECT_EQ(Eval("graphics.shaderAttrib(1, 'p')"), "0");
    // An unknown attribute of an existing shader gives -1, while a missing shader gives no value
    // at all.
    EXPECT_EQ(Eval("graphics.shaderAttrib(1, 'q')"), "-1");
    EXPECT_EQ(Eval("select('#', graphics.shaderAttrib(2, 'p'))"), "0");
}

TEST_F(LuaGraphicsDeviceTest, SetupOffsetsRefusesNegativeIds) {
    // A script gets an error for a negative id, unlike the native call for compiled scripts, which
    // ignores it.
    EXPECT_EQ(Run("graphics.setupOffsets(-1, 2, 8, 0)"), "setupOffsets: invalid id");
    EXPECT_EQ(Run("graphics.setupOffsets(3, 2, 8, 0)"), "");
}

TEST_F(LuaGraphicsDeviceTest, IndexBufferHoldsFourBytesAnIndex) {
    // Six indices of four bytes make the 24 bytes looked for below. The buffer was created with
    // size 0, so the update also has to set its size.
    ASSERT_EQ(Run("buffer = graphics.createIndexBuffer(false, 0); buffer:update({0, 1, 2, 2, 3, 0})"), "");
    // The list ends at 'x', leaving two floats of four bytes. The buffer then holds 8 bytes and
    // not the 64 it was created with.
    ASSERT_EQ(Run("vertices = graphics.createBuffer(true, 64); vertices:update({0.5, 1, 'x'})"), "");
    std::vector<size_t> sizes;
    // The script does not hand out the device ids, so the test goes through the low ones and
    // collects the size of each buffer it finds.
    for (uint32_t id = 1; id < 64; ++id)
        if (RecordingBuffer* buffer = graphics.FindBuffer(id)) sizes.push_back(buffer->GetBytes().size());
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), 24u), sizes.end());
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), 8u), sizes.end());
}

TEST_F(LuaGraphicsDeviceTest, SizesAreCheckedBeforeAllocation) {
    // Lua integers have 64 bits, so 1 << 40 is a real size here. Cut to 32 bits it would become 0,
    // which is accepted, so the check must come before any narrowing.
    const std::vector<const char*> refused = {
        "graphics.createBuffer(false, -1)",         "graphics.createIndexBuffer(false, 1 << 40)",
        "graphics.createFramebuffer(0, 10)",        "graphics.createFramebuffer(10, -5)",
        "graphics.createFramebuffer(100000000, 4)",
    };
    for (const char* call : refused)
        EXPECT_NE(Run(call), "") << call;
    EXPECT_EQ(Run("target = graphics.createFramebuffer(16, 8)"), "");
    // The dot call passes 5 where the target itself is expected, and this must end in an error
    // message.
    EXPECT_NE(Run("graphics.createFramebuffer(16, 8).bind(5)").find("invalid object"), std::string::npos);
}

TEST_F(LuaGraphicsDeviceTest, OrthogonalBuildsTheProjection) {
    EXPECT_EQ(Eval("#graphics.orthogonal(0, 600, 800, 0)"), "16");
    // The first element is 2 divided by the width, here 2 / 800 = 0.0025. The small tolerance
    // allows for the step between float and Lua's double.
    EXPECT_TRUE(True("math.abs(graphics.orthogonal(0, 600, 800, 0)[1] - 2 / 800) < 1e-6"));
}

TEST_F(LuaGraphicsDeviceTest, SpritesHaveDefaultsAndScaleSetsBothAxes) {
    // Bytes that are no PNG still give a sprite object, so its defaults can be checked without a
    // picture. A missing file, at the end of this test, gives nil instead.
    ASSERT_EQ(Run("s = graphics.loadMemoryPNG('not a png'); t = s:new()"), "");
    EXPECT_EQ(Eval("t.scale .. ' ' .. t.rotation .. ' ' .. t.shaderSet"), "1.0 0.0 0");
    EXPECT_EQ(Eval("t.rotationCenter.x .. ',' .. t.rotationCenter.y"), "-1,-1");
    // Writing scale sets scaleX and scaleY together.
    ASSERT_EQ(Run("t.scale = 2"), "");
    EXPECT_EQ(Eval("t.scaleX .. ' ' .. t.scaleY"), "2.0 2.0");
    EXPECT_EQ(Eval("graphics.loadFromFile('tespath:/no/such/picture.png')"), "nil");
}

TEST_F(LuaGraphicsDeviceTest, NineRectsNeedWholeRectangles) {
    ASSERT_EQ(Run("s = graphics.loadMemoryPNG('')"), "");
    // The height is missing. The empty border table would be invalid too, so the message also
    // shows that the destination is checked first.
    EXPECT_EQ(Run("graphics.drawSpriteWithNineRect(s, {x=0, y=0, width=100}, {})"), "destRect invalid");
    EXPECT_EQ(Run("graphics.drawSpriteWithNineRect(s, {x=0, y=0, width=100, height=50}, {x=1})"),
              "ninerect invalid");
    // The sprite comes before both rectangles: a plain table in its place is reported even though
    // the other two arguments are unusable.
    EXPECT_NE(Run("graphics.drawSpriteWithNineRect({}, {}, {})").find("invalid object"), std::string::npos);
}

TEST_F(LuaGraphicsDeviceTest, NineRectDrawsNinePiecesFromTheBordersIn) {
    // Pushed with its length because PNG data contains zero bytes; the literal's own closing zero
    // is left off.
    lua_pushlstring(L, kTestPng30, sizeof kTestPng30 - 1);
    lua_setglobal(L, "png");
    ASSERT_EQ(Run("s = graphics.loadMemoryPNG(png)"), "");
    ASSERT_EQ(Eval("s.width .. 'x' .. s.height"), "30.0x30.0");
    ASSERT_EQ(Run("graphics.drawSpriteWithNineRect(s, {x=0, y=0, width=100, height=50}, "
                  "{x=10, y=10, width=10, height=10}, 0xff0000, 0.5)"),
              "");
    ASSERT_EQ(pictures.rectDraws.size(), 9u);
    const std::vector<std::array<float, 4>> corners = {{0, 0, 10, 10}, {90, 0, 10, 10}, {0, 40, 10, 10}, {90, 40, 10, 10}};
    // In row order 0, 2, 6 and 8 are the corners and 4 is the centre. Each corner draws 10 source
    // pixels at their own size, and the centre fills what lies between them, 80 by 30 at 10,10.
    for (size_t i : {0u, 2u, 6u, 8u}) {
        const TSpriteDrawRect& draw = pictures.rectDraws[i];
        const std::array<float, 4> dest = {draw.dstX, draw.dstY, draw.dstWidth, draw.dstHeight};
        EXPECT_NE(std::find(corners.begin(), corners.end(), dest), corners.end()) << i;
        EXPECT_EQ(draw.srcWidth, 10);
        EXPECT_FLOAT_EQ(draw.alpha, 0.5f);
    }
    const TSpriteDrawRect& centre = pictures.rectDraws[4];
    EXPECT_EQ((std::array<float, 4>{centre.dstX, centre.dstY, centre.dstWidth, centre.dstHeight}),
              (std::array<float, 4>{10, 10, 80, 30}));
}

TEST_F(LuaGraphicsDeviceTest, SpritesDrawAtTheirPositionWithTheirAlpha) {
    lua_pushlstring(L, kTestPng30, sizeof kTestPng30 - 1);
    lua_setglobal(L, "png");
    ASSERT_EQ(Run("s = graphics.loadMemoryPNG(png); s.position = {x = 40, y = 50}; graphics.drawSprite(s)"), "");
    // A quarter turn around 15,15, the middle of the 30 by 30 picture. The recorded position must
    // still be 40,50, since the turn does not move the sprite's position, and the alpha comes from
    // the second argument.
    ASSERT_EQ(Run("s.rotation = math.pi / 2; s.rotationCenter = {x = 15, y = 15}; graphics.drawSprite(s, 0.25)"), "");
    ASSERT_EQ(pictures.scaledDraws.size(), 2u);
    const TSpriteDrawScaled& turned = pictures.scaledDraws[1];
    EXPECT_EQ(turned.x, 40);
    EXPECT_EQ(turned.y, 50);
    EXPECT_FLOAT_EQ(turned.alpha, 0.25f);
}
