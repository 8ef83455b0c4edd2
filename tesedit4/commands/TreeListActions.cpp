#include "commands/TreeListActions.h"

#include "commands/GeneratedNames.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TextLookup.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/ActionLabels.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDefinitionNode.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "lua/TScriptValue.h"

namespace {

wxString TreeIdText(const TTesObjRef& object) { return FormatIdPair(object.GetRef()); }

// The object the command created; empty when it failed.
TTesObjRef RunCreate(const wxString& command) {
    TScriptValue* result = nullptr;
    if (!ExecuteCommandString(command, &result, 0, wxString()) || !result) return TTesObjRef();
    return result->GetObject();
}

TTesObjRef CreateAudioObject(const wchar_t* field, const TTesObjRef& object) {
    return RunCreate(wxString::Format(L"createObject(eAudioBusses,'%s',V%s)", TreeIdText(object).wc_str(), field));
}

void NameAndType(TTesObjRef created, const wchar_t* name, int32_t type) {
    if (created.IsEmpty()) return;
    created.SetName(TUtf8String::FromWx(wxString(name)));
    created.SetInt(xn::AudioBusType, type, 1);
}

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

void RunPlain(const wxString& command) { ExecuteCommandString(command, nullptr, 0, wxString()); }

} // namespace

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
    const int32_t executionType = preset != nullptr && preset->kind == TDefinitionAttribute::kInt ? preset->intValue : -1;
    RunPlain(wxString::Format(L"setValue(VActionExecutionType,%d,'%s')", executionType, TreeIdText(action).wc_str()));
    TTessarline* data = GetTessarline();
    if (EditorSettings().AutoCreateTextActionPart && data != nullptr) {
        // Written directly: undoing the action's creation takes the part with it.
        TTesObjRef part = data->CreateObject(eActionParts, action, xn::ActionActionParts, true);
        if (!part.IsEmpty()) {
            part.SetInt(xn::ActionPartCommand, kTextCommand, 2);
            part.SetLink(xn::ActionPartAltLink, data->GetGameObject().GetLink(xn::GameFirstCharacter), false);
        }
    }
    RenameActionByLabel(action, structure);
}

void OnAddWaySystem(const TTesObjRef& scene, int32_t tableIndex) {
    if (scene.IsEmpty()) return;
    if (tableIndex == kActionAreasTable) {
        RunPlain(wxString::Format(L"createObject(eActionAreas,'%s',VSceneActionAreas)", TreeIdText(scene).wc_str()));
        return;
    }
    const bool first = scene.GetListCount(xn::SceneWaySystems) == 0;
    TScriptValue* result = nullptr;
    const bool created =
        ExecuteCommandString(wxString::Format(L"createObject(eWaySystems,'%s',VSceneWaySystems)", TreeIdText(scene).wc_str()),
                             &result, first ? 1 : 0, wxString()) &&
        result != nullptr;
    if (!first) return;
    const TTesObjRef system = created ? result->GetObject() : TTesObjRef();
    if (system.IsEmpty()) return;
    const wxString where = Tr("Scene") + L" \"" + scene.GetName().ToWx() + L"\"";
    const wxString caption = wxString::Format(Tr("CmdCreateObject%s%s").wc_str(), Tr("WaySystem").wc_str(), where.wc_str());
    ExecuteCommandString(wxString::Format(L"setValue(VSceneCurrentWaySystem,'%s','%s')", TreeIdText(system).wc_str(),
                                          TreeIdText(scene).wc_str()),
                         nullptr, 2, caption);
}

void OnItemAdded(const TTesObjRef& item) {
    const TTesObjRef animation =
        RunCreate(wxString::Format(L"createObject(eAnimations,'%s',VObjectAnimations)", TreeIdText(item).wc_str()));
    if (!animation.IsEmpty())
        ExecuteCommandString(wxString::Format(L"setValue(VObjectAnimation,'%s','%s')", TreeIdText(animation).wc_str(),
                                              TreeIdText(item).wc_str()),
                             nullptr, 0, wxString());
    TCommandQueue* queue = CommandQueue();
    if (TCommand* start = queue ? queue->FindOpenGroup() : nullptr)
        start->SetCallerCaption(wxString::FromStdString(tr("CmdItemAdded")));
}

void AddAudioBusOfType(int32_t linkField, const TTesObjRef& object, int32_t type) {
    const TTesObjRef created =
        CreateAudioObject(linkField == xn::GameAudioMixLinks ? L"GameAudioMixLinks" : L"AudioBusLinks", object);
    NameAndType(created, type == 1 ? L"Mixer" : L"Effect", type);
}

void AddAudioContainerOfType(int32_t linkField, const TTesObjRef& object, int32_t type) {
    const TTesObjRef created = CreateAudioObject(
        linkField == xn::GameAudioContainerLinks ? L"GameAudioContainerLinks" : L"AudioBusLinks", object);
    NameAndType(created, ContainerName(type), type);
}

void OnDeleteAudioBus(const TTesObjRef& object) {
    ExecuteCommandString(wxString::Format(L"deleteObject('%s')", TreeIdText(object).wc_str()), nullptr, 0, wxString());
}
