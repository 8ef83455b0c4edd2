// The light map of a running scene: the grey of the brightness without one,
// the pixel under a scaled point with one, the cross-fade by the clock, a
// map that cannot be loaded, and the game's callback.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/scenes/THScene.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "render/pictures/TPictureIO.h"
#include "render/tests/PictureFiles.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {


// Red in the lowest byte, the order in which GetLightColorAt returns its colours: Rgb(0, 127, 255)
// is 0xFF7F00.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | g << 8 | b << 16;
}

// The pixels are opaque, with an alpha of 255, so the colour given is the colour to expect from a
// sample.
std::string SolidPng(int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    for (int32_t i = 0; i < width * height; ++i)
        spec.rows.insert(spec.rows.end(), {r, g, b, 255});
    return EncodePng(spec);
}

// Runs a THScene on the data object of one scene and reads its light through GetLightColorAt.
// Tests switch the map by changing the data and loading again, and move time forward by hand
// through the fixture's clock, so fades give exact numbers.
class SceneLightMaps : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        // Twice the size of the maps in both directions. A scene point is therefore halved before
        // it is looked up in a map.
        Write("background.png", SolidPng(200, 100, 0, 0, 0));
        Write("gradient.png", GradientPng(100, 50));
        Write("dark.png", SolidPng(100, 50, 0, 0, 0));
        Write("light.png", SolidPng(100, 50, 200, 100, 50));
        garden = playertest::MakeObject(Root(), eScenes, "Garden");
        garden.SetSprite(xn::SceneSprite, TSprite(wxString::FromStdString(Path("background.png"))),
                         kSetQuiet);
    }
    void TearDown() override {
        // The callback name and the Lua state are not members of the fixture and would reach the
        // next test. The state is open only when a test has set it up, hence the check. The base
        // class comes last, since Lua was set up with the game of its control.
        SetLightmapCallbackName("");
        if (EngineLuaState() != nullptr) CloseLuaState();
        GameControlTest::TearDown();
    }
    TTessarlineGame& Root() { return *control->GetGame(); }
    std::string Path(const char* name) { return work / name; }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a map is loaded from it.
    void Write(const char* name, const std::string& bytes) { std::ofstream(Path(name), std::ios::binary) << bytes; }
    // The scene shown with the light map of that file (none for null).
    void Show(THScene& scene, const char* map, int32_t brightness = 100) {
        garden.SetInt(xn::SceneBrightness, brightness, kSetQuiet);
        garden.SetStringWx(xn::SceneLightMap, map ? wxString::FromStdString(Path(map)) : wxString(),
                           kSetQuiet);
        // The data must be filled in first, as the scene takes its brightness and the path of its
        // map from this object.
        scene.SetDataObject(garden);
        scene.LoadLightMap();
    }
    // Leaves the scene's data object as it is and reloads just the map, so a fade set beforehand
    // can run from the old map to the new one.
    void ChangeMap(THScene& scene, const char* map) {
        garden.SetStringWx(xn::SceneLightMap, map ? wxString::FromStdString(Path(map)) : wxString(),
                           kSetQuiet);
        scene.LoadLightMap();
    }
    // One frame of the scene pass after ms milliseconds.
    void Frame(THScene& scene, uint64_t ms) {
        // The clock is static and is moved before the scene reads it, so this frame already sees
        // the added time.
        controltest::TestClock::now += ms;
        scene.UpdateLightMapAndDrawSavegames(nullptr);
    }

    TTesObjRef garden;
};

TEST_F(SceneLightMaps, WithoutAMapTheColourIsTheGreyOfTheBrightness) {
    THScene scene;
    Show(scene, nullptr, 50);
    // Half of 255 is 127.5, and the fraction is cut off.
    EXPECT_EQ(scene.GetLightColorAt(TTesObjRef(), wxPoint(10, 10)), Rgb(127, 127, 127));
    Show(scene, nullptr, 100);
    EXPECT_EQ(scene.GetLightColorAt(TTesObjRef(), wxPoint(10, 10)), Rgb(255, 255, 255));
}

