/*
 * Exercises object handles and the objects behind them: typed reads and writes, listeners, names,
 * equality, stamps and script references. Cases on DataObjectTest start with a scene named Hall, a
 * recording listener on it and a cleared modified flag, so what they observe comes from their own
 * writes; cases on StoreTest build what they need. Cases that replace the global store hooks save
 * them first and put them back at the end, because the hooks outlive a single case.
 */
#include <cmath>

#include "StoreFixture.h"
#include "data/store/StoreHooks.h"
#include "data/store/TEventHandlerInterface.h"

using namespace storetest;

namespace {

// Keeps the field and object of each call in order, so the size of fields is the number of
// notifications since it was last cleared.
class RecordingListener : public TEventHandlerInterface {
public:
    std::vector<int32_t> fields;
    std::vector<TTessarlineObject*> objects;
    void HandleEvent(int32_t fieldId, TTessarlineObject* object) override {
        fields.push_back(fieldId);
        objects.push_back(object);
    }
};

class DataObjectTest : public StoreTest {
protected:
    TTesObjRef scene = root.Scene("Hall");
    RecordingListener listener;

    void SetUp() override {
        scene.AddListener(&listener, false);
        // Comes after the scene has been created and the listener added, so that a case can take a
        // set flag as the effect of its own write.
        root.SetModified(false);
    }
    // The listener is a member of the fixture and is destroyed with it, so it has to leave the
    // scene's list first.
    void TearDown() override { scene.RemoveListener(&listener); }
};

} // namespace

TEST_F(DataObjectTest, NewObjectReadsInitialValues) {
    EXPECT_EQ(scene.GetInt(kWidth), -1);
    EXPECT_EQ(scene.GetFloat(kScale), -1.0f);
    EXPECT_EQ(scene.GetPoint(kOrigin), wxPoint(0, 0));
    EXPECT_EQ(scene.GetRect(kBounds), TRect(0, 0, 0, 0));
    EXPECT_FALSE(scene.GetBool(kVisible));
    EXPECT_EQ(scene.GetStamp(), -1);
    EXPECT_FALSE(scene.GetLink(kMainObject).Get());
}

// A null handle and a handle to a removed object read the empty values.
TEST_F(DataObjectTest, NullAndRemovedObjectsReadEmpty) {
    TTesObjRef removed = root.Scene("Gone");
    // A value other than the default, so that reading -1 below shows that the removed object's
    // stored 5 is not read.
    removed.SetInt(kWidth, 5, kSetAlways);
    // DeleteObject empties the handle it is called on. Deleting through a second handle leaves
    // removed still pointing at the object.
    TTesObjRef other = removed;
    other.DeleteObject();
    EXPECT_TRUE(other.IsNull());
    for (const TTesObjRef& h : {TTesObjRef(), removed}) {
        EXPECT_TRUE(h.IsEmpty());
        EXPECT_EQ(h.GetInt(kWidth), -1);
        // An empty handle reads 0 for a float, unlike the -1 of a live scene's unset field; for an
        // int both read -1.
        EXPECT_EQ(h.GetFloat(kScale), 0.0f);
        EXPECT_FALSE(h.GetBool(kVisible));
        EXPECT_FALSE(h.GetString(kTitle).HasText());
        EXPECT_EQ(h.GetPoint(kOrigin), wxPoint(0, 0));
        EXPECT_EQ(h.GetRect(kBounds), TRect(0, 0, 0, 0));
        EXPECT_FALSE(h.GetLink(kMainObject).Get());
        EXPECT_EQ(h.GetParentField(), -1);
        // The 9 shows that a getter with nothing to read returns 0 and leaves the caller's list as
        // it was, without clearing it.
        TIntList ints{9};
        EXPECT_EQ(h.GetInts(kNumbers, ints), 0);
        EXPECT_EQ(ints, TIntList{9});
    }
    EXPECT_FALSE(removed.SetInt(kWidth, 1, kSetAlways));
    // The operator tells a null handle from one that holds a removed object, while Equals on the
    // next line treats the two as the same.
    EXPECT_FALSE(TTesObjRef() == removed);
    EXPECT_TRUE(TTesObjRef().Equals(removed.Get()));
}

