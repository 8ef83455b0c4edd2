#include "orlin/services/OrlinUnitBuild.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExtensionDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/PrimeHashTable.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/frontend/OrlinParse.h"
#include "orlin/frontend/OrlinSyntaxTree.h"
#include "orlin/frontend/OrlinTreeCreator.h"
#include "orlin/frontend/TypeAtTokenTable.h"

#include "OrlinParser.h"

#include <algorithm>

namespace {

// A test's builder visits the whole parse tree. One that yields something
// else than a unit is refused as one message, unless the build reported its
// own failure already.
antlrcpp::Any BuildWith(OrlinParse& parse, CompileContext& context, antlr4::tree::ParseTreeVisitor& builder,
                        OrlinUnitRule rule) {
    antlr4::ParserRuleContext* root = nullptr;
    if (rule == OrlinUnitRule::BlockEof)
        root = parse.Run([](OrlinParser& p) { return p.blockEof(); });
    else
        root = parse.Run([](OrlinParser& p) { return p.compileUnit(); });
    const size_t reported = context.errors.size();
    antlrcpp::Any built = BuildTreeOf(root, context, builder);
    if (!built.is<CompileResult>() && context.errors.size() == reported)
        context.errors.push_back({"The syntax tree could not be built: not a compile unit", 0, -1, -1});
    return built;
}

} // namespace

OrlinUnitBuild::OrlinUnitBuild() : context(std::make_unique<CompileContext>()) {}

// The process-wide token tables may be gone already at exit; they are
// emptied before every run, never read before one.
OrlinUnitBuild::~OrlinUnitBuild() { Release(); }

void OrlinUnitBuild::Drop() {
    {
        std::lock_guard<std::mutex> hold(SyntaxTreeLock());
        VarNodeAtToken().Clear();
        TypeAtTokenTable().Clear();
    }
    Release();
}

// Extensions first take their members back out of the classes they extended
// (engine classes outlive the run); the context points into the trees and
// goes before them.
void OrlinUnitBuild::Release() {
    for (ExtensionDef* extension : unit.extensions)
        if (extension != nullptr) extension->DetachMembers(*context);
    parse.reset();
    context = std::make_unique<CompileContext>();
    made.clear();
    parts.reset();
    unit.Clear();
    syntaxError = false;
}

void OrlinUnitBuild::Run(std::string_view text, const OrlinUnitOptions& options,
                         antlr4::tree::ParseTreeVisitor* builder) {
    Drop();
    parse = std::make_unique<OrlinParse>(text, *context);
    // The parse stays for its tokens; its tree is freed as it is built, and
    // what is left of it (the emptied contexts) once the tree is made.
    const OrlinUnitRule rule = options.blockMode ? OrlinUnitRule::BlockEof : OrlinUnitRule::CompileUnit;
    antlrcpp::Any built = builder != nullptr
                              ? BuildWith(*parse, *context, *builder, rule)
                              : ParseAndBuildTree(*parse, rule, *context, OnSyntaxErrors::BuildTree);
    syntaxError = parse->HasErrors();
    parse->Parser().getTreeTracker().reset();
    if (!built.is<CompileResult>()) {
        syntaxError = true;
        return;
    }
    unit = std::move(built.as<CompileResult>());
    MakePartsClass(options);
    if (parts != nullptr) unit.classes.push_back(parts.get());
    made = CheckUnitClasses(unit, *context);
    if (parts != nullptr) unit.classes.pop_back();
}

// The statements become the body (a copy: the unit keeps the block it
// stores) of the static function the player's loader makes of them.
void OrlinUnitBuild::MakePartsClass(const OrlinUnitOptions& options) {
    if (unit.block == nullptr) return;
    parts = std::make_unique<ClassDef>(SourceSpan());
    parts->name = kSymActionPartsOR;
    parts->isNative = 0;
    auto* function = new FunctionDef(unit.block->span);
    function->name = InternSymbol("__ap" + std::to_string(options.actionPart));
    function->isStatic = 1;
    function->body = unit.block->Clone({}, {});
    function->returnType = options.returnsValue ? BoolType : VoidType;
    function->owner = parts.get();
    parts->methods.push_back(function);
}

size_t OrlinUnitBuild::TokenCount() const {
    if (parse == nullptr) return 0;
    const TokenList& tokens = parse->Tokens();
    size_t count = tokens.size();
    while (count > 0 && tokens[count - 1]->getType() == antlr4::Token::EOF) --count;
    return count;
}

const antlr4::Token* OrlinUnitBuild::TokenAt(size_t index) const {
    return index < TokenCount() ? parse->Tokens()[index].get() : nullptr;
}

void OrlinUnitBuild::FillTokenTable(TokenStreamNode& table) const {
    table.tokens.clear();
    for (size_t i = 0; i < TokenCount(); ++i) {
        const antlr4::Token* token = TokenAt(i);
        TokenStreamNode::TokenPlace place;
        place.line = static_cast<int32_t>(token->getLine());
        place.column = static_cast<int32_t>(token->getCharPositionInLine());
        place.lengthMinusOne =
            static_cast<int32_t>(token->getStopIndex()) - static_cast<int32_t>(token->getStartIndex());
        table.tokens.push_back(place);
    }
}

bool OrlinUnitBuild::Store(std::string& text, std::string& error) const {
    TokenStreamNode table;
    FillTokenTable(table);
    return SerializeUnit(unit, &table, text, error);
}

bool StoreOrlinScript(std::string_view text, const OrlinUnitOptions& options, std::string& stored,
                      std::string& error) {
    OrlinUnitBuild build;
    return StoreOrlinScript(build, text, options, stored, error);
}

bool StoreOrlinScript(OrlinUnitBuild& build, std::string_view text, const OrlinUnitOptions& options,
                      std::string& stored, std::string& error) {
    build.Run(text, options);
    stored.clear();
    error.clear();
    TokenStreamNode table;
    build.FillTokenTable(table);
    for (const CompileErrorRecord& message : build.Errors()) {
        const int32_t token = message.firstToken;
        const int32_t line =
            token >= 0 && size_t(token) < table.tokens.size() ? table.tokens[size_t(token)].line : 0;
        error += "line " + std::to_string(line) + ": " + message.message + "\n";
    }
    if (!error.empty()) return false;
    if (build.Store(stored, error)) return true;
    stored.clear();
    return false;
}
