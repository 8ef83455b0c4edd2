/*
 * Builds the Audio page and wires its parts together. A tree selection goes through
 * SelectAudioObject, which stops the previews, replaces the live instance and then updates the
 * centre page; the value and event lists follow the tree's selection. Data changes arrive through
 * the state's data link and run the same selection handlers again. The handlers hold a plain
 * pointer to the state, whose lifetime is tied to the page's sizer.
 */
#include "audioeditor/AudioWorkspace.h"
#include "datalayer/EditCommand.h"

#include "application/MainFrame.h"
#include "audioeditor/AudioTreeDrops.h"
#include "audioeditor/BusPage.h"
#include "audioeditor/EditorAudioValue.h"
#include "audioeditor/ReverbPresets.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDataLink.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "objectlists/TesObjTreeLink.h"
#include "objectlists/TesObjectList.h"
#include "panels/EditorActionProperties.h"
#include "platform/TMutex.h"
#include "sound/RunningContainers.h"
#include "sound/bus/AudioBus.h"
#include "sound/bus/AudioMixer.h"
#include "sound/bus/BusBuilder.h"
#include "sound/bus/MixerBuilder.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Container.h"
#include "window/DockManager.h"
#include "window/TCallbackLink.h"
#include "window/TesEditor.h"
#include "workspaces/DeletionComponent.h"
#include "workspaces/OverlayHandler.h"
#include "workspaces/PageMemory.h"

namespace {

constexpr int32_t kAudioWorkspace = 37;
constexpr int32_t kBusType = 1;
constexpr int32_t kEffectType = 6;
constexpr UiRect kValueArea{0, 0, 205, 180};
constexpr UiRect kEventArea{0, 0, 650, 450};

// Stopping and clearing happen under one hold of the lock, so no other thread sees a stopped voice
// still in the list. The lock is released on return, so StopAudioPreviews never holds both lists
// at once.
void StopVoices(ContainerVoices& list) {
    TMutexLocker hold(&list.lock);
    for (auto& voice : list.voices)
        if (voice) voice->Stop();
    list.voices.clear();
}

TesObjectList* AudioList(const char* path) {
    auto* list = new TesObjectList();
    TTesObjFilter filter;
    // With no data loaded, or a path that does not parse, the list is returned without a filter.
    if (GetTessarline() != nullptr && filter.Parse(GetTessarline(), path))
        list->SetFilter(&filter, 1, TTesObjRef(), L"");
    return list;
}

TesObjTreeItemData* ItemData(TesObjTreeCtrl& tree, TreeItem* item) {
    return item != nullptr ? tree.DataOf(item) : nullptr;
}

bool CanDrop(TesObjTreeCtrl& tree, TreeItem* target, TreeItem* dragged) {
    TesObjTreeItemData* over = ItemData(tree, target);
    TesObjTreeItemData* moved = ItemData(tree, dragged);
    if (over == nullptr || moved == nullptr) return false;
    // An item without a link has no field of its own; -1 is then just the starting value for the
    // walk up its owners.
    const int32_t overField = over->link != nullptr ? over->link->field : -1;
    const int32_t movedField = moved->link != nullptr ? moved->link->field : -1;
    return AudioDropAllowed(moved->object, movedField, over->object, overField);
}

void OnTreeSelection(AudioWorkspaceState& state, TesObjTreeCtrl& tree) {
    // Choosing the game object or nothing leaves the history and the frame's current object as
    // they were.
    if (!SelectAudioObject(state, tree.GetSelectedObject())) return;
    if (TMainFrame* frame = MainFrame()) {
        frame->AddToHistory(state.selectedObject);
        frame->SetCurrentObject(kAudioWorkspace, state.selectedObject);
    }
}

// Re-runs the tree's selection handlers, as if the item had just been chosen.
void RefreshFromData(AudioWorkspaceState& state, TesObjTreeCtrl& tree) {
    // While the page stores its own edits, a refresh would replace the very instance being edited.
    if (state.applying) return;
    // The loop runs over a copy, so a handler may add or remove handlers without upsetting it.
    const auto handlers = tree.onSelectionChanged;
    for (const auto& handler : handlers)
        handler();
}

EditorAudioValue* AddValueEditor(TesObjectList& values, AlignSizer& pageSizer) {
    auto* editor = new EditorAudioValue;
    auto* overlay = new OverlayHandler(editor, kValueArea, values.GetListCtrl(), &pageSizer);
    if (BaseContainer* root = GlobalRootContainer()) root->AddOverlay(overlay);
    // Chains the value list's selection to the editor, in the same way as the tree's selection is
    // chained to the lists below.
    SelectionContext::SetItem(&values.GetListCtrl()->GetSelectionContext(), editor->GetSelectionContext(0), false,
                              true);
    return editor;
}

AudioEventEditor AddEventEditor(TesObjectList& events, AlignSizer& pageSizer) {
    AudioEventEditor editor;
    auto* panel = new Container("");
    auto* column = new AlignSizer(1);
    panel->SetSizer(column);
    editor.startBus = new TesLinkCtrl;
    editor.stopBus = new TesLinkCtrl;
    for (TesLinkCtrl* link : {editor.startBus, editor.stopBus}) {
        // The two link fields start hidden; OnEventSelected still points them at the chosen event.
        link->SetVisible(false);
        column->Add(link, -1, 1);
    }
    editor.action = new EditorActionProperties("Audio");
    column->Add(editor.action, -1, 1);
    auto* overlay = new OverlayHandler(panel, kEventArea, events.GetListCtrl(), &pageSizer);
    if (BaseContainer* root = GlobalRootContainer()) root->AddOverlay(overlay);
    return editor;
}

void RecordListChoice(TesObjectList& list) {
    list.GetListCtrl()->onObjectSelected.push_back([](const TTesObjRef& object) {
        TMainFrame* frame = MainFrame();
        // An emptied selection is not passed on, so the frame keeps the object it had.
        if (!object.IsEmpty() && frame != nullptr) frame->SetCurrentObject(kAudioWorkspace, object);
    });
}

} // namespace

