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

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

// Every aligned word from the marker down to this frame may be a return
// address into generated code. The words lie in other frames, so the
// address checker must not look at these reads.
__attribute__((no_sanitize("address"), noinline)) void AppendNative(std::string& trace) {
    volatile uint64_t here = 0;
    const uintptr_t bottom = reinterpret_cast<uintptr_t>(&here);
    const uintptr_t marker = ThreadScriptGuards().marker;
    std::lock_guard<std::mutex> lock(CodeRangeLock());
    if (marker <= bottom || CodeRangeTable().empty()) return;
    for (uintptr_t at = marker; at > bottom; at -= 8) {
        const uintptr_t word = *reinterpret_cast<const volatile uintptr_t*>(at);
        if (const TCodeRange* range = RangeOf(word)) trace += RangeLine(*range, word);
    }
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
