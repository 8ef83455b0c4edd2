// The generation walk: one node per block, the exec chain along output 0,
// pin values from links or stored defaults. It reports nothing itself; the
// checker's messages name their block through the object id in each node's
// first source position.

#include "blocks/BlockGeneration.h"

#include "blocks/BlockDeclarations.h"
#include "blocks/BlockWalk.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/AstWriter.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/analysis/bpType.h"

#include <algorithm>
#include <memory>
#include <set>

namespace {

// A value or declaration block reached along an exec chain gives a node
// that no statement list takes.
void Discard(INode* unused) {
    delete unused;
}

// Cuts a call's text before its type arguments or its parameter list, whichever comes first:
// "Add<int>(int)" and "Add(Map<int>)" both give "Add". A missing '<' is npos, the largest size_t,
// so min then picks the parenthesis. A text without a parenthesis comes back unchanged.
std::string CallNamePrefix(const std::string& text) {
    const size_t paren = text.find('(');
    if (paren == std::string::npos) return text;
    return text.substr(0, std::min(paren, text.find('<')));
}

// The type arguments a call's text carries: "Name<T, ...>" before any
// parameter list.
std::vector<bpType> ParseTypeArguments(const std::string& text) {
    const size_t angle = text.find('<');
    // A '<' behind the parenthesis belongs to a parameter's type, not to the call. Without a
    // parenthesis find gives npos, which no angle exceeds, so "Get<int>" is still parsed.
    if (angle == std::string::npos || angle > text.find('(')) return {};
    // Only the part before the parameter list is parsed, as if it were a type:
    // "Get<int>(Map<int,int>)" is read as "Get<int>" and yields the one argument int.
    return ParseTypeChecked(text.substr(0, text.find('('))).args;
}

// Reads a signature stored as a type whose arguments are the parameter types followed by the
// return type: arguments {A, B, R} append parameters of types A and B and set the return type to
// R. The new parameters belong to the owner of params. A parameter beyond the end of names gets
// symbol 0.
void FillSignature(const std::string& text, const std::vector<std::string>& names, const SourceSpan& span,
                   std::vector<bpParam*>& params, bpType& returnType) {
    const bpType signature = ParseTypeChecked(text);
    // Set before the early return, so an empty text or a type without arguments still leaves a
    // defined return type and adds no parameters.
    returnType = bpType(0, 0);
    if (text.empty() || signature.args.empty()) return;
    returnType = signature.args.back();
    // The bound i + 1 leaves out the last argument, which is the return type.
    for (size_t i = 0; i + 1 < signature.args.size(); ++i) {
        auto* param = new bpParam(span);
        param->type = signature.args[i];
        param->name = i < names.size() ? InternSymbol(names[i]) : 0;
        params.push_back(param);
    }
}

// Takes the leading parameter off a constructor or destructor and frees it, since the list holds
// plain owning pointers. Without parameters it does nothing.
void DropFirstParam(FunctionDef& function) {
    if (function.params.empty()) return;
    delete function.params.front();
    function.params.erase(function.params.begin());
}

// The start-up calls lead the class's "Awake" (the last of that name, or a
// new override), the last pin's call first.
void AddStartups(ClassDef& owner, const std::vector<INode*>& startups) {
    FunctionDef* awake = nullptr;
    const int16_t awakeName = InternSymbol("Awake");
    // The loop runs on after a match, which is what makes the last method of that name win.
    for (FunctionDef* method : owner.methods)
        if (method->name == awakeName) awake = method;
    if (awake == nullptr) {
        awake = new FunctionDef(owner.span);
        awake->name = awakeName;
        // The same value that Function gives a block with flag 2.
        awake->virtualKind = 2;
        awake->owner = &owner;
        awake->body = new BlockNode(owner.span);
        // The receiver is an ordinary first parameter in these trees, so a method built by hand
        // has to declare it, typed as the class itself.
        auto* self = new bpParam(SourceSpan());
        self->name = kSymThis;
        self->type = bpType::ClassNamed(SymbolName(owner.name));
        awake->params.push_back(self);
        owner.methods.push_back(awake);
    }
    // An "Awake" found among the methods may have no body yet, and the calls need a statement list
    // to go into.
    if (awake->body == nullptr) awake->body = new BlockNode(owner.span);
    std::vector<INode*>& statements = static_cast<BlockNode*>(awake->body)->statements;
    // Inserting at the front reverses the order: calls {a, b} put before an existing statement x
    // give {b, a, x}. The statements take over the nodes.
    for (INode* call : startups)
        statements.insert(statements.begin(), call);
}

// Messages add up under the id of the block they concern; the first one for an id creates its
// entry.
void File(int32_t objectId, std::string message) {
    BlockErrorMap()[objectId].push_back(std::move(message));
}

} // namespace

// Puts the block's object id where a source token index would stand. GenerateContainerCode,
// AddClass and AddEnum read it back from firstToken to file their messages under the right block.
SourceSpan BlockWalk::Span(const BlockEditor& block) {
    return SourceSpan(block.ObjectId(), -1);
}

