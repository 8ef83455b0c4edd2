/*
 * Stops Orlin scripts for the debugger and describes their frames as text. The interpreter calls
 * OrlinLineCheck, which reads the shared debugger state and tries a pause, a step over, a step out
 * and then the breakpoints. A stop writes the frames, innermost first, with OrlinStackMessage and
 * hands the text to the client's break loop. WatchOrlinLines passes on whether a pause or step is
 * pending at that moment, so it has to run again when those flags change. Registers and array
 * elements both reach ValueText as a MirValue, and the type's kind picks the member to read.
 */
#include "debug/OrlinDebugging.h"

#include "debug/DebugPayload.h"
#include "debug/TDebugClient.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/ScriptText.h"
#include "orlin/analysis/StateMachine.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/ScriptWorld.h"
#include "orlin/ir/Mir.h"
#include "orlin/runtime/ScriptArray.h"
#include "orlin/runtime/TextForms.h"
#include "platform/wxString.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// As the Lua hook: a script that never returns to the frame loop can still
// be paused or given breakpoints.
constexpr int32_t kCheckPollInterval = 10001;
// The frames without a script of their own (the built-in library's).
constexpr const char* kLibrarySource = "#Orlin";
// An array's text takes no more elements once it is this long.
constexpr size_t kArrayTextLimit = 100;

// Takes over a script string the text forms made.
std::string Taken(std::string* text) {
    if (!text) return std::string();
    // The copy comes before the release, since the text may be gone afterwards.
    std::string copy = *text;
    ScriptTextRelease(text);
    return copy;
}

std::string StructText(const bpType& type, const void* bytes) {
    if (!bytes) return "null";
    // The type's name picks the form and whether the bytes are read as floats or as 32-bit
    // integers. Other structs show their name in braces, without their fields.
    const std::string name = type.name ? SymbolName(type.name) : "";
    const auto* floats = static_cast<const float*>(bytes);
    const auto* ints = static_cast<const int32_t*>(bytes);
    if (name == "vec2") return Taken(TextForms::Vec2(floats));
    if (name == "vec3") return Taken(TextForms::Vec3(floats));
    if (name == "vec4") return Taken(TextForms::Vec4(floats));
    if (name == "point") return Taken(TextForms::Point(ints));
    if (name == "rect") return Taken(TextForms::Rect(ints));
    if (name == "range") return Taken(TextForms::Range(ints));
    return "{" + name + "}";
}

// The value an element holds, as a register would hold it: plain values
// by their bytes, structs and ranges by their place, the rest (texts,
// objects, arrays, functions) by the pointer stored there.
MirValue ElementValue(const bpType& type, const uint8_t* at) {
    MirValue value{};
    switch (type.kind) {
    case kTypeBool:
    case kTypeByte:
        value.i = *at;
        break;
    case kTypeInt:
    case kTypeChar:
    case kTypeEnum: {
        // Four bytes are read and then widened with their sign: -1 stays -1, and the bytes of the
        // next element stay out.
        int32_t number = 0;
        std::memcpy(&number, at, sizeof number);
        value.i = number;
        break;
    }
    case kTypeFloat:
        std::memcpy(&value.f, at, sizeof value.f);
        break;
    case kTypeDouble:
        std::memcpy(&value.d, at, sizeof value.d);
        break;
    case kTypeLong:
        std::memcpy(&value.i, at, sizeof value.i);
        break;
    case kTypeStruct:
    case kTypeRange:
        // No copy is made: the value points into the array's own storage and holds only as long as
        // that does.
        value.a = const_cast<uint8_t*>(at);
        break;
    default:
        std::memcpy(&value.a, at, sizeof value.a);
        break;
    }
    return value;
}

std::string ValueText(const bpType* type, const MirValue& value, bool expand = true);

// "length 2: {3, 4}"; an array inside it shows its length only.
std::string ArrayText(void* array, bool expand) {
    std::string text = "length " + std::to_string(ArrayLength(array));
    const ClassDef* arrayClass = ArrayClassOf(array);
    if (!expand || arrayClass == nullptr) return text;
    const bpType& element = arrayClass->elementType;
    // This is the distance between elements: the class's own element size when it is set,
    // otherwise the size of the element type.
    const size_t size = size_t(arrayClass->elementSize != 0 ? arrayClass->elementSize : element.ByteSize());
    text += ": {";
    const uint8_t* elements = ArrayElements(array);
    for (uint64_t i = 0; i < ArrayLength(array); ++i) {
        if (i > 0) text += ", ";
        // The length is tested before an element is added, with the "length" prefix counted in. At
        // 99 bytes one more element goes in whole, however long it is; at 100 the text ends in ",
        // ...}".
        if (text.size() >= kArrayTextLimit) {
            text += "...";
            break;
        }
        // Passing false ends the recursion after one level, so even an array that holds itself
        // gives a finite text.
        text += ValueText(&element, ElementValue(element, elements + i * size), false);
    }
    return text + "}";
}

