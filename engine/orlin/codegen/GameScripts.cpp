#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/SourceCompilation.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExtensionDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LogWithTexts.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/codegen/CompileClass.h"
#include "orlin/codegen/CompileErrorDisplay.h"
#include "orlin/codegen/CompileUnitClassEmitter.h"
#include "orlin/codegen/CompiledPartFunctions.h"
#include "orlin/codegen/DevirtualisedCalls.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/NativeClassTable.h"
#include "orlin/codegen/OutsideMethods.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptWaits.h"
#include "orlin/codegen/ScriptWorld.h"
#include "orlin/frontend/OrlinSyntaxTree.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

namespace {

// What a batch leaves behind lives as long as its classes run: until exit.
// The classes the checks made go first, the context last.
struct TKeptBatch {
    // The source line of a token of the batch's own code, for traces; the
    // stored units carry their tables to the records' spans, source text
    // has its parse's.
    TokenLineFunction lineOf = [](int32_t) { return 0; };
    std::unique_ptr<CompileContext> context;
    std::vector<std::unique_ptr<StoredUnit>> units;
    CompileResult batch;
    std::vector<std::unique_ptr<ClassDef>> made;
    // A game's batch (its names published), which ReleaseGameScripts frees;
    // where its own functions start in the code ranges of traces.
    bool game = false;
    std::vector<uintptr_t> codeStarts;
    // The code layer's module of the batch when it holds nothing but the
    // batch's own functions (library classes first used by the batch are
    // compiled into it, and stay): freed with the batch.
    MIR_module_t module = nullptr;
};

// Later batches may use the classes of earlier ones: all live until the
// game's are released together; units compiled on their own (plug-ins)
// until exit.
std::vector<std::unique_ptr<TKeptBatch>>& KeptBatches() {
    static std::vector<std::unique_ptr<TKeptBatch>> kept;
    return kept;
}

template <class Def> void Unpublish(SymbolMap<Def*>& table, const Def* found) {
    if (Def* const* named = table.Find(found->name); named != nullptr && *named == found)
        table.Remove(found->name);
}

// A class of the built-in library: its code stays when a batch that
// compiled it along goes.
bool IsLibraryClass(const ClassDef* owner) {
    ClassDef* const* named = owner != nullptr ? BuiltinClassTable().Find(owner->name) : nullptr;
    return named != nullptr && *named == owner;
}

// Before a game's batch is freed its classes and enums leave the tables that
// name them, its coroutine classes are stepped no more, its code leaves the
// traces' ranges and its extensions take their members back out of the
// classes they extended, which stay.
void Withdraw(TKeptBatch& batch) {
    std::vector<const ClassDef*> classes(batch.batch.classes.begin(), batch.batch.classes.end());
    for (const std::unique_ptr<ClassDef>& made : batch.made)
        classes.push_back(made.get());
    for (const ClassDef* found : classes) {
        Unpublish(GameClassTable(), found);
        ForgetResumableClass(found);
    }
    for (const EnumDef* found : batch.batch.enums)
        Unpublish(GameEnumTable(), found);
    std::sort(batch.codeStarts.begin(), batch.codeStarts.end());
    // The hot code of the batch's functions goes with its module too.
    std::sort(classes.begin(), classes.end());
    {
        std::lock_guard<std::mutex> lock(CodeRangeLock());
        std::erase_if(CodeRangeTable(), [&](const TCodeRange& range) {
            // Only the batch's own classes are looked into: another range's
            // owner may be gone.
            return std::binary_search(batch.codeStarts.begin(), batch.codeStarts.end(), range.start) ||
                   (std::binary_search(classes.begin(), classes.end(), range.owner) &&
                    !IsLibraryClass(range.owner));
        });
    }
    if (batch.context)
        for (ExtensionDef* extension : batch.batch.extensions)
            if (extension != nullptr) extension->DetachMembers(*batch.context);
    ReleaseCodeModule(batch.module);
    batch.module = nullptr;
}

size_t FunctionItems(MIR_module_t module) {
    return static_cast<size_t>(std::count_if(module->items.begin(), module->items.end(), [](MIR_item_t item) {
        return item->item_type == MIR_func_item;
    }));
}

// The code ranges the compile added, but for the library classes it
// compiled along, which stay.
std::vector<uintptr_t> AddedCodeStarts(const std::vector<TCodeRange>& before) {
    std::vector<uintptr_t> known;
    for (const TCodeRange& range : before)
        known.push_back(range.start);
    std::sort(known.begin(), known.end());
    std::vector<uintptr_t> added;
    for (const TCodeRange& range : CodeRangeTable()) {
        if (std::binary_search(known.begin(), known.end(), range.start)) continue;
        if (!IsLibraryClass(range.owner)) added.push_back(range.start);
    }
    return added;
}

// The suspending engine functions take the running machine first.
void InstallWaitNatives() {
    const struct {
        const char* name;
        void* address;
    } kNatives[] = {
        {"Delay", reinterpret_cast<void*>(&ScriptDelay)},
        {"NextFrame", reinterpret_cast<void*>(&ScriptNextFrame)},
        {"GetTime", reinterpret_cast<void*>(&ScriptGetTime)},
    };
    for (const auto& native : kNatives)
        if (EngineGlobal** global = EngineGlobalTable().Find(InternSymbol(native.name)))
            if (*global) (*global)->address = native.address;
}

class TBatchReader {
public:
    explicit TBatchReader(TKeptBatch& kept) : m_kept(kept) {}

