// The tree creator's expressions. Operators get no node kinds of their own:
// every prefix and infix operator but the ranges is a call of a method with
// a fixed name on its first operand, so the checker resolves operators like
// any other method call; '#x' is the member access x.Len.

#include "orlin/frontend/OrlinTreeCreator.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/frontend/TreeResults.h"

#include <cstdio>

using namespace orlin_tree;

// ---- forwarding forms and names

antlrcpp::Any OrlinTreeCreator::visitEFuncCall(OrlinParser::EFuncCallContext* context) {
    // The child's result goes on as it is, without NodeResult: the inner rule's visitor has
    // already wrapped its node, and this level adds none of its own.
    return VisitOrEmpty(context->functioncallOrIndex());
}

antlrcpp::Any OrlinTreeCreator::visitETable(OrlinParser::ETableContext* context) {
    return VisitOrEmpty(context->tableconstructor());
}

antlrcpp::Any OrlinTreeCreator::visitEArray(OrlinParser::EArrayContext* context) {
    return VisitOrEmpty(context->arrayconstructor());
}

// Parentheses leave no trace.
antlrcpp::Any OrlinTreeCreator::visitFexp(OrlinParser::FexpContext* context) {
    // The inner expression's own node is handed up, so its span leaves out the parentheses. The
    // grouping survives in the shape of the tree: '(a + b) * c' becomes a Mul call whose object is
    // the Add call.
    return NodeResult(AsNodePointer(context->exp()));
}

antlrcpp::Any OrlinTreeCreator::visitFvar(OrlinParser::FvarContext* context) {
    auto node = std::make_unique<VarNode>(SourceSpan::FromContext(context));
    // Names are kept as int16_t symbols, so later tests such as IsNamed compare numbers, not text.
    node->name = SymbolOf(context->name);
    return NodeResult(std::move(node));
}

antlrcpp::Any OrlinTreeCreator::visitFdefault(OrlinParser::FdefaultContext* context) {
    auto node = std::make_unique<VarNode>(SourceSpan::FromContext(context));
    // 'default' becomes an ordinary name node with a fixed symbol. visitFcall looks for this
    // symbol to turn default(T) into a DefaultNode; elsewhere the node stays a plain VarNode.
    node->name = kSymDefault;
    return NodeResult(std::move(node));
}

// 'ref x' and 'ref a.b' mark the access as by-reference; anything else
// (a call) stays unmarked.
antlrcpp::Any OrlinTreeCreator::visitERefFuncCall(OrlinParser::ERefFuncCallContext* context) {
    NodePtr node = AsNodePointer(context->functioncallOrIndex());
    // The tag picks the cast, since static_cast checks nothing at run time. A null node or one
    // with another tag skips both branches and is passed on as it came.
    if (node != nullptr && node->tag == kTagIndexNode) {
        auto* access = static_cast<IndexNode*>(node.get());
        access->isRef = 1;
        access->wantsRef = 1;
    } else if (node != nullptr && node->tag == kTagVarNode) {
        auto* name = static_cast<VarNode*>(node.get());
        name->isRef = 1;
        name->wantsRef = 1;
    }
    return NodeResult(std::move(node));
}

// ---- member access, indexing, calls

namespace {

// Takes ownership of object. The member name becomes a StringVarNode key, and isMember tells the
// result from 'a[b]', which visitIndexExp builds with the same node kind.
std::unique_ptr<IndexNode> MemberAccess(antlr4::ParserRuleContext* context, NodePtr object,
                                        antlr4::tree::TerminalNode* name) {
    // A name that is not present has no token to take a position from, so the key then borrows the
    // span of the whole access.
    auto key = std::make_unique<StringVarNode>(Present(name) ? SourceSpan::FromToken(name)
                                                             : SourceSpan::FromContext(context));
    key->name = SymbolOf(name);
    auto access = std::make_unique<IndexNode>(SourceSpan::FromContext(context));
    access->isMember = 1;
    // release() hands the subtree to the node's raw pointer. With get() the unique_ptr would
    // delete the subtree at the end of the function and leave the access pointing at freed memory.
    // The other visitors fill their nodes the same way.
    access->object = object.release();
    access->index = key.release();
    return access;
}

} // namespace

