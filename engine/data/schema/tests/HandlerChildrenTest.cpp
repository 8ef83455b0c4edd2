// What the defaults handlers create and name: the owned child objects of new
// characters, buttons, scenes and the others, in the order the tables need.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/FieldValue.h"

namespace {

TTesObjRef NewObject(TTessarline& root, int table) {
    return root.CreateObject(table, TTesObjRef(), -1, false);
}

struct TAnimationSummary {
    std::string name;
    int direction, pause;
    bool operator==(const TAnimationSummary&) const = default;
};

std::vector<TAnimationSummary> Animations(const TTesObjRef& outfit, int field) {
    TObjectVector linked;
    outfit.GetLinks(field, 1, linked);
    std::vector<TAnimationSummary> summary;
    for (const TTesObjRef& animation : linked)
        summary.push_back({animation.GetName().c_str(), animation.GetInt(xn::AnimationDirection),
                           animation.GetInt(xn::AnimationPause)});
    return summary;
}

bool OwnsNewObjectOf(const TTesObjRef& owner, int field, int table) {
    TTesObjRef child = owner.GetLink(field);
    return !child.IsEmpty() && child->GetTableIndex() == table && child.GetParent() == owner &&
           child.GetParentField() == field;
}

} // namespace

TEST(HandlerChildren, CharacterOwnsTextAndCurrentOutfitWithEightAnimations) {
    TTessarlineGame root;
    TTesObjRef character = NewObject(root, eCharacters);
    EXPECT_TRUE(OwnsNewObjectOf(character, xn::CharacterName, eTexts));
    TObjectVector outfits;
    character.GetLinks(xn::CharacterOutfits, 0, outfits);
    ASSERT_EQ(outfits.size(), 1u);
    EXPECT_EQ(character.GetLink(xn::CharacterCurrentOutfit), outfits.front());

    std::vector<TAnimationSummary> expected = {
        {"front", 270, 20}, {"back", 90, 20}, {"left", 180, 20}, {"right", 0, 20}};
    EXPECT_EQ(Animations(outfits.front(), xn::OutfitWalkAnimations), expected);
    EXPECT_EQ(Animations(outfits.front(), xn::OutfitStandingAnimations), expected);
    EXPECT_EQ(root.GetObjectCount(eAnimations), 8);
}

// Children get their own table's defaults but not its completed handler.
TEST(HandlerChildren, ChildObjectsAreNotCompleted) {
    TTessarlineGame root;
    TTesObjRef scene = root.CreateObject(eScenes, TTesObjRef(), -1, true);
    EXPECT_EQ(scene.GetInt(xn::SceneBrightness), 100);
    TTesObjRef character = root.CreateObject(eCharacters, TTesObjRef(), -1, true);
    TTesObjRef outfit = character.GetLink(xn::CharacterCurrentOutfit);
    EXPECT_EQ(outfit.GetInt(xn::OutfitCharacterSpeed), 350);
}

TEST(HandlerChildren, ButtonOwnsTwoTextsAndTwoSprites) {
    TTessarlineGame root;
    TTesObjRef button = NewObject(root, eButtons);
    EXPECT_TRUE(OwnsNewObjectOf(button, xn::ButtonName, eTexts));
    EXPECT_TRUE(OwnsNewObjectOf(button, xn::ButtonConjunction, eTexts));
    EXPECT_TRUE(OwnsNewObjectOf(button, xn::ButtonActiveSprite, eSprites));
    EXPECT_TRUE(OwnsNewObjectOf(button, xn::ButtonInactiveSprite, eSprites));
    EXPECT_EQ(button.GetInt(xn::ButtonType), 4);
}

