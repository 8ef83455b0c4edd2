#include "orlin/codegen/GameScripts.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExtensionDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/codegen/CompileClass.h"
#include "orlin/codegen/CompileUnitClassEmitter.h"
#include "orlin/codegen/CompiledPartFunctions.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/NativeClassIndex.h"
#include "orlin/codegen/OutsideMethods.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptWaits.h"
#include "orlin/codegen/ScriptWorld.h"
#include "orlin/frontend/OrlinSyntaxTree.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <algorithm>
#include <memory>

namespace {

// What a batch leaves behind lives as long as its classes run: until exit.
// The classes the checks made go first, the context last.
struct TKeptBatch {
    std::unique_ptr<CompileContext> context;
    std::vector<std::unique_ptr<StoredUnit>> units;
    CompileResult batch;
    std::vector<std::unique_ptr<ClassDef>> made;
};

std::vector<std::unique_ptr<TKeptBatch>>& KeptBatches() {
    static std::vector<std::unique_ptr<TKeptBatch>> kept;
    return kept;
}

void LogUtf8(int level, const std::string& text) {
    if (GetLogLevel() >= level) Log(level, L"%s", wxString::FromStdString(text).wc_str());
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
            LogUtf8(0, "block container " + name + ": its code is not a stored unit; it is passed over");
            return;
        }
        auto unit = std::make_unique<StoredUnit>();
        if (!LoadSerializedUnit(code, *unit)) return;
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

void ReadSource(TKeptBatch& kept, std::string_view source) {
    if (source.empty()) return;
    CompileContext parseContext;
    std::optional<CompileResult> parsed = BuildSyntaxTree(source, OrlinUnitRule::CompileUnit, parseContext);
    if (!parsed) {
        for (const CompileError& error : parseContext.errors) LogUtf8(0, error.message);
        return;
    }
    for (ClassDef* found : parsed->classes) kept.batch.classes.push_back(found);
    parsed->classes.clear();
}

// The classes of the batch, then those the checks made (state machines,
// instances), each compiled once into one unit.
bool CompileBatch(TKeptBatch& kept, std::vector<ClassDef*>& compiled) {
    CompileUnit unit;
    CompileUnitClassEmitter emitter(unit, [](int32_t) { return 0; });
    compiled = kept.batch.classes;
    for (const std::unique_ptr<ClassDef>& made : kept.made) compiled.push_back(made.get());
    for (ClassDef* found : compiled) found->EmitFunctions(emitter);
    // The classes whose functions the code calls (the library's) join the
    // unit, and what they call in turn.
    EmitUses(emitter, unit, 0, 0, compiled);
    if (!emitter.Refused().empty()) {
        LogUtf8(0, "the game's scripts are not run: code generation refused " + emitter.Refused().front());
        return false;
    }
    unit.FinishAndLink();
    // The engine calls behaviours and scripts call virtual methods through
    // the tables; they hold the linked entries only from now on.
    for (ClassDef* found : compiled) BuildDispatchTables(*found);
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

const std::vector<ClassDef*>& LastCompiledGameClasses() { return LastClasses(); }

bool CompileGameScriptBatch(const std::vector<TStoredScript>& containers, std::string_view source) {
    PendingRun() = TPendingRun();
    LastClasses().clear();
    // The parts of a game loaded before are not this game's.
    ReleaseActionPartFunctions();
    if (containers.empty() && source.empty()) return false;
    RegisterScriptApi();
    InstallWaitNatives();
    auto kept = std::make_unique<TKeptBatch>();
    TBatchReader reader(*kept);
    for (const TStoredScript& container : containers) reader.Read(container);
    ReadSource(*kept, source);
    if (kept->batch.classes.empty()) return false;
    for (ClassDef* found : kept->batch.classes) GameClassTable().FindOrInsert(found->name) = found;
    for (EnumDef* found : kept->batch.enums) GameEnumTable().FindOrInsert(found->name) = found;
    AttachOutsideMethods(reader.OutsideMethods());
    kept->context = std::make_unique<CompileContext>();
    kept->made = CheckUnitClasses(kept->batch, *kept->context);
    TKeptBatch& batch = *kept;
    KeptBatches().push_back(std::move(kept));
    for (const std::unique_ptr<ClassDef>& made : batch.made) GameClassTable().FindOrInsert(made->name) = made.get();
    if (!batch.context->errors.empty()) {
        for (const CompileError& error : batch.context->errors) LogUtf8(0, error.message);
        return false;
    }
    std::vector<ClassDef*> compiled;
    if (!CompileBatch(batch, compiled)) return false;
    for (ClassDef* found : compiled) RegisterResumableClass(found);
    SortCodeRangeTable();
    LastClasses() = batch.batch.classes;
    PendingRun() = TPendingRun{std::move(compiled), reader.PartFunctions()};
    return true;
}

void RunGameScriptConstructors() {
    TPendingRun pending = std::move(PendingRun());
    PendingRun() = TPendingRun();
    RunStaticConstructors(pending.compiled);
    PublishPartFunctions(pending.partFunctions);
}

void CompileGameScripts(const std::vector<TStoredScript>& containers, std::string_view source) {
    if (CompileGameScriptBatch(containers, source)) RunGameScriptConstructors();
}
