// The stored block configuration: what is written, what reads back, and
// how connections find their targets through the block's link list.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "orlin/services/BlockModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint8_t kChar = 6;
constexpr uint8_t kString = 11;

// A model of a kind without type text: a string block has string inputs.
BlockModel StringBlock(int32_t inputs) {
    BlockModel model;
    model.blockType = 8;
    model.count = inputs;
    model.BuildPins();
    return model;
}

std::string Stored(const BlockModel& model, std::vector<BlockObjectHandle>& links) {
    std::string text;
    model.WriteConfigText(text, links);
    return text;
}

TEST(BlockModel, TextValuesSurviveTheStoredForm) {
    const char* const values[] = {"it's", "ends in \\", "say \"hi\"", "\\'", "plain", "a\\\\'b\""};
    for (const char* value : values) {
        BlockModel model = StringBlock(1);
        model.funcName = value;
        model.GetDefault(0)->text = value;
        std::vector<BlockObjectHandle> links;
        const std::string text = Stored(model, links);
        EXPECT_EQ(text.find('"'), std::string::npos) << text;
        BlockModel read;
        read.blockType = 8;
        read.ReadConfigText(text, links);
        EXPECT_EQ(read.funcName, value) << text;
        ASSERT_NE(read.FindDefault(0), nullptr) << text;
        EXPECT_EQ(read.FindDefault(0)->text, value) << text;
    }
}

TEST(BlockModel, AnApostropheIsStoredAfterABackslash) {
    BlockModel model = StringBlock(1);
    model.funcName = "it's";
    std::vector<BlockObjectHandle> links;
    EXPECT_EQ(Stored(model, links), "[{'func':'it\\'s','count':1,'ic':[],'oc':[],'df':[]}]");
}

TEST(BlockModel, ACommentBlockAlwaysStoresItsText) {
    BlockModel model;
    model.blockType = 32;
    model.width = 10;
    model.height = 20;
    model.color = 7;
    std::vector<BlockObjectHandle> links;
    EXPECT_EQ(Stored(model, links), "[{'ic':[],'oc':[],'df':[],'func':'','color':7,'w':10,'h':20}]");
}

TEST(BlockModel, WithoutInputConnectionsTheConnectionsAndDefaultsStay) {
    BlockModel model = StringBlock(2);
    model.GetDefault(1)->text = "kept";
    model.ReadConfigText("[{'count':3}]", {});
    EXPECT_EQ(model.count, 3);
    EXPECT_EQ(model.InputCount(), 3u);
    ASSERT_NE(model.FindDefault(1), nullptr);
    EXPECT_EQ(model.FindDefault(1)->text, "kept");
}

TEST(BlockModel, UnreadableTextChangesNothing) {
    // A project from elsewhere may nest beyond any stack.
    const std::string deep(400000, '[');
    for (const std::string& text :
         {std::string(), std::string("{'count':3}"), std::string("[{'count':"), std::string("not json"),
          std::string("[1, 'x']"), std::string("[{'count':3}] x"), deep}) {
        BlockModel model = StringBlock(2);
        model.ReadConfigText(text, {});
        EXPECT_EQ(model.count, 2) << text;
        EXPECT_EQ(model.InputCount(), 2u) << text;
    }
}

// Input ids end at 999: a huge stored count makes no more pins than that.
TEST(BlockModel, AHugeCountIsHeldToThePinIds) {
    BlockModel model = StringBlock(1);
    model.ReadConfigText("[{'count':1e300}]", {});
    EXPECT_EQ(model.count, 2147483647);
    EXPECT_EQ(model.InputCount(), 999u);
}

// 1e300 is a double but no float: the text written after reading it must
// still read.
TEST(BlockModel, AFloatDefaultBeyondTheFloatRangeStillWritesReadableText) {
    BlockModel model = StringBlock(1);
    model.ReadConfigText("[{'count':1,'ic':[],'oc':[],'df':[{'i':0,'t':7,'v':1e300},{'i':0,'t':8,'v':2.5}]}]", {});
    ASSERT_EQ(model.defaults.size(), 2u);
    std::vector<BlockObjectHandle> links;
    const std::string text = Stored(model, links);
    BlockModel read = StringBlock(1);
    read.ReadConfigText(text, links);
    ASSERT_EQ(read.defaults.size(), 2u) << text;
    EXPECT_EQ(read.defaults[1]->doubleValue, 2.5);
}

