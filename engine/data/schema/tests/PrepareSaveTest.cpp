// Tidying before a save: animation lists by direction, item animation names.
#include <gtest/gtest.h>

#include <vector>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"

namespace {

// An outfit whose walk list holds animations of the given directions with
// sort indexes 0, 1, 2... in that order; returns them in list order.
TObjectVector OutfitWithWalkDirections(TTessarline& root, TTesObjRef& outfit,
                                       const std::vector<int>& directions) {
    outfit = root.CreateObject(eOutfits, TTesObjRef(), -1, false);
    outfit->ClearLinkList(xn::OutfitWalkAnimations);
    TObjectVector animations;
    for (size_t i = 0; i < directions.size(); ++i) {
        TTesObjRef animation = root.CreateObject(eAnimations, outfit, xn::OutfitWalkAnimations, false);
        animation.SetInt(xn::AnimationDirection, directions[i], kSetAlways);
        animation->SetSortIndex(static_cast<int>(i));
        animations.push_back(animation);
    }
    return animations;
}

std::vector<int> SortIndexes(const TObjectVector& animations) {
    std::vector<int> indexes;
    for (const TTesObjRef& animation : animations)
        indexes.push_back(animation.GetSortIndex());
    return indexes;
}

} // namespace

TEST(PrepareSave, OrdersWalkAnimationsByDirectionKeepingTiesInOrder) {
    TTessarlineGame root;
    TTesObjRef outfit;
    TObjectVector animations = OutfitWithWalkDirections(root, outfit, {180, 0, 90, 0});
    EXPECT_TRUE(root.PrepareSave());
    // 0 (was 1), 0 (was 3), 90, 180.
    EXPECT_EQ(SortIndexes(animations), (std::vector<int>{3, 0, 2, 1}));
}

TEST(PrepareSave, EqualDirectionsFollowTheirSortIndex) {
    TTessarlineGame root;
    TTesObjRef outfit;
    TObjectVector animations = OutfitWithWalkDirections(root, outfit, {90, 90, 90});
    animations[0]->SetSortIndex(5);
    root.PrepareSave();
    EXPECT_EQ(SortIndexes(animations), (std::vector<int>{2, 0, 1}));
}

TEST(PrepareSave, NewOutfitAnimationsAreRenumberedByDirection) {
    TTessarlineGame root;
    TTesObjRef character = root.CreateObject(eCharacters, TTesObjRef(), -1, false);
    TTesObjRef outfit = character.GetLink(xn::CharacterCurrentOutfit);
    root.PrepareSave();
    TObjectVector standing;
    outfit.GetLinks(xn::OutfitStandingAnimations, 1, standing);
    std::vector<std::string> names;
    for (const TTesObjRef& animation : standing)
        names.push_back(animation.GetName().c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"right", "back", "left", "front"}));
    EXPECT_EQ(SortIndexes(standing), (std::vector<int>{0, 1, 2, 3}));
}

TEST(PrepareSave, ItemAnimationTakesTheItemName) {
    TTessarlineGame root;
    TTesObjRef game = root.GetGameObject();
    TTesObjRef item = root.CreateObject(eObjects, game, xn::GameItems, false);
    item.SetName(TUtf8String::FromCStr("Key"));
    TTesObjRef animation = root.CreateObject(eAnimations, item, xn::ObjectAnimation, false);
    animation.SetName(TUtf8String::FromCStr("old"));
    TTesObjRef plain = root.CreateObject(eObjects, game, xn::GameItems, false);
    plain.SetName(TUtf8String::FromCStr("Stone"));

    EXPECT_TRUE(root.PrepareSave());
    EXPECT_STREQ(animation.GetName().c_str(), "Key");
    EXPECT_TRUE(plain.GetLink(xn::ObjectAnimation).IsEmpty());
}
