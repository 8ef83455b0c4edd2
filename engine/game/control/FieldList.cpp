/*
 * Turns the schema of the game object and the tables into one text, which WriteFieldList saves for
 * the running game. FieldListText writes the headings and hands each type group to AppendFields,
 * along with the number of leading characters to strip from field names, which PrefixLength
 * supplies for tables.
 */
#include "game/control/FieldList.h"

#include "data/schema/TTessarlineGame.h"
#include "data/store/TTable.h"
#include "data/store/TTypeGroup.h"
#include "data/store/XmlNames.h"
#include "game/control/TGameControl.h"
#include "platform/TFileStream.h"

#include <string>

namespace {

// How many characters of a field's XML name repeat its table's name.
int32_t PrefixLength(int32_t tableIndex, const TTable& table) {
    // The listed tables have a fixed count; for the others a ten-character table name gives 8. A
    // name shorter than two characters gives a negative count, which AppendFields tests for.
    switch (tableIndex) {
    case 24:
        return 4;
    case 25:
        return 6;
    case 26:
        return 9;
    case 27:
        return 15;
    case 31:
        return 14;
    case 37:
        return 8;
    default:
        return static_cast<int32_t>(table.GetNameRef().Len()) - 2;
    }
}

void AppendSpace(std::string& text) {
    text += ' ';
}

void AppendNumber(std::string& text, int32_t value) {
    text += std::to_string(value);
    AppendSpace(text);
}

void AppendFields(std::string& text, const TTypeGroup* schema, int32_t prefix) {
    if (schema == nullptr) return;
    for (const TFieldDef& field : schema->GetFields()) {
        AppendNumber(text, field.GetKind());
        AppendNumber(text, field.GetFieldId());
        AppendNumber(text, field.GetSavegameFrom());
        AppendNumber(text, field.GetSavegameTo());
        AppendNumber(text, field.GetProjectFrom());
        AppendNumber(text, field.GetProjectTo());
        AppendNumber(text, field.GetType());
        const std::string name = GetXmlName(field.GetFieldId());
        text += name;
        AppendSpace(text);
        // The last column is the name without its prefix: with prefix 4, a ten-character name
        // leaves its last six. A name no longer than the prefix leaves the column empty.
        if (prefix >= 0 && name.size() > static_cast<size_t>(prefix))
            text += name.substr(static_cast<size_t>(prefix));
        text += '\n';
    }
}

} // namespace

wxString FieldListText(const TTessarline& root) {
    std::string text;
    for (int32_t index = -1; index < TTessarline::kTableCount; ++index) {
        text += "Table: " + std::to_string(index) + " ";
        if (index == -1) {
            text += "game\n";
            AppendFields(text, root.GetGameTypeGroup(), 4);
            continue;
        }
        TTable* table = nullptr;
        if (!root.GetTable(index, table) || table == nullptr) continue;
        text += root.GetTableNameWx(index).ToUtf8() + "\n";
        AppendFields(text, table->GetSchema(), PrefixLength(index, *table));
    }
    return wxString::FromStdString(text);
}

void WriteFieldList() {
    TGameControl* control = GetGameControl();
    if (control == nullptr) return;
    TFileStream file;
    // Opened before the list is built, so a failure costs no walk through the tables.
    if (!file.Open(wxString(L"fields.lst"), wxString(L"wb"))) return;
    file.WriteLine(FieldListText(*control->GetGame()));
    file.Close();
}
