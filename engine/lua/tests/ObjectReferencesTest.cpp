// Id pairs and object paths in text.
#include "LuaTestSupport.h"

#include "lua/ObjectReferences.h"
#include "platform/tests/LogCapture.h"

namespace {

// A scene with two child objects. The name "a.b" is there to show that a dot within brackets does
// not split a path.
class ObjectReferencesTest : public LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        hall = MakeObject(root, eScenes, "Hall");
        door = MakeObject(root, eObjects, "Door", hall, xn::SceneObjects);
        dotted = MakeObject(root, eObjects, "a.b", hall, xn::SceneObjects);
    }
    // The handle starts out null, so a failed text and a link that is truly empty give the same
    // object; ok is what tells them apart.
    TTesObjRef Resolve(const wchar_t* text, bool* ok = nullptr) {
        TTesObjRef out;
        bool resolved = ParseObjectReference(text, out, true);
        if (ok) *ok = resolved;
        return out;
    }

    TTesObjRef hall, door, dotted;
};

TEST_F(ObjectReferencesTest, FormatsIdPairsInARingOfEight) {
    // The constructor takes the object id first, but the text puts the table first: TObjectId(17,
    // 4) is written as "(4,17)".
    EXPECT_EQ(FormatIdPair(TObjectId(17, 4)), wxString(L"(4,17)"));
    EXPECT_EQ(FormatIdPairUtf8(TObjectId(17, 4)), "(4,17)");
    // The returned reference points into a ring of eight shared texts. Seven more calls leave this
    // one alone and the eighth overwrites it, so "(1,1)" turns into "(1,9)". A text needed for
    // longer has to be copied.
    const wxString& first = FormatIdPair(TObjectId(1, 1));
    for (int i = 2; i <= 8; ++i)
        FormatIdPair(TObjectId(i, 1));
    EXPECT_EQ(first, wxString(L"(1,1)"));
    FormatIdPair(TObjectId(9, 1));
    EXPECT_EQ(first, wxString(L"(1,9)"));
}

TEST_F(ObjectReferencesTest, ResolvesPairsAndPaths) {
    // This is a copy and not a reference, so later calls of FormatIdPair cannot change it.
    wxString doorPair = FormatIdPair(door.GetRef());
    const wxString table = wxString::Format(L"%d", door.GetRef().tableIndex);
    const wxString id = wxString::Format(L"%d", door.GetRef().objectId);
    // Spaces before a number, a plus sign and leading zeros are accepted, but a space before the
    // comma is not. An empty link such as SceneCursor resolves with success to a null handle,
    // whereas a path that ends in a list, such as Scenes[Hall].Objects, fails.
    struct Case {
        wxString text;
        bool ok;
        TTesObjRef expected;
    } cases[] = {
        {doorPair, true, door},
        // Pairs the editor never writes still read as the scanner reads them.
        {L"( " + table + L", " + id + L")", true, door},
        {L"(+" + table + L",+" + id + L")", true, door},
        {L"(" + table + L",000" + id + L")", true, door},
        {L"(" + table + L" ," + id + L")", false, TTesObjRef()},
        {L"(-1,5)", true, root.GetGameObject()},
        {L"(3,-1)", false, TTesObjRef()},
        {L"(-2,-2)", false, TTesObjRef()},
        {L"(99,1)", false, TTesObjRef()},
        {L"Game", true, root.GetGameObject()},
        {L"Scenes[Hall]", true, hall},
        {L"Scenes[Hall].Objects[Door]", true, door},
        {L"Scenes[Hall].SceneObjects[Door]", true, door},
        {L"Scenes[Hall].VSceneObjects[Door]", true, door},
        {L"Scenes[Hall].Objects[a.b]", true, dotted},
        {L"Scenes[Hall].SceneCursor", true, TTesObjRef()},
        {L"Game[x]", false, TTesObjRef()},
        {L"Scenes", false, TTesObjRef()},
        {L"Scenes[Hall", false, TTesObjRef()},
        {L"Scene[Hall]", false, TTesObjRef()},
        {L"Scenes[Hall].Objects", false, TTesObjRef()},
        {L"Scenes[Hall].SceneCursor[x]", false, TTesObjRef()},
        {L"Scenes[Hall].SceneMusicVolume", false, TTesObjRef()},
        {L"Scenes[Hall].NoSuchField", false, TTesObjRef()},
        {L"Scenes[Hall]x", false, TTesObjRef()},
    };
    // One capture spans all the cases, so the messages below are looked for in the whole log and
    // not tied to the case that caused them.
    LogCapture log;
    for (const Case& c : cases) {
        bool ok = false;
        TTesObjRef found = Resolve(c.text.wc_str(), &ok);
        EXPECT_EQ(ok, c.ok) << c.text.ToUtf8();
        EXPECT_TRUE(found == c.expected) << c.text.ToUtf8();
    }
    std::string text = log.Text();
    for (const char* message :
         {"Table \"Game\" must not be indexed. There is only one game-object.", "Missing closing bracket.",
          "Path must start with a valid table-name.", "Field \"SceneCursor\" must not be indexed.",
          "Field \"SceneMusicVolume\" is not a link-field.", "Unknown data-field \"NoSuchField\".",
          "Expecting '.' before next field-name in path.", "Field is missing \"index\".",
          "Table is missing \"index\"."})
        EXPECT_NE(text.find(message), std::string::npos) << message;
}

