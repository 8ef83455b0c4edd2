// Texts in the order a player meets them.
#include "data/schema/GameOrderTexts.h"

#include <gtest/gtest.h>

#include "GameDataBuilder.h"
#include "data/schema/GameTables.h"

using namespace testdata;

namespace {

// Checks the order in which GetObjectsInGameOrder lists text objects. The helpers build a small
// game under the root's game object: actions whose parts link texts, and dialog parts that carry a
// text and may lead to another dialog. Walk then returns the names of the texts found, in order
// and with repeats, so a test compares one list of names. A text gets into that list by being
// linked from something the walk reaches, not by merely existing in the root.
class GameOrderTest : public ::testing::Test {
protected:
    TTesObjRef Game() { return m_root.GetGameObject(); }
    // An action under owner's field whose parts link the given objects.
    TTesObjRef Action(const TTesObjRef& owner, int32_t field, const char* name,
                      std::initializer_list<TTesObjRef> linked) {
        TTesObjRef action = Make(m_root, eActions, name, owner, field);
        // One part is made per target, in the order given, so a target named twice gives two parts
        // and is expected twice in the walk.
        for (const TTesObjRef& target : linked)
            Make(m_root, eActionParts, "part", action, xn::ActionActionParts)
                .SetLink(xn::ActionPartLink, target, false);
        return action;
    }
    TTesObjRef DialogPart(const TTesObjRef& dialog, const TTesObjRef& text) {
        TTesObjRef part = Make(m_root, eDialogParts, "part", dialog, xn::DialogDialogParts);
        part.SetLink(xn::DialogPartText, text, false);
        // The other two text links are emptied so that a part adds exactly one text to the walk,
        // whatever a new part may hold there.
        part.SetLink(xn::DialogPartAltText, TTesObjRef(), false);
        part.SetLink(xn::DialogPartAnswerText, TTesObjRef(), false);
        return part;
    }
    std::vector<std::string> Walk() {
        TObjectVector texts;
        // A fatal ASSERT can't be used in a function that returns a value, so a failed walk is
        // recorded and the names gathered so far are still compared.
        EXPECT_TRUE(GetObjectsInGameOrder(m_root, eTexts, texts, true));
        return Names(texts);
    }

    TTessarlineGame m_root;
};

} // namespace

TEST_F(GameOrderTest, OtherTablesAreListedLikeGetObjects) {
    Make(m_root, eValues, "v1");
    Make(m_root, eValues, "v2");
    TObjectVector walked, plain;
    EXPECT_TRUE(GetObjectsInGameOrder(m_root, eValues, walked, true));
    m_root.GetObjects(eValues, plain, true);
    EXPECT_EQ(Names(walked), Names(plain));
    // 99 lies past the last game table, and the call reports that by returning false.
    EXPECT_FALSE(GetObjectsInGameOrder(m_root, 99, walked, false));
}

TEST_F(GameOrderTest, ScenesByNameThenObjectsByName) {
    TTesObjRef b = Make(m_root, eScenes, "b", Game(), xn::GameSceneLinks);
    TTesObjRef a = Make(m_root, eScenes, "a", Game(), xn::GameSceneLinks);
    TTesObjRef shared = MakeText(m_root, "shared", "x");
    Action(b, xn::SceneActions, "act", {MakeText(m_root, "in b", "x")});
    TTesObjRef door = Make(m_root, eObjects, "door", a, xn::SceneObjects);
    TTesObjRef box = Make(m_root, eObjects, "box", a, xn::SceneObjects);
    door.SetLink(xn::ObjectName, MakeText(m_root, "door name", "Door"), false);
    box.SetLink(xn::ObjectName, MakeText(m_root, "box name", "Box"), false);
    Action(door, xn::ObjectActions, "use", {shared, shared});
    MakeText(m_root, "unreached", "nobody sees this");
    // Scene "a" comes before "b" though it was made later, and likewise "box" before "door". The
    // door gives its name text first and then its action's texts, where "shared" appears twice
    // because two parts link it. "unreached" is linked from nowhere and stays out.
    EXPECT_EQ(Walk(), (std::vector<std::string>{"box name", "door name", "shared", "shared", "in b"}));
}

TEST_F(GameOrderTest, NameTextWithOnlyEmptyEntriesIsSkippedButActionsCount) {
    TTesObjRef scene = Make(m_root, eScenes, "s", Game(), xn::GameSceneLinks);
    TTesObjRef door = Make(m_root, eObjects, "door", scene, xn::SceneObjects);
    // A name text whose entries are all empty is left out. The equally empty "said" below is
    // listed because an action part links it, and the value linked beside it is dropped for not
    // being a text.
    door.SetLink(xn::ObjectName, MakeText(m_root, "empty name", ""), false);
    Action(door, xn::ObjectActions, "use",
           {MakeText(m_root, "said", ""), Make(m_root, eValues, "not a text")});
    EXPECT_EQ(Walk(), (std::vector<std::string>{"said"}));
}