std::string ValueText(const bpType* type, const MirValue& value, bool expand) {
    if (!type) return std::string();
    switch (type->kind) {
    case kTypeBool:
        return Taken(TextForms::Bool(static_cast<uint8_t>(value.i != 0)));
    case kTypeInt:
    case kTypeEnum:
        return Taken(TextForms::Int(static_cast<int32_t>(value.i)));
    case kTypeChar:
        return Taken(TextForms::Char(static_cast<int32_t>(value.i)));
    case kTypeLong:
        return Taken(TextForms::Long(value.i));
    case kTypeByte:
        return Taken(TextForms::Byte(static_cast<uint8_t>(value.i)));
    case kTypeFloat:
        return Taken(TextForms::Float(value.f));
    case kTypeDouble:
        return Taken(TextForms::Double(value.d));
    // A null string reads as empty text, while a null struct or array reads as "null".
    case kTypeString: {
        const auto* text = static_cast<const std::string*>(value.a);
        return text ? *text : std::string();
    }
    case kTypeStruct:
    case kTypeRange:
        return StructText(*type, value.a);
    case kTypeClass:
        return Taken(TextForms::Object(value.a));
    case kTypeArray:
        return value.a ? ArrayText(value.a, expand) : "null";
    case kTypeFuncPtr:
    case kTypeMemFuncPtr:
    case kTypeFunc:
        return "function";
    default:
        return std::string();
    }
}

void AppendVariable(std::string& block, const char* name, const bpType* type, const MirValue& value) {
    AppendCounted(block, name);
    // The number sent is the Orlin type kind, 0 without a type; the Lua side sends lua_type in
    // this place.
    AppendInt(block, type ? type->kind : 0);
    AppendCounted(block, ValueText(type, value));
}

TFunctionRuntime* RuntimeOf(const MIRInterpFrame* frame) {
    return frame->func ? FunctionRuntime(frame->func->node) : nullptr;
}

// Parameters first (the hidden result aside), then each name's latest
// local declared before the line.
std::string LocalBlock(const MIRInterpFrame* frame, int32_t line) {
    std::string block;
    const TFunctionRuntime* runtime = RuntimeOf(frame);
    if (!runtime) return block;
    static const int16_t hiddenResult = InternSymbol("stackret");
    // A constructor's two entries both enter their parameters: the main
    // entry's come first.
    std::unordered_set<int16_t> parameters;
    // The insert into the set runs last in the test, so it sees real names only, and a name met a
    // second time is skipped.
    for (const TVariableEntry& variable : runtime->variables) {
        if (variable.name == hiddenResult || variable.name == 0 || !parameters.insert(variable.name).second)
            continue;
        AppendVariable(block, SymbolName(variable.name), variable.type,
                       MIR_interp_frame_reg(frame, variable.reg));
    }
    std::vector<const TLocalVariable*> shown;
    std::unordered_map<int16_t, size_t> byName;
    for (const TLocalVariable& local : runtime->locals) {
        if (local.line >= line) continue;
        const auto [at, added] = byName.emplace(local.name, shown.size());
        if (added)
            shown.push_back(&local);
        else
            shown[at->second] = &local;
    }
    for (const TLocalVariable* local : shown)
        AppendVariable(block, SymbolName(local->name), local->type, MIR_interp_frame_reg(frame, local->reg));
    return block;
}

const FunctionDef* FunctionOf(const MIRInterpFrame* frame) {
    const INode* node = frame->func ? frame->func->node : nullptr;
    // The tag is tested before the cast, as a frame's node can also be of another kind, such as a
    // function node.
    return node && node->tag == kTagFunctionDef ? static_cast<const FunctionDef*>(node) : nullptr;
}

// The coroutine as written whose generated stepping method this is; null
// for any other function.
const FunctionDef* CoroutineOf(const FunctionDef* function) {
    // A stateMachine pointer alone is not enough: with hasStateMachine set the result is null, and
    // FunctionName writes the plain name.
    if (!function || function->hasStateMachine || !function->stateMachine) return nullptr;
    return function->stateMachine->coroutine;
}

// "Garden.Line"; a special function by what it is, "DemoBlocks (static
// constructor)".
std::string WrittenName(const FunctionDef& function) {
    const std::string owner = function.owner && function.owner->name ? SymbolName(function.owner->name) : "";
    static const char* const special[] = {"constructor", "destructor", "static constructor", "static destructor"};
    // The kind is the index into the table above, so the order of its texts must follow the kind
    // numbers. Kind 2 of an owner DemoBlocks gives "DemoBlocks (static constructor)"; without an
    // owner the leading space goes as well.
    if (function.functionKind >= 0 && function.functionKind <= 3)
        return (owner.empty() ? std::string() : owner + " ") + "(" + special[function.functionKind] + ")";
    return owner.empty() ? SymbolName(function.name) : owner + "." + SymbolName(function.name);
}

// A coroutine's step shows the coroutine, with the generated method's own
// name after it: "Gate.Walk (orStateMachine2.Resume)".
std::string FunctionName(const MIRInterpFrame* frame) {
    INode* node = frame->func ? frame->func->node : nullptr;
    if (!node) return frame->func ? frame->func->name : std::string();
    if (node->tag == kTagFunctionNode) return "<function>";
    const FunctionDef* function = FunctionOf(frame);
    if (!function) return frame->func->name;
    if (const FunctionDef* coroutine = CoroutineOf(function))
        return WrittenName(*coroutine) + " (" + WrittenName(*function) + ")";
    return WrittenName(*function);
}