    void Read(const TStoredScript& container) {
        const std::string& code = container.code;
        if (code.empty()) return;
        const std::string name = std::to_string(container.containerId);
        if (code.front() != '#') {
            LogWithArgument(0, L"%s",
                            "block container " + name + ": its code is not a stored unit; it is passed over");
            return;
        }
        auto unit = std::make_unique<StoredUnit>();
        if (!LoadSerializedUnit(code, *unit)) return;
        for (const std::unique_ptr<TokenStreamNode>& table : unit->tokenTables)
            table->sourceKey = "(40," + name + ")";
        TakeLists(*unit, container);
        m_kept.units.push_back(std::move(unit));
    }

    // The functions of the action parts, by part id.
    const std::vector<std::pair<int32_t, FunctionDef*>>& PartFunctions() const { return m_partFunctions; }
    // The methods declared outside their class, in reading order.
    std::vector<std::unique_ptr<FunctionDef>>& OutsideMethods() { return m_outside; }

private:
    void TakeLists(StoredUnit& unit, const TStoredScript& container) {
        CompileResult& batch = m_kept.batch;
        for (ClassDef* found : unit.unit.classes) batch.classes.push_back(found);
        for (EnumDef* found : unit.unit.enums) batch.enums.push_back(found);
        for (ExtensionDef* found : unit.unit.extensions) batch.extensions.push_back(found);
        unit.unit.classes.clear();
        unit.unit.enums.clear();
        unit.unit.extensions.clear();
        for (std::unique_ptr<FunctionDef>& method : unit.functions) m_outside.push_back(std::move(method));
        unit.functions.clear();
        if (unit.unit.block) {
            MakePartFunction(container, unit.unit.block);
            unit.unit.block = nullptr;
        }
    }

    void MakePartFunction(const TStoredScript& container, INode* block) {
        if (container.partId < 0) {
            delete block;
            return;
        }
        ClassDef* parts = PartsClass();
        const int32_t id = container.partId;
        auto* function = new FunctionDef(block->span);
        function->name = InternSymbol(ActionPartFunctionName(id));
        function->isStatic = 1;
        function->body = block;
        function->returnType = container.partCommand == kIfOrlinCommand ? BoolType : VoidType;
        function->owner = parts;
        parts->methods.push_back(function);
        m_partFunctions.emplace_back(id, function);
    }

