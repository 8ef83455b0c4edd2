/*
 * Builds the Particles page and moves settings between the chosen container, the live system and
 * the controls. Selecting a container runs LoadSelectedContainer, which turns the stored text into
 * a system through LoadText and then refreshes the controls; saving goes the other way, from the
 * system's text into an edit command. The handlers share one ParticlePage, kept alive by the
 * centre's sizer, and reach it by raw pointer. Its system pointer is borrowed from Lua and changes
 * with each successful load, so it has to be read afresh from the page.
 */
#include "componenteditors/ParticleWorkspace.h"

#include "animation/particles/ParticleNode.h"
#include "application/EditorUiScale.h"
#include "canvas/TObjectsTool.h"
#include "canvas/TToolBox.h"
#include "componenteditors/ParticlePreview.h"
#include "componenteditors/ParticleSystemText.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/EventLabelCtrl.h"
#include "fieldcontrols/TesObjLinksCtrl.h"
#include "lua/LuaState.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/UiScale.h"
#include "window/DockManager.h"
#include "window/ObjectComboItems.h"
#include "window/TCallbackLink.h"
#include "window/TesEditor.h"
#include "window/TesObjComboBox.h"
#include "window/Toolbar.h"
#include "workspaces/DeletionComponent.h"
#include "workspaces/PageMemory.h"
#include "workspaces/SceneCanvasTools.h"

// The names in brackets are the ones CreateParticlesWorkspace passes to RegisterWindow, so the two
// must change together.
const char* const kParticlesWorkspaceLayout = "180:[particles],300:[emitter,settings,settings2],<center}}";

// Defined here because the header only forward-declares TCallbackLink, and destroying its
// unique_ptr needs the complete type.
ParticlePage::~ParticlePage() = default;

