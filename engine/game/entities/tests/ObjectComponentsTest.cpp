// Fades, transforms and shaders from fields, interaction polygons and
// behaviours made from component settings.

#include "EntityScope.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/entities/ObjectComponents.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptObjects.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// The second argument is a percentage: 150 is clamped to 1.0, -5 to 0.0, and 60 becomes 0.6. A
// fade starts from the alpha the entity has at the call, here 0.25.
TEST(FadeEntityAlpha, ClampsAndCancels) {
    EntityScope scope;
    const uint32_t entity = scope.Make();
    scope.Add(entity, RColor{1, 1, 1, 0.25f});
    FadeEntityAlpha(entity, 150, 400);
    ASSERT_NE(scope.Find<RToDestAlpha>(entity), nullptr);
    EXPECT_FLOAT_EQ(scope.Find<RToDestAlpha>(entity)->target, 1.0f);
    EXPECT_FLOAT_EQ(scope.Find<RToDestAlpha>(entity)->start, 0.25f);
    // Moves the running fade on, so that the 0 expected below proves the second call restarted the
    // time and did not just change the target.
    scope.Find<RToDestAlpha>(entity)->elapsed = 100;
    FadeEntityAlpha(entity, -5, 400);
    EXPECT_FLOAT_EQ(scope.Find<RToDestAlpha>(entity)->target, 0.0f);
    EXPECT_EQ(scope.Find<RToDestAlpha>(entity)->elapsed, 0);
    // With a duration of 0 no fade is left to run: the call writes the alpha straight into RColor
    // and removes the pending RToDestAlpha, which would otherwise go on changing it.
    FadeEntityAlpha(entity, 60, 0);
    EXPECT_EQ(scope.Find<RToDestAlpha>(entity), nullptr);
    EXPECT_FLOAT_EQ(scope.Find<RColor>(entity)->a, 0.6f);
}

// Holds the game data and the entities of one test. Members are destroyed in reverse order of
// declaration, so the scope destroys its entities while root and its objects still exist; keep
// root declared first.
class FieldComponentsTest : public testing::Test {
protected:
    // Both scales are set to 1, so the object starts without scaling and a test has to change a
    // field to need a transform.
    TTesObjRef MakeObject() {
        TTesObjRef object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
        object.SetFloat(xn::ObjectScaleX, 1.0f, kSetQuiet);
        object.SetFloat(xn::ObjectScaleY, 1.0f, kSetQuiet);
        return object;
    }
    void Update(const TTesObjRef& object, uint32_t entity) {
        UpdateEntityTransform(object, entity, xn::ObjectRotation, xn::ObjectRotationCenter, xn::ObjectScaleX,
                              xn::ObjectScaleY, xn::ObjectOffset, xn::ObjectShaderSet, nullptr);
    }
    TTessarlineGame root;
    EntityScope scope;
};

// RTransforms exists only while some field differs from identity. The offset (0, 5) creates it, a
// scale of 2 alone keeps it, and the return to scale 1 with offset (0, 0) removes it.
TEST_F(FieldComponentsTest, TransformIsKeptOnlyAwayFromIdentity) {
    TTesObjRef object = MakeObject();
    const uint32_t entity = scope.Make();
    Update(object, entity);
    EXPECT_EQ(scope.Find<RTransforms>(entity), nullptr);
    object.SetPoint(xn::ObjectOffset, wxPoint(0, 5), kSetQuiet);
    Update(object, entity);
    ASSERT_NE(scope.Find<RTransforms>(entity), nullptr);
    EXPECT_FLOAT_EQ(scope.Find<RTransforms>(entity)->offsetY, 5.0f);
    object.SetPoint(xn::ObjectOffset, wxPoint(0, 0), kSetQuiet);
    object.SetFloat(xn::ObjectScaleX, 2.0f, kSetQuiet);
    Update(object, entity);
    ASSERT_NE(scope.Find<RTransforms>(entity), nullptr);
    // The record stays because of the scale, so its offset must be rewritten to 0; a stale 5 would
    // keep the object displaced.
    EXPECT_FLOAT_EQ(scope.Find<RTransforms>(entity)->offsetY, 0.0f);
    object.SetFloat(xn::ObjectScaleX, 1.0f, kSetQuiet);
    Update(object, entity);
    EXPECT_EQ(scope.Find<RTransforms>(entity), nullptr);
}

// Walks the shader component through three updates: attached from the argument, kept for a set
// number that has no script shader, and removed for set 0 with no shader passed.
TEST_F(FieldComponentsTest, ShaderSetBeyondTheScriptShadersKeepsTheShader) {
    TTesObjRef object = MakeObject();
    const uint32_t entity = scope.Make();
    // A made-up address that the test only compares and never dereferences.
    TShader* own = reinterpret_cast<TShader*>(0x10);
    // The -1 arguments stand in the places of the rotation, centre, scale and offset fields, so
    // this test works through the shader set field alone.
    UpdateEntityTransform(object, entity, -1, -1, -1, -1, -1, xn::ObjectShaderSet, own);
    ASSERT_NE(scope.Find<TShader*>(entity), nullptr);
    object.SetInt(xn::ObjectShaderSet, 4, kSetQuiet);
    UpdateEntityTransform(object, entity, -1, -1, -1, -1, -1, xn::ObjectShaderSet, nullptr);
    EXPECT_EQ(*scope.Find<TShader*>(entity), own);
    object.SetInt(xn::ObjectShaderSet, 0, kSetQuiet);
    UpdateEntityTransform(object, entity, -1, -1, -1, -1, -1, xn::ObjectShaderSet, nullptr);
    EXPECT_EQ(scope.Find<TShader*>(entity), nullptr);
}

