// The steps that bring savegame data of older versions up to date. They run
// while the root is still laid out for the savegame's version.
#include "data/schema/DataUpgrade.h"
#include "data/schema/DataUpgradeSupport.h"

namespace {

// True when the field exists in data of the version the root is laid out
// for; a retired field is read only then.
bool HasFieldAtLoadedVersion(const TTesObjRef& object, int32_t field) {
    TTypeGroup* group = object.IsEmpty() ? nullptr : object.Get()->GetSchema();
    const TFieldDef* def = group ? group->HasField(field) : nullptr;
    return def && def->present;
}

} // namespace

void UpgradeSavegameData(TTessarline* root, int32_t version) {
    using namespace dataupgrade;
    if (!root) return;
    TTesObjRef game = root->GetGameObject();
    if (version < 50) game.SetBool(xn::GameScrollCenterCharacter, true, kSetQuiet);
    if (version < 59) game.SetInt(xn::GameTextOutput, 0, kSetQuiet);
    if (version < 125)
        ForEach(root, eActiveTexts, [](TTesObjRef& text) {
            if (HasFieldAtLoadedVersion(text, xn::TextSpeaker))
                text.SetLink(xn::TextOwner, text.GetLink(xn::TextSpeaker), true);
        });
    if (version < 133)
        ForEach(root, eActiveAnimations, [](TTesObjRef& animation) {
            animation.SetBool(xn::AnimationStartedByUser, true, kSetQuiet);
        });
    if (version < 155)
        ForEach(root, eActiveTexts, [](TTesObjRef& text) { text.SetInt(xn::TextAlignment, 0, kSetQuiet); });
}
