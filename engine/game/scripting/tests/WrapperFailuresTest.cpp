// What scripts get from wrappers that no longer stand for an object, and
// from bad arguments: a wrapper whose object the script removed, the game
// deleted, or whose whole game data is gone reads as empty and refuses
// writes without touching freed memory (the suite runs under the address
// sanitizer); null receivers and indexes outside a list fail the one call
// with their log line, and the game's next call runs.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TSprite.h"
#include "data/store/TTesObjRef.h"
#include "game/scripting/ScriptBehaviourClasses.h"
#include "orlin/codegen/BehaviourAttachment.h"
#include "orlin/codegen/BehaviourBindings.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptObjects.h"
#include "orlin/runtime/PhysicsNatives.h"
#include "orlin/runtime/SceneObjectNatives.h"
#include "orlin/runtime/TesObjNatives.h"
#include "orlin/runtime/TesObjServices.h"
#include "sound/TMoviePlayer.h"
#include "tween/TTween.h"

#include "ScriptTestMode.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs probe scripts against objects, lists, movies, pointers and physics bodies that are gone,
// null or out of range, and checks the log and the game data afterwards. Script statics carry
// state from one probe to the next: KeepProbe stores wrappers, the test then frees their objects,
// StaleProbe uses them and LetGoProbe drops them. The movie and pointer probes work in the same
// pairs, so their order matters. Hooks stand in for the running game, and the static shown chooses
// which game data the scripts' lists look in. A probe prints its values in one line, which the
// tests compare as text.
const char* const kFailureProbes = R"(
class KeepProbe : ObjectBehaviour {
    static Object thing;
    static TesObj part;
    static Scene place;
    static Condition test;
    static Text words;
    static Component[] parts;
    static ComponentList list;
    KeepProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        thing = Objects.Index("doomed");
        part = thing.Components.Index(0);
        place = Scenes.Index(0);
        test = Conditions.Index(0);
        words = Texts.Index(0);
        parts = thing.Components.ToArray();
        list = thing.Components;
        Debug.Print("kept ${thing.IsEmpty} ${part.IsEmpty} ${place.IsEmpty} ${test.IsEmpty} ${words.IsEmpty}");
    }
}
class StaleProbe : ObjectBehaviour {
    StaleProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Object gone = KeepProbe.thing;
        Debug.Print("gone ${gone.IsEmpty} ${gone.Id|d} ${gone.TableId|d} ${gone.ParentField} ${gone.Parent.IsEmpty}");
        Debug.Print("as text ${gone}");
        gone.Visibility = 12;
        gone.Position = point(1, 2);
        point at = gone.Position;
        point[] corners = gone.Polygon;
        gone.Polygon = corners;
        path model = gone.Model;
        gone.Model = path("a.obj");
        Debug.Print("fields ${gone.Visibility|d} ${at.x|d} ${corners.Len|d} [${model}] ${gone.Components.Len()|d}");
        gone.To(TesField.ObjectVisibility, 80, 0.5, Ease.LinearIn);
        TesObj twin = gone.Duplicate("twin");
        Debug.Print("twin ${twin.IsEmpty}");
        gone.Remove();
        TesObj piece = KeepProbe.part;
        Debug.Print("part ${piece.IsEmpty} ${piece.ParentField} ${piece == gone}");
        Scene place = KeepProbe.place;
        sprite look = place.Sprite;
        place.Sprite = look;
        rect[] areas = place.SavegameAreas;
        place.SavegameAreas = areas;
        Condition test = KeepProbe.test;
        bool[] negate = test.ConditionsNegate;
        test.ConditionsNegate = negate;
        Text words = KeepProbe.words;
        text[] records = words.TextLanguages;
        words.TextLanguages = records;
        words.SetText("lost");
        Component first = KeepProbe.parts[0];
        ComponentList parts = gone.Components;
        parts.Add(first);
        parts.Remove(first);
        ComponentList rebuilt = new ComponentList(KeepProbe.parts);
        rebuilt.Add(first);
        int walked = 0;
        for each in rebuilt { walked++; }
        Debug.Print("list ${parts.Len()|d} ${first.IsEmpty} ${rebuilt.Len()|d} ${walked|d} ${rebuilt.Index(0) == null}");
        ComponentList kept = KeepProbe.list;
        kept.Add(first);
        walked = 0;
        for each in kept {
            if (each.IsEmpty) { walked++; }
        }
        Debug.Print("kept list ${kept.Len()|d} ${walked|d} ${kept.Index(0).IsEmpty} ${kept.ToArray().Len|d}");
        Debug.Print("values " + sprite.GetPath(look) + "|${areas.Len|d} ${negate.Len|d} ${records.Len|d} [" + words.GetText() + "]");
        TesObj made = gone.Create(TesField.ObjectComponents, "leg");
        Debug.Print("not reached");
    }
}
class LetGoProbe : ObjectBehaviour {
    LetGoProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        KeepProbe.thing = null;
        KeepProbe.part = null;
        KeepProbe.place = null;
        KeepProbe.test = null;
        KeepProbe.words = null;
        KeepProbe.parts = null;
        KeepProbe.list = null;
        Debug.Print("let go");
    }
}
class RemovedProbe : ObjectBehaviour {
    Object me;
    RemovedProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        TesObj leg = me.Create(TesField.ObjectComponents, "leg");
        TesObj held = me.Components.Index(1);
        TesObj named = me.Components.Index("leg");
        Debug.Print("found ${named == leg} ${me.Components.Index("arm") == null} ${me.Components.Index(2) == null}");
        leg.Remove();
        Debug.Print("removed ${leg.IsEmpty} ${held.IsEmpty} ${leg.ParentField} ${me.Components.Len()|d}");
        leg.Remove();
        TesObj again = leg.Duplicate("");
        Debug.Print("again ${again.IsEmpty} ${again != null}");
    }
}
class ListsProbe : ObjectBehaviour {
    ListsProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Scene place = Scenes.Index(0);
        rect[] areas = place.SavegameAreas;
        rect second = areas[1];
        Debug.Print("areas ${areas.Len|d} ${second.x|d},${second.y|d},${second.w|d},${second.h|d}");
        areas[0] = rect(7, 8, 9, 10);
        place.SavegameAreas = areas;
        Condition test = Conditions.Index(0);
        bool[] negate = test.ConditionsNegate;
        Debug.Print("negate ${negate.Len|d} ${negate[0]} ${negate[1]} ${negate[2]}");
        negate[1] = true;
        negate[2] = false;
        test.ConditionsNegate = negate;
    }
}
class Fin : ObjectBehaviour {
    Fin(Object obj, int ID) : ObjectBehaviour(null, ID) {}
}
class Pair {
    int a = 1;
    bool Eq(Pair other) { return other != null && a == other.a; }
}
class BadInputProbe : ObjectBehaviour {
    Object me;
    BadInputProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        Object none = null;
        TesObj nothing = null;
        Debug.Print("case ${ID|d}");
        switch ID {
        case 0: TesField f = none.ParentField; break;
        case 1: Debug.Print("text " + nothing.ToString()); break;
        case 2: TesObj twin = nothing.Duplicate("twin"); break;
        case 3: TesObj made = nothing.Create(TesField.ObjectComponents, "leg"); break;
        case 4: nothing.Remove(); break;
        case 5: nothing.To(TesField.ObjectVisibility, 80, 0.5, Ease.LinearIn); break;
        case 6: point[] corners = none.Polygon; break;
        case 7: path model = none.Model; break;
        case 8: point[] corners = me.Polygon; point far = corners[2]; break;
        case 9: point[] corners = me.Polygon; point before = corners[-1]; break;
        case 10: TesObj missing = me.Components.Index(5); Debug.Print("missing ${missing == null}"); string n = missing.Name; break;
        case 11: TesObj missing = me.Components.Index(-1); Debug.Print("missing ${missing == null}"); TesField f = missing.ParentField; break;
        case 12: Scene place = Scenes.Index(0); rect[] areas = place.SavegameAreas; rect far = areas[2]; break;
        case 13: Text words = Texts.Index(0); text[] records = words.TextLanguages; text far = records[1]; break;
        case 14: Fin missing = this.GetComponent<Fin>(); Debug.Print("component ${missing == null}"); int id = missing.ID; break;
        case 15: Game g = game; Debug.Print("game ${g.IsEmpty}"); TesObj p = g.Parent; Debug.Print("parent ${p.IsEmpty}"); string s = g.Duplicate("again").Name; break;
        case 16: TesObj made = me.Create(TesField.ObjectPosition, "leg"); break;
        case 17: Pair none = null; Pair one = new Pair(); Debug.Print("pair ${one == one}"); bool same = none == one; break;
        }
        Debug.Print("not reached");
    }
}
class CallbackProbe : ObjectBehaviour {
    CallbackProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        ObjectBehaviour.GetBehaviours(null);
        ObjectBehaviour.GetBehaviours(-1, null);
        ObjectBehaviour.GetBehaviours(-1, (ObjectBehaviour b) { Debug.Print("given ${b.ID|d}"); });
        Debug.Print("callbacks done");
    }
}
class FailingVisitProbe : ObjectBehaviour {
    static int seen;
    FailingVisitProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        ObjectBehaviour.GetBehaviours((ObjectBehaviour b) {
            seen++;
            if (seen == 1) {
                Fin none = null;
                int id = none.ID;
            }
            Debug.Print("visited ${b.ID|d}");
        });
        Debug.Print("after ${seen|d}");
    }
}
class PointerKeeper : TessarlineListener {
    static TesObjPtr kept;
    void OnEvent(TesField field, TesObjPtr ptr) {
        kept = ptr;
        TesObj now = TesObjPtr.GetObj(ptr);
        Debug.Print("heard " + now.Name);
    }
}
class KeepPointerProbe : ObjectBehaviour {
    KeepPointerProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        PointerKeeper keeper = new PointerKeeper();
        Object doomed = Objects.Index("doomed");
        doomed.AddListener(keeper);
        doomed.Visibility = 33;
        doomed.RemoveListener(keeper);
        TesObj later = TesObjPtr.GetObj(PointerKeeper.kept);
        Debug.Print("later ${later.IsEmpty}");
    }
}
class UsePointerProbe : ObjectBehaviour {
    UsePointerProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        TesObj gone = TesObjPtr.GetObj(PointerKeeper.kept);
        Debug.Print("gone pointer ${gone.IsEmpty}");
    }
}
class KeepMovieProbe : ObjectBehaviour {
    static Movie kept;
    Object me;
    KeepMovieProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        kept = me.Movie;
        kept.Loop = true;
        Debug.Print("kept movie ${kept.Loop}");
    }
}
class UseMovieProbe : ObjectBehaviour {
    UseMovieProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Movie kept = KeepMovieProbe.kept;
        kept.Loop = true;
        kept.Time = 2.0;
        kept.Pause();
        kept.Finish();
        Debug.Print("old movie ${kept.Loop} ${kept.Time == 0.0} ${kept.Draw()}");
        KeepMovieProbe.kept = null;
    }
}
class BodyObjectProbe : ObjectBehaviour {
    BodyObjectProbe(Object obj, int ID) : ObjectBehaviour(obj, ID) {}
    override void Update(float delta) {
        b2Body body = Body;
        Object owner = body.Object;
        Debug.Print("owner ${owner == null} of ${body.EntityID|d}");
        if (owner != null) { Debug.Print("owner " + owner.Name); }
    }
}
class BodyProbe : ObjectBehaviour {
    BodyProbe(Object obj, int ID) : ObjectBehaviour(obj, ID) {}
    override void Update(float delta) {
        b2Body body = Body;
        Debug.Print("body ${body == null}");
    }
}
)";