TEST_F(FieldComponentsTest, PolygonsSplitAtTheSeparatorAndIllegalOnesWarn) {
    TTesObjRef object = MakeObject();
    object.SetName(TUtf8String::FromCStr("fence"));
    const uint32_t entity = scope.Make();
    // An empty point list creates no component at all.
    SetInteractionPolygons(entity, object, TPointList());
    EXPECT_EQ(scope.Find<EInteractionArea>(entity), nullptr);
    LogCapture log;
    // The point (-10000, -10000) ends one polygon and starts the next: three points come before it
    // and two after. The warning does not drop anything, as both polygons are still counted below.
    SetInteractionPolygons(entity, object, TPointList{{0, 0}, {4, 0}, {4, 4}, {-10000, -10000}, {9, 9}, {12, 9}});
    ASSERT_NE(scope.Find<EInteractionArea>(entity), nullptr);
    EXPECT_EQ(scope.Find<EInteractionArea>(entity)->polygons.Count(), 2u);
    // The bounds span both polygons and leave the separator out. The largest coordinates are 12
    // and 9, and the far edges lie one beyond them, at 13 and 10.
    EXPECT_EQ(scope.Find<EInteractionArea>(entity)->bounds, TRect(0, 0, 13, 10));
    EXPECT_NE(log.Text().find("Illegal polygon border for object"), std::string::npos);
}

// A behaviour class of the test: remembers its constructor's arguments.
struct Mover : ObjectBehaviour {
    int64_t entity = 0;
    TScriptArgument speed;
    TScriptArgument target;
};

// Adds a script class to the fixture. The class table is shared by the whole process, so it is
// filled before each test and emptied after it, or Mover would leak into other tests.
class ScriptBehaviourTest : public FieldComponentsTest {
protected:
    void SetUp() override {
        TScriptClass mover;
        mover.parameters = {{"speed", TScriptType::Number}, {"target", TScriptType::Object}};
        // The arguments arrive by position, in the order of the parameters list above: 0 is speed,
        // 1 is target. Changing one order without the other would swap them.
        mover.construct = [](const TTesObjRef&, int64_t entity, const std::vector<TScriptArgument>& arguments) {
            auto* made = new Mover;
            made->entity = entity;
            made->speed = arguments[0];
            made->target = arguments[1];
            return static_cast<ObjectBehaviour*>(made);
        };
        ScriptClassTable()["Mover"] = mover;
    }
    void TearDown() override { ScriptClassTable().clear(); }

    // Makes a component row from its type number and its settings text, which is what
    // CreateScriptBehaviour reads.
    TTesObjRef Component(int32_t type, const char* settings) {
        TTesObjRef component = root.CreateObject(eComponents, TTesObjRef(), -1, true);
        component.SetInt(xn::ComponentType, type, kSetQuiet);
        component.SetStringUtf8(xn::ComponentData, TUtf8String::FromCStr(settings), kSetQuiet);
        return component;
    }
};

TEST_F(ScriptBehaviourTest, SettingsNameTheClassAndFillItsParameters) {
    TTesObjRef target = MakeObject();
    // An object parameter is given as a position in the component's links, so 'target':0 means the
    // first linked object, set on the next line.
    TTesObjRef component = Component(8, "{'sh':'Mover','speed':3,'target':0}");
    component.SetLinks(xn::ComponentLinks, std::vector<TTessarlineObject*>{target.Get()}, false);
    auto* made = static_cast<Mover*>(CreateScriptBehaviour(MakeObject(), component, 12));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->entity, 12);
    EXPECT_FALSE(made->speed.isNull);
    EXPECT_EQ(made->speed.number, 3.0);
    EXPECT_EQ(made->target.object, target);
    // The behaviour was made with new and no entity holds it here, so the test gives it up itself.
    made->Release();
}

// Speed is absent, and target 7 points past the links of a component that has none. Neither stops
// the creation: the behaviour is made and both arguments arrive as null.
TEST_F(ScriptBehaviourTest, MissingOrMistypedMembersPassNull) {
    auto* made = static_cast<Mover*>(CreateScriptBehaviour(MakeObject(), Component(8, "{'sh':'Mover','target':7}"), -1));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->speed.isNull);
    EXPECT_TRUE(made->target.isNull);
    made->Release();
}

// Every row must yield no behaviour. Among them are text that is cut off, an array in place of an
// object, a class missing from the table, and a number as the class name. The row with type 7 has
// settings that would be valid under type 8, so there the type alone is the reason.
TEST_F(ScriptBehaviourTest, RefusedSettings) {
    for (auto [type, settings] : {std::pair{8, "{'sh':'Mover'"}, {8, "['Mover']"}, {8, "{'sh':'Nobody'}"},
                                  {7, "{'sh':'Mover'}"}, {8, "{'sh':5}"}, {8, ""}}) {
        EXPECT_EQ(CreateScriptBehaviour(MakeObject(), Component(type, settings), -1), nullptr) << settings;
    }
}

} // namespace
