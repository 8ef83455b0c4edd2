// The order of the data upgrade and the link moves its steps share.
#include "data/schema/DataUpgrade.h"

#include <utility>

#include "data/schema/DataUpgradeSupport.h"
#include "data/store/FieldValue.h"
#include "platform/Log.h"

namespace {

constexpr int32_t kEarlySteps[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114,
                                   115, 118, 119, 121, 122, 123, 124, 127, 129, 131, 134, 135, 137, 140, 142,
                                   144, 147, 149, 152, 154, 159, 160, 163, 164, 165, 167, 168, 171, 173};
constexpr int32_t kLateSteps[] = {180, 183, 185, 187, 190, 191, 194, 196, 198, 199, 203, 206, 207};
constexpr int32_t kLastStep = 209;
// The one step with a lower bound too: it runs for loaded versions 151 to 153.
constexpr int32_t kBoundedStep = 154;
constexpr int32_t kBoundedStepFrom = 151;

TLink* LinkSlot(TTessarlineObject* object, int32_t field) {
    TTypeGroup* group = object->GetSchema();
    const TFieldDef* def = group ? group->HasField(field) : nullptr;
    if (!def || def->type != kTypeLink) return nullptr;
    return static_cast<TLink*>(object->GetFieldAddress(def));
}

// Takes a referring link out of the back-reference index (owned targets
// have no entry there).
void Unindex(TTessarlineObject* object, const TLink& link) {
    if (!link.IsOwning() && !link.target.IsEmpty())
        object->GetRoot()->RemoveBackReference(object->GetRef(), link.target, link.fieldId);
}

// Puts a link that now sits in field back into the indexes: an owned
// target learns its new parent field, a referring link gets its entry.
void Reindex(TTessarlineObject* object, TLink& link, int32_t field) {
    link.fieldId = static_cast<int16_t>(field);
    if (link.target.IsEmpty()) return;
    TTessarline* root = object->GetRoot();
    if (!link.IsOwning()) {
        root->UpdateBackReferences(object->GetRef(), link.target, field, true);
        return;
    }
    if (TTessarlineObject* child = root->FindObject(link.target)) child->SetParentField(field);
}

} // namespace

namespace dataupgrade {

void SwapLinks(const TTesObjRef& object, int32_t first, int32_t second) {
    if (object.IsEmpty()) return;
    TTessarlineObject* o = object.Get();
    TLink* a = LinkSlot(o, first);
    TLink* b = LinkSlot(o, second);
    if (!a || !b) return;
    Unindex(o, *a);
    Unindex(o, *b);
    std::swap(*a, *b);
    Reindex(o, *a, first);
    Reindex(o, *b, second);
    o->MarkChanged();
    o->GetRoot()->SetModified(true);
}

void MoveLink(const TTesObjRef& object, int32_t from, int32_t to) {
    if (object.IsEmpty()) return;
    TTessarlineObject* o = object.Get();
    if (!LinkSlot(o, from) || !LinkSlot(o, to)) return;
    o->UnlinkField(to, false);
    SwapLinks(object, from, to);
}

} // namespace dataupgrade

void RunDataUpgradeStep(TTessarline* root, int32_t threshold, bool /*editorMode*/) {
    if (!root) return;
    // The root is laid out for the version it was loaded with.
    int32_t loaded = root->GetDeclaredSchemaVersion();
    if (!dataupgrade::RunSteps100To113(root, threshold) &&
        !dataupgrade::RunSteps114To173(root, threshold, loaded))
        dataupgrade::RunSteps180To209(root, threshold);
}

bool UpgradeGameData(TTessarline* root, int32_t loadedVersion, bool editorMode) {
    if (loadedVersion < kOldestUpgradableDataVersion) {
        if (GetLogLevel() >= 0)
            Log(0, L"only games in Version >= 99 are supported... (please convert your game from 2.x to 3.0 "
                   L"with "
                   L"the converter tool)");
        return false;
    }
    if (loadedVersion > kCurrentDataVersion) {
        if (GetLogLevel() >= 0)
            Log(0, L"Data version %d is newer than this program's data version %d", loadedVersion,
                kCurrentDataVersion);
        return false;
    }
    for (int32_t threshold : kEarlySteps) {
        bool belowBound = threshold == kBoundedStep && loadedVersion < kBoundedStepFrom;
        if (loadedVersion < threshold && !belowBound) RunDataUpgradeStep(root, threshold, editorMode);
    }
    RunEveryLoadRepairs(root, editorMode);
    if (!editorMode && !RunPlayerRepairs(root)) return false;
    for (int32_t threshold : kLateSteps)
        if (loadedVersion < threshold) RunDataUpgradeStep(root, threshold, editorMode);
    RunAudioBusRepair(root);
    if (loadedVersion < kLastStep) RunDataUpgradeStep(root, kLastStep, editorMode);
    return true;
}