// Generates one block and what hangs on it. With a list, a statement appends itself and its
// successors and the result is null; without one, the single node is returned and the caller owns
// it. Values and declarations are returned in both cases, so a caller walking an exec chain has to
// free them. The context reaches only states and statements.
INode* BlockWalk::GenerateBlock(const BlockEditor& block, std::vector<INode*>* list, INode* context) {
    // Reaching a state again is a switch to it, not a loop.
    if (block.Kind() == BlockKindState) return State(block, list, context);
    // The set holds the blocks on the current path from the root. In a chain A, B, A the second
    // visit to A fails to insert, so A is noted as a loop and the recursion ends with null.
    if (!open.insert(block.ObjectId()).second) {
        loops.insert(block.ObjectId());
        return nullptr;
    }
    INode* made = nullptr;
    switch (block.Kind()) {
    case BlockKindClass:
    case BlockKindFunction:
    case BlockKindInterfaceFunction:
    case BlockKindField:
    case BlockKindVariable:
    case BlockKindEnum:
        made = Declaration(block);
        break;
    case BlockKindGetVariable:
    case BlockKindGetMember:
    case BlockKindStaticMember:
    case BlockKindIs:
    case BlockKindCastTo:
    case BlockKindCoalesce:
    case BlockKindMakeArray:
    case BlockKindIndex:
    case BlockKindRange:
    case BlockKindMakeMap:
    case BlockKindTernary:
        made = Value(block);
        break;
    case BlockKindLambda:
        made = Lambda(block);
        break;
    default:
        // A comment, or a kind outside the range of known blocks, makes no node, but the chain
        // runs on through its output 0 so that the statements behind it are kept.
        if (block.Kind() < BlockKindClass || block.Kind() > BlockKindEnum ||
            block.Kind() == BlockKindComment) {
            if (list != nullptr) Chain(block, list);
            break;
        }
        made = Statement(block, list, context);
        break;
    }
    // Leaving the path makes the block reachable again: one value block linked to two pins is
    // generated twice, a separate node for each parent, and is not taken for a loop.
    open.erase(block.ObjectId());
    return made;
}

// The first link stored for the pin decides. If its target cannot be found the result is null, and
// later links of the same pin are not tried.
BlockEditor* BlockWalk::OutputTarget(const BlockEditor& block, int32_t pin) const {
    for (const BlockConnection& connection : block.config.outConnections)
        if (connection.pin == pin) return editor.FindBlock(connection.target);
    return nullptr;
}

// The counterpart for the last stored link, which Class uses when lastMemberLink is set. A last
// link whose target is not found gives null even if an earlier one had a target.
BlockEditor* BlockWalk::LastOutputTarget(const BlockEditor& block, int32_t pin) const {
    BlockEditor* last = nullptr;
    for (const BlockConnection& connection : block.config.outConnections)
        if (connection.pin == pin) last = editor.FindBlock(connection.target);
    return last;
}

INode* BlockWalk::GenerateOutputTarget(const BlockEditor& block, int32_t pin) {
    BlockEditor* target = OutputTarget(block, pin);
    // Without a list a statement target comes back as a node of its own, and the blocks chained
    // behind it are not visited.
    return target != nullptr ? GenerateBlock(*target, nullptr, nullptr) : nullptr;
}

// Follows the links of output 0 in stored order and lets each successor append to the same list.
// It runs while the calling block is still open, so a link back to an earlier block of the chain
// is recognised as a loop. The recursion is as deep as the chain is long.
void BlockWalk::Chain(const BlockEditor& block, std::vector<INode*>* list) {
    for (const BlockConnection& connection : block.config.outConnections)
        if (connection.pin == 0)
            if (BlockEditor* next = editor.FindBlock(connection.target))
                Discard(GenerateBlock(*next, list, nullptr));
}

// Collects the chain that starts at an output into a new block node, which the caller owns. The
// node is made even when nothing is linked; any tells the caller whether it holds statements. The
// list is filled first and then moved in, so the walk never sees a half-built body.
BlockNode* BlockWalk::Body(const BlockEditor& block, int32_t pin, bool* any) {
    std::vector<INode*> statements;
    if (BlockEditor* first = OutputTarget(block, pin)) Discard(GenerateBlock(*first, &statements, nullptr));
    if (any != nullptr) *any = !statements.empty();
    auto* body = new BlockNode(Span(block));
    body->statements = std::move(statements);
    return body;
}

// A link takes precedence over the stored default. Once a link for the pin exists the default is
// out of play, even if the link's source is not found or generates nothing; the value is then
// null. The hint matters only to the default.
INode* BlockWalk::GeneratePinValue(const BlockEditor& block, int32_t pin, const bpType* hint) {
    for (const BlockConnection& connection : block.config.inConnections) {
        if (connection.pin != pin) continue;
        BlockEditor* source = editor.FindBlock(connection.target);
        return source != nullptr ? GenerateBlock(*source, nullptr, nullptr) : nullptr;
    }
    return Default(block, pin, hint);
}

// Turns the stored default of an unlinked pin into a literal node, with the stored kind choosing
// the node type. Null means that the pin has no value at all, and callers put that null into their
// nodes as it is.
INode* BlockWalk::Default(const BlockEditor& block, int32_t pin, const bpType* hint) const {
    for (const auto& stored : block.config.defaults) {
        if (stored == nullptr || stored->pin != pin) continue;
        switch (stored->kind) {
        case 4: {
            auto* node = new BoolNode();
            node->value = stored->boolValue ? 1 : 0;
            return node;
        }
        case 5: {
            // With an enum type as hint, the number is turned back into a named entry: a stored 2
            // with entries A=0, B=1, C=2 becomes the member access "Type.C". The first entry of
            // equal value wins. A number without an entry, or a hint without an enum, falls
            // through to a plain integer.
            if (hint != nullptr && hint->enumDef != nullptr)
                for (const EnumValueEntry& entry : hint->enumDef->entries) {
                    if (static_cast<int32_t>(entry.value) != stored->intValue) continue;
                    auto* name = new VarNode();
                    name->name = hint->name;
                    auto* key = new StringVarNode();
                    key->name = InternSymbol(entry.name);
                    auto* access = new IndexNode();
                    access->isMember = 1;
                    access->object = name;
                    access->index = key;
                    return access;
                }
            auto* node = new IntNode();
            node->value = stored->intValue;
            return node;
        }
        case 6: {
            auto* node = new CharNode();
            node->value = stored->intValue;
            return node;
        }
        case 7: {
            auto* node = new FloatNode();
            node->value = stored->floatValue;
            return node;
        }
        case 8: {
            auto* node = new DoubleNode();
            node->value = stored->doubleValue;
            return node;
        }
        case 11:
            return new StringNode(stored->text, SourceSpan());
        case 12:
            return new NullNode();
        default:
            // This leaves the switch only, so a default of an unhandled kind is passed over and
            // the search goes on with the next stored one.
            break;
        }
    }
    return nullptr;
}

