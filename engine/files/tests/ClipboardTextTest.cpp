// Copying objects and animation frames as clipboard text and pasting them,
// through the project formats' XML writer and reader.

#include "FilesTestSupport.h"
#include "data/schema/ClipboardOperations.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineClipboard.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTable.h"
#include "data/store/TTessarlineObject.h"
#include "files/ProjectFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Creates an object in the given table, hung under the parent's link field, and names it. Tests
// that need an object without an owner pass an empty parent and field -1.
TTesObjRef Make(TTessarline& root, int32_t table, const char* name, const TTesObjRef& parent, int32_t field) {
    TTesObjRef object = root.CreateObject(table, parent, field, false);
    object.SetName(TUtf8String::FromCStr(name));
    return object;
}

std::vector<std::string> Names(const TObjectVector& objects) {
    std::vector<std::string> names;
    for (const TTesObjRef& object : objects)
        names.push_back(object.GetName().c_str());
    return names;
}

// The tests compare this list with an exact vector, so a missing child, an extra one and a changed
// order all show up.
std::vector<std::string> Children(const TTesObjRef& parent, int32_t field) {
    TObjectVector children;
    parent.GetLinks(field, 1, children);
    return Names(children);
}

// A snapshot of the object count of each table. Equal snapshots before and after a refused paste
// show that no table gained or lost objects overall; changes to field values would not show here.
std::vector<int32_t> Counts(const TTessarline& root) {
    std::vector<int32_t> counts;
    for (TTable* table : root.GetTablesInOrder())
        counts.push_back(table->GetObjectCount());
    return counts;
}

class ClipboardText : public ::testing::Test {
protected:
    // Runs once, before the fixture of the suite's first test is constructed, so the hooks are in
    // place before any test copies or pastes.
    static void SetUpTestSuite() { InstallProjectFormatHooks(); }

    // The source project: a yard with a statue, a hall with a door and a
    // lamp; the lamp refers to the door's condition, the hall to the statue.
    ClipboardText() {
        yard = Make(source, eScenes, "yard", source.GetGameObject(), xn::GameSceneLinks);
        statue = Make(source, eObjects, "statue", yard, xn::SceneObjects);
        hall = Make(source, eScenes, "hall", source.GetGameObject(), xn::GameSceneLinks);
        door = Make(source, eObjects, "door", hall, xn::SceneObjects);
        lamp = Make(source, eObjects, "lamp", hall, xn::SceneObjects);
        // The condition is owned by the door and merely referred to by the lamp. Both ends lie
        // inside the hall, so a copy of the hall holds the link and its target, and the pasted
        // lamp has to name the pasted condition.
        lamp.SetLink(xn::ObjectCondition, Make(source, eConditions, "shut", door, xn::ObjectConditions), false);
        // This link leaves the hall: the statue belongs to the yard and is not part of a copy of
        // the hall.
        hall.SetLink(xn::SceneCursor, statue, false);
        // The target holds other scenes and objects, so that pasted ids differ.
        TTesObjRef a = Make(target, eScenes, "a", target.GetGameObject(), xn::GameSceneLinks);
        for (const char* name : {"o0", "o1", "o2", "o3"})
            Make(target, eObjects, name, a, xn::SceneObjects);
    }

    TTessarlineGame source, target;
    TTesObjRef yard, statue, hall, door, lamp;
};

TEST_F(ClipboardText, PastedSceneGetsNewIdsAndItsInnerLinksNameTheCopies) {
    wxString text = CopyObjectsToText(TObjectVector{hall});
    ASSERT_FALSE(text.IsEmpty());
    TObjectVector out;
    ASSERT_TRUE(PasteObjectsFromText(target, text, target.GetGameObject(), xn::GameSceneLinks, out));
    // An assertion that ends the test, because out[0] is read next.
    ASSERT_EQ(out.size(), 1u);
    TTesObjRef pasted = out[0];
    EXPECT_STREQ(pasted.GetName().c_str(), "hall");
    EXPECT_EQ(pasted.GetRoot(), &target);
    EXPECT_EQ(Children(target.GetGameObject(), xn::GameSceneLinks), (std::vector<std::string>{"a", "hall"}));
    TObjectVector objects;
    pasted.GetLinks(xn::SceneObjects, 1, objects);
    ASSERT_EQ(Names(objects), (std::vector<std::string>{"door", "lamp"}));
    // Both references are in the same table, so unequal references mean that the pasted object
    // received an id of its own.
    EXPECT_NE(objects[0].GetRef(), door.GetRef());
    EXPECT_NE(objects[1].GetRef(), lamp.GetRef());
    EXPECT_EQ(objects[0].GetParent(), pasted);
    TObjectVector conditions;
    objects[0].GetLinks(xn::ObjectConditions, 1, conditions);
    ASSERT_EQ(Names(conditions), (std::vector<std::string>{"shut"}));
    EXPECT_EQ(objects[1].GetLink(xn::ObjectCondition), conditions[0]);
    // The stored reference is compared and not a resolved object, since the target has no copy of
    // the statue and may hold another object under that id.
    EXPECT_EQ(pasted->GetLinkRef(xn::SceneCursor).target, statue.GetRef()) << "not copied: the old id stays";
    EXPECT_FALSE(pasted.GetLink(xn::SceneName).IsEmpty()) << "owned name text pasted with it";
    // The four objects o0 to o3 plus the pasted door and lamp; a seventh would mean that the
    // cursor link had pulled the statue in.
    EXPECT_EQ(target.GetObjectCount(eObjects), 6);
}