antlrcpp::Any OrlinTreeCreator::visitIndexNameOrVar(OrlinParser::IndexNameOrVarContext* context) {
    std::unique_ptr<IndexNode> access = MemberAccess(context, AsNodePointer(context->functioncallOrIndex()), context->NAME());
    // Type arguments stay on the access, in written order, and not on the call: when the member is
    // called, visitFcall wraps this node as the callee and adds the value arguments alone.
    if (context->typelist() != nullptr)
        for (auto* type : context->typelist()->type()) access->typeArgs.push_back(TypeOf(type));
    return NodeResult(std::move(access));
}

antlrcpp::Any OrlinTreeCreator::visitEOptChain(OrlinParser::EOptChainContext* context) {
    std::unique_ptr<IndexNode> access = MemberAccess(context, AsNodePointer(context->functioncallOrIndex()), context->NAME());
    // This flag is the one difference from a member access without type arguments, so code that
    // handles IndexNode has to look at it or it treats both forms alike.
    access->isOptional = 1;
    return NodeResult(std::move(access));
}

antlrcpp::Any OrlinTreeCreator::visitIndexExp(OrlinParser::IndexExpContext* context) {
    // isMember is not set here: the index is an expression to be computed, not a member name.
    auto access = std::make_unique<IndexNode>(SourceSpan::FromContext(context));
    access->object = AsNodePointer(context->functioncallOrIndex()).release();
    access->index = AsNodePointer(context->exp()).release();
    return NodeResult(std::move(access));
}

namespace {

// Null is accepted and the tag is tested before the cast, so a callee of any kind may be passed
// in.
bool IsNamed(const INode* node, int16_t name) {
    return node != nullptr && node->tag == kTagVarNode && static_cast<const VarNode*>(node)->name == name;
}

// default(T) with T a plain name: a built-in type name gives its kind, any
// other name a class type.
bpType DefaultType(int16_t name) {
    // Find gives a pointer to the kind, or null when the name is not in the table. A class type
    // also carries its name, because the kind is the same for all classes. No class is looked up
    // here, so a name that no class has gets through this step.
    if (const uint8_t* kind = TypeNameTable().Find(name)) return bpType(*kind);
    bpType type(kTypeClass);
    type.name = name;
    return type;
}

} // namespace

antlrcpp::Any OrlinTreeCreator::visitFcall(OrlinParser::FcallContext* context) {
    // default(T) arrives as a call like any other, with T as a VarNode, so callee and arguments
    // are built first and the special form is recognised on the finished nodes.
    NodePtr callee = AsNodePointer(context->functioncallOrIndex());
    NodeList args = ExplistOf(context->explist());
    // The form needs exactly one argument, and that a plain name. 'default()', 'default(a, b)' and
    // 'default(a.b)' fail the test and become normal calls whose callee is the name 'default'.
    if (IsNamed(callee.get(), kSymDefault) && args.size() == 1 && args[0] != nullptr &&
        args[0]->tag == kTagVarNode) {
        auto node = std::make_unique<DefaultNode>(SourceSpan::FromContext(context));
        // The symbol alone is taken from the argument. Callee and argument nodes are never
        // released on this path, so they are freed on return.
        node->type = DefaultType(static_cast<VarNode*>(args[0].get())->name);
        return NodeResult(std::move(node));
    }
    auto call = std::make_unique<FunctionCallNode>(SourceSpan::FromContext(context));
    call->callee = callee.release();
    AppendAll(call->args, std::move(args));
    return NodeResult(std::move(call));
}

// ---- operators

NodePtr OrlinTreeCreator::BuildOperatorCall(antlr4::ParserRuleContext* context, OrlinParser::ExpContext* left,
                                            OrlinParser::ExpContext* right, const char* method) {
    // The right operand is built before the left one. Visits have effects, such as the count that
    // visitENew names its classes from, so swapping these steps would change which operand's class
    // gets the lower number.
    NodeList args;
    args.push_back(AsNodePointer(right));
    NodePtr object = AsNodePointer(left);
    // MemberCall gets two spans, the left operand's and that of the whole expression. Nested
    // operators become nested calls: '1 + 2 * 3' gives 1.Add(2.Mul(3)).
    return MemberCall(std::move(object), method, SpanOf(left), SourceSpan::FromContext(context), std::move(args));
}

