/*
 * Loads a game file and then a savegame into one data root and renders that root as three readable
 * files. The helpers build the conditions, values and script variables as strings, while the
 * project writer produces the XML. They take what they need from the root, so both loads have to
 * come before the first of them.
 */
#include "game/control/SavegameDump.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "files/ContainerPasswords.h"
#include "files/GameDataLoading.h"
#include "files/ProjectFiles.h"
#include "files/TMemoryBuffer.h"
#include "files/TXMLWriter.h"
#include "game/control/GameFile.h"
#include "platform/TFileStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kTextValue = 4;
constexpr int32_t kTableValue = 5;
constexpr uint64_t kDumpTextCapacity = 64 * 1024;

// A file that cannot be opened is skipped silently. Binary mode keeps the bytes as they are,
// without line end conversion.
void WriteBytes(const wxString& path, const void* bytes, size_t size) {
    TFileStream file;
    if (!file.Open(path, wxString(L"wb"))) return;
    file.Write(bytes, size);
    file.Close();
}

void WriteText(const wxString& path, const std::string& text) {
    WriteBytes(path, text.data(), text.size());
}

std::string Name(const TTesObjRef& object) {
    return object.GetName().c_str();
}

// Compares bytes, not words or numbers: "B" comes before "a", and "item10" before "item2".
void SortByName(TObjectVector& objects) {
    std::sort(objects.begin(), objects.end(), [](const TTesObjRef& a, const TTesObjRef& b) {
        return std::strcmp(a.GetName().c_str(), b.GetName().c_str()) < 0;
    });
}

bool IsTable(const TTesObjRef& variable) {
    return variable.GetInt(xn::ScriptVariableValueType) == kTableValue;
}

// name=value, the value in double quotes for a text.
std::string Assignment(const TTesObjRef& variable) {
    const std::string value = variable.GetString(xn::ScriptVariableValue).c_str();
    const bool text = variable.GetInt(xn::ScriptVariableValueType) == kTextValue;
    return Name(variable) + "=" + (text ? "\"" + value + "\"" : value);
}

// path holds the tables being written: a table that holds itself, directly or
// further down, is written once and not entered again.
std::string TableBlock(const TTesObjRef& table, std::vector<const void*>& path, int32_t depth) {
    // The braces stand at 2 * (depth - 1) spaces and the items at 2 * depth: 0 and 2 at depth 1, 2
    // and 4 at depth 2. A depth of 0 would give a negative count, which the cast turns into a huge
    // one.
    const std::string indent(static_cast<size_t>(2 * (depth - 1)), ' ');
    std::string text = indent + "{\n";
    TObjectVector items;
    table.GetLinkObjects(xn::ScriptVariableItems, 0, items);
    SortByName(items);
    path.push_back(table.Get());
    for (const TTesObjRef& item : items) {
        text += std::string(static_cast<size_t>(2 * depth), ' ') + Assignment(item);
        // A table that is already open still gets its own line, but no block. As path is popped on
        // the way out, a table held by two neighbours is written out under both.
        const bool entered = std::find(path.begin(), path.end(), item.Get()) != path.end();
        if (IsTable(item) && !entered) text += TableBlock(item, path, depth + 1);
        text += "\n";
    }
    path.pop_back();
    return text + indent + "}";
}

void LoadGame(TTessarlineGame& root, const wxString& gameFile) {
    const wxString gamePath = ResolveGamePath(gameFile);
    wxString projectName = gameFile, password;
    // On failure the root stays as it was, and the savegame is then read into it without the
    // game's data.
    if (!PrepareGameFile(gamePath, projectName, password)) return;
    // PrepareGameFile may replace projectName; a name that differs from the path afterwards marks
    // a composed game.
    const bool composed = projectName != gamePath;
    LoadGameData(&root, projectName, password, 2, !composed, nullptr, nullptr);
}

std::string ConditionsAndValues(TTessarline& root) {
    std::string text;
    TObjectVector objects;
    root.GetObjects(eConditions, objects, true);
    for (const TTesObjRef& condition : objects)
        text += Name(condition) + "=" + (condition.GetBool(xn::ConditionValue) ? "true" : "false") + "\n";
    text += "\n\nValues\n\n";
    root.GetObjects(eValues, objects, true);
    for (const TTesObjRef& value : objects) {
        // A string that is not empty wins over the number: an empty one with the number 7 gives
        // name=7.
        const std::string string = value.GetString(xn::ValueString).c_str();
        text +=
            Name(value) + "=" + (string.empty() ? std::to_string(value.GetInt(xn::ValueInt)) : string) + "\n";
    }
    return text;
}

std::string GlobalVariables(TTessarline& root) {
    std::string text;
    TObjectVector objects;
    root.GetObjects(eScriptVariables, objects, false);
    SortByName(objects);
    for (const TTesObjRef& variable : objects) {
        // Only variables flagged as global start an entry; others appear only as items inside a
        // table.
        if (!variable.GetBool(xn::ScriptVariableIsGlobalVar)) continue;
        text += Assignment(variable);
        if (IsTable(variable)) text += "\n" + DumpScriptTable(variable, 1);
        text += "\n";
    }
    return text;
}

} // namespace

std::string DumpScriptTable(const TTesObjRef& table, int32_t depth) {
    std::vector<const void*> path;
    return TableBlock(table, path, depth);
}

void DumpSavegame(const wxString& path, const wxString& gameFile) {
    TTessarlineGame root;
    DumpSavegameInto(root, path, gameFile);
}

void DumpSavegameInto(TTessarlineGame& root, const wxString& path, const wxString& gameFile) {
    if (gameFile.HasText()) LoadGame(root, gameFile);
    LoadSavegame(&root, path, GetSavegamePassword());
    WriteText(path + L".kc.txt", ConditionsAndValues(root));
    WriteText(path + L".lua", GlobalVariables(root));
    // A dump is mostly far smaller than the 4 MiB a project writer starts
    // with; a larger one grows.
    TXMLStringWriter writer(kDumpTextCapacity);
    writer.SetFlag(1);
    // The two text files are already written at this point, so a failure here costs only the XML.
    if (!WriteProject(&root, writer, nullptr, true)) return;
    const TMemoryBuffer& xml = *writer.GetBuffer();
    WriteBytes(path + L".xml", xml.GetData(), xml.GetSize());
}
