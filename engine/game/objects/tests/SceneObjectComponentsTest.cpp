// A scene object's component list turned into a body with fixtures, a tile
// map and a movie; its reactions to scale, offset and visibility changes and
// to animations starting on it.

#include "AnimationFixture.h"

#include "data/store/StoreHooks.h"
#include "files/Base64.h"
#include "game/entities/EPhysicsSystem.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/entities/TMXRenderer.h"
#include "game/objects/ObjectConstruction.h"
#include "game/objects/ObjectFixtures.h"
#include "game/objects/ObjectScriptOperations.h"
#include "game/objects/TCAnimation.h"
#include "game/objects/TObject.h"
#include "game/scenes/SceneSystems.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptObjects.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/tests/RenderTestSupport.h"
#include "render/tests/support/RecordingGraphics.h"
#include "sound/TMoviePlayer.h"

#include <fstream>
#include <initializer_list>
#include <zlib.h>

namespace {

// The game control's part: videos as switched, one running object's entity.
struct TestHost : TObjectHost {
    void ShowText(const TTesObjRef&, const TTesObjRef&, int32_t, const TTesObjRef&, const wxPoint&, bool) override {}
    // Movie components depend on this answer while an object is being constructed, so a test has
    // to set videos before it makes the object.
    bool VideoPlaybackEnabled() const override { return videos; }
    // Gives the entity only for the data object of the one instance named in running, and -1 for
    // all others. With -1 the script operations find neither a body nor a movie.
    int32_t GetEntityOfObject(const TTesObjRef& object) const override {
        return running != nullptr && running->GetDataObject() == object ? int32_t(running->GetEntity()) : -1;
    }

    bool videos = true;
    // Not owned. A test clears it again before the object it points to goes away.
    const TObject* running = nullptr;
};

// Turns stored component entries into a running object. A test makes the data, appends components
// in the order in which they are to be read, and then constructs a TObject, which attaches them.
// Results are read from the entity registry, from the object's fixture records and from the Box2D
// body itself, since records and real fixtures have to agree. The behaviour and shader tests
// derive from this class and call its SetUp first and its TearDown last.
class SceneObjectComponentsTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        RegisterComponentHooks();
    }

    TTesObjRef MakeObject() {
        TTesObjRef object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
        object.SetName(TUtf8String::FromCStr("crate"));
        object.SetInt(xn::ObjectScrollFactorX, 100, kSetQuiet);
        object.SetInt(xn::ObjectScrollFactorY, 100, kSetQuiet);
        object.SetFloat(xn::ObjectScaleX, 1.0f, kSetQuiet);
        object.SetFloat(xn::ObjectScaleY, 1.0f, kSetQuiet);
        // The overall scale is a field of its own beside the X and Y scales. The scale test writes
        // this one and expects the Y scale to stay as it was.
        object.SetFloat(xn::ObjectScale, 1.0f, kSetQuiet);
        return object;
    }
    // Settings in the stored form, quoted with "'".
    void AddComponent(TTesObjRef& object, int32_t kind, const std::string& settings) {
        // Each call appends to the object's list, so the order of the calls is the stored order.
        // Several tests rest on that.
        TTesObjRef component = root.CreateObject(eComponents, object, xn::ObjectComponents, true);
        // The kinds used here are 0 transform, 3 body, 7 shader, 8 behaviour, 9 movie, 100 box,
        // 101 circle, 102 edge and 103 tile map.
        component.SetInt(xn::ComponentType, kind, kSetQuiet);
        component.SetStringUtf8(xn::ComponentData, TUtf8String::FromCStr(settings.c_str()), kSetQuiet);
    }
    template <class T> T* Find(const TObject& object) { return TEntityRegistry::Get().Find<T>(object.GetEntity()); }
    // Needs an object that has a body, because the body is used without a null check. The result
    // is in order of creation, so index 0 is the fixture made first. The pointers hold only until
    // the fixtures are rebuilt.
    std::vector<b2Fixture*> Fixtures(const TObject& object) {
        std::vector<b2Fixture*> fixtures;
        for (b2Fixture* f = GetEntityBody(object.GetEntity())->GetFixtureList(); f != nullptr; f = f->GetNext())
            fixtures.insert(fixtures.begin(), f); // Box2D lists the newest first
        return fixtures;
    }
};

TEST_F(SceneObjectComponentsTest, FixtureStoredBeforeItsBodyStillAttaches) {
    TTesObjRef data = MakeObject();
    // The box comes before the body on purpose. A fixture can't exist without a body, so it has to
    // wait until the body component has been read too.
    AddComponent(data, 100, "{'b':{'x':0,'y':0,'w':20,'h':10},'d':1}");
    AddComponent(data, 3, "{'st':true}");
    TObject object(data);
    ASSERT_NE(GetEntityBody(object.GetEntity()), nullptr);
    EXPECT_EQ(GetEntityBody(object.GetEntity())->GetType(), b2_staticBody);
    // Both sides are counted: the fixture Box2D holds and the record the object keeps. One without
    // the other would go wrong at the next rebuild.
    EXPECT_EQ(Fixtures(object).size(), 1u);
    EXPECT_EQ(object.GetFixtures().size(), 1u);
}

