#pragma once

// What the tree creator's tests share: building the tree of a text with one
// start rule, a one-line shape of an expression (operators show as the
// method calls they become: "a.Add(b.Mul(c))"), and a full dump of a tree,
// every field of every node, for the corpus.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/ExtensionDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/frontend/OrlinParse.h"
#include "orlin/frontend/OrlinSyntaxTree.h"
#include "orlin/frontend/OrlinTreeCreator.h"
#include "orlin/frontend/TreeResults.h"

#include "OrlinParser.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tree_test {

using orlin_tree::NodePtr;

// The visit result of the text parsed with the rule (no syntax error allowed
// unless errorsAllowed). The built-in type names are registered first.
antlrcpp::Any Build(std::string_view text, const std::function<antlr4::ParserRuleContext*(OrlinParser&)>& rule,
                    bool errorsAllowed = false);

NodePtr Exp(std::string_view text);
CompileResult Unit(std::string_view text);
// The statements of a method body, as its block.
std::unique_ptr<BlockNode> Block(std::string_view text);
bpType Type(std::string_view text);

// The single class of a unit.
std::unique_ptr<ClassDef> OnlyClass(std::string_view text);

// One line: names, literals, calls, accesses, and the other nodes as
// Tag(children...).
std::string Shape(const INode* node);
std::string Shapes(const std::vector<INode*>& nodes);
// Every field, one node per line, indented by depth.
std::string Dump(const CompileResult& result);
std::string DumpNode(const INode* node);
std::string DumpType(const bpType& type);

template <class T> const T* As(const INode* node) {
    return dynamic_cast<const T*>(node);
}

} // namespace tree_test