TEST_F(DataObjectTest, SetterModesDecideStoreAndNotify) {
    // The rows build on each other, since each starts from the value the one before left: 5, 5, 5,
    // 6, 7. Reordering them would change which writes count as unchanged.
    struct Case {
        TSetMode mode;
        int32_t value;
        size_t events;
    } cases[] = {
        {kSetAlways, 5, 1},                     // always
        {kSetAlways, 5, 1},                     // always, even unchanged
        {kSetChanged, 5, 0},                    // unchanged: no listener
        {kSetChanged, 6, 1}, {kSetQuiet, 7, 0}, // changed quietly
    };
    for (const Case& c : cases) {
        listener.fields.clear();
        root.SetModified(false);
        // The result says that the write was accepted, not that the value differed: the third row
        // writes 5 over 5 and still gets true.
        EXPECT_TRUE(scene.SetInt(kWidth, c.value, c.mode));
        EXPECT_EQ(scene.GetInt(kWidth), c.value);
        EXPECT_EQ(listener.fields.size(), c.events) << "mode " << c.mode;
        EXPECT_TRUE(root.IsModified()) << "every accepted call marks the root";
    }
    EXPECT_TRUE(scene->IsChanged());
}

// Listeners see the change already recorded: value stored, root modified.
TEST_F(DataObjectTest, ListenersRunAfterTheChangeIsRecorded) {
    struct Checker : TEventHandlerInterface {
        TTessarline* root;
        TTesObjRef object;
        bool modified = false;
        int32_t value = 0;
        void HandleEvent(int32_t, TTessarlineObject*) override {
            modified = root->IsModified();
            value = object.GetInt(kWidth);
        }
    } checker;
    checker.root = &root;
    checker.object = scene;
    // The fixture cleared the modified flag, so a true value seen inside the callback can only
    // come from the write that triggered it.
    scene.AddListener(&checker, false);
    scene.SetInt(kWidth, 12, kSetChanged);
    EXPECT_TRUE(checker.modified);
    EXPECT_EQ(checker.value, 12);
    // checker is a local object, so it must be off the list before it goes out of scope.
    scene.RemoveListener(&checker);
}

TEST_F(DataObjectTest, WrongTypeOrMissingFieldIsRefused) {
    LogLevelScope quiet(0);
    // Three refusals: a bool for an int field, a field the scene does not have, and a string for
    // an int field. None of them may mark the root or reach the listener.
    EXPECT_FALSE(scene.SetBool(kWidth, true, kSetAlways));
    EXPECT_FALSE(scene.SetInt(kSize, 1, kSetAlways)); // an object field, not a scene's
    EXPECT_FALSE(scene.SetStringWx(kWidth, wxString(L"x"), kSetAlways));
    EXPECT_FALSE(root.IsModified());
    EXPECT_TRUE(listener.fields.empty());
}

TEST_F(DataObjectTest, MissingFieldReadsFallbackWithWarnings) {
    LogCapture log;
    LogLevelScope level(2);
    // The fallback for a field the object lacks is 0, not the -1 that an unset int field of its
    // own reads.
    EXPECT_EQ(scene.GetInt(kSize), 0);
    EXPECT_TRUE(log.Contains("Tried to access invalid field. Field Size (id: 134)"));
    EXPECT_TRUE(log.Contains("TDataGroup::GetValue: Cannot find field in object: Size"));
    EXPECT_TRUE(log.Contains("value for int is NULL"));
}

TEST_F(DataObjectTest, StringSettersServeStringAndPathFields) {
    EXPECT_TRUE(scene.SetStringWx(kTitle, wxString(L"Hall"), kSetAlways));
    // The literal holds two backslashes in a row; the path getter below gives them back as one
    // forward slash.
    EXPECT_TRUE(scene.SetStringWx(kMusic, wxString(L"music\\\\theme.ogg"), kSetAlways));
    EXPECT_EQ(Narrow(scene.GetStringWx(kTitle)), "Hall");
    EXPECT_EQ(Narrow(scene.GetPathWx(kMusic)), "music/theme.ogg");
    // The new value comes from the very field being written, so the setter must not lose the text
    // while replacing it.
    EXPECT_TRUE(scene.SetStringUtf8(kTitle, scene.GetString(kTitle), kSetChanged)); // its own value
    EXPECT_STREQ(scene.GetString(kTitle).c_str(), "Hall");
}

