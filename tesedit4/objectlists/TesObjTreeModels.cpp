// The object trees' models: the link records, their reactions to change
// notices, their release, the tree kinds and their icons.

#include "objectlists/TesObjTreeCtrl.h"
#include "objectlists/TesObjTreeLink.h"

#include "application/EditorUiScale.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"

namespace {


// One row of a model's setup, filled by position in the Create functions below. Neighbouring
// members share types, so swapping two of them would still compile and silently change every
// model.
struct LinkSpec {
    const wchar_t* caption;
    int32_t field;
    int32_t table;
    bool isList;
    int32_t image;
    bool canAdd;
    bool canDelete;
    bool canRename;
    int32_t selectTarget;
    bool expand;
    int32_t watches; // -3: none
};

// Turns a row into a heap link holding one reference, which belongs to whoever links it into a
// graph. showItem defaults to true here, unlike in the class itself. Wiring, levels and
// iconChooser are left for the caller to set.
TesObjTreeLink* MakeLink(TesObjTreeCtrl* tree, const LinkSpec& spec, bool showItem = true) {
    auto* link = new TesObjTreeLink(tree);
    link->caption = spec.caption;
    link->field = spec.field;
    link->table = spec.table;
    link->isList = spec.isList;
    link->image = spec.image;
    link->canAdd = spec.canAdd;
    link->canDelete = spec.canDelete;
    link->canRename = spec.canRename;
    link->selectTarget = spec.selectTarget;
    link->expand = spec.expand;
    link->showItem = showItem;
    // Without a table to watch, the link gets no data link and dataLink stays null.
    if (spec.watches != TDataLink::kNoTables) link->Watch(spec.watches);
    return link;
}

// The order of names fixes the image numbers used by the links, since the first picture added is
// index 0. A null slot means the caller wants only the model; otherwise any list already in the
// slot is replaced.
void MakeIcons(std::unique_ptr<TreeIconList>* slot, std::initializer_list<const char*> names) {
    if (slot == nullptr) return;
    *slot = std::make_unique<TreeIconList>();
    for (const char* name : names)
        (*slot)->Add(SkinImagePath() + name);
}

constexpr int32_t kNone = TDataLink::kNoTables;

} // namespace

// Allocated once and never destroyed, so a tree torn down late in process exit can still reach the
// list.
std::vector<TesObjTreeLink*>& PendingLinkDeletions() {
    static auto* pending = new std::vector<TesObjTreeLink*>();
    return *pending;
}

void DeletePendingLinks() {
    std::vector<TesObjTreeLink*> doomed;
    // The list is emptied before anything is deleted. A destructor that releases further links
    // then appends to the fresh list, not to the one being walked, and those links wait for the
    // next call.
    doomed.swap(PendingLinkDeletions());
    for (TesObjTreeLink* link : doomed)
        delete link;
}

// After Release there is nothing left to do here, because the children, child and data link are
// already cleared. The work matters only for a link deleted directly.
TesObjTreeLink::~TesObjTreeLink() {
    for (TesObjTreeLink* each : children)
        each->Release();
    if (child != nullptr) child->Release();
    if (dataLink != nullptr) TDataLink::Delete(dataLink);
}

// Call it at most once per link, as the pointer is simply overwritten. The link owns the new
// watcher and is its handler, so the watcher must be deleted no later than the link.
void TesObjTreeLink::Watch(int32_t tableIndex) {
    dataLink = new TDataLink();
    dataLink->SetHandler(this);
    dataLink->SetWatching(true);
    dataLink->SetTable(tableIndex, nullptr);
}

int32_t TesObjTreeLink::ImageFor(const TTesObjRef& object) const {
    // An image of -2 defers the choice to iconChooser for each object, as the bus links do;
    // without a chooser the result is -1. Other values are returned as they stand.
    if (image != -2) return image;
    return iconChooser ? iconChooser(object) : -1;
}

void TesObjTreeLink::Release() {
    // This ends the walk in a cyclic graph. A link reached again through its own descendants
    // already has a count of 0 and returns at once, so it is neither walked nor queued twice.
    if (refCount <= 0) return;
    if (--refCount > 0) return;
    std::vector<TesObjTreeLink*> released;
    // The outgoing pointers are detached before the recursion, so a walk that comes back here
    // finds no edges to follow.
    released.swap(children);
    for (TesObjTreeLink* each : released)
        each->Release();
    TesObjTreeLink* next = child;
    child = nullptr;
    if (next != nullptr) next->Release();
    // The watcher goes now, not with the deferred delete, so no notice reaches a link that is
    // merely waiting on the pending list.
    if (dataLink != nullptr) TDataLink::Delete(dataLink);
    dataLink = nullptr;
    PendingLinkDeletions().push_back(this);
}

