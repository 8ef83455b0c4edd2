// The outline kinds' lines under an object's transform, and the content
// kinds' runtime objects: text lines, the movie's rectangle, the shader's
// uniforms and the tile map read once.

#include "ComponentsFixture.h"

#include "RecordingGraphics.h"
#include "componenteditors/ComponentPreviews.h"
#include "componenteditors/ComponentRecords.h"
#include "animation/particles/ParticleNode.h"
#include "data/schema/GameTables.h"
#include "game/entities/TMXRenderer.h"
#include "lua/LuaState.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/tests/RenderTestSupport.h"
#include "canvas/TGraphicsTool.h"
#include "sound/TMoviePlayer.h"
#include "sound/movie/MoviePlayback.h"
#include "text/TFontManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <lua.hpp>

namespace {

// Leaves coordinates as they are, so expected values can be read straight from the inputs. In the
// matrices below the first and fifth entries scale x and y, and the seventh and eighth move them.
const TMatrix3 kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};

// Each line joins two neighbouring points, so three points give two lines and one point gives
// none. No line leads from the last point back to the first.
TEST(ComponentPreviews, EdgesAreAnOpenPolylineOfAtLeastTwoPoints) {
    EXPECT_TRUE(EdgeLines({{5, 5}}, kIdentity).empty());
    const std::vector<ComponentLine> lines = EdgeLines({{0, 0}, {10, 0}, {10, 10}}, kIdentity);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].from, wxPoint(10, 0));
    EXPECT_EQ(lines[1].to, wxPoint(10, 10));
}

TEST(ComponentPreviews, ABoxAndACrossFollowTheTransform) {
    const TRect box = BoxOnCanvas({10, 20, 30, 40}, kIdentity);
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.y, 20);
    EXPECT_EQ(box.width, 30);
    EXPECT_EQ(box.height, 40);
    // The ends are whole pixels with the fraction dropped: for 100.7 the horizontal arm runs from
    // 97 to 102, where rounding to the nearest would give 98 and 103.
    const TMatrix3 moved{1, 0, 0, 0, 1, 0, 100.7f, 50, 1};
    const std::vector<ComponentLine> cross = TransformCross(moved);
    ASSERT_EQ(cross.size(), 2u);
    EXPECT_EQ(cross[0].from, wxPoint(97, 50));
    EXPECT_EQ(cross[0].to, wxPoint(102, 50));
}

// The radius is multiplied by the scale, 20 by 2, which gives 40 in both directions. With 24
// segments there are corners exactly on both axes, so the extremes reach the full 40 and do not
// fall just short of it.
TEST(ComponentPreviews, ACircleTakesTheHorizontalScaleBothWays) {
    const TMatrix3 scaled{2, 0, 0, 0, 2, 0, 0, 0, 1};
    const std::vector<ComponentLine> lines = CircleLines(0, 0, 20, scaled);
    ASSERT_EQ(lines.size(), 24u);
    int32_t maxX = 0, maxY = 0;
    for (const ComponentLine& line : lines) {
        maxX = std::max(maxX, line.from.x);
        maxY = std::max(maxY, line.from.y);
    }
    EXPECT_EQ(maxX, 40);
    EXPECT_EQ(maxY, 40);
    EXPECT_EQ(lines.back().to, lines.front().from) << "closed";
}

