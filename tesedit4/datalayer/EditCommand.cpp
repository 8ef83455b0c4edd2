/*
 * Builds the text of editor commands from typed arguments and hands it to one replaceable runner.
 * TCommandValue turns a value into a literal, the makers of TEditCommand join such literals with
 * field names and quoted object ids, and Run sends the finished text. Building runs nothing and
 * reports nothing: a null target is only remembered, and Run then logs the text and returns false.
 * Table names and default owners are looked up in the current tessarline while the text is built,
 * so they are fixed before Run is called.
 */
#include "datalayer/EditCommand.h"

#include <cstdio>
#include <string>

#include "data/store/FieldValue.h"
#include "data/store/TSprite.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/SchemaQueries.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "lua/TScriptValue.h"
#include "platform/Geometry.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"

namespace {

// One runner for the whole program, made on first use and empty at the start. RunCommandText takes
// the empty state as the sign to use the command layer.
TCommandRunner& Runner() {
    static TCommandRunner runner;
    return runner;
}

// The runner is looked up at each call, so a change through SetCommandRunner also holds for
// commands that were built before it.
bool RunCommandText(const wxString& text, TScriptValue** result, int32_t mark, const wxString& caption) {
    if (Runner()) return Runner()(text, result, mark, caption);
    return ExecuteCommandString(text, result, mark, caption);
}

// The C library's printf forms, whatever the locale's decimal mark.
wxString Printed(const char* format, double value) {
    char digits[64];
    std::snprintf(digits, sizeof digits, format, value);
    return wxString::FromCStr(digits);
}

// Written without quotes, so the command sees an identifier and not a string.
wxString Field(int32_t field) {
    return L"V" + GetFieldName(field);
}

// A null handle still gives a quoted id here, which is why the makers pass IsNull() along
// separately.
wxString Id(const TTesObjRef& object) {
    return L"'" + object.IdText() + L"'";
}

// A new object with no owner belongs to the game, as the command layer
// reads a missing owner.
wxString Owner(const TTesObjRef& parent) {
    const TTessarline* root = GetTessarline();
    // Only a null parent is replaced, and only when there is a root to ask; without a root the
    // null handle's own id is written.
    return Id(parent.IsNull() && root != nullptr ? root->GetGameObject() : parent);
}

wxString Table(int32_t table) {
    const TTessarline* root = GetTessarline();
    return wxString::FromStdString(root ? root->GetClassNameE(table, true) : std::string());
}

// The option table that closes a command on one list element; index 3 gives {flags=1,index=3}.
wxString Index(int32_t index) {
    return wxString::Format(L"{flags=1,index=%d}", index);
}

wxString Amount(int32_t amount) {
    return wxString::Format(L"{flags=1,amount=%d}", amount);
}

// A text record's quoting: control characters as decimal escapes, since a
// raw line break inside the quotes would end the literal.
wxString EscapedInQuotes(wxString text) {
    // Backslashes must be doubled before the quotes are escaped. That way it's becomes it\'s; in
    // the other order the new backslash would itself be doubled, and the bare quote after it would
    // end the literal.
    text.Replace(L"\\", L"\\\\");
    text.Replace(L"'", L"\\'");
    wxString out;
    for (size_t i = 0; i < text.Len(); ++i) {
        const wchar_t unit = text.wc_str()[i];
        // Three digits are always written because Lua reads up to three after the backslash: a
        // line feed followed by 5 becomes \0105, which reads as \010 and then 5. This loop comes
        // after the replacements, so the escapes it adds are not escaped again.
        if (unit < 32 || unit == 127)
            out += wxString::Format(L"\\%03d", int(unit));
        else
            out += unit;
    }
    return L"'" + out + L"'";
}

} // namespace

TCommandValue TCommandValue::Int(int32_t value) {
    return TCommandValue(wxString::Format(L"%d", value));
}

// Keeps six significant digits, so 1234567 becomes 1.23457e+06.
TCommandValue TCommandValue::Float(double value) {
    return TCommandValue(Printed("%g", value));
}

TCommandValue TCommandValue::Fixed(double value) {
    return TCommandValue(Printed("%f", value));
}

TCommandValue TCommandValue::Bool(bool value) {
    return TCommandValue(value ? L"true" : L"false");
}

TCommandValue TCommandValue::Colour(int32_t value) {
    // Six digits are the minimum, not a limit: 255 gives 0x0000FF, while -1, seen as unsigned,
    // gives 0xFFFFFFFF.
    return TCommandValue(wxString::Format(L"0x%06X", unsigned(value)));
}

TCommandValue TCommandValue::Text(const wxString& value) {
    return TCommandValue(QuoteLuaString(value));
}

TCommandValue TCommandValue::Path(const wxString& value) {
    return Text(wxFileName::GetFullPath(value, 1));
}

// A null link is let through as a value, since the refusal in Run looks at the command's target
// and not at its values.
TCommandValue TCommandValue::Link(const TTesObjRef& value) {
    return TCommandValue(Id(value));
}

TCommandValue TCommandValue::LinkId(const TObjectId& value) {
    return TCommandValue(L"'" + FormatIdPair(value) + L"'");
}

