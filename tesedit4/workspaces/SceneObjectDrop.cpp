/*
 * Makes the dropped path relative to the project, checks it, then runs edit commands that create
 * the object and its sprite record. Each of the two helpers opens a CommandGroup that lasts until
 * it returns, which keeps their commands in separate groups. The sprite step needs the object from
 * the first step and is skipped if that came back empty.
 */
#include "workspaces/SceneObjectDrop.h"

#include "commands/CommandGroup.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TSprite.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/SchemaQueries.h"
#include "lua/ObjectReferences.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"

namespace {

// "Objects "door"" in the sprite caption.
wxString SpriteCaption(const TTesObjRef& object) {
    TTessarline* data = GetTessarline();
    const wxString table = data != nullptr ? data->GetTableNameWx(object.GetRef().tableIndex) : wxString();
    const wxString objectText = wxString::FromStdString(tr(table.ToUtf8())) + L" \"" +
                                wxString::FromStdString(object.GetName().c_str()) + L"\"";
    const std::string fieldKey = tr("#V") + GetFieldName(xn::ObjectSprite).ToUtf8();
    const wxString field = wxString::FromStdString(tr(fieldKey));
    // The translated text must keep two %s places, the field first and the object second.
    return wxString::Format(wxString::FromStdString(tr("CmdSetSprite%s%s")).wc_str(), field.wc_str(), objectText.wc_str());
}

// The new object and its name, one step that reads as the creation; the
// name goes through the queue, so that redo brings it back.
TTesObjRef CreateNamed(const TTesObjRef& scene, const wxString& name) {
    CommandGroup group(CommandGroup::kNamedAfterFirst);
    const TTesObjRef object = TEditCommand::CreateObject(eObjects, scene, xn::SceneObjects).RunForObject();
    // The object must exist before it can be named; after a failed creation the empty reference
    // goes back to the caller.
    if (!object.IsEmpty()) TEditCommand::SetName(object, name).Run();
    return object;
}

void AddSprite(const TTesObjRef& object, const wxString& relative) {
    CommandGroup group(SpriteCaption(object));
    const TTesObjRef record = TEditCommand::CreateObject(eSprites, object, xn::ObjectSprite).RunForObject();
    // If the record cannot be created, the new object stays, without a sprite.
    if (record.IsEmpty()) return;
    TSprite sprite;
    sprite.SetPath(TUtf8String::FromCStr(relative.ToUtf8().c_str()));
    sprite.SetPosition(wxPoint(0, 0));
    TEditCommand::SetValue(record, xn::SpriteSprite, TCommandValue::Sprite(sprite)).Run();
}

} // namespace

TTesObjRef CreateObjectFromDroppedFile(const TTesObjRef& scene, const wxString& droppedPath) {
    wxString relative = droppedPath;
    NormalizePath(relative);
    wxFileName::MakeRelativeToCwd(relative);
    // The path is tested before the scene, so an unusable file is refused even when no scene is
    // selected.
    if (!CheckProjectRelativePath(relative) || scene.IsEmpty()) return TTesObjRef();
    const TTesObjRef object = CreateNamed(scene, wxFileName::GetNameOnly(relative));
    if (object.IsEmpty()) return TTesObjRef();
    AddSprite(object, relative);
    return object;
}
