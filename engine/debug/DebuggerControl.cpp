// The player's half of remote debugging that does not depend on the script
// language: the start-up handshake, the per-frame poll of the editor's
// commands, remote console input, the break loop's command loop and the
// source request. LuaDebugging.cpp builds what a Lua stop sends.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "debug/DebugLinkLock.h"
#include "debug/DebugPayload.h"
#include "debug/DebugTokenProof.h"
#include "debug/LuaDebugging.h"
#include "debug/OrlinDebugging.h"
#include "debug/RemoteConsole.h"
#include "debug/TDebugClient.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "lua/ObjectReferences.h"
#include "platform/wxString.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kInitTag = MakeDebugTag("INIT");
constexpr uint32_t kStartTag = MakeDebugTag("STRT");
constexpr uint32_t kSetTag = MakeDebugTag("LSET");
constexpr uint32_t kDeleteTag = MakeDebugTag("LDEL");
constexpr uint32_t kConsoleTag = MakeDebugTag("CONS");
constexpr uint32_t kPauseTag = MakeDebugTag("LPAU");
constexpr uint32_t kExitTag = MakeDebugTag("EXIT");
constexpr uint32_t kStackTag = MakeDebugTag("LSTA");
constexpr uint32_t kBreakTag = MakeDebugTag("LBRK");
constexpr uint32_t kContinueTag = MakeDebugTag("LCON");
constexpr uint32_t kStepIntoTag = MakeDebugTag("LSTP");
constexpr uint32_t kStepOverTag = MakeDebugTag("LSTO");
constexpr uint32_t kStepOutTag = MakeDebugTag("LRET");
constexpr uint32_t kValueTag = MakeDebugTag("LVAL");
constexpr uint32_t kSourceTag = MakeDebugTag("LSRC");