TEST_F(SceneObjectComponentsTest, BoxIsNormalisedAndHalvedInWholePixels) {
    TTesObjRef data = MakeObject();
    AddComponent(data, 3, "{}");
    // The width is negative, so the box reaches left from x 100. Normalised it starts at 100 - 40
    // = 60 and is 40 wide, which is what the record must hold.
    AddComponent(data, 100, "{'b':{'x':100,'y':0,'w':-40,'h':5},'fr':0.5,'s':true}");
    TObject object(data);
    ASSERT_EQ(object.GetFixtures().size(), 1u);
    const TFixtureRecord& record = object.GetFixtures()[0];
    EXPECT_EQ(record.geometry[0], 60);
    EXPECT_EQ(record.geometry[2], 40);
    const std::vector<b2Fixture*> fixtures = Fixtures(object);
    ASSERT_EQ(fixtures.size(), 1u);
    EXPECT_TRUE(fixtures[0]->IsSensor());
    EXPECT_FLOAT_EQ(fixtures[0]->GetFriction(), 0.5f);
    // The cast isn't checked at run time. It relies on a box component being built as a polygon
    // shape.
    const auto* box = static_cast<const b2PolygonShape*>(fixtures[0]->GetShape());
    ASSERT_EQ(box->m_count, 4);
    // 5 pixels high: a half extent of 2 pixels, around y 2.
    EXPECT_NEAR(box->m_vertices[2].y - box->m_centroid.y, 0.04f, 1e-6);
    // Pixels become metres at 50 to the metre. The centre is 60 + 40 / 2 = 80 pixels, so 1.6 m.
    // The half height above is 5 / 2 = 2 in whole numbers, so 0.04 m and not 0.05.
    EXPECT_NEAR(box->m_centroid.x, 1.6f, 1e-6);
    EXPECT_NEAR(box->m_radius, 0.01f, 1e-6);
}

TEST_F(SceneObjectComponentsTest, EdgeThroughThreePointsMakesTwoFixtures) {
    TTesObjRef data = MakeObject();
    AddComponent(data, 3, "{}");
    // The list is flat, x and y in turn: (0,0), (100,0), (100,50). Each neighbouring pair makes
    // one edge, so three points give two.
    AddComponent(data, 102, "{'p':[0,0,100,0,100,50]}");
    // A single point has no neighbour to join, so this component adds no fixture and the count
    // stays 2.
    AddComponent(data, 102, "{'p':[7,7]}");
    TObject object(data);
    ASSERT_EQ(object.GetFixtures().size(), 2u);
    const std::vector<b2Fixture*> fixtures = Fixtures(object);
    ASSERT_EQ(fixtures.size(), 2u);
    const auto* second = static_cast<const b2EdgeShape*>(fixtures[1]->GetShape());
    // The second edge runs from (100,0) to (100,50) pixels. At 50 pixels to the metre its first x
    // is 2 and its last y is 1.
    EXPECT_FLOAT_EQ(second->m_vertex1.x, 2.0f);
    EXPECT_FLOAT_EQ(second->m_vertex2.y, 1.0f);
}

// Each scale field rebuilds the fixtures from the unscaled records.
TEST_F(SceneObjectComponentsTest, ScaleRebuildsCircleFromItsPixels) {
    TTesObjRef data = MakeObject();
    AddComponent(data, 3, "{}");
    AddComponent(data, 101, "{'rd':10,'p':{'x':4,'y':6}}");
    TObject object(data);
    struct Step {
        float scale, radius, x, y;
    };
    // At scale 1 the radius is 10 / 50 = 0.2 and the centre (4 / 50, 6 / 50) = (0.08, 0.12); scale
    // 2 doubles all three. Going back to 1 is the telling step: working from the already scaled
    // circle would leave 0.4.
    for (const Step& step : {Step{2, 0.4f, 0.16f, 0.24f}, Step{1, 0.2f, 0.08f, 0.12f}}) {
        // Unlike the quiet writes of the set-up, this one has to reach the running object.
        data.SetFloat(xn::ObjectScale, step.scale, kSetChanged);
        // The fixtures are fetched again in each round, because the rebuild replaces them and
        // older pointers would be stale.
        const std::vector<b2Fixture*> fixtures = Fixtures(object);
        ASSERT_EQ(fixtures.size(), 1u);
        const auto* circle = static_cast<const b2CircleShape*>(fixtures[0]->GetShape());
        EXPECT_FLOAT_EQ(circle->m_radius, step.radius) << step.scale;
        EXPECT_FLOAT_EQ(circle->m_p.x, step.x);
        EXPECT_FLOAT_EQ(circle->m_p.y, step.y);
    }
    EXPECT_FLOAT_EQ(data.GetFloat(xn::ObjectScaleY), 1.0f);
}

