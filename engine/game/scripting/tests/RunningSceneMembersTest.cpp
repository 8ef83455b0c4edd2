// A body leads back to the scene object it belongs to, and a scene lists the
// objects active in it while it runs. The running game gives both look-ups;
// here a fixture stands for it.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "game/scripting/ScriptBehaviourClasses.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/runtime/SceneObjectNatives.h"
#include "orlin/runtime/TesObjServices.h"
#include "platform/tests/LogCapture.h"
#include "sound/TMoviePlayer.h"

#include "ScriptTestMode.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kSceneProbes = R"(
class BodyOwnerProbe : ObjectBehaviour {
    Object me;
    BodyOwnerProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        Object back = me.GetBody().Object;
        object any = back;
        Debug.Print("owner found ${any != null}");
        if (any != null) { Debug.Print("owner ${back == me} " + back.Name); }
    }
}
class NullBodyProbe : ObjectBehaviour {
    NullBodyProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        b2Body none = null;
        Object back = none.Object;
        Debug.Print("not reached");
    }
}
class ReplacedMovieProbe : ObjectBehaviour {
    Object me;
    ReplacedMovieProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        Movie first = me.Movie;
        me.StartMovie(path("videos/next.ogv"), false, 1.0, point(0, 0), false);
        Debug.Print("first lasts ${first.Duration} drawn ${first.Draw()} loops ${first.Loop}");
        first.Finish();
        object next = me.Movie;
        Debug.Print("next there ${next != null}");
    }
}
class FinishedMovieProbe : ObjectBehaviour {
    Object me;
    FinishedMovieProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        Movie shown = me.Movie;
        shown.Callback = () { Debug.Print("never called"); };
        shown.Finish();
    }
}
class ActiveObjectsProbe : ObjectBehaviour {
    ActiveObjectsProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        int count = Scenes.Len();
        for (int i = 0; i < count; i++) {
            Scene shown = Scenes.Index(i);
            TesObjList active = shown.ActiveObjects;
            string names = "";
            for o in active { names += " " + o.Name; }
            Debug.Print(shown.Name + " has ${active.Len()|d}:" + names);
        }
    }
}
)";

TMoviePlayer* playing = nullptr;
b2World* world = nullptr;
b2Body* owned = nullptr;
b2Body* madeByAScript = nullptr;
b2Body* given = nullptr;
TTesObjRef bodyOwner;
TTesObjRef runningScene;
std::vector<TTesObjRef> activeObjects;
TTessarlineGame* shownGame = nullptr;

class RunningSceneMembers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartScriptsInTheRunsMode());
        ASSERT_TRUE(CompileGameScriptBatch({}, kSceneProbes)) << log.Text();
        RunGameScriptConstructors();
        PublishScriptBehaviourClasses();
        object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
        object.SetName(TUtf8String::FromCStr("bee"));
        shownGame = &root;
        SetGameObjectHook([] { return shownGame->GetGameObjectPtr(); });
        world = new b2World(b2Vec2(0.0f, 0.0f));
        b2BodyDef definition;
        definition.userData.pointer = 4;
        owned = world->CreateBody(&definition);
        definition.userData.pointer = 4;
        madeByAScript = world->CreateBody(&definition);
        bodyOwner = object;
        SetSceneObjectAccess({[](const TTesObjRef&) { return given; }, [](const TTesObjRef&) { return playing; },
                              // As the game does: the new movie's player takes the old one's place.
                              [](const TTesObjRef&, const std::string&, bool, float, int32_t, int32_t, bool) {
                                  delete playing;
                                  playing = new TMoviePlayer;
                              },
                              [](b2Body* body) { return body == owned ? bodyOwner : TTesObjRef(); },
                              [](const TTesObjRef& scene, std::vector<TTesObjRef>& objects) {
                                  if (scene == runningScene) objects = activeObjects;
                              }});
    }
    void TearDown() override {
        SetSceneObjectAccess({});
        delete playing;
        playing = nullptr;
        delete world;
        world = nullptr;
        bodyOwner = runningScene = TTesObjRef();
        activeObjects.clear();
        SetGameObjectHook(nullptr);
        ScriptClassTable().clear();
        SetScriptInterpretation(0);
    }
    void Run(const char* probe) { UpdateProbeOnce(probe, object, log); }
    bool Logged(const std::string& line) { return log.Text().find(line) != std::string::npos; }

    LogCapture log;
    TTessarlineGame root;
    TTesObjRef object;
};

// The body of the object leads back to it; another body with the same
// entity number (one a script made) leads nowhere.
TEST_F(RunningSceneMembers, ABodyLeadsBackToItsSceneObject) {
    given = owned;
    Run("BodyOwnerProbe");
    EXPECT_TRUE(Logged("owner true bee")) << log.Text();
    given = madeByAScript;
    Run("BodyOwnerProbe");
    EXPECT_TRUE(Logged("owner found false")) << log.Text();
}

// A null body fails its null check; the caller's game goes on.
TEST_F(RunningSceneMembers, TheOwnerOfANullBodyFailsTheCall) {
    Run("NullBodyProbe");
    EXPECT_TRUE(Logged("nullcheck fail")) << log.Text();
    EXPECT_FALSE(Logged("not reached"));
}

// A script's Movie of an object whose player the game has since replaced
// holds no player any more: it reads as nothing and draws nothing, and
// never reaches the freed player (the address sanitizer watches that).
TEST_F(RunningSceneMembers, AMovieOfAReplacedPlayerIsLeftWithout) {
    playing = new TMoviePlayer;
    Run("ReplacedMovieProbe");
    EXPECT_TRUE(Logged("first lasts 0 drawn false loops false")) << log.Text();
    EXPECT_TRUE(Logged("next there true")) << log.Text();
}

// A scene object's movie that a script finishes has not ended by itself:
// its end call goes, uncalled.
TEST_F(RunningSceneMembers, AFinishedMovieOfAnObjectLetsItsEndCallGo) {
    playing = new TMoviePlayer;
    Run("FinishedMovieProbe");
    EXPECT_EQ(playing->finishObject, nullptr);
    EXPECT_FALSE(Logged("never called"));
}

// The running scene lists its active objects in order, without empty
// handles; any other scene none.
TEST_F(RunningSceneMembers, TheRunningSceneListsItsActiveObjects) {
    TTesObjRef hall = root.CreateObject(eScenes, TTesObjRef(), -1, true);
    hall.SetName(TUtf8String::FromCStr("hall"));
    TTesObjRef cellar = root.CreateObject(eScenes, TTesObjRef(), -1, true);
    cellar.SetName(TUtf8String::FromCStr("cellar"));
    TTesObjRef wasp = root.CreateObject(eObjects, TTesObjRef(), -1, true);
    wasp.SetName(TUtf8String::FromCStr("wasp"));
    runningScene = hall;
    activeObjects = {wasp, TTesObjRef(), object};
    Run("ActiveObjectsProbe");
    EXPECT_TRUE(Logged("hall has 2: wasp bee")) << log.Text();
    EXPECT_TRUE(Logged("cellar has 0:")) << log.Text();
}

} // namespace
