// The engine functions called on nothing: a null receiver, or the null a
// collection gives for an index past its end, fails the call with its null
// check and the log line, and the game goes on; nothing is read through the
// missing object.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "game/scripting/ScriptBehaviourClasses.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/runtime/TesObjServices.h"
#include "platform/tests/LogCapture.h"

#include "ScriptTestMode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Turns a table of script statements into one probe class per row, compiles them all in a single
// batch, and updates each probe once under its own log capture. A row passes when its log holds
// the null check line and lacks the probe's own "reached" line, so a call that carries on quietly
// is caught as well. The fixture supplies the game and the one object the probes are run with.
struct TNothingCall {
    const char* probe;
    const char* statements; // the call on nothing, then a line it never reaches
};

// Each probe name becomes a script class name, so it has to be unique and a valid identifier. The
// Index(99) rows count on the fixture's game holding fewer than 100 characters and texts.
const TNothingCall kCalls[] = {
    {"EntityOfNone", "Object none = null; int e = none.GetEntity();"},
    {"BodyOfNone", "Object none = null; b2Body b = none.GetBody();"},
    {"MovieOnNone", "Object none = null; none.StartMovie(path(\"a.ogv\"), true, 1.0, point(0, 0), false);"},
    {"SpeakerOfNone", "Character none = null; point at = none.TextPosition;"},
    {"SpeakerPastTheEnd", "point at = Characters.Index(99).TextPosition;"},
    {"TextPastTheEnd", "string said = Texts.Index(99).GetText();"},
    {"TweenOfNone", "TesObj none = null; none.To(TesField.ObjectVisibility, 80, 0.5, Ease.LinearIn);"},
    {"CopyOfNone", "TesObj none = null; TesObj copy = none.Duplicate(\"twin\");"},
    {"RemovalOfNone", "TesObj none = null; none.Remove();"},
    {"ActiveOfNone", "Scene none = null; TesObjList active = none.ActiveObjects;"},
    {"DrawOfNoMovie", "Movie none = null; bool drawn = none.Draw();"},
    {"FontOfNone", "Font none = null; point size = none.Dimension(\"Hello\");"},
};

// The row RemovalOfNone gives a class of that name whose Update runs none.Remove() and then prints
// "RemovalOfNone reached", the very text the test looks for.
std::string ProbeSource() {
    std::string source;
    for (const TNothingCall& call : kCalls) {
        const std::string name = call.probe;
        source += "class " + name + " : ObjectBehaviour {\n    " + name +
                  "(Object obj, int ID) : ObjectBehaviour(null, ID) {}\n    override void Update(float delta) {\n        " +
                  call.statements + "\n        Debug.Print(\"" + name + " reached\");\n    }\n}\n";
    }
    return source;
}

// The hook's lambda captures nothing, so it reaches the fixture's root through this pointer, which
// must be set before the hook can be called.
TTessarlineGame* gameShownToNothing = nullptr;

class EngineCallsOnNothing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartScriptsInTheRunsMode());
        ASSERT_TRUE(CompileGameScriptBatch({}, ProbeSource())) << log.Text();
        RunGameScriptConstructors();
        PublishScriptBehaviourClasses();
        object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
        gameShownToNothing = &root;
        SetGameObjectHook([] { return gameShownToNothing->GetGameObjectPtr(); });
    }
    void TearDown() override {
        SetGameObjectHook(nullptr);
        ScriptClassTable().clear();
        SetScriptInterpretation(0);
    }

    LogCapture log;
    TTessarlineGame root;
    TTesObjRef object;
};

TEST_F(EngineCallsOnNothing, EachFailsItsNullCheckAndTheGameGoesOn) {
    for (const TNothingCall& call : kCalls) {
        SCOPED_TRACE(call.probe);
        // A fresh capture for each row: in a shared one, the first row's "nullcheck fail" would
        // satisfy the check for every later row.
        LogCapture one;
        UpdateProbeOnce(call.probe, object, one);
        EXPECT_NE(one.Text().find("nullcheck fail"), std::string::npos) << one.Text();
        EXPECT_EQ(one.Text().find(std::string(call.probe) + " reached"), std::string::npos) << one.Text();
    }
}

} // namespace
