// The particle text forms, the canvas tool's pick mode, the emitter
// outlines and what a playing preview asks to draw again, on systems built
// from text the way the page builds them.

#include "componenteditors/ParticlePreview.h"
#include "animation/particles/ParticleNode.h"
#include "canvas/TToolBox.h"
#include "canvas/tests/FakePaintBox.h"
#include "componenteditors/ParticleSystemText.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/EditCommand.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "lua/ParticleBindings.h"
#include "platform/tests/LogCapture.h"
#include "platform/wxString.h"
#include "render/math/Matrix3.h"
#include "ui/toolkit/RedrawRequests.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace {

// Each test gets a Lua state of its own with the particle type and setSystem registered. A loaded
// system sits in a global of that state as userdata, so a pointer from Load must not be used after
// TearDown.
struct ParticleTextTest : ::testing::Test {
    lua_State* L = nullptr;
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
        RegisterParticleType(L);
        RegisterSetSystem(L);
    }
    void TearDown() override { lua_close(L); }

    // Returns null when the text is refused, and otherwise the system that the text handed to
    // setSystem. The number picks the global that keeps it, and the name is what a refusal writes
    // to the log.
    ParticleNode* Load(const std::string& text, int32_t number = 1) {
        return LoadParticleSystem(L, number, text, L"Garden lights") ? LastSetSystem() : nullptr;
    }
    // The given fields go inside the emitter table. The second image is b\\c.png in the Lua text
    // and so b\c.png once loaded, which gives the stored form a backslash to turn round.
    static std::string Emitter(const char* fields) {
        return std::string("{maximum=50,images={\"a.png\",\"b\\\\c.png\"},imageChoice=0.25,emitter={") + fields + "}}";
    }
};

TEST_F(ParticleTextTest, TheDefaultsDifferOnlyInTheEmissionDirection) {
    ParticleNode* startup = Load(kParticleStartupDefault);
    ASSERT_NE(startup, nullptr);
    EXPECT_FLOAT_EQ(startup->emitter->centerX, 940);
    EXPECT_FLOAT_EQ(startup->emitter->centerY, 540);
    EXPECT_FLOAT_EQ(startup->emitter->emissionDirection.min.values[0], 1.4f);
    EXPECT_FLOAT_EQ(startup->emitter->emissionDirection.max.values[0], 1.6f);
    // Both loads use page number 1, so everything about the start-up system is read before this
    // one takes its place in the global.
    ParticleNode* container = Load(kParticleContainerDefault);
    ASSERT_NE(container, nullptr);
    EXPECT_FLOAT_EQ(container->emitter->emissionDirection.min.values[0], 0.0f);
    EXPECT_FLOAT_EQ(container->emitter->emissionDirection.max.values[0], 3.14f);
    EXPECT_EQ(container->maximum, 70000);
}

TEST_F(ParticleTextTest, TheStoredTextKeepsItsNumberFormsAndPathsWithForwardSlashes) {
    ParticleNode* system = Load(Emitter("emitterType=\"point\",length=1000"));
    ASSERT_NE(system, nullptr);
    const std::string text = ParticleSystemText(*system);
    // The paths gain the tespath: prefix and the backslash becomes a slash. Numbers have two
    // forms: imageChoice stays short as 0.25, while length is written with six decimals.
    EXPECT_NE(text.find("images={\"tespath:a.png\",\"tespath:b/c.png\",}"), std::string::npos) << text;
    EXPECT_NE(text.find("imageChoice=0.25,"), std::string::npos) << text;
    EXPECT_NE(text.find(",length=1000.000000,"), std::string::npos) << text;
    EXPECT_EQ(text.find("emissionDirection="), std::string::npos) << "a curve without a key is left out";
    EXPECT_EQ(text.find('\\'), std::string::npos);
}