TEST_F(SceneLightMaps, AMapHalfTheBackgroundsSizeIsSampledAtHalfTheCoordinatesAndAtItsEdgesBeyond) {
    THScene scene;
    Show(scene, "gradient.png");
    ASSERT_NE(scene.GetLightMap(), nullptr);
    // The point is halved to (30, 20), where the gradient has red = x, green = y and blue = x + y.
    // The next point becomes (250, 150) and is held at the last pixel (99, 49), giving a blue of
    // 148, and negative coordinates are held at 0.
    EXPECT_EQ(scene.GetLightColorAt(TTesObjRef(), wxPoint(60, 40)), Rgb(30, 20, 50));
    EXPECT_EQ(scene.GetLightColorAt(TTesObjRef(), wxPoint(500, 300)), Rgb(99, 49, 148));
    EXPECT_EQ(scene.GetLightColorAt(TTesObjRef(), wxPoint(-20, -5)), Rgb(0, 0, 0));
    Show(scene, "gradient.png", 50);
    EXPECT_EQ(scene.GetLightColorAt(TTesObjRef(), wxPoint(60, 40)), Rgb(15, 10, 25)) << "darkened by half";
}

TEST_F(SceneLightMaps, AFadeIsHalfwayAfterFiveHundredMillisecondsOfFramesAndStepsAtMostFiftyAFrame) {
    THScene scene;
    Show(scene, "dark.png");
    // Must be set before the map changes, because loading the new map is what begins the fade.
    scene.SetLightMapFade(1000);
    ChangeMap(scene, "light.png");
    // A frame that adds no time comes first. The ten after it then make exactly 500 of 1000 ms,
    // half of (200, 100, 50).
    Frame(scene, 0);
    for (int i = 0; i < 10; ++i)
        Frame(scene, 50);
    EXPECT_EQ(scene.GetLightColorAt(TTesObjRef(), wxPoint(5, 5)), Rgb(100, 50, 25));
    // The fade stands at 550 ms and not at its end: 200 * 0.55 = 110, 100 * 0.55 = 55, and 27.5 is
    // cut to 27.
    Frame(scene, 5000);
    EXPECT_EQ(scene.GetLightColorAt(TTesObjRef(), wxPoint(5, 5)), Rgb(110, 55, 27)) << "a long frame counts 50 ms";
    // Another 500 ms bring the sum to 1050, past the length of the fade. The colour has to stop at
    // that of the new map.
    for (int i = 0; i < 10; ++i)
        Frame(scene, 50);
    EXPECT_EQ(scene.GetLightColorAt(TTesObjRef(), wxPoint(5, 5)), Rgb(200, 100, 50)) << "the fade has ended";
}

TEST_F(SceneLightMaps, AnEmptyPathRemovesTheMapAtOnceEvenDuringAFade) {
    THScene scene;
    // At brightness 50 the grey to expect is 127, which shows that the brightness still applies
    // once the map is gone.
    Show(scene, "gradient.png", 50);
    scene.SetLightMapFade(1000);
    ChangeMap(scene, nullptr);
    EXPECT_EQ(scene.GetLightMap(), nullptr);
    EXPECT_EQ(scene.GetLightColorAt(TTesObjRef(), wxPoint(60, 40)), Rgb(127, 127, 127));
}

TEST_F(SceneLightMaps, AMapThatCannotBeLoadedLeavesThePlainBrightness) {
    THScene scene;
    Show(scene, "gradient.png");
    scene.SetLightMapFade(1000);
    // A fade is set and the old map is in place, yet neither may linger: a failed load ends
    // without a map, as an empty path does.
    ChangeMap(scene, "missing.png");
    EXPECT_EQ(scene.GetLightMap(), nullptr);
    EXPECT_EQ(scene.GetLightColorAt(TTesObjRef(), wxPoint(60, 40)), Rgb(255, 255, 255));
}

TEST_F(SceneLightMaps, TheCallbackChangesTheColourButNotThePlainGrey) {
    ASSERT_TRUE(SetupLuaEnvironment(control->GetGame(), L"", L""));
    // The function ignores the colour passed to it and returns fixed fractions, so the result is
    // 0, 127 and 255 whatever the map holds.
    ASSERT_TRUE(RunLuaString("calls = 0\n"
                             "function tint(object, r, g, b) calls = calls + 1; return 0.0, 0.5, 1.0 end"));
    SetLightmapCallbackName("tint");
    THScene scene;
    Show(scene, nullptr, 50);
    EXPECT_EQ(scene.GetLightColorAt(TTesObjRef(), wxPoint(60, 40)), Rgb(127, 127, 127)) << "not consulted";
    // The same point again, now with a map, so the callback is asked and its answer replaces the
    // sampled colour.
    Show(scene, "gradient.png");
    EXPECT_EQ(scene.GetLightColorAt(garden, wxPoint(60, 40)), Rgb(0, 127, 255));
}

} // namespace
