#include "workspaces/SceneObjectDrop.h"
#include "commands/EditCommand.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TSprite.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/SchemaQueries.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "lua/TScriptValue.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"

namespace {

TTesObjRef Create(int32_t table, const TTesObjRef& owner, int32_t field, const wxString& caption) {
    return TEditCommand::CreateObject(table, owner, field).RunForObject(kMarkGroupStart, caption);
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
    return TEditCommand::SetName(object, name).Run(kMarkGroupEnd);
}

} // namespace

TTesObjRef CreateObjectFromDroppedFile(const TTesObjRef& scene, const wxString& droppedPath) {
    wxString relative = droppedPath;
    NormalizePath(relative);
    wxFileName::MakeRelativeToCwd(relative);
    if (!CheckProjectRelativePath(relative) || scene.IsEmpty()) return TTesObjRef();
    const TTesObjRef object = Create(eObjects, scene, xn::SceneObjects, wxString());
    if (object.IsEmpty()) {
        CloseCommandGroup();
        return TTesObjRef();
    }
    CaptionOpenedGroup();
    if (!Rename(object, wxFileName::GetNameOnly(relative))) CloseCommandGroup();
    TSprite sprite;
    sprite.SetPath(TUtf8String::FromCStr(relative.ToUtf8().c_str()));
    sprite.SetPosition(wxPoint(0, 0));
    const TTesObjRef record = Create(eSprites, object, xn::ObjectSprite, SpriteCaption(object));
    if (record.IsEmpty()) {
        CloseCommandGroup();
        return object;
    }
    if (!TEditCommand::SetValue(record, xn::SpriteSprite, TCommandValue::Sprite(sprite)).Run(kMarkGroupEnd))
        CloseCommandGroup();
    return object;
}
