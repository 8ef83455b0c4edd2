/*
 * Answers the Lua graphics library's questions about texts, animations, characters and particles
 * from the running game. Each request goes through small lookup helpers that check the object's
 * table and find its running instance at the moment of the call. When there is no game control,
 * the object is of the wrong kind or nothing is running, the answer is null, false, empty or -1
 * instead of an error. InstallGameLuaGraphics hands over the host and the picture size hook
 * together.
 */
#include "game/control/GameLuaGraphics.h"

#include "animation/BonesSystem.h"
#include "data/schema/GameTables.h"
#include "game/control/TGameControl.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TGAnimation.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"
#include "game/scenes/THText.h"
#include "lua/LuaGraphicsHost.h"
#include "lua/LuaHooks.h"
#include "render/math/Matrix3.h"
#include "render/pictures/TPictureIO.h"

namespace {

int32_t TableOf(const TTesObjRef& object) { return object.GetRef().tableIndex; }

// The table is checked before the lookup, so objects of other kinds can be passed in freely.
THCharacter* RunningCharacter(const TTesObjRef& object) {
    const TGameControl* control = GetGameControl();
    if (!control || TableOf(object) != eCharacters) return nullptr;
    return control->FindCharacterOrNull(object);
}

// A character's own current animation stands for it, so that two
// characters dressed alike each answer with their own instance.
TCAnimation* RunningAnimationOf(const TTesObjRef& object, bool activeOnly) {
    // With activeOnly set, only an active animation object gets an answer. An object of the
    // animations table then gives null even while that animation is running. Drawing and the Spine
    // setters ask this way, so they act on one definite instance.
    switch (TableOf(object)) {
    case eActiveAnimations:
        return IsAnimationRunning(object);
    case eAnimations:
        return activeOnly ? nullptr : FindRunningAnimation(object);
    case eCharacters: {
        THCharacter* character = activeOnly ? nullptr : RunningCharacter(object);
        return character ? character->GetCurrentAnimation() : nullptr;
    }
    default:
        return nullptr;
    }
}

// The entity of a scene object in the active scene; -1 for none.
int32_t SceneEntityOf(const TTesObjRef& object) {
    const TGameControl* control = GetGameControl();
    const THScene* scene = control ? control->GetActiveScene() : nullptr;
    if (!scene || TableOf(object) != eObjects) return -1;
    return scene->FindEntityOfObject(object);
}

// Has no fields, so the single instance stays valid when the game is switched: each call asks for
// the current game control anew.
class TGameLuaGraphics final : public TLuaGraphicsHost {
public:
    TFontManager* GetFontManager() override {
        const TGameControl* control = GetGameControl();
        return control ? control->GetFontManager() : nullptr;
    }

    // Hooks skipped: the script's position and alignment count.
    bool DrawTextObject(const TTesObjRef& text, const wxPoint& position, int32_t alignment) override {
        const TGameControl* control = GetGameControl();
        THText* shown = control ? control->FindText(text) : nullptr;
        if (!shown) return false;
        // The identity matrix adds no offset or scale, so the text lands where the script put it.
        float identity[9];
        Matrix3Identity(identity);
        shown->Draw(identity, 1.0f, true, position, alignment);
        return true;
    }

    // Fills out only when it returns true; otherwise the caller's view keeps its old contents.
    bool FindAnimation(const TTesObjRef& object, bool activeOnly, TLuaAnimationView& out) override {
        const TCAnimation* animation = RunningAnimationOf(object, activeOnly);
        if (!animation) return false;
        out.picture = animation->GetPicture();
        out.skeletal = animation->HasSpine();
        return true;
    }

    bool DrawAnimation(const TTesObjRef& active, float alpha, int32_t colour) override {
        TCAnimation* animation = RunningAnimationOf(active, true);
        if (!animation) return false;
        float identity[9];
        Matrix3Identity(identity);
        animation->Draw(identity, colour, -1, nullptr, alpha);
        return true;
    }