TEST(BlockModel, ANewCharDefaultIsASpace) {
    std::unique_ptr<PinDefault> made = PinDefault::Create(0, kChar);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, kChar);
    EXPECT_EQ(made->intValue, 32);
    made->UpdateText(BlockPin());
    EXPECT_EQ(made->display, "32");
    EXPECT_EQ(PinDefault::Create(0, 9), nullptr); // long takes none
    EXPECT_EQ(PinDefault::Create(0, 2), nullptr);
    EXPECT_EQ(PinDefault::Create(0, kString)->kind, kString);
}

class BlockLinks : public ::testing::Test {
protected:
    TTesObjRef Block() { return game.CreateObject(eBlocks, game.GetGameObject(), 0, true); }

    TTessarlineGame game;
};

TEST_F(BlockLinks, TargetsAreStoredOnceEachAndAnEmptyTargetAsMinusOne) {
    TTesObjRef a = Block();
    TTesObjRef b = Block();
    BlockModel model = StringBlock(2);
    model.inConnections = {{0, BlockObjectHandle(b.Get()), 0}, {1, BlockObjectHandle(), 0}};
    model.outConnections = {{0, BlockObjectHandle(a.Get()), 1}, {0, BlockObjectHandle(b.Get()), 0}};
    std::vector<BlockObjectHandle> links;
    const std::string text = Stored(model, links);
    EXPECT_NE(text.find("'ic':[{'i':0,'t':0,'ti':0},{'i':1,'t':-1,'ti':0}]"), std::string::npos) << text;
    EXPECT_NE(text.find("'oc':[{'i':0,'t':1,'ti':1},{'i':0,'t':0,'ti':0}]"), std::string::npos) << text;
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].Get(), b.Get());
    EXPECT_EQ(links[1].Get(), a.Get());

    BlockModel read;
    read.blockType = 8;
    read.ReadConfigText(text, links);
    ASSERT_EQ(read.inConnections.size(), 1u);
    EXPECT_EQ(read.inConnections[0].target.Get(), b.Get());
    EXPECT_EQ(read.outConnections.size(), 2u);
}

// A listed block that no longer exists keeps its place: the connections to
// the blocks after it keep their targets.
TEST_F(BlockLinks, ARemovedBlockDoesNotRewireTheOthers) {
    TTesObjRef owner = Block();
    TTesObjRef a = Block();
    TTesObjRef gone = Block();
    TTesObjRef c = Block();
    BlockModel model = StringBlock(3);
    model.inConnections = {{0, BlockObjectHandle(a.Get()), 0}, {1, BlockObjectHandle(gone.Get()), 0},
                           {2, BlockObjectHandle(c.Get()), 0}};
    std::vector<BlockObjectHandle> links;
    const std::string text = Stored(model, links);
    owner.SetInt(kBlockTypeField, 8, kSetQuiet);
    owner.SetStringUtf8(kBlockConfigField, TUtf8String::FromCStr(text.c_str()), kSetQuiet);
    owner.SetLinks(kBlockLinksField, TObjectVector{a, gone, c}, false);
    // Gone from its table with the link to it left behind, as a project read
    // with a link to a block it no longer has.
    game.RemoveObject(gone);

    BlockModel loaded;
    loaded.LoadFromObject(owner.Get());
    ASSERT_EQ(loaded.inConnections.size(), 2u);
    EXPECT_EQ(loaded.inConnections[0].pin, 0);
    EXPECT_EQ(loaded.inConnections[0].target.Get(), a.Get());
    EXPECT_EQ(loaded.inConnections[1].pin, 2);
    EXPECT_EQ(loaded.inConnections[1].target.Get(), c.Get());
}

} // namespace