TEST_F(ClipboardText, PasteThatDoesNotFitTheFieldChangesNothing) {
    TTesObjRef someScene;
    ASSERT_TRUE(target.FindObjectByName(someScene, eScenes, wxString(L"a")));
    TTesObjRef someObject;
    ASSERT_TRUE(target.FindObjectByName(someObject, eObjects, wxString(L"o1")));
    const struct {
        const char* what;
        TTesObjRef parent;
        int32_t field;
    } cases[] = {
        {"field of another target table", target.GetGameObject(), xn::GameActions},
        {"field without a target table", someScene, xn::SceneCursor},
        {"parent without the field", someObject, xn::GameSceneLinks},
        {"no parent", TTesObjRef(), xn::GameSceneLinks},
    };
    // The same text pastes successfully into GameSceneLinks of the game object in the test above,
    // so a refusal here comes from the parent and field of the case alone.
    wxString text = CopyObjectsToText(TObjectVector{hall});
    for (const auto& c : cases) {
        std::vector<int32_t> before = Counts(target);
        // The list starts with one object so that a refused paste can be seen to leave it
        // untouched. An empty list could not tell "unchanged" from "cleared".
        TObjectVector out{someObject};
        EXPECT_FALSE(PasteObjectsFromText(target, text, c.parent, c.field, out)) << c.what;
        EXPECT_EQ(Counts(target), before) << c.what;
        ASSERT_EQ(out.size(), 1u) << c.what;
        EXPECT_EQ(out[0], someObject) << c.what;
    }
}

// An animation with five sprites and one frame-property object per frame.
TTesObjRef MakeAnimation(TTessarline& root, const TTesObjRef& owner, const char* prefix) {
    TTesObjRef animation = Make(root, eAnimations, prefix, owner, xn::ObjectAnimations);
    TSpriteList sprites(5);
    for (int32_t i = 0; i < 5; ++i) {
        std::string name = prefix + std::to_string(i);
        sprites[i].name = TUtf8String::FromCStr(name.c_str());
        TTesObjRef frame =
            Make(root, eAnimationFrames, ("frame " + name).c_str(), animation, xn::AnimationPropertyFrames);
        // The index ties the property object to sprite i. Copying and pasting move sprites to
        // other positions, so the tests below check that this number moves with them.
        frame.SetInt(xn::AnimationFrameIndex, i, kSetAlways);
    }
    animation.SetSprites(xn::AnimationSprites, sprites, kSetAlways);
    return animation;
}

std::vector<std::string> SpriteNames(const TTesObjRef& animation) {
    TSpriteList sprites;
    animation.GetSprites(xn::AnimationSprites, sprites);
    std::vector<std::string> names;
    for (const TSprite& sprite : sprites)
        names.push_back(sprite.name.c_str());
    return names;
}

std::vector<int32_t> FrameIndexes(const TObjectVector& frames) {
    std::vector<int32_t> indexes;
    for (const TTesObjRef& frame : frames)
        indexes.push_back(frame.GetInt(xn::AnimationFrameIndex));
    return indexes;
}

