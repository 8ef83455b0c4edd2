#pragma once

// The one way from script text to its syntax tree: parse with a start rule,
// then build the tree with OrlinTreeCreator under the tree lock. A compile
// unit's declarations and a statement list's statements are built while it
// parses, each as the parser closes it, and their parse nodes freed
// (DeclarationTreeBuilder.h): a long script's whole parse tree never lives
// beside its whole syntax tree. Syntax
// errors are kind-0 messages in the compile context. Script loading wants no
// tree from a text with syntax errors; the editor's language services build
// one anyway. A build that fails (a result of an unexpected kind, a symbol
// table that is full) frees everything it made and reports a kind-0 message
// instead of a tree.
//     CompileContext context;
//     std::optional<CompileResult> unit = BuildSyntaxTree(text, OrlinUnitRule::CompileUnit, context);
//     if (!unit) ... context.errors says why

#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/StatementNodes.h"

#include "support/Any.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace antlr4::tree {
class ParseTree;
class ParseTreeVisitor;
} // namespace antlr4::tree
struct CompileContext;
class OrlinParse;

enum class OrlinUnitRule {
    CompileUnit, // a script: its classes, enums and extensions
    BlockEof,    // a statement list: its block
};

enum class OnSyntaxErrors {
    NoTree,    // script loading, expression queries
    BuildTree, // language services: the tree of what parsed
};

// places, when given, receives the line, column and length less one of each
// token of the parse (also after syntax errors), by token index: what
// compile errors are shown with.
std::optional<CompileResult> BuildSyntaxTree(std::string_view text, OrlinUnitRule rule, CompileContext& context,
                                             OnSyntaxErrors onErrors = OnSyntaxErrors::NoTree,
                                             std::vector<TokenStreamNode::TokenPlace>* places = nullptr);

// Runs the parse with the rule, its declarations and statements built as the
// parser closes them and their parse nodes freed, then the tree; the parse
// keeps its tokens. Empty after syntax errors when onErrors says NoTree, and
// after a failure, which is reported to the context.
antlrcpp::Any ParseAndBuildTree(OrlinParse& parse, OrlinUnitRule rule, CompileContext& context,
                                OnSyntaxErrors onErrors);

// The tree of a parse tree already made (any start rule), built under the
// tree lock: the visit's result, or an empty result after a failure, which
// is reported to the context.
antlrcpp::Any BuildTreeOf(antlr4::tree::ParseTree* root, CompileContext& context);
// The same with another builder than a plain OrlinTreeCreator (tests hand in
// one that fails on purpose).
antlrcpp::Any BuildTreeOf(antlr4::tree::ParseTree* root, CompileContext& context,
                          antlr4::tree::ParseTreeVisitor& builder);

// The build under the tree lock: the visit's result in result and the empty
// text, or (result untouched) the failure as BuildTreeOf reports it.
std::string BuildUnderTreeLock(antlr4::tree::ParseTree* root, antlr4::tree::ParseTreeVisitor& builder,
                               antlrcpp::Any& result);

// Held around every tree build: the builds share the process-wide symbol
// table and the types-at-tokens table. Readers of those tables on another
// thread take it too.
std::mutex& SyntaxTreeLock();
