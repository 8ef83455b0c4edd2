// Scripts reach data objects through their wrappers: properties of every
// field type read and write the object, links come wrapped (an empty one as
// an empty wrapper), link lists write themselves back into their field.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TEventHandlerInterface.h"
#include "data/store/TTesObjRef.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/ActionPartRegistries.h"
#include "game/scripting/ScriptBehaviourClasses.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/BehaviourAttachment.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptActionPartHooks.h"
#include "orlin/codegen/ScriptFunctions.h"
#include "orlin/codegen/ScriptNetwork.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptObjects.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/library/LibraryUnits.h"
#include "orlin/runtime/RuntimeFailure.h"
#include "orlin/runtime/MovieNatives.h"
#include "orlin/runtime/SceneObjectNatives.h"
#include "orlin/runtime/ScriptArray.h"
#include "orlin/runtime/SystemNatives.h"
#include "orlin/runtime/TesObjNatives.h"
#include "orlin/runtime/TesObjRecords.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each probe runs its checks in Update and prints what it found.
const char* const kProbes = R"(
class FieldProbe : ObjectBehaviour {
    Object me;
    FieldProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        Debug.Print("name " + me.Name);
        Debug.Print("empty ${me.IsEmpty}");
        me.Position = point(460, 180);
        point p = me.Position;
        Debug.Print("at ${p.x|d},${p.y|d}");
        me.Visibility = 40;
        Debug.Print("visibility ${me.Visibility|d}");
        Debug.Print("parent empty ${me.Parent.IsEmpty}");
        Debug.Print("objects ${Objects.Len()|d}");
    }
}
class MemberProbe : ObjectBehaviour {
    Object me;
    MemberProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        Debug.Print("text ${me}");
        TesObj part = me.Components.ToArray()[0];
        ComponentList copy = new ComponentList(me.Components.ToArray());
        Debug.Print("copied ${copy.Len()|d}");
        switch part.ParentField {
        case TesField.ObjectComponents:
            Debug.Print("held in the components");
            break;
        }
        Debug.Print("name length ${me.Name.Len()|d}");
        Debug.Print("counted ${part.Refcount|d}");
        TesObj again = part;
        Debug.Print("counted ${part.Refcount|d}");
        point[] corners = me.Polygon;
        Debug.Print("corners ${corners.Len|d}");
        point[] three = new point[](3);
        three[1] = point(460, 180);
        me.Polygon = three;
    }
}
class AttachProbe : ObjectBehaviour {
    Object me;
    AttachProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        Object.AttachBehaviour(me, this);
        Object.RemoveBehaviour(me, this);
    }
}
class GameProbe : ObjectBehaviour {
    GameProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Game a = game;
        Game b = Tes.Game;
        Debug.Print("game ${a == b} ${a == Tes.GetGame()} ${a.IsEmpty}");
    }
}
class Wing : ObjectBehaviour {
    Wing(Object obj, int ID) : ObjectBehaviour(null, ID) {}
}
class BehavioursProbe : ObjectBehaviour {
    static int seen;
    BehavioursProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        ObjectBehaviour.GetBehaviours(ID, (ObjectBehaviour b) { seen++; });
        ObjectBehaviour.GetBehaviours((ObjectBehaviour b) { seen += 10; });
        Debug.Print("behaviours ${seen|d}");
    }
}
class Rudder : ObjectBehaviour {
    Rudder(Object obj, int ID) : ObjectBehaviour(null, ID) {}
}
class ComponentProbe : ObjectBehaviour {
    ComponentProbe(Object obj, int ID) : ObjectBehaviour(obj, ID) {}
    override void Update(float delta) {
        ObjectBehaviour.GetBehaviours(ID, (ObjectBehaviour b) { Debug.Print("given ${b.ID|d}"); });
        Wing last = this.GetComponent<Wing>();
        Rudder none = this.GetComponent<Rudder>();
        ObjectBehaviour any = last;
        Debug.Print("component ${last.ID|d} ${none == null} ${any == last} ${any is Wing}");
        any = this;
        Debug.Print("now ${any.ID|d} ${any is Wing}");
    }
}
class ListProbe : ObjectBehaviour {
    Object me;
    ListProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        int n = 0;
        for part in me.Components {
            n++;
            Debug.Print("part ${n|d} type ${part.Type|d}");
        }
        Debug.Print("parts ${n|d}");
    }
}
class HookProbe : ObjectBehaviour {
    HookProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        System.RegisterActionPartHook(ActionCommand.ExecuteScript, (ActionPart part) => false);
        System.RegisterActionPartHook(ActionCommand.ExecuteScript, (ActionPart part) {
            Debug.Print("hooked " + (part.IsEmpty ? "nothing" : "a part"));
            return true;
        });
    }
}
class UnhookProbe : ObjectBehaviour {
    UnhookProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) { System.RegisterActionPartHook(ActionCommand.ExecuteScript, null); }
}
class CursorProbe : ObjectBehaviour {
    CursorProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        point at = System.CursorPos;
        Debug.Print("cursor ${at.x|d},${at.y|d}");
        System.CursorPos = point(640, 360);
    }
}
class SceneObjectProbe : ObjectBehaviour {
    Object me;
    SceneObjectProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        Debug.Print("entity ${me.GetEntity()|d}");
    }
}
class DownloadProbe : ObjectBehaviour {
    DownloadProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Network.DownloadMemory("http://example.invalid/a", (string body) { Debug.Print("body " + body); });
        Network.DownloadFile("http://example.invalid/b", "b.txt", () { Debug.Print("file done"); });
    }
}
class HandlerProbe : ObjectBehaviour {
    static int total;
    static EventHandler unstored;
    HandlerProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    static void Bump() { total++; Debug.Print("bump ${total|d}"); }
    static void Add(int a, int b) { total += a * b; }
    override void Update(float delta) {
        Func<void> bump = () { Bump(); };
        Tes.MainLoop += bump;
        Tes.MainLoop += bump;
        EventHandler loop = Tes.MainLoop;
        loop.Call();
        Tes.MainLoop -= bump;
        Tes.MainLoop.Call();
        IIEventHandler two = Tes.IIEvent;
        two += (int a, int b) { Add(a, b); };
        Tes.IIEvent.Call(3, 4);
        Debug.Print("total ${total|d}");
        unstored += bump;
        Debug.Print("not reached");
    }
}
class ClickProbe : ObjectBehaviour {
    ClickProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void MouseEvent(MouseEvent evt) {
        switch evt.Type {
        case EventType.MouseDown:
            point at = evt.Position;
            Debug.Print("clicked at ${at.x|d},${at.y|d} with ${evt.Button|d}");
            break;
        }
    }
}
)";

