/*
 * Applies the player's messages to the shared DebugSessionState and to the Debug page that shows
 * it. Once a pass ProcessDebugMessages calls ProcessDebugQueue, which reports connection changes
 * and hands the queued messages to HandleDebugMessage, where the tag picks the handler. A stop
 * arrives in two parts, "LBRK" for the paused flag and "LSTA" for the stack; ResumeSteps undoes
 * both. The state is kept whether or not a page exists, so the page's pointers are tested before a
 * widget is used.
 */
#include "debugger/DebugSession.h"

#include "application/DebugFields.h"
#include "application/DebugRuns.h"
#include "application/MainFrame.h"
#include "application/ScriptBreakpoints.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/ActionLabels.h"
#include "debug/TDebugServer.h"
#include "debugger/DebugServerThread.h"
#include "debugger/DebugWorkspace.h"
#include "debugger/ProfilerWorkspace.h"
#include "debugger/ScriptEditorB.h"
#include "lua/ObjectReferences.h"
#include "platform/DebugLink.h"
#include "platform/TFileStream.h"
#include "platform/wxString.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ProgressDialog.h"
#include "window/TesWindow.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kDebugWorkspace = -4;
constexpr int32_t kProfilerWorkspace = -3;
constexpr int32_t kActionPartsTable = 8;
// In Lua a chunk loaded from a string without a name has its whole text as its source, so the
// error handler's frame is known by this text; ShowStop passes over it.
constexpr const char* kErrorFunction = "function debugfunc(err) debugerror(err) end";

void SetStatus(const std::string& text, int32_t colour, bool setColour) {
    TMainFrame* frame = MainFrame();
    if (frame == nullptr || frame->GetStatusBar() == nullptr) return;
    if (setColour) frame->GetStatusBar()->SetColor(colour);
    frame->GetStatusBar()->SetText(text);
}

// Each variable is a counted name, a type number and a counted value; the type is read only to
// move past it. A name that cannot be read ends the list, and the variables before it are kept.
std::vector<DebugVariable> ParseVariables(const std::string& block) {
    std::vector<DebugVariable> variables;
    size_t q = 0;
    while (q + 1 < block.size()) {
        DebugVariable variable;
        if (!ReadCountedField(block, q, variable.name)) break;
        int32_t type = 0;
        ParseSemicolonInt(type, block, q);
        // Read before the name is judged, so that q stands at the next variable even when this one
        // is left out.
        ReadCountedField(block, q, variable.value);
        // Lua names its own unnamed slots in parentheses: no script's names.
        if (variable.name.empty() || variable.name[0] != '(') variables.push_back(std::move(variable));
    }
    return variables;
}

// A key that does not resolve to an object is shown as it stands. An action part goes by its
// parent's name: "(8,42)" gives the name of the action that holds part 42.
std::string ObjectDisplayName(const std::string& key) {
    TTesObjRef object;
    if (!ParseObjectReference(wxString::FromStdString(key), object, false) || object.IsNull()) return key;
    int table = -1;
    int id = 0;
    std::sscanf(key.c_str(), "(%d,%d)", &table, &id);
    // Up to the terminator, which ToStdString keeps: behind it, the
    // function and line appended to the name would not show.
    if (table == kActionPartsTable) return object.GetParent().GetName().c_str();
    return object.GetName().c_str();
}

// An Orlin action part's code runs as "__ActionPartsOR.__ap<part id>" from
// its block container, which has no name of its own: the row tells the
// part's object and its action ("Gate / Open the gate"), the action by its
// label where it has no name.
std::string PartFunctionPlace(const std::string& function) {
    static const std::string prefix = "__ActionPartsOR.__ap";
    if (function.compare(0, prefix.size(), prefix) != 0) return std::string();
    // "__ActionPartsOR.__ap42" leaves the id "42" and looks up "(8,42)". An empty rest or one with
    // anything but digits gives an empty string, on which StackDisplayText falls back to the
    // source key.
    const std::string id = function.substr(prefix.size());
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return std::string();
    TTesObjRef part;
    const wxString reference = wxString::FromStdString("(" + std::to_string(kActionPartsTable) + "," + id + ")");
    if (!ParseObjectReference(reference, part, false) || part.IsNull()) return std::string();
    const TTesObjRef action = part.GetParent();
    std::string actionName = action.IsNull() ? std::string() : action.GetName().c_str();
    if (actionName.empty() && !action.IsNull()) actionName = BuildActionLabel(action).ToUtf8();
    const TTesObjRef owner = action.IsNull() ? TTesObjRef() : action.GetParent();
    const std::string ownerName = owner.IsNull() ? std::string() : owner.GetName().c_str();
    if (ownerName.empty() || actionName.empty()) return ownerName + actionName;
    return ownerName + " / " + actionName;
}