namespace {

std::string Icon(const char* name) { return SkinImagePath() + name + (UiScale() == 1.0f ? ".png" : ".svg"); }

int32_t AddTool(Toolbar& bar, ToolbarType kind, const char* icon, const char* tip) {
    const std::string path = Icon(icon);
    return bar.AddTool(kind, path, path, tr(tip), 1, false);
}

wxString ContainerName(const TTesObjRef& container) {
    return container.IsEmpty() ? wxString(L"preview") : container.GetName().ToWx();
}

TObjectVector SubSystems(const TTesObjRef& container) {
    TObjectVector subs;
    if (!container.IsEmpty()) container.GetLinks(xn::ParticleContainerSubParticles, 1, subs);
    return subs;
}

// Builds the sub-systems linked from the selected container and hands them to the parent node.
// Only one level is followed: links inside a sub-container are not read. A sub-container whose
// text is refused is left out, and the others are still added.
void AdoptChildren(ParticlePage& page) {
    if (page.system == nullptr) return;
    lua_State* state = EngineLuaState();
    for (const TTesObjRef& sub : SubSystems(page.selected)) {
        auto child = BuildParticleSystem(state, sub.GetString(xn::ParticleContainerSettings).c_str(), ContainerName(sub));
        if (child) page.system->children.push_back(std::move(child));
    }
}

// The text as the page's system; a refused text keeps the one it had.
bool LoadText(ParticlePage& page, const std::string& text) {
    if (!LoadParticleSystem(EngineLuaState(), page.number, text, ContainerName(page.selected))) return false;
    // Taken before AdoptChildren uses Lua again: the load has replaced the page's global, so the
    // previous system may be collected and the old pointer must not be used.
    page.system = LastSetSystem();
    AdoptChildren(page);
    return true;
}

// The canvas shows the scene's picture and the objects tool its objects.
void ShowScene(ParticlePage& page, const TTesObjRef& scene) {
    page.canvas->Selection().Select(scene);
    page.canvas->SetObject(scene);
    if (page.objectsTool != nullptr) page.objectsTool->SetObject(scene, -1);
}

// Only the author's choice is written; a load merely shows the scene, or
// the chooser's own when the container names none.
void ShowPreviewScene(ParticlePage& page, const TTesObjRef& scene) {
    // An empty link skips the search, and a scene that is not in the list ends it without a match;
    // in both cases the chooser keeps its selection.
    for (int32_t i = 0; i < page.scenes->GetCount() && !scene.IsEmpty(); ++i) {
        if (ObjectOfItem(*page.scenes, i).GetRef() != scene.GetRef()) continue;
        page.scenes->SetSelection(i);
        break;
    }
    const int32_t shown = page.scenes->GetSelection();
    if (shown >= 0) ShowScene(page, ObjectOfItem(*page.scenes, shown));
}

void OnSceneChosen(ParticlePage& page) {
    const int32_t index = page.scenes->GetSelection();
    if (index < 0) return;
    const TTesObjRef scene = ObjectOfItem(*page.scenes, index);
    ShowScene(page, scene);
    if (page.selected.IsEmpty() || page.selected.GetLink(xn::ParticleContainerPreviewScene).GetRef() == scene.GetRef())
        return;
    page.selected.SetLink(xn::ParticleContainerPreviewScene, scene, true);
    PostFieldChange(page.selected, xn::ParticleContainerPreviewScene);
}

void ReloadOnDataChange(ParticlePage& page) {
    // The page's own save raises the same notification; reloading on it would replace the system
    // while its controls are being edited.
    if (page.saving) return;
    // Iterates over a copy, so a handler that adds or removes handlers cannot invalidate the loop.
    const auto handlers = page.list->GetListCtrl()->onItemSelected;
    for (const auto& handler : handlers) handler(0);
}

// Creates the toolbar, canvas and scene chooser and stores them in the page, so it has to run
// before InstallCanvasTools and AttachToolbar, which dereference them.
Container* MakeCentre(const std::shared_ptr<ParticlePage>& page) {
    auto* centre = new Container("");
    auto* sizer = new AlignSizer(1);
    centre->SetSizer(sizer);
    auto* bar = new Toolbar(false, "toolbar");
    bar->SetMinSize(kUnsetSize, 30);
    page->toolbar = bar;
    page->canvas = new TToolBox();
    bar->AddControl(new EmptySpace(10000, 10), 0, 999);
    page->scenes = new TesObjComboBox();
    TTesObjFilter filter;
    if (GetTessarline() != nullptr && filter.Parse(GetTessarline(), "\\eScenes"))
        page->scenes->SetObjFilter(&filter, 1, TTesObjRef(), false, false, false, "");
    bar->AddControl(page->scenes, 0, -1);
    // The toggle and the three zoom buttons must be added in this order, since ParticleToolId
    // numbers them 0 to 3 and AttachToolbar looks up its handlers by those numbers.
    bar->ShowPressedLook(AddTool(*bar, kToolToggle, "toolbar/play16", "GraphToolPlayAnimations"));
    bar->AddControl(new EventLabelCtrl(*page->canvas, "CursorPositionChanged"), 1, -1);
    AddTool(*bar, kToolButton, "toolbar/zoomin", "ZoomInButton");
    AddTool(*bar, kToolButton, "toolbar/zoomoriginal", "ZoomOriginalButton");
    AddTool(*bar, kToolButton, "toolbar/zoomout", "ZoomOutButton");
    bar->AddControl(new EventLabelCtrl(*page->canvas, "ZoomChanged"), 1, -1);
    bar->EnableLayout();
    sizer->Add(bar, 0, 0);
    sizer->Add(page->canvas, 1, 0);
    // The state lives as long as the page.
    DeletionComponent::AddTo(*sizer, [page] {});
    return centre;
}

void InstallCanvasTools(const std::shared_ptr<ParticlePage>& page) {
    TToolBox& canvas = *page->canvas;
    page->objectsTool = InstallSceneObjectsTool(canvas, nullptr);
    auto* tool = new TCallbackTool(&canvas);
    ParticlePage* raw = page.get();
    // Shared pointers because std::function needs a copyable closure and the strip cannot be
    // copied; both objects must also persist from one frame to the next.
    auto strip = std::make_shared<ParticleStatisticsStrip>();
    auto area = std::make_shared<ParticlePreviewArea>();
    tool->paint = [raw, strip, area](IPaintBox* box) { DrawParticlePreview(box, raw->system, *strip, *area); };
    tool->onChanged = &page->save;
    tool->onRefresh = &page->refreshPage;
    // The address of the page's pointer, not its value, so the tool sees the new system after each
    // load.
    tool->system = &page->system;
    tool->SetPersistent(true);
    canvas.AddTool(tool, true, false);
    page->tool = tool;
}

void AttachToolbar(const std::shared_ptr<ParticlePage>& page) {
    ParticlePage* raw = page.get();
    Toolbar& bar = *page->toolbar;
    bar.Handlers(kParticlePlay).push_back([raw] {
        if (raw->objectsTool == nullptr) return;
        raw->objectsTool->SetParameter(L"PlayAnimations", raw->toolbar->IsToolChecked(kParticlePlay) ? L"true" : L"false");
    });
    // Follows the ids from kParticleZoomIn on: id 1 passes 1 to Zoom, id 2 passes 0 and id 3
    // passes -1.
    const int32_t steps[] = {1, 0, -1};
    for (int32_t i = 0; i < 3; ++i)
        bar.Handlers(kParticleZoomIn + i).push_back([raw, step = steps[i]] { raw->canvas->Zoom(step); });
    page->scenes->selectionHandlers.push_back([raw](int32_t) { OnSceneChosen(*raw); });
}

// The page lists containers only: a hit anywhere inside one selects the
// container that holds it.
void RevealSearchResult(TesObjListCtrl& list, const std::vector<TTesObjRef>& found) {
    const TTesObjRef* owner = OutermostFound(found);
    if (owner != nullptr && owner->GetRef().tableIndex == eParticleContainers) list.SelectObject(*owner);
}

void AttachList(const std::shared_ptr<ParticlePage>& page, ShowObjectsFunction& search) {
    ParticlePage* raw = page.get();
    TesObjListCtrl* list = page->list->GetListCtrl();
    list->onItemSelected.push_back([raw](int64_t) { LoadSelectedContainer(*raw); });
    list->onObjectSelected.push_back(
        [](const TTesObjRef& object) { RecordChosenObject(kParticlesWorkspace, eParticleContainers, object); });
    search = [list](const std::vector<TTesObjRef>& found, const SearchInfo*, const std::string&) {
        RevealSearchResult(*list, found);
    };
}

} // namespace