TEST_F(SceneObjectComponentsTest, OffsetMovesTheBodyUnlessPhysicsWritesItBack) {
    TTesObjRef data = MakeObject();
    // The transform comes before the body, and the body still starts at the stored position: (50,
    // 100) pixels are (1, 2) metres.
    AddComponent(data, 0, "{'pos':{'x':50,'y':100}}");
    AddComponent(data, 3, "{}");
    TObject object(data);
    b2Body* body = GetEntityBody(object.GetEntity());
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 2.0f);
    // While this flag is set, a change of the offset counts as the physics' own result and must
    // not be sent back to the body. The flag is shared by all objects, so it is cleared right
    // after the write.
    PhysicsSyncActive() = true;
    data.SetPoint(xn::ObjectOffset, wxPoint(0, 0), kSetChanged);
    PhysicsSyncActive() = false;
    // The offset field now says 0, yet the body stays at 1 m.
    EXPECT_FLOAT_EQ(body->GetPosition().x, 1.0f);
    // With the flag off the same kind of write moves the body: 150 / 50 = 3 m.
    data.SetPoint(xn::ObjectOffset, wxPoint(150, 0), kSetChanged);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 3.0f);
}

TEST_F(SceneObjectComponentsTest, TransformWithoutPositionWritesTheOrigin) {
    TTesObjRef data = MakeObject();
    // Offset and rotation get values other than 0 first. Otherwise the zeros expected below could
    // simply be what the fields held before.
    data.SetPoint(xn::ObjectOffset, wxPoint(9, 9), kSetQuiet);
    data.SetFloat(xn::ObjectRotation, 1.0f, kSetQuiet);
    // Only the scale is given. The members left out aren't skipped: offset and rotation are
    // written as 0, and the 3 goes into the scale.
    AddComponent(data, 0, "{'sc':3}");
    TObject object(data);
    EXPECT_EQ(data.GetPoint(xn::ObjectOffset), wxPoint(0, 0));
    EXPECT_FLOAT_EQ(data.GetFloat(xn::ObjectRotation), 0.0f);
    EXPECT_FLOAT_EQ(data.GetFloat(xn::ObjectScaleX), 3.0f);
}