TEST_F(ClipboardText, ChosenFramesCopyPackedAndPasteAtAPosition) {
    TTesObjRef animation = MakeAnimation(source, door, "s");
    wxString text = CopyAnimationFramesToText(animation, {1, 3});

    // Reading the text into a scratch clipboard root shows what the copy wrote, apart from
    // anything the later paste into an animation does.
    TTessarlineClipboard copied;
    ASSERT_TRUE(copied.PasteFromText(text));
    TObjectVector listed;
    copied.GetGameObject().GetLinks(TTessarlineClipboard::kClipboardObjects, 0, listed);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(SpriteNames(listed[0]), (std::vector<std::string>{"s1", "s3"}));
    TObjectVector frames;
    listed[0].GetLinks(xn::AnimationPropertyFrames, 1, frames);
    EXPECT_EQ(Names(frames), (std::vector<std::string>{"frame s1", "frame s3"}));
    // The source indexes 1 and 3 have become 0 and 1, because the copied sprite list holds just
    // the two chosen sprites and the indexes must count in that list.
    EXPECT_EQ(FrameIndexes(frames), (std::vector<int32_t>{0, 1}));
    // Counts the whole table, so property objects of the three frames left out would be noticed
    // even if nothing linked to them.
    EXPECT_EQ(copied.GetObjectCount(eAnimationFrames), 2);

    TTesObjRef into = MakeAnimation(target, Make(target, eObjects, "t", TTesObjRef(), -1), "t");
    TObjectVector out;
    ASSERT_TRUE(PasteAnimationFramesFromText(target, text, into, out, 2));
    // Position 2 puts the new sprites before the old t2: two old sprites, the two pasted ones,
    // then the remaining three.
    EXPECT_EQ(SpriteNames(into), (std::vector<std::string>{"t0", "t1", "s1", "s3", "t2", "t3", "t4"}));
    EXPECT_EQ(Names(out), (std::vector<std::string>{"frame s1", "frame s3"}));
    // The packed indexes 0 and 1 are shifted by the insert position 2.
    EXPECT_EQ(FrameIndexes(out), (std::vector<int32_t>{2, 3}));
    for (const TTesObjRef& frame : out)
        EXPECT_EQ(frame.GetParent(), into);
    // Five property objects were there and two came in; the paste adds to the list and replaces
    // none.
    EXPECT_EQ(into.GetListCount(xn::AnimationPropertyFrames), 7);
}

TEST_F(ClipboardText, TextWithoutObjects) {
    wxString text = CopyObjectsToText(TObjectVector{});
    // A paste of no objects succeeds and clears the list, unlike a refused paste, which leaves its
    // old content.
    TObjectVector out{door};
    EXPECT_TRUE(PasteObjectsFromText(target, text, target.GetGameObject(), xn::GameSceneLinks, out));
    EXPECT_TRUE(out.empty());
    TTesObjRef animation = MakeAnimation(target, TTesObjRef(), "t");
    // The same text is a failure here, since it holds no animation to take frames from.
    EXPECT_FALSE(PasteAnimationFramesFromText(target, text, animation, out, 0));
}

TEST_F(ClipboardText, EmptyTextFailsQuietlyAndNonXmlWithALogLine) {
    TTessarlineClipboard scratch;
    {
        // The inner scope ends this capture before the next one starts, so each call's log text is
        // judged alone.
        LogCapture log;
        EXPECT_FALSE(scratch.PasteFromText(wxString()));
        EXPECT_EQ(log.Text(), "");
    }
    LogCapture log;
    EXPECT_FALSE(scratch.PasteFromText(wxString(L"hello")));
    EXPECT_TRUE(log.Contains("Failed to read buffer from clipboard. Error: ")) << log.Text();
}

TEST_F(ClipboardText, EachCopyStartsFromAnEmptyRoot) {
    wxString first = CopyObjectsToText(TObjectVector{door});
    // If the root used for copying kept its objects between calls, the door of the first copy
    // would turn up in this text too.
    wxString second = CopyObjectsToText(TObjectVector{lamp});
    EXPECT_NE(first.ToUtf8().find("name=\"door\""), std::string::npos);
    EXPECT_EQ(second.ToUtf8().find("name=\"door\""), std::string::npos);
    TObjectVector out;
    ASSERT_TRUE(PasteObjectsFromText(target, second, target.GetGameObject(), xn::GameItems, out));
    EXPECT_EQ(Names(out), (std::vector<std::string>{"lamp"}));
}