// Builds "object.name". The key is a symbol node and isMember marks the access as a member, as
// opposed to the indexing that Value builds for index blocks. The new node takes over object,
// which may be null when the pin had no value.
IndexNode* BlockWalk::Member(const BlockEditor& block, INode* object, const std::string& name) const {
    auto* key = new StringVarNode(Span(block));
    key->name = InternSymbol(name);
    auto* access = new IndexNode(Span(block));
    access->isMember = 1;
    access->object = object;
    access->index = key;
    return access;
}

// Value blocks have no exec pins, so their inputs count from 0. An input without a value leaves a
// null child in the node.
INode* BlockWalk::Value(const BlockEditor& block) {
    const BlockModel& c = block.config;
    switch (block.Kind()) {
    case BlockKindGetVariable: {
        auto* node = new VarNode(Span(block));
        node->name = InternSymbol(c.funcName);
        // A state's code reaches its owner through the state's own variable.
        if (states != nullptr && node->name == kSymThis) node->name = InternSymbol("__this");
        return node;
    }
    case BlockKindGetMember:
        return Member(block, GeneratePinValue(block, 0, nullptr), c.funcName);
    case BlockKindStaticMember: {
        auto* owner = new VarNode(Span(block));
        owner->name = InternSymbol(c.className);
        return Member(block, owner, c.funcName);
    }
    case BlockKindCoalesce: {
        auto* node = new OptNode(Span(block));
        node->value = GeneratePinValue(block, 0, nullptr);
        node->fallback = GeneratePinValue(block, 1, nullptr);
        return node;
    }
    case BlockKindIs:
    case BlockKindCastTo: {
        // Both node types share the base VarDefNode; the casts give the two arms of the
        // conditional one common type.
        VarDefNode* node = block.Kind() == BlockKindIs ? static_cast<VarDefNode*>(new IsNode(Span(block)))
                                                       : static_cast<VarDefNode*>(new AsNode(Span(block)));
        node->type = new bpType(ParseTypeChecked(c.className));
        node->init = GeneratePinValue(block, 0, nullptr);
        return node;
    }
    case BlockKindMakeArray: {
        auto* node = new ArrayConstructor(Span(block));
        // One element per input, null ones included, so that an element's index stays equal to its
        // pin number. The pin's own type is the hint that lets an enum default appear by name.
        for (size_t i = 0; i < c.InputCount(); ++i)
            node->elements.push_back(
                GeneratePinValue(block, static_cast<int32_t>(i), c.InputAt(i).type.get()));
        return node;
    }
    case BlockKindIndex: {
        auto* node = new IndexNode(Span(block));
        // With a single input there is no pin for the object: the class itself is indexed, by
        // name. Otherwise input 0 is the object and input 1 the index.
        if (c.InputCount() == 1) {
            auto* owner = new VarNode(Span(block));
            owner->name = InternSymbol(c.className);
            node->object = owner;
            node->index = GeneratePinValue(block, 0, nullptr);
        } else {
            node->object = GeneratePinValue(block, 0, nullptr);
            node->index = GeneratePinValue(block, 1, nullptr);
        }
        return node;
    }
    case BlockKindMakeMap: {
        auto* node = new MapConstructor(Span(block));
        const std::vector<bpType>& args = c.classType->args;
        // The map type's first argument is the hint for keys and the second for values; a missing
        // argument means no hint.
        const bpType* keyHint = !args.empty() ? &args[0] : nullptr;
        const bpType* valueHint = args.size() > 1 ? &args[1] : nullptr;
        // Inputs alternate between key and value. With three inputs the keys come from pins 0 and
        // 2 and the values are pin 1 and null, so both lists keep the same length.
        for (size_t k = 0; k < c.InputCount(); k += 2) {
            node->keys.push_back(GeneratePinValue(block, static_cast<int32_t>(k), keyHint));
            node->values.push_back(k + 1 < c.InputCount()
                                       ? GeneratePinValue(block, static_cast<int32_t>(k + 1), valueHint)
                                       : nullptr);
        }
        return node;
    }
    case BlockKindRange: {
        auto* node = new RangeNode(Span(block));
        node->from = GeneratePinValue(block, 0, nullptr);
        node->to = GeneratePinValue(block, 1, nullptr);
        return node;
    }
    // GenerateBlock sends only the listed value kinds here, which leaves the ternary for this
    // case. Both branches take the block's type as hint, the condition none.
    default: {
        auto* node = new TernaryNode(Span(block));
        node->condition = GeneratePinValue(block, 0, nullptr);
        node->whenTrue = GeneratePinValue(block, 1, c.classType.get());
        node->whenFalse = GeneratePinValue(block, 2, c.classType.get());
        return node;
    }
    }
}