// Other event types, and notices that come before the tree has a root item, are consumed without
// effect.
bool TesObjTreeLink::HandleEvent(Event* event) {
    if (event->type != kEventTesLink || tree == nullptr || tree->GetRoot() == nullptr) return true;
    const auto& notice = *static_cast<TesLinkEvent*>(event);
    switch (notice.kind) {
    case ON_RENAME:
        tree->RetitleObjectItem(notice.object);
        break;
    case ON_DELETE:
        tree->RemoveObjectItem(notice.object);
        break;
    case ON_ADD: {
        // A copy, so that the loop stays valid if an insertion changes the root's own list.
        const std::vector<TreeItem*> tops = tree->GetRoot()->children;
        for (TreeItem* top : tops) {
            TTesObjRef owner = notice.object;
            TesObjTreeItemData* data = tree->DataOf(top);
            // Climbs levels - 1 parents from the notice's owner to the object that has the item.
            // With levels 1 nothing is climbed; with 2, as for dialog parts, the owner's parent is
            // used. A top item that stands for the owner itself keeps it unchanged.
            if (data != nullptr && !(data->object == owner))
                for (int32_t step = 1; step < levels; ++step)
                    owner = owner.GetParent();
            tree->InsertObjectItem(top, owner, notice.second);
        }
        break;
    }
    case ON_MOVED_UP:
        // Upward moves are passed as negative counts: 2 steps up become -2.
        tree->MoveObjectItem(notice.second, -notice.steps);
        break;
    case ON_MOVED_DOWN:
        tree->MoveObjectItem(notice.second, notice.steps);
        break;
    default:
        break;
    }
    return true;
}

// The results index the picture list made in CreateAudioBusRoot: type 3 gives 5, audio.png, and an
// unknown type gives 0, chip2.png.
int32_t AudioBusIcon(const TTesObjRef& bus) {
    switch (bus.GetInt(xn::AudioBusType)) {
    case 0:
    case 1:
        return 1;
    case 2:
        return 4;
    case 3:
        return 5;
    case 4:
        return 2;
    case 5:
        return 3;
    default:
        return 0;
    }
}

// In all the kinds below, captioned groups hang in children, while the link for the objects of a
// list hangs in child.
TesObjTreeLink* CreateDialogPartsRoot(TesObjTreeCtrl* tree, std::unique_ptr<TreeIconList>* icons) {
    MakeIcons(icons, {"treeview/tree_dialog.png", "treeview/tree_dialogpart.png"});
    TesObjTreeLink* root =
        MakeLink(tree, {L"CharacterDialogRoot", -1, eDialogParts, false, 0, false, false, false, -1, true, kNone});
    TesObjTreeLink* dialog = MakeLink(
        tree, {L"CharacterDialogRoot", xn::DialogDialogParts, eDialogParts, true, 0, true, false, false, -1, true, kNone});
    TesObjTreeLink* part =
        MakeLink(tree, {L"", xn::DialogPartNextDialog, eDialogs, false, 1, true, true, true, 0, true, eDialogParts});
    TesObjTreeLink* subDialog = MakeLink(
        tree, {L"", xn::DialogDialogParts, eDialogParts, true, -1, false, false, true, -1, true, eDialogs}, false);
    part->levels = 2;
    root->children.push_back(dialog);
    dialog->child = part;
    part->child = subDialog;
    // Closes the loop from part to subDialog and back, so two records describe dialogs nested to
    // any depth.
    subDialog->child = part;
    return root;
}

TesObjTreeLink* CreateOutfitAnimationsRoot(TesObjTreeCtrl* tree, std::unique_ptr<TreeIconList>* icons) {
    MakeIcons(icons, {"treeview/tree_outfits.png", "treeview/tree_outfit.png", "treeview/tree_walkanim.png",
                      "treeview/tree_standinganim.png", "treeview/tree_talkanim.png", "treeview/tree_randomanim.png",
                      "treeview/tree_characteranim.png", "treeview/tree_turnanimation.png"});
    TesObjTreeLink* root =
        MakeLink(tree, {L"VCharacterOutfits", -1, eOutfits, true, 0, false, false, false, -1, true, kNone});
    TesObjTreeLink* outfits = MakeLink(
        tree, {L"VCharacterOutfits", xn::CharacterOutfits, eOutfits, true, 0, true, false, false, -1, true, kNone});
    TesObjTreeLink* outfit = MakeLink(tree, {L"", -1, -2, false, 1, false, true, true, 1, false, eOutfits});
    // One link shared by all the groups, so a single watcher on eAnimations handles each notice
    // once instead of once per group.
    TesObjTreeLink* animation = MakeLink(tree, {L"", -1, -2, false, -1, false, true, true, 0, true, eAnimations});
    animation->refCount = 5;
    const std::pair<const wchar_t*, int32_t> groups[] = {
        {L"VOutfitWalkAnimations", xn::OutfitWalkAnimations},
        {L"VOutfitStandingAnimations", xn::OutfitStandingAnimations},
        {L"VOutfitTalkAnimations", xn::OutfitTalkAnimations},
        {L"VOutfitRandomAnimations", xn::OutfitRandomAnimations},
        {L"VOutfitCharacterAnimations", xn::OutfitCharacterAnimations},
        {L"VOutfitTurnAnimations", xn::OutfitTurnAnimations},
    };
    // Images follow the order of groups: walk animations get 2, turn animations get 7. A new group
    // needs its picture at the same place in the icon list.
    int32_t image = 2;
    for (const auto& [caption, field] : groups) {
        TesObjTreeLink* group =
            MakeLink(tree, {caption, field, eAnimations, true, image++, true, false, false, -1, false, kNone});
        group->child = animation;
        outfit->children.push_back(group);
    }
    root->children.push_back(outfits);
    outfits->child = outfit;
    return root;
}