TCommandValue TCommandValue::Point(const wxPoint& value) {
    return TCommandValue(wxString::Format(L"{x=%d,y=%d}", value.x, value.y));
}

TCommandValue TCommandValue::Rect(const TRect& value) {
    return TCommandValue(
        wxString::Format(L"{x=%d,y=%d,width=%d,height=%d}", value.x, value.y, value.width, value.height));
}

TCommandValue TCommandValue::Sprite(const TSprite& value) {
    // The strings behind both wc_str() calls are temporaries that live until the end of this full
    // expression, so the calls must stay inside the Format arguments.
    return TCommandValue(wxString::Format(L"{path=%ls,position={x=%d,y=%d},pause=%d}",
                                          QuoteLuaString(value.path.ToWx()).wc_str(), value.position.x,
                                          value.position.y, value.pause));
}

TCommandValue TCommandValue::Record(const TTextRecord& value) {
    wxString sound = value.sound.ToWx();
    // Must come before the escaping. Afterwards the doubled backslash of a\b would turn into a//b
    // instead of a/b.
    sound.Replace(L"\\", L"/");
    return TCommandValue(wxString::Format(L"{text=%ls,sound=%ls,language=%d}",
                                          EscapedInQuotes(value.text.ToWx()).wc_str(),
                                          EscapedInQuotes(sound).wc_str(), value.language));
}

TCommandValue TCommandValue::LongText(const wxString& value) {
    std::wstring body(value.wc_str());
    // The replacement is six characters long, so the search goes on right behind it. It starts and
    // ends with "_" and therefore cannot form a new "]]" with its neighbours: a]]]b becomes
    // a_\]\]_]b.
    for (size_t at = body.find(L"]]"); at != std::wstring::npos; at = body.find(L"]]", at + 6))
        body.replace(at, 2, L"_\\]\\]_");
    // A closing bracket at the end would join the text's own "]".
    std::wstring level = !body.empty() && body.back() == L']' ? L"=" : L"";
    // Adds "=" until the closing form is not found in the body. For x]=] the level starts as "=",
    // "]=]" is found, and the result is [==[x]=]]==].
    while (body.find(L"]" + level + L"]") != std::wstring::npos)
        level += L'=';
    return TCommandValue(wxString((L"[" + level + L"[" + body + L"]" + level + L"]").c_str()));
}

// Keeps the order of the values; no values give {}.
TCommandValue TCommandValue::List(const std::vector<TCommandValue>& values) {
    wxString text = L"{";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += L",";
        text += values[i].literal;
    }
    return TCommandValue(text + L"}");
}

TEditCommand TEditCommand::SetValue(const TTesObjRef& object, int32_t field, const TCommandValue& value) {
    // The text is built even for a null object, because Run puts it in the log when it refuses the
    // command.
    return TEditCommand(object.IsNull(),
                        L"setValue(" + Field(field) + L"," + value.Literal() + L"," + Id(object) + L")");
}

TEditCommand TEditCommand::SetElement(const TTesObjRef& object, int32_t field, const TCommandValue& value,
                                      int32_t index) {
    return TEditCommand(object.IsNull(), L"setValue(" + Field(field) + L"," + value.Literal() + L"," +
                                             Id(object) + L"," + Index(index) + L")");
}

TEditCommand TEditCommand::ClearValue(const TTesObjRef& object, int32_t field) {
    return TEditCommand(object.IsNull(), L"clearValue(" + Field(field) + L"," + Id(object) + L")");
}

TEditCommand TEditCommand::InsertValue(const TTesObjRef& object, int32_t field, const TCommandValue& value,
                                       int32_t index) {
    return TEditCommand(object.IsNull(), L"insertValue(" + Field(field) + L"," + value.Literal() + L"," +
                                             Id(object) + L"," + Index(index) + L")");
}

// Without flush this is the same option table the other element commands use; with it, index 2
// gives {flags=1,index=2,flush=true}.
TEditCommand TEditCommand::RemoveValue(const TTesObjRef& object, int32_t field, int32_t index, bool flush) {
    const wxString flags = flush ? wxString::Format(L"{flags=1,index=%d,flush=true}", index) : Index(index);
    return TEditCommand(object.IsNull(),
                        L"removeValue(" + Field(field) + L"," + Id(object) + L"," + flags + L")");
}

// Passes false for the refusal because a null parent is a legal request here: Owner puts the game
// object in its place. The paste commands do the same.
TEditCommand TEditCommand::CreateObject(int32_t table, const TTesObjRef& parent, int32_t field, bool flush) {
    return TEditCommand(false, L"createObject(" + Table(table) + L"," + Owner(parent) + L"," + Field(field) +
                                   (flush ? L",{flags=1,flush=true})" : L")"));
}

// Leaves owner and field out altogether. Going through the other overload with a null parent would
// hand the object to the game instead.
TEditCommand TEditCommand::CreateObject(int32_t table) {
    return TEditCommand(false, L"createObject(" + Table(table) + L")");
}