class DataObjectWrappers : public ::testing::Test {
protected:
    // The suite runs once more interpreting (TES_ORLIN_INTERPRET=1).
    void SetUp() override {
        const char* interpret = std::getenv("TES_ORLIN_INTERPRET");
        SetScriptInterpretation(interpret != nullptr && interpret[0] == '1');
        ASSERT_TRUE(LoadScriptLibrary());
        SetLogLevel(2);
        ASSERT_TRUE(CompileGameScriptBatch({}, kProbes)) << log.Text();
        RunGameScriptConstructors();
        PublishScriptBehaviourClasses();
        object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
        object.SetName(TUtf8String::FromCStr("bee"));
        component = root.CreateObject(eComponents, object, xn::ObjectComponents, true);
        component.SetInt(xn::ComponentType, 8, 2);
        shown = &root;
        SetGameObjectHook([] { return shown->GetGameObjectPtr(); });
    }
    void TearDown() override {
        SetGameObjectHook(nullptr);
        ScriptClassTable().clear();
        SetScriptInterpretation(0);
    }
    // One Update of a new probe of the class on the object.
    void Run(const char* probe) {
        const TScriptClass* made = FindScriptClass(probe);
        ASSERT_NE(made, nullptr);
        ObjectBehaviour* behaviour = made->constructFromSettings(object, 3, "{}", {});
        ASSERT_NE(behaviour, nullptr) << log.Text();
        behaviour->Update(0.1f);
        behaviour->Release();
    }
    bool Logged(const std::string& line) { return log.Text().find(line) != std::string::npos; }