// The window names in here must match those given to RegisterWindow in CreateAudioWorkspace.
const char* const kAudioWorkspaceLayout = "280:busses,<center},200:[values,events]}";

void OnEventSelected(const AudioEventEditor& editor, const TTesObjRef& event) {
    if (event.IsEmpty()) return;
    // Selecting an event can therefore change the data: an event without an action gets one
    // through a command. The link is read again below, since it is only set once that command has
    // run.
    if (event.GetLink(xn::EventAction).IsEmpty())
        TEditCommand::CreateObject(eActions, event, xn::EventAction).Run();
    if (editor.action != nullptr) editor.action->SetObject(event.GetLink(xn::EventAction));
    if (editor.startBus != nullptr) editor.startBus->SetObject(event, xn::EventStartBus);
    if (editor.stopBus != nullptr) editor.stopBus->SetObject(event, xn::EventStopBus);
}

void RevealFoundObject(const AudioPageParts& parts, const std::vector<TTesObjRef>& path) {
    // Turned round so that the audio object comes first: a value V of bus B arrives as V, B and
    // becomes B, V. A hit whose outermost owner is not an audio object is ignored.
    const std::vector<TTesObjRef> outward(path.rbegin(), path.rend());
    if (outward.empty() || outward[0].GetRef().tableIndex != eAudioBusses) return;
    // The tree goes first because the lists show the values and events of its selection; the entry
    // could not be selected in a list still showing another object.
    parts.tree->GetTreeCtrl()->SelectObject(outward[0]);
    // The hit was the audio object itself, so there is no entry to select in a list.
    if (outward.size() < 2) return;
    const int32_t table = outward[1].GetRef().tableIndex;
    if (table == eValues) {
        parts.page->FindWindow("values");
        parts.values->GetListCtrl()->SelectObject(outward[1]);
    } else if (table == eEvents) {
        parts.page->FindWindow("events");
        parts.events->GetListCtrl()->SelectObject(outward[1]);
    }
}

AudioWorkspaceState::AudioWorkspaceState() : dataLink(std::make_unique<TCallbackLink>()) {}

AudioWorkspaceState::~AudioWorkspaceState() {
    // The voices stop before the instances are freed, in the same order as on a new selection, so
    // none is left playing during the teardown.
    StopAudioPreviews();
    busInstance.reset();
    mixerInstance.reset();
}

void StopAudioPreviews() {
    StopVoices(RunningContainers());
    StopVoices(FinishedContainers());
}

bool SelectAudioObject(AudioWorkspaceState& state, const TTesObjRef& object) {
    if (object.IsEmpty() || object.GetRef().tableIndex < 0) return false;
    StopAudioPreviews();
    // Both instances are dropped whichever kind comes next, so at most one of them is set
    // afterwards.
    state.busInstance.reset();
    state.mixerInstance.reset();
    state.selectedObject = object;
    const int32_t type = object.GetInt(xn::AudioBusType);
    // Types 1 and 6 are built as a mixer, every other type as a bus.
    if (type == kBusType || type == kEffectType) {
        state.mixerInstance = soundengine::CreateDefaultMixer(object);
        // Called last, so that the page finds the new instance and selectedObject already in
        // place.
        if (state.updatePage) state.updatePage();
        return true;
    }
    state.busInstance = soundengine::CreateDefaultBus(object);
    if (state.updatePage) state.updatePage();
    // Set only after the update, so during updatePage this still names the container chosen
    // before. Selecting a bus or an effect leaves it alone.
    state.selectedContainer = object;
    return true;
}

int32_t AudioHierarchyField(const TTesObjRef& object, int32_t placedBy) {
    int32_t field = placedBy;
    // Each step up overwrites the field, so the one nearest the top remains. A container inside
    // another one that hangs in the game object's container field yields that field, not the link
    // between the two. placedBy is returned only when the object itself has no parent field.
    for (TTesObjRef at = object; !at.IsEmpty() && at.GetParentField() != -1; at = at.GetParent())
        field = at.GetParentField();
    return field;
}