TEST_F(ParticleTextTest, TheStoreCommandQuotesTheTextForItsDoubleQuotedString) {
    ParticleNode* system = Load("{images={\"it's.png\"}}");
    ASSERT_NE(system, nullptr);
    // The empty reference comes out as '(-1,-1)' at the end of the command. Double quotes inside
    // the settings get a backslash so that they don't end the string early, and the apostrophe in
    // the file name needs none.
    const std::string command = ParticleStoreCommand(*system, TTesObjRef()).Text().ToUtf8();
    // A search backwards from position 0 can match at the very start alone, so the result 0 means
    // that the command begins with this text.
    EXPECT_EQ(command.rfind("setValue(VParticleContainerSettings,\"{warmup=", 0), 0u) << command;
    EXPECT_NE(command.find("images={\\\"tespath:it's.png\\\""), std::string::npos) << command;
    EXPECT_NE(command.find("}\",'(-1,-1)')"), std::string::npos) << command;
}

TEST_F(ParticleTextTest, AnEmitterTypeSwitchRenamesOnlyTheTypeAndKeepsEveryKey) {
    ParticleNode* point = Load(Emitter("emitterType=\"point\",duration=2.5,loops=3,radius=7"));
    ASSERT_NE(point, nullptr);
    std::string text;
    point->ToLuaTable(text);
    // Type number 4 is the circle. The switch works on the text, so the comparison from center=
    // onwards shows that every later key comes through unchanged, also those a circle does not
    // use.
    const std::string circle = SwitchEmitterTypeText(text, 4);
    EXPECT_NE(circle.find(",emitter={emitterType=\"circle\",center="), std::string::npos) << circle;
    EXPECT_EQ(circle.substr(circle.find("center=")), text.substr(text.find("center=")));
    ParticleNode* switched = Load(circle);
    ASSERT_NE(switched, nullptr);
    EXPECT_NE(dynamic_cast<CircleEmitter*>(switched->emitter.get()), nullptr);
    EXPECT_FLOAT_EQ(switched->emitter->duration, 2.5f);
    EXPECT_EQ(switched->emitter->loops, 3);
    // A number with no type behind it gives an empty type name instead of failing.
    EXPECT_NE(SwitchEmitterTypeText(text, 9).find("emitterType=\"\","), std::string::npos);
}

TEST_F(ParticleTextTest, TextThatIsNotOnePlainTableRunsNothingAndKeepsTheSystem) {
    ParticleNode* before = Load(kParticleContainerDefault);
    ASSERT_NE(before, nullptr);
    // In turn: a statement after the table, a call in place of a table, a call inside the table, a
    // string where a number belongs, and nothing at all. The os library is open in this state, so
    // a text that did run would end the test program with code 3.
    const char* refused[] = {
        "{} os.exit(3)",
        "(function() os.exit(3) end)()",
        "{maximum=os.exit(3)}",
        "{maximum=\"many\"}",
        "",
    };
    for (const char* text : refused) {
        LogCapture log;
        EXPECT_EQ(Load(text), nullptr) << text;
        // The same pointer as before means that the refused text neither replaced the last system
        // nor cleared it.
        EXPECT_EQ(LastSetSystem(), before) << text;
        EXPECT_NE(log.Text().find("Garden lights"), std::string::npos) << text;
    }
}

TEST_F(ParticleTextTest, SetSystemRefusesAnythingButAParticleSystem) {
    ParticleNode* before = Load(kParticleContainerDefault);
    // io.stdout is userdata too, so setSystem has to check for the particle type itself and not
    // just for userdata.
    for (const char* call : {"setSystem(5)", "setSystem({})", "setSystem()", "setSystem(io.stdout)"}) {
        EXPECT_NE(luaL_dostring(L, call), LUA_OK) << call;
        // A failed call leaves its error message on the Lua stack, and it is cleared before the
        // next call.
        lua_settop(L, 0);
        EXPECT_EQ(LastSetSystem(), before) << call;
    }
}

TEST_F(ParticleTextTest, EachPageKeepsItsSystemInItsOwnGlobal) {
    // LastSetSystem gives one system, the latest. The numbered globals are what keeps the systems
    // of two pages alive side by side.
    Load(kParticleContainerDefault, 1);
    Load(kParticleStartupDefault, 2);
    for (const char* name : {"particle1", "particle2"}) {
        lua_getglobal(L, name);
        EXPECT_TRUE(lua_isuserdata(L, -1)) << name;
        lua_pop(L, 1);
    }
}