    static inline TTessarlineGame* shown = nullptr;
    LogCapture log;
    TTessarlineGame root;
    TTesObjRef object, component;
};

TEST_F(DataObjectWrappers, FieldsReadAndWriteTheObject) {
    Run("FieldProbe");
    EXPECT_TRUE(Logged("name bee")) << log.Text();
    EXPECT_TRUE(Logged("empty false")) << log.Text();
    EXPECT_TRUE(Logged("at 460,180")) << log.Text();
    EXPECT_EQ(object.GetPoint(xn::ObjectPosition), wxPoint(460, 180));
    EXPECT_TRUE(Logged("visibility 40")) << log.Text();
    EXPECT_EQ(object.GetInt(xn::ObjectVisibility), 40);
    EXPECT_TRUE(Logged("parent empty true")) << "an object without parent is an empty wrapper, not null";
    EXPECT_TRUE(Logged("objects 1")) << log.Text();
}

// The wrapper's own members: its text form, the field its parent holds it
// in, its count; a list field of points reads and writes the object.
TEST_F(DataObjectWrappers, MembersAndPointListsReachTheObject) {
    object.SetPoints(xn::ObjectPolygon, {wxPoint(1, 2), wxPoint(3, 4)}, 0);
    Run("MemberProbe");
    const std::string text = "text tesobj:bee," + std::to_string(object.GetRef().objectId) + "," +
                             std::to_string(eObjects);
    EXPECT_TRUE(Logged(text)) << log.Text();
    EXPECT_TRUE(Logged("held in the components")) << log.Text();
    // The object's wrapper slot does not count: the variables do.
    EXPECT_TRUE(Logged("counted 1")) << log.Text();
    EXPECT_TRUE(Logged("counted 2")) << log.Text();
    EXPECT_TRUE(Logged("name length 3")) << "a name without its terminator: " << log.Text();
    EXPECT_TRUE(Logged("copied 1")) << log.Text();

    EXPECT_TRUE(Logged("corners 2")) << log.Text();
    TPointList written;
    object.GetPoints(xn::ObjectPolygon, written);
    EXPECT_EQ(written, (TPointList{wxPoint(0, 0), wxPoint(460, 180), wxPoint(0, 0)}));
}

// The list fields of rects and bools, element by element both ways; a null
// array empties the field.
TEST_F(DataObjectWrappers, RectAndBoolListsKeepTheirElements) {
    TTesObjRef scene = root.CreateObject(eScenes, TTesObjRef(), -1, true);
    scene.SetRects(xn::SceneSavegameAreas, {TRect(1, 2, 3, 4), TRect(-5, 6, 70, 80)}, 0);
    void* owner = TesObjWrap(scene);
    void* rects = FieldGetRects(owner, xn::SceneSavegameAreas);
    ASSERT_EQ(ArrayLength(rects), 2u);
    const auto* read = reinterpret_cast<const int32_t*>(ArrayElements(rects));
    EXPECT_EQ(std::vector<int32_t>(read, read + 8), (std::vector<int32_t>{1, 2, 3, 4, -5, 6, 70, 80}));
    reinterpret_cast<int32_t*>(ArrayElements(rects))[4] = 9;
    FieldSetRects(owner, rects, xn::SceneSavegameAreas);
    TRectList back;
    scene.GetRects(xn::SceneSavegameAreas, back);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1], TRect(9, 6, 70, 80));
    ScriptObjectRelease(rects);
    FieldSetRects(owner, nullptr, xn::SceneSavegameAreas);
    EXPECT_EQ(scene.GetRects(xn::SceneSavegameAreas, back), 0);
    ScriptObjectRelease(owner);

    TTesObjRef condition = root.CreateObject(eConditions, TTesObjRef(), -1, true);
    condition.SetBools(xn::ConditionConditionsNegate, {true, false, true}, 0);
    owner = TesObjWrap(condition);
    void* bits = FieldGetBools(owner, xn::ConditionConditionsNegate);
    ASSERT_EQ(ArrayLength(bits), 3u);
    const uint8_t* bytes = ArrayElements(bits);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 3), (std::vector<uint8_t>{1, 0, 1}));
    ArrayElements(bits)[1] = 7;
    FieldSetBools(owner, bits, xn::ConditionConditionsNegate);
    TBoolList flags;
    condition.GetBools(xn::ConditionConditionsNegate, flags);
    EXPECT_EQ(flags, (TBoolList{true, true, true})) << "any non-zero byte is a set element";
    ScriptObjectRelease(bits);
    ScriptObjectRelease(owner);
}

