#include "commands/TreeListActions.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/EditorTranslation.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "lua/TScriptValue.h"

namespace {

wxString IdText(const TTesObjRef& object) { return FormatIdPair(object.GetRef()); }

// The object the command created; empty when it failed.
TTesObjRef RunCreate(const wxString& command) {
    TScriptValue* result = nullptr;
    if (!ExecuteCommandString(command, &result, 0, wxString()) || !result) return TTesObjRef();
    return result->GetObject();
}

TTesObjRef CreateAudioObject(const wchar_t* field, const TTesObjRef& object) {
    return RunCreate(wxString::Format(L"createObject(eAudioBusses,'%s',V%s)", IdText(object).wc_str(), field));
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

} // namespace

void OnItemAdded(const TTesObjRef& item) {
    const TTesObjRef animation =
        RunCreate(wxString::Format(L"createObject(eAnimations,'%s',VObjectAnimations)", IdText(item).wc_str()));
    if (!animation.IsEmpty())
        ExecuteCommandString(wxString::Format(L"setValue(VObjectAnimation,'%s','%s')", IdText(animation).wc_str(),
                                              IdText(item).wc_str()),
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
    ExecuteCommandString(wxString::Format(L"deleteObject('%s')", IdText(object).wc_str()), nullptr, 0, wxString());
}