TEST_F(DataObjectTest, ListAndCompoundValuesRoundTrip) {
    TSprite sprite;
    sprite.path.AssignCStr("bg.png");
    sprite.pause = 4;
    EXPECT_TRUE(scene.SetSprite(kBackground, sprite, kSetAlways));
    EXPECT_TRUE(scene.SetRect(kBounds, TRect(1, 2, 3, 4), kSetAlways));
    EXPECT_TRUE(scene.SetInts(kNumbers, {1, 2, 3}, kSetAlways));
    EXPECT_TRUE(scene.SetStrings(kTags, {U("a"), U("b")}, kSetAlways));
    EXPECT_TRUE(scene.SetBools(kFlags, {true, false}, kSetAlways));
    EXPECT_EQ(scene.GetSprite(kBackground), sprite);
    EXPECT_EQ(scene.GetRect(kBounds), TRect(1, 2, 3, 4));
    TIntList ints;
    EXPECT_EQ(scene.GetInts(kNumbers, ints), 3);
    TStringList tags;
    EXPECT_EQ(scene.GetStrings(kTags, tags), 2);
    EXPECT_STREQ(tags[1].c_str(), "b");
    TBoolList flags;
    EXPECT_EQ(scene.GetBools(kFlags, flags), 2);
    EXPECT_EQ(scene.GetListCount(kNumbers), 3);
    EXPECT_EQ(scene.GetListCount(kSounds), 0); // path lists are not counted
}

TEST_F(DataObjectTest, UnchangedRecordListSetInModeOneNotifiesNobody) {
    TRecordList texts{{U("Hello"), U("hello.ogg"), 1}};
    scene.SetRecordList(kTexts, texts, kSetChanged);
    // Forgets whatever the first write reported, so that only the second write, with equal
    // contents, is judged.
    listener.fields.clear();
    scene.SetRecordList(kTexts, texts, kSetChanged);
    EXPECT_TRUE(listener.fields.empty());
}

TEST_F(StoreTest, ValueIntAndValueFloatStayPaired) {
    TTesObjRef value = root.Create(kValues);
    RecordingListener listener;
    value.AddListener(&listener, false);
    value.SetInt(kValueInt, 5, kSetChanged);
    EXPECT_EQ(value.GetFloat(kValueFloat), 5.0f);
    // The int side drops the fraction rather than rounding: 2.7 gives 2.
    value.SetFloat(kValueFloat, 2.7f, kSetChanged);
    EXPECT_EQ(value.GetInt(kValueInt), 2);
    value.SetInt(kValueInt, 5, kSetChanged);
    listener.fields.clear();
    *static_cast<float*>(value->GetValue(kValueFloat, kTypeFloat)) =
        9.0f;                      // out of step behind the setters' back
    // An unchanged int is no shortcut for the pair: the float planted as 9 above is brought back
    // to 5.
    value.SetInt(kValueInt, 5, kSetChanged); // int unchanged: float rewritten, nobody told
    EXPECT_EQ(value.GetFloat(kValueFloat), 5.0f);
    EXPECT_TRUE(listener.fields.empty());
    // C++ leaves the conversion of NaN to int undefined, so the paired write needs a result of its
    // own, 0.
    value.SetFloat(kValueFloat, NAN, kSetAlways);
    EXPECT_EQ(value.GetInt(kValueInt), 0);
    value.RemoveListener(&listener);
}