// Hand-written clipboard texts: a root element, the root object listing the
// actions at `listed`, and the given tables.
std::string Clipboard(const std::string& listed, const std::string& tables, int version = 209) {
    // The tests below paste texts with the default 209 successfully, while 210 is refused as newer
    // than the program's data.
    return "<TessarlineAdventure version=\"" + std::to_string(version) +
           "\"><Clipboard name=\"\" id=\"1\" order=\"1\"><ClipboardObjects>" + listed +
           "</ClipboardObjects></Clipboard>" + tables + "</TessarlineAdventure>";
}
std::string LinkTo(int id, int table, bool owning) {
    // The parentLink flag makes the difference between owning the target and merely naming it. The
    // table number has to match the tableId of the element that holds the target, 7 for Actions
    // and 8 for ActionParts.
    return "<Link parentLink=\"" + std::string(owning ? "T" : "F") + "\" id=\"" + std::to_string(id) +
           "\" tableId=\"" + std::to_string(table) + "\" LinkAny=\"F\"/>";
}
std::string Action(int id, const std::string& parts) {
    return "<Action name=\"action " + std::to_string(id) + "\" id=\"" + std::to_string(id) +
           "\" order=\"0\"><ActionActionParts>" + parts + "</ActionActionParts></Action>";
}
std::string Part(int id, const std::string& inner = "") {
    return "<ActionPart name=\"part " + std::to_string(id) + "\" id=\"" + std::to_string(id) + "\" order=\"" +
           std::to_string(id) + "\">" + inner + "</ActionPart>";
}
std::string Actions(const std::string& objects) {
    return "<Actions newId=\"0\" versionedId=\"-1\" tableId=\"7\">" + objects + "</Actions>";
}
std::string Parts(const std::string& objects) {
    return "<ActionParts newId=\"0\" versionedId=\"-1\" tableId=\"8\">" + objects + "</ActionParts>";
}

// Pasted text is outside input: the bounds of a project load hold for it.
TEST_F(ClipboardText, TextBeyondTheProjectBoundsIsRefused) {
    // The elements are never closed, yet the message expected below is the one about nesting, so
    // the depth has to be reported whatever the missing end tags lead to.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<Text>";
    // Each case names the message it must produce; a text refused for some other reason would
    // otherwise pass unnoticed.
    const struct {
        const char* what;
        std::string text;
        const char* logged;
    } cases[] = {
        {"nested too deeply", Clipboard(LinkTo(0, 7, false), deep), "nested too deeply"},
        {"object id out of range", Clipboard(LinkTo(0, 7, false), Actions(Action(9000000, ""))),
         "Could not create object 9000000"},
        {"object twice", Clipboard(LinkTo(0, 7, false), Actions(Action(0, "") + Action(0, ""))),
         "appears twice"},
        {"newer data version", Clipboard(LinkTo(0, 7, false), Actions(Action(0, "")), 210), "is newer"},
        {"unknown table", Clipboard("", "<Nonsense tableId=\"99\"></Nonsense>"), "unknown tag"},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> before = Counts(target);
        TObjectVector out;
        LogCapture log;
        EXPECT_FALSE(PasteObjectsFromText(target, wxString::FromUtf8(c.text.data(), c.text.size()),
                                          target.GetGameObject(), xn::GameActions, out))
            << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what << ": " << log.Text();
        EXPECT_EQ(Counts(target), before) << c.what;
    }
}

bool PasteActions(TTessarline& target, const std::string& text, TObjectVector& out) {
    return PasteObjectsFromText(target, wxString::FromUtf8(text.data(), text.size()), target.GetGameObject(),
                                xn::GameActions, out);
}

// Every pasted action part has exactly one owner, which is its parent.
void ExpectOneOwnerEach(TTessarline& root) {
    // Counts, per child, how many objects list it as owned; a child claimed by two owners reaches
    // 2. Objects without an owner never enter the map and are not checked.
    std::map<int64_t, int> owners;
    TObjectVector all;
    for (int32_t table : {eActions, eActionParts}) {
        root.GetObjects(table, all, false);
        for (const TTesObjRef& object : all) {
            TObjectVector owned;
            object.GetOwnedObjects(owned);
            for (const TTesObjRef& child : owned) {
                ++owners[child.GetRef().ToKey()];
                EXPECT_EQ(child.GetParent(), object) << child.GetName().c_str();
            }
        }
    }
    for (const auto& [key, count] : owners)
        EXPECT_EQ(count, 1) << key;
}

TEST_F(ClipboardText, OwningCycleInTheTextIsPastedOnce) {
    // Action 0 owns part 0, whose part link owns action 0 again.
    std::string part = Part(0, "<ActionPartLink parentLink=\"T\" id=\"0\" tableId=\"7\" LinkAny=\"F\"/>");
    std::string text = Clipboard(LinkTo(0, 7, false), Actions(Action(0, LinkTo(0, 8, true))) + Parts(part));
    TObjectVector out;
    ASSERT_TRUE(PasteActions(target, text, out));
    ASSERT_EQ(out.size(), 1u);
    // Following the cycle a second time would create another action or part, which these two
    // counts would show.
    EXPECT_EQ(target.GetObjectCount(eActions), 1);
    EXPECT_EQ(target.GetObjectCount(eActionParts), 1);
    // The action was pasted into the game's list, so a part that still owned it would fail the
    // parent check.
    ExpectOneOwnerEach(target);
}

