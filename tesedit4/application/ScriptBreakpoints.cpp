/*
 * Holds the breakpoint table, turns it into text and back for the project's file, and gives access
 * to the debugger's server and token. Loading clears the shared table before it parses, and saving
 * writes out the table as a whole. Messages to a player pass through a check that its connection
 * is proven. The token has its own lock because another thread reads it, while the table and the
 * server pointer have none.
 */
#include "application/ScriptBreakpoints.h"

#include "application/DebugFields.h"
#include "application/MainFrame.h"
#include "debug/TDebugServer.h"
#include "platform/FileReplacement.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxString.h"

#include <algorithm>
#include <mutex>
#include <sys/random.h>

namespace {

// The length in front lets the text hold semicolons of its own, which nested blocks rely on.
std::string Counted(const std::string& text) { return std::to_string(text.size()) + ";" + text + ";"; }

} // namespace

std::vector<int32_t>* TScriptBreakpoints::Find(const std::string& key) {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == key; });
    return found != entries.end() ? &found->second : nullptr;
}

// The reference holds until the next Get that adds a key or until Clear, since a growing vector
// moves its entries.
std::vector<int32_t>& TScriptBreakpoints::Get(const std::string& key) {
    if (std::vector<int32_t>* lines = Find(key)) return *lines;
    entries.emplace_back(key, std::vector<int32_t>());
    return entries.back().second;
}

TScriptBreakpoints& BreakpointTable() {
    static TScriptBreakpoints table;
    return table;
}

std::string FormatBreakpoints(const TScriptBreakpoints& table) {
    std::string text;
    for (const TScriptBreakpoints::Entry& entry : table.Entries()) {
        std::string block = Counted(entry.first);
        for (const int32_t line : entry.second) block += std::to_string(line) + ";";
        text += Counted(block);
    }
    return text + "\r\n";
}

void ParseBreakpoints(const std::string& text, TScriptBreakpoints& table) {
    size_t position = 0;
    std::string block;
    while (ReadCountedField(text, position, block)) {
        size_t at = 0;
        std::string key;
        ReadCountedField(block, at, key);
        std::vector<int32_t>& lines = table.Get(key);
        int32_t line = 0;
        while (ParseSemicolonInt(line, block, at)) lines.push_back(line);
    }
}

wxString BreakpointsPath(const wxString& projectPath) { return projectPath + L".breakpoints"; }

bool SaveBreakpoints(const wxString& projectPath) {
    if (projectPath.IsEmpty()) return false;
    const wxString path = BreakpointsPath(projectPath);
    const std::string text = FormatBreakpoints(BreakpointTable());
    TFileStream file;
    // Success needs the full byte count and a successful close as well, as buffered data can still
    // fail at that point.
    const bool written = file.OpenReplacing(path, kNoBackup) && file.Write(text.data(), text.size()) == text.size() &&
                         file.Close();
    if (!written && GetLogLevel() >= 0) Log(0, L"The breakpoints could not be written to %ls", path.wc_str());
    return written;
}

bool SaveBreakpoints() {
    TMainFrame* frame = MainFrame();
    return frame != nullptr && SaveBreakpoints(frame->ProjectFilePath());
}

void LoadBreakpoints(const wxString& projectPath) {
    // Clearing comes before the check for an empty path, so a project without a file does not
    // inherit the breakpoints of the one before.
    BreakpointTable().Clear();
    if (projectPath.IsEmpty()) return;
    const std::string text = ReadFileToString(BreakpointsPath(projectPath).ToUtf8().c_str());
    ParseBreakpoints(text, BreakpointTable());
}

void LoadBreakpoints() {
    TMainFrame* frame = MainFrame();
    LoadBreakpoints(frame != nullptr ? frame->ProjectFilePath() : wxString());
}

TDebugServer*& EditorDebugServer() {
    static TDebugServer* server = nullptr;
    return server;
}

void SendToPlayer(uint32_t tag, const std::string& payload) {
    TDebugServer* server = EditorDebugServer();
    if (server != nullptr && server->IsProven()) server->Send(tag, payload);
}

bool PlayerConnected() {
    TDebugServer* server = EditorDebugServer();
    return server != nullptr && server->IsProven();
}

namespace {

struct TLatestToken {
    std::mutex mutex;
    std::string token;
};

TLatestToken& LatestToken() {
    static TLatestToken latest;
    return latest;
}

} // namespace

std::string LatestDebugToken() {
    // The returned string is copied while the lock is held, so a new token set meanwhile cannot
    // change it halfway.
    std::lock_guard<std::mutex> hold(LatestToken().mutex);
    return LatestToken().token;
}

void SetLatestDebugToken(const std::string& token) {
    std::lock_guard<std::mutex> hold(LatestToken().mutex);
    LatestToken().token = token;
}

std::string MakeDebugToken() {
    unsigned char bytes[16];
    // Fewer than 16 bytes count as a failure too; the token is then empty rather than partly
    // random.
    if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
        if (GetLogLevel() >= 0) Log(0, L"no random bytes for the debugger's token");
        return {};
    }
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char byte : bytes) {
        // The high half comes first: byte 0x3A becomes "3a", and 16 bytes make 32 digits.
        token += kHex[byte >> 4];
        token += kHex[byte & 15];
    }
    return token;
}
