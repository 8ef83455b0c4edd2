/*
 * Edits a string field, or the text of one element in a record list, by inserting a piece or
 * removing a range of bytes. Run reads the script arguments into members; Execute and Undo work
 * from those alone and call Apply with opposite insert flags. Apply turns each stored "<br/>" into
 * a line break, lets Edit check and change the text, writes it back in stored form and posts a
 * change with the serial. A second command hands a translated label back to Lua.
 */
#include "commands/CmdTextUpdate.h"

#include <cstdlib>
#include <memory>

#include "commands/CommandSupport.h"
#include "commands/EditorCommands.h"
#include "commands/FieldValues.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "lua/CommandTable.h"
#include "lua/LuaState.h"
#include "lua/ScriptValueLua.h"
#include "lua/TCommandQueue.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

// Counts from 1, which leaves 0 free to mean no text update, as FindTextUpdate takes it.
int64_t NextSerial() {
    static int64_t serial = 0;
    return ++serial;
}

// The pieces between the matches go into a new text: replacing in place
// moved the rest of the text at every match, which a long script's lines
// made seconds a key.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    std::string replaced;
    replaced.reserve(text.size());
    // End of the source text consumed so far. The search resumes there, so inserted replacements
    // are not searched again. An empty search text would keep this from advancing and the loop
    // from ending.
    size_t copied = 0;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, copied)) {
        replaced.append(text, copied, at - copied);
        replaced += to;
        copied = at + from.size();
    }
    replaced.append(text, copied, std::string::npos);
    return replaced;
}

std::string EditForm(const TUtf8String& stored) { return ReplaceAll(stored.c_str(), "<br/>", "\n"); }
// A text that holds its line breaks as they are (written by a tool, not by
// the editor) keeps them so: its undo then gives the same bytes back.
bool PlainBreaks(const std::string& stored) {
    // A text without a break is not plain either, so a first break typed into it is stored as
    // "<br/>".
    return stored.find('\n') != std::string::npos && stored.find("<br/>") == std::string::npos;
}
TUtf8String StoredForm(const std::string& edited, bool plain) {
    return TUtf8String::FromCStr(plain ? edited.c_str() : ReplaceAll(edited, "\n", "<br/>").c_str());
}

// A byte offset that starts a character (or is the end).
bool AtCharacter(const std::string& text, size_t offset) {
    // UTF-8 continuation bytes have the top bits 10. In "é" (C3 A9) offset 0 passes, offset 1
    // fails because A9 & C0 is 80, and offset 2 passes as the end.
    return offset == text.size() || (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

} // namespace

CmdTextUpdate::CmdTextUpdate() : m_serial(NextSerial()) {}

int CmdTextUpdate::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdTextUpdate>(), "textUpdate");
}

void CmdTextUpdate::DefineSyntax(TCommandSyntax& syntax) {
    // Run fetches these by position, 0 field to 5 length, so the order must change in both places
    // together.
    syntax.AddArgument(kScriptInt, true);
    syntax.AddArgumentDoc(L"field", L"Data field which will be set.");
    syntax.AddArgument(kScriptObject, true);
    syntax.AddArgument(kScriptString, true);
    syntax.AddArgumentDoc(L"value", L"The piece of text of the edit.");
    syntax.AddArgument(kScriptBool, true);
    syntax.AddArgumentDoc(L"deletion", L"Operation is deleting.");
    syntax.AddArgument(kScriptInt, true);
    syntax.AddArgumentDoc(L"position", L"Position of the operation.");
    syntax.AddArgument(kScriptInt, true);
    syntax.AddArgumentDoc(L"length", L"Length of the operation.");
    syntax.AddFlag(L"i", L"index", kScriptInt, false);
    syntax.SetFlagDoc(L"i", L"If specified then an existing list element at the given index will modified.", L"", L"");
    syntax.SetCategory(L"DataStructCmds", L"textUpdate");
}

bool CmdTextUpdate::Run() {
    m_index = IntFlag(*this, L"index", -1);
    m_undoing = false;
    TScriptValue* values[6] = {};
    for (size_t i = 0; i < 6; ++i)
        if (!GetArgument(i, &values[i]) || !values[i]) return false;
    m_field = values[0]->GetInt();
    GetFieldType(m_field);
    m_text = values[2]->Kind() == kScriptString ? values[2]->GetString().ToUtf8() : std::string();
    m_target = values[1]->GetObject().GetRef();
    m_deletion = values[3]->GetBool();
    m_position = values[4]->GetInt();
    // Undoing an insertion removes this many bytes, while undoing a deletion inserts m_text, so
    // both arguments must describe the same bytes: 2 for an inserted "é", 1 for a line break.
    m_length = values[5]->GetInt();
    SetCommandCaption(SetValueCaption(FieldCaption(m_field), ObjectIdCaption(m_target)));
    m_stamp = -1;
    return Execute();
}