// A component with a member of the wrong type is refused with a log line;
// the others still attach.
TEST_F(SceneObjectComponentsTest, WrongSettingsRefuseOnlyTheirComponent) {
    // The capture has to be in place before the object is constructed, since the refusals are
    // logged while the components attach.
    LogCapture log;
    TTesObjRef data = MakeObject();
    AddComponent(data, 3, "{}");
    // Four ways to be wrong follow: a text where a number belongs, an array where an object
    // belongs, a text inside a list of numbers, and settings that break off in the middle.
    AddComponent(data, 101, "{'rd':'big','p':{'x':4,'y':6}}");
    AddComponent(data, 100, "{'b':[1,2]}");
    AddComponent(data, 102, "{'p':[0,0,'x',1]}");
    AddComponent(data, 101, "{'rd':");
    // The one good fixture comes last, so it attaches only if the refusals before it didn't stop
    // the walk through the list.
    AddComponent(data, 100, "{'b':{'x':0,'y':0,'w':10,'h':10}}");
    TObject object(data);
    // One fixture, the last box. The edge list began with a good pair, but a component is refused
    // as a whole, so nothing of it remains.
    EXPECT_EQ(object.GetFixtures().size(), 1u);
    EXPECT_EQ(Fixtures(object).size(), 1u);
    const std::string text = log.Text();
    EXPECT_NE(text.find("Component 101 of object 'crate' refused: the wrong type of member rd"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Component 100 of object 'crate' refused: the wrong type of member b"), std::string::npos);
    EXPECT_NE(text.find("Component 102 of object 'crate' refused: the wrong type of member p"), std::string::npos);
    // Broken settings have no member to blame, so their message differs from the three above.
    EXPECT_NE(text.find("Component 101 of object 'crate' refused: its settings are no JSON object"),
              std::string::npos);
}

// A row 0 1 1 0 1 of one tileset whose tile 1 collides gives two boxes.
TEST_F(SceneObjectComponentsTest, TileMapIsDrawnAndItsSolidRunsCollide) {
    ScratchDir work;
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // on disk before the object reads it.
    std::ofstream(work / "row.tmx")
        << "<map tilewidth=\"16\" tileheight=\"16\"><tileset firstgid=\"1\" tilewidth=\"16\" tileheight=\"16\">"
           "<image source=\"t.png\" width=\"32\" height=\"16\"/><tile id=\"0\"/></tileset>"
           "<layer width=\"5\" height=\"1\"><data encoding=\"csv\">0,1,1,0,1</data></layer></map>";
    TTesObjRef data = MakeObject();
    AddComponent(data, 3, "{}");
    // The density 2 given for the map is passed on to the fixtures made from its tiles.
    AddComponent(data, 103, "{'f':'tespath:" + (work / "row.tmx") + "','d':2}");
    TObject object(data);
    // The component is itself a pointer, so Find gives a pointer to a pointer. The outer one is
    // null when there is no component.
    TMXRenderer** map = Find<TMXRenderer*>(object);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ((*map)->layers.size(), 1u);
    EXPECT_NE(Find<ERenderable>(object), nullptr);
    const std::vector<TFixtureRecord>& records = object.GetFixtures();
    ASSERT_EQ(records.size(), 2u);
    // Neighbouring solid tiles are joined. Columns 1 and 2 give x 16 and width 32, the empty
    // column 3 ends that run, and column 4 gives a box of its own at x 4 * 16 = 64 with width 16.
    EXPECT_EQ(std::vector<int32_t>(records[0].geometry, records[0].geometry + 4), (std::vector<int32_t>{16, 0, 32, 16}));
    EXPECT_EQ(std::vector<int32_t>(records[1].geometry, records[1].geometry + 4), (std::vector<int32_t>{64, 0, 16, 16}));
    EXPECT_FLOAT_EQ(records[1].definition.density, 2.0f);
    EXPECT_EQ(Fixtures(object).size(), 2u);
}

TEST_F(SceneObjectComponentsTest, UnreadableTileMapIsLoggedAndStillAttached) {
    LogCapture log;
    TTesObjRef data = MakeObject();
    // The object has no body component either: a tile map attaches without one.
    AddComponent(data, 103, "{'f':'no/such.tmx'}");
    TObject object(data);
    EXPECT_NE(Find<TMXRenderer*>(object), nullptr);
    EXPECT_NE(log.Text().find("tmx: cannot read 'no/such.tmx'"), std::string::npos);
}

TEST_F(SceneObjectComponentsTest, MovieWithoutPathIsSkippedAndLaterComponentsAttach) {
    TTesObjRef data = MakeObject();
    // An empty movie path gives no movie component. The tile map behind it shows that the
    // remaining components are still read, and an empty map path, unlike an empty movie path,
    // still gives a component.
    AddComponent(data, 9, "{'m':''}");
    AddComponent(data, 103, "{'f':''}");
    TObject object(data);
    EXPECT_EQ(Find<RMovie>(object), nullptr);
    EXPECT_NE(Find<TMXRenderer*>(object), nullptr);
}

TEST_F(SceneObjectComponentsTest, MoviePlaysOnTheActiveObject) {
    TTesObjRef data = MakeObject();
    AddComponent(data, 9, "{'m':'tespath:videos/intro.ogv','o':{'x':3,'y':4},'a':true,'s':0.5}");
    TObject object(data);
    RMovie* movie = Find<RMovie>(object);
    ASSERT_NE(movie, nullptr);
    // The checks below go through the player, so both the component and its player have to be
    // there first.
    ASSERT_NE(movie->player, nullptr);
    // The stored path begins with "tespath:", and the player gets the path without that prefix.
    EXPECT_EQ(movie->player->GetPath(), "videos/intro.ogv");
    EXPECT_TRUE(movie->player->GetLoop());
    EXPECT_EQ(movie->player->GetBlendMode(), 1);
    EXPECT_FLOAT_EQ(movie->x, 3.0f);
    EXPECT_FLOAT_EQ(movie->scale, 0.5f);
}

TEST_F(SceneObjectComponentsTest, MoviePlaysWithTheGamesSubtitleAndAudioSettings) {
    TTesObjRef game = root.GetGameObject();
    TTesObjRef font = root.CreateObject(eFonts, TTesObjRef(), -1, true);
    TTesObjRef link = root.CreateObject(eObjects, TTesObjRef(), -1, true);
    // These settings belong to the game object and not to the component. They have to stand before
    // the object is constructed, because the movie starts there.
    game.SetPoint(xn::GameVideoSubtitlePosition, wxPoint(10, 400), kSetQuiet);
    game.SetStringUtf8(xn::GameVideoSubtitleLanguage, TUtf8String::FromCStr("de"), kSetQuiet);
    game.SetStringUtf8(xn::GameVideoAudioLanguage, TUtf8String::FromCStr("en"), kSetQuiet);
    game.SetLink(xn::GameActionTextFont, font, false);
    TTesObjRef data = MakeObject();
    AddComponent(data, 9, "{'m':'intro.ogv','b':0}");
    TObjectVector components;
    data.GetLinks(xn::ObjectComponents, 0, components);
    // AddComponent takes no links, so the component just added is fetched back from the list,
    // where it is the last, and gets its link afterwards.
    components.back().SetLinks(xn::ComponentLinks, TObjectVector{link}, false);
    TObject object(data);
    RMovie* movie = Find<RMovie>(object);
    ASSERT_NE(movie, nullptr);
    const TMovieOptions& options = movie->player->GetOptions();
    EXPECT_EQ(options.subtitlePosition, wxPoint(10, 400));
    EXPECT_EQ(options.subtitleLanguage, "de");
    EXPECT_EQ(options.audioLanguage, "en");
    EXPECT_TRUE(options.subtitleFont == font) << "without a subtitle font, the action-text font";
    EXPECT_TRUE(options.link == link);
}

// The player switched videos off: a movie component starts nothing.
TEST_F(SceneObjectComponentsTest, MovieStaysOffWhileThePlayerSwitchedVideosOff) {
    TestHost host;
    host.videos = false;
    // The host is registered before the object is constructed, since that is when the movie would
    // start.
    SetObjectHost(&host);
    TTesObjRef data = MakeObject();
    AddComponent(data, 9, "{'m':'intro.ogv'}");
    TObject object(data);
    // The host is a local variable, so the global pointer to it has to be cleared before the test
    // returns.
    SetObjectHost(nullptr);
    EXPECT_EQ(Find<RMovie>(object), nullptr);
}

TEST_F(SceneObjectComponentsTest, VisibilityChangeSetsTheAlphaAtOnce) {
    TTesObjRef data = MakeObject();
    data.SetInt(xn::ObjectVisibility, 100, kSetQuiet);
    data.SetInt(xn::ObjectDestVisibility, 100, kSetQuiet);
    // A time of 1000 would allow a fade. Setting the visibility itself must not start one.
    data.SetInt(xn::ObjectTimeToDestVisibility, 1000, kSetQuiet);
    TObject object(data);
    // Going from 100 to 40 takes the target along to 40. Had the target stayed at 100, the object
    // would have reason to fade back.
    data.SetInt(xn::ObjectVisibility, 40, kSetChanged);
    EXPECT_EQ(data.GetInt(xn::ObjectDestVisibility), 40);
    EXPECT_FLOAT_EQ(Find<RColor>(object)->a, 0.4f);
    // No component for a running fade may be left, or it would go on changing the alpha that was
    // just set.
    EXPECT_EQ(Find<RToDestAlpha>(object), nullptr);
}

TEST_F(SceneObjectComponentsTest, AnimationsStartedAgainAreKeptOrListedOnce) {
    TTesObjRef data = MakeObject();
    TTesObjRef walk = MakeAnimation(2, 100, 0);
    TTesObjRef wave = MakeAnimation(2, 100, 0, 0, "wave");
    data.SetLinks(xn::ObjectAnimations, TObjectVector{walk}, false);
    data.SetLink(xn::ObjectAnimation, walk, false);
    TObject object(data);
    TCAnimation* current = object.GetCurrentAnimation();
    ASSERT_NE(current, nullptr);
    // The object is told of the animation it already plays. It has to keep it as the current one
    // and not file it among the extra ones.
    object.OnAnimationStarted(current);
    EXPECT_EQ(object.GetCurrentAnimation(), current);
    TCAnimation* other = StartAnimation(wave, -1, false, -1, 100.0f);
    ASSERT_NE(other, nullptr);
    object.OnAnimationStarted(other);
    // The same start reported a second time must not add a second entry, so the size below is 1.
    object.OnAnimationStarted(other);
    EXPECT_EQ(object.GetExtraAnimations().size(), 1u);
    ASSERT_NE(Find<RAnimations>(object), nullptr);
}

// A behaviour that notes what its Awake saw.
class NotingBehaviour : public ObjectBehaviour {
public:
    // Notes the object while Awake runs, because the value is gone once construction ends.
    void Awake() override { awokeBuilding = ObjectUnderConstruction(); ++awakenings; }

    // These are static because the script class table creates the behaviour and the test has no
    // pointer to it. They outlive a test, so SetUp puts them back.
    static inline TObject* awokeBuilding = nullptr;
    static inline int32_t awakenings = 0;
};

class ObjectBehaviourTest : public SceneObjectComponentsTest {
protected:
    void SetUp() override {
        SceneObjectComponentsTest::SetUp();
        NotingBehaviour::awokeBuilding = nullptr;
        NotingBehaviour::awakenings = 0;
        guardedCalls = 0;
        // The guard stands between the engine and script code. It has to pass the call on itself,
        // otherwise Awake wouldn't run. The lambda captures nothing, so that it can serve as a
        // plain function pointer, and therefore guardedCalls has to be static.
        StoreHooks().scriptCallGuard = [](void (*call)(void*), void* context) {
            ++guardedCalls;
            call(context);
        };
        // The list of overrides tells the engine which methods a class really has. Both names
        // stand for the same C++ class, so any difference between them comes from this list alone.
        Register("Glower", {"Awake", "Render"});
        Register("Quiet", {});
    }
    void TearDown() override {
        // The hook and the class table are global. Left in place they would carry over into the
        // following tests.
        StoreHooks().scriptCallGuard = nullptr;
        ScriptClassTable().clear();
        SceneObjectComponentsTest::TearDown();
    }
    static void Register(const char* name, std::vector<std::string> overrides) {
        TScriptClass scriptClass;
        scriptClass.overrides = std::move(overrides);
        scriptClass.construct = [](const TTesObjRef&, int64_t, const std::vector<TScriptArgument>&) {
            // The cast makes the lambda return the base pointer; without it the return type would
            // be deduced as the derived one.
            return static_cast<ObjectBehaviour*>(new NotingBehaviour());
        };
        ScriptClassTable()[name] = scriptClass;
    }

    static inline int32_t guardedCalls = 0;
};

TEST_F(ObjectBehaviourTest, AwakeRunsGuardedWithTheObjectUnderConstruction) {
    TTesObjRef data = MakeObject();
    AddComponent(data, 8, "{'sh':'Glower'}");
    TObject object(data);
    EXPECT_EQ(NotingBehaviour::awakenings, 1);
    // Awake runs inside the constructor and already sees the final address of the object.
    // Afterwards the global is null again, which the check below confirms.
    EXPECT_EQ(NotingBehaviour::awokeBuilding, &object);
    // One guarded call, for Awake. Having Render adds components during construction but doesn't
    // call it.
    EXPECT_EQ(guardedCalls, 1);
    EXPECT_EQ(ObjectUnderConstruction(), nullptr);
    EXPECT_NE(Find<RObjBehRender>(object), nullptr);
    EXPECT_NE(Find<ERenderable>(object), nullptr);
    EXPECT_NE(Find<TObjectBehaviour>(object), nullptr);
}

// A class that leaves Awake and Render out is neither woken nor drawn; a
// second behaviour joins the list under the same tag.
TEST_F(ObjectBehaviourTest, ClassWithoutOverridesIsNeitherWokenNorDrawn) {
    TTesObjRef data = MakeObject();
    AddComponent(data, 8, "{'sh':'Quiet'}");
    AddComponent(data, 8, "{'sh':'Quiet'}");
    // This name isn't in the class table, so it adds no behaviour: three components, but two
    // entries in the list.
    AddComponent(data, 8, "{'sh':'Unknown'}");
    TObject object(data);
    EXPECT_EQ(NotingBehaviour::awakenings, 0);
    EXPECT_EQ(guardedCalls, 0);
    EXPECT_EQ(object.GetBehaviours().size(), 2u);
    EXPECT_EQ(Find<RObjBehRender>(object), nullptr);
    EXPECT_NE(Find<TObjectBehaviour>(object), nullptr);
}

// A behaviour counting its OnDestroy calls; released with its last reference.
class EndingBehaviour : public ObjectBehaviour {
public:
    void OnDestroy() override { ++endings; }
    static inline int32_t endings = 0;
};

// One behaviour listed twice goes with one removal: OnDestroy for each entry,
// one reference each; another behaviour stays.
TEST_F(ObjectBehaviourTest, RemovalEndsEveryOccurrence) {
    TTesObjRef data = MakeObject();
    TObject object(data);
    EndingBehaviour::endings = 0;
    auto* twice = new EndingBehaviour();
    // AddBehaviour takes over a reference and doesn't add one. The one from creation and this one
    // pay for the two entries, and the third below keeps the behaviour alive for the checks after
    // its removal.
    twice->AddRef();
    twice->AddRef(); // the test's own
    auto* other = new EndingBehaviour();
    object.AddBehaviour(twice);
    object.AddBehaviour(other);
    object.AddBehaviour(twice);
    object.RemoveBehaviour(twice);
    EXPECT_EQ(EndingBehaviour::endings, 2);
    // Both entries of the first behaviour are gone, the one before and the one after the other
    // behaviour, so the removal can't have stopped at the first match.
    ASSERT_EQ(object.GetBehaviours().size(), 1u);
    EXPECT_EQ(object.GetBehaviours()[0], other);
    object.RemoveBehaviour(twice);
    EXPECT_EQ(EndingBehaviour::endings, 2) << "a behaviour no longer listed is not ended again";
    // Gives back the test's own reference, the last one left, and so ends the behaviour.
    twice->Release();
}

// A behaviour that removes itself from its object in its Update; one that
// counts its Updates.
class LeavingBehaviour : public ObjectBehaviour {
public:
    // The list may hold the last reference, so after this call nothing of the behaviour may be
    // used here.
    void Update(float) override { owner->RemoveBehaviour(this); }
    // Has to be set before the first update, because Update uses it without a check.
    TObject* owner = nullptr;
};
class CountingBehaviour : public ObjectBehaviour {
public:
    void Update(float) override { ++updates; }
    int32_t updates = 0;
};

// The frame's walk neither skips the behaviour after one that leaves in its
// own Update nor touches the one that left once its call is over (the list's
// reference was its only one).
TEST_F(ObjectBehaviourTest, ABehaviourLeavingInItsUpdateSkipsNoOther) {
    TTesObjRef data = MakeObject();
    TObject object(data);
    auto* leaving = new LeavingBehaviour();
    leaving->owner = &object;
    auto* counting = new CountingBehaviour();
    object.AddBehaviour(leaving);
    object.AddBehaviour(counting);
    // The list is leaving, counting. When the first removes itself, counting moves from place 1 to
    // place 0, and a walk that simply went on to place 1 would miss it.
    object.DispatchUpdate(0.1f);
    EXPECT_EQ(counting->updates, 1);
    ASSERT_EQ(object.GetBehaviours().size(), 1u);
    EXPECT_EQ(object.GetBehaviours()[0], counting);
    // A second frame shows that the shortened list is still walked as usual.
    object.DispatchUpdate(0.1f);
    EXPECT_EQ(counting->updates, 2);
}

// One that removes another behaviour from its object in its Update.
class EvictingBehaviour : public ObjectBehaviour {
public:
    void Update(float) override { owner->RemoveBehaviour(evicted); }
    TObject* owner = nullptr;
    ObjectBehaviour* evicted = nullptr;
};

// A behaviour removed by an earlier one's Update is not called in that
// frame; those after it, shifted to other places, still are.
TEST_F(ObjectBehaviourTest, ABehaviourRemovedByAnEarlierOneIsNotCalled) {
    TTesObjRef data = MakeObject();
    TObject object(data);
    auto* evicting = new EvictingBehaviour();
    auto* before = new CountingBehaviour();
    auto* evicted = new CountingBehaviour();
    auto* after = new CountingBehaviour();
    // The list's reference goes with the removal, but the test reads updates afterwards and needs
    // the behaviour alive until then.
    evicted->AddRef(); // the test's own
    evicting->owner = &object;
    evicting->evicted = evicted;
    // The list type is spelled out because the pointers have different types, from which no common
    // type could be deduced.
    for (ObjectBehaviour* behaviour : std::initializer_list<ObjectBehaviour*>{evicting, before, evicted, after})
        object.AddBehaviour(behaviour);
    // The first behaviour removes the one at place 2 while the walk stands at place 0. The last
    // one then moves from place 3 to place 2, where it still has to be reached, and just once.
    object.DispatchUpdate(0.1f);
    EXPECT_EQ(before->updates, 1);
    EXPECT_EQ(evicted->updates, 0);
    EXPECT_EQ(after->updates, 1);
    EXPECT_EQ(object.GetBehaviours().size(), 3u);
    evicted->Release();
}

// Shader components over the recording back end; the shader texts are
// stored compressed, as the editor writes them.
class ObjectShaderTest : public SceneObjectComponentsTest {
protected:
    void SetUp() override {
        SceneObjectComponentsTest::SetUp();
        // The back end is a member of the fixture, not owned by a renderer as in the model tests,
        // so only its address is handed over.
        SetGraphicsSubSystem(&graphics);
    }
    void TearDown() override {
        // Cleared before the member is destroyed, so that the global pointer doesn't outlive it.
        SetGraphicsSubSystem(nullptr);
        SceneObjectComponentsTest::TearDown();
    }
    static std::string Compressed(const std::string& plain) {
        // compressBound gives an upper limit for the compressed size, enough to reserve the buffer
        // before the real size is known.
        uLongf size = compressBound(uLong(plain.size()));
        std::string block(4 + size, '\0');
        // The first four bytes hold the length of the plain text, lowest byte first. A length of
        // 300 becomes 44, 1, 0, 0, since 300 = 1 * 256 + 44.
        for (int i = 0; i < 4; ++i)
            block[size_t(i)] = char((plain.size() >> (8 * i)) & 0xFF);
        // Writes behind the length and changes size from the limit to the bytes really used. The
        // resize below cuts off the rest, so no padding gets into the Base64 text.
        compress(reinterpret_cast<Bytef*>(&block[4]), &size, reinterpret_cast<const Bytef*>(plain.data()),
                 uLong(plain.size()));
        block.resize(4 + size);
        return "KSCBIN" + Base64Encode(block.data(), uint32_t(block.size()));
    }
    // A Shaders object whose pixel stage has the float uniforms time, glow,
    // color and other, and a texture; withVertexStage false leaves the
    // "hlsl4" vertex stage out.
    TTesObjRef MakeShader(bool withVertexStage = true) {
        const std::string glsl = "uniform float time; uniform float glow; uniform float color; uniform float other;";
        // The GLSL and the hlsl4 entry name the same four floats, so a test finds the same
        // uniforms in either form.
        std::string text = GlslShaderText("void main() {}", glsl + " void main() {}") +
                           ShaderEntry("hlsl4", "ps", "#time;0;1;glow;1;1;color;2;1;other;3;1;_t_tex;4;0;#size;5;", "x");
        if (withVertexStage) text += ShaderEntry("hlsl4", "vs", "#mvp;0;16;#size;16;", "x");
        TTesObjRef shader = root.CreateObject(eShaders, TTesObjRef(), -1, true);
        shader.SetName(TUtf8String::FromCStr("Glow"));
        shader.SetStringUtf8(xn::ShaderCompiled, TUtf8String::FromCStr(Compressed(text).c_str()), kSetQuiet);
        return shader;
    }
    void AddShaderComponent(TTesObjRef& object, const TTesObjRef& shader, const std::string& uniforms) {
        AddComponent(object, 7, "{'sh':0,'U':" + uniforms + "}");
        TObjectVector components;
        object.GetLinks(xn::ObjectComponents, 0, components);
        // The shader is linked from the component, not from the object. The component just added
        // is the last in the list, so back() is the right one.
        components.back().SetLinks(xn::ComponentLinks, TObjectVector{shader}, false);
    }
    // Gives null both when the object has no shader component and when the shader isn't one of the
    // recording back end.
    RecordingShader* ShaderOf(const TObject& object) {
        TShader** shader = Find<TShader*>(object);
        return shader != nullptr ? dynamic_cast<RecordingShader*>(*shader) : nullptr;
    }
    // A uniform that isn't there or holds no floats gives -1. The tests only set values of 0 and
    // above, so -1 can't be mistaken for a set value.
    static float Value(RecordingShader& shader, const char* name) {
        const RecordedUniform* uniform = shader.FindUniform(name);
        return uniform != nullptr && !uniform->floats.empty() ? uniform->floats[0] : -1.0f;
    }

    TGraphicsSubSystemRecording graphics;
};

TEST_F(ObjectShaderTest, UniformsNamedInTheSettingsAreSetOnceAndTimeEachUse) {
    TTesObjRef data = MakeObject();
    // Two of the four floats are named in the settings. Of these only glow is set from them; other
    // isn't named and stays unset.
    AddShaderComponent(data, MakeShader(), "{'glow':0.25,'color':0.5}");
    TObject object(data);
    RecordingShader* shader = ShaderOf(object);
    ASSERT_NE(shader, nullptr);
    EXPECT_FLOAT_EQ(Value(*shader, "glow"), 0.25f);
    EXPECT_EQ(shader->FindUniform("color"), nullptr) << "the colour comes from the object";
    EXPECT_EQ(shader->FindUniform("other"), nullptr);
    // Time isn't set when the shader is attached, only by the hook that is called below as a use
    // of the shader would call it.
    EXPECT_EQ(shader->FindUniform("time"), nullptr);
    ASSERT_TRUE(shader->GetNativeHook());
    shader->GetNativeHook()();
    // Anything from 0 up shows that the hook set the uniform, as the helper gives -1 for a missing
    // one.
    EXPECT_GE(Value(*shader, "time"), 0.0f);
}

TEST_F(ObjectShaderTest, SecondShaderComponentIsIgnored) {
    TTesObjRef data = MakeObject();
    AddShaderComponent(data, MakeShader(), "{'glow':0.25}");
    AddShaderComponent(data, MakeShader(), "{'glow':0.75}");
    TObject object(data);
    // One compilation for two components: the second is turned away before its shader is built,
    // not built and then dropped.
    EXPECT_EQ(graphics.CountCalls("CompileProgram"), 1);
    ASSERT_NE(ShaderOf(object), nullptr);
    EXPECT_FLOAT_EQ(Value(*ShaderOf(object), "glow"), 0.25f);
}

TEST_F(ObjectShaderTest, ShaderWithoutItsVertexStageIsNotAttached) {
    LogCapture log;
    TTesObjRef data = MakeObject();
    AddShaderComponent(data, MakeShader(false), "{}");
    // Comes after the shader that can't be attached and shows that the components behind it are
    // still read.
    AddComponent(data, 103, "{'f':''}");
    TObject object(data);
    EXPECT_EQ(Find<TShader*>(object), nullptr);
    EXPECT_NE(Find<TMXRenderer*>(object), nullptr);
}

// Scripts reach a running object's body and movie, and start movies on it.
TEST_F(SceneObjectComponentsTest, ScriptsStartMoviesAndReachTheBodyOfRunningObjects) {
    TTesObjRef data = MakeObject();
    AddComponent(data, 3, "{}");
    TestHost host;
    SetObjectHost(&host);
    TObject object(data);
    EXPECT_EQ(GetObjectBody(data), nullptr) << "no running instance yet";
    // A movie started while the object has no running instance isn't kept for later: setting
    // running below doesn't bring it up.
    StartObjectMovie(data, "tespath:a.ogv", true, wxPoint(1, 2), false, 0.5f);
    EXPECT_EQ(GetObjectMovie(data), nullptr);
    host.running = &object;
    EXPECT_EQ(GetObjectBody(data), GetEntityBody(object.GetEntity()));
    EXPECT_EQ(GetBodyObject(GetObjectBody(data)), data) << "the body leads back to its object";
    // The second body carries the same entity number in its user data as the real one. The number
    // alone is therefore not enough, and the lookup has to compare the entity's body with the one
    // asked about.
    b2BodyDef made;
    made.userData.pointer = object.GetEntity();
    b2Body* other = GetEntityBody(object.GetEntity())->GetWorld()->CreateBody(&made);
    EXPECT_TRUE(GetBodyObject(other).IsEmpty()) << "a body naming the entity is not its body";
    // The extra body was made by the test, so the test also destroys it before the object and its
    // own body go.
    other->GetWorld()->DestroyBody(other);
    EXPECT_TRUE(GetBodyObject(nullptr).IsEmpty());
    StartObjectMovie(data, "", true, wxPoint(1, 2), false, 0.5f);
    EXPECT_EQ(GetObjectMovie(data), nullptr) << "an empty path plays nothing";
    StartObjectMovie(data, "tespath:a.ogv", true, wxPoint(1, 2), false, 0.5f);
    // Each argument after the object differs from the first call, so anything left over from the
    // first movie would show in the checks below.
    StartObjectMovie(data, "b.ogv", false, wxPoint(3, 4), true, 2.0f);
    // The checks below read the registry directly and no longer need the host, which is a local
    // variable and has to be unregistered before the test ends.
    SetObjectHost(nullptr);
    host.running = nullptr;
    const RMovie* movie = Find<RMovie>(object);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->player->GetPath(), "b.ogv") << "the second movie replaces the first";
    EXPECT_TRUE(movie->player->GetLoop());
    EXPECT_EQ(movie->player->GetBlendMode(), 0);
    EXPECT_FLOAT_EQ(movie->x, 3.0f);
    EXPECT_FLOAT_EQ(movie->scale, 2.0f);
}

} // namespace
