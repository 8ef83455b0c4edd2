#include "game/actions/LinkTargets.h"

#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/XmlNames.h"
#include "lua/ObjectReferences.h"
#include "platform/Log.h"

namespace {

// "Game", or the table, name and id pair of the object, then of its owners
// up to the game: "ActionParts (8,3) of Actions[Wait] (7,0)". A few owners
// say enough, and a damaged file cannot send the walk round in circles.
wxString Describe(const TTesObjRef& object) {
    constexpr int kOwnersShown = 4;
    const TTesObjRef game = object.GetRoot()->GetGameObject();
    if (object == game) return L"Game";
    wxString text;
    TTesObjRef current = object;
    for (int n = 0; n <= kOwnersShown && !current.IsEmpty() && current != game; ++n) {
        if (n > 0) text += L" of ";
        text += object.GetRoot()->GetTableNameWx(current.GetRef().tableIndex);
        if (current.GetName().HasText()) text += L"[" + current.GetName().ToWx() + L"]";
        text += L" " + FormatIdPair(current.GetRef());
        current = current.GetParent();
    }
    return text;
}

} // namespace

bool NamesMissingObject(const TTesObjRef& owner, int32_t field) {
    if (owner.IsEmpty()) return false;
    const TLink& link = owner.Get()->GetLinkRef(field);
    if (link.IsAny() || link.target.IsEmpty()) return false;
    const TTessarline* root = owner.GetRoot();
    return root != nullptr && root->FindObject(link.target) == nullptr;
}

void LogMissingLinkTarget(const TTesObjRef& owner, int32_t field) {
    if (GetLogLevel() < 0) return;
    const TObjectId target = owner.Get()->GetLinkRef(field).target;
    Log(0, L"%s: %s names object %d of table %s (%d), which the game does not have",
        Describe(owner).wc_str(), GetXmlNameString(field).wc_str(), target.objectId,
        owner.GetRoot()->GetTableNameWx(target.tableIndex).wc_str(), target.tableIndex);
}

TTesObjRef FollowLink(const TTesObjRef& owner, int32_t field) {
    TTesObjRef target = owner.GetLink(field);
    if (target.IsNull() && NamesMissingObject(owner, field)) LogMissingLinkTarget(owner, field);
    return target;
}