void LoadSelectedContainer(ParticlePage& page) {
    // Without a selection the rest is skipped. Otherwise page.selected is filled before LoadText,
    // which takes the logged name and the sub-systems from it.
    if (!page.list->GetListCtrl()->GetSelectedObject(page.selected)) return;
    ShowPreviewScene(page, page.selected.GetLink(xn::ParticleContainerPreviewScene));
    page.controls.subSystems->SetLinks(SubSystems(page.selected));
    // A container without settings shows the default system; looking at it
    // writes nothing, its first edit stores the whole system.
    const std::string stored = page.selected.GetString(xn::ParticleContainerSettings).c_str();
    if (LoadText(page, stored.empty() ? kParticleContainerDefault : stored)) page.rebuild();
    page.dataLink->link->SetObject(page.selected, -1);
}

// Writes the live system to text and loads that text again, so an edited system starts over as a
// new node with its sub-systems attached. If the text is refused, the old system stays and the
// controls still show its values. Nothing is stored here.
void RebuildPreview(ParticlePage& page) {
    if (page.system == nullptr) return;
    LoadText(page, ParticleSystemText(*page.system));
    ShowSystemValues(page);
    if (page.refreshPage) page.refreshPage();
}

namespace {

// Whether the stored text makes the system that writes as the text: the
// author's own form of the same settings too.
bool StoredAs(const ParticlePage& page, const std::string& text) {
    const std::string stored = page.selected.GetString(xn::ParticleContainerSettings).c_str();
    if (stored == text) return true;
    if (stored.empty()) return false;
    // A scratch system that never goes through setSystem, so the page's system and LastSetSystem
    // stay as they are. A stored "maximum = 70000" thus equals the writer's own spelling of that
    // value. A stored text that cannot be built counts as different, so the save overwrites it.
    const std::unique_ptr<ParticleNode> same =
        BuildParticleSystem(EngineLuaState(), stored, ContainerName(page.selected));
    return same != nullptr && ParticleSystemText(*same) == text;
}

} // namespace

void SaveParticleSettings(ParticlePage& page) {
    if (page.system == nullptr || page.selected.IsEmpty()) return;
    // Storing the settings the container holds already is no new undo step.
    if (StoredAs(page, ParticleSystemText(*page.system))) return;
    const TEditCommand command = ParticleStoreCommand(*page.system, page.selected);
    page.saving = true;
    command.Run();
    // Delivers the pending notifications while saving is still set, so ReloadOnDataChange ignores
    // this change; delivered after the reset, they would reload the container.
    DispatchLinkEvents();
    page.saving = false;
}

void SwitchEmitterType(ParticlePage& page, int32_t index) {
    if (page.system == nullptr) return;
    if (!LoadText(page, SwitchEmitterTypeText(ParticleSystemText(*page.system), index))) return;
    page.rebuild();
    page.save(0);
}

DockManager* CreateParticlesWorkspace(ShowObjectsFunction& search, std::shared_ptr<ParticlePage>* out) {
    auto page = std::make_shared<ParticlePage>();
    ParticlePage* raw = page.get();
    page->dataLink = std::make_unique<TCallbackLink>();
    page->number = NextParticlePageNumber();
    if (lua_State* state = EngineLuaState()) {
        RegisterSetSystem(state);
        // The start-up system sets up the page's global; the page shows none
        // of it: until a container is chosen there is no system to show.
        LoadParticleSystem(state, page->number, kParticleStartupDefault, L"preview");
    }
    // The page owns these functions, so they capture the raw pointer; a shared one would make the
    // page keep itself alive.
    page->refreshPage = [raw] { RefreshEmitterPage(*raw); };
    page->rebuild = [raw] { RebuildPreview(*raw); };
    page->save = [raw](int32_t) { SaveParticleSettings(*raw); };
    page->manager = new DockManager;
    page->manager->SetContent(MakeCentre(page));
    BuildParticlePages(page);
    InstallCanvasTools(page);
    AttachToolbar(page);
    page->list = GameObjectList("\\eGame\\VGameParticleContainerLinks\\eParticleContainers");
    AttachList(page, search);
    page->dataLink->callback = [raw](Event*) { ReloadOnDataChange(*raw); };
    page->manager->RegisterWindow("particles", tr("#Particles"), page->list);
    page->manager->RegisterWindow("emitter", tr("#ParticleEmitter"), page->emitterPage);
    page->manager->RegisterWindow("settings", tr("#ParticleEmission"), new ScrollPane(page->emissionPage));
    page->manager->RegisterWindow("settings2", tr("#Particle"), new ScrollPane(page->particlePage));
    KeepPageLayout(*page->manager, kParticlesWorkspace, kParticlesWorkspaceLayout, false);
    // The caller's copy extends the life of the page's state, but not that of the widgets its raw
    // pointers refer to.
    if (out != nullptr) *out = page;
    return page->manager;
}