// A write that changes nothing tells no listener.
struct TCountingListener : TEventHandlerInterface {
    void HandleEvent(int32_t field, TTessarlineObject*) override {
        if (field == xn::ObjectVisibility) ++heard;
    }
    int heard = 0;
};

TEST_F(DataObjectWrappers, AnEqualWriteNotifiesNoListener) {
    TCountingListener listener;
    object.AddListener(&listener, false);
    void* owner = TesObjWrap(object);
    FieldSetInt(owner, 40, xn::ObjectVisibility);
    FieldSetInt(owner, 40, xn::ObjectVisibility);
    EXPECT_EQ(listener.heard, 1);
    FieldSetInt(owner, 41, xn::ObjectVisibility);
    EXPECT_EQ(listener.heard, 2);
    object.RemoveListener(&listener);
    ScriptObjectRelease(owner);
}

TEST_F(DataObjectWrappers, LinkListsWriteTheirFieldBack) {
    void* owner = TesObjWrap(object);
    void* parts = FieldGetLinks(owner, xn::ObjectComponents);
    void* first = TesLinksIndex(parts, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TesObjObject(first), component.Get());
    component.SetName(TUtf8String::FromCStr("wings"));
    const std::string wings = "wings", wing = "wing";
    void* named = TesLinksIndexByName(parts, &wings);
    EXPECT_EQ(named, first) << "found by its whole name, as the cached wrapper";
    ScriptObjectRelease(named);
    EXPECT_EQ(TesLinksIndexByName(parts, &wing), nullptr);
    EXPECT_EQ(TesLinksIndex(parts, -1), nullptr);
    EXPECT_EQ(TesLinksIndex(parts, 1), nullptr);
    TesLinksAdd(parts, first);
    EXPECT_EQ(object.GetListCount(xn::ObjectComponents), 2) << "a present object is appended again";
    TesLinksRemove(parts, first);
    TesLinksRemove(parts, first);
    EXPECT_EQ(object.GetListCount(xn::ObjectComponents), 0) << "each removal takes one entry, an absent one none";
    TesLinksAdd(parts, nullptr);
    EXPECT_EQ(TesLinksLen(parts), 0) << "null is ignored";
    ScriptObjectRelease(first);
    ScriptObjectRelease(parts);
    ScriptObjectRelease(owner);
}

// A text list field comes as a string array of texts in order and goes
// back from one; the array's default texts are given back on the way (the
// leak check sees any left).
TEST_F(DataObjectWrappers, TextListsComeAsStringArraysAndGoBack) {
    TTesObjRef game = TTesObjRef::FromObject(root.GetGameObjectPtr());
    ASSERT_TRUE(game.SetStrings(xn::GameContainers, {TUtf8String::FromCStr("one"), TUtf8String::FromCStr("two")}, 0));
    void* owner = TesObjWrap(game);
    void* texts = FieldGetStrings(owner, xn::GameContainers);
    ASSERT_EQ(ArrayLength(texts), 2u);
    auto** elements = reinterpret_cast<std::string**>(ArrayElements(texts));
    EXPECT_STREQ(elements[0]->c_str(), "one");
    EXPECT_STREQ(elements[1]->c_str(), "two");
    std::string* first = elements[0];
    elements[0] = elements[1];
    elements[1] = first;
    FieldSetStrings(owner, texts, xn::GameContainers);
    TStringList stored;
    game.GetStrings(xn::GameContainers, stored);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_STREQ(stored[0].c_str(), "two");
    EXPECT_STREQ(stored[1].c_str(), "one");
    ScriptObjectRelease(texts);
    ScriptObjectRelease(owner);
}