TEST_F(DataObjectTest, ListenerAddedTwiceMovesToTheEnd) {
    RecordingListener second;
    scene.AddListener(&second, false);
    // The listener is already listed from SetUp. The single event checked at the end shows that
    // adding it again moves it and makes no second entry.
    scene.AddListener(&listener, false);
    std::vector<int32_t> order;
    struct Tag : TEventHandlerInterface {
        std::vector<int32_t>* order;
        int32_t tag;
        void HandleEvent(int32_t, TTessarlineObject*) override { order->push_back(tag); }
    } a, b;
    a.order = b.order = &order;
    a.tag = 1;
    b.tag = 2;
    scene.AddListener(&a, false);
    scene.AddListener(&b, false);
    // The list was a, b; adding a again makes it b, a, so the tags arrive as 2, 1.
    scene.AddListener(&a, false);
    scene.SetInt(kWidth, 1, kSetAlways);
    EXPECT_EQ(order, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(listener.fields.size(), 1u);
    scene.RemoveListener(&a);
    scene.RemoveListener(&b);
    scene.RemoveListener(&second);
}

// Writes reach the listeners as long as any is left, and again after one is
// added to an object whose last listener went.
TEST_F(DataObjectTest, ListenersHeardUntilTheLastGoesAndAfterANewOne) {
    RecordingListener second;
    scene.AddListener(&second, false);
    // One listener leaves while another stays, and the write that follows must still reach the one
    // that is left.
    scene.RemoveListener(&listener);
    scene.SetInt(kWidth, 1, kSetAlways);
    EXPECT_EQ(second.fields.size(), 1u);
    // Now the list is empty. The write of 2 is heard by nobody, and the listener added afterwards
    // gets only the write of 3.
    scene.RemoveListener(&second);
    scene.SetInt(kWidth, 2, kSetAlways);
    EXPECT_EQ(second.fields.size(), 1u);
    EXPECT_TRUE(listener.fields.empty());
    scene.AddListener(&listener, false);
    scene.SetInt(kWidth, 3, kSetAlways);
    EXPECT_EQ(listener.fields, (std::vector<int32_t>{kWidth}));
}

// Script listeners are held while listed and run inside the guard, which
// returns after a failure so the next listener still runs.
TEST_F(DataObjectTest, ScriptListenersRunGuardedAndAreHeld) {
    // Static, so that the lambdas below can reach the counters without capturing anything.
    static int refs = 0, guarded = 0;
    TStoreHooks saved = StoreHooks();
    StoreHooks().scriptObjectAddRef = [](void*) { ++refs; };
    StoreHooks().scriptObjectRelease = [](void*) { --refs; };
    StoreHooks().scriptCallGuard = [](void (*call)(void*), void* context) {
        ++guarded;
        // The guard has to swallow the int thrown by Failing; otherwise the exception would leave
        // SetInt and the native listener after it would not be called.
        try {
            call(context);
        } catch (int) {
        }
    };
    struct Failing : TEventHandlerInterface {
        TTessarlineObject* seen = nullptr;
        void HandleEvent(int32_t, TTessarlineObject* object) override {
            seen = object;
            throw 1;
        }
    } script;
    scene.AddListener(&script, true);
    EXPECT_EQ(refs, 1);
    scene.AddListener(&listener, false); // after the script one
    scene.SetInt(kWidth, 3, kSetAlways);
    // Two listeners ran but the guard counted one, so native listeners are called without it.
    EXPECT_EQ(guarded, 1);
    EXPECT_EQ(script.seen, scene.Get()) << "a script listener gets the changed object";
    EXPECT_EQ(listener.fields, std::vector<int32_t>{kWidth});
    scene.RemoveListener(&script);
    EXPECT_EQ(refs, 0);
    StoreHooks() = saved;
}

// A script listener still listed when its object goes, or when its object
// is reset (a project load resets the game object), gives back the
// reference its entry held; native listeners are not counted.
TEST_F(DataObjectTest, ScriptListenersStillListedAreReleasedAtTheEnd) {
    static int refs = 0;
    TStoreHooks saved = StoreHooks();
    StoreHooks().scriptObjectAddRef = [](void*) { ++refs; };
    StoreHooks().scriptObjectRelease = [](void*) { --refs; };
    RecordingListener script;
    {
        TTesObjRef gone = root.Scene("Gone");
        gone.AddListener(&script, true);
        gone.AddListener(&listener, false);
        EXPECT_EQ(refs, 1);
        // The temporary handle is the one that gets emptied; gone keeps the object until the block
        // ends, and the count is checked only after that.
        TTesObjRef(gone).DeleteObject();
    }
    EXPECT_EQ(refs, 0) << "released with the object";
    TTesObjRef reset = root.Scene("Reset");
    reset.AddListener(&script, true);
    reset.AddListener(&listener, false);
    // The handle and the object stay alive here, so the release must come from the reset itself
    // and not from destruction.
    reset.Get()->ResetFields();
    EXPECT_EQ(refs, 0) << "released with the reset";
    reset.SetInt(kWidth, 4, kSetAlways);
    EXPECT_TRUE(script.fields.empty()) << "a reset object calls no listener";
    StoreHooks() = saved;
}

TEST_F(DataObjectTest, ListenerMayRemoveItselfDuringNotification) {
    struct SelfRemoving : TEventHandlerInterface {
        TTesObjRef object;
        int calls = 0;
        void HandleEvent(int32_t, TTessarlineObject*) override {
            ++calls;
            // Changes the list while it is being walked. The recording listener must still hear
            // both writes, and this one only the first.
            object.RemoveListener(this);
        }
    } once;
    once.object = scene;
    scene.AddListener(&once, false);
    scene.SetInt(kWidth, 1, kSetAlways);
    scene.SetInt(kWidth, 2, kSetAlways);
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(listener.fields.size(), 2u);
}

TEST_F(DataObjectTest, SetNameReportsChangesOnly) {
    // The scene is already named Hall, so setting the same name reports no change and leaves the
    // root unmodified.
    EXPECT_FALSE(scene.SetName(U("Hall")));
    EXPECT_FALSE(root.IsModified());
    EXPECT_TRUE(scene.SetName(U("Kitchen")));
    EXPECT_TRUE(root.IsModified());
    EXPECT_TRUE(listener.fields.empty()) << "renaming calls no listener";
}

TEST_F(DataObjectTest, NamePathWalksUpToTheGameObject) {
    TTesObjRef table = root.Object(scene, "Table");
    TTesObjRef drawer = root.Create(kObjects, table, kChildren);
    drawer.SetName(U("Drawer"));
    // The number limits how many parents are put in front: 1 gives the table, 0 none. With 3 the
    // walk ends early, because the game object above the scene is not named.
    EXPECT_EQ(Narrow(drawer.GetNamePath(3)), "Hall: Table: Drawer");
    EXPECT_EQ(Narrow(drawer.GetNamePath(1)), "Table: Drawer");
    EXPECT_EQ(Narrow(drawer.GetNamePath(0)), "Drawer");
}

TEST_F(DataObjectTest, DisplayNameUsesTextHandler) {
    EXPECT_EQ(Narrow(scene->GetDisplayName()), "Hall");
    // While a text handler is set on the table's schema, its result replaces the object's own
    // name.
    root.GetTableSchema(kScenes)->SetTextHandler([](TTessarlineObject*) { return wxString(L"A scene"); });
    EXPECT_EQ(Narrow(scene->GetDisplayName()), "A scene");
    root.GetTableSchema(kScenes)->SetTextHandler(nullptr);
}

// How commands and scripts name an object: its table and id; the any-object
// and no object by pairs of their own.
TEST_F(StoreTest, AnObjectsIdTextIsItsTableAndIdPair) {
    const TTesObjRef hall = root.Scene("Hall");
    const TObjectId& id = hall.GetRef();
    EXPECT_EQ(hall.IdText(), wxString::Format(L"(%d,%d)", id.tableIndex, id.objectId));
    EXPECT_EQ(root.GetAnyObject().IdText(), wxString(L"(-2,-2)"));
    EXPECT_EQ(TTesObjRef().IdText(), wxString(L"(-1,-1)"));
}

TEST_F(StoreTest, EqualityOfSpecialObjects) {
    TTesObjRef a = root.Scene("a"), b = root.Scene("b");
    TTesObjRef any = root.GetAnyObject(), empty = root.GetEmptyObject();
    EXPECT_TRUE(any->Equals(root.GetAnyObject().Get()));
    // The any-object and the empty object each equal themselves but not each other, checked from
    // both sides.
    EXPECT_FALSE(any->Equals(empty.Get()));
    EXPECT_FALSE(empty->Equals(any.Get()));
    EXPECT_TRUE(empty->Equals(empty.Get()));
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == TTesObjRef(a));
    // Further handles to delete through, so that a and b still hold their removed objects for the
    // comparison.
    TTesObjRef ra = a, rb = b;
    ra.DeleteObject();
    rb.DeleteObject();
    EXPECT_TRUE(a->Equals(b.Get())) << "two removed objects are equal";
}