// Gives the tests a game data with one object, bee, that has one component. Positions and counts
// in the tests build on that: a component a script adds to bee gets index 1.
class WrapperFailures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartScriptsInTheRunsMode());
        ASSERT_TRUE(CompileGameScriptBatch({}, kFailureProbes)) << log.Text();
        RunGameScriptConstructors();
        PublishScriptBehaviourClasses();
        object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
        object.SetName(TUtf8String::FromCStr("bee"));
        TTesObjRef component = root.CreateObject(eComponents, object, xn::ObjectComponents, true);
        component.SetInt(xn::ComponentType, 8, kSetQuiet);
        // The hook has no captures and reads shown at each call, so a test switches the scripts to
        // another game data just by assigning the pointer.
        shown = &root;
        SetGameObjectHook([] { return shown->GetGameObjectPtr(); });
    }
    void TearDown() override {
        // The hook would follow shown into root, which is destroyed with the fixture right after
        // this, so it is removed first.
        SetGameObjectHook(nullptr);
        ScriptClassTable().clear();
        SetScriptInterpretation(0);
    }
    // Does the same as UpdateProbeOnce but lets the caller choose the behaviour's ID, which
    // BadInputProbe uses to pick its case. A failed ASSERT returns from this helper only; the test
    // that called it goes on.
    void Run(const char* probe, int32_t id = 3) {
        const TScriptClass* made = FindScriptClass(probe);
        ASSERT_NE(made, nullptr) << probe;
        ObjectBehaviour* behaviour = made->constructFromSettings(object, id, "{}", {});
        ASSERT_NE(behaviour, nullptr) << log.Text();
        behaviour->Update(0.1f);
        behaviour->Release();
    }
    // Whether the line was logged since the offset.
    bool Logged(const std::string& line, size_t from = 0) { return log.Text().find(line, from) != std::string::npos; }
    // The objects a script keeps while the game drops them, in a game data
    // of their own.
    std::vector<TTesObjRef> FillDoomed(TTessarlineGame& data) {
        // Every object gets contents that differ from an empty read, such as two polygon points, a
        // model path or one area. A stale wrapper that still reached its old object would show
        // them.
        TTesObjRef thing = data.CreateObject(eObjects, TTesObjRef(), -1, true);
        thing.SetName(TUtf8String::FromCStr("doomed"));
        thing.SetPoints(xn::ObjectPolygon, {wxPoint(1, 2), wxPoint(3, 4)}, kSetAlways);
        thing.SetStringUtf8(xn::ObjectModel, TUtf8String::FromCStr("models/doomed.obj"), kSetAlways);
        TTesObjRef part = data.CreateObject(eComponents, thing, xn::ObjectComponents, true);
        TTesObjRef scene = data.CreateObject(eScenes, TTesObjRef(), -1, true);
        TSprite look;
        look.SetPath(TUtf8String::FromCStr("a.png"));
        scene.SetSprite(xn::SceneSprite, look, kSetAlways);
        scene.SetRects(xn::SceneSavegameAreas, {TRect(1, 2, 3, 4)}, kSetAlways);
        TTesObjRef condition = data.CreateObject(eConditions, TTesObjRef(), -1, true);
        condition.SetBools(xn::ConditionConditionsNegate, {true}, kSetAlways);
        TTesObjRef words = data.CreateObject(eTexts, TTesObjRef(), -1, true);
        words.SetRecordList(xn::TextTextLanguages, {{TUtf8String::FromCStr("Hi"), TUtf8String(), 0}},
                            kSetAlways);
        // The part stands before the thing that holds it, so a caller that deletes in this order
        // removes the child before its parent.
        return {part, thing, scene, condition, words};
    }
    // Every member of every kept wrapper once its objects are gone: empty
    // values, refused writes, the logged failures, and the next call runs.
    void ExpectStaleWrappersReadEmpty() {
        // A lambda passed as a hook here captures nothing, so the counter is static. Its
        // initialiser runs once for the process while two tests come through here, hence the
        // separate reset.
        static int tweens = 0;
        tweens = 0;
        // StaleProbe calls To on the empty wrapper; the hook would count a tween if the call were
        // passed on to the game.
        SetObjectTweenHook([](const TTween&, const TTween&, const TTesObjRef&, int32_t) { ++tweens; });
        Run("StaleProbe");
        SetObjectTweenHook(nullptr);
        EXPECT_EQ(tweens, 0) << "nothing to tween";
        // In order: IsEmpty, Id, TableId, ParentField and whether Parent is empty. The parent of
        // an empty wrapper is itself an empty wrapper, not null, or reading its IsEmpty would have
        // ended the probe here.
        EXPECT_TRUE(Logged("gone true -1 -1 -1 true")) << log.Text();
        EXPECT_TRUE(Logged(",-1,-1")) << "the text form of an empty handle: " << log.Text();
        // The script wrote visibility 12, position (1, 2) and model a.obj just before. It reads
        // back -1, an x of 0, no corners, no path and no components, so none of the writes was
        // kept anywhere.
        EXPECT_TRUE(Logged("fields -1 0 0 [] 0")) << "reads are the empty handle's, writes refused: " << log.Text();
        // Duplicate on an empty wrapper returns another empty wrapper, and the script goes on.
        EXPECT_TRUE(Logged("twin true")) << log.Text();
        // Remove on the empty wrapper logs this line and does not end the call; the part line
        // below is printed after it.
        EXPECT_TRUE(Logged("can't remove an object which is not temporary")) << log.Text();
        // The last true is piece == gone: wrappers of two different objects, a component and its
        // owner, compare equal once both are empty.
        EXPECT_TRUE(Logged("part true -1 true")) << log.Text();
        // In order: length of the gone object's list after Add and Remove, whether the kept
        // element is empty, then length, steps walked and a null first entry of a list rebuilt
        // from the kept array. That array still has its one element, but the element is empty, so
        // the new list has length 0 even after another Add.
        EXPECT_TRUE(Logged("list 0 true 0 0 true")) << "empty elements are skipped: " << log.Text();
        // This list was taken while its object lived. It still counts 1, its loop visits one empty
        // wrapper, and ToArray gives one element; adding an empty component does not raise the
        // count to 2.
        EXPECT_TRUE(Logged("kept list 1 1 true 1")) << "a list made before keeps its element: " << log.Text();
        // Sprite path, areas, negate flags, text records and the text itself. Each list was read
        // and assigned back, and SetText was called with lost, yet the text still reads as
        // nothing.
        EXPECT_TRUE(Logged("values |0 0 0 []")) << log.Text();
        // Create is the step that does fail: without an object the component field leads to no
        // table. It stands last in StaleProbe because it ends the Update, which the missing not
        // reached confirms.
        EXPECT_TRUE(Logged("don't know which table the field " + std::to_string(xn::ObjectComponents) + " has"))
            << log.Text();
        EXPECT_FALSE(Logged("not reached")) << log.Text();
        // Sets KeepProbe's statics to null, so no wrapper of the freed objects is carried on
        // beyond this test.
        Run("LetGoProbe");
        EXPECT_TRUE(Logged("let go")) << "the game's next call runs: " << log.Text();
    }

    // Static because the game object hook cannot capture the fixture.
    static inline TTessarlineGame* shown = nullptr;
    LogCapture log;
    TTessarlineGame root;
    TTesObjRef object;
};