TEST_F(ObjectReferencesTest, EmptyTextFailsAndLeavesTheHandle) {
    // The handle starts at hall so that "left alone" can be told from "set to empty". "(-1,-1)"
    // and "(abc)" report success yet leave it alone, while a path to a missing object reports
    // failure and clears it. The return value alone therefore does not say whether the handle was
    // written.
    TTesObjRef out = hall;
    EXPECT_FALSE(ParseObjectReference(L"", out, false));
    EXPECT_TRUE(out == hall);
    EXPECT_TRUE(ParseObjectReference(L"(-1,-1)", out, false));
    EXPECT_TRUE(out == hall);
    EXPECT_TRUE(ParseObjectReference(L"(abc)", out, false));
    EXPECT_TRUE(out == hall);
    EXPECT_FALSE(ParseObjectReference(L"Scenes[None]", out, false));
    EXPECT_TRUE(out.IsNull());
}

TEST_F(ObjectReferencesTest, BuildsPathsThatResolveBack) {
    EXPECT_EQ(BuildObjectPath(root.GetGameObject(), true), wxString(L"Game"));
    // Without the parents, the path has just the last part, under the table's name. With them, the
    // same object stands under the field that holds it, SceneObjects.
    EXPECT_EQ(BuildObjectPath(door, false), wxString(L"Objects[Door]"));
    wxString path = BuildObjectPath(door, true);
    EXPECT_EQ(path, wxString(L"Scenes[Hall].SceneObjects[Door]"));
    TTesObjRef back;
    // Resolving the full path has to lead back to the same object.
    EXPECT_TRUE(ResolveObjectPath(path, back, true));
    EXPECT_TRUE(back == door);
    EXPECT_TRUE(BuildObjectPath(TTesObjRef(), true).IsEmpty());
}

TEST_F(ObjectReferencesTest, FieldNames) {
    // The leading V is a tag and is dropped before the lookup; an unknown name gives -1.
    EXPECT_EQ(FieldIdFromTaggedName(L"VSceneObjects"), xn::SceneObjects);
    EXPECT_EQ(FieldIdFromTaggedName(L"VNoSuchName"), -1);
    // The last argument is the length of the name. The short name, the tagged name and the T form
    // all lead to the same field, while a name with another table's prefix is not found in
    // eScenes.
    EXPECT_EQ(LuaFieldIdByName(&root, eScenes, "Name", 4), xn::SceneName);
    EXPECT_EQ(LuaFieldIdByName(&root, eScenes, "VSceneName", 10), xn::SceneName);
    EXPECT_EQ(LuaFieldIdByName(&root, eScenes, "T364", 4), xn::SceneName);
    EXPECT_EQ(LuaFieldIdByName(&root, eScenes, "CharacterName", 13), -1);
}

} // namespace