// A lambda is a value: its body hangs on output 1, and it is returned even when a list is given,
// so a lambda reached along an exec chain is freed again by the caller.
INode* BlockWalk::Lambda(const BlockEditor& block) {
    const BlockModel& c = block.config;
    auto* node = new FunctionNode(Span(block));
    node->body = Body(block, 1);
    // The literal's return type is left to the checker.
    bpType unused;
    FillSignature(c.className, c.names, SourceSpan(), node->params, unused);
    return node;
}

// Builds the node of a statement or call block. On blocks with exec pins input 0 is the exec input
// and the values start at 1, while output 0 leads to the next statement and nested bodies start at
// output 1. Calls without exec pins have their values from input 0 on.
INode* BlockWalk::Statement(const BlockEditor& block, std::vector<INode*>* list, INode* context) {
    const BlockModel& c = block.config;
    const bpType* own = c.classType.get();
    INode* made = nullptr;
    switch (block.Kind()) {
    case BlockKindString: {
        auto* node = new StringNode(std::string(), Span(block));
        for (size_t i = 0; i < c.InputCount(); ++i) {
            node->parts.push_back(GeneratePinValue(block, static_cast<int32_t>(i), c.InputAt(i).type.get()));
            // Each part gets an empty format, which keeps the two lists at equal length.
            node->formats.emplace_back();
        }
        made = node;
        break;
    }
    case BlockKindCall:
    case BlockKindExecCall: {
        const bool exec = block.Kind() == BlockKindExecCall;
        std::vector<INode*> args;
        for (size_t i = exec ? 1 : 0; i < c.InputCount(); ++i)
            args.push_back(GeneratePinValue(block, static_cast<int32_t>(i), c.InputAt(i).type.get()));
        // Tests for a prefix, because the name may carry a parameter list after ".ctor".
        if (c.funcName.rfind(".ctor", 0) == 0) {
            // A constructor call is a call of the base constructor only as the very first
            // statement of a constructor. Chain passes no context on, so just the block linked
            // directly to the function can pass this test; any other constructor call creates an
            // object. The function must still be named ".ctor" here: Class clears that name only
            // after the function is complete.
            if (exec && list != nullptr && list->empty() && context != nullptr &&
                context->tag == kTagFunctionDef &&
                SymbolName(static_cast<FunctionDef*>(context)->name) == std::string(".ctor")) {
                SuperCall base;
                base.name = InternSymbol(c.className);
                base.args = std::move(args);
                static_cast<FunctionDef*>(context)->subconstructors.push_back(std::move(base));
                // The call lives on in the function's subconstructors instead of the list, so the
                // chain has to be continued here before the early return.
                Chain(block, list);
                return nullptr;
            }
            auto* node = new NewNode(Span(block));
            node->type = ParseTypeChecked(c.className);
            node->args = std::move(args);
            made = node;
            break;
        }
        auto* owner = new VarNode(Span(block));
        // The callee is written as a member of the class by name, and all value inputs become
        // arguments.
        owner->name = InternSymbol(c.className);
        auto* call = new FunctionCallNode(Span(block));
        IndexNode* callee = Member(block, owner, CallNamePrefix(c.funcName));
        if (!exec) callee->typeArgs = ParseTypeArguments(c.funcName);
        call->callee = callee;
        call->args = std::move(args);
        made = call;
        break;
    }
    case BlockKindInvoke:
    case BlockKindExecInvoke: {
        // The callee occupies the first value pin and the arguments follow it: an exec invoke with
        // four inputs calls input 1 with inputs 2 and 3.
        const int32_t callee = block.Kind() == BlockKindInvoke ? 0 : 1;
        auto* call = new FunctionCallNode(Span(block));
        for (size_t i = static_cast<size_t>(callee) + 1; i < c.InputCount(); ++i)
            call->args.push_back(GeneratePinValue(block, static_cast<int32_t>(i), c.InputAt(i).type.get()));
        call->callee = GeneratePinValue(block, callee, own);
        made = call;
        break;
    }
    case BlockKindForeach: {
        auto* node = new ForeachNode(Span(block));
        node->body = Body(block, 1);
        node->varName = InternSymbol(c.funcName);
        node->collection = GeneratePinValue(block, 1, own);
        made = node;
        break;
    }
    case BlockKindFor: {
        auto* node = new ForNode(Span(block));
        std::vector<INode*> steps;
        // The loop's three parts hang on separate outputs: 1 for the initial statements, which go
        // straight into the node, 2 for the step and 3 for the body.
        if (BlockEditor* first = OutputTarget(block, 1)) Discard(GenerateBlock(*first, &node->init, nullptr));
        if (BlockEditor* first = OutputTarget(block, 2)) Discard(GenerateBlock(*first, &steps, nullptr));
        node->body = Body(block, 3);
        const bpType condition(4);
        node->condition = GeneratePinValue(block, 1, &condition);
        // The loop has one step: further statements of its chain are dropped.
        if (!steps.empty()) node->step = steps.front();
        // The dropped steps have no other owner, so they are freed here.
        for (size_t i = 1; i < steps.size(); ++i)
            delete steps[i];
        made = node;
        break;
    }
    case BlockKindSwitch: {
        auto* node = new SwitchNode(Span(block));
        node->value = GeneratePinValue(block, 1, own);
        // A default body exists only if output 1 is linked; a linked one is kept even when it
        // holds no statements.
        if (OutputTarget(block, 1) != nullptr) node->defaultBody = Body(block, 1);
        // Case labels are the inputs from 2 on, and the output with the same number holds the
        // case's body: with four inputs, pins 2 and 3 are the cases. An unlinked case still gets
        // an empty body, so labels and bodies match by index.
        for (size_t i = 2; i < c.InputCount(); ++i) {
            node->caseLabels.push_back({GeneratePinValue(block, static_cast<int32_t>(i), own)});
            node->caseBodies.push_back(Body(block, static_cast<int32_t>(i)));
        }
        made = node;
        break;
    }
    case BlockKindLocalVariable: {
        auto* node = new VarDefNode(Span(block));
        node->type = new bpType(ParseTypeChecked(c.className));
        node->name = InternSymbol(c.funcName);
        node->init = GeneratePinValue(block, 1, own);
        made = node;
        break;
    }
    case BlockKindBranch: {
        auto* node = new BranchNode(Span(block));
        node->thenBody = Body(block, 1);
        bool any = false;
        // Body returns a node even for an unlinked output, so an empty else part is recognised by
        // the flag and freed. The then part is kept even when empty.
        BlockNode* otherwise = Body(block, 2, &any);
        if (any)
            node->elseBody = otherwise;
        else
            delete otherwise;
        node->condition = GeneratePinValue(block, 1, own);
        made = node;
        break;
    }
    case BlockKindWhile: {
        auto* node = new WhileNode(Span(block));
        node->body = Body(block, 1);
        node->condition = GeneratePinValue(block, 1, own);
        made = node;
        break;
    }
    case BlockKindReturn: {
        auto* node = new ReturnNode(Span(block));
        node->value = GeneratePinValue(block, 1, own);
        made = node;
        break;
    }
    case BlockKindAssign: {
        auto* node = new AssignNode(Span(block));
        node->target = GeneratePinValue(block, 1, own);
        node->value = GeneratePinValue(block, 2, own);
        made = node;
        break;
    }
    case BlockKindBreak:
        made = new BreakNode(Span(block));
        break;
    case BlockKindContinue:
        made = new ContinueNode(Span(block));
        break;
    // Kinds without a node of their own leave made null; given a list, the chain still continues
    // behind them.
    default:
        break;
    }
    // Without a list the block is used as a value or as a class member: the caller gets the node
    // and the chain is not followed.
    if (list == nullptr) return made;
    // Appended before the chain is followed, which keeps the list in execution order.
    if (made != nullptr) list->push_back(made);
    Chain(block, list);
    return nullptr;
}