TEST_F(ParticleTextTest, TheStatisticsOfAFreshSystemAreZeroOfItsMaximum) {
    ParticleNode* system = Load(kParticleContainerDefault);
    ASSERT_NE(system, nullptr);
    char text[64];
    const size_t length = FormatParticleStatistics(*system, text, sizeof(text));
    EXPECT_STREQ(text, "0 / 70000 | 0");
    // The returned length leaves out the closing zero: "0 / 70000 | 0" has 13 characters.
    EXPECT_EQ(length, 13u);
}

TEST_F(ParticleTextTest, EveryEmitterClassHasItsOutline) {
    struct Case {
        const char* fields;
        std::vector<std::string> first;
        size_t count;
    };
    // The point is a fixed 8 by 8 mark, so it starts at 100 - 4 = 96. A width of 31 starts at 85,
    // half of it being taken as 15, and a radius of 10.7 counts as 10 and gives a side of 20. The
    // circle is two rings of 24 lines in steps of 15 degrees: the first goes from 100,70 to 100 +
    // 20 sin 15 = 105 and 50 + 20 cos 15 = 69.
    const Case cases[] = {
        {"emitterType=\"point\",center={100,50}", {"rect 96,46,8,8 FFFFFF/000001 1.0"}, 1},
        {"emitterType=\"box\",center={100,50},sizeX=31,sizeY=20", {"rect 85,40,31,20 0000FF/000001 1.0"}, 1},
        {"emitterType=\"square\",center={100,50},radius=10.7,innerRadius=4",
         {"rect 90,40,20,20 0000FF/000001 1.0", "rect 96,46,8,8 0000FF/000001 1.0"}, 2},
        {"emitterType=\"circle\",center={100,50},radius=20,innerRadius=10", {"line 100,70 105,69"}, 48},
    };
    for (const Case& c : cases) {
        ParticleNode* system = Load(Emitter(c.fields));
        ASSERT_NE(system, nullptr) << c.fields;
        FakePaintBox box;
        DrawEmitterOutline(box, *system->emitter);
        ASSERT_EQ(box.calls.size(), c.count) << c.fields;
        // Just the leading calls are compared word for word. The count above covers the rest, such
        // as the other 47 lines of the circle.
        for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(box.calls[i], c.first[i]) << c.fields;
    }
}

// A playing preview asks its canvas to draw again, at the steady rate,
// only where its lights can change: around its emitter and its particles;
// on a plain paint box, which has no statistics strip, the whole box.
TEST_F(ParticleTextTest, APreviewAsksForItsLightsAreaAloneAtTheSteadyRate) {
    ParticleNode* system = Load(Emitter("emitterType=\"circle\",center={300,200},radius=20"));
    ASSERT_NE(system, nullptr);
    TToolBox canvas;
    canvas.SetRect({0, 0, 1200, 700});
    ParticleStatisticsStrip strip;
    ParticlePreviewArea area;
    std::vector<UiRect> areas;
    // Requests left over from earlier drawing are taken out first, so that what is read below
    // comes from this one draw.
    TakeRedrawRequest();
    TakeAreaRedraw(areas);
    DrawParticlePreview(&canvas, system, strip, area);
    EXPECT_EQ(TakeRedrawRequest(), -1) << "no drawing of the whole window";
    // The result is the time in milliseconds until the next drawing, at most one preview frame. A
    // negative number would mean that no area was asked for.
    const int64_t within = TakeAreaRedraw(areas);
    EXPECT_GE(within, 0);
    EXPECT_LE(within, int64_t(kPreviewFrameMs));
    // The lights, and the strip at the canvas's foot apart from them.
    ASSERT_EQ(areas.size(), canvas.font != nullptr ? 2u : 1u);
    const TMatrix3 view = canvas.GetTransform();
    // The areas are in canvas pixels while the emitter's centre is in scene coordinates, so the
    // centre goes through the canvas's view before the two are compared.
    const Vec3 centre = Matrix3TransformPoint(view.data(), Vec3{300, 200, 1});
    EXPECT_LE(areas[0].x, centre.x - 20);
    EXPECT_GE(areas[0].x + areas[0].width, centre.x + 20);
    EXPECT_LE(areas[0].y, centre.y - 20);
    EXPECT_GE(areas[0].y + areas[0].height, centre.y + 20);
    EXPECT_LT(areas[0].width * areas[0].height, 300.0f * 300.0f) << "the emitter's room, not the canvas";
    if (areas.size() == 2) EXPECT_EQ(areas[1].y + areas[1].height, 700) << "the strip";

    FakePaintBox plain;
    DrawParticlePreview(&plain, system, strip, area);
    EXPECT_GE(TakeRedrawRequest(), 0) << "a paint box of its own draws it all";
}