// A list's array keeps its order; its enumerator walks it through the slots
// generated code calls (MoveNext, Reset, Current) and gives nothing outside.
TEST_F(DataObjectWrappers, ListsGiveArraysAndEnumeratorsInOrder) {
    TTesObjRef second = root.CreateObject(eComponents, object, xn::ObjectComponents, true);
    void* owner = TesObjWrap(object);
    void* parts = FieldGetLinks(owner, xn::ObjectComponents);
    void* array = TesLinksToArray(parts);
    ASSERT_EQ(ArrayLength(array), 2u);
    void** elements = reinterpret_cast<void**>(ArrayElements(array));
    EXPECT_EQ(TesObjObject(elements[0]), component.Get());
    EXPECT_EQ(TesObjObject(elements[1]), second.Get());
    ScriptObjectRelease(array);

    void* enumerator = TesLinksGetEnumerator(parts);
    void** slots = *static_cast<void***>(enumerator);
    const auto moveNext = reinterpret_cast<uint8_t (*)(void*)>(slots[2]);
    const auto reset = reinterpret_cast<void (*)(void*)>(slots[3]);
    const auto current = reinterpret_cast<void* (*)(void*)>(slots[4]);
    EXPECT_EQ(current(enumerator), nullptr) << "before the first MoveNext";
    EXPECT_EQ(moveNext(enumerator), 1);
    EXPECT_EQ(moveNext(enumerator), 1);
    void* last = current(enumerator);
    EXPECT_EQ(TesObjObject(last), second.Get());
    ScriptObjectRelease(last);
    EXPECT_EQ(moveNext(enumerator), 0);
    EXPECT_EQ(moveNext(enumerator), 0);
    EXPECT_EQ(current(enumerator), nullptr) << "after the end";
    reset(enumerator);
    EXPECT_EQ(moveNext(enumerator), 1);
    ScriptObjectRelease(enumerator);

    // A list made of wrappers leaves null and empty ones out.
    void* wrappers = NewObjectScriptArray(nullptr, 3);
    void** held = reinterpret_cast<void**>(ArrayElements(wrappers));
    held[0] = TesObjWrap(TTesObjRef());
    held[2] = TesObjWrap(second);
    void* made = TesLinksFromArray(wrappers);
    ASSERT_EQ(TesLinksLen(made), 1);
    void* only = TesLinksIndex(made, 0);
    EXPECT_EQ(TesObjObject(only), second.Get());
    ScriptObjectRelease(only);
    ScriptObjectRelease(made);
    ScriptObjectRelease(wrappers);

    void* empty = TesLinksNew();
    void* none = TesLinksToArray(empty);
    EXPECT_EQ(ArrayLength(none), 0u);
    ScriptObjectRelease(none);
    ScriptObjectRelease(empty);
    ScriptObjectRelease(parts);
    ScriptObjectRelease(owner);
}

// A script's foreach walks a link list through its enumerator, in list
// order.
TEST_F(DataObjectWrappers, ScriptsWalkALinkListInOrder) {
    TTesObjRef second = root.CreateObject(eComponents, object, xn::ObjectComponents, true);
    second.SetInt(xn::ComponentType, 5, 2);
    Run("ListProbe");
    EXPECT_TRUE(Logged("part 1 type 8")) << log.Text();
    EXPECT_TRUE(Logged("part 2 type 5")) << log.Text();
    EXPECT_TRUE(Logged("parts 2")) << log.Text();
}

// A script's function value becomes the hook of its command, a second
// registration replacing the first; the hook gets the part's wrapper and
// its result says the part is done; null removes it.
TEST_F(DataObjectWrappers, ScriptsHookActionPartsOfACommand) {
    SetActionPartHookRegistry(&RegisterScriptActionPartHook);
    Run("HookProbe");
    ScriptFunction* hook = FindScriptActionPartHook(ac::ExecuteScript);
    ASSERT_NE(hook, nullptr);
    const TTesObjRef parts[] = {root.CreateObject(eActionParts, TTesObjRef(), -1, true)};
    bool done = false;
    EXPECT_TRUE(hook->CallWithObjects(parts, done));
    EXPECT_TRUE(done) << "the second function answers";
    EXPECT_TRUE(Logged("hooked a part")) << log.Text();
    Run("UnhookProbe");
    EXPECT_EQ(FindScriptActionPartHook(ac::ExecuteScript), nullptr);
    SetActionPartHookRegistry(nullptr);
}