// Positions are bytes of the text's UTF-8 form: one inside a character, or
// outside the text, would cut a character or write out of it, and is refused.
bool CmdTextUpdate::Edit(std::string& text, bool insert) const {
    const bool inside = m_position >= 0 && static_cast<size_t>(m_position) <= text.size();
    // An outside position becomes 0, so that the subtraction below cannot wrap around before the
    // refusal.
    const size_t at = inside ? static_cast<size_t>(m_position) : 0;
    // A removal is clipped to the end: at 3 in a text of 5 bytes, a length of 10 or -10 removes 2.
    // An insertion covers no existing bytes.
    const size_t count = insert ? 0 : std::min<size_t>(static_cast<size_t>(std::abs(m_length)), text.size() - at);
    if (!inside || !AtCharacter(text, at) || !AtCharacter(text, at + count)) {
        LogCommandError(wxString::Format(L"textUpdate: position %d is not at a character of the text, nothing changed.",
                                         m_position));
        return false;
    }
    if (insert)
        text.insert(at, m_text);
    else
        text.erase(at, count);
    return true;
}

bool CmdTextUpdate::Apply(bool insert) {
    TTesObjRef object;
    if (!ResolveCommandObject(m_target, object)) {
        LogCommandError(m_undoing ? L"Undo of setValue failed: could not find object '(" + IdPairText(m_target) + L")'"
                                  : L"setValue failed: could not find object '" + IdPairText(m_target) + L"'");
        return false;
    }
    if (m_index < 0) {
        // Asked of the stored text, since after EditForm both kinds of break look the same.
        const bool plain = PlainBreaks(object.GetString(m_field).c_str());
        std::string text = EditForm(object.GetString(m_field));
        if (object.GetFieldType(m_field) != kString) {
            LogCommandError(wxString::Format(L"Can't set field '%d', target-object \"%s\" doesn't contain that field?",
                                             m_field, object.GetName().ToWx().wc_str()));
            return false;
        }
        if (!Edit(text, insert)) return false;
        object.SetStringUtf8(m_field, StoredForm(text, plain), kSetChanged);
        // After the write: a notification never names an edit that failed.
        PostFieldChange(object, m_field, m_serial);
        return true;
    }
    // The whole list is read and written back with one text replaced, so the other records return
    // as they were read.
    TRecordList records;
    object.GetRecordList(m_field, records);
    if (static_cast<size_t>(m_index) >= records.size()) {
        LogCommandError(L"Index out of bounds.");
        return false;
    }
    const bool plain = PlainBreaks(records[static_cast<size_t>(m_index)].text.c_str());
    std::string text = EditForm(records[static_cast<size_t>(m_index)].text);
    if (!Edit(text, insert)) return false;
    records[static_cast<size_t>(m_index)].text = StoredForm(text, plain);
    object.SetRecordList(m_field, records, kSetChanged);
    PostListElementChange(object, m_field, m_index, m_serial);
    return true;
}

bool CmdTextUpdate::Execute() {
    // Set before Apply, since a control told of the change reads it through IsUndoing, and the
    // error text depends on it.
    m_undoing = false;
    TTesObjRef object;
    // Read before the write and Touch, so that Undo can restore it; m_stamp takes it once Apply
    // has succeeded.
    const int32_t stamp = ResolveCommandObject(m_target, object) ? object.GetStamp() : -1;
    if (!Apply(!m_deletion)) return false;
    m_stamp = stamp;
    object.Touch();
    return true;
}

bool CmdTextUpdate::Undo() {
    m_undoing = true;
    // Deleting "bc" at 1 turns "abcd" into "ad"; the opposite flag makes undo insert "bc" at 1
    // again.
    if (!Apply(m_deletion)) return false;
    TTesObjRef object;
    // Comes last, so that the old stamp stands whatever the write did to it.
    if (ResolveCommandObject(m_target, object)) object.SetStamp(m_stamp);
    return true;
}

const CmdTextUpdate* FindTextUpdate(int64_t serial) {
    const TCommandQueue* queue = CommandQueue();
    if (!queue || serial == 0) return nullptr;
    // The cast skips commands of other types. The result points at the queue's own command and is
    // good while that stays queued.
    for (size_t i = 0; i < queue->Count(); ++i)
        if (const auto* update = dynamic_cast<const CmdTextUpdate*>(queue->CommandAt(i)))
            if (update->Serial() == serial) return update;
    return nullptr;
}

void RegisterCmdTextUpdate() {
    RegisterEditorCommand("textUpdate", &CmdTextUpdate::LuaEntry, &CmdTextUpdate::DefineSyntax);
}

int CmdGetString::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdGetString>(), "getString");
}

void CmdGetString::DefineSyntax(TCommandSyntax& syntax) {
    syntax.AddArgument(kScriptString, true);
    syntax.AddArgumentDoc(L"label", L"Label which will be translated with current language of editor");
    syntax.AddReturnValue(L"translatedLabel", L"The translated label or the original label if the label could not be "
                                              L"translated because the translation is missing.");
    syntax.SetCategory(L"DataStructCmds", L"getString");
}

bool CmdGetString::Run() {
    TScriptValue* label = nullptr;
    if (!GetArgument(0, &label) || !label) return false;
    m_label = label->GetString();
    return Execute();
}

bool CmdGetString::Execute() {
    // The translation becomes the last command result and, when an engine state exists, is also
    // pushed for Lua; without one the command still succeeds.
    LastCommandResult().SetString(tr(m_label));
    if (lua_State* L = EngineLuaState()) PushScriptValue(L, LastCommandResult());
    return true;
}

void RegisterCmdGetString() {
    RegisterEditorCommand("getString", &CmdGetString::LuaEntry, &CmdGetString::DefineSyntax);
}