namespace {

// '>' is T21, as the shift row in ArithmeticMethod shows, and gives "Ge" here. So "Ge" is the
// strict comparison, and "Geq" is a separate method.
const char* ComparisonMethod(size_t token) {
    switch (token) {
    case OrlinParser::T16:
    case OrlinParser::T34: return "Eq"; // a single '=' in an expression compares
    case OrlinParser::T15: return "Neq";
    case OrlinParser::T20: return "Le";
    case OrlinParser::T18: return "Leq";
    case OrlinParser::T21: return "Ge";
    case OrlinParser::T19: return "Geq";
    default: return "";
    }
}

// '>>' arrives as two '>' tokens and the caller looks at the first, so T21 means a shift here and
// a comparison in ComparisonMethod. The two tables therefore cannot be merged.
const char* ArithmeticMethod(size_t token) {
    switch (token) {
    case OrlinParser::T25: return "Add";
    case OrlinParser::T23: return "Sub";
    case OrlinParser::T27: return "Mul";
    case OrlinParser::T22: return "Div";
    case OrlinParser::T2: return "Mod";
    case OrlinParser::T7: return "Shl";
    case OrlinParser::T21: return "Shr"; // '>' '>'
    default: return "";
    }
}

// 0 '...', 1 '..<', 2 '..>'.
int32_t RangeMode(size_t token) {
    // Any other token gives 0 as well, so a caller with mixed operators has to ask IsRangeToken
    // first, as visitEUnary does.
    return token == OrlinParser::TRANGEL ? 1 : token == OrlinParser::TRANGER ? 2 : 0;
}

bool IsRangeToken(size_t token) {
    return token == OrlinParser::TRANGE || token == OrlinParser::TRANGEL || token == OrlinParser::TRANGER;
}

// Takes ownership of both ends, and either may be null: '...x' has no from and 'x...' has no to.
// Code that reads a RangeNode has to test an end before using it.
NodePtr Range(antlr4::ParserRuleContext* context, size_t token, NodePtr from, NodePtr to) {
    auto range = std::make_unique<RangeNode>(SourceSpan::FromContext(context));
    range->mode = RangeMode(token);
    range->from = from.release();
    range->to = to.release();
    return range;
}

} // namespace

antlrcpp::Any OrlinTreeCreator::visitEMulDiv(OrlinParser::EMulDivContext* context) {
    // Precedence is already settled by how the parser nested the contexts, so the three visitors
    // that use ArithmeticMethod differ in nothing but the context type.
    return NodeResult(BuildOperatorCall(context, context->left, context->right, ArithmeticMethod(FirstTokenType(context->op))));
}

antlrcpp::Any OrlinTreeCreator::visitEAddSub(OrlinParser::EAddSubContext* context) {
    return NodeResult(BuildOperatorCall(context, context->left, context->right, ArithmeticMethod(FirstTokenType(context->op))));
}

antlrcpp::Any OrlinTreeCreator::visitEBitShift(OrlinParser::EBitShiftContext* context) {
    return NodeResult(BuildOperatorCall(context, context->left, context->right, ArithmeticMethod(FirstTokenType(context->op))));
}

antlrcpp::Any OrlinTreeCreator::visitEComp(OrlinParser::ECompContext* context) {
    const char* method = ComparisonMethod(FirstTokenType(context->operatorComparison()));
    return NodeResult(BuildOperatorCall(context, context->left, context->right, method));
}

antlrcpp::Any OrlinTreeCreator::visitEBitAnd(OrlinParser::EBitAndContext* context) {
    return NodeResult(BuildOperatorCall(context, context->left, context->right, "Band"));
}