// System.CursorPos reads and moves the game's mouse through the accessors
// the running game gives, in game coordinates.
TEST_F(DataObjectWrappers, ScriptsReadAndMoveTheCursor) {
    static wxPoint moved;
    SetCursorAccess({[](int32_t& x, int32_t& y) {
                         x = 12;
                         y = 34;
                     },
                     [](int32_t x, int32_t y) { moved = wxPoint(x, y); }});
    Run("CursorProbe");
    EXPECT_TRUE(Logged("cursor 12,34")) << log.Text();
    EXPECT_EQ(moved, wxPoint(640, 360));
    SetCursorAccess({});
}

// The scene object's entity, body and movie come from its running
// instance through the look-ups the running game gives; an object on which
// no movie plays has none.
TEST_F(DataObjectWrappers, ScriptsReachTheRunningInstanceOfAnObject) {
    static b2Body* const kBody = reinterpret_cast<b2Body*>(uintptr_t{0x1000});
    static TMoviePlayer* playing = nullptr;
    SetEntityOfObjectHook([](const TTesObjRef&) { return 7; });
    SetSceneObjectAccess({[](const TTesObjRef& seen) { return seen.IsEmpty() ? nullptr : kBody; },
                          [](const TTesObjRef&) { return playing; }});
    Run("SceneObjectProbe");
    EXPECT_TRUE(Logged("entity 7")) << log.Text();
    void* owner = TesObjWrap(object);
    EXPECT_EQ(ObjectGetBody(owner), kBody);
    EXPECT_EQ(ObjectGetMovie(owner), nullptr) << "no movie plays";
    playing = reinterpret_cast<TMoviePlayer*>(uintptr_t{0x2000});
    or_Movie* movie = ObjectGetMovie(owner);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->player, playing);
    ScriptObjectRelease(movie);
    ScriptObjectRelease(owner);
    SetSceneObjectAccess({});
    SetEntityOfObjectHook(nullptr);
}

// A download's function value outlives the script call that started it
// and is called when the transfer ends, a memory download with its body.
TEST_F(DataObjectWrappers, DownloadsCallTheirFunctionWhenTheyEnd) {
    static std::vector<TScriptDownloads::TDone> pending;
    static std::vector<std::string> asked;
    SetScriptDownloads({[](const std::string& url, TScriptDownloads::TDone done) {
                            asked.push_back(url);
                            pending.push_back(std::move(done));
                        },
                        [](const std::string& url, const std::string& path, TScriptDownloads::TDone done) {
                            asked.push_back(url + " " + path);
                            pending.push_back(std::move(done));
                        }});
    Run("DownloadProbe");
    EXPECT_EQ(asked, (std::vector<std::string>{"http://example.invalid/a", "http://example.invalid/b b.txt"}));
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_FALSE(Logged("body")) << "nothing is called before the transfer ends";
    pending[0]("hello");
    pending[1]("");
    EXPECT_TRUE(Logged("body hello")) << log.Text();
    EXPECT_TRUE(Logged("file done")) << log.Text();
    pending.clear();
    asked.clear();
    SetScriptDownloads({});
}

// Handler lists: copies of a list value share its handlers, a handler
// added twice runs twice and one removal takes both, Call passes its
// arguments; a list no storage made fails its first +=.
TEST_F(DataObjectWrappers, HandlerListsCallAndRemoveTheirHandlers) {
    Run("HandlerProbe");
    EXPECT_TRUE(Logged("bump 1")) << log.Text();
    EXPECT_TRUE(Logged("bump 2")) << log.Text();
    EXPECT_FALSE(Logged("bump 3")) << "the removal took both entries";
    EXPECT_TRUE(Logged("total 14")) << log.Text();
    EXPECT_TRUE(Logged("rangecheck fail")) << log.Text();
    EXPECT_FALSE(Logged("not reached"));
}

