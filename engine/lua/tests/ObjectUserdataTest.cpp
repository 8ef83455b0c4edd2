// Data objects in Lua: identity of the userdata, reading and writing fields
// by name and through the methods, texts of one language, info and the
// metamethods.
#include "LuaTestSupport.h"

#include "data/store/TEventHandlerInterface.h"
#include "data/store/XmlNames.h"
#include "lua/ObjectUserdata.h"
#include "platform/tests/LogCapture.h"

namespace {

// The scene and its door are kept both as handles and as Lua globals, so a test can change an
// object on one side and check it on the other.
class ObjectUserdataTest : public LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        hall = MakeObject(root, eScenes, "Hall");
        door = MakeObject(root, eObjects, "Door", hall, xn::SceneObjects);
        SetGlobal("hall", hall);
        SetGlobal("door", door);
    }
    TTesObjRef hall, door;
};

TEST_F(ObjectUserdataTest, TheSameObjectIsTheSameValue) {
    LuaPushObject(L, hall);
    LuaPushObject(L, hall);
    // The raw comparison skips the metamethod for equality, so it passes only if both pushes gave
    // the very same userdata.
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_settop(L, 0);
    EXPECT_TRUE(True("rawequal(Scenes.Hall, hall)"));
    // Calling the metatable makes a new empty object, which is empty but not equal to the shared
    // emptyObject. A failed lookup by name, as in the next line, gives the shared one.
    EXPECT_TRUE(True("getmetatable(hall)():isEmpty() and getmetatable(hall)() ~= emptyObject"));
    EXPECT_TRUE(True("rawequal(Scenes.Nowhere, emptyObject)"));
}

TEST_F(ObjectUserdataTest, FieldNamesWithAndWithoutPrefixes) {
    TTesObjRef text = MakeObject(root, eTexts, "title");
    hall->SetLinkFieldEx(xn::SceneName, text.GetRef(), false);
    EXPECT_TRUE(True("rawequal(hall.Name, hall.SceneName) and rawequal(hall.VSceneName, hall.SceneName)"));
    // Name with a capital is the scene's field and leads to the linked text object; name in small
    // letters is an object's own name, here that of the text.
    EXPECT_EQ(Eval("hall.Name.name"), "title");
    EXPECT_EQ(Eval("hall.T364.name"), "title");
    EXPECT_EQ(LookupFieldId(hall.Get(), "Value", 5), -1); // "Value" keeps its V: no scene field
}

TEST_F(ObjectUserdataTest, RunningObjectsAnswerToTheirDataObjectsNames) {
    TTesObjRef running = MakeObject(root, eActiveActions, "run");
    // The prefix put before the short name is that of the data object, Action, and not that of the
    // running object's own table.
    EXPECT_EQ(LookupFieldId(running.Get(), "Name", 4), LookupXmlNameId("ActionName", 10));
}

TEST_F(ObjectUserdataTest, TheEmptyObjectAnswersOnlyItsIdentity) {
    EXPECT_EQ(Eval("emptyObject.id .. ',' .. emptyObject.tableId .. ',' .. tostring(emptyObject.empty)"),
              "-1,-1,true");
    EXPECT_NE(Run("local n = emptyObject.name").find("error: object is empty"), std::string::npos);
    // The message must match in full, so no chunk name or line position may stand before it.
    EXPECT_EQ(Run("local n = emptyObject.name"), "error: object is empty");
    EXPECT_EQ(Eval("type(emptyObject.getInt)"), "function");
}

TEST_F(ObjectUserdataTest, UnknownFieldsAreLoggedNotRaised) {
    LogCapture log;
    // Reading an unknown field gives nil and writing one does nothing. Neither stops the script;
    // the log is the only sign.
    EXPECT_EQ(Run("local v = hall.NoSuchField"), "");
    EXPECT_EQ(Run("hall.NoSuchField = 3"), "");
    std::string expected = "Unknown data-field \"NoSuchField\" for object (4," +
                           std::to_string(hall.GetRef().objectId) + ") Hall.";
    EXPECT_NE(log.Text().find(expected), std::string::npos);
    EXPECT_EQ(Eval("hall.NoSuchField"), "nil");
}

