// Particle settings texts read back: a written system made again through
// particleSystem:new writes the same text; the settings of a particle
// container are read as data (never run), and a text that is no table of
// settings of the right types makes no system and says which system failed.
#include <gtest/gtest.h>

#include "LuaTestSupport.h"
#include "animation/particles/ParticleNode.h"
#include "lua/ParticleBindings.h"
#include "platform/tests/LogCapture.h"
#include "platform/wxString.h"

namespace {

// Every kind of setting, the way the editor writes it.
const char* const kWritten =
    "{warmup=3,creationRate=10,maximum=200,transferMode=\"blend\",images={},imageChoice=1.25,"
    "emitter={emitterType=\"square\",center={90.000000,70.000000},length=0.000000,angle=0.000000,"
    "sizeX=100.000000,sizeY=50.000000,radius=10.000000,innerRadius=4.000000,duration=4.000000,loops=3,"
    "directionToRotation=true,directionToRotationOffset=0.500000,emissionDirection={0.000000,0.000000,-10000,"
    "0.000000,6.280000},velocity={0.000000,0.300000,-10000,0.000000,0.800000},"
    "life={-10000,0.000000,2.500000},size={0.000000,8.000000,-10000,0.000000,12.000000},"
    "velocityOverLife={0.000000,1.000000},sizeOverLife={0.000000,0.600000,1.000000,1.000000},"
    "visibilityOverLife={0.000000,0.000000,0.200000,1.000000},numberOfEmitted={0.000000,0.500000},"
    "colorOverLife={0.000000,0xaaffff,1.000000,0x66ddff}}}";

class ParticleSettingsTextTest : public LuaTest {
protected:
    std::string Written(const ParticleNode& node) {
        std::string text;
        node.ToLuaTable(text);
        return text;
    }
    // The text made through particleSystem:new and written again.
    std::string ThroughNew(const std::string& text) {
        EXPECT_EQ(Run("made = particleSystem:new(" + text + ")"), "");
        lua_getglobal(L, "made");
        ParticleNode* node = CheckParticleArg(L, -1);
        lua_pop(L, 1);
        return node ? Written(*node) : std::string();
    }
    std::unique_ptr<ParticleNode> FromSettings(const std::string& text) {
        return ParticleSystemFromSettings(L, text, L"Garden lights");
    }
};

TEST_F(ParticleSettingsTextTest, WriteNewWriteGivesTheSameText) {
    EXPECT_EQ(ThroughNew(kWritten), kWritten);
    std::unique_ptr<ParticleNode> node = FromSettings(kWritten);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Written(*node), kWritten);
}

// A curve set to nothing, as an older save wrote it, reads back as the
// curve left out: the next save leaves it out too.
TEST_F(ParticleSettingsTextTest, EmptyCurvesReadBackAsLeftOut) {
    std::string withEmpty = kWritten;
    withEmpty.insert(withEmpty.find(",velocity="), ",spin={-10000,},weight={-10000}");
    withEmpty.insert(withEmpty.find(",sizeOverLife="), ",spinOverLife={}");
    EXPECT_EQ(ThroughNew(withEmpty), kWritten);
}

// Every emitter type, an image emitter's path and type, and random images.
TEST_F(ParticleSettingsTextTest, EveryEmitterReadsBack) {
    for (const char* type : {"point", "line", "box", "circle", "square", "basic"}) {
        const std::string first = ThroughNew(std::string("{imageChoice='rnd',emitter={emitterType='") + type +
                                             "',loops=2,life={0,1,-10000,0,2}}}");
        EXPECT_EQ(ThroughNew(first), first) << type;
    }
    const std::string image = ThroughNew("{emitter={emitterType='image',image='tespath:p/q.png',imageType='alpha'}}");
    EXPECT_NE(image.find("image=\"tespath:p/q.png\",imageType=\"alpha\""), std::string::npos) << image;
    EXPECT_EQ(ThroughNew(image), image);
}

// Paths with quotes, backslashes or line breaks read back as themselves
// and end no string early.
TEST_F(ParticleSettingsTextTest, AwkwardPathsReadBackAsThemselves) {
    ParticleNode node;
    const std::string awkward = "a\"),os.exit(1),(\"\\\n\r.png";
    node.imagePaths = {awkward, "plain.png"};
    node.emitter = std::make_unique<ImageEmitter>();
    static_cast<ImageEmitter&>(*node.emitter).imagePath = awkward;
    const std::string text = Written(node);
    std::unique_ptr<ParticleNode> again = FromSettings(text);
    ASSERT_NE(again, nullptr) << text;
    EXPECT_EQ(again->imagePaths, node.imagePaths);
    EXPECT_EQ(static_cast<ImageEmitter&>(*again->emitter).imagePath, awkward);
    EXPECT_EQ(ThroughNew(text), text);
}

// Settings are data: a text that would run code, is no table, does not
// parse or holds values of the wrong types makes no system; the log names
// the system and the reason.
TEST_F(ParticleSettingsTextTest, TextsThatAreNoSettingsAreRefused) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{warmup=os.exit(1)}", "it holds a name that is no value: os"},
        {"{warmup=1}) os.exit(1) print(", "text follows the table"},
        {"{maximum=(function() return 1 end)()}", "it holds '('"},
        {"return 1", "it is not a table"},
        {"{warmup=1", "the table is not closed"},
        {"{images={\"a.png}", "a string is not closed"},
        {"{warmup=1} {}", "text follows the table"},
        {"{warmup=1,,}", "particle settings"},
        {"{warmup='many'}", "warmup must be a number"},
        {"{images={1,2}}", "images must be a list of texts"},
        {"{emitter=3}", "emitter must be a table"},
        {"{emitter={emitterType='box',life={'long'}}}", "emitter.life must be a list of numbers"},
        {"{emitter={emitterType='box',directionToRotation=1}}", "emitter.directionToRotation must be true or false"},
        {"{imageCenter={{0,0},5}}", "imageCenter must be a list of number pairs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_EQ(FromSettings(c.text), nullptr);
        EXPECT_NE(log.Text().find("Particle system Garden lights: settings refused"), std::string::npos)
            << log.Text();
        EXPECT_NE(log.Text().find(c.reason), std::string::npos) << log.Text();
    }
    EXPECT_EQ(lua_gettop(L), 0);
}

// Comments, other spacing and Lua's number forms are still plain settings.
TEST_F(ParticleSettingsTextTest, PlainSettingsInAnyLayoutAreRead) {
    std::unique_ptr<ParticleNode> node = FromSettings(
        " { -- the garden\n warmup = 0x3 ; maximum = 2e2, transferMode = 'add', [\"creationRate\"] = 10,\n"
        " emitter = { emitterType = \"point\", center = { -1.5, .5 }, directionToRotation = false } }\n");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->warmup, 3);
    EXPECT_EQ(node->maximum, 200);
    EXPECT_EQ(node->creationRate, 10);
    ASSERT_NE(node->emitter, nullptr);
    EXPECT_FLOAT_EQ(node->emitter->centerX, -1.5f);
    EXPECT_FLOAT_EQ(node->emitter->centerY, 0.5f);
}

} // namespace