antlrcpp::Any OrlinTreeCreator::visitEBitXor(OrlinParser::EBitXorContext* context) {
    return NodeResult(BuildOperatorCall(context, context->left, context->right, "Xor"));
}

antlrcpp::Any OrlinTreeCreator::visitEBitOr(OrlinParser::EBitOrContext* context) {
    return NodeResult(BuildOperatorCall(context, context->left, context->right, "Bor"));
}

// '&&' and '||' are calls like the others; nothing marks them as short-circuit.
antlrcpp::Any OrlinTreeCreator::visitEAnd(OrlinParser::EAndContext* context) {
    return NodeResult(BuildOperatorCall(context, context->left, context->right, "And"));
}

antlrcpp::Any OrlinTreeCreator::visitEOr(OrlinParser::EOrContext* context) {
    return NodeResult(BuildOperatorCall(context, context->left, context->right, "Or"));
}

antlrcpp::Any OrlinTreeCreator::visitEUnary(OrlinParser::EUnaryContext* context) {
    const size_t token = FirstTokenType(context->operatorUnary());
    // Ranges are taken out first, since they have no method name. In the prefix form the operand
    // is the upper end.
    if (IsRangeToken(token)) return NodeResult(Range(context, token, nullptr, AsNodePointer(context->operand)));
    if (token == OrlinParser::T29) {
        // '#x' is x.Len, a member access, not a call.
        auto key = std::make_unique<StringVarNode>();
        // The name Len is not written in the source, so its key is made without a span. The access
        // takes the operand's span, which leaves out the '#'.
        key->name = kSymLen;
        auto access = std::make_unique<IndexNode>(SpanOf(context->operand));
        access->isMember = 1;
        access->object = AsNodePointer(context->operand).release();
        access->index = key.release();
        return NodeResult(std::move(access));
    }
    // T23 is the minus sign in both roles: "Neg" in front of an operand, "Sub" between two.
    // Nothing is folded, so '-5' is a Neg call without arguments on the literal 5.
    const char* method = token == OrlinParser::T23 ? "Neg" : token == OrlinParser::T28 ? "Not"
                         : token == OrlinParser::T1 ? "Bnot"
                                                    : "";
    return NodeResult(
        MemberCall(AsNodePointer(context->operand), method, SpanOf(context->operand), SourceSpan::FromContext(context), NodeList()));
}

antlrcpp::Any OrlinTreeCreator::visitEUnaryPost(OrlinParser::EUnaryPostContext* context) {
    const size_t token = FirstTokenType(context->operatorUnaryPost());
    return NodeResult(Range(context, token, AsNodePointer(context->operand), nullptr));
}

antlrcpp::Any OrlinTreeCreator::visitERange(OrlinParser::ERangeContext* context) {
    // Two locals, because C++ leaves the order in which function arguments are evaluated open.
    // With both visits inside the Range call, the numbers of classes declared in the two ends
    // could depend on the toolchain. The left end goes first here, unlike in BuildOperatorCall.
    NodePtr from = AsNodePointer(context->left);
    NodePtr to = AsNodePointer(context->right);
    return NodeResult(Range(context, FirstTokenType(context->op), std::move(from), std::move(to)));
}

antlrcpp::Any OrlinTreeCreator::visitETernary(OrlinParser::ETernaryContext* context) {
    // The ternary is not a method call: it has a node of its own that keeps the condition and both
    // branches as separate subtrees.
    auto node = std::make_unique<TernaryNode>(SourceSpan::FromContext(context));
    node->condition = AsNodePointer(context->cond).release();
    node->whenTrue = AsNodePointer(context->ifTrue).release();
    node->whenFalse = AsNodePointer(context->ifFalse).release();
    return NodeResult(std::move(node));
}

antlrcpp::Any OrlinTreeCreator::visitEOptional(OrlinParser::EOptionalContext* context) {
    // Like the ternary, this operator bypasses BuildOperatorCall. The sides are not
    // interchangeable: left is the value, right the fallback.
    auto node = std::make_unique<OptNode>(SourceSpan::FromContext(context));
    node->value = AsNodePointer(context->left).release();
    node->fallback = AsNodePointer(context->right).release();
    return NodeResult(std::move(node));
}