TEST(ComponentPreviews, ABreakTagIsALineBreakAndAMovieTakesTheScalesOfTransformAndComponent) {
    // A tag at the very end becomes a line break too and is not trimmed.
    EXPECT_EQ(WithLineBreaks(L"Hello<br/>World<br/>"), wxString(L"Hello\nWorld\n"));
    // The component's own scale changes the size only: 640 by 360 at 0.5 becomes 320 by 180, while
    // the position stays at 12, 34.
    const TRectF rect = MovieRectOnCanvas(kIdentity, 12, 34, 640, 360, 0.5f);
    EXPECT_FLOAT_EQ(rect.x, 12);
    EXPECT_FLOAT_EQ(rect.y, 34);
    EXPECT_FLOAT_EQ(rect.width, 320);
    EXPECT_FLOAT_EQ(rect.height, 180);
    const TMatrix3 stretched{2, 0, 0, 0, 3, 0, 100, 0, 1};
    // The position goes through the matrix: 10 times 2 plus 100 is 120, and 10 times 3 is 30. The
    // size takes both scales: 640 times 2 times 0.5 is 640, and 360 times 3 times 0.5 is 540.
    const TRectF wide = MovieRectOnCanvas(stretched, 10, 10, 640, 360, 0.5f);
    EXPECT_FLOAT_EQ(wide.x, 120);
    EXPECT_FLOAT_EQ(wide.y, 30);
    EXPECT_FLOAT_EQ(wide.width, 640);
    EXPECT_FLOAT_EQ(wide.height, 540);
}

// Drawing is the moment at which fonts and players are made, so a record with nothing to show must
// get through Draw without making either.
TEST(ComponentPreviews, ATextWithoutAFontAndAMovieWithoutAPathMakeNothing) {
    TextComponent text(TTesObjRef(), nullptr);
    text.Draw(kIdentity);
    EXPECT_EQ(PreviewFonts().GetFontCount(), 0);
    MovieComponent movie(TTesObjRef(), nullptr);
    movie.Draw(kIdentity);
    EXPECT_EQ(movie.player, nullptr);
}

TEST(ComponentPreviews, AMovieIsOpenedOnceLoopsAndFollowsTheCanvassMuteOption) {
    MovieComponent movie(TTesObjRef(), nullptr);
    // The path is put straight into the record, so no component in a project is needed.
    movie.movie = std::filesystem::path(TES_SOURCE_DIR "/data/demo/videos/intro.mp4").wstring();
    movie.loop = false;
    // The option is shared by the whole process. It is put back at the end so that later tests
    // find it as it was.
    const bool wasMuted = GraphicsFlags().mute;
    // Both rounds use the same record. The second one shows that the option is applied on each
    // draw and not only when the movie is opened.
    for (const bool mute : {true, false}) {
        GraphicsFlags().mute = mute;
        movie.Draw(kIdentity);
        ASSERT_NE(movie.player, nullptr);
        ASSERT_NE(movie.player->GetPlayback(), nullptr);
        EXPECT_EQ(movie.player->GetPlayback()->muted.load(), mute);
        EXPECT_TRUE(movie.player->GetLoop()) << "whatever the component says";
    }
    // Kept as an address to show that a further draw uses the same player instead of opening the
    // file again.
    const TMoviePlayer* opened = movie.player.get();
    movie.Draw(kIdentity);
    EXPECT_EQ(movie.player.get(), opened);
    GraphicsFlags().mute = wasMuted;
}

TEST(ComponentPreviews, ATileMapIsReadOnceAndAMissingFileOnceToo) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "preview-map.tmx";
    // Writes a minimal map whose tile size tells which version was read. The stream is a temporary
    // and closes at the end of the statement, so the file is complete before the next draw.
    const auto write = [&file](int32_t tile) {
        std::ofstream(file) << "<map tilewidth=\"" << tile << "\" tileheight=\"" << tile << "\"></map>";
    };
    write(32);
    TMXComponent map(TTesObjRef(), nullptr);
    map.file = file.wstring();
    map.Draw(kIdentity);
    ASSERT_NE(map.map, nullptr);
    EXPECT_EQ(map.map->tileWidth, 32);
    // The file now says 16, but the record keeps the map from its first draw. Only a new record
    // would see the change.
    write(16);
    map.Draw(kIdentity);
    EXPECT_EQ(map.map->tileWidth, 32) << "not read again";
    std::filesystem::remove(file);
    // A new record over the same path, which no longer exists. It gets a map object without layers
    // instead of a null pointer.
    TMXComponent missing(TTesObjRef(), nullptr);
    missing.file = file.wstring();
    missing.Draw(kIdentity);
    ASSERT_NE(missing.map, nullptr) << "an empty map";
    EXPECT_TRUE(missing.map->layers.empty());
}