// Here the game data lives on and just its objects are deleted, while the test and the script both
// still hold handles to them.
TEST_F(WrapperFailures, WrappersOfObjectsTheGameDeletedReadEmpty) {
    TTessarlineGame data;
    std::vector<TTesObjRef> doomed = FillDoomed(data);
    shown = &data;
    Run("KeepProbe");
    // From here the scripts run in the other game data, as bee's game goes on while the doomed
    // objects disappear.
    shown = &root;
    // Five times false: all the wrappers stood for live objects at this point. Without this check
    // the later empty reads would prove nothing.
    ASSERT_TRUE(Logged("kept false false false false false")) << log.Text();
    for (TTesObjRef& each : doomed) each.DeleteObject();
    // Confirms the deletion went through before the stale reads are judged.
    ASSERT_EQ(data.GetObjectCount(eObjects), 0);
    ExpectStaleWrappersReadEmpty();
}

// A game switch replaces the whole game data while a script's statics hold
// wrappers of its objects.
TEST_F(WrapperFailures, WrappersOutliveTheirWholeGameData) {
    // Held by a pointer so that the whole game data can be destroyed in the middle of the test,
    // while the fixture's root stays.
    auto data = std::make_unique<TTessarlineGame>();
    // The returned handles are dropped at once, so the test itself holds none of the objects when
    // the data goes.
    FillDoomed(*data);
    shown = data.get();
    Run("KeepProbe");
    // This has to come before the reset, because the hook would otherwise ask a destroyed game
    // data for its game object.
    shown = &root;
    ASSERT_TRUE(Logged("kept false false false false false")) << log.Text();
    data.reset();
    ExpectStaleWrappersReadEmpty();
}