bool AudioDropAllowed(const TTesObjRef& dragged, int32_t draggedField, const TTesObjRef& target,
                      int32_t targetField) {
    if (dragged.IsEmpty() || target.IsEmpty()) return false;
    // The lock flag is a field of audio objects, so it is read only from that table; the target
    // may also be the game object.
    for (const TTesObjRef* object : {&dragged, &target})
        if (object->GetRef().tableIndex == eAudioBusses && object->GetBool(xn::AudioBusLocked)) return false;
    const int32_t draggedTop = AudioHierarchyField(dragged, draggedField);
    const int32_t targetTop = AudioHierarchyField(target, targetField);
    // The walk starts at the target itself, so dropping an object onto itself is refused along
    // with dropping it into its own descendants.
    for (TTesObjRef at = target; !at.IsEmpty(); at = at.GetParent())
        if (at == dragged) return false;
    return draggedTop == targetTop;
}

DockManager* CreateAudioWorkspace(ShowObjectsFunction& search, AudioPageParts* out) {
    FillReverbPresets();
    auto state = std::make_shared<AudioWorkspaceState>();
    AudioPageParts parts;
    parts.state = state;
    parts.page = new DockManager;
    parts.tree = new TesObjectTree;
    auto* centre = new TesEditor;
    centre->SetSkinName("audiobg");
    auto* pageSizer = new AlignSizer(1);
    centre->SetSizer(pageSizer);
    parts.page->SetContent(centre);
    // A plain pointer on purpose: the data link's callback is owned by the state, and a shared
    // pointer captured there would keep the state alive for good.
    AudioWorkspaceState* shared = state.get();
    TesObjTreeCtrl* tree = parts.tree->GetTreeCtrl();
    parts.busPage = BuildBusPage(*pageSizer, *state, tree);
    parts.tree->SetModel(L"AudioBusses");
    parts.tree->SetExpandAll(false);
    if (TTessarline* data = GetTessarline()) parts.tree->SetObject(data->GetGameObject());
    // Added after the tree has received its root object, so filling the tree does not run this
    // selection step.
    tree->onSelectionChanged.push_back([shared, tree] { OnTreeSelection(*shared, *tree); });
    // The insert flag is ignored: inserting beside a target and dropping into it pass the same
    // test.
    tree->canDrop = [tree](TreeItem* target, TreeItem* dragged, bool) { return CanDrop(*tree, target, dragged); };
    tree->onDrop = [tree](TreeItem* target, TreeItem* dragged, bool insert) {
        OnBusTreeDrop(*tree, target, dragged, insert);
    };
    tree->dropListeners.push_back(
        [](const TTesObjRef& parent, const wxString& path) { CreateSoundFromFile(parent, path); });
    parts.values = AudioList("\\eAudioBusses\\VAudioBusValues\\eValues");
    parts.valueEditor = AddValueEditor(*parts.values, *pageSizer);
    parts.events = AudioList("\\eAudioBusses\\VAudioBusEvents\\eEvents");
    parts.eventEditor = AddEventEditor(*parts.events, *pageSizer);
    // The handler gets its own copy of the three pointers, as parts is gone once this function
    // returns.
    const AudioEventEditor eventEditor = parts.eventEditor;
    parts.events->GetListCtrl()->onObjectSelected.push_back(
        [eventEditor](const TTesObjRef& event) { OnEventSelected(eventEditor, event); });
    // Both lists take the tree's selection as their context, which is what makes them show the
    // chosen object's entries.
    for (TesObjectList* list : {parts.values, parts.events}) {
        SelectionContext::SetItem(&tree->GetPrimarySelection(), &list->GetListCtrl()->GetSelectionContext(), false,
                                  true);
        RecordListChoice(*list);
    }
    parts.page->RegisterWindow("busses", tr("#Busses"), parts.tree);
    parts.page->RegisterWindow("values", tr("#Values"), parts.values);
    parts.page->RegisterWindow("events", tr("#Events"), parts.events);
    // Comes after the windows are registered, since the layout refers to them by name.
    KeepPageLayout(*parts.page, kAudioWorkspace, kAudioWorkspaceLayout, false);
    state->dataLink->callback = [shared, tree](Event*) { RefreshFromData(*shared, *tree); };
    // The state goes with the page: the previews stop and the instance is freed.
    DeletionComponent::AddTo(*pageSizer, [state]() mutable { state.reset(); });
    // The caller keeps the search function, so its copy of the parts gives up the shared pointers;
    // otherwise it would hold the state and its live instance after the page has closed.
    AudioPageParts reveal = parts;
    reveal.state.reset();
    reveal.busPage.reset();
    search = [reveal](const std::vector<TTesObjRef>& found, const SearchInfo*, const std::string&) {
        RevealFoundObject(reveal, found);
    };
    // These parts include the shared state, so a caller that keeps them also keeps the instance
    // alive.
    if (out != nullptr) *out = parts;
    return parts.page;
}
