// Texts of speakers and of objects, and a text placed on an entity.

#include "game/control/tests/InteractionFixture.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"

namespace {

class EntityTexts : public interactiontest::InteractionTest {
protected:
    TTesObjRef Text(const char* name) { return Make(eTexts, name); }
    THText* DrawnOn(int32_t entity) {
        const RText* drawn = TEntityRegistry::Get().Find<RText>(static_cast<uint32_t>(entity));
        return drawn != nullptr ? drawn->text : nullptr;
    }
};

TEST_F(EntityTexts, ASpeakerSpeaksOneTextAtATime) {
    THCharacter* speaker = control->GetCurrentCharacter();
    control->ShowRunningText(Text("One"), speaker, TTextDisplay());
    control->ShowRunningText(Text("Two"), speaker, TTextDisplay());
    ASSERT_EQ(control->GetRunningTexts().size(), 1u);
    EXPECT_TRUE(control->GetRunningTexts()[0]->GetTextObject().GetName().ToWx() == L"One");
    EXPECT_TRUE(control->GetRunningTexts()[0]->GetDisplay().speakerMode);
    control->ShowRunningText(Text("Anyone"), nullptr, TTextDisplay());
    EXPECT_EQ(control->GetRunningTexts().size(), 2u) << "texts without a speaker always start";
}

TEST_F(EntityTexts, AnInactiveSpeechTextDoesNotHoldTheSpeakerBack) {
    THCharacter* speaker = control->GetCurrentCharacter();
    TTesObjRef line = Text("Line");
    control->SetSpeechText(std::make_unique<THText>(Root().CreateActiveObject(eActiveTexts, line), line,
                                                    speaker, TTesObjRef(), TTextDisplay()));
    control->ShowRunningText(Text("Blocked"), speaker, TTextDisplay());
    EXPECT_TRUE(control->GetRunningTexts().empty());
    control->GetSpeechText()->NextPart(); // the speech text ends
    control->ShowRunningText(Text("Free"), speaker, TTextDisplay());
    EXPECT_EQ(control->GetRunningTexts().size(), 1u);
}

TEST_F(EntityTexts, AnObjectsNewTextReplacesItsOldOneOnItsEntity) {
    TTesObjRef sign = AddObject("Sign");
    Show();
    control->ShowObjectText(Text("Old"), sign, TTextDisplay());
    control->ShowObjectText(Text("New"), sign, TTextDisplay());
    ASSERT_EQ(control->GetBackgroundTexts().size(), 1u);
    THText* shown = control->GetBackgroundTexts()[0].get();
    EXPECT_TRUE(shown->GetTextObject().GetName().ToWx() == L"New");
    EXPECT_TRUE(shown->GetOwnerObject() == sign);
    EXPECT_EQ(DrawnOn(EntityOf(sign)), shown);
    EXPECT_EQ(shown->GetEntity(), EntityOf(sign));
    EXPECT_NE(TEntityRegistry::Get().Find<ERenderable>(static_cast<uint32_t>(EntityOf(sign))), nullptr);
}

TEST_F(EntityTexts, AttachingDetachesTheTextTheEntityDrewBefore) {
    TTesObjRef sign = AddObject("Sign");
    Show();
    const int32_t entity = EntityOf(sign);
    TTesObjRef first = Text("First"), second = Text("Second");
    THText one(Root().CreateActiveObject(eActiveTexts, first), first, nullptr, TTesObjRef(), TTextDisplay());
    THText two(Root().CreateActiveObject(eActiveTexts, second), second, nullptr, TTesObjRef(),
               TTextDisplay());
    control->AttachTextToEntity(entity, &one);
    control->AttachTextToEntity(entity, &two);
    EXPECT_EQ(one.GetEntity(), -1);
    EXPECT_EQ(two.GetEntity(), entity);
    EXPECT_EQ(DrawnOn(entity), &two);
}

TEST_F(EntityTexts, ADeletedTextIsNoLongerDrawnByItsEntity) {
    TTesObjRef sign = AddObject("Sign");
    Show();
    control->ShowObjectText(Text("Gone soon"), sign, TTextDisplay());
    control->StopBackgroundTextOf(sign);
    EXPECT_EQ(DrawnOn(EntityOf(sign)), nullptr);
}

TEST_F(EntityTexts, BackgroundTextsOfObjectsOffTheSceneArePlacedWhenItShows) {
    TTesObjRef elsewhere = Make(eScenes, "Cellar");
    TTesObjRef barrel = Root().CreateObject(eObjects, elsewhere, xn::SceneObjects, true);
    TTesObjRef crate = Root().CreateObject(eObjects, elsewhere, xn::SceneObjects, true);
    control->ShowObjectText(Text("Barrel"), barrel, TTextDisplay());
    control->ShowObjectText(Text("Crate"), crate, TTextDisplay());
    EXPECT_EQ(control->GetBackgroundTexts()[0]->GetEntity(), -1);
    control->GetSceneControl().SetCurrentSceneObject(elsewhere);
    control->ReattachBackgroundText();
    EXPECT_EQ(control->GetBackgroundTexts()[0]->GetEntity(), EntityOf(barrel));
    EXPECT_EQ(control->GetBackgroundTexts()[1]->GetEntity(), EntityOf(crate))
        << "every text is placed, not the first";
}

} // namespace
