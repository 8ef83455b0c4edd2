#pragma once

// The editor's breakpoints: one table for the whole process from a script's
// source key (its object's "(table,id)" text) to its breakpoint lines,
// counted from 1, in the order they were set; the project's ".breakpoints"
// file beside the project file that keeps them; and the debugger server a
// player is connected to, null until the editor's debugger starts one.
// UI thread only (the server's Send takes its own lock).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TDebugServer;
class wxString;

// Named apart from the player's breakpoint table (debug/TBreakpointTable.h),
// which the editor links too: two classes of one name in one program break
// the one-definition rule.
class TScriptBreakpoints {
public:
    using Entry = std::pair<std::string, std::vector<int32_t>>;

    // Null when the key has none.
    std::vector<int32_t>* Find(const std::string& key);
    // The key's entry, created empty at the end when missing.
    std::vector<int32_t>& Get(const std::string& key);
    void Clear() { entries.clear(); }
    const std::vector<Entry>& Entries() const { return entries; }

private:
    std::vector<Entry> entries;
};

TScriptBreakpoints& BreakpointTable();

// The file's text of the table: a counted field ("%d;%s;", byte length and
// text) per entry, whose text is the key's counted field and "%d;" per line;
// then "\r\n".
std::string FormatBreakpoints(const TScriptBreakpoints& table);

// Adds the file text's entries to the table: a key that occurs twice
// gathers the lines of both blocks. Reading stops at the first field that
// cannot be read; what was read before stays.
void ParseBreakpoints(const std::string& text, TScriptBreakpoints& table);

// The file of a project: its path with ".breakpoints" appended.
wxString BreakpointsPath(const wxString& projectPath);
// Writes the whole table to the file of the project; a project that was
// never saved has no file to write to, and nothing is written. The file is
// replaced as a whole. False, logged, when it cannot be written.
bool SaveBreakpoints(const wxString& projectPath);
// The same for the open project of the main window.
bool SaveBreakpoints();
// Empties the table and reads the project's file; a missing or empty file
// leaves the table empty.
void LoadBreakpoints(const wxString& projectPath);
void LoadBreakpoints();

// The server a player is connected to; null while the editor runs none.
TDebugServer*& EditorDebugServer();
// Sends the tag and payload when a player that proved its token is
// connected; nothing otherwise.
void SendToPlayer(uint32_t tag, const std::string& payload);
bool PlayerConnected();

// The token of the latest debug run, which the player finds in its
// environment and proves in its "INIT" (DebugTokenProof.h); empty before
// the first. Any thread: the debugger's thread checks the proofs.
std::string LatestDebugToken();
void SetLatestDebugToken(const std::string& token);
// A fresh token of 32 random hex digits from the system's random source;
// empty when it gives none.
std::string MakeDebugToken();