    ClassDef* PartsClass() {
        if (m_parts) return m_parts;
        m_parts = new ClassDef(SourceSpan());
        m_parts->name = kSymActionPartsOR;
        m_parts->isNative = 0;
        m_kept.batch.classes.push_back(m_parts);
        return m_parts;
    }

    TKeptBatch& m_kept;
    ClassDef* m_parts = nullptr;
    std::vector<std::pair<int32_t, FunctionDef*>> m_partFunctions;
    std::vector<std::unique_ptr<FunctionDef>> m_outside;
};

template <class T> void MoveInto(std::vector<T*>& from, std::vector<T*>& to) {
    to.insert(to.end(), from.begin(), from.end());
    from.clear();
}

void TakeParsed(TKeptBatch& kept, CompileResult& parsed) {
    MoveInto(parsed.classes, kept.batch.classes);
    MoveInto(parsed.enums, kept.batch.enums);
    MoveInto(parsed.extensions, kept.batch.extensions);
}

// The classes of the batch, then those the checks made (state machines,
// instances), each compiled once into one unit.
TCompileSteps& CompileSteps() {
    static TCompileSteps steps;
    return steps;
}

// Seconds since the time given, which becomes now.
double SecondsSince(std::chrono::steady_clock::time_point& from) {
    const auto now = std::chrono::steady_clock::now();
    const std::chrono::duration<double> taken = now - from;
    from = now;
    return taken.count();
}

bool CompileBatch(TKeptBatch& kept, std::vector<ClassDef*>& compiled) {
    auto started = std::chrono::steady_clock::now();
    CompileUnit unit;
    CompileUnitClassEmitter emitter(unit, kept.lineOf);
    compiled = kept.batch.classes;
    for (const std::unique_ptr<ClassDef>& made : kept.made) compiled.push_back(made.get());
    // The batch's own overrides are known before its calls are emitted: a
    // call of a method that one of them replaces goes through the table.
    for (ClassDef* found : compiled)
        if (found->typeParams.empty()) NoteOverrides(*found);
    for (ClassDef* found : compiled) found->EmitFunctions(emitter);
    const size_t own = unit.functions.size() + unit.functionNodes.size();
    // The classes whose functions the code calls (the library's) join the
    // unit, and what they call in turn; their tokens are not the batch's.
    CompileUnitClassEmitter uses(unit, [](int32_t) { return 0; });
    EmitUses(uses, unit, 0, 0, compiled);
    MIR_module_t module = CurrentMirModule();
    const bool alone =
        unit.functions.size() + unit.functionNodes.size() == own && FunctionItems(module) == own;
    for (const CompileUnitClassEmitter* part : {&emitter, &uses})
        if (!part->Refused().empty()) {
            LogWithArgument(0, L"%s",
                            "the game's scripts are not run: code generation refused " +
                                part->Refused().front());
            return false;
        }
    CompileSteps().emit = SecondsSince(started);
    unit.FinishAndLink();
    if (alone && own > 0) kept.module = module;
    // The engine calls behaviours and scripts call virtual methods through
    // the tables; they hold the linked entries only from now on.
    for (ClassDef* found : compiled) BuildDispatchTables(*found);
    CompileSteps().link = SecondsSince(started);
    return true;
}

bool HasCode(FunctionDef* function) {
    const TFunctionRuntime* runtime = static_cast<const TFunctionRuntime*>(function->compiledCode);
    return runtime && (runtime->mainEntry || (ScriptInterpretation() && runtime->mainItem));
}

// A failing static constructor counts as run all the same.
void RunStaticConstructors(const std::vector<ClassDef*>& classes) {
    for (ClassDef* found : classes) {
        FunctionDef* initializer = found->staticInitializer;
        if (!initializer || found->staticsInitialized || !HasCode(initializer)) continue;
        found->staticsInitialized = 1;
        int64_t ignored = 0;
        TryCallCompiledFunction(initializer, ignored);
    }
}

void PublishPartFunctions(const std::vector<std::pair<int32_t, FunctionDef*>>& functions) {
    for (const auto& [id, function] : functions) {
        if (HasCode(function)) PublishActionPartFunction(id, function);
    }
}

} // namespace