TEST_F(ObjectUserdataTest, HeaderKeys) {
    // A float would add ".0" when joined to the text, so this also shows that the field id arrives
    // as an integer.
    EXPECT_EQ(Eval("door.name .. door.parentField"), "Door" + std::to_string(xn::SceneObjects));
    EXPECT_TRUE(True("rawequal(door.parent, hall)"));
    EXPECT_EQ(Eval("door.id"), std::to_string(door.GetRef().objectId));
    EXPECT_EQ(Eval("door.tableId"), "6");
}

TEST_F(ObjectUserdataTest, ToStringAndEquality) {
    EXPECT_EQ(Eval("hall"), "Hall (4," + std::to_string(hall.GetRef().objectId) + ")");
    EXPECT_EQ(Eval("emptyObject"), "---Empty---");
    EXPECT_EQ(Eval("getmetatable(hall)()"), "---Empty---");
    EXPECT_TRUE(True("hall ~= door and hall == Scenes.Hall"));
}

TEST_F(ObjectUserdataTest, MethodsShadowFieldsAndCheckTheirFieldIds) {
    EXPECT_EQ(Eval("type(hall.getInt)"), "function");
    // The text '5' is not taken as a field id, although Lua could convert it to a number: the call
    // returns no value at all.
    EXPECT_EQ(Eval("select('#', hall:getInt('5'))"), "0");
    EXPECT_EQ(Eval("hall:getInt(VSceneMusicVolume)"), "0");
    // Called with a dot, the method gets 5 as its object, and the error names the userdata type it
    // expected.
    EXPECT_NE(Run("hall.getInt(5, VSceneMusicVolume)").find("Tessarline.TTessarlineObject"),
              std::string::npos);
}

TEST_F(ObjectUserdataTest, WritesConvertByFieldType) {
    // The interfaces a and b exist only to be targets of the link list below, one given as an
    // object and the other as a path.
    SetGlobal("hero", MakeObject(root, eCharacters, "Hero"));
    MakeObject(root, eInterfaces, "a");
    MakeObject(root, eInterfaces, "b");
    // Numbers lose their fraction towards zero, so 2.7 becomes 2 and -2.7 becomes -2. Booleans
    // follow Lua's truth, where 0 counts as true. In paths, backslashes and doubled slashes become
    // single slashes. Several expected texts are two results joined: "24" is 2 points followed by
    // a y of 4.
    struct Case {
        const char* assignment;
        const char* read;
        const char* expected;
    } cases[] = {
        {"hall.SceneMusicVolume = 2.7", "hall.SceneMusicVolume", "2"},
        {"hall.SceneMusicVolume = -2.7", "hall.SceneMusicVolume", "-2"},
        {"hall.SceneScrollOnEdges = 0", "hall.SceneScrollOnEdges", "true"},
        {"hall.SceneScrollOnEdges = false", "hall.SceneScrollOnEdges", "false"},
        {"hall.SceneBackgroundMusic = 'a\\\\b//c.ogg'", "hall.SceneBackgroundMusic", "a/b/c.ogg"},
        {"door.ObjectPosition = {x = 1.9, y = -1.9}", "door.ObjectPosition.x .. door.ObjectPosition.y",
         "1-1"},
        {"hall.SceneScrollableArea = {x = 1, y = 2, width = 3, height = 4}",
         "hall.SceneScrollableArea.height", "4"},
        {"door.ObjectPolygon = {{x = 1, y = 2}, {x = 3, y = 4}}",
         "#door.ObjectPolygon .. door.ObjectPolygon[2].y", "24"},
        {"hall.SceneSprite = {path = 'bg.png', position = {x = 5, y = 6}}", "hall.SceneSprite:getPath()",
         "bg.png"},
        {"hall.SceneSprite = createSprite('x\\\\y.png')", "hall:getSprite(VSceneSprite):getPath()",
         "x/y.png"},
        {"hall.SceneCursor = Scenes.Hall", "hall.SceneCursor.name", "Hall"},
        {"hall.SceneCursor = 'Scenes[Hall]'", "hall.SceneCursor.name", "Hall"},
        {"hero:setValue(VCharacterInterfaces, {Interfaces.a, 'Interfaces[b]'})", "#hero.CharacterInterfaces",
         "2"},
        {"door:setValue(VObjectScale, 1.5)", "door.ObjectScale", "1.5"},
        {"hall.SceneMusicVolume = nil", "hall.SceneMusicVolume", "-2"},
    };
    // The cases run in order on the same objects. The last one relies on this: assigning nil
    // leaves the -2 that the second case wrote.
    for (const Case& c : cases) {
        ASSERT_EQ(Run(c.assignment), "") << c.assignment;
        EXPECT_EQ(Eval(c.read), c.expected) << c.assignment;
    }
}

