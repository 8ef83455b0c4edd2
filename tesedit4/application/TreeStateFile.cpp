/*
 * Turns the sets of expanded nodes into one line of numbers and back, and keeps that line in a
 * file beside the project. Parsing walks the text with a single position that moves only past
 * fields that could be read, so the first bad field stops everything after it. Tables and ids are
 * written in the order of the hash containers, so equal sets may give different text.
 */
#include "application/TreeStateFile.h"

#include "platform/FileReplacement.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace {

// One ";"-terminated field from pos: blanks and a sign allowed, digits up to
// the first other character. False when no ";" follows, the field holds no
// digits or the number does not fit an int: the reading ends there.
bool NextNumber(const std::string& text, size_t& pos, int32_t& value) {
    const size_t end = text.find(';', pos);
    if (end == std::string::npos) return false;
    size_t i = pos;
    while (i < end && std::isspace(static_cast<unsigned char>(text[i])) != 0)
        ++i;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == end || text[i] < '0' || text[i] > '9') return false;
    int64_t number = 0;
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i) {
        number = number * 10 + (text[i] - '0');
        // Tested after each digit, so the 64-bit number cannot overflow. The bound is one above
        // the largest int because -2147483648 is first read as 2147483648; without a minus sign
        // that value is refused below.
        if (number > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
    }
    if (negative) number = -number;
    if (number > std::numeric_limits<int32_t>::max()) return false;
    value = int32_t(number);
    pos = end + 1;
    return true;
}

} // namespace

TreeNodeSets& ExpandedTreeNodes() {
    static TreeNodeSets sets;
    return sets;
}

wxString TreeStatePath(const wxString& projectPath) {
    wxString path = projectPath;
    path += L".session";
    return path;
}

std::string FormatTreeState(const TreeNodeSets& sets) {
    std::string text;
    for (const auto& [table, ids] : sets) {
        text += std::to_string(table) + ";" + std::to_string(ids.size()) + ";";
        for (int32_t id : ids)
            text += std::to_string(id) + ";";
    }
    return text;
}

void ParseTreeState(const std::string& text, TreeNodeSets& sets) {
    sets.clear();
    size_t pos = 0;
    int32_t table = 0;
    int32_t count = 0;
    // "7;2;11;12;" and the line end read as table 7, count 2, ids 11 and 12; the line end has no
    // ";" behind it, which ends the loop.
    while (NextNumber(text, pos, table) && NextNumber(text, pos, count)) {
        // Made before its ids are read, so a table with count 0 is kept as an empty set, and a
        // table that occurs twice gathers both lists.
        auto& ids = sets[table];
        int32_t id = 0;
        // The count is tested first, so the number after the last id is left for the next table.
        for (int32_t read = 0; read < count && NextNumber(text, pos, id); ++read)
            ids.insert(id);
    }
}

bool WriteTreeStateFile(const wxString& projectPath, const TreeNodeSets& sets) {
    const wxString path = TreeStatePath(projectPath);
    const std::string text = FormatTreeState(sets) + "\r\n";
    // Two bytes are the bare line end, no tables at all. A file that exists is still rewritten
    // then, or its old nodes would come back at the next load.
    if (text.size() == 2 && !wxFileName::FileExists(path)) return true;
    TFileReplacement file;
    if (!file.Begin(path, kNoBackup)) return false;
    file.Write(text.data(), text.size());
    return file.Commit();
}

void ReadTreeStateFile(const wxString& projectPath, TreeNodeSets& sets) {
    sets.clear();
    const wxString path = TreeStatePath(projectPath);
    if (!wxFileName::FileExists(path)) return;
    ParseTreeState(ReadFileToString(path.ToUtf8().c_str()), sets);
}