// Waits for a whole batch of surplus: a vector is cut when it reaches 101000 records, by default
// back to 100000. Erasing at the front moves all records behind it, so this must not happen on
// each append.
template <class T> void TrimOldest(std::vector<T>& records, size_t count = kDebugRecordTrim) {
    if (records.size() < kKeptDebugRecords + kDebugRecordTrim) return;
    records.erase(records.begin(), records.begin() + std::ptrdiff_t(count));
}

// The oldest frames go with their places in the slowest-first order; the
// others' indices move down by as many.
void DropOldestFrames(DebugSessionState& state) {
    // Needs at least 101000 frames: fewer would not pass TrimOldest's own check, and below 100000
    // the subtraction would wrap. The three vectors must lose the same count, since one index
    // addresses them all.
    const size_t count = state.ProfileFrames.size() - kKeptDebugRecords;
    TrimOldest(state.ProfileFrames, count);
    TrimOldest(state.FrameLabels, count);
    TrimOldest(state.FrameTimes, count);
    std::vector<int32_t> kept;
    kept.reserve(state.FramesBySlowest.size());
    // With 1000 frames dropped, index 999 goes and 1500 becomes 500. The rest keep their relative
    // order, so no new sort is needed.
    for (const int32_t frame : state.FramesBySlowest)
        if (size_t(frame) >= count) kept.push_back(frame - int32_t(count));
    state.FramesBySlowest.swap(kept);
}

void ClearListStates() {
    DebugPageReferences& page = DebugState().page;
    if (page.callstack != nullptr && page.callstackList != nullptr) page.callstackList->ClearItemState(-1);
    if (page.variables != nullptr && page.variablesList != nullptr) page.variablesList->ClearItemState(-1);
}

// Answers "INIT". The breakpoints go out first, one "LSET" for each line, so that the player has
// them when "STRT" arrives with its own payload sent back.
void Handshake(const std::string& editorProof) {
    DebugSessionState& state = DebugState();
    state.LogLines.clear();
    DebugPageReferences& page = state.page;
    if (page.log != nullptr && page.logList != nullptr) page.logList->ClearItemState(-1);
    for (const TScriptBreakpoints::Entry& entry : BreakpointTable().Entries())
        for (const int32_t line : entry.second) SendDebug("LSET", entry.first + ";" + std::to_string(line));
    SendDebug("STRT", editorProof);
    // Cleared together, since FramesBySlowest holds indices into the other vectors. The count
    // restarts too, so the new run's first label is "Frame 1".
    state.ProfileFrames.clear();
    state.FrameLabels.clear();
    state.FrameTimes.clear();
    state.FramesBySlowest.clear();
    state.FrameCount = 0;
}

// Selects the first row that is neither a '=' source nor the error handler: in a stack of "=[C]",
// the handler and a script, that is row 2. If no row qualifies, SelectedFrame stays 0 and no row
// is selected.
void ShowStop(const std::string& payload) {
    DebugSessionState& state = DebugState();
    state.CallStack = ParseCallStack(payload);
    state.SelectedFrame = 0;
    // The stack is stored before the switch, because a page built by it reads its rows from the
    // state.
    if (TMainFrame* frame = MainFrame()) frame->SwitchWorkspace(kDebugWorkspace);
    // The player's window kept the keyboard; the author goes on here.
    TakeWindowFocus(MainSdlWindow());
    ClearListStates();
    DebugPageReferences& page = state.page;
    if (page.callstack == nullptr || page.callstackList == nullptr) return;
    for (size_t i = 0; i < state.CallStack.size(); ++i) {
        const std::string& key = state.CallStack[i].sourceKey;
        if ((!key.empty() && key[0] == '=') || key == kErrorFunction) continue;
        page.callstackList->ClearSelection();
        page.callstackList->SelectItem(int64_t(i), true);
        state.SelectedFrame = int32_t(i);
        return;
    }
}

// Receives the text that ShowObjectRow asked for. The payload carries no key, so the marked line
// is that of the row selected now; without a valid selection the text is dropped.
void ShowPlayerSource(const std::string& payload) {
    DebugSessionState& state = DebugState();
    DebugPageReferences& page = state.page;
    if (page.callstack == nullptr || page.callstackList == nullptr || page.source == nullptr) return;
    const int64_t selected = page.callstackList->GetSelection();
    if (selected < 0 || size_t(selected) >= state.CallStack.size()) return;
    page.source->ResetText(payload);
    RefreshBreakpointMarkers(*page.source);
    page.source->MarkLine(state.CallStack[size_t(selected)].line);
}