// Builds a method from its block. The count field is a set of flags: 1 is static, 2 and 4 choose
// the virtual kind, and 4 wins if both are set because it is tested last. A count of 5, for
// example, means static with virtualKind 1. Special names such as ".ctor" are left for Class to
// resolve.
FunctionDef* BlockWalk::Function(const BlockEditor& block) {
    const BlockModel& c = block.config;
    auto* function = new FunctionDef(Span(block));
    function->name = InternSymbol(c.funcName);
    function->isStatic = (c.count & 1) != 0 ? 1 : 0;
    if ((c.count & 2) != 0) function->virtualKind = 2;
    if ((c.count & 4) != 0) function->virtualKind = 1;
    FillSignature(c.className, c.names, Span(block), function->params, function->returnType);
    std::vector<INode*> statements;
    // The function is passed as context so that a leading base constructor call can attach itself
    // to it. Its name must be set by now, as Statement compares it.
    if (BlockEditor* first = OutputTarget(block, 0)) Discard(GenerateBlock(*first, &statements, function));
    auto* body = new BlockNode(Span(block));
    body->statements = std::move(statements);
    function->body = body;
    return function;
}

// Builds a class from its block, one member per output pin. Each member is generated as a single
// node and sorted into the class's lists by its tag; the class then owns it.
ClassDef* BlockWalk::Class(const BlockEditor& block) {
    const BlockModel& c = block.config;
    auto* made = new ClassDef(Span(block));
    made->name = InternSymbol(c.className);
    made->constructors = new OverloadNode();
    // The name field holds either the word "interface" or the list of base types.
    if (c.funcName == "interface")
        made->isInterface = 1;
    else
        made->bases = ParseTypes(c.funcName);
    // The calls that attach the class's state machines, in pin order.
    std::vector<INode*> startups;
    for (size_t pin = 0; pin < c.OutputCount(); ++pin) {
        BlockEditor* target = lastMemberLink ? LastOutputTarget(block, static_cast<int32_t>(pin))
                                             : OutputTarget(block, static_cast<int32_t>(pin));
        // The class goes along as context, which GenerateBlock hands on if the member is a state
        // block.
        INode* member = target != nullptr ? GenerateBlock(*target, nullptr, made) : nullptr;
        // Nothing linked, a target that is not found, or a link that closes a loop: the pin adds
        // no member.
        if (member == nullptr) continue;
        switch (member->tag) {
        case kTagFunctionDef: {
            auto* function = static_cast<FunctionDef*>(member);
            function->owner = made;
            const std::string name = SymbolName(function->name);
            if (name == ".ctor") {
                function->name = 0;
                // The receiver stands first in the block's signature but is not declared on a
                // finished constructor. FindConversion counts on this when it looks for
                // constructors with exactly one parameter.
                DropFirstParam(*function);
                function->functionKind = kFunctionConstructor;
                made->constructors->functions.push_back(function);
            } else if (name == ".dtor") {
                // Special functions go by their kind and, as written in
                // source, have no name.
                function->name = 0;
                DropFirstParam(*function);
                function->functionKind = kFunctionDestructor;
                // A class holds one destructor, so a later pin replaces an earlier one, which is
                // freed first. The static initializer below is handled the same way but keeps its
                // parameters.
                delete made->destructor;
                made->destructor = function;
            } else if (name == ".sctor") {
                function->name = 0;
                function->functionKind = kFunctionStaticInitializer;
                delete made->staticInitializer;
                made->staticInitializer = function;
            } else {
                made->methods.push_back(function);
            }
            break;
        }
        case kTagVariableDef:
            made->variables.push_back(static_cast<VariableDef*>(member));
            break;
        case kTagFieldDef:
            made->fields.push_back(static_cast<FieldDef*>(member));
            break;
        case kTagIFunctionDef:
            made->interfaceMethods.push_back(static_cast<IFunctionDef*>(member));
            break;
        // A call in a member position is kept aside, since it can be placed only when all methods
        // are known.
        case kTagFunctionCallNode:
            startups.push_back(member);
            break;
        default:
            // Other nodes, such as a nested class or enum, have no place among the members and are
            // freed.
            delete member;
            break;
        }
    }
    // Done after the loop because "Awake" may hang on a later pin than the calls.
    if (!startups.empty()) AddStartups(*made, startups);
    return made;
}

