// The game's compiled behaviour classes in the engine's class table: listed
// with their parameters and overridden hooks, made from a component's
// settings with the entity as their id, and gone when another game's
// scripts load.

#include "game/scripting/ScriptBehaviourClasses.h"

#include "data/store/TTesObjRef.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptObjects.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"

#include "ScriptTestMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Both BeeFlight hooks print only if a value arrived intact: Awake needs the ID 5, Update needs
// speed 40 and the label "bee". A line in the log therefore proves that the argument reached the
// object. The parameter loud is not stored, so it matters only to the parameter list.
const char* const kGarden = R"(
class BeeFlight : ObjectBehaviour {
    float speed = 0;
    string label = "";
    BeeFlight(object obj, int ID, float speed, string label, bool loud) : ObjectBehaviour(obj, ID) {
        this.speed = speed;
        this.label = label;
    }
    override void Awake() {
        if (ID == 5) { Debug.Print("bee awake as entity five"); }
    }
    override void Update(float delta) {
        if (speed == 40.0 && label == "bee") { Debug.Print("bee flies at forty"); }
    }
}
class Clock : GameBehaviour {
    override void Awake() { Debug.Print("clock"); }
}
)";

class ScriptBehaviourClasses : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartScriptsInTheRunsMode());
    }
    // The class table outlives a single test, so entries left here would still be found by the
    // next one.
    void TearDown() override {
        ScriptClassTable().clear();
        SetScriptInterpretation(0);
    }
};

TEST_F(ScriptBehaviourClasses, ObjectBehavioursAreListedAndMadeFromSettings) {
    LogCapture log;
    // Both tests keep this order: compile, run the script constructors, then publish, and only
    // after that look a class up by name.
    ASSERT_TRUE(CompileGameScriptBatch({}, kGarden)) << log.Text();
    RunGameScriptConstructors();
    PublishScriptBehaviourClasses();
    EXPECT_EQ(FindScriptClass("Clock"), nullptr) << "only scene objects' behaviours come from components";
    const TScriptClass* bee = FindScriptClass("BeeFlight");
    ASSERT_NE(bee, nullptr);
    // The script constructor takes five parameters; obj and ID are left out of the list, so speed,
    // label and loud remain at indexes 0 to 2.
    ASSERT_EQ(bee->parameters.size(), 3u) << "after the data object and the id";
    EXPECT_EQ(bee->parameters[0].name, "speed");
    EXPECT_EQ(bee->parameters[0].type, TScriptType::Number);
    EXPECT_EQ(bee->parameters[1].type, TScriptType::Text);
    EXPECT_EQ(bee->parameters[2].type, TScriptType::Bool);
    EXPECT_TRUE(bee->Overrides("Awake"));
    EXPECT_TRUE(bee->Overrides("Update"));
    EXPECT_FALSE(bee->Overrides("Render"));
    ASSERT_TRUE(bee->constructFromSettings);

    // The 5 becomes the script's ID, which Awake compares. The settings leave out loud, and the
    // object must be made all the same.
    ObjectBehaviour* behaviour =
        bee->constructFromSettings(TTesObjRef(), 5, R"({"sh": "BeeFlight", "speed": 40, "label": "bee"})", {});
    ASSERT_NE(behaviour, nullptr) << log.Text();
    behaviour->Awake();
    behaviour->Update(0.1f);
    const std::string text = log.Text();
    EXPECT_NE(text.find("bee awake as entity five"), std::string::npos) << text;
    EXPECT_NE(text.find("bee flies at forty"), std::string::npos) << text;
    behaviour->Release();

    // Settings that are not JSON give every parameter its missing value.
    ObjectBehaviour* plain = bee->constructFromSettings(TTesObjRef(), 6, "not json", {});
    ASSERT_NE(plain, nullptr);
    plain->Update(0.1f);
    // First and last position are equal when the line occurs once. The check above found it after
    // the first object's Update, so the second object, whose speed is not 40, has added none.
    EXPECT_EQ(log.Text().find("bee flies at forty"), log.Text().rfind("bee flies at forty"));
    plain->Release();
}

TEST_F(ScriptBehaviourClasses, AnotherGamesScriptsReplaceTheEntries) {
    LogCapture log;
    ASSERT_TRUE(CompileGameScriptBatch({}, kGarden)) << log.Text();
    RunGameScriptConstructors();
    PublishScriptBehaviourClasses();
    ASSERT_NE(FindScriptClass("BeeFlight"), nullptr);
    // BeeFlight was just found in the table, so its absence after this second batch is published
    // shows that publishing drops old entries as well as adding new ones.
    ASSERT_TRUE(CompileGameScriptBatch({}, "class Other9620 : ObjectBehaviour { }")) << log.Text();
    RunGameScriptConstructors();
    PublishScriptBehaviourClasses();
    EXPECT_EQ(FindScriptClass("BeeFlight"), nullptr);
    EXPECT_NE(FindScriptClass("Other9620"), nullptr);
    // This empties the entries without compiling another batch.
    WithdrawScriptBehaviourClasses();
    EXPECT_EQ(FindScriptClass("Other9620"), nullptr) << "a game without compiled scripts names none";
}

} // namespace