TEST_F(StoreTest, HandleAssignmentKeepsObjectAlive) {
    TTesObjRef only = TTesObjRef(root.GetGameObject().Get());
    TTesObjRef& alias = only;
    // Self-assignment, once through an alias and once from the handle's own pointer. The handle
    // must still refer to the game object afterwards, whose id is (1, -1).
    only = alias;
    only.Assign(only.Get());
    EXPECT_EQ(only.GetRef(), TObjectId(1, -1));
}

TEST_F(StoreTest, ObjectVectorPushRules) {
    TObjectVector v;
    TObjectVector::PushBackPtr(v, nullptr);
    EXPECT_TRUE(v.empty());
    // The last argument decides whether a null handle is kept: false drops it, true stores it as
    // an empty element.
    TObjectVector::PushBackRef(v, TTesObjRef(), false);
    EXPECT_TRUE(v.empty());
    TObjectVector::PushBackRef(v, TTesObjRef(), true);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_TRUE(v[0].IsNull());
    EXPECT_THROW(v.AtChecked(1), std::out_of_range);
}

TEST_F(StoreTest, StampKeeps24Bits) {
    TTesObjRef scene = root.Scene();
    // 0x1234567 needs 25 bits; the top one is cut off, which leaves 0x234567.
    scene.SetStamp(0x1234567);
    EXPECT_EQ(scene.GetStamp(), 0x234567);
    // All 24 bits set reads as -1, the same as the stamp of a new object.
    scene.SetStamp(0xFFFFFF);
    EXPECT_EQ(scene.GetStamp(), -1);
    root.SetRevision(12);
    // Touch gives the object the root's current revision as its stamp.
    scene.Touch();
    EXPECT_EQ(scene.GetStamp(), 12);
}