std::string ActionPartFunctionName(int32_t partId) { return "__ap" + std::to_string(partId); }

// What the last compiled batch has still to run.
struct TPendingRun {
    std::vector<ClassDef*> compiled;
    std::vector<std::pair<int32_t, FunctionDef*>> partFunctions;
};

TPendingRun& PendingRun() {
    static TPendingRun pending;
    return pending;
}

std::vector<ClassDef*>& LastClasses() {
    static std::vector<ClassDef*> classes;
    return classes;
}

namespace {

bool& NamesOfLastBatchRanOut() {
    static bool ranOut = false;
    return ranOut;
}

} // namespace

std::vector<ClassDef*>& BatchClasses() {
    static std::vector<ClassDef*> classes;
    return classes;
}

const std::vector<ClassDef*>& LastCompiledGameClasses() { return LastClasses(); }

const std::vector<ClassDef*>& GameBatchClasses() { return BatchClasses(); }

const TCompileSteps& LastCompileSteps() { return CompileSteps(); }

namespace {

// Where a batch's declarations come from and how its names are published.
struct TBatchSource {
    // Game scripts are named in the game's class table; a unit compiled
    // on its own (a plug-in) is not, so it cannot take a game class's name.
    bool publishNames = true;
    // The symbol table's refusals before the batch was read: a name refused
    // while its units were read ends its check as one refused in the check.
    uint64_t refusalsBefore = ProcessSymbolTable().Refusals();
    std::vector<std::unique_ptr<FunctionDef>>* outsideMethods = nullptr;
    std::vector<std::pair<int32_t, FunctionDef*>> partFunctions;
};

// Checks and compiles the batch; the diagnostics of the check go to
// errors. The batch is kept for the run either way: checked trees point
// into the global tables.
bool CheckAndCompile(std::unique_ptr<TKeptBatch> kept, TBatchSource& from,
                     std::vector<CompileErrorRecord>& errors) {
    if (kept->batch.classes.empty()) return false;
    if (from.publishNames) {
        for (ClassDef* found : kept->batch.classes) GameClassTable().FindOrInsert(found->name) = found;
        for (EnumDef* found : kept->batch.enums) GameEnumTable().FindOrInsert(found->name) = found;
    }
    if (from.outsideMethods) AttachOutsideMethods(*from.outsideMethods);
    kept->context = std::make_unique<CompileContext>();
    kept->context->refusalsAtStart = from.refusalsBefore;
    CompileSteps() = TCompileSteps();
    auto started = std::chrono::steady_clock::now();
    kept->made = CheckUnitClasses(kept->batch, *kept->context);
    CompileSteps().check = SecondsSince(started);
    TKeptBatch& batch = *kept;
    kept->game = from.publishNames;
    KeptBatches().push_back(std::move(kept));
    if (from.publishNames)
        for (const std::unique_ptr<ClassDef>& made : batch.made) GameClassTable().FindOrInsert(made->name) = made.get();
    if (!batch.context->errors.empty()) {
        errors = batch.context->errors;
        return false;
    }
    std::vector<ClassDef*> compiled;
    const std::vector<TCodeRange> rangesBefore = CodeRangeTable();
    const bool made = CompileBatch(batch, compiled);
    batch.codeStarts = AddedCodeStarts(rangesBefore);
    if (!made) return false;
    for (ClassDef* found : compiled) RegisterResumableClass(found);
    SortCodeRangeTable();
    LastClasses() = batch.batch.classes;
    PendingRun() = TPendingRun{std::move(compiled), std::move(from.partFunctions)};
    return true;
}

void ForgetLastBatch() {
    PendingRun() = TPendingRun();
    LastClasses().clear();
}

void PrepareApi() {
    RegisterScriptApi();
    InstallWaitNatives();
}

} // namespace

ParsedScript::ParsedScript() : tokens(std::make_unique<TokenStreamNode>()) {}
ParsedScript::ParsedScript(ParsedScript&&) noexcept = default;
ParsedScript& ParsedScript::operator=(ParsedScript&&) noexcept = default;
ParsedScript::~ParsedScript() = default;