namespace {

// 'x is T name' and 'x as T name': the declaration of the optional binding.
template <class Test> NodePtr TypeTest(antlr4::ParserRuleContext* context, bpType type, NodePtr operand,
                                       antlr4::Token* binding) {
    auto node = std::make_unique<Test>(SourceSpan::FromContext(context));
    // The node holds its type through a pointer, so the parameter is moved into a heap object.
    node->type = new bpType(std::move(type));
    // Symbol 0 stands for 'no binding written', so code that declares the name has to test for it.
    node->name = Present(binding) ? SymbolOf(binding) : int16_t{0};
    node->init = operand.release();
    return node;
}

} // namespace

antlrcpp::Any OrlinTreeCreator::visitEIs(OrlinParser::EIsContext* context) {
    // The type is read in a statement of its own, so it is done before the operand is visited,
    // whatever order the arguments below are evaluated in.
    bpType type = TypeOf(context->checkType);
    return NodeResult(TypeTest<IsNode>(context, std::move(type), AsNodePointer(context->operand), context->binding));
}

antlrcpp::Any OrlinTreeCreator::visitEAs(OrlinParser::EAsContext* context) {
    bpType type = TypeOf(context->castType);
    return NodeResult(TypeTest<AsNode>(context, std::move(type), AsNodePointer(context->operand), context->binding));
}

// ---- creation

namespace {

// Distinct names for the classes declared in 'new' expressions: a count,
// not an address, which a later class may reuse.
std::string AnonymousClassName(uint32_t number) {
    // The number is written in hexadecimal: 26 gives 'Class1a'. The buffer has room to spare, as
    // five letters, at most eight digits and the end mark make 14 characters.
    char name[32];
    std::snprintf(name, sizeof name, "Class%x", static_cast<unsigned>(number));
    return name;
}

} // namespace

antlrcpp::Any OrlinTreeCreator::visitENew(OrlinParser::ENewContext* context) {
    // Two forms share 'new'. Without variables or functions in the braces it creates an object of
    // the written type, with 'name = value' entries as initializers. One declared variable or
    // function is enough to make it define a class.
    if (context->variable().empty() && context->function().empty()) {
        auto node = std::make_unique<NewNode>(SourceSpan::FromContext(context));
        node->type = context->newType != nullptr ? TypeOf(context->newType) : bpType(kTypeAny);
        AppendAll(node->args, ExplistOf(context->explist()));
        for (auto* initializer : context->setvariable()) {
            // The parser's accessor returns null for a child that is absent; such an entry is left
            // out, not stored without a value.
            if (initializer->exp() == nullptr) continue;
            const int16_t name = SymbolOf(initializer->NAME());
            // The entry goes in with a null value and is filled afterwards. The released pointer
            // then lands in a slot that already exists and cannot be lost if growing the list
            // throws.
            node->initializers.push_back({name, nullptr});
            node->initializers.back().value = AsNodePointer(initializer->exp()).release();
        }
        return NodeResult(std::move(node));
    }
    auto classDef = std::make_unique<ClassDef>(SourceSpan::FromContext(context));
    // The count goes up before the members are visited, so a class has a lower number than the
    // classes declared inside its variables.
    classDef->name = InternSymbol(AnonymousClassName(++*classNumber));
    // The class's own type needs the interned name, so it is made after the naming step and before
    // AddMethods, which takes it.
    bpType ownType(kTypeClass);
    ownType.name = classDef->name;
    // Each declaration yields a list of variables; appending the lists in turn keeps source order.
    for (auto* variable : context->variable())
        AppendAll(classDef->variables, TakeStrict<std::vector<std::unique_ptr<VariableDef>>>(visit(variable)));
    AddMethods(*classDef, {}, context->function(), ownType);
    // The written type is the base; 'new { int x; }' has none.
    if (context->newType != nullptr) classDef->bases.push_back(TypeOf(context->newType));
    // The definition travels inside the expression that creates the object: NewClassNode takes it
    // over and keeps the constructor arguments beside it.
    auto node = std::make_unique<NewClassNode>(SourceSpan::FromContext(context));
    node->classDef = classDef.release();
    AppendAll(node->args, ExplistOf(context->explist()));
    return NodeResult(std::move(node));
}