// Stamp and flags share one word: neither may change the other.
TEST_F(StoreTest, StampAndFlagsStayApart) {
    TTesObjRef scene = root.Scene();
    scene->SetMarked(true);
    // Setting all stamp bits must not spill into the mark set just before. The lines below check
    // the other direction, where changing flags leaves the stamp at -1.
    scene.SetStamp(0xFFFFFF);
    EXPECT_TRUE(scene->IsMarked());
    scene->SetMarked(false);
    scene->SetScratchMark(true);
    EXPECT_EQ(scene.GetStamp(), -1);
    scene.SetStamp(5);
    EXPECT_TRUE(scene->HasScratchMark());
    EXPECT_FALSE(scene->IsMarked());
}

// The script runtime's reference of an object goes back to it once, when the
// object leaves the game data.
TEST_F(StoreTest, ScriptReferenceReleasedOnceOnRemoval) {
    static std::vector<int32_t> released;
    // The static list outlives a run of this case, so it is emptied first.
    released.clear();
    TStoreHooks saved = StoreHooks();
    StoreHooks().releaseLuaObjectRef = [](const TObjectId&, int32_t ref) { released.push_back(ref); };
    TTesObjRef scene = root.Scene();
    EXPECT_EQ(scene->GetScriptRef(), 0);
    scene->SetScriptRef(77);
    EXPECT_EQ(scene->GetScriptRef(), 77);
    // A second handle keeps the object alive after its removal, so removal and destruction can be
    // told apart.
    TTesObjRef kept = scene;
    scene.DeleteObject();
    EXPECT_EQ(kept->GetScriptRef(), 0);
    // Destruction must not give the reference back again: the list still holds a single 77.
    kept = TTesObjRef(); // the last handle: destroyed
    EXPECT_EQ(released, (std::vector<int32_t>{77}));
    StoreHooks() = saved;
}