// A particle component of the bee over a container of the demo.
class ParticlePreviewTest : public ComponentsTest {
protected:
    // Builds a component whose position 0 names the given container. The links have to be set
    // before the record is made, because the record finds its container through them. The caller
    // owns the record and gets null if it is of another type.
    std::unique_ptr<ParticleComponent> Record(const TTesObjRef& container) {
        TTesObjRef component = NewComponent(kComponentParticle, "{'pt':0}");
        component.SetLinks(xn::ComponentLinks, TObjectVector{container}, false);
        auto* record = dynamic_cast<ParticleComponent*>(MakeComponentRecord(component, nullptr));
        return std::unique_ptr<ParticleComponent>(record);
    }
};

TEST_F(ParticlePreviewTest, TheContainersSystemIsBuiltWithItsSubSystemsAndKept) {
    TTesObjRef garden = Named(eParticleContainers, "Garden lights");
    ASSERT_FALSE(garden.IsEmpty());
    // The container names itself as its own sub-system. The draw still has to come to an end, and
    // the system gets one child instead of an endless nest.
    garden.SetLinks(xn::ParticleContainerSubParticles, TObjectVector{garden}, false);
    std::unique_ptr<ParticleComponent> record = Record(garden);
    ASSERT_NE(record, nullptr);
    record->Draw(kIdentity);
    ASSERT_NE(record->system, nullptr);
    EXPECT_EQ(record->system->children.size(), 1u);
    const ParticleNode* made = record->system.get();
    // A system that was built once is kept, so later settings have no effect on this record.
    garden.SetStringUtf8(xn::ParticleContainerSettings, TUtf8String::FromCStr("{maximum=3}"), kSetAlways);
    record->Draw(kIdentity);
    EXPECT_EQ(record->system.get(), made) << "not rebuilt when the container changes";
}

TEST_F(ParticlePreviewTest, AContainerTextThatIsNotOnePlainTableRunsNothingAndDrawsNothing) {
    TTesObjRef garden = Named(eParticleContainers, "Garden lights");
    // If this text were run, it would set a global and then still yield an empty table. The result
    // alone would look valid, so the test looks for the global instead.
    garden.SetStringUtf8(xn::ParticleContainerSettings,
                         TUtf8String::FromCStr("(function() previewTextRan = true end)() or {}"), kSetAlways);
    std::unique_ptr<ParticleComponent> record = Record(garden);
    ASSERT_NE(record, nullptr);
    record->Draw(kIdentity);
    EXPECT_EQ(record->system, nullptr);
    lua_State* state = EngineLuaState();
    ASSERT_NE(state, nullptr);
    // Pushes one value, nil when the global was never set; the pop below restores the stack of the
    // shared Lua state.
    lua_getglobal(state, "previewTextRan");
    EXPECT_TRUE(lua_isnil(state, -1)) << "the text never ran";
    lua_pop(state, 1);
    // A failed attempt is not remembered, in contrast to a finished system, so corrected settings
    // take effect on the same record.
    garden.SetStringUtf8(xn::ParticleContainerSettings, TUtf8String::FromCStr("{maximum=3}"), kSetAlways);
    record->Draw(kIdentity);
    ASSERT_NE(record->system, nullptr) << "the next draw tries again";
    EXPECT_EQ(record->system->maximum, 3);
}

