#include "audioeditor/AudioTreeDrops.h"

#include "audioeditor/AudioWorkspace.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorStartup.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "lua/TScriptValue.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "objectlists/TesObjTreeLink.h"
#include "platform/wxFileName.h"
#include "sound/bus/AudioBus.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/BusBuilder.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kSoundKind = 3;

TesObjTreeItemData* Data(TesObjTreeCtrl& tree, TreeItem* item) {
    return item != nullptr ? tree.DataOf(item) : nullptr;
}

int32_t PlacedBy(TesObjTreeItemData* data) { return data != nullptr && data->link != nullptr ? data->link->field : -1; }

// The field in which the target's item lists its children: a bus's item
// follows its own list; the game object holds each hierarchy in a field of
// its own, the dragged object's.
int32_t ChildField(TesObjTreeItemData& target, const TTesObjRef& dragged) {
    if (target.object.GetRef().tableIndex < 0) return AudioHierarchyField(dragged, dragged.GetParentField());
    const int32_t field = PlacedBy(&target);
    return field >= 0 ? field : int32_t(xn::AudioBusLinks);
}

int32_t IndexAmong(TreeItem* parent, TreeItem* item) {
    if (parent == nullptr) return -1;
    const auto found = std::find(parent->children.begin(), parent->children.end(), item);
    return found != parent->children.end() ? int32_t(found - parent->children.begin()) : -1;
}

const wxString& Id(const TTesObjRef& object) { return ObjectIdText(object); }

wxString Move(const TTesObjRef& moved, const TTesObjRef& parent, int32_t field) {
    return wxString::Format(L"moveObject('%s','%s',%d)", Id(moved).wc_str(), Id(parent).wc_str(), field);
}

wxString MoveBefore(const TTesObjRef& moved, const TTesObjRef& parent, int32_t field, const TTesObjRef& before) {
    const wxString next = before.IsEmpty() ? wxString() : Id(before);
    return wxString::Format(L"moveObject('%s','%s',%d,'%s')", Id(moved).wc_str(), Id(parent).wc_str(), field,
                            next.wc_str());
}

wxString Reorder(const TTesObjRef& moved, int32_t by) {
    const wchar_t* direction = by > 0 ? L"up" : L"down";
    return wxString::Format(L"changeOrder('%s','%s',{flags=1,amount=%d})", direction, Id(moved).wc_str(),
                            by > 0 ? by : -by);
}

TTesObjRef FirstLinked(const TTesObjRef& parent, int32_t field) {
    TObjectVector linked;
    parent.GetLinkedObjects(field, linked);
    return linked.empty() ? TTesObjRef() : linked.front();
}

} // namespace

wxString BusTreeDropCommand(TesObjTreeCtrl& tree, TreeItem* target, TreeItem* dragged, bool insert) {
    if (!tree.canDrop || !tree.canDrop(target, dragged, insert)) return wxString();
    TesObjTreeItemData* over = Data(tree, target);
    TesObjTreeItemData* moved = Data(tree, dragged);
    if (over == nullptr || moved == nullptr) return wxString();
    const TTesObjRef& t = over->object;
    const TTesObjRef& d = moved->object;
    const bool siblings = d.GetParent() == t.GetParent() && d.GetParentField() == t.GetParentField();
    if (siblings && insert) {
        const int32_t to = IndexAmong(dragged->parent, target);
        const int32_t from = IndexAmong(dragged->parent, dragged);
        return Reorder(d, from - to);
    }
    if (!insert) return Move(d, t, ChildField(*over, d));
    if (d.GetParent() == t) {
        const int32_t from = IndexAmong(dragged->parent, dragged);
        return from > 0 ? Reorder(d, from) : Reorder(d, 0);
    }
    if (t.GetRef().tableIndex < 0 || (!target->children.empty() && target->expanded)) {
        const int32_t field = ChildField(*over, d);
        return MoveBefore(d, t, field, FirstLinked(t, field));
    }
    TesObjTreeItemData* parent = Data(tree, target->parent);
    if (parent == nullptr) return wxString();
    return MoveBefore(d, parent->object, t.GetParentField(), t);
}

void OnBusTreeDrop(TesObjTreeCtrl& tree, TreeItem* target, TreeItem* dragged, bool insert) {
    const wxString command = BusTreeDropCommand(tree, target, dragged, insert);
    if (!command.IsEmpty()) ExecuteCommandString(command, nullptr, 0, wxString());
}

TTesObjRef CreateSoundFromFile(const TTesObjRef& parent, const wxString& path) {
    wxString relative = path;
    NormalizePath(relative);
    wxFileName::MakeRelativeToCwd(relative);
    if (!CheckProjectRelativePath(relative)) return TTesObjRef();
    const wchar_t* field = parent.GetRef().tableIndex < 0 ? L"VGameAudioContainerLinks" : L"VAudioBusLinks";
    TScriptValue* result = nullptr;
    const wxString command =
        wxString::Format(L"createObject(eAudioBusses,'%s',%s)", Id(parent).wc_str(), field);
    if (!ExecuteCommandString(command, &result, 0, wxString()) || result == nullptr) return TTesObjRef();
    TTesObjRef sound = result->GetObject();
    if (sound.IsEmpty()) return TTesObjRef();
    // A new container's defaults go straight into it, as its template does.
    sound.SetInt(xn::AudioBusType, kSoundKind, 0);
    std::unique_ptr<soundengine::AudioBus> live = soundengine::CreateDefaultBus(sound);
    if (auto* source = dynamic_cast<soundengine::AudioSourceBus*>(live.get())) {
        source->path = relative.ToUtf8();
        std::string settings;
        std::vector<TObjectId> ids;
        if (soundengine::SerializeBusSettings(*source, settings, ids))
            sound.SetStringUtf8(xn::AudioBusSettings, TUtf8String::FromCStr(settings.c_str()), 0);
    }
    sound.SetName(TUtf8String::FromCStr(wxFileName::GetNameOnly(relative).ToUtf8().c_str()));
    return sound;
}