// The script of the node's span; none for a node made by the compiler.
const TokenStreamNode* ScriptOf(const INode* node) {
    return node ? static_cast<const TokenStreamNode*>(node->span.origin) : nullptr;
}

void Stop(MIRInterpFrame* frame) {
    TDebugClient& client = DebugClient();
    // Tested first, so that no stack text is built when nobody is there to receive it.
    if (!client.IsConnected()) return;
    client.RunOrlinBreakLoop(OrlinStackMessage(frame), OrlinCallDepth(frame));
}

} // namespace

void InstallOrlinLineChecks() {
    MIR_interp_set_line_hook(&OrlinLineCheck, kCheckPollInterval);
    WatchOrlinLines();
}

void WatchOrlinLines() {
    const TDebuggerState& state = Debugger();
    MIR_interp_watch_lines(state.breakpoints.LineMask(),
                           state.PauseRequested || state.StepOver || state.StepOut);
}

// A function the compiler made (a coroutine's step, a class's static
// constructor) is in the script of the coroutine or of its class.
std::string OrlinSourceKey(const MIRInterpFrame* frame) {
    const INode* node = frame->func ? frame->func->node : nullptr;
    const TokenStreamNode* table = ScriptOf(node);
    // The function's own script wins; the coroutine or the owner is asked only when it has none.
    // If that gives no script either, the key is empty and OrlinStackMessage writes the library's
    // name instead.
    if (const FunctionDef* function = FunctionOf(frame); !table && function) {
        const FunctionDef* coroutine = CoroutineOf(function);
        table = coroutine ? ScriptOf(coroutine) : ScriptOf(function->owner);
    }
    return table ? table->sourceKey : std::string();
}

int32_t OrlinCallDepth(const MIRInterpFrame* frame) {
    // The given frame counts as well, so the outermost function has depth 1 and no frame gives 0.
    int32_t depth = 0;
    for (; frame; frame = frame->prev)
        ++depth;
    return depth;
}

std::string OrlinStackMessage(const MIRInterpFrame* frame) {
    std::string out;
    // The fields follow the order of LuaStackMessage: the error text first, empty here, then
    // source, name, line, upvalues and locals for each level. The upvalue block is written empty
    // to keep the locals in their place.
    AppendCounted(out, "");
    for (; frame; frame = frame->prev) {
        const std::string source = OrlinSourceKey(frame);
        const int32_t line = MIR_interp_frame_line(frame);
        AppendCounted(out, source.empty() ? kLibrarySource : source);
        AppendCounted(out, FunctionName(frame));
        AppendInt(out, line);
        AppendCounted(out, "");
        AppendCounted(out, LocalBlock(frame, line));
    }
    const std::string context = wxString(Debugger().ScriptErrorContext).ToUtf8();
    if (!context.empty()) {
        // The engine hook is added as a last level with an empty name, line -1 and two empty
        // blocks. It is not part of the depth that OrlinCallDepth gives.
        AppendCounted(out, "#" + context);
        out += "0;;-1;0;;0;;";
    }
    return out;
}

void OrlinLineCheck(MIRInterpFrame* frame, bool periodic) {
    TDebugClient& client = DebugClient();
    TDebuggerState& state = Debugger();
    // Script code that runs while the break loop stands must neither open a second one nor change
    // CurrentLine.
    if (client.InBreakLoop()) return;
    // The poll comes before the flags are read, so a pause it takes in stops the script in this
    // same call.
    if (periodic) client.PollInsideScript();
    const int32_t line = MIR_interp_frame_line(frame);
    state.CurrentLine = line;
    if (state.PauseRequested) {
        Stop(frame);
        return;
    }
    if (state.StepOver) {
        const int32_t depth = OrlinCallDepth(frame);
        if ((depth == state.StepDepth && line != state.StepLine) || depth < state.StepDepth) Stop(frame);
        return;
    }
    if (state.StepOut) {
        // With StepDepth 3 the script runs on until a frame at depth 2 or less reaches a check.
        if (OrlinCallDepth(frame) < state.StepDepth) Stop(frame);
        return;
    }
    // Every matching breakpoint stops once, as a Lua line's do.
    const std::vector<int32_t>* positions = state.breakpoints.OnLine(line);
    if (!positions) return;
    // A stop may change the breakpoints and with them the list behind the pointer, so the loop
    // walks a copy.
    const std::vector<int32_t> candidates = *positions;
    const std::string source = OrlinSourceKey(frame);
    for (int32_t position : candidates) {
        const std::vector<TBreakpoint>& entries = state.breakpoints.Entries();
        if (static_cast<size_t>(position) >= entries.size()) break;
        const TBreakpoint& breakpoint = entries[static_cast<size_t>(position)];
        // The entry is read anew and compared each time, because an earlier stop in this loop may
        // have put another breakpoint at this position.
        if (breakpoint.line == line && breakpoint.script == source) Stop(frame);
    }
}