// ---- function literals and collections

antlrcpp::Any OrlinTreeCreator::visitEFuncDef(OrlinParser::EFuncDefContext* context) {
    auto node = std::make_unique<FunctionNode>(SourceSpan::FromContext(context));
    OrlinParser::FunctiondefContext* definition = context->functiondef();
    if (definition != nullptr && definition->block() != nullptr) {
        node->body = AsNodePointer(definition->block()).release();
    } else {
        // x => x + 1 returns its expression.
        OrlinParser::ExpContext* expression = definition != nullptr ? definition->exp() : nullptr;
        // This branch also runs with a null expression when the definition is missing, so the
        // function node gets a body on either path. No 'return' is written in the source, hence
        // the expression's span.
        auto body = std::make_unique<ReturnNode>(SpanOf(expression));
        body->value = AsNodePointer(expression).release();
        node->body = body.release();
    }
    // The steps below use definition without a test, so this check has to stay above them.
    if (definition == nullptr) return NodeResult(std::move(node));
    // A parameter list wins over a bare name. 'x => x + 1' has no list and gets one parameter made
    // from its NAME; with neither, params stays empty.
    if (definition->paramlist() != nullptr) {
        AppendAll(node->params,
                  TakeStrict<std::vector<std::unique_ptr<bpParam>>>(visitParamlist(definition->paramlist())));
    } else if (Present(definition->NAME())) {
        auto param = std::make_unique<bpParam>(SourceSpan::FromToken(definition->NAME()));
        param->name = SymbolOf(definition->NAME());
        Append(node->params, std::move(param));
    }
    if (definition->capturelist() != nullptr)
        AppendAll(node->captures,
                  TakeStrict<std::vector<std::unique_ptr<bpCapture>>>(visitCapturelist(definition->capturelist())));
    return NodeResult(std::move(node));
}

antlrcpp::Any OrlinTreeCreator::visitCapturelist(OrlinParser::CapturelistContext* context) {
    std::vector<std::unique_ptr<bpCapture>> captures;
    for (auto* capture : context->capture()) {
        auto node = std::make_unique<bpCapture>(SourceSpan::FromContext(capture));
        node->name = SymbolOf(capture->NAME());
        // 1 is unowned, 2 is weak, 0 is neither.
        node->modifier = Present(capture->isUnowned) ? 1 : Present(capture->isWeak) ? 2 : 0;
        // Counted from the children, not from modifier: a capture that is just a name has one
        // child, and anything beside the name sets the flag.
        node->hasModifier = capture->children.size() > 1 ? 1 : 0;
        captures.push_back(std::move(node));
    }
    // visitEFuncDef takes the result out as this same vector type, so the two have to change
    // together.
    return antlrcpp::Any(std::move(captures));
}

antlrcpp::Any OrlinTreeCreator::visitTableconstructor(OrlinParser::TableconstructorContext* context) {
    auto node = std::make_unique<MapConstructor>(SourceSpan::FromContext(context));
    if (context->fieldlist() != nullptr) {
        for (auto* field : context->fieldlist()->field()) {
            // Keys and values are parallel lists, so both are appended for each field: keys[i]
            // belongs to values[i]. A table without fields leaves both empty.
            Append(node->keys, AsNodePointer(field->key));
            Append(node->values, AsNodePointer(field->value));
        }
    }
    return NodeResult(std::move(node));
}

antlrcpp::Any OrlinTreeCreator::visitArrayconstructor(OrlinParser::ArrayconstructorContext* context) {
    auto node = std::make_unique<ArrayConstructor>(SourceSpan::FromContext(context));
    // An empty array has no entry list at all, which is why the pointer is tested before the loop;
    // elements then stays empty.
    if (context->entrylist() != nullptr)
        for (auto* entry : context->entrylist()->entry()) Append(node->elements, AsNodePointer(entry));
    return NodeResult(std::move(node));
}
