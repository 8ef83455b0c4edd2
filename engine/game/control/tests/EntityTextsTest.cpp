// Texts of speakers and of objects, and a text placed on an entity.

#include "game/control/tests/InteractionFixture.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/ObjectConstruction.h"
#include "game/objects/TObject.h"

namespace {

// Checks which text wins when several want the same speaker or object, and that a text and the
// entity drawing it agree about each other. A speaker keeps the first text and turns later ones
// away, while an object drops its old text for the new one. The link runs both ways: the entity's
// RText component points to the text, and the text holds the entity's number, or -1 while nothing
// draws it. Texts of objects outside the current scene wait with -1 until they are attached again.
class EntityTexts : public interactiontest::InteractionTest {
protected:
    TTesObjRef Text(const char* name) { return Wording(name); }
    // Gives null both when the entity has no text component and when the component holds no text,
    // so a test need not tell the two apart.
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
    // The caller passed a plain display; marking the text as background and as speech is the work
    // of ShowRunningText.
    EXPECT_TRUE(control->GetRunningTexts()[0]->GetDisplay().background);
    EXPECT_TRUE(control->GetRunningTexts()[0]->GetDisplay().speech);
    control->ShowRunningText(Text("Anyone"), nullptr, TTextDisplay());
    EXPECT_EQ(control->GetRunningTexts().size(), 2u) << "texts without a speaker always start";
}

TEST_F(EntityTexts, AnInactiveSpeechTextDoesNotHoldTheSpeakerBack) {
    THCharacter* speaker = control->GetCurrentCharacter();
    TTesObjRef line = Text("Line");
    // Puts the speech text in place directly, without the display rules of ShowSpeechText, so the
    // test decides when it ends.
    control->SetSpeechText(std::make_unique<THText>(Root().CreateActiveObject(eActiveTexts, line), line,
                                                    speaker, TTesObjRef(), TTextDisplay()));
    control->ShowRunningText(Text("Blocked"), speaker, TTextDisplay());
    EXPECT_TRUE(control->GetRunningTexts().empty());
    // The line has one part, so moving on ends it. No update runs, so the control still holds the
    // finished text: what blocks a speaker is an active speech text, not the mere presence of one.
    control->GetSpeechText()->NextPart(); // the speech text ends
    control->ShowRunningText(Text("Free"), speaker, TTextDisplay());
    EXPECT_EQ(control->GetRunningTexts().size(), 1u);
}

TEST_F(EntityTexts, AnObjectsNewTextReplacesItsOldOneOnItsEntity) {
    TTesObjRef sign = AddObject("Sign");
    // The scene has to be shown first, because the sign has no entity to carry a text before that.
    Show();
    control->ShowObjectText(Text("Old"), sign, TTextDisplay());
    control->ShowObjectText(Text("New"), sign, TTextDisplay());
    ASSERT_EQ(control->GetBackgroundTexts().size(), 1u);
    THText* shown = control->GetBackgroundTexts()[0].get();
    EXPECT_TRUE(shown->GetTextObject().GetName().ToWx() == L"New");
    EXPECT_TRUE(shown->GetOwnerObject() == sign);
    // Checks the link from the entity to the text, and the next line the way back. If just one
    // side were updated, the entity could draw a deleted text or the text could not be detached.
    EXPECT_EQ(DrawnOn(EntityOf(sign)), shown);
    EXPECT_EQ(shown->GetEntity(), EntityOf(sign));
    // The text alone is not enough to be drawn; the entity must also carry the renderable
    // component.
    EXPECT_NE(TEntityRegistry::Get().Find<ERenderable>(static_cast<uint32_t>(EntityOf(sign))), nullptr);
}

TEST_F(EntityTexts, AttachingDetachesTheTextTheEntityDrewBefore) {
    TTesObjRef sign = AddObject("Sign");
    Show();
    const int32_t entity = EntityOf(sign);
    TTesObjRef first = Text("First"), second = Text("Second");
    // These texts are locals and the control merely gets their addresses, so attaching does not
    // hand over ownership.
    THText one(Root().CreateActiveObject(eActiveTexts, first), first, nullptr, TTesObjRef(), TTextDisplay());
    THText two(Root().CreateActiveObject(eActiveTexts, second), second, nullptr, TTesObjRef(),
               TTextDisplay());
    control->AttachTextToEntity(entity, &one);
    control->AttachTextToEntity(entity, &two);
    // The first text must forget its entity. If it kept the number, its later end could remove the
    // second text from the entity.
    EXPECT_EQ(one.GetEntity(), -1);
    EXPECT_EQ(two.GetEntity(), entity);
    EXPECT_EQ(DrawnOn(entity), &two);
}

TEST_F(EntityTexts, ADeletedTextIsNoLongerDrawnByItsEntity) {
    TTesObjRef sign = AddObject("Sign");
    Show();
    control->ShowObjectText(Text("Gone soon"), sign, TTextDisplay());
    control->StopBackgroundTextOf(sign);
    // The component holds a bare pointer to the text, so deleting the text has to clear it;
    // otherwise the next frame would draw freed memory.
    EXPECT_EQ(DrawnOn(EntityOf(sign)), nullptr);
}

TEST_F(EntityTexts, BackgroundTextsOfObjectsOffTheSceneArePlacedWhenItShows) {
    TTesObjRef elsewhere = Make(eScenes, "Cellar");
    TTesObjRef barrel = Root().CreateObject(eObjects, elsewhere, xn::SceneObjects, true);
    TTesObjRef crate = Root().CreateObject(eObjects, elsewhere, xn::SceneObjects, true);
    // Neither object is in the current scene, so the text is accepted and kept without an entity.
    // Two objects are used because a loop that stops after its first text would pass with one.
    control->ShowObjectText(Text("Barrel"), barrel, TTextDisplay());
    control->ShowObjectText(Text("Crate"), crate, TTextDisplay());
    EXPECT_EQ(control->GetBackgroundTexts()[0]->GetEntity(), -1);
    control->GetSceneControl().SetCurrentSceneObject(elsewhere);
    // Changing the scene object does not by itself place the waiting texts in this test; this call
    // looks up the entity of each owner.
    control->ReattachBackgroundText();
    EXPECT_EQ(control->GetBackgroundTexts()[0]->GetEntity(), EntityOf(barrel));
    EXPECT_EQ(control->GetBackgroundTexts()[1]->GetEntity(), EntityOf(crate))
        << "every text is placed, not the first";
}

// A scene object's text component shows its text on the object's entity
// while the object is still being built, before any scene lists it.
TEST_F(EntityTexts, TextComponentIsShownOnTheObjectBeingBuilt) {
    TTesObjRef elsewhere = Make(eScenes, "Cellar");
    TTesObjRef lamp = Root().CreateObject(eObjects, elsewhere, xn::SceneObjects, true);
    TTesObjRef component = Root().CreateObject(eComponents, lamp, xn::ObjectComponents, true);
    component.SetInt(xn::ComponentType, 1, kSetQuiet);
    // "tx" and "ft" are positions in the component's link list: 0 picks the text "Glow" and 1 the
    // font "Serif". The other keys set the alignment, the offset and whether the text scales with
    // the scene, as the checks at the end show.
    component.SetStringUtf8(xn::ComponentData,
                            TUtf8String::FromCStr("{'tx':0,'ft':1,'a':2,'off':{'x':5,'y':-7},'r':true}"),
                            kSetQuiet);
    component.SetLinks(xn::ComponentLinks, TObjectVector{Text("Glow"), Make(eFonts, "Serif")}, false);
    // Building the object is what reads the component, so type, data and links must all be set
    // before this line. The object's scene is not the current one, so its entity can be found
    // through the object under construction alone.
    TObject object(lamp);
    EXPECT_EQ(ObjectUnderConstruction(), nullptr) << "the mark ends with the text";
    ASSERT_EQ(control->GetBackgroundTexts().size(), 1u);
    THText* shown = control->GetBackgroundTexts()[0].get();
    // The entity is taken from the object itself, as no scene lists the lamp yet.
    EXPECT_EQ(shown->GetEntity(), int32_t(object.GetEntity()));
    EXPECT_EQ(DrawnOn(int32_t(object.GetEntity())), shown);
    EXPECT_TRUE(shown->GetOwnerObject() == lamp);
    const TTextDisplay& display = shown->GetDisplay();
    EXPECT_EQ(display.alignment, 2);
    EXPECT_EQ(display.position, wxPoint(5, -7));
    EXPECT_TRUE(display.sceneScaled);
    EXPECT_TRUE(display.background);
    EXPECT_FALSE(display.speech);
    EXPECT_TRUE(display.font.GetName().ToWx() == L"Serif");
}

TEST_F(EntityTexts, TextComponentWithoutItsFontShowsNothing) {
    TTesObjRef lamp = AddObject("Lamp");
    TTesObjRef component = Root().CreateObject(eComponents, lamp, xn::ObjectComponents, true);
    component.SetInt(xn::ComponentType, 1, kSetQuiet);
    component.SetStringUtf8(xn::ComponentData, TUtf8String::FromCStr("{'tx':0,'ft':1}"), kSetQuiet);
    // The data asks for the font at position 1, but the list has one link, at position 0. The
    // component then shows no text at all instead of one without its font.
    component.SetLinks(xn::ComponentLinks, TObjectVector{Text("Glow")}, false);
    Show();
    EXPECT_TRUE(control->GetBackgroundTexts().empty());
}

} // namespace