TEST_F(ClipboardText, LongOwningChainIsWalkedWithoutRecursion) {
    // A walk that called itself for each owned child would need 50000 nested calls. The parts
    // stand side by side in their table element and only their links form the chain, so the XML
    // stays shallow and the nesting bound is not reached.
    constexpr int kLength = 50000;
    std::string parts;
    for (int i = 0; i < kLength; ++i) {
        std::string next = i + 1 < kLength ? "<ActionPartLink parentLink=\"T\" id=\"" +
                                                 std::to_string(i + 1) + "\" tableId=\"8\" LinkAny=\"F\"/>"
                                           : "";
        parts += Part(i, next);
    }
    std::string text = Clipboard(LinkTo(0, 7, false), Actions(Action(0, LinkTo(0, 8, true))) + Parts(parts));
    TObjectVector out;
    ASSERT_TRUE(PasteActions(target, text, out));
    EXPECT_EQ(target.GetObjectCount(eActionParts), kLength);
}

// The text names an owned child it does not hold, and gives a child a parent
// record that names another object; the target holds objects with both ids.
TEST_F(ClipboardText, PastedObjectsNeverAdoptTheTargetsObjects) {
    TTesObjRef owner = Make(target, eActions, "target's action 0", TTesObjRef(), -1);
    TTesObjRef other = Make(target, eActions, "target's action 1", TTesObjRef(), -1);
    TTesObjRef ownersPart = Make(target, eActionParts, "target's part", owner, xn::ActionActionParts);
    // The test depends on this collision: the text also names a part 0, and only if the target
    // really holds that id could a paste wrongly adopt it.
    ASSERT_EQ(ownersPart.GetRef(), TObjectId(0, eActionParts));
    // Listed action 0 owns part 1 (held) and part 0 (not held); action 1,
    // written later, also claims part 1, so part 1's parent record names it.
    std::string text =
        Clipboard(LinkTo(0, 7, false), Actions(Action(0, LinkTo(1, 8, true) + LinkTo(0, 8, true)) +
                                               Action(1, LinkTo(1, 8, true))) +
                                           Parts(Part(1)));
    TObjectVector out;
    ASSERT_TRUE(PasteActions(target, text, out));
    // Action 1 is in the text but not in the clipboard's list, so it is not among the results.
    ASSERT_EQ(out.size(), 1u);
    // The link to part 0 is dropped, not resolved to the target's part of that id.
    EXPECT_EQ(Children(out[0], xn::ActionActionParts), (std::vector<std::string>{"part 1"}));
    EXPECT_EQ(Children(owner, xn::ActionActionParts), (std::vector<std::string>{"target's part"}));
    EXPECT_EQ(ownersPart.GetParent(), owner);
    // This object has id 1, the same as the action named by part 1's parent record, and must not
    // gain a child through it.
    EXPECT_EQ(other.GetListCount(xn::ActionActionParts), 0);
    ExpectOneOwnerEach(target);
}

// The system clipboard keeps its text in the windowing library's video part;
// the dummy driver keeps it inside the process.
TEST_F(ClipboardText, ObjectsTravelThroughTheSystemClipboard) {
    // The hint has to be set before the video part starts, because that is when SDL chooses its
    // driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    EXPECT_TRUE(CopyObjectsToClipboard(TObjectVector{hall}));
    TObjectVector out;
    EXPECT_TRUE(PasteObjectsFromClipboard(target, target.GetGameObject(), xn::GameSceneLinks, out));
    EXPECT_EQ(Names(out), (std::vector<std::string>{"hall"}));
    TTesObjRef animation = MakeAnimation(source, door, "s");
    EXPECT_TRUE(CopyAnimationFramesToClipboard(animation, {0}));
    TTesObjRef into = MakeAnimation(target, TTesObjRef(), "t");
    // Position 5 is just past the last of the five sprites, so this paste appends, and the packed
    // index 0 becomes 5.
    EXPECT_TRUE(PasteAnimationFramesFromClipboard(target, into, out, 5));
    EXPECT_EQ(FrameIndexes(out), (std::vector<int32_t>{5}));
    // Balances the SDL_InitSubSystem call. The checks above are EXPECTs, which do not leave the
    // test early, so a failed one still reaches this line.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