// A table's statics: lookups make a new wrapper each time (equal under Eq),
// the enumeration counts the objects and starts again after Reset.
TEST_F(DataObjectWrappers, TableCollectionsFindCountAndEnumerate) {
    const TCollectionNatives objects = CollectionNatives(eObjects);
    const auto byName = reinterpret_cast<void* (*)(const std::string*)>(objects.indexByName);
    const auto byPosition = reinterpret_cast<void* (*)(int32_t)>(objects.indexByPosition);
    const auto length = reinterpret_cast<int32_t (*)()>(objects.length);
    const std::string name = "bee", missing = "wasp";
    void* first = byName(&name);
    void* second = byName(&name);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(TesObjEq(first, second), 1);
    EXPECT_EQ(byName(&missing), nullptr);
    EXPECT_EQ(byPosition(-1), nullptr);
    EXPECT_EQ(byPosition(1), nullptr);
    ScriptObjectRelease(first);
    ScriptObjectRelease(second);

    root.CreateObject(eObjects, TTesObjRef(), -1, true);
    root.CreateObject(eObjects, TTesObjRef(), -1, true);
    EXPECT_EQ(length(), 3);
    void* enumerator = reinterpret_cast<void* (*)()>(objects.enumerate)();
    void** slots = *static_cast<void***>(enumerator);
    const auto moveNext = reinterpret_cast<uint8_t (*)(void*)>(slots[2]);
    const auto reset = reinterpret_cast<void (*)(void*)>(slots[3]);
    const auto current = reinterpret_cast<void* (*)(void*)>(slots[4]);
    EXPECT_EQ(current(enumerator), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(moveNext(enumerator), 1) << i;
    void* last = current(enumerator);
    EXPECT_NE(last, nullptr);
    ScriptObjectRelease(last);
    EXPECT_EQ(moveNext(enumerator), 0);
    EXPECT_EQ(current(enumerator), nullptr);
    reset(enumerator);
    EXPECT_EQ(moveNext(enumerator), 1);
    ScriptObjectRelease(enumerator);
    EXPECT_EQ(CollectionNatives(44).length, nullptr);
}

TEST_F(DataObjectWrappers, NullForALinkListFailsAndKeepsTheField) {
    void* owner = TesObjWrap(object);
    // As a script's call runs it: under a guard, through the native's entry.
    const bool finished = RunGuardedScriptCall(
        [](void* wrapper) { RuntimeNative<&FieldSetLinks>::Entry(wrapper, nullptr, xn::ObjectComponents); }, owner);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(Logged("links is null")) << log.Text();
    EXPECT_EQ(object.GetListCount(xn::ObjectComponents), 1) << "the field keeps its links";
    ScriptObjectRelease(owner);
}

// The statics reach the functions the running game registers with the
// target's data object and the behaviour object.
struct TAttachCall {
    bool attach;
    TBehaviourKind kind;
    TTessarlineObject* target;
    void* behaviour;
};
std::vector<TAttachCall> attachCalls;

TEST_F(DataObjectWrappers, AttachAndRemoveReachTheGame) {
    attachCalls.clear();
    SetBehaviourAttachment({[](TBehaviourKind kind, TTessarlineObject* target, void* behaviour) {
                                attachCalls.push_back({true, kind, target, behaviour});
                            },
                            [](TBehaviourKind kind, TTessarlineObject* target, void* behaviour) {
                                attachCalls.push_back({false, kind, target, behaviour});
                            }});
    Run("AttachProbe");
    SetBehaviourAttachment({});
    ASSERT_EQ(attachCalls.size(), 2u) << log.Text();
    EXPECT_TRUE(attachCalls[0].attach);
    EXPECT_FALSE(attachCalls[1].attach);
    for (const TAttachCall& call : attachCalls) {
        EXPECT_EQ(call.kind, TBehaviourKind::Object);
        EXPECT_EQ(call.target, object.Get());
        EXPECT_NE(call.behaviour, nullptr);
    }
    EXPECT_EQ(attachCalls[0].behaviour, attachCalls[1].behaviour);
}

// The global "game" is Tes.Game: the game object's one wrapper, read when
// the script runs (the game is loaded after the library is registered).
TEST_F(DataObjectWrappers, TheGlobalGameIsTesGame) {
    Run("GameProbe");
    EXPECT_TRUE(Logged("game true true false")) << log.Text();
}

std::vector<ObjectBehaviour*> visited;
std::vector<int32_t> visitedEntities;

// GetBehaviours gives the callback each script behaviour of the object's
// entity, or of every entity without an id.
TEST_F(DataObjectWrappers, GetBehavioursVisitsTheScriptBehaviours) {
    for (const auto& [name, id] : {std::pair{"Wing", 5}, {"BehavioursProbe", 7}, {"Wing", 6}})
        visited.push_back(FindScriptClass(name)->constructFromSettings(object, id, "{}", {}));
    visitedEntities.clear();
    SetBehaviourAttachment({nullptr, nullptr, [](int32_t entity, void (*each)(ObjectBehaviour*, void*), void* context) {
                                visitedEntities.push_back(entity);
                                for (ObjectBehaviour* behaviour : visited) each(behaviour, context);
                            }});
    Run("BehavioursProbe");
    SetBehaviourAttachment({});
    for (ObjectBehaviour* behaviour : visited) behaviour->Release();
    visited.clear();
    EXPECT_TRUE(Logged("behaviours 33")) << log.Text();
    EXPECT_EQ(visitedEntities, (std::vector<int32_t>{3, -1})) << "the probe's own id, then every entity";
}

// GetComponent asks for the behaviours of its own object and keeps the last
// one of the type asked for; a behaviour is assigned and tested for its
// class as any object.
TEST_F(DataObjectWrappers, GetComponentFindsTheLastBehaviourOfItsType) {
    for (int32_t id : {5, 6}) visited.push_back(FindScriptClass("Wing")->constructFromSettings(object, id, "{}", {}));
    visitedEntities.clear();
    SetBehaviourAttachment({nullptr, nullptr, [](int32_t entity, void (*each)(ObjectBehaviour*, void*), void* context) {
                                visitedEntities.push_back(entity);
                                for (ObjectBehaviour* behaviour : visited) each(behaviour, context);
                            }});
    Run("ComponentProbe");
    SetBehaviourAttachment({});
    for (ObjectBehaviour* behaviour : visited) behaviour->Release();
    visited.clear();
    EXPECT_TRUE(Logged("given 5")) << "the callback gets each behaviour: " << log.Text();
    EXPECT_TRUE(Logged("given 6")) << log.Text();
    EXPECT_TRUE(Logged("component 6 true true true")) << log.Text();
    EXPECT_TRUE(Logged("now 3 false")) << log.Text();
    EXPECT_EQ(visitedEntities, (std::vector<int32_t>{3, 3, 3})) << "every ask is for the probe's own object";
}

// The event's fields as the engine fills them: type, position, button.
TEST_F(DataObjectWrappers, MouseEventsReachTheBehaviourWithTheirFields) {
    ObjectBehaviour* behaviour = FindScriptClass("ClickProbe")->constructFromSettings(object, 3, "{}", {});
    ASSERT_NE(behaviour, nullptr) << log.Text();
    behaviour->MouseEvent(::MouseEvent{2, 5, 6, 0});
    behaviour->MouseEvent(::MouseEvent{3, 470, 180, 1});
    behaviour->Release();
    EXPECT_TRUE(Logged("clicked at 470,180 with 1")) << log.Text();
    EXPECT_FALSE(Logged("clicked at 5,6")) << "a move is no click";
}

TEST_F(DataObjectWrappers, OneWrapperPerObjectWhileHeld) {
    void* first = TesObjWrap(object);
    void* second = TesObjWrap(object);
    EXPECT_EQ(first, second);
    EXPECT_EQ(TesObjObject(first), object.Get());
    void* empty = TesObjWrap(TTesObjRef());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(TesObjGetIsEmpty(empty), 1);
    EXPECT_EQ(TesObjEq(first, empty), 0);
    EXPECT_EQ(TesObjNeq(first, nullptr), 1);
    ScriptObjectRelease(empty);
    ScriptObjectRelease(second);
    ScriptObjectRelease(first);
    EXPECT_EQ(object.Get()->GetUserData(), nullptr) << "the last release empties the object's slot";
}

} // namespace
