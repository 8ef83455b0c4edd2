/*
 * Supplies display names for list entries and completes newly added actions, way systems, items
 * and audio objects. Creation, deletion and most values go through edit commands, with a command
 * group around edits that belong together. The text part of an action and the name and type of an
 * audio object are written directly to the object just created. Where a later step needs the
 * created object, an empty result ends the work or skips that step.
 */
#include "commands/TreeListActions.h"

#include "commands/CommandGroup.h"
#include "commands/GeneratedNames.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TextLookup.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/ActionLabels.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDefinitionNode.h"

namespace {

// Busses and containers are created in the same table; the type set afterwards tells them apart.
TTesObjRef CreateAudioObject(int32_t field, const TTesObjRef& object) {
    return TEditCommand::CreateObject(eAudioBusses, object, field).RunForObject();
}

void NameAndType(TTesObjRef created, const wchar_t* name, int32_t type) {
    if (created.IsEmpty()) return;
    created.SetName(TUtf8String::FromWx(wxString(name)));
    created.SetInt(xn::AudioBusType, type, kSetChanged);
}

// Types without a case of their own, such as 1 or 4, also get "Sync".
const wchar_t* ContainerName(int32_t type) {
    switch (type) {
    case 3: return L"Sound";
    case 0: return L"Mix";
    case 2: return L"Random";
    case 5: return L"Switch";
    case 7: return L"Generator";
    default: return L"Sync";
    }
}

constexpr int32_t kNamedExecutionType = 5;
constexpr int32_t kTextCommand = 23;
constexpr int32_t kActionAreasTable = 32;

wxString Tr(const char* key) { return wxString::FromStdString(tr(key)); }

} // namespace

// Only execution type 5 shows the action's own name; for the others a label is built from the
// action.
wxString ObjectDisplayName(const TTesObjRef& action) {
    if (action.IsEmpty()) return wxString();
    if (action.GetInt(xn::ActionExecutionType) == kNamedExecutionType) return action.GetName().ToWx();
    return BuildActionLabel(action);
}

wxString TextDisplayName(const TTesObjRef& text) {
    if (text.IsEmpty()) return wxString();
    return ObjectDisplayText(text.Get());
}

void OnActionAdded(const TTesObjRef& action) {
    if (action.IsEmpty()) return;
    TDefinitionNode* structure = FindActionStructure(action);
    const TDefinitionAttribute* preset =
        structure != nullptr ? structure->FindAttribute("defaultExecutionType") : nullptr;
    // Without a structure, or with a preset that is not an integer, the type is set to -1.
    const int32_t executionType = preset != nullptr && preset->kind == TDefinitionAttribute::kInt ? preset->intValue : -1;
    TEditCommand::SetValue(action, xn::ActionExecutionType, TCommandValue::Int(executionType)).Run();
    TTessarline* data = GetTessarline();
    if (EditorSettings().AutoCreateTextActionPart && data != nullptr) {
        // Written directly: undoing the action's creation takes the part with it.
        TTesObjRef part = data->CreateObject(eActionParts, action, xn::ActionActionParts, true);
        if (!part.IsEmpty()) {
            part.SetInt(xn::ActionPartCommand, kTextCommand, kSetQuiet);
            part.SetLink(xn::ActionPartAltLink, data->GetGameObject().GetLink(xn::GameFirstCharacter), false);
        }
    }
    // Runs last, when the execution type and any text part are already in place for the label.
    RenameActionByLabel(action, structure);
}

void OnAddWaySystem(const TTesObjRef& scene, int32_t tableIndex) {
    if (scene.IsEmpty()) return;
    if (tableIndex == kActionAreasTable) {
        TEditCommand::CreateObject(eActionAreas, scene, xn::SceneActionAreas).Run();
        return;
    }
    // A scene that already has a way system only gets another one; its current way system stays as
    // it is.
    if (scene.GetListCount(xn::SceneWaySystems) != 0) {
        TEditCommand::CreateObject(eWaySystems, scene, xn::SceneWaySystems).Run();
        return;
    }
    const wxString where = Tr("Scene") + L" \"" + scene.GetName().ToWx() + L"\"";
    // The first way system also becomes the scene's current one. The group lives until the
    // function returns and so spans both commands.
    CommandGroup group(
        wxString::Format(Tr("CmdCreateObject%s%s").wc_str(), Tr("WaySystem").wc_str(), where.wc_str()));
    const TTesObjRef system =
        TEditCommand::CreateObject(eWaySystems, scene, xn::SceneWaySystems).RunForObject();
    if (system.IsEmpty()) return;
    TEditCommand::SetValue(scene, xn::SceneCurrentWaySystem, TCommandValue::Link(system)).Run();
}

void OnItemAdded(const TTesObjRef& item) {
    CommandGroup group(Tr("CmdItemAdded"));
    const TTesObjRef animation =
        TEditCommand::CreateObject(eAnimations, item, xn::ObjectAnimations).RunForObject();
    // The new animation is linked as the item's current one only if it was really created.
    if (!animation.IsEmpty())
        TEditCommand::SetValue(item, xn::ObjectAnimation, TCommandValue::Link(animation)).Run();
}

void AddAudioBusOfType(int32_t linkField, const TTesObjRef& object, int32_t type) {
    // Any field other than the game's mix links is treated as the links of a bus, so the object is
    // added below that bus.
    const TTesObjRef created = CreateAudioObject(
        linkField == xn::GameAudioMixLinks ? xn::GameAudioMixLinks : xn::AudioBusLinks, object);
    NameAndType(created, type == 1 ? L"Mixer" : L"Effect", type);
}

void AddAudioContainerOfType(int32_t linkField, const TTesObjRef& object, int32_t type) {
    const TTesObjRef created = CreateAudioObject(
        linkField == xn::GameAudioContainerLinks ? xn::GameAudioContainerLinks : xn::AudioBusLinks, object);
    NameAndType(created, ContainerName(type), type);
}

void OnDeleteAudioBus(const TTesObjRef& object) {
    TEditCommand::DeleteObject(object).Run();
}
