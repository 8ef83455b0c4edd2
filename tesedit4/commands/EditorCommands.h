// The editor's data-structure commands: their set-up as Lua globals over the
// data root, the selected object that commands without an object argument
// work on, and what every command shares (resolving its target, naming an
// object in its caption, choosing a parent's field).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/store/TObjectId.h"
#include "platform/TUtf8String.h"

class TTesObjRef;
class TTessarline;
class wxString;

// The command layer over the root, then the commands.
void InitEditorCommands(TTessarline* root);
// Discards the queued commands (their OnDiscard first), then the rest.
void ShutdownEditorCommands();
void RegisterDataStructCommands();

// (-1,-1) when none.
TObjectId& SelectedObject();

// A negative object id or table index -1 gives the game object; any other
// id its object, or false and an empty handle.
bool ResolveCommandObject(const TObjectId& id, TTesObjRef& out);
// The same, but a negative object id means the game object only when allowed.
bool ResolveLinkedObject(const TObjectId& id, TTesObjRef& out, bool emptyMeansGame);
// The object as captions name it: the game by its table, a sprite by its
// owner, a text language by its text's owner, a way point by the owner of
// its way system, any other object by its table and name.
wxString ObjectCaption(const TTesObjRef& object);
// ObjectCaption of the object; "<invalid object>" when it is not found.
wxString ObjectIdCaption(const TObjectId& id);
// What ObjectCaption says of an object, taken apart from its text: taken
// when a command runs, it names the object as it was then (it may be renamed
// or deleted before the caption is asked for), and the text is made only
// when it is.
struct TCaptionObject {
    enum TForm : int32_t { kInvalid, kTable, kNamed, kWayPoint };
    TForm form = kInvalid;
    // The singular name of the table that names the object, untranslated.
    std::string table;
    TUtf8String name;
};
TCaptionObject CaptionObjectOf(const TTesObjRef& object);
// Of the object of the id; kInvalid when it is not found.
TCaptionObject CaptionObjectOf(const TObjectId& id);
wxString CaptionText(const TCaptionObject& object);
// The first field of the table whose links lead to the target table.
bool FindFieldLinkingTo(int32_t tableIndex, int32_t targetTable, int32_t& fieldId);

// The translation of a user-interface text; the key itself until the
// editor's language file is loaded.
using TTranslator = std::function<wxString(const wxString& key)>;
void SetTranslator(TTranslator translator);
wxString tr(const wxString& key);
// The field as captions name it: the translation of "#V<field name>".
wxString FieldCaption(int32_t field);
// A change of a value as the undo list names it, "Set <field> of
// <object>": the field as a caption or a view names it, and the object's
// caption text.
wxString SetValueCaption(const wxString& fieldText, const wxString& objectText);
// The caption format of a key: its translation when that has the same
// conversions as the key, else the key itself (a translation is outside
// text and must not decide what the format reads).
wxString CaptionFormat(const wxString& key);