// Where the debugger listens, when it is not where a player looks first.
void ShowListening() {
    const TDebugListening& listening = DebugListening();
    if (listening.port == 0)
        SetStatus("The debugger could not start: " + listening.problem, -1, true);
    else if (listening.port != kUsualDebugPort)
        SetStatus("The debugger listens on 127.0.0.1:" + std::to_string(listening.port), -1, true);
}

} // namespace

// The array parameter fits four letters and the terminator, so a literal of another length does
// not compile.
void SendDebugTag(const char (&letters)[5]) { SendToPlayer(MakeDebugTag(letters), std::string()); }

void SendDebug(const char (&letters)[5], const std::string& payload) {
    SendToPlayer(MakeDebugTag(letters), payload);
}

// The key's first character tells the kind of source. "=[C]" with the name "print" and line -1
// gives "[C]:print"; "@./main.lua" with "run" and 12 gives "main.lua:run:12".
std::string StackDisplayText(const std::string& key, const std::string& name, int32_t line) {
    std::string text;
    const char first = key.empty() ? '\0' : key[0];
    if (first == '#')
        text = key.substr(1);
    else if (first == '=')
        text = "[C]";
    else if (first == '(')
        text = !PartFunctionPlace(name).empty() ? PartFunctionPlace(name) : ObjectDisplayName(key);
    else if (first == '@')
        text = key.size() > 3 ? key.substr(3) : std::string();
    else
        text = key;
    if (!name.empty()) text += ":" + name;
    if (line >= 0) text += ":" + std::to_string(line);
    return text;
}

std::vector<CallStackRow> ParseCallStack(const std::string& payload) {
    std::vector<CallStackRow> rows;
    size_t p = 0;
    std::string message;
    // Only moves p past the message in front of the frames.
    ReadCountedField(payload, p, message);
    while (p + 1 < payload.size()) {
        CallStackRow row;
        if (!ReadCountedField(payload, p, row.sourceKey)) break;
        std::string name;
        std::string upvalues;
        std::string locals;
        ReadCountedField(payload, p, name);
        ParseSemicolonInt(row.line, payload, p);
        // The upvalues come before the locals in the payload; swapping these reads would show the
        // wrong variables without any error.
        ReadCountedField(payload, p, upvalues);
        ReadCountedField(payload, p, locals);
        row.displayText = StackDisplayText(row.sourceKey, name, row.line);
        row.Locals = ParseVariables(locals);
        row.Upvalues = ParseVariables(upvalues);
        rows.push_back(std::move(row));
    }
    return rows;
}

// "a\nb" adds two lines, "a\n" adds "a" and an empty line, and an empty payload adds one empty
// line.
void AddLogLines(const std::string& payload) {
    DebugSessionState& state = DebugState();
    size_t start = 0;
    for (size_t feed = payload.find('\n'); feed != std::string::npos; feed = payload.find('\n', start)) {
        state.LogLines.emplace_back(payload, start, feed - start);
        start = feed + 1;
        // Trimmed inside the loop as well, so that one payload of very many lines cannot pass the
        // limit.
        TrimOldest(state.LogLines);
    }
    state.LogLines.emplace_back(payload, start, std::string::npos);
    TrimOldest(state.LogLines);
    DebugPageReferences& page = state.page;
    if (page.log != nullptr && page.logList != nullptr)
        page.logList->ScrollToItem(int64_t(state.LogLines.size()) - 1);
}

// FrameCount goes on while old frames are dropped, so labels and indices part: after the first
// trim, index 0 holds "Frame 1001".
void AddProfileFrame(const std::string& payload) {
    DebugSessionState& state = DebugState();
    ++state.FrameCount;
    double time = 0.0;
    size_t position = 0;
    ParseSemicolonDouble(time, payload, position);
    state.ProfileFrames.push_back({payload, time});
    char label[64];
    std::snprintf(label, sizeof label, "Frame %d %.1fms", state.FrameCount, time);
    state.FrameLabels.emplace_back(label);
    state.FrameTimes.push_back(time);
    const int32_t index = int32_t(state.ProfileFrames.size()) - 1;
    // Slowest first, an equal time after the frames before it.
    const auto at =
        std::upper_bound(state.FramesBySlowest.begin(), state.FramesBySlowest.end(), time,
                         [&state](double t, int32_t frame) { return t > state.FrameTimes[size_t(frame)]; });
    // Times of 5, 9 and 7 ms give the order 1, 2, 0; a fourth frame of 9 ms, index 3, makes it 1,
    // 3, 2, 0.
    state.FramesBySlowest.insert(at, index);
    if (state.ProfileFrames.size() >= kKeptDebugRecords + kDebugRecordTrim) DropOldestFrames(state);
}