TesObjTreeLink* CreateSceneWaySystemsRoot(TesObjTreeCtrl* tree, std::unique_ptr<TreeIconList>* icons) {
    MakeIcons(icons, {"treeview/waysystems16.png", "treeview/waysystem16.png", "treeview/wayborders16.png",
                      "treeview/waypoints16.png", "treeview/actionareas16.png", "treeview/actionarea16.png"});
    TesObjTreeLink* root = MakeLink(tree, {L"Root", -1, eScenes, true, 0, true, false, false, -1, true, kNone});
    TesObjTreeLink* systems = MakeLink(
        tree, {L"WaySystems", xn::SceneWaySystems, eWaySystems, true, 0, true, false, false, -1, true, kNone});
    TesObjTreeLink* system = MakeLink(tree, {L"", -1, eWaySystems, false, 1, false, true, true, 0, true, eWaySystems});
    TesObjTreeLink* borders = MakeLink(
        tree, {L"WayBorders", xn::WaySystemBorder, eWaySystems, false, 2, false, false, false, -1, true, kNone});
    TesObjTreeLink* points = MakeLink(
        tree, {L"WayPoints", xn::WaySystemPoints, eWaySystems, false, 3, false, false, false, -1, true, kNone});
    TesObjTreeLink* areas = MakeLink(
        tree, {L"ActionAreas", xn::SceneActionAreas, eActionAreas, true, 4, true, false, false, -1, true, kNone});
    TesObjTreeLink* area = MakeLink(
        tree, {L"", xn::ActionAreaPolygon, eActionAreas, false, 5, false, true, true, 0, true, eActionAreas});
    root->children = {systems, areas};
    systems->child = system;
    // Both are fixed entries under every way system and end the branch, having neither child nor
    // children.
    system->children = {borders, points};
    areas->child = area;
    return root;
}

// Variant 1 builds only the containers, variant 2 only the mix, and any other value both,
// containers first.
TesObjTreeLink* CreateAudioBusRoot(TesObjTreeCtrl* tree, std::unique_ptr<TreeIconList>* icons, int32_t variant) {
    MakeIcons(icons, {"chip2.png", "chipm.png", "chips.png", "chipsw.png", "chipr.png", "audio.png"});
    TesObjTreeLink* root = MakeLink(tree, {L"Root", -1, -1, true, 0, true, false, true, -1, true, kNone});
    const auto bus = [tree](bool expand, int32_t watches) {
        TesObjTreeLink* link =
            MakeLink(tree, {L"", xn::AudioBusLinks, eAudioBusses, true, -2, true, true, true, 0, expand, watches});
        link->iconChooser = AudioBusIcon;
        return link;
    };
    if (variant != 2) {
        TesObjTreeLink* containers = MakeLink(tree, {L"AudioContainers", xn::GameAudioContainerLinks, eAudioBusses,
                                                     true, 0, true, false, false, -1, true, kNone});
        TesObjTreeLink* containerBus = bus(false, eAudioBusses);
        // Left without a watcher, because containerBus already watches the same table and a second
        // one would handle each notice twice.
        TesObjTreeLink* nested = bus(false, kNone);
        containers->child = containerBus;
        containerBus->child = nested;
        // A link that is its own child serves buses at every deeper level.
        nested->child = nested;
        root->children.push_back(containers);
    }
    if (variant != 1) {
        TesObjTreeLink* mix = MakeLink(
            tree, {L"AudioBusses", xn::GameAudioMixLinks, eAudioBusses, true, 0, true, false, false, -1, true, kNone});
        TesObjTreeLink* mixBus = bus(true, kNone);
        TesObjTreeLink* nested = bus(true, kNone);
        mix->child = mixBus;
        mixBus->child = nested;
        nested->child = nested;
        root->children.push_back(mix);
    }
    return root;
}