// A shader component of the bee over a shader whose pixel stage has the
// float uniforms time, glow and color.
class ShaderPreviewTest : public ComponentsTest {
protected:
    // The base fixture is set up first, then the recording subsystem takes the place of the
    // current one. From then on shaders made by a draw are recording shaders whose uniforms can be
    // read back.
    void SetUp() override {
        ComponentsTest::SetUp();
        previous = GetGraphicsSubSystem();
        SetGraphicsSubSystem(&graphics);
    }
    // The former subsystem comes back before the base fixture is taken down. The recording one is
    // a member and is destroyed with the fixture, so the global pointer must not still refer to
    // it.
    void TearDown() override {
        SetGraphicsSubSystem(previous);
        ComponentsTest::TearDown();
    }
    // Makes a shader with a pixel entry and, if asked, a vertex entry, stores it compressed and
    // links a component to it. The uniforms argument is the text of the settings member that holds
    // values by uniform name. The caller owns the record.
    std::unique_ptr<ComponentData> Record(bool withVertexStage, const std::string& uniforms) {
        const std::string glsl = "uniform float time; uniform float glow; uniform float color; void main() {}";
        std::string text = GlslShaderText("void main() {}", glsl) +
                           ShaderEntry("hlsl4", "ps", "#time;0;1;glow;1;1;color;2;1;#size;3;", "x");
        if (withVertexStage) text += ShaderEntry("hlsl4", "vs", "#mvp;0;16;#size;16;", "x");
        TTesObjRef shader = game->CreateObject(eShaders, game->GetGameObject(), xn::GameShaderLinks, true);
        shader.SetStringUtf8(xn::ShaderCompiled, TUtf8String::FromCStr(Compressed(text).c_str()), kSetAlways);
        TTesObjRef component = NewComponent(kComponentShader, "{'sh':0,'U':" + uniforms + "}");
        component.SetLinks(xn::ComponentLinks, TObjectVector{shader}, false);
        return std::unique_ptr<ComponentData>(MakeComponentRecord(component, nullptr));
    }
    // Null can mean that the record has no recording shader or that the uniform was never set. The
    // tests therefore make sure that Shader() is not null before they read anything into a missing
    // uniform.
    static const RecordedUniform* Uniform(const ComponentData& record, const char* name) {
        auto* shader = dynamic_cast<RecordingShader*>(record.Shader());
        return shader != nullptr ? shader->FindUniform(name) : nullptr;
    }

    TGraphicsSubSystemRecording graphics;
    TGraphicsSubSystem* previous = nullptr;
};

TEST_F(ShaderPreviewTest, TimeAnimatesNamedUniformsAreSetAndColorNever) {
    // Both glow and color have a value in the settings and only time has none. So a missing color
    // is the record's doing, and the time has to come from the draw itself.
    std::unique_ptr<ComponentData> record = Record(true, "{'glow':0.25,'color':0.5}");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Shader(), nullptr) << "made by the first draw";
    record->Draw(kIdentity);
    ASSERT_NE(record->Shader(), nullptr);
    ASSERT_NE(Uniform(*record, "glow"), nullptr);
    EXPECT_FLOAT_EQ(Uniform(*record, "glow")->floats[0], 0.25f);
    EXPECT_EQ(Uniform(*record, "color"), nullptr);
    EXPECT_NE(Uniform(*record, "time"), nullptr);
    TShader* made = record->Shader();
    record->Draw(kIdentity);
    EXPECT_EQ(record->Shader(), made) << "kept";
}

TEST_F(ShaderPreviewTest, WithoutTheVertexEntryTheShaderGetsNoValuesAndStandsStill) {
    // Glow has a value here as well, so its absence comes from the missing vertex entry and not
    // from the settings.
    std::unique_ptr<ComponentData> record = Record(false, "{'glow':0.25}");
    ASSERT_NE(record, nullptr);
    record->Draw(kIdentity);
    ASSERT_NE(record->Shader(), nullptr) << "loaded all the same";
    EXPECT_EQ(Uniform(*record, "glow"), nullptr);
    EXPECT_EQ(Uniform(*record, "time"), nullptr);
}

} // namespace