    // Returns the active object of the new instance, not the animation passed in. That is the
    // object DrawAnimation, SetSpineTime and SetSpineSlot accept.
    TTesObjRef InstantiateAnimation(const TTesObjRef& animation, bool reverse, float size) override {
        if (TableOf(animation) != eAnimations) return {};
        const TCAnimation* started = AddAnimation(animation, reverse, size);
        return started ? started->GetActiveObject() : TTesObjRef();
    }

    // Anything but a character comes back unchanged, so callers need not tell the kinds apart. A
    // character that is not running or has no animation gives an empty object.
    TTesObjRef CurrentAnimationObject(const TTesObjRef& object) override {
        if (TableOf(object) != eCharacters) return object;
        const THCharacter* character = RunningCharacter(object);
        const TCAnimation* animation = character ? character->GetCurrentAnimation() : nullptr;
        return animation ? animation->GetAnimationRef() : TTesObjRef();
    }

    bool CharacterTextPosition(const TTesObjRef& object, wxPoint& out) override {
        THCharacter* character = RunningCharacter(object);
        if (!character) return false;
        const TRect frame = character->GetAnimationSize();
        // The middle of the frame's top edge, rounded down: a frame at (100, 40) that is 51 wide
        // gives (125, 40).
        out = wxPoint(frame.x + frame.width / 2, frame.y);
        return true;
    }

    void SetSpineTime(const TTesObjRef& active, float seconds) override {
        if (TCAnimation* animation = RunningAnimationOf(active, true)) animation->SetElapsedSeconds(seconds);
    }

    void SetSpineSlot(const TTesObjRef& active, const std::string& slot, const std::string& attachment) override {
        const TCAnimation* animation = RunningAnimationOf(active, true);
        // Animations without a skeleton are passed over silently.
        if (animation && animation->GetSkeleton()) animation->GetSkeleton()->SetAttachment(slot, attachment);
    }

    TLuaSceneParticles FindSceneParticles(const TTesObjRef& object) override {
        TLuaSceneParticles found;
        const int32_t entity = SceneEntityOf(object);
        if (entity < 0) return found;
        TEntityRegistry& registry = TEntityRegistry::Get();
        // found only says that the object has an entity in the active scene. The node and the Lua
        // reference are filled in separately, and referenced tells a stored reference from none.
        found.found = true;
        if (const RParticles* particles = registry.Find<RParticles>(uint32_t(entity))) found.node = particles->node;
        if (const RParticlesLuaIndex* index = registry.Find<RParticlesLuaIndex>(uint32_t(entity))) {
            found.referenced = true;
            found.reference = index->reference;
        }
        return found;
    }

    void KeepParticlesReference(const TTesObjRef& object, int32_t reference) override {
        const int32_t entity = SceneEntityOf(object);
        // FindSceneParticles reads this component back. Without an entity the reference is not
        // stored.
        if (entity >= 0) TEntityRegistry::Get().Emplace(uint32_t(entity), RParticlesLuaIndex{reference});
    }
};

// A picture already drawable comes out of the sprite cache as it is; any
// other is loaded for the answer and let go again, so asking a size never
// keeps a picture in memory that nothing draws.
bool SpritePictureInfo(const TSprite& sprite, TPictureInfo& out) {
    TPictureIO picture(sprite, false);
    if (!picture.EnsureLoaded(false) || !picture.SpriteHandleRef()) return false;
    // The handle belongs to the local picture, so the values are copied out before it goes out of
    // scope.
    const TSpriteHandle& handle = *picture.SpriteHandleRef();
    out.width = handle.width;
    out.height = handle.height;
    out.hasPart = !handle.parts.empty();
    if (out.hasPart) {
        const TSpritePartHandle& part = *handle.parts.front();
        // The part stores its edges, while the rectangle wants a size: edges 10 and 42 give a
        // width of 32.
        out.firstPart = TRect(part.srcX, part.srcY, part.srcRight - part.srcX, part.srcBottom - part.srcY);
    }
    return true;
}

} // namespace

void InstallGameLuaGraphics() {
    // Static, because the library keeps using the pointer after this function returns.
    static TGameLuaGraphics host;
    SetLuaGraphicsHost(&host);
    LuaHooks().pictureInfo = SpritePictureInfo;
}