// Sends nothing; telling the player is the caller's part. ShownSourceKey stays, so the text
// remains in the view and another stop in the same source only has to move the marker.
void ResumeSteps() {
    DebugSessionState& state = DebugState();
    state.CallStack.clear();
    DebugPageReferences& page = state.page;
    if (page.callstack != nullptr) {
        ClearListStates();
        if (page.source != nullptr) page.source->RemoveGutterIcon(kCurrentLineIcon);
    }
    state.Paused = false;
}

void ShowDebugStatus(const std::string& text) {
    SetStatus(text, 0, false);
}

void EndDebugSession() {
    // A player that ends while stopped leaves no stop behind: F5 starts the
    // next run instead of continuing one that is gone.
    if (DebugState().Paused || !DebugState().CallStack.empty()) ResumeSteps();
}

void HandleDebugMessage(uint32_t tag, const std::string& payload) {
    DebugSessionState& state = DebugState();
    if (tag == MakeDebugTag("INIT")) {
        DebugRun().connected = true;
        Handshake(payload);
    } else if (tag == MakeDebugTag("LBRK")) {
        state.Paused = true;
        ShowRemoteConsoleState();
    } else if (tag == MakeDebugTag("LOGM")) {
        AddLogLines(payload);
    } else if (tag == MakeDebugTag("LVAL")) {
        SetStatus(payload, 0, false);
    } else if (tag == MakeDebugTag("LSRC")) {
        ShowPlayerSource(payload);
    } else if (tag == MakeDebugTag("LSTA")) {
        ShowStop(payload);
    } else if (tag == MakeDebugTag("PFFR")) {
        AddProfileFrame(payload);
    } else if (tag == MakeDebugTag("PFLU")) {
        // Stored before the switch, so that a page built by it finds the new summary.
        state.ProfileSummary = payload;
        if (TMainFrame* frame = MainFrame()) frame->SwitchWorkspace(kProfilerWorkspace);
        // The run was started from the Profiler page, which is mostly still
        // shown: switching to it builds nothing, so its tree is refilled.
        ShowLuaSummary();
    }
}

bool ProcessDebugQueue(const std::string& projectFile) {
    DebugMessageQueue& queue = DebugMessages();
    // A std::mutex is not recursive: no handler called below may lock this one again.
    std::lock_guard<std::mutex> hold(queue.mutex);
    if (queue.projectFile != projectFile) queue.projectFile = projectFile;
    // The old session ends before the messages are handled. If one player leaves and another
    // connects between two passes, the newcomer's stop is not wiped.
    if (queue.sessionEnded) {
        queue.sessionEnded = false;
        SetStatus("Debug session ended", -1, true);
        EndDebugSession();
    }
    if (queue.peerRefused) {
        queue.peerRefused = false;
        SetStatus("A program without this run's token connected to the debugger; its link is dropped.", -1,
                  true);
    }
    if (!queue.peerText.empty()) {
        SetStatus("Client from " + queue.peerText + " connected", kConnectedColour, true);
        queue.peerText.clear();
    }
    // Notices alone do not count: a pass that only reported a connection returns false.
    if (queue.messages.empty()) return false;
    // The handshake's answer must leave before the thread queues anything
    // else, so the lock stays held while the messages are handled.
    for (const DebugMessage& message : queue.messages) HandleDebugMessage(message.tag, message.payload);
    queue.messages.clear();
    return true;
}

void ProcessDebugMessages() {
    TMainFrame* frame = MainFrame();
    if (frame == nullptr) return;
    // Only an editor that runs its window listens: "--version", "--help"
    // and a command-line build never take the debugger's port.
    if (StartDebugServer()) ShowListening();
    // Converted only when it changes: a pass with nothing to do allocates nothing.
    static wxString path;
    static std::string utf8Path;
    if (frame->ProjectFilePath() != path) {
        path = frame->ProjectFilePath();
        utf8Path = path.ToUtf8();
    }
    if (ProcessDebugQueue(utf8Path)) frame->changed = true;
}
