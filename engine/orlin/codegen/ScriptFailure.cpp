// Raising run-time failures and the script stack trace.

#include "orlin/codegen/ScriptFailure.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/ScriptText.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/FrameRecords.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptWorld.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <unwind.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

enum class Failure : uint8_t { None, Fail, RangeCheck, NullCheck };

struct Pending {
    Failure kind = Failure::None;
    std::string message;
};

thread_local Pending pending;

void LogLine(const std::string& text) { Log(0, L"%s", wxString::FromStdString(text).wc_str()); }

// Logging and the trace build strings: done in this frame, which returns
// before the jump.
__attribute__((noinline)) void LogFailure(Failure kind, const char* message) {
    if (GetLogLevel() < 0) return;
    if (kind == Failure::Fail) LogScriptFailure("fail: %s", message);
    else LogScriptFailure(kind == Failure::RangeCheck ? "rangecheck fail" : "nullcheck fail", nullptr);
}

__attribute__((noinline)) void LogNoGuard() {
    static const char line[] = "A script failed while no script call was active: the program ends";
    if (GetLogLevel() >= 0) LogLine(line);
    std::fprintf(stderr, "%s\n", line);
}

[[noreturn]] void JumpToGuard() {
    ScriptGuardStack& g = ThreadScriptGuards();
    if (g.depth < 0) {
        LogNoGuard();
        std::_Exit(1);
    }
    // The frames to be abandoned still lie below this one on the stack.
    UnwindScriptFrames(g.frameTops[g.depth]);
    longjmp(g.buffers[g.depth], 1);
}

[[noreturn]] void Raise(Failure kind, const char* message) {
    LogFailure(kind, message);
    JumpToGuard();
}

void Record(Failure kind, const std::string& message) {
    if (pending.kind != Failure::None) return;
    pending.kind = kind;
    pending.message = message;
}

std::string SourceName(INode* function) {
    const TFunctionRuntime* runtime = FunctionRuntime(function);
    return runtime ? runtime->sourceName : std::string();
}

std::string Hex(const void* address) {
    char text[32];
    std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(address)));
    return text;
}

void AppendInterpreted(std::string& trace) {
    for (const MIRInterpFrame* frame = MIR_interp_top(); frame; frame = frame->prev) {
        INode* node = frame->func->node;
        std::string first, second;
        if (node && node->tag == kTagFunctionDef) {
            first = SourceName(node);
            second = QualifiedFunctionName(static_cast<FunctionDef*>(node));
        } else if (node && node->tag == kTagFunctionNode) {
            first = SourceName(node);
            second = "FunctionNode" + Hex(node);
        }
        trace += first + " " + second + ":" + std::to_string(MIR_interp_frame_line(frame)) + "\n";
    }
}

std::string RangeLine(const TCodeRange& range, uintptr_t word) {
    std::string name = range.owner ? SymbolName(range.owner->name) : "";
    name += "::";
    if (range.function && range.function->tag == kTagFunctionDef)
        name += SymbolName(static_cast<FunctionDef*>(range.function)->name);
    else
        name += "<anonymous>";
    char tail[64];
    std::snprintf(tail, sizeof tail, "+0x%x line %d+%x\n", static_cast<unsigned>(word - range.start), -1, 0);
    return name + tail;
}

const TCodeRange* RangeOf(uintptr_t word) {
    const std::vector<TCodeRange>& table = CodeRangeTable();
    auto after = std::upper_bound(table.begin(), table.end(), word,
                                  [](uintptr_t w, const TCodeRange& r) { return w < r.start; });
    if (after == table.begin()) return nullptr;
    const TCodeRange& range = *(after - 1);
    return range.start < word && word < range.start + static_cast<uintptr_t>(range.size) ? &range : nullptr;
}

// The frame the unwinder reached last: the first it has no tables for,
// generated code's innermost, unless the walk left the guard's frames first.
struct TInnermostFrame {
    uintptr_t marker;
    uintptr_t ip = 0;
    uintptr_t framePointer = 0;
    bool leftTheGuard = false;
};

// rbp in the unwinder's numbering of the x86-64 registers.
constexpr int kFramePointerRegister = 6;

_Unwind_Reason_Code NoteFrame(_Unwind_Context* context, void* data) {
    auto& frame = *static_cast<TInnermostFrame*>(data);
    if (_Unwind_GetCFA(context) >= frame.marker) {
        frame.leftTheGuard = true;
        return _URC_END_OF_STACK;
    }
    frame.ip = _Unwind_GetIP(context);
    frame.framePointer = _Unwind_GetGR(context, kFramePointerRegister);
    return _URC_NO_REASON;
}