TEST_F(ObjectUserdataTest, SetValueFailures) {
    std::string notNumber = Run("hall:setValue('x', 1)");
    EXPECT_NE(notNumber.find("call to setValue on object Hall (eScenes," +
                             std::to_string(hall.GetRef().objectId) +
                             ") failed, first argument is not a number."),
              std::string::npos);
    // A plain assignment fails with the same setValue message as the method. Unlike an unknown
    // field, a value that cannot be converted raises an error.
    EXPECT_NE(Run("hall.SceneMusicVolume = 'loud'").find("call to setValue on object Hall (eScenes,"),
              std::string::npos);
    EXPECT_NE(Run("hall.SceneCursor = 'Scenes[Nowhere]'").find("failed"), std::string::npos);
    EXPECT_NE(Run("hall.SceneCursor = createSprite('a')").find("Tessarline.TTessarlineObject"),
              std::string::npos);
}

// Counts change notifications of one object.
class Listener : public TEventHandlerInterface {
public:
    // Counts every call, whatever its arguments.
    void HandleEvent(int32_t, TTessarlineObject*) override { ++changes; }
    int changes = 0;
};

TEST_F(ObjectUserdataTest, WritesAreMarkedAndHeard) {
    Listener listener;
    hall.AddListener(&listener, false);
    // Setting up the objects may have marked the game as modified, so the mark is cleared to make
    // sure that it comes from the assignment.
    root.SetModified(false);
    ASSERT_EQ(Run("hall.SceneMusicVolume = 40"), "");
    EXPECT_EQ(listener.changes, 1);
    EXPECT_TRUE(root.IsModified());
    ASSERT_EQ(Run("hall.SceneMusicVolume = 40"), ""); // no change, no call
    EXPECT_EQ(listener.changes, 1);
    // The listener is a local of this test while hall lives on in the fixture, so it has to be
    // taken off before it goes out of scope.
    hall.RemoveListener(&listener);
}

TEST_F(ObjectUserdataTest, TextsOfOneLanguageGoThroughTheStore) {
    TTesObjRef text = MakeObject(root, eTexts, "title");
    TTesObjRef language = MakeObject(root, eLanguages, "en");
    // Text calls that name no language use the game's standard language, which is set here.
    root.GetGameObject()->SetLinkFieldEx(xn::GameStandardLanguage, language.GetRef(), false);
    hall->SetLinkFieldEx(xn::SceneName, text.GetRef(), false);
    Listener listener;
    // The listener sits on the text object and not on the scene: setTextStr is called on hall but
    // writes into the text its field links to.
    text.AddListener(&listener, false);
    root.SetModified(false);
    ASSERT_EQ(Run("hall:setTextStr(VSceneName, 'Great hall')"), "");
    EXPECT_EQ(listener.changes, 1);
    EXPECT_TRUE(root.IsModified());
    EXPECT_EQ(Eval("hall:getTextStr(VSceneName)"), "Great hall");
    EXPECT_EQ(Eval("hall:getTextStr(VSceneName, " + std::to_string(language.GetRef().objectId) + ")"),
              "Great hall");
    // A language id without an entry reads as empty text, and writing under that id creates the
    // entry.
    EXPECT_EQ(Eval("hall:getTextStr(VSceneName, 99)"), "");
    ASSERT_EQ(Run("hall:setTextStr(VSceneName, 'Salle', 99)"), "");
    EXPECT_EQ(Eval("hall:getTextStr(VSceneName, 99)"), "Salle");
    // The door has no text linked to this field, and reading it gives empty text instead of an
    // error.
    EXPECT_EQ(Eval("door:getTextStr(VObjectName)"), "");
    text.RemoveListener(&listener);
}