TEST_F(GameOrderTest, DialogsThatLeadBackToEachOtherEnd) {
    TTesObjRef hero = Make(m_root, eCharacters, "hero", Game(), xn::GameCharacterLinks);
    // Without a name text the hero adds only the dialogs to the walk.
    hero.SetLink(xn::CharacterName, TTesObjRef(), false);
    TTesObjRef first = Make(m_root, eDialogs, "first", hero, xn::CharacterDialogs);
    TTesObjRef second = Make(m_root, eDialogs, "second", hero, xn::CharacterDialogs);
    DialogPart(first, MakeText(m_root, "ask", "a")).SetLink(xn::DialogPartNextDialog, second, false);
    DialogPart(second, MakeText(m_root, "answer", "b")).SetLink(xn::DialogPartNextDialog, first, false);
    DialogPart(first, MakeText(m_root, "bye", "c")).SetLink(xn::DialogPartNextDialog, first, false);
    // From "first": ask, on to "second" for answer, whose way back to "first" is not followed
    // again, then bye. The walk next starts from "second" with that memory cleared: answer, on to
    // "first" for ask and bye. Remembering dialogs across both starts would lose the last three
    // names.
    EXPECT_EQ(Walk(), (std::vector<std::string>{"ask", "answer", "bye", "answer", "ask", "bye"}));
}

TEST_F(GameOrderTest, GameActionsButtonsAndFramesComeLast) {
    Action(Game(), xn::GameActions, "global", {MakeText(m_root, "global text", "g")});
    // This action is both in the game's action list and its start action, so its text is expected
    // twice.
    Game().SetLink(xn::GameStartAction,
                   Action(Game(), xn::GameActions, "z-start", {MakeText(m_root, "start", "s")}), false);
    // The button and the animation below have no parent, yet their texts are expected, so these
    // are not found through the game object.
    TTesObjRef button = Make(m_root, eButtons, "look");
    button.SetLink(xn::ButtonName, MakeText(m_root, "look name", "Look"), false);
    TTesObjRef animation = Make(m_root, eAnimations, "anim");
    TTesObjRef frame = Make(m_root, eAnimationFrames, "frame", animation, xn::AnimationPropertyFrames);
    Action(frame, xn::AnimationFrameAction, "fa", {MakeText(m_root, "frame text", "f")});
    EXPECT_EQ(Walk(), (std::vector<std::string>{"global text", "start", "start", "look name", "frame text"}));
}

TEST_F(GameOrderTest, TextContainerListsItsTextsOnly) {
    // Under this name the game object acts as a container of texts: the walk lists the texts
    // linked directly in its scene links and does not descend into scenes.
    Game().SetName(TUtf8String::FromCStr("##TEXTS"));
    TTesObjRef t1 = MakeText(m_root, "t1", "one");
    TTesObjRef t2 = MakeText(m_root, "t2", "");
    // The sort indices run against the link order t1, scene, t2, so the result shows that the
    // index decides. The empty t2 is listed too.
    t1.Get()->SetSortIndex(2);
    t2.Get()->SetSortIndex(1);
    TTesObjRef scene = Make(m_root, eScenes, "s");
    Action(scene, xn::SceneActions, "act", {MakeText(m_root, "hidden", "h")});
    // The scene is linked between the texts, so its action's "hidden" would turn up if the walk
    // went into it.
    Link(Game(), xn::GameSceneLinks, {t1, scene, t2});
    EXPECT_EQ(Walk(), (std::vector<std::string>{"t2", "t1"}));
}

TEST_F(GameOrderTest, ItemsCommentsCharactersAndInterfacesInTheirPlaces) {
    TTesObjRef item = Make(m_root, eObjects, "key", Game(), xn::GameItems);
    item.SetLink(xn::ObjectName, MakeText(m_root, "key name", "Key"), false);
    TTesObjRef set = Make(m_root, eCommentSets, "comments");
    // Both entries are called "e" and "z comment" is made first, so neither entry names nor
    // creation order can explain "a comment" coming first.
    for (const char* name : {"z comment", "a comment"}) {
        TTesObjRef entry = Make(m_root, eCommentSetEntries, "e", set, xn::CommentSetEntries);
        entry.SetLink(xn::CommentSetEntryText, MakeText(m_root, name, "c"), false);
    }
    // An entry with an empty text link must not upset the listing of the others.
    Make(m_root, eCommentSetEntries, "no text", set, xn::CommentSetEntries)
        .UnlinkField(xn::CommentSetEntryText, false);
    TTesObjRef hero = Make(m_root, eCharacters, "hero", Game(), xn::GameCharacterLinks);
    hero.SetLink(xn::CharacterName, MakeText(m_root, "hero name", "Hero"), false);
    TTesObjRef interface = Make(m_root, eInterfaces, "menu");
    Action(interface, xn::InterfaceLeaveAction, "leave", {MakeText(m_root, "leave text", "l")});
    TTesObjRef button = Make(m_root, eButtons, "slot", interface, xn::InterfaceButtons);
    button.SetLink(xn::ButtonName, TTesObjRef(), false);
    TTesObjRef component = Make(m_root, eComponents, "c", button, xn::ButtonComponents);
    // The component's text is listed although it is empty, as with action parts; the value beside
    // it is no text.
    Link(component, xn::ComponentLinks, {MakeText(m_root, "component text", ""), Make(m_root, eValues, "v")});
    std::vector<std::string> walked = Walk();
    std::vector<std::string> expected = {"key name",  "a comment",  "z comment",
                                         "hero name", "leave text", "component text"};
    // Defaults may add texts of their own (a button's name text has none).
    std::vector<std::string> mine;
    // Filtering keeps the walk's order and its repeats, so a swapped, missing or doubled name
    // among the expected ones still fails.
    for (const std::string& name : walked)
        if (std::find(expected.begin(), expected.end(), name) != expected.end()) mine.push_back(name);
    EXPECT_EQ(mine, expected);
}