TEditCommand TEditCommand::PasteObjects(int32_t table, const TTesObjRef& parent, int32_t field) {
    return TEditCommand(false,
                        L"pasteObjects(" + Table(table) + L"," + Owner(parent) + L"," + Field(field) + L")");
}

TEditCommand TEditCommand::PasteObjectsFromString(int32_t table, const wxString& text,
                                                  const TTesObjRef& parent, int32_t field) {
    // The serialised text goes in as a long bracket and not as a quoted string, with its "]]"
    // pairs rewritten by LongText.
    return TEditCommand(false, L"pasteObjectsFromString(" + Table(table) + L"," +
                                   TCommandValue::LongText(text).Literal() + L"," + Owner(parent) + L"," +
                                   Field(field) + L")");
}

TEditCommand TEditCommand::CopyObjects(const std::vector<TTesObjRef>& objects) {
    return TEditCommand(false, L"copyObjects(" +
                                   TCommandValue::ListOf(objects, TCommandValue::Link).Literal() + L")");
}

TEditCommand TEditCommand::DuplicateObject(const TTesObjRef& object, const wxString& name) {
    return TEditCommand(object.IsNull(),
                        L"duplicateObject(" + Id(object) + L", " + QuoteLuaString(name) + L")");
}

TEditCommand TEditCommand::DeleteObject(const TTesObjRef& object) {
    return TEditCommand(object.IsNull(), L"deleteObject(" + Id(object) + L")");
}

TEditCommand TEditCommand::SetName(const TTesObjRef& object, const wxString& name) {
    return TEditCommand(object.IsNull(), L"setName(" + Id(object) + L"," + QuoteLuaString(name) + L")");
}

// With removed false, position 4, delta 1 and index 2 the text ends in
// ,false,4,1,{flags=1,index=2}). A negative index drops the option table, while index 0 still
// names an entry.
TEditCommand TEditCommand::TextUpdate(const TTesObjRef& object, int32_t field, const wxString& typed,
                                      bool removed, int32_t position, int32_t delta, int32_t index) {
    return TEditCommand(object.IsNull(), L"textUpdate(" + Field(field) + L"," + Id(object) + L"," +
                                             QuoteLuaString(typed) + (removed ? L",true" : L",false") +
                                             wxString::Format(L",%d,%d", position, delta) +
                                             (index < 0 ? wxString() : L"," + Index(index)) + L")");
}

TEditCommand TEditCommand::ChangeOrder(const TTesObjRef& object, bool up) {
    // The wxString around the first literal is needed: two bare wide strings cannot be added with
    // +.
    return TEditCommand(object.IsNull(),
                        wxString(L"changeOrder('") + (up ? L"up" : L"down") + L"'," + Id(object) + L")");
}

TEditCommand TEditCommand::ChangeOrder(const TTesObjRef& object, bool up, int32_t amount) {
    return TEditCommand(object.IsNull(), wxString(L"changeOrder('") + (up ? L"up" : L"down") + L"'," +
                                             Id(object) + L"," + Amount(amount) + L")");
}

TEditCommand TEditCommand::CopyValue(const TTesObjRef& object, const std::vector<int32_t>& indices) {
    return TEditCommand(object.IsNull(), L"copyValue(" + Id(object) + L"," +
                                             TCommandValue::ListOf(indices, TCommandValue::Int).Literal() +
                                             L")");
}

TEditCommand TEditCommand::PasteValue(const TTesObjRef& object, int32_t index) {
    return TEditCommand(object.IsNull(), L"pasteValue(" + Id(object) + wxString::Format(L",%d)", index));
}

// The field goes in as a plain number here, not by its V name as in the other commands. A null
// owner refuses the command just as a null object does; an empty before only leaves out the last
// argument.
TEditCommand TEditCommand::MoveObject(const TTesObjRef& object, const TTesObjRef& owner, int32_t field,
                                      const TTesObjRef& before) {
    wxString text = L"moveObject(" + Id(object) + L"," + Id(owner) + wxString::Format(L",%d", field);
    if (!before.IsEmpty()) text += L"," + Id(before);
    return TEditCommand(object.IsNull() || owner.IsNull(), text + L")");
}

// Neither quoted nor checked, and never refused, since no target is known.
TEditCommand TEditCommand::AuthorText(const wxString& typed) {
    return TEditCommand(false, typed);
}

bool TEditCommand::Run(TScriptValue** result, int32_t mark, const wxString& caption) const {
    // The caller's result pointer is not touched on this way out, so it has to be set beforehand.
    if (refused) {
        Log(1, L"The command names no object and was not run: %s", text.wc_str());
        return false;
    }
    return RunCommandText(text, result, mark, caption);
}

TTesObjRef TEditCommand::RunForObject(int32_t mark) const {
    TScriptValue* result = nullptr;
    // The tests stand in this order so that result is read only after a successful run that gave
    // one. A result of another kind, such as a number, gives the same empty handle as a failure.
    if (!Run(&result, mark) || !result || result->Kind() != kScriptObject) return TTesObjRef();
    return result->GetObject();
}

// The former runner is dropped and not returned, so whoever needs it back must keep a copy.
void SetCommandRunner(TCommandRunner runner) {
    Runner() = std::move(runner);
}