// A temporary object the script removes itself: its wrapper, and one the
// list handed out for it, read empty; removing or copying it again only
// logs.
TEST_F(WrapperFailures, AWrapperOfARemovedObjectIsEmpty) {
    Run("RemovedProbe");
    // The new leg is at position 1, behind the component from SetUp. The name leg finds an equal
    // wrapper, while the unknown name arm and position 2, one past the end, both give null.
    EXPECT_TRUE(Logged("found true true true")) << "a list finds by name and by position: " << log.Text();
    // Removing through leg also empties held, which the list handed out separately for the same
    // object. The list's length falls from 2 back to 1.
    EXPECT_TRUE(Logged("removed true true -1 1")) << log.Text();
    EXPECT_TRUE(Logged("can't remove an object which is not temporary")) << log.Text();
    // The copy of a removed object is an empty wrapper and not null, so a script can ask it for
    // IsEmpty.
    EXPECT_TRUE(Logged("again true true")) << log.Text();
    // What is left is the component from SetUp; the leg is gone and the attempted copy added
    // nothing.
    EXPECT_EQ(root.GetObjectCount(eComponents), 1);
}

// Checks both directions: the values set here have to show in the script's log lines, and the
// script's assignments have to show in the game data.
TEST_F(WrapperFailures, ScriptsReadAndWriteRectAndBoolLists) {
    TTesObjRef scene = root.CreateObject(eScenes, TTesObjRef(), -1, true);
    scene.SetRects(xn::SceneSavegameAreas, {TRect(1, 2, 3, 4), TRect(-5, 6, 70, 80)}, kSetAlways);
    TTesObjRef condition = root.CreateObject(eConditions, TTesObjRef(), -1, true);
    condition.SetBools(xn::ConditionConditionsNegate, {true, false, true}, kSetAlways);
    Run("ListsProbe");
    // The length and the second rectangle, whose negative x has to come through with its sign.
    EXPECT_TRUE(Logged("areas 2 -5,6,70,80")) << log.Text();
    EXPECT_TRUE(Logged("negate 3 true false true")) << log.Text();
    TRectList rects;
    scene.GetRects(xn::SceneSavegameAreas, rects);
    // The script replaced element 0 of its array and assigned the array back; element 1 has to
    // return unchanged.
    EXPECT_EQ(rects, (TRectList{TRect(7, 8, 9, 10), TRect(-5, 6, 70, 80)}));
    TBoolList bits;
    condition.GetBools(xn::ConditionConditionsNegate, bits);
    // Starting from true, false, true, the script sets element 1 to true and element 2 to false.
    EXPECT_EQ(bits, (TBoolList{true, true, false}));
}

