// Sprite userdata: paths, positions, sizes through the renderer's hook.
#include "LuaTestSupport.h"

#include "data/store/TSprite.h"
#include "lua/LuaHooks.h"

namespace {

using SpriteUserdataTest = LuaTest;

// Four backslashes in the C++ literal are two in the Lua source and one in the path, which is
// shown as a slash; a doubled slash shrinks to one. A number given to setPath leaves the path as
// it was and raises nothing.
TEST_F(SpriteUserdataTest, PathsShowSlashes) {
    ASSERT_EQ(Run("s = createSprite('scenes\\\\hall//bg.png')"), "");
    EXPECT_EQ(Eval("s:getPath()"), "scenes/hall/bg.png");
    EXPECT_EQ(Eval("s"), "Sprite: path scenes/hall/bg.png, width -1, height -1, pos (0,0)");
    ASSERT_EQ(Run("s:setPath('a\\\\b.png') s:setPath(5)"), "");
    EXPECT_EQ(Eval("s:getPath()"), "a/b.png");
    EXPECT_EQ(Eval("createSprite('')"), "Sprite: Empty");
    // A missing path raises an error, unlike the empty path above, and a receiver of the wrong
    // type is named by the type expected.
    EXPECT_NE(Run("createSprite()").find("bad argument #1"), std::string::npos);
    EXPECT_NE(Run("createSprite('x').getPath(5)").find("Tessarline.TSprite"), std::string::npos);
}

// Rounding down would turn -3.9 into -4. A table without y sets y to 0 and does not keep the old
// -3, and an argument that is no table changes nothing.
TEST_F(SpriteUserdataTest, PositionsTruncateTowardZero) {
    ASSERT_EQ(Run("s = createSprite('a.png') s:setPosition({x = 3.9, y = -3.9})"), "");
    EXPECT_EQ(Eval("s:getPosition().x .. ',' .. s:getPosition().y"), "3,-3");
    ASSERT_EQ(Run("s:setPosition({x = 7}) s:setPosition(5)"), "");
    EXPECT_EQ(Eval("s:getPosition().x .. ',' .. s:getPosition().y"), "7,0");
}

// The size falls back to -1 on both axes, while getInnerRect returns no value at all: select('#')
// would count a returned nil as 1.
TEST_F(SpriteUserdataTest, SizeOfAMissingPictureIsUnknown) {
    ASSERT_EQ(Run("s = createSprite('missing.png')"), "");
    EXPECT_EQ(Eval("s:getSize().x .. ',' .. s:getSize().y"), "-1,-1");
    EXPECT_EQ(Eval("select('#', s:getInnerRect())"), "0");
}

// The two getters read different parts of the hook's answer: getSize gives the picture's 64 by 32,
// getInnerRect the 60 by 30 of firstPart.
TEST_F(SpriteUserdataTest, SizeComesFromTheRenderer) {
    LuaHooks().pictureInfo = [](const TSprite& sprite, TPictureInfo& out) {
        if (std::string(sprite.path.c_str()) != "known.png") return false;
        out.width = 64;
        out.height = 32;
        out.hasPart = true;
        out.firstPart = TRect(1, 2, 60, 30);
        return true;
    };
    ASSERT_EQ(Run("s = createSprite('known.png')"), "");
    EXPECT_EQ(Eval("s:getSize().x .. ',' .. s:getSize().y"), "64,32");
    EXPECT_EQ(Eval("s:getInnerRect().width .. ',' .. s:getInnerRect().height"), "60,30");
    // Taken out again so that the lambda does not answer for sprites of later tests.
    LuaHooks().pictureInfo = nullptr;
}

// A sprite taken from a field is a copy until setValue stores it.
TEST_F(SpriteUserdataTest, FieldSpritesAreCopies) {
    TTesObjRef hall = MakeObject(root, eScenes, "Hall");
    TSprite sprite;
    sprite.path = TUtf8String::FromCStr("bg.png");
    hall.SetSprite(xn::SceneSprite, sprite, kSetAlways);
    SetGlobal("hall", hall);
    ASSERT_EQ(Run("s = hall.SceneSprite s:setPath('other.png')"), "");
    EXPECT_STREQ(hall.GetSprite(xn::SceneSprite).path.c_str(), "bg.png");
    ASSERT_EQ(Run("hall:setValue(VSceneSprite, s)"), "");
    EXPECT_STREQ(hall.GetSprite(xn::SceneSprite).path.c_str(), "other.png");
}

} // namespace
