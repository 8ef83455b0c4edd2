// The running game as the Lua graphics library asks it: the control's fonts
// and shown texts, characters and their animations, animations started and
// drawn by scripts, and the particle systems of the scene's objects.

#include "animation/particles/ParticleNode.h"
#include "game/control/tests/InteractionFixture.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TCAnimation.h"
#include "lua/LuaGraphicsHost.h"

namespace {

class GameLuaGraphics : public interactiontest::InteractionTest {
protected:
    // Started animations are reached through free functions, not through the fixture, so they are
    // deleted here, before the base fixture takes down what it set up.
    void TearDown() override {
        DeleteAllAnimations();
        InteractionTest::TearDown();
    }

    // Two frames and a pause of 100 are enough for an animation that can be started; the tests
    // never draw on the image files' contents.
    TTesObjRef Animation(const char* name) {
        TTesObjRef animation = Make(eAnimations, name);
        animation.SetSprites(xn::AnimationSprites,
                             {TSprite(wxString(L"frame0.png")), TSprite(wxString(L"frame1.png"))}, kSetQuiet);
        animation.SetInt(xn::AnimationPause, 100, kSetQuiet);
        return animation;
    }

    // The first game control installs it.
    static TLuaGraphicsHost& Host() { return GetLuaGraphicsHost(); }
};

} // namespace

TEST_F(GameLuaGraphics, FontsAndShownTextsAreTheControls) {
    EXPECT_EQ(Host().GetFontManager(), control->GetFontManager());
    // A text object that nobody has spoken is not on show, so the host has nothing to draw and
    // answers false. Speak puts one on show, and the same call then succeeds.
    EXPECT_FALSE(Host().DrawTextObject(Wording("Unsaid"), wxPoint(10, 20), 0));
    const TTesObjRef said = Speak().GetTextObject();
    EXPECT_TRUE(Host().DrawTextObject(said, wxPoint(10, 20), 0));
}

TEST_F(GameLuaGraphics, CharactersGiveTheirAnimationAndTextAnchor) {
    THCharacter* character = control->GetCurrentCharacter();
    ASSERT_NE(character, nullptr);
    wxPoint anchor;
    ASSERT_TRUE(Host().CharacterTextPosition(hero, anchor));
    const TRect frame = character->GetAnimationSize();
    // The anchor is the middle of the frame's top edge: a frame at (100, 50) that is 40 wide gives
    // (120, 50). An odd width rounds down.
    EXPECT_EQ(anchor, wxPoint(frame.x + frame.width / 2, frame.y));
    EXPECT_FALSE(Host().CharacterTextPosition(scene, anchor));
    const TCAnimation* current = character->GetCurrentAnimation();
    // Holds whether or not the character has a current animation; without one the host must give a
    // null reference. An object that is no character, like the scene below, comes back unchanged.
    EXPECT_TRUE(Host().CurrentAnimationObject(hero) == (current ? current->GetAnimationRef() : TTesObjRef()));
    EXPECT_TRUE(Host().CurrentAnimationObject(scene) == scene);
}

TEST_F(GameLuaGraphics, StartedAnimationsAreFoundByTheirActiveObject) {
    const TTesObjRef flap = Animation("flap");
    EXPECT_TRUE(Host().InstantiateAnimation(scene, false, 100).IsNull()) << "only animations start";
    // Starting gives back a new object in the active animations table, not flap itself. The later
    // calls need that object as their key, which is why FindAnimation and DrawAnimation refuse
    // flap.
    const TTesObjRef active = Host().InstantiateAnimation(flap, true, 50);
    ASSERT_FALSE(active.IsNull());
    EXPECT_EQ(active.GetRef().tableIndex, eActiveAnimations);
    TLuaAnimationView view;
    ASSERT_TRUE(Host().FindAnimation(active, true, view));
    EXPECT_EQ(view.picture, IsAnimationRunning(active)->GetPicture());
    EXPECT_FALSE(view.skeletal);
    EXPECT_FALSE(Host().FindAnimation(flap, true, view)) << "an animation object is not an active one";
    EXPECT_TRUE(Host().DrawAnimation(active, 1.0f, -1));
    EXPECT_FALSE(Host().DrawAnimation(flap, 1.0f, -1));
    Host().SetSpineTime(active, 1.5f);
    // The host takes seconds while the animation counts milliseconds, so 1.5 becomes 1500.
    EXPECT_EQ(IsAnimationRunning(active)->GetElapsed(), 1500);
}

TEST_F(GameLuaGraphics, SceneObjectsGiveTheirParticleSystemAndKeepItsReference) {
    const TTesObjRef sparks = AddObject("Sparks");
    const TTesObjRef plain = AddObject("Plain");
    Show();
    const int32_t entity = EntityOf(sparks);
    // A negative index means no entity, and the cast to uint32_t below would turn it into a huge
    // one.
    ASSERT_GE(entity, 0);
    auto* node = new ParticleNode(); // the entity's, deleted with it
    TEntityRegistry::Get().Emplace(uint32_t(entity), RParticles{node});
    TLuaSceneParticles found = Host().FindSceneParticles(sparks);
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.node, node);
    EXPECT_FALSE(found.referenced);
    // The number is kept beside the particle system on the same entity, so the next lookup returns
    // it with referenced set. Before this call the lookup reports no reference.
    Host().KeepParticlesReference(sparks, 42);
    found = Host().FindSceneParticles(sparks);
    EXPECT_TRUE(found.referenced);
    EXPECT_EQ(found.reference, 42);
    // An object in the scene without particles is still found, only with a null node, so callers
    // must check both. found is false just for objects that are not in the shown scene, such as
    // one made after Show, or are no scene objects.
    found = Host().FindSceneParticles(plain);
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.node, nullptr);
    EXPECT_FALSE(Host().FindSceneParticles(Make(eObjects, "Elsewhere")).found) << "not in the scene";
    EXPECT_FALSE(Host().FindSceneParticles(hero).found) << "not a scene object";
    // The entity goes with the game control; its destroy hook finds no Lua
    // state and lets the reference be.
    TEntityRegistry::Get().Find<RParticlesLuaIndex>(uint32_t(entity))->reference = -1;
}