// A system keeps the values of the emitter types it does not use (the page's
// startup system a point emitter with a line's length of 1000): the area
// asked for is the room of the type it has, not of the largest value.
TEST_F(ParticleTextTest, AnEmitterAsksForTheRoomItsOwnTypeUses) {
    // These values come first in the emitter table and each case's own fields after them. A line
    // reads length=1000 and then length=60, and the later one holds.
    const std::string unused = ",length=1000,radius=900,innerRadius=800,sizeX=2000,sizeY=1600";
    struct Case {
        const char* type;
        float reach; // beyond the centre on either side
        const char* uses;
    };
    // A line reaches its full length to either side, a box half its width, and a circle the larger
    // of its two radii, here the inner one of 40.
    const Case cases[] = {
        {"point", 4, ""},
        {"line", 60, ",length=60"},
        {"square", 30, ",radius=30,innerRadius=10"},
        {"circle", 40, ",radius=20,innerRadius=40"},
        {"box", 50, ",sizeX=100,sizeY=40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ParticleNode* system =
            Load(Emitter(("emitterType=\"" + std::string(c.type) + "\",center={500,300}" + unused + c.uses).c_str()));
        ASSERT_NE(system, nullptr);
        TToolBox canvas;
        canvas.SetRect({0, 0, 1200, 700});
        ParticleStatisticsStrip strip;
        ParticlePreviewArea area;
        std::vector<UiRect> areas;
        TakeAreaRedraw(areas);
        DrawParticlePreview(&canvas, system, strip, area);
        TakeAreaRedraw(areas);
        ASSERT_FALSE(areas.empty());
        const TMatrix3 view = canvas.GetTransform();
        const Vec3 centre = Matrix3TransformPoint(view.data(), Vec3{500, 300, 1});
        EXPECT_LE(areas[0].x, centre.x - c.reach);
        EXPECT_GE(areas[0].x + areas[0].width, centre.x + c.reach);
        // For the circle the limit is 2 * 40 + 100 = 180 pixels. Had the unused radius of 900
        // counted, the area would be at least 1800 wide.
        EXPECT_LT(areas[0].width, 2 * c.reach + 100) << "not the other types' room";
        EXPECT_LT(areas[0].height, 2 * c.reach + 100);
    }
}

TEST_F(ParticleTextTest, InPickModeADragMovesTheCentreWithOneSaveAndRefreshPerMove) {
    ParticleNode* system = Load(kParticleContainerDefault);
    FakePaintBox box;
    TCallbackTool tool(&box);
    int32_t saves = 0, refreshes = 0;
    // The tool keeps pointers to these functions, so they are named variables that live as long as
    // it does, not temporaries.
    const std::function<void(int32_t)> save = [&saves](int32_t) { ++saves; };
    const std::function<void()> refresh = [&refreshes] { ++refreshes; };
    tool.onChanged = &save;
    tool.onRefresh = &refresh;
    // The tool gets the address of the variable that holds the system, so it follows when another
    // system is put there.
    tool.system = &system;
    const auto move = [&tool](int32_t x, bool left) {
        Event event(kEventMove, nullptr);
        event.x = x;
        event.y = 30;
        event.leftDown = left;
        // The tool returns true for every move sent here, also for those it leaves without effect.
        EXPECT_TRUE(tool.HandleEvent(&event));
    };
    move(10, true);
    EXPECT_FLOAT_EQ(system->emitter->centerX, 940) << "pick mode off";
    tool.pickCentre = true;
    move(20, false);
    EXPECT_FLOAT_EQ(system->emitter->centerX, 940) << "no button held";
    // No press is needed first: a move with the button held is enough. The centre jumps to the
    // pointer instead of shifting by the distance moved, so it ends at 40,30 after two moves, each
    // with a save and a refresh.
    move(30, true);
    move(40, true);
    EXPECT_FLOAT_EQ(system->emitter->centerX, 40);
    EXPECT_FLOAT_EQ(system->emitter->centerY, 30);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(refreshes, 2);
}

} // namespace