// Returns the function linked to an output of a field block, or null. Any other node found there
// is freed, and the field is treated as if nothing were linked.
FunctionDef* BlockWalk::Accessor(const BlockEditor& block, int32_t pin) {
    INode* made = GenerateOutputTarget(block, pin);
    if (made == nullptr || made->tag == kTagFunctionDef) return static_cast<FunctionDef*>(made);
    delete made;
    return nullptr;
}

INode* BlockWalk::Declaration(const BlockEditor& block) {
    const BlockModel& c = block.config;
    switch (block.Kind()) {
    case BlockKindClass:
        return Class(block);
    case BlockKindFunction:
        return Function(block);
    case BlockKindInterfaceFunction: {
        // An interface function is a signature only; its outputs are not followed.
        auto* function = new IFunctionDef(Span(block));
        function->name = InternSymbol(c.funcName);
        FillSignature(c.className, c.names, Span(block), function->params, function->returnType);
        return function;
    }
    case BlockKindField: {
        auto* field = new FieldDef(Span(block));
        field->type = ParseTypeChecked(c.className);
        field->name = InternSymbol(c.funcName);
        // Flag 16 means read-only; 1, 2 and 4 mean static, override and virtual. A count of 17 is
        // therefore a static read-only field.
        field->isReadOnly = (c.count & 16) != 0 ? 1 : 0;
        field->isStatic = (c.count & 1) != 0 ? 1 : 0;
        field->isOverride = (c.count & 2) != 0 ? 1 : 0;
        field->isVirtual = (c.count & 4) != 0 ? 1 : 0;
        field->getter = Accessor(block, 0);
        // Without a getter the property is automatic: the checker makes it.
        if (field->getter == nullptr) field->isAuto = 1;
        field->setter = Accessor(block, 1);
        return field;
    }
    case BlockKindVariable: {
        auto* variable = new VariableDef(Span(block));
        variable->name = InternSymbol(c.funcName);
        variable->type = new bpType(ParseTypeChecked(c.className));
        variable->isStatic = (c.count & 1) != 0 ? 1 : 0;
        variable->isOutlet = (c.count & 8) != 0 ? 1 : 0;
        // The type has to be set before this line, as it is the hint that turns an enum default
        // into a named entry.
        variable->init = GeneratePinValue(block, 1, variable->type);
        return variable;
    }
    default: {
        auto* made = new EnumDef();
        made->span = Span(block);
        made->name = InternSymbol(c.className);
        // Splits the comma-separated names and numbers them from 0. "A,,B" gives A=0, an empty
        // name=1 and B=2; a trailing comma, as in "A,B,", adds no entry, and an empty text gives
        // an enum without entries.
        size_t start = 0;
        uint32_t value = 0;
        const std::string& text = c.funcName;
        while (!text.empty() && start <= text.size()) {
            const size_t comma = text.find(',', start);
            const size_t end = comma == std::string::npos ? text.size() : comma;
            if (comma == std::string::npos && start == text.size()) break;
            EnumValueEntry entry;
            entry.name = text.substr(start, end - start);
            entry.value = value++;
            made->entries.push_back(std::move(entry));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return made;
    }
    }
}

std::map<int32_t, std::vector<std::string>>& BlockErrorMap() {
    // One map shared by the whole editor, keyed by object id. GenerateContainerCode empties it at
    // the start of a run, so it holds the messages of the latest container.
    static std::map<int32_t, std::vector<std::string>> errors;
    return errors;
}

namespace {

// The receiver alone: a declared parameter, or for the engine's own
// methods (which declare none) a type of receiver and result only.
bool TakesOneValue(const FunctionDef& function) {
    if (function.params.size() == 1) return true;
    // In such a type the last argument is the result, as in FillSignature, so two arguments mean
    // one receiver.
    return function.params.empty() && function.type.kind == kTypeMemFuncPtr && function.type.args.size() == 2;
}

// Accepts a single function or a set of overloads and returns the first function that fits. The
// result still belongs to its class; null means that none fits.
FunctionDef* WithOneParameter(INode* member) {
    if (member == nullptr) return nullptr;
    if (member->tag == kTagFunctionDef) {
        auto* function = static_cast<FunctionDef*>(member);
        return TakesOneValue(*function) ? function : nullptr;
    }
    if (member->tag != kTagOverloadNode) return nullptr;
    for (FunctionDef* function : static_cast<OverloadNode*>(member)->functions)
        if (function != nullptr && TakesOneValue(*function)) return function;
    return nullptr;
}

} // namespace

// Gives the text of a map's type after a value is linked to one of the map block's inputs. Even
// inputs are keys and odd ones values, as in Value: an empty text with input 1 and a value of type
// T gives a Map whose key is still any and whose value is T. The other argument is left alone, and
// a value without a type changes nothing.
std::string MapTypeWith(const std::string& mapText, int32_t input, const BlockPin& value) {
    bpType map = mapText.empty() ? bpType::ClassNamed("Map") : ParseType(mapText);
    if (map.args.empty()) map.args = {bpType(kTypeAny), bpType(kTypeAny)};
    const size_t argument = (input % 2 == 1) ? 1 : 0;
    if (argument < map.args.size() && value.type != nullptr) map.args[argument] = *value.type;
    return TypeToString(map, false);
}

// Finds the function that turns a value of the source pin's type into the target's: ToString for a
// string target, otherwise a constructor of the target class whose one parameter equals the source
// type. Null means there is no conversion. The function found stays with its class.
FunctionDef* FindConversion(const BlockPin& source, const BlockPin& target) {
    if (source.type == nullptr || target.type == nullptr) return nullptr;
    ClassDef* from = source.type->classDef;
    if (target.type->kind == kTypeString && from != nullptr) {
        // Once the source class has a ToString, this branch decides alone: a reference target or
        // an unsuitable signature gives null and the constructors are not searched.
        if (INode* toString = from->FindMethod(kSymToString, nullptr))
            return target.type->isRef != 0 ? nullptr : WithOneParameter(toString);
    }
    ClassDef* to = target.type->classDef;
    if (target.type->isRef != 0 || to == nullptr || to->constructors == nullptr) return nullptr;
    for (FunctionDef* constructor : to->constructors->functions)
        if (constructor != nullptr && constructor->params.size() == 1 &&
            constructor->params[0]->type.Equals(*source.type))
            return constructor;
    return nullptr;
}

// Builds the tree of a single class or enum block; other kinds give null. The caller owns the
// result. Unlike BuildAst it lets the last link of a member pin count, and it files no messages:
// the ids of looping blocks and the classes made during the walk are added to the caller's
// collections.
INode* BuildDeclaration(const BlocksEditor& editor, const BlockEditor& block, std::set<int32_t>& loops,
                        std::vector<ClassDef*>& madeClasses) {
    if (block.Kind() != BlockKindClass && block.Kind() != BlockKindEnum) return nullptr;
    BlockWalk walk(editor);
    walk.lastMemberLink = true;
    INode* made = walk.GenerateBlock(block, nullptr, nullptr);
    loops.insert(walk.loops.begin(), walk.loops.end());
    madeClasses.insert(madeClasses.end(), walk.madeClasses.begin(), walk.madeClasses.end());
    return made;
}

// Builds an event's declaration, which has a signature but no body. It reads the signature itself
// instead of using FillSignature because an unnamed parameter means something else here: arguments
// {A, B, R} with the one name "x" give x of type A, the receiver of type B and the return type R.
FunctionDef* BuildEventDeclaration(const BlockEditor& block) {
    const BlockModel& c = block.config;
    auto* event = new FunctionDef(BlockWalk::Span(block));
    event->name = InternSymbol(c.funcName);
    event->virtualKind = 1;
    const bpType signature = ParseTypeChecked(c.className);
    const size_t n = c.className.empty() ? 0 : signature.args.size();
    if (n > 0) event->returnType = signature.args[n - 1];
    // Written as k + 1 < n so that n = 0 does not wrap around.
    for (size_t k = 0; k + 1 < n; ++k) {
        auto* param = new bpParam(SourceSpan());
        param->type = signature.args[k];
        // An unnamed parameter is the object that raises the event.
        param->name = k < c.names.size() ? InternSymbol(c.names[k]) : kSymThis;
        event->params.push_back(param);
    }
    return event;
}

namespace {

// The declarations of one generation by name: a later block of a name
// already taken (by another container's declaration or an earlier block of
// this one) is marked, and only the later one is checked and stored.
class DeclarationNames {
public:
    DeclarationNames(CompileResult& unit, int32_t containerId) : unit(unit), containerId(containerId) {}

    // Takes over the class. A name taken in another container is only reported: the class still
    // joins the unit and is checked with it.
    void AddClass(ClassDef* made) {
        ClassDef** known = GameClassTable().Find(made->name);
        if (known != nullptr && TakenElsewhere(*known, (*known)->span, made->span))
            File(made->span.firstToken, kCollides);
        Replace(classes, unit.classes, made);
    }
    void AddEnum(EnumDef* made) {
        EnumDef** known = GameEnumTable().Find(made->name);
        if (known != nullptr && TakenElsewhere(*known, (*known)->span, made->span))
            File(made->span.firstToken, kCollides);
        Replace(enums, unit.enums, made);
    }

private:
    static constexpr const char* kCollides = "name collides";

    template <class T> static void Replace(std::map<int16_t, T*>& byName, std::vector<T*>& list, T* made) {
        T*& entry = byName[made->name];
        // The map and the unit's list change together, so an entry known here is sure to be in the
        // list. It must leave the list before it is freed, or the unit would keep a dangling
        // pointer. The message goes to the later block, the one that stays.
        if (entry != nullptr) {
            File(made->span.firstToken, kCollides);
            list.erase(std::find(list.begin(), list.end(), entry));
            delete entry;
        }
        entry = made;
        list.push_back(made);
    }

    // What this container declared when the project loaded may be out of
    // date (a block deleted, a name moved): its blocks themselves count.
    bool TakenElsewhere(const void* known, const SourceSpan& knownSpan, const SourceSpan& span) const {
        // A known declaration with the same object id is this very block from an earlier run, not
        // a collision.
        return known != nullptr && knownSpan.firstToken != span.firstToken &&
               !EnteredFromContainer(known, containerId);
    }

    CompileResult& unit;
    const int32_t containerId;
    // These maps only index the nodes by name; the nodes themselves are held in the unit's lists.
    std::map<int16_t, ClassDef*> classes;
    std::map<int16_t, EnumDef*> enums;
};

// Classes the compiler makes itself while it checks (scopes, coroutine
// machines, instances of types with arguments, arrays) and the action parts'
// holder: a block of such a name is not stored.
bool IsCompilersOwnClass(const ClassDef& found) {
    if (found.name == kSymActionPartsOR) return true;
    const std::string name = SymbolName(found.name);
    // The marks count anywhere in the name, so "Map<int>" is left out, and so is a class whose own
    // name merely contains "ScopeNode".
    for (const char* mark : {"ScopeNode", "orStateMachine", "<", "[]"})
        if (name.find(mark) != std::string::npos) return true;
    return false;
}

// The unit's bytes with the event declarations after its enums.
bool WriteContainerBytes(const CompileResult& unit, const std::vector<std::unique_ptr<FunctionDef>>& events,
                         std::string& bytes, std::string& error) {
    // A view of the unit: its nodes stay the unit's.
    CompileResult stored;
    for (ClassDef* found : unit.classes)
        if (found != nullptr && !IsCompilersOwnClass(*found)) stored.classes.push_back(found);
    stored.enums = unit.enums;
    const bool written = WriteUnitBytes(stored, nullptr, bytes, error);
    // Emptied before the result is tested, so that on failure too the view lets go of nodes that
    // belong to the unit.
    stored.classes.clear();
    stored.enums.clear();
    if (!written) return false;
    AstWriter writer;
    for (const auto& event : events)
        writer.WriteNode(event.get());
    // Asked once after all events. The events' bytes are appended only when all of them were
    // written; until then bytes holds just the unit's part.
    if (writer.Failed()) {
        error = writer.error;
        return false;
    }
    bytes += writer.bytes;
    return true;
}

// These kinds are the roots of a generation. Functions, fields and variables enter only through
// the links of a class block.
bool IsDeclarationKind(int32_t kind) {
    return kind == BlockKindClass || kind == BlockKindEnum || kind == BlockKindEvent;
}

// The syntax trees of the container's declaration blocks: its classes and
// enums into the unit, its events' declarations into events; blocks whose
// links close a loop are filed. Returns the object id of the first
// declaration block, -1 when there is none.
int32_t BuildAst(const BlocksEditor& editor, CompileResult& unit, std::vector<std::unique_ptr<FunctionDef>>& events) {
    DeclarationNames names(unit, editor.ContainerId());
    // One walk serves all declarations, so its loop ids and extra classes gather over the whole
    // container.
    BlockWalk walk(editor);
    int32_t firstDeclaration = -1;
    // The order of the blocks matters: of two declarations with one name, the later in this list
    // is kept.
    for (const BlockEditor* block : editor.blocks) {
        if (!IsDeclarationKind(block->Kind())) continue;
        if (firstDeclaration < 0) firstDeclaration = block->ObjectId();
        if (block->Kind() == BlockKindEvent) {
            // Events go to their own list and take no part in the name check.
            events.emplace_back(BuildEventDeclaration(*block));
            continue;
        }
        INode* made = walk.GenerateBlock(*block, nullptr, nullptr);
        if (made == nullptr) continue;
        if (made->tag == kTagClassDef)
            names.AddClass(static_cast<ClassDef*>(made));
        else
            names.AddEnum(static_cast<EnumDef*>(made));
    }
    // Classes made along the way are appended last and without a name check.
    unit.classes.insert(unit.classes.end(), walk.madeClasses.begin(), walk.madeClasses.end());
    // The ids come from a set, so a block met in several loops gets one message.
    for (int32_t id : walk.loops)
        File(id, "blocks form a loop");
    return firstDeclaration;
}

} // namespace

// Runs the whole generation for a container: build the trees, check them, write the bytes,
// compress them. Errors found by the check do not stop the later steps, so a result can have both
// code and a non-zero errorCount. That count covers the checker's errors only; collisions, loops
// and a refusal appear in the error map alone.
BlockCodeResult GenerateContainerCode(const BlocksEditor& editor) {
    BlockErrorMap().clear();
    BlockCodeResult result;
    CompileResult unit;
    std::vector<std::unique_ptr<FunctionDef>> events;
    const int32_t firstDeclaration = BuildAst(editor, unit, events);
    // The trees are checked in a context of their own; the classes the
    // check makes on the way go after the context.
    std::vector<std::unique_ptr<ClassDef>> made;
    CompileContext context;
    // Assigned to a variable declared above the context, since locals are destroyed in reverse
    // order.
    made = CheckUnitClasses(unit, context);
    for (const CompileErrorRecord& error : context.errors) {
        // Only records of level 1 are filed and counted.
        if (error.level != 1) continue;
        // For nodes made from blocks firstToken is the object id that Span stored, which brings
        // the message to its block.
        File(error.firstToken, error.message);
        ++result.errorCount;
    }
    std::string bytes, error;
    // Compression is tried only if writing succeeded. When it fails it leaves error empty, which
    // is how the refusal text below tells the two cases apart.
    if (!WriteContainerBytes(unit, events, bytes, error) || !EncodeStoredUnit(bytes, true, result.code)) {
        result.code.clear();
        result.refusal = error.empty() ? "the code could not be compressed" : error;
        // A refusal concerns the container as a whole, so it is filed under its first declaration
        // block, or under -1 if there is none.
        File(firstDeclaration, result.refusal);
    }
    return result;
}
