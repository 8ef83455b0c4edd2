// The settings text a particle system is saved as: the curve texts, the
// system's own entries and the emitter's, and paths in Lua's quoted form.
#include <gtest/gtest.h>

#include "animation/particles/ParticleNode.h"

namespace {

// Compares the text ToLuaTable writes for curves, emitters and a whole particle system with the
// expected Lua, in full or by telling pieces. A system's text contains its emitter's table, which
// in turn would hold the curves that have keys. Tests that reuse a string clear it before the next
// call, so that each check sees one table only.
template <class Curve> std::string Text(const Curve& curve) {
    std::string text;
    curve.ToLuaTable(text);
    return text;
}

// The list alternates key and value, starting with a key.
FloatCurve ListCurve(std::vector<float> list) {
    FloatCurve curve;
    curve.SetFromList(list);
    return curve;
}

TEST(ParticleLuaText, CurveTexts) {
    EXPECT_EQ(Text(FloatCurve()), "{}");
    EXPECT_EQ(Text(ListCurve({0, 2, 1, 3})), "{0.000000,2.000000,1.000000,3.000000}");
    // The marker −10000 is written even when both halves are empty, and also for a list that was
    // split in halves, so the text itself shows where max begins. An empty min puts nothing before
    // the marker, while an empty max still leaves a comma after it.
    struct Case {
        std::vector<float> list;
        const char* text;
    } minMax[] = {
        {{}, "{-10000,}"},
        {{0, 1.4f, 0, 1.6f}, "{0.000000,1.400000,-10000,0.000000,1.600000}"},
        {{-10000, 0, 5}, "{-10000,0.000000,5.000000}"},
        {{0, 5, -10000}, "{0.000000,5.000000,-10000,}"},
    };
    for (const Case& c : minMax) {
        MinMaxCurve curve;
        curve.SetFromList(c.list);
        EXPECT_EQ(Text(curve), c.text);
    }
    ColorCurve colours;
    colours.SetFromList({0, 16777215, 1, 0x0000ff});
    // Colours are written in hexadecimal without leading zeros, so 0x0000ff becomes 0xff.
    EXPECT_EQ(Text(colours), "{0.000000,0xffffff,1.000000,0xff}");
}

// A max half with a key but no value drops the comma after the marker.
TEST(ParticleLuaText, AMaxHalfWithoutValuesClosesAfterTheMarker) {
    MinMaxCurve curve;
    curve.max.keys = {1};
    EXPECT_EQ(Text(curve), "{-10000}");
}

TEST(ParticleLuaText, TheSystemsEntries) {
    // The node has no emitter, and the full comparison below shows that the text then has no
    // emitter entry at all.
    ParticleNode node;
    node.warmup = 5;
    node.creationRate = 10;
    node.maximum = 200;
    node.frameInterval = 1.25;
    std::string text;
    node.ToLuaTable(text);
    EXPECT_EQ(text, "{warmup=5,creationRate=10,maximum=200,transferMode=\"add\",images={},imageChoice=1.25}");
    node.imagePaths = {"a.png", "b.png"};
    node.additive = false;
    // The frame interval is still 1.25 here: a random image takes precedence over it.
    node.randomImage = true;
    text.clear();
    node.ToLuaTable(text);
    EXPECT_NE(text.find("transferMode=\"blend\""), std::string::npos) << text;
    EXPECT_NE(text.find("images={\"tespath:a.png\",\"tespath:b.png\",}"), std::string::npos) << text;
    EXPECT_NE(text.find("imageChoice=\"rnd\""), std::string::npos) << text;
    node.randomImage = false;
    // With neither a random image nor an interval the choice is a bare 0.
    node.frameInterval = 0;
    text.clear();
    node.ToLuaTable(text);
    EXPECT_NE(text.find("imageChoice=0}"), std::string::npos) << text;
}

TEST(ParticleLuaText, TheEmittersEntries) {
    ParticleNode node;
    auto line = std::make_unique<LineEmitter>();
    line->centerX = 1;
    line->centerY = 2.5f;
    line->loops = 3;
    line->directionToRotation = true;
    // The node owns the emitter from here and line is null, so the fields have to be set before
    // this.
    node.emitter = std::move(line);
    std::string text;
    node.ToLuaTable(text);
    EXPECT_NE(text.find(",emitter={emitterType=\"line\",center={1.000000,2.500000},length=0.000000,"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(",duration=1.000000,loops=3,directionToRotation=true,directionToRotationOffset="),
              std::string::npos)
        << text;
    // No curve has a key: the emitter's text ends with its settings.
    EXPECT_NE(text.find(",directionToRotationOffset=0.000000}}"), std::string::npos) << text;

    auto image = std::make_unique<ImageEmitter>();
    image->imagePath = "pics/star.png";
    image->imageType = kImageEmitterColor;
    text.clear();
    image->ToLuaTable(text);
    // Searching backwards from position 0 can match only at the start, so this checks how the text
    // begins.
    EXPECT_EQ(text.rfind("{emitterType=\"image\",image=\"tespath:pics/star.png\",imageType=\"color\",center={", 0),
              0u)
        << text;
    image->imageType = kImageEmitterAlpha;
    text.clear();
    image->ToLuaTable(text);
    EXPECT_NE(text.find("imageType=\"alpha\""), std::string::npos);
}

// The base emitter is a whole table too, so that its system's text reads
// back.
TEST(ParticleLuaText, TheBasicEmitterIsATable) {
    Emitter basic;
    std::string text;
    basic.ToLuaTable(text);
    EXPECT_EQ(text.rfind("{emitterType=\"basic\",center={0.000000,0.000000}", 0), 0u) << text;
    EXPECT_EQ(text.back(), '}');
}

// Quotes, backslashes and control characters are escaped; nothing else.
TEST(ParticleLuaText, PathsAreWrittenInLuasQuotedForm) {
    ParticleNode node;
    // The line feed, code 10, becomes \010 and the byte 1 becomes \001. Lua reads up to three
    // decimal digits after a backslash, so writing all three keeps a digit that follows from being
    // taken into the escape. The accented letters stay as their UTF-8 bytes.
    node.imagePaths = {"a\"b\\c\nd\x01.png", "dé/ü.png"};
    std::string text;
    node.ToLuaTable(text);
    EXPECT_NE(text.find("images={\"tespath:a\\\"b\\\\c\\010d\\001.png\",\"tespath:dé/ü.png\",}"),
              std::string::npos)
        << text;
}

} // namespace
