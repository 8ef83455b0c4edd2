#include "workspaces/SceneObjectDrop.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TSprite.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/SchemaQueries.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "lua/TScriptValue.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"

namespace {

wxString IdText(const TTesObjRef& object) { return wxString::FromStdString(FormatIdPairUtf8(object.GetRef())); }

wxString ClassName(int32_t table) {
    TTessarline* data = GetTessarline();
    return data != nullptr ? wxString::FromStdString(data->GetClassNameE(table, true)) : wxString();
}

wxString CreateCommand(int32_t table, const TTesObjRef& owner, int32_t field) {
    return wxString::Format(L"createObject(%s,'%s',V%s)", ClassName(table).wc_str(), IdText(owner).wc_str(),
                            GetFieldName(field).wc_str());
}

TTesObjRef Create(const wxString& command, const wxString& caption) {
    TScriptValue* result = nullptr;
    if (!ExecuteCommandString(command, &result, kMarkGroupStart, caption)) return TTesObjRef();
    return result != nullptr ? result->GetObject() : TTesObjRef();
}

// "Objects "door"" in the sprite caption.
wxString SpriteCaption(const TTesObjRef& object) {
    TTessarline* data = GetTessarline();
    const wxString table = data != nullptr ? data->GetTableNameWx(object.GetRef().tableIndex) : wxString();
    const wxString objectText = wxString::FromStdString(tr(table.ToUtf8())) + L" \"" +
                                wxString::FromStdString(object.GetName().c_str()) + L"\"";
    const std::string fieldKey = tr("#V") + GetFieldName(xn::ObjectSprite).ToUtf8();
    const wxString field = wxString::FromStdString(tr(fieldKey));
    return wxString::Format(wxString::FromStdString(tr("CmdSetSprite%s%s")).wc_str(), field.wc_str(), objectText.wc_str());
}

// The creation shows its own caption in the undo list.
void CaptionOpenedGroup() {
    TCommandQueue* queue = CommandQueue();
    TCommand* created = queue != nullptr ? queue->CommandAt(size_t(queue->CurrentIndex())) : nullptr;
    if (created != nullptr) created->SetCallerCaption(created->CommandCaption());
}

// The name goes through the queue, so that redo brings it back.
bool Rename(const TTesObjRef& object, const wxString& name) {
    return ExecuteCommandString(L"setName('" + IdText(object) + L"'," + QuoteLuaString(name) + L")", nullptr,
                                kMarkGroupEnd, wxString());
}

} // namespace

TTesObjRef CreateObjectFromDroppedFile(const TTesObjRef& scene, const wxString& droppedPath) {
    wxString relative = droppedPath;
    NormalizePath(relative);
    wxFileName::MakeRelativeToCwd(relative);
    if (!CheckProjectRelativePath(relative) || scene.IsEmpty()) return TTesObjRef();
    const TTesObjRef object = Create(CreateCommand(eObjects, scene, xn::SceneObjects), wxString());
    if (object.IsEmpty()) {
        CloseCommandGroup();
        return TTesObjRef();
    }
    CaptionOpenedGroup();
    if (!Rename(object, wxFileName::GetNameOnly(relative))) CloseCommandGroup();
    TSprite sprite;
    sprite.SetPath(TUtf8String::FromCStr(relative.ToUtf8().c_str()));
    sprite.SetPosition(wxPoint(0, 0));
    const TTesObjRef record = Create(CreateCommand(eSprites, object, xn::ObjectSprite), SpriteCaption(object));
    if (record.IsEmpty()) {
        CloseCommandGroup();
        return object;
    }
    const wxString picture = wxString::Format(L"setValue(V%s,%s,'%s')", GetFieldName(xn::SpriteSprite).wc_str(),
                                              SpriteToString(sprite).wc_str(), IdText(record).wc_str());
    if (!ExecuteCommandString(picture, nullptr, kMarkGroupEnd, wxString())) CloseCommandGroup();
    return object;
}