// The engine's frames down to here are walked with their unwind tables,
// which give the innermost generated frame its rbp; generated code keeps
// rbp as its frame pointer, so from there each frame holds its caller's
// rbp and its return address. The chain ends at code of neither kind (the
// guard's), or where it would leave the guard's frames. A scan of every
// word for return addresses names, besides, the calls that have returned
// and left theirs below the live frames. The outermost call comes first.
__attribute__((no_sanitize("address"), noinline)) void AppendNative(std::string& trace) {
    volatile uint64_t here = 0;
    TInnermostFrame frame{ThreadScriptGuards().marker};
    _Unwind_Backtrace(&NoteFrame, &frame);
    if (frame.leftTheGuard || frame.ip == 0) return;
    const auto loopReturn = reinterpret_cast<uintptr_t>(MIR_gen_loop_return(ScriptMirContext()));
    std::vector<std::string> lines;
    std::lock_guard<std::mutex> lock(CodeRangeLock());
    uintptr_t ip = frame.ip, framePointer = frame.framePointer, below = reinterpret_cast<uintptr_t>(&here);
    for (;;) {
        if (const TCodeRange* range = RangeOf(ip))
            lines.push_back(RangeLine(*range, ip));
        else if (ip != loopReturn || loopReturn == 0)
            break;
        if (framePointer <= below || framePointer % 8 != 0 || framePointer + 16 > frame.marker) break;
        below = framePointer;
        ip = *reinterpret_cast<const uintptr_t*>(framePointer + 8);
        framePointer = *reinterpret_cast<const uintptr_t*>(framePointer);
    }
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        trace += *line;
}

} // namespace

void ScriptFail(const char* message) { Raise(Failure::Fail, message); }
void ScriptFailQuietly() { JumpToGuard(); }
void RangeCheckFail() { Raise(Failure::RangeCheck, nullptr); }
void NullCheckFail() { Raise(Failure::NullCheck, nullptr); }

void ScriptFailLater(const std::string& message) { Record(Failure::Fail, message); }
void RangeCheckFailLater() { Record(Failure::RangeCheck, std::string()); }
void NullCheckFailLater() { Record(Failure::NullCheck, std::string()); }
bool ScriptFailurePending() { return pending.kind != Failure::None; }

void RaisePendingScriptFailure() {
    if (pending.kind == Failure::None) return;
    const Failure kind = pending.kind;
    pending.kind = Failure::None;
    LogFailure(kind, pending.message.c_str());
    pending.message.clear();
    JumpToGuard();
}

void LogScriptFailure(const char* format, const char* text) {
    if (GetLogLevel() < 0) return;
    char line[1024];
    std::snprintf(line, sizeof line, format, text ? text : "");
    LogLine(line);
    // The log ends each line itself.
    std::string trace = ScriptStackTrace();
    if (!trace.empty() && trace.back() == '\n') trace.pop_back();
    LogLine(trace);
}

std::string ScriptStackTrace() {
    std::string trace;
    // Functions the generator leaves to the interpreter (more than 16
    // arguments) run there in native mode too, so its frames are traced in
    // both modes.
    AppendInterpreted(trace);
    if (!ScriptInterpretation()) AppendNative(trace);
    return trace;
}

std::string* DebugGetStack() { return ScriptTextNew(ScriptStackTrace()); }

std::vector<TCodeRange>& CodeRangeTable() {
    static std::vector<TCodeRange> table;
    return table;
}

std::mutex& CodeRangeLock() {
    static std::mutex lock;
    return lock;
}

// The table was sorted before the batch's ranges were appended: only they
// are sorted, then merged in, so a long-running program does not sort its
// whole table again for every batch.
void SortCodeRangeTable() {
    std::vector<TCodeRange>& table = CodeRangeTable();
    const auto before = [](const TCodeRange& a, const TCodeRange& b) { return a.start < b.start; };
    const auto added = std::is_sorted_until(table.begin(), table.end(), before);
    std::sort(added, table.end(), before);
    std::inplace_merge(table.begin(), added, table.end(), before);
}

std::string QualifiedFunctionName(const FunctionDef* function) {
    static const char* const special[] = {".ctor", ".dtor", ".sctor", ".sdtor"};
    std::string name = function->owner ? std::string(SymbolName(function->owner->name)) + "::" : std::string();
    if (function->functionKind >= 0 && function->functionKind <= 3) name += special[function->functionKind];
    else name += SymbolName(function->name);
    return name + ParamListText(function);
}

std::string ParamListText(const FunctionDef* function) {
    // The receiver that constructors, destructors and accessors declare is
    // not a parameter of the name: "Actor::.ctor()".
    std::string text = "(";
    bool first = true;
    for (const bpParam* param : function->params) {
        if (param->name == kSymThis) continue;
        if (!first) text += ",";
        text += TypeToString(param->type, true);
        first = false;
    }
    return text + ")";
}

std::string LambdaCodeName(const INode* node) { return "FunctionNode" + Hex(node) + ","; }