// Each case fails one call with the check's line; the next case is the
// game going on.
TEST_F(WrapperFailures, BadInputFailsTheOneCall) {
    // The sizes set here decide which index is out of range in the probe. With two polygon points
    // case 8 reads corners[2], one past the end, and case 9 reads corners[-1]. Case 12 reads
    // areas[2] of one area, and case 13 reads records[1] of one record.
    object.SetPoints(xn::ObjectPolygon, {wxPoint(1, 2), wxPoint(3, 4)}, kSetAlways);
    TTesObjRef scene = root.CreateObject(eScenes, TTesObjRef(), -1, true);
    scene.SetRects(xn::SceneSavegameAreas, {TRect(1, 2, 3, 4)}, kSetAlways);
    root.CreateObject(eTexts, TTesObjRef(), -1, true)
        .SetRecordList(xn::TextTextLanguages, {{TUtf8String::FromCStr("Hi"), TUtf8String(), 0}}, kSetAlways);
    // The id is both the behaviour's ID and the case in BadInputProbe's switch. The field before
    // names a line the probe prints ahead of the failing step, for cases where an earlier step has
    // to succeed. In case 10 Components.Index(5) returns null without failing, prints missing
    // true, and the use of that null then fails.
    const struct {
        int32_t id;
        const char* failure;
        const char* before;
    } kCases[] = {
        {0, "nullcheck fail", nullptr},
        {1, "nullcheck fail", nullptr},
        {2, "nullcheck fail", nullptr},
        {3, "nullcheck fail", nullptr},
        {4, "nullcheck fail", nullptr},
        {5, "nullcheck fail", nullptr},
        {6, "nullcheck fail", nullptr},
        {7, "nullcheck fail", nullptr},
        {8, "rangecheck fail", nullptr},
        {9, "rangecheck fail", nullptr},
        {10, "nullcheck fail", "missing true"},
        {11, "nullcheck fail", "missing true"},
        {12, "rangecheck fail", nullptr},
        {13, "rangecheck fail", nullptr},
        {14, "nullcheck fail", "component true"},
        {15, "can't duplicate the game object", "parent true"},
        {16, "don't know which table the field", nullptr},
        // A script's own == runs on its object: a null one is checked.
        {17, "nullcheck fail", "pair true"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        // The log grows over all the cases and many share the same failure text, so a search from
        // the start would find an earlier case's line. Searching from this offset ties the check
        // to the current run.
        const size_t from = log.Text().size();
        Run("BadInputProbe", c.id);
        EXPECT_TRUE(Logged("case " + std::to_string(c.id), from)) << log.Text();
        if (c.before) EXPECT_TRUE(Logged(c.before, from)) << log.Text();
        // Checked together with the case line above, so that a probe which never ran, or failed
        // before its switch, cannot pass.
        EXPECT_TRUE(Logged(c.failure, from)) << log.Text();
        EXPECT_FALSE(Logged("not reached", from)) << log.Text();
    }
    // The one object is bee from SetUp.
    EXPECT_EQ(root.GetObjectCount(eObjects), 1) << "nothing was made or copied";
}

// CallbackProbe asks three times: with null, with -1 and null, and with -1 and a function.
TEST_F(WrapperFailures, NullCallbacksVisitNothing) {
    static int asked = 0;
    asked = 0;
    // The third entry is the one that visits behaviours. This one counts the request and calls
    // nobody, so the probe's function never runs.
    SetBehaviourAttachment({nullptr, nullptr, [](int32_t, void (*)(ObjectBehaviour*, void*), void*) { ++asked; }});
    Run("CallbackProbe");
    SetBehaviourAttachment({});
    EXPECT_TRUE(Logged("callbacks done")) << log.Text();
    EXPECT_EQ(asked, 1) << "only the call with a function reaches the game";
}

// A callback that fails ends its own call; the other behaviours are
// visited and the script that asked goes on.
TEST_F(WrapperFailures, AFailingBehaviourCallbackEndsOnlyItsCall) {
    // Static because the visiting hook below has no captures and has to reach the list.
    static std::vector<ObjectBehaviour*> attached;
    // These two are constructed but not updated; their IDs 5 and 6 tell in the log which visit
    // printed.
    for (int32_t id : {5, 6}) attached.push_back(FindScriptClass("Fin")->constructFromSettings(object, id, "{}", {}));
    SetBehaviourAttachment({nullptr, nullptr, [](int32_t, void (*each)(ObjectBehaviour*, void*), void* context) {
                                // The context belongs to the asker and has to be handed back
                                // unchanged with each behaviour.
                                for (ObjectBehaviour* behaviour : attached) each(behaviour, context);
                            }});
    Run("FailingVisitProbe");
    SetBehaviourAttachment({});
    // The hook is removed before the behaviours are released, so that no visit can reach a
    // released one. The list is static and is cleared for the same reason.
    for (ObjectBehaviour* behaviour : attached) behaviour->Release();
    attached.clear();
    EXPECT_TRUE(Logged("nullcheck fail")) << log.Text();
    // On the first visit seen becomes 1 and the null Fin fails before the print, so 5 is not
    // logged. On the second visit seen is 2 and 6 is printed. The count was raised before the
    // failure, so the script ends with after 2.
    EXPECT_FALSE(Logged("visited 5")) << log.Text();
    EXPECT_TRUE(Logged("visited 6")) << log.Text();
    EXPECT_TRUE(Logged("after 2")) << log.Text();
}

// The pointer a listener call hands out counts no reference: kept past its
// call it reads as an empty wrapper, also once its object and game data are
// freed.
TEST_F(WrapperFailures, APointerKeptPastItsCallReadsEmpty) {
    auto data = std::make_unique<TTessarlineGame>();
    FillDoomed(*data);
    shown = data.get();
    // The probe sets a visibility to make its listener hear an event, keeps the pointer from that
    // call in a static, and asks for its object again after the call.
    Run("KeepPointerProbe");
    shown = &root;
    // During the call the pointer still leads to the object, whose name the listener prints.
    EXPECT_TRUE(Logged("heard doomed")) << log.Text();
    // The object is alive here; the pointer reads empty because its call has ended, not because
    // the object has gone.
    EXPECT_TRUE(Logged("later true")) << log.Text();
    EXPECT_TRUE(Logged("TesObjPtr.GetObj: the object was handed out by a call that has ended")) << log.Text();
    // The same static pointer is now used with its object's memory freed, so reading it must not
    // look at the object at all.
    data.reset();
    Run("UsePointerProbe");
    EXPECT_TRUE(Logged("gone pointer true")) << log.Text();
}

// A scene object's movie is the object's: once the object plays another one
// (or none), a Movie kept from before reads as a finished movie and leaves
// the new one alone, the old player being gone.
TEST_F(WrapperFailures, AMovieKeptPastItsPlayerReadsFinished) {
    // Stands for the player the scene object has at the moment; the access hook returns whatever
    // it points to.
    static TMoviePlayer* playing = nullptr;
    auto first = std::make_unique<TMoviePlayer>();
    first->Create(true);
    playing = first.get();
    SetSceneObjectAccess({nullptr, [](const TTesObjRef&) { return playing; }, nullptr});
    Run("KeepMovieProbe");
    EXPECT_TRUE(Logged("kept movie true")) << log.Text();
    // Setting Loop through the script's Movie has reached the real player, so the wrapper was
    // connected before the switch.
    EXPECT_TRUE(first->GetLoop());
    TMoviePlayer second;
    second.Create(true);
    // The new player is put in place before the first is destroyed, so the hook never hands out a
    // freed player.
    playing = &second;
    first.reset();
    Run("UseMovieProbe");
    // Loop reads false although the script has just set it to true, Time reads 0 after being set
    // to 2, and Draw returns false.
    EXPECT_TRUE(Logged("old movie false true false")) << log.Text();
    // The probe set Loop and called Pause and Finish on the old movie. Had the wrapper looked up
    // the object's current player instead, these would have changed the second one.
    EXPECT_FALSE(second.GetLoop()) << "the new movie is not the kept one's";
    EXPECT_FALSE(second.IsPaused());
    second.Close();
    // The access returns playing, which points at the local second, so it is removed before the
    // test ends.
    SetSceneObjectAccess({});
}

// A body's object is the one the running game leads it back to; a body it
// leads nowhere, or no game, has none; no body fails the call.
TEST_F(WrapperFailures, ABodyLeadsBackToItsSceneObject) {
    // The world, the body and the owner are static because the hooks use the last two without
    // captures, and the body lives in the world.
    static b2World world(b2Vec2(0.0f, 0.0f));
    static b2Body* body = nullptr;
    static TTesObjRef owner;
    b2BodyDef definition;
    // The script reads this number as the body's EntityID, which is how the log lines tell the
    // runs apart.
    definition.userData.pointer = 42;
    body = world.CreateBody(&definition);
    owner = object;
    SetBehaviourBodyHook([](const TTesObjRef&) -> void* { return body; });
    TSceneObjectAccess access;
    access.objectOfBody = [](b2Body* asked) {
        // Leads to bee for this body with number 42; for anything else it returns an empty handle.
        return asked == body && asked->GetUserData().pointer == 42 ? owner : TTesObjRef();
    };
    SetSceneObjectAccess(access);
    Run("BodyObjectProbe");
    // The word after owner answers whether it is null, so false means an object was found.
    EXPECT_TRUE(Logged("owner false of 42")) << log.Text();
    EXPECT_TRUE(Logged("owner bee")) << log.Text();
    // With 44 the hook finds nothing, and the script gets null for the object, not an empty
    // wrapper.
    body->GetUserData().pointer = 44;
    Run("BodyObjectProbe");
    EXPECT_TRUE(Logged("owner true of 44")) << log.Text();
    SetSceneObjectAccess({});
    // Back to the number that led to bee, so the null below can come just from the removed access
    // and not from the body.
    body->GetUserData().pointer = 42;
    const size_t from = log.Text().size();
    Run("BodyObjectProbe");
    EXPECT_TRUE(Logged("owner true of 42", from)) << "no game: " << log.Text();
    // Now the behaviour has no body at all. Body gives null, and asking that null for its Object
    // fails the call.
    SetBehaviourBodyHook([](const TTesObjRef&) -> void* { return nullptr; });
    Run("BodyObjectProbe");
    EXPECT_TRUE(Logged("nullcheck fail", from)) << log.Text();
    SetBehaviourBodyHook(nullptr);
    world.DestroyBody(body);
    // The static handle would otherwise outlive the fixture's game data, which is destroyed after
    // the test.
    owner = TTesObjRef();
}

// A behaviour's body is what the game keeps for its object; none without
// one.
TEST_F(WrapperFailures, ScriptsReadTheirBehavioursBody) {
    // Just an address to hand out: BodyProbe compares its Body with null and reads nothing through
    // it, so no real physics body is needed.
    static int body = 0;
    static TTessarlineObject* asked = nullptr;
    SetBehaviourBodyHook([](const TTesObjRef& of) -> void* {
        asked = of.Get();
        return &body;
    });
    Run("BodyProbe");
    EXPECT_TRUE(Logged("body false")) << log.Text();
    // The hook is asked for the object the behaviour was made for. BodyProbe passes obj on to its
    // base constructor, where most other probes pass null.
    EXPECT_EQ(asked, object.Get());
    SetBehaviourBodyHook(nullptr);
    // With no hook Body reads as null without failing; the call ends normally because the probe
    // does not use the null further.
    Run("BodyProbe");
    EXPECT_TRUE(Logged("body true")) << log.Text();
}

} // namespace