// The handshake waits this long after every message and whenever none is there.
constexpr int kHandshakeWaitMs = 2;
// The break loop waits at most this long for the editor's next command.
constexpr int kBreakLoopWaitMs = 10;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Restores a flag when the scope ends, however it ends.
class TFlagScope {
public:
    explicit TFlagScope(bool& flag) : m_flag(flag), m_was(flag) { flag = true; }
    ~TFlagScope() { m_flag = m_was; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

// An expression of a stop that no language can evaluate: its value is empty.
std::string UnansweredExpression(const std::string& expression) {
    std::string answer;
    AppendCounted(answer, expression);
    AppendCounted(answer, "");
    return answer;
}

} // namespace

TDebuggerState& Debugger() {
    static TDebuggerState state;
    return state;
}

bool TDebugClient::Handshake() {
    if (lua_State* L = EngineLuaState()) {
        lua_settop(L, 0);
        if (!FrameProfilerOn) InstallLuaDebugHook(L);
    }
    // Whatever holds the port may connect: the player proves the token of
    // its run (from its environment, or the file its editor wrote for a
    // player started by hand) and asks the editor to prove it too.
    const char* given = std::getenv(kDebugTokenVariable);
    m_token = given != nullptr ? std::string(given) : ReadDebugTokenFile(m_port);
    SendHello();
    std::string payload;
    std::vector<std::string> breakpoints;
    uint64_t connection = m_connection;
    while (IsConnected()) {
        const uint32_t tag = ReadMessage(payload);
        // A link made again sent its hello anew: the editor's answer starts over.
        if (m_connection != connection) {
            breakpoints.clear();
            connection = m_connection;
        }
        if (tag == kStartTag) {
            if (!EditorProven(payload)) break;
            for (const std::string& list : breakpoints)
                Debugger().breakpoints.Add(list);
            WatchOrlinLines();
            return true;
        }
        // "EXIT" too waits for "STRT": the game has not started yet.
        if (tag == kSetTag) breakpoints.push_back(payload);
        if (tag == kNoMessage) WaitForInput(kHandshakeWaitMs);
        payload.clear();
    }
    if (!IsConnected()) {
        if (GetLogLevel() >= 0) Log(0, L"The debugger closed the connection before the game could start.");
        return false;
    }
    DropUnprovenEditor();
    return false;
}

void TDebugClient::SendHello() {
    m_helloSent = true;
    m_nonce = NewDebugNonce();
    Send(kInitTag, m_token.empty() || m_nonce.empty() ? std::string() : PlayerHello(m_token, m_nonce));
}

bool TDebugClient::EditorProven(const std::string& payload) const {
    return !m_token.empty() && !m_nonce.empty() &&
           SameDebugProof(DebugProof(m_token, kEditorProofLabel, m_nonce), payload);
}

void TDebugClient::DropUnprovenEditor() {
    if (GetLogLevel() >= 0)
        Log(0, L"The debugger did not prove the token this player was started with; its link is dropped.");
    Disconnect();
}

void TDebugClient::Poll() {
    Poll(false);
}

void TDebugClient::PollInsideScript() {
    Poll(true);
}

void TDebugClient::Poll(bool insideScript) {
    if (!IsConnected()) return;
    TDebugLinkLock lock;
    if (!insideScript) {
        std::deque<std::string> waiting;
        waiting.swap(m_deferredConsole);
        for (const std::string& command : waiting)
            RunConsoleCommand(command);
    }
    std::string payload;
    for (int taken = 0; taken < kMaxPollCommands && IsConnected(); ++taken) {
        const uint32_t tag = ReadMessage(payload);
        if (tag == kNoMessage) break;
        RunCommand(tag, payload, insideScript);
    }
    WatchOrlinLines();
}

void TDebugClient::RunCommand(uint32_t tag, const std::string& payload, bool insideScript) {
    TDebuggerState& state = Debugger();
    switch (tag) {
    case kConsoleTag:
        // Console commands change scenes, load games and run code: never in
        // the middle of a script.
        if (insideScript)
            m_deferredConsole.push_back(payload);
        else
            RunConsoleCommand(payload);
        break;
    case kExitTag:
        EndProcess(0);
        break;
    case kDeleteTag:
        state.breakpoints.Remove(payload);
        break;
    case kPauseTag:
        state.PauseRequested = true;
        break;
    case kSetTag:
        state.breakpoints.Add(payload);
        break;
    case kStartTag:
        // The answer to the hello of a link made again.
        if (!EditorProven(payload)) DropUnprovenEditor();
        break;
    default:
        break;
    }
}

void TDebugClient::RunConsoleCommand(const std::string& payload) {
    const std::vector<std::string> words = SplitDebugWords(payload);
    if (words.empty()) return;
    auto number = [&words](size_t i) { return i < words.size() ? ParseLeadingDecimal(words[i]) : 0; };
    const std::string& action = words[0];
    if (action == "Console") {
        const bool open = number(1) == 1;
        Debugger().ConsoleOpenFlag = open;
        if (m_console) m_console->SetOpen(open);
        return;
    }
    if (!m_console) return;
    if (action == "Down") {
        m_console->HandleKey(1, L"", number(1), number(2));
    } else if (action == "Char") {
        const wxString text = wxString::FromStdString(words.size() > 1 ? words[1] : std::string());
        m_console->HandleKey(1, text.wc_str(), 0, 0);
    } else if (action == "Diag") {
        m_console->SetDiagnostics(number(1) == 1);
    }
}

// The interpreter's watch follows the step or the breakpoints a break loop
// leaves behind, however it ends.
class TLineWatchScope {
public:
    TLineWatchScope() = default;
    ~TLineWatchScope() { WatchOrlinLines(); }
    TLineWatchScope(const TLineWatchScope&) = delete;
    TLineWatchScope& operator=(const TLineWatchScope&) = delete;
};

void TDebugClient::RunBreakLoop(const std::string& stack, int32_t depth, lua_State* L) {
    if (!IsConnected()) return;
    TDebugLinkLock lock;
    TFlagScope stopped(m_inBreakLoop);
    TLineWatchScope watch;
    TDebuggerState& state = Debugger();
    Send(kStackTag, stack);
    state.PauseRequested = state.StepOver = state.StepOut = false;
    SendTag(kBreakTag);
    std::string payload;
    while (IsConnected()) {
        const uint32_t tag = ReadMessage(payload);
        switch (tag) {
        case kExitTag:
            EndProcess(0);
            return;
        case kContinueTag:
            return;
        case kStepIntoTag:
            state.PauseRequested = true;
            return;
        case kStepOverTag:
            state.StepOver = true;
            state.StepDepth = depth;
            state.StepLine = state.CurrentLine;
            return;
        case kStepOutTag:
            state.StepOut = true;
            state.StepDepth = depth;
            return;
        case kSetTag:
            state.breakpoints.Add(payload);
            break;
        case kDeleteTag:
            state.breakpoints.Remove(payload);
            break;
        case kSourceTag:
            AnswerSource(payload);
            break;
        case kValueTag:
            Send(kValueTag, L ? EvaluateLuaExpression(L, payload) : UnansweredExpression(payload));
            break;
        case kConsoleTag:
            m_deferredConsole.push_back(payload);
            break;
        case kNoMessage:
            WaitForInput(kBreakLoopWaitMs);
            break;
        default:
            break;
        }
    }
}

void TDebugClient::AnswerSource(const std::string& reference) {
    TTesObjRef object;
    if (!ParseObjectReference(wxString::FromStdString(reference), object, false) || object.IsEmpty()) return;
    const int32_t table = object.GetRef().tableIndex;
    const int32_t field = table == eActionParts       ? xn::ActionPartString
                          : table == eBlockContainers ? xn::BlockContainerSource
                                                      : xn::ScriptScript;
    std::string source = object.GetString(field).c_str();
    ReplaceAll(source, "\n", "<br/>");
    Send(kSourceTag, source);
}