ParsedScript ParseScriptSource(std::string_view source, CompileContext* parseRecord) {
    CompileContext ownRecord;
    ParsedScript parsed;
    std::optional<CompileResult> unit = BuildSyntaxTree(source, OrlinUnitRule::CompileUnit,
                                                        parseRecord ? *parseRecord : ownRecord,
                                                        OnSyntaxErrors::NoTree, &parsed.tokens->tokens);
    if (unit) parsed.unit = std::move(*unit);
    return parsed;
}

bool CompileParsedUnit(ParsedScript& unit, std::string_view source,
                       std::vector<CompileErrorRecord>* diagnostics) {
    ForgetLastBatch();
    PrepareApi();
    auto kept = std::make_unique<TKeptBatch>();
    TakeParsed(*kept, unit.unit);
    kept->lineOf = [places = unit.tokens->tokens](int32_t token) {
        return token >= 0 && static_cast<size_t>(token) < places.size() ? places[static_cast<size_t>(token)].line : 0;
    };
    TBatchSource from;
    from.publishNames = false;
    std::vector<CompileErrorRecord> errors;
    const bool compiled = CheckAndCompile(std::move(kept), from, errors);
    if (diagnostics) *diagnostics = errors;
    if (!errors.empty()) {
        FormatCompileErrors(source, unit.tokens->tokens, errors, "script");
        return false;
    }
    if (compiled) RunGameScriptConstructors();
    return compiled;
}

bool CompileGameScriptBatch(const std::vector<TStoredScript>& containers, std::string_view source) {
    NamesOfLastBatchRanOut() = false;
    ForgetLastBatch();
    BatchClasses().clear();
    // The parts of a game loaded before are not this game's.
    ReleaseActionPartFunctions();
    if (containers.empty() && source.empty()) return false;
    PrepareApi();
    auto kept = std::make_unique<TKeptBatch>();
    TBatchSource from;
    TBatchReader reader(*kept);
    for (const TStoredScript& container : containers) reader.Read(container);
    if (!source.empty()) {
        ParsedScript parsed = ParseScriptSource(source);
        TakeParsed(*kept, parsed.unit);
    }
    from.outsideMethods = &reader.OutsideMethods();
    from.partFunctions = reader.PartFunctions();
    std::vector<CompileErrorRecord> errors;
    if (CheckAndCompile(std::move(kept), from, errors)) {
        BatchClasses() = LastClasses();
        return true;
    }
    if (ProcessSymbolTable().Refusals() != from.refusalsBefore) {
        NamesOfLastBatchRanOut() = true;
        // The table logged its first refusal, when this batch made it.
        if (from.refusalsBefore > 0) LogWithArgument(0, L"%s", ProcessSymbolTable().RefusalMessage());
        return false;
    }
    for (const CompileErrorRecord& error : errors) LogWithArgument(0, L"%s", error.message);
    return false;
}

void ReleaseGameScripts() {
    ForgetLastBatch();
    BatchClasses().clear();
    ReleaseActionPartFunctions();
    std::vector<std::unique_ptr<TKeptBatch>>& kept = KeptBatches();
    // The latest first: a batch may use the classes of one before it.
    for (size_t at = kept.size(); at-- > 0;) {
        if (!kept[at]->game) continue;
        Withdraw(*kept[at]);
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

void RunGameScriptConstructors() {
    TPendingRun pending = std::move(PendingRun());
    PendingRun() = TPendingRun();
    RunStaticConstructors(pending.compiled);
    PublishPartFunctions(pending.partFunctions);
}

bool CompileGameScripts(const std::vector<TStoredScript>& containers, std::string_view source) {
    if (CompileGameScriptBatch(containers, source)) RunGameScriptConstructors();
    return !LastBatchRanOutOfNames();
}

bool LastBatchRanOutOfNames() {
    return NamesOfLastBatchRanOut();
}