TEST_F(ObjectUserdataTest, InfoDescribesEveryField) {
    // The result is kept in a global because a local would end with the chunk, and each Eval below
    // runs a chunk of its own.
    ASSERT_EQ(Run("i = hall:info()"), "");
    EXPECT_EQ(Eval("i._Type .. i._Name .. i._Id.tableId"), "SceneHall4");
    EXPECT_TRUE(True("i._Parent:isEmpty() and i.SceneMusicVolume == 0 and type(i.SceneObjects) == 'table'"));
    EXPECT_EQ(Eval("tostring(i.SceneSprite):sub(1, 6)"), "Sprite");
    // The table has one entry for each schema field, apart from string lists, plus the four keys
    // _Type, _Name, _Id and _Parent. A field whose value came out as nil would be missing from
    // pairs and make the count too small.
    int fields = 0;
    for (const TFieldDef& def : hall->GetSchema()->GetFields())
        fields += def.type == kTypeStringList ? 0 : 1;
    EXPECT_EQ(Eval("(function() local n = 0 for k in pairs(i) do n = n + 1 end return n end)()"),
              std::to_string(fields + 4));
}

TEST_F(ObjectUserdataTest, CurveAndAudioMethodsCheckTheirTable) {
    EXPECT_EQ(Run("hall:curveAt(0.5)"), "expected curve object");
    EXPECT_EQ(Run("hall:start()"), "expected audio container object");
    // A curve without points stands still at the origin.
    SetGlobal("curve", MakeObject(root, eCurves, "c"));
    EXPECT_EQ(Eval("curve:curveAt(0.5).x .. ',' .. curve:curveAt(0.5).y"), "0,0");
    // The direction is a float even without points, so it prints as "0.0", while the coordinates
    // above print as plain zeros.
    EXPECT_EQ(Eval("curve:curveDirection(0.5)"), "0.0");
}

TEST_F(ObjectUserdataTest, IdAndRelativePaths) {
    EXPECT_EQ(Eval("hall:getId().tableId .. ',' .. hall:getId().id"),
              "4," + std::to_string(hall.GetRef().objectId));
    // A path that starts with a dot is resolved from the object it is called on, here as a field
    // of hall.
    EXPECT_TRUE(True("rawequal(hall:getObject('.Objects[Door]'), door)"));
    // The level stays changed for the rest of the test; TearDown sets it back to 3.
    SetLogLevel(-1);
    EXPECT_TRUE(True("hall:getObject('.Objects[None]', false):isEmpty()"));
    EXPECT_TRUE(True("rawequal(door:getParent(), hall) and hall:getParent():isEmpty()"));
    ASSERT_EQ(Run("door:setName('Gate')"), "");
    EXPECT_EQ(Eval("door:getName()"), "Gate");
}

// An object removed from the game reads as the empty object; once the state
// closes, objects forget their references, so a new state makes new userdata.
TEST_F(ObjectUserdataTest, ReferencesEndWithTheObjectAndTheState) {
    TTesObjRef gone = MakeObject(root, eScenes, "Gone");
    // Pushing the object gives it a reference to its userdata, and popping the stack does not end
    // that reference.
    LuaPushObject(L, gone);
    lua_pop(L, 1);
    EXPECT_NE(gone->GetScriptRef(), 0);
    gone.DeleteObject();
    // Deleting one object leaves the references of the others in place; closing the state below
    // sets this one to 0.
    EXPECT_NE(hall->GetScriptRef(), 0);
    CloseLuaState();
    EXPECT_EQ(hall->GetScriptRef(), 0);
    ASSERT_TRUE(SetupLuaEnvironment(&root, L"", L""));
    // The old pointer belongs to the closed state, so it must be fetched again before SetGlobal
    // uses it. TearDown then closes this second state.
    L = EngineLuaState();
    // The scene itself belongs to root and not to Lua, so it outlives the first state and can be
    // pushed into the new one.
    SetGlobal("hall", hall);
    EXPECT_EQ(Eval("hall.name"), "Hall");
}

} // namespace
