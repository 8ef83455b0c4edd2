// Tes.Debug puts an object in the log: a data object as its text, any other
// object as its class and address, and nothing at all below the
// information level.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "game/scripting/ScriptBehaviourClasses.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"

#include "ScriptTestMode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs one probe that passes a data object, null and a plain script object to Tes.Debug, in one
// test at log level 2 and in the other at level 1, and looks for their text in the captured log.
// The data object reaches the script through the probe's constructor, which keeps it in me. The
// log level is shared by the whole process, so the fixture sets it back after a test.
const char* const kDumpProbes = R"(
class Plain5512 {
    int n;
}
class DumpProbe : ObjectBehaviour {
    Object me;
    DumpProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        Tes.Debug(me);
        Tes.Debug(null);
        Tes.Debug(new Plain5512());
        Debug.Print("dumped");
    }
}
)";

class TesDebug : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartScriptsInTheRunsMode());
        ASSERT_TRUE(CompileGameScriptBatch({}, kDumpProbes)) << log.Text();
        RunGameScriptConstructors();
        PublishScriptBehaviourClasses();
        object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
        // The name makes the data object's text recognisable: it is logged as tesobj:bee and a
        // comma.
        object.SetName(TUtf8String::FromCStr("bee"));
    }
    void TearDown() override {
        SetLogLevel(2);
        ScriptClassTable().clear();
        SetScriptInterpretation(0);
    }
    bool Logged(const std::string& line) { return log.Text().find(line) != std::string::npos; }

    LogCapture log;
    TTessarlineGame root;
    TTesObjRef object;
};

TEST_F(TesDebug, ObjectsGoToTheLogByWhatTheyAre) {
    UpdateProbeOnce("DumpProbe", object, log);
    EXPECT_TRUE(Logged("tesobj:bee,")) << log.Text();
    EXPECT_TRUE(Logged("{object:null}")) << log.Text();
    // The address after the colon can differ between runs, so the check stops at the class name.
    EXPECT_TRUE(Logged("{Plain5512:")) << log.Text();
    EXPECT_TRUE(Logged("dumped")) << log.Text();
}

TEST_F(TesDebug, BelowTheInformationLevelNothingIsWritten) {
    // This has to come after SetUp, because StartScriptsInTheRunsMode sets the level to 2.
    SetLogLevel(1);
    UpdateProbeOnce("DumpProbe", object, log);
    EXPECT_FALSE(Logged("tesobj:")) << log.Text();
    EXPECT_FALSE(Logged("{object:null}")) << log.Text();
}

} // namespace
