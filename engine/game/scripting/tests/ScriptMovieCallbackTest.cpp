// A movie's Callback is the function value its player calls once the video
// has ended by itself; a movie closed first lets it go uncalled. The getter
// gives the same function back.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "game/scripting/ScriptBehaviourClasses.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "platform/tests/LogCapture.h"

#include "ScriptTestMode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compiles two small script classes, runs one Update of a probe on a real data object and reads
// the outcome from the captured log, since Update returns nothing. EndingProbe takes several
// movies through setting, replacing and removing the callback, and counts the calls of its shared
// function in the static ends. NullMovieProbe sets a callback on a null movie. SetUp starts the
// library, compiles, runs the constructors and publishes, in that order, before UpdateProbeOnce
// looks a probe up by its name.
const char* const kMovieProbes = R"(
class EndingProbe : ObjectBehaviour {
    static int ends;
    EndingProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Movie movie = Movie.Open("tespath:videos/missing.ogv");
        Func<void> none = movie.Callback;
        object unset = none;
        Debug.Print("unset ${unset == null}");
        Func<void> ending = () { ends++; Debug.Print("ended ${ends|d}"); };
        movie.Callback = ending;
        Func<void> back = movie.Callback;
        Debug.Print("kept ${back == ending}");
        movie.Draw();
        movie.Draw();
        Movie closed = Movie.Open("tespath:videos/missing.ogv");
        closed.Callback = () { Debug.Print("closed movie ended"); };
        closed.Callback = () { Debug.Print("replaced call"); };
        closed.Finish();
        Movie cleared = Movie.Open("tespath:videos/missing.ogv");
        cleared.Callback = ending;
        cleared.Callback = null;
        cleared.Draw();
        Debug.Print("drawn ${ends|d}");
    }
}
class NullMovieProbe : ObjectBehaviour {
    NullMovieProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Movie none = null;
        none.Callback = () { Debug.Print("never"); };
        Debug.Print("not reached");
    }
}
)";

class ScriptMovieCallback : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartScriptsInTheRunsMode());
        ASSERT_TRUE(CompileGameScriptBatch({}, kMovieProbes)) << log.Text();
        RunGameScriptConstructors();
        PublishScriptBehaviourClasses();
        object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
    }
    void TearDown() override {
        // The class table and the interpretation setting outlive the fixture, so both are put back
        // for the next test.
        ScriptClassTable().clear();
        SetScriptInterpretation(0);
    }
    bool Logged(const std::string& line) { return log.Text().find(line) != std::string::npos; }

    // Members are destroyed from the last up: the object's handle goes before its game data, and
    // the log captures until both are gone.
    LogCapture log;
    TTessarlineGame root;
    TTesObjRef object;
};

// The end comes once however often the ended movie is drawn; a finished
// movie, a replaced call and a removed one are never called.
TEST_F(ScriptMovieCallback, TheCallComesOnceWhenTheVideoEnds) {
    UpdateProbeOnce("EndingProbe", object, log);
    EXPECT_TRUE(Logged("unset true")) << log.Text();
    EXPECT_TRUE(Logged("kept true")) << log.Text();
    EXPECT_TRUE(Logged("ended 1")) << log.Text();
    // The count is shared: a call from the ended movie's second Draw, or one from the movie whose
    // callback was set to null, would log ended 2.
    EXPECT_FALSE(Logged("ended 2"));
    EXPECT_FALSE(Logged("closed movie ended"));
    EXPECT_FALSE(Logged("replaced call"));
    EXPECT_TRUE(Logged("drawn 1")) << log.Text();
}

TEST_F(ScriptMovieCallback, ANullMovieFailsTheCall) {
    UpdateProbeOnce("NullMovieProbe", object, log);
    EXPECT_TRUE(Logged("nullcheck fail")) << log.Text();
    EXPECT_FALSE(Logged("not reached"));
}

} // namespace