TEST(HandlerChildren, FontGetsTheSixtyTwoLetterAlphabet) {
    TTessarlineGame root;
    wxString alphabet = NewObject(root, eFonts).GetStringWx(xn::FontAlphabet);
    EXPECT_EQ(alphabet.Len(), 62u);
    EXPECT_EQ(alphabet.ToUtf8(), "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
}

TEST(HandlerChildren, AreaActionOwnsAnActionOfType29ForAnyCharacter) {
    TTessarlineGame root;
    TTesObjRef areaAction = NewObject(root, eAreaActions);
    ASSERT_TRUE(OwnsNewObjectOf(areaAction, xn::AreaActionAction, eActions));
    EXPECT_EQ(areaAction.GetLink(xn::AreaActionAction).GetInt(xn::ActionExecutionType), 29);
    const TLink& character = areaAction->GetLinkRef(xn::AreaActionCharacter);
    EXPECT_TRUE(character.IsAny());
    EXPECT_TRUE(character.GetTarget().IsEmpty());
}

TEST(HandlerChildren, ShaderGetsTheBuiltInTexts) {
    TTessarlineGame root;
    TTesObjRef shader = NewObject(root, eShaders);
    EXPECT_EQ(shader.GetStringWx(xn::ShaderFS).ToUtf8(),
              "#ifdef GL_ES\nprecision lowp float;\nprecision lowp int;\n#endif\nuniform vec4 color;\n"
              "uniform sampler2D texel;\nvarying vec2 uvVarying;\nvoid main ()\n{\n"
              "  gl_FragColor = (texture2D (texel, uvVarying) * color);\n}\n");
    EXPECT_EQ(
        shader.GetStringWx(xn::ShaderVS).ToUtf8(),
        "#ifdef GL_ES\nprecision lowp float;\nprecision lowp int;\n#endif\nuniform mat4 mvp_mat;\n"
        "uniform sampler2D texel;\nattribute vec2 position;\nattribute vec2 uv;\nvarying vec2 uvVarying;\n"
        "void main ()\n{\n  gl_Position = mvp_mat * vec4(position.x,position.y,0.0,1.0);\n"
        "  uvVarying = uv;\n}\n");
}

TEST(HandlerChildren, TextOwnersGetTheirTextObjects) {
    TTessarlineGame root;
    struct TCase {
        int table;
        std::vector<int> textFields;
    };
    const TCase cases[] = {
        {eScenes, {xn::SceneName}},
        {eObjects, {xn::ObjectName}},
        {eDialogParts, {xn::DialogPartText, xn::DialogPartAnswerText, xn::DialogPartAltText}},
        {eCommentSetEntries, {xn::CommentSetEntryText}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.table);
        int textsBefore = root.GetObjectCount(eTexts);
        TTesObjRef owner = NewObject(root, c.table);
        for (int field : c.textFields)
            EXPECT_TRUE(OwnsNewObjectOf(owner, field, eTexts)) << field;
        EXPECT_EQ(root.GetObjectCount(eTexts) - textsBefore, static_cast<int>(c.textFields.size()));
    }
}

TEST(HandlerChildren, CursorOwnsActiveAndInactiveAnimationsWithDefaults) {
    TTessarlineGame root;
    TTesObjRef cursor = NewObject(root, eCursors);
    for (int field : {xn::CursorActiveAnimation, xn::CursorInactiveAnimation}) {
        ASSERT_TRUE(OwnsNewObjectOf(cursor, field, eAnimations));
        EXPECT_EQ(cursor.GetLink(field).GetInt(xn::AnimationNumberOfLoops), 1);
    }
}

TEST(HandlerChildren, InterfaceLinksTheFirstInterfaceClass) {
    TTessarlineGame root;
    TObjectVector classes;
    root.GetGameObject().GetLinks(xn::GameInterfaceClasses, 1, classes);
    ASSERT_FALSE(classes.empty());
    EXPECT_EQ(NewObject(root, eInterfaces).GetLink(xn::InterfaceInterfaceClass), classes.front());
}

TEST(HandlerChildren, InterfaceWithoutClassesKeepsAnEmptyClassLink) {
    TTessarlineGame root;
    root.GetGameObject()->ClearLinkList(xn::GameInterfaceClasses);
    EXPECT_TRUE(NewObject(root, eInterfaces).GetLink(xn::InterfaceInterfaceClass).IsEmpty());
}

// The action rules look at the parent, which a new object has before its
// defaults run; "" and -1 stand for what an action without a parent keeps.
TEST(HandlerChildren, ActionNameAndTypeFollowItsParent) {
    TTessarlineGame root;
    TTesObjRef game = root.GetGameObject();
    TTesObjRef character = NewObject(root, eCharacters);
    TTesObjRef item = NewObject(root, eObjects);
    TTesObjRef plain = NewObject(root, eActions);
    struct TCase {
        const char* label;
        TTesObjRef parent;
        int field;
        const char* name;
        int executionType;
    };
    const TCase cases[] = {
        {"character", character, xn::CharacterActions, "Action", -1},
        {"right click", game, xn::GameRightClickAction, "Action", -1},
        {"start", game, xn::GameStartAction, "Action", -1},
        {"other game action", game, xn::GameLeftClickAction, "", -1},
        {"scene object", item, xn::ObjectActions, "", 6},
        {"no parent", TTesObjRef(), -1, "", -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        TTesObjRef action = root.CreateObject(eActions, c.parent, c.field, false);
        EXPECT_EQ(action.GetParent(), c.parent);
        EXPECT_STREQ(action.GetName().c_str(), *c.name ? c.name : plain.GetName().c_str());
        int executionType = c.executionType != -1 ? c.executionType : plain.GetInt(xn::ActionExecutionType);
        EXPECT_EQ(action.GetInt(xn::ActionExecutionType), executionType);
    }
}
