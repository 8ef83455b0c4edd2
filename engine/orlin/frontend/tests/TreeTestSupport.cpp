/*
 * Parses Orlin source text into trees for the tests and turns trees back into text that can be
 * compared. Build does the parsing and tree creation; the helpers after it choose a grammar rule
 * and take ownership of what comes back. There are two text forms: Shape gives one line close to
 * the source, without spans, while Dumper gives an indented listing with spans and flags. Both
 * recurse through the tree by node tag and share the small formatters for names, types and quoted
 * text. A node kind that a form does not know prints as its tag number.
 */
#include "TreeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace tree_test {

namespace {

// A negative id is printed as a number and never looked up, so -1 gives #-1.
std::string Sym(int16_t id) {
    if (id < 0) return "#" + std::to_string(id);
    return SymbolName(id);
}

// Both ends are included: the call made from "x += 2;" prints as @0..3, and a node with no source
// text shows -1.
std::string Span(const SourceSpan& span) {
    return "@" + std::to_string(span.firstToken) + ".." + std::to_string(span.lastToken);
}

// Nine significant digits are enough to tell two different floats apart, but doubles that differ
// only further on print alike. Trailing zeros are dropped, so 1000.0 gives 1000, and very large
// values switch to an exponent, as in 1e+39.
std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Keeps the result printable ASCII on one line: quotes and backslashes get a backslash, and bytes
// outside 32 to 126 become two hex digits, so a tab is \x09. UTF-8 text is escaped byte by byte,
// not by character.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    // The unsigned type matters: where char is signed, the byte e9 would be negative and would be
    // formatted as ffffffe9.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        if (c < 32 || c >= 127) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

// The kind and the source text, with the name where the text leaves it out
// (function pointers).
std::string TypeText(const bpType& type) {
    const bool named = type.kind == kTypeFuncPtr || type.kind == kTypeMemFuncPtr || type.kind == kTypeFunc;
    // The kind number comes first, so two types with the same source text but different kinds
    // still differ in a dump. A name id of 0 counts as no name.
    return "{" + std::to_string(type.kind) + " " + TypeToString(type) +
           (named && type.name != 0 ? " name=" + Sym(type.name) : "") + "}";
}

// Takes the optional type fields that are held by pointer, where null is a valid state.
std::string TypeText(const bpType* type) {
    return type != nullptr ? TypeText(*type) : "{none}";
}

std::string Syms(const std::vector<int16_t>& ids) {
    std::string text = "[";
    for (size_t i = 0; i < ids.size(); ++i) text += (i > 0 ? ", " : "") + Sym(ids[i]);
    return text + "]";
}

} // namespace

antlrcpp::Any Build(std::string_view text, const std::function<antlr4::ParserRuleContext*(OrlinParser&)>& rule,
                    bool errorsAllowed) {
    // Registration is done on each call, before parsing, so a test does not depend on another one
    // having run first.
    RegisterEngineApi();
    CompileContext context;
    // The parser owns the parse tree, so this object has to live until BuildTreeOf has finished
    // with the root. The context is local too, and only the returned result outlives the call.
    OrlinParse parse(text, context);
    antlr4::ParserRuleContext* root = parse.Run(rule);
    // EXPECT is used because ASSERT returns without a value and would not compile in this
    // function. A syntax error thus marks the test as failed, and the tree is still built from
    // whatever was parsed.
    if (!errorsAllowed) EXPECT_FALSE(parse.HasErrors()) << text;
    return BuildTreeOf(root, context);
}

NodePtr Exp(std::string_view text) {
    return orlin_tree::TakeNode(Build(text, [](OrlinParser& p) { return p.exp(); }));
}

// Returns an empty result when the tree creator produced something else, so callers see empty
// lists instead of a failed cast.
CompileResult Unit(std::string_view text) {
    antlrcpp::Any result = Build(text, [](OrlinParser& p) { return p.compileUnit(); });
    if (!result.is<CompileResult>()) return CompileResult();
    // Moves the contents out of the value stored in the local Any, which is destroyed on return.
    return std::move(result.as<CompileResult>());
}

std::unique_ptr<BlockNode> Block(std::string_view text) {
    antlrcpp::Any result = Build(text, [](OrlinParser& p) { return p.blockEof(); });
    if (!result.is<CompileResult>()) return nullptr;
    // This must be a reference: the pointer is taken out below, and in a copy the Any would still
    // hold it.
    CompileResult& unit = result.as<CompileResult>();
    // The tag is checked before the cast, as static_cast would accept another kind of node without
    // complaint.
    if (unit.block == nullptr || unit.block->tag != kTagBlockNode) return nullptr;
    // Leaves null behind in the unit, so the block has exactly one owner, the returned pointer.
    return std::unique_ptr<BlockNode>(static_cast<BlockNode*>(std::exchange(unit.block, nullptr)));
}

bpType Type(std::string_view text) {
    antlrcpp::Any result = Build(text, [](OrlinParser& p) { return p.typeEof(); });
    // Kind 99 marks a result that holds no type, so a caller that expects another kind sees a
    // mismatch.
    return result.is<bpType>() ? result.as<bpType>() : bpType(99);
}

std::unique_ptr<ClassDef> OnlyClass(std::string_view text) {
    CompileResult unit = Unit(text);
    // With no class or several, the unit keeps what it has and the caller gets null.
    if (unit.classes.size() != 1) return nullptr;
    std::unique_ptr<ClassDef> only(unit.classes.front());
    // The class belongs to the returned pointer now, so the list must drop it before the unit is
    // destroyed.
    unit.classes.clear();
    return only;
}

// ---- shapes

std::string Shapes(const std::vector<INode*>& nodes) {
    std::string text;
    // A null entry still takes its place as an underscore, while an empty list gives an empty
    // string.
    for (size_t i = 0; i < nodes.size(); ++i) text += (i > 0 ? ", " : "") + Shape(nodes[i]);
    return text;
}

namespace {

// Writes the leading text, then the parts in brackets, as in "a"+[x|N2, "b"]. Text pieces are
// string nodes themselves and come back here through Shape, which is why they are quoted and names
// are not.
std::string StringShape(const StringNode& node) {
    std::string text = (node.isWide != 0 ? "L" : "") + Quoted(node.text);
    if (node.parts.empty()) return text;
    text += "+[";
    for (size_t i = 0; i < node.parts.size(); ++i) {
        text += (i > 0 ? ", " : "") + Shape(node.parts[i]);
        // The size check keeps a format list that is shorter than the parts from being read past
        // its end. An empty format prints no bar.
        if (i < node.formats.size() && !node.formats[i].empty()) text += "|" + node.formats[i];
    }
    return text + "]";
}

std::string IndexShape(const IndexNode& node) {
    std::string text = node.isRef != 0 ? "ref " : "";
    text += Shape(node.object);
    // An element access ends here, so the optional mark and the type arguments appear for member
    // access only. A member name prints bare when it is a StringVarNode, as in a.b.
    if (node.isMember == 0) return text + "[" + Shape(node.index) + "]";
    text += (node.isOptional != 0 ? "?." : ".") + Shape(node.index);
    if (node.typeArgs.empty()) return text;
    text += "<";
    for (size_t i = 0; i < node.typeArgs.size(); ++i) text += (i > 0 ? "," : "") + TypeToString(node.typeArgs[i]);
    return text + ">";
}

// Puts a semicolon after every statement, including nested blocks. An empty block gives { }.
std::string BlockShape(const std::vector<INode*>& statements) {
    std::string text = "{";
    for (INode* statement : statements) text += " " + Shape(statement) + ";";
    return text + " }";
}

} // namespace

// Gives the structure of a node in one line, calling itself for the children. Spans, the
// executable flag, slots and modifiers are left out, so two trees that differ only there have the
// same shape. Loops, branches and switches have no case here and print as a tag number; the tests
// look at their fields one by one.
std::string Shape(const INode* node) {
    if (node == nullptr) return "_";
    switch (node->tag) {
    case kTagVarNode: {
        auto* name = As<VarNode>(node);
        return (name->isRef != 0 ? "ref " : "") + Sym(name->name);
    }
    case kTagStringVarNode: return Sym(As<StringVarNode>(node)->name);
    // The suffixes keep number kinds apart that would otherwise look alike: 16 is an IntNode, 16L
    // an Int64Node, 16f a FloatNode and 16d a DoubleNode.
    case kTagIntNode: return std::to_string(As<IntNode>(node)->value);
    case kTagInt64Node: return std::to_string(As<Int64Node>(node)->value) + "L";
    case kTagFloatNode: return Number(As<FloatNode>(node)->value) + "f";
    case kTagDoubleNode: return Number(As<DoubleNode>(node)->value) + "d";
    case kTagBoolNode: return As<BoolNode>(node)->value != 0 ? "true" : "false";
    // Printed as a number in a wrapper, so the character a reads char(97) and cannot be mistaken
    // for an integer or a string.
    case kTagCharNode: return "char(" + std::to_string(As<CharNode>(node)->value) + ")";
    case kTagNullNode: return "null";
    case kTagStringNode: return StringShape(*As<StringNode>(node));
    case kTagIndexNode: return IndexShape(*As<IndexNode>(node));
    case kTagFunctionCallNode: {
        auto* call = As<FunctionCallNode>(node);
        return Shape(call->callee) + "(" + Shapes(call->args) + ")";
    }
    case kTagAssignNode: {
        auto* assign = As<AssignNode>(node);
        return Shape(assign->target) + " = " + Shape(assign->value);
    }
    case kTagRangeNode: {
        auto* range = As<RangeNode>(node);
        static const char* const kOps[] = {"...", "..<", "..>"};
        // A mode outside 0 to 2 prints a question mark instead of indexing past the table.
        const char* op = range->mode >= 0 && range->mode <= 2 ? kOps[range->mode] : "?";
        return "(" + Shape(range->from) + op + Shape(range->to) + ")";
    }
    case kTagTernaryNode: {
        auto* ternary = As<TernaryNode>(node);
        return "(" + Shape(ternary->condition) + " ? " + Shape(ternary->whenTrue) + " : " + Shape(ternary->whenFalse) +
               ")";
    }
    case kTagOptNode: {
        auto* opt = As<OptNode>(node);
        return "(" + Shape(opt->value) + " ?? " + Shape(opt->fallback) + ")";
    }
    case kTagIsNode:
    case kTagAsNode: {
        // Both tests are stored in a VarDefNode: init is the value tested and name the variable
        // bound to it, with 0 for none, as in (x is Foo f). They must carry a type, whereas a
        // variable may go without one.
        auto* test = As<VarDefNode>(node);
        return "(" + Shape(test->init) + (node->tag == kTagIsNode ? " is " : " as ") + TypeToString(*test->type) +
               (test->name != 0 ? " " + Sym(test->name) : "") + ")";
    }
    case kTagNewNode: {
        auto* creation = As<NewNode>(node);
        std::string text = "new " + TypeToString(creation->type) + "(" + Shapes(creation->args) + ")";
        // The braces appear only when there are initializers, giving new Foo(1) { a = 2; } against
        // a plain new Foo(1).
        if (creation->initializers.empty()) return text;
        text += " {";
        for (const NewInitializer& initializer : creation->initializers)
            text += " " + Sym(initializer.name) + " = " + Shape(initializer.value) + ";";
        return text + " }";
    }
    case kTagNewClassNode: {
        auto* creation = As<NewClassNode>(node);
        // The class body is not shown, only the constructor arguments. DumpNode prints both.
        return "new class(" + Shapes(creation->args) + ")";
    }
    case kTagDefaultNode: return "default(" + TypeToString(As<DefaultNode>(node)->type) + ")";
    case kTagArrayConstructor: return "[" + Shapes(As<ArrayConstructor>(node)->elements) + "]";
    case kTagMapConstructor: {
        auto* map = As<MapConstructor>(node);
        std::string text = "[";
        for (size_t i = 0; i < map->keys.size(); ++i)
            text += (i > 0 ? ", " : "") + Shape(map->keys[i]) + ": " + Shape(map->values[i]);
        // An empty map is written [:] so that it differs from the empty array, which is [].
        return text + (map->keys.empty() ? ":]" : "]");
    }
    case kTagFunctionNode: {
        auto* literal = As<FunctionNode>(node);
        // Only the parameter names and the body are shown; parameter types and captures appear in
        // the dump.
        std::string text = "fn(";
        for (size_t i = 0; i < literal->params.size(); ++i)
            text += (i > 0 ? ", " : "") + Sym(literal->params[i]->name);
        return text + ") " + Shape(literal->body);
    }
    case kTagReturnNode: {
        auto* ret = As<ReturnNode>(node);
        // The first operand has to be a std::string, since two character pointers cannot be added.
        // A return without a value ends in an underscore.
        return std::string(ret->isYield != 0 ? "yield " : "") + "return " + Shape(ret->value);
    }
    case kTagBlockNode: return BlockShape(As<BlockNode>(node)->statements);
    case kTagVarDefNode: {
        auto* variable = As<VarDefNode>(node);
        // A null type pointer means that no type is stored, and it prints as var.
        return (variable->type != nullptr ? TypeToString(*variable->type) : "var") + " " + Sym(variable->name) +
               " = " + Shape(variable->init);
    }
    case kTagBreakNode: return As<BreakNode>(node)->isYield != 0 ? "yield break" : "break";
    case kTagContinueNode: return "continue";
    default: return "<tag " + std::to_string(node->tag) + ">";
    }
}

// ---- dumps

namespace {

// Writes a tree as indented lines, one deeper for each step down. Node is the entry point for
// every child: it handles expressions, parameters and captures itself and passes the remaining
// kinds to Statement or Declaration, which call back into it. Output is only appended, so dumping
// several roots with one Dumper lists them in call order.
class Dumper {
public:
    std::ostringstream out;

    void Node(int depth, const INode* node);

private:
    // Two spaces per level, so depth 2 starts at column 4. The depth must not be negative, because
    // the cast would turn it into an enormous count.
    void Line(int depth, const std::string& text) { out << std::string(static_cast<size_t>(depth) * 2, ' ') << text << "\n"; }
    // The label is printed even when the child is null, with the word null beneath it, so an
    // absent condition or body is visible in the dump.
    void Child(int depth, const std::string& label, const INode* node) {
        Line(depth, label + ":");
        Node(depth + 1, node);
    }
    // An empty list prints nothing, not even its label. This is a template because a vector of a
    // derived node type does not convert to a vector of INode pointers, while the single pointers
    // do.
    template <class T> void Children(int depth, const std::string& label, const std::vector<T*>& nodes) {
        if (nodes.empty()) return;
        Line(depth, label + ":");
        for (const T* node : nodes) Node(depth + 1, node);
    }
    void Declaration(int depth, const INode* node);
    void Statement(int depth, const INode* node);
};

void Dumper::Node(int depth, const INode* node) {
    // Line returns void, so returning its result is allowed and lets a case print and leave in one
    // statement.
    if (node == nullptr) return Line(depth, "null");
    const std::string exec = node->isExecutable != 0 ? " exec" : "";
    const std::string at = " " + Span(node->span) + exec;
    switch (node->tag) {
    case kTagParam: {
        auto* param = As<bpParam>(node);
        return Line(depth, "bpParam " + Sym(param->name) + " " + TypeText(param->type) + at);
    }
    case kTagCapture: {
        auto* capture = As<bpCapture>(node);
        return Line(depth, "bpCapture " + Sym(capture->name) + " modifier=" + std::to_string(capture->modifier) +
                               " hasModifier=" + std::to_string(capture->hasModifier) + at);
    }
    case kTagStringNode: {
        auto* string = As<StringNode>(node);
        Line(depth, "StringNode " + Quoted(string->text) + (string->isWide != 0 ? " wide" : "") + at);
        for (size_t i = 0; i < string->parts.size(); ++i) {
            // A question mark stands for a missing format entry, which sets a list that is too
            // short apart from a format that is present but empty.
            Line(depth + 1, "part format=" + Quoted(i < string->formats.size() ? string->formats[i] : "?") + ":");
            Node(depth + 2, string->parts[i]);
        }
        return;
    }
    case kTagIntNode:
    case kTagInt64Node:
    case kTagFloatNode:
    case kTagDoubleNode:
    case kTagBoolNode:
    case kTagCharNode:
    case kTagNullNode:
    // Leaf nodes reuse the shape text, so the suffix or wrapper in it tells the kind, and only the
    // span is added.
    case kTagStringVarNode: return Line(depth, "Literal " + Shape(node) + at);
    case kTagVarNode: {
        auto* name = As<VarNode>(node);
        return Line(depth, "VarNode " + Sym(name->name) + (name->isRef != 0 ? " ref" : "") +
                               (name->wantsRef != 0 ? " wantsRef" : "") + at);
    }
    case kTagIndexNode: {
        auto* access = As<IndexNode>(node);
        std::string flags = access->isMember != 0 ? " member" : " index";
        if (access->isOptional != 0) flags += " optional";
        if (access->isRef != 0) flags += " ref";
        if (access->wantsRef != 0) flags += " wantsRef";
        // Type arguments are listed one by one with their kind, which the shape does not show.
        for (const bpType& arg : access->typeArgs) flags += " typeArg=" + TypeText(arg);
        Line(depth, "IndexNode" + flags + at);
        Child(depth + 1, "object", access->object);
        return Child(depth + 1, "index", access->index);
    }
    case kTagFunctionCallNode: {
        auto* call = As<FunctionCallNode>(node);
        Line(depth, "FunctionCallNode" + at);
        Child(depth + 1, "callee", call->callee);
        return Children(depth + 1, "args", call->args);
    }
    case kTagNewNode: {
        auto* creation = As<NewNode>(node);
        Line(depth, "NewNode " + TypeText(creation->type) + at);
        Children(depth + 1, "args", creation->args);
        for (const NewInitializer& initializer : creation->initializers) Child(depth + 1, "init " + Sym(initializer.name), initializer.value);
        return;
    }
    case kTagNewClassNode: {
        auto* creation = As<NewClassNode>(node);
        Line(depth, "NewClassNode" + at);
        // The anonymous class is dumped in full here, through Declaration, ahead of the
        // constructor arguments.
        Child(depth + 1, "class", creation->classDef);
        return Children(depth + 1, "args", creation->args);
    }
    case kTagDefaultNode: return Line(depth, "DefaultNode " + TypeText(As<DefaultNode>(node)->type) + at);
    case kTagTernaryNode: {
        auto* ternary = As<TernaryNode>(node);
        Line(depth, "TernaryNode" + at);
        Child(depth + 1, "condition", ternary->condition);
        Child(depth + 1, "whenTrue", ternary->whenTrue);
        return Child(depth + 1, "whenFalse", ternary->whenFalse);
    }
    case kTagOptNode: {
        auto* opt = As<OptNode>(node);
        Line(depth, "OptNode" + at);
        Child(depth + 1, "value", opt->value);
        return Child(depth + 1, "fallback", opt->fallback);
    }
    case kTagRangeNode: {
        auto* range = As<RangeNode>(node);
        Line(depth, "RangeNode mode=" + std::to_string(range->mode) + at);
        Child(depth + 1, "from", range->from);
        return Child(depth + 1, "to", range->to);
    }
    case kTagAssignNode: {
        auto* assign = As<AssignNode>(node);
        Line(depth, "AssignNode" + at);
        Child(depth + 1, "target", assign->target);
        return Child(depth + 1, "value", assign->value);
    }
    case kTagArrayConstructor: {
        Line(depth, "ArrayConstructor" + at);
        return Children(depth + 1, "elements", As<ArrayConstructor>(node)->elements);
    }
    case kTagMapConstructor: {
        auto* map = As<MapConstructor>(node);
        Line(depth, "MapConstructor" + at);
        // Keys and values are two separate lists, so an entry is matched up by position and a
        // difference in length can be seen.
        Children(depth + 1, "keys", map->keys);
        return Children(depth + 1, "values", map->values);
    }
    case kTagFunctionNode: {
        auto* literal = As<FunctionNode>(node);
        Line(depth, "FunctionNode" + at);
        Children(depth + 1, "params", literal->params);
        Children(depth + 1, "captures", literal->captures);
        return Child(depth + 1, "body", literal->body);
    }
    default: break;
    }
    // This list has to agree with the cases in Statement. A statement kind that is missing here
    // falls through to Declaration and prints as a tag number there.
    switch (node->tag) {
    case kTagVarDefNode:
    case kTagSwitchNode:
    case kTagReturnNode:
    case kTagBlockNode:
    case kTagBreakNode:
    case kTagContinueNode:
    case kTagWhileNode:
    case kTagBranchNode:
    case kTagForeachNode:
    case kTagForNode:
    case kTagIsNode:
    case kTagAsNode: return Statement(depth, node);
    default: break;
    }
    return Declaration(depth, node);
}

void Dumper::Statement(int depth, const INode* node) {
    const std::string at = " " + Span(node->span) + (node->isExecutable != 0 ? " exec" : "");
    switch (node->tag) {
    case kTagReturnNode: {
        auto* ret = As<ReturnNode>(node);
        Line(depth, std::string("ReturnNode") + (ret->isYield != 0 ? " yield" : "") + at);
        return Child(depth + 1, "value", ret->value);
    }
    case kTagBlockNode: {
        Line(depth, "BlockNode" + at);
        // Statements sit directly under the block without a label, so an empty block is one line.
        for (const INode* statement : As<BlockNode>(node)->statements) Node(depth + 1, statement);
        return;
    }
    case kTagBreakNode: return Line(depth, std::string("BreakNode") + (As<BreakNode>(node)->isYield != 0 ? " yield" : "") + at);
    case kTagContinueNode: return Line(depth, "ContinueNode" + at);
    case kTagWhileNode: {
        auto* loop = As<WhileNode>(node);
        // Condition and body come in this order for both forms of the loop; the doWhile mark alone
        // says that the body runs first.
        Line(depth, std::string("WhileNode") + (loop->isDoWhile != 0 ? " doWhile" : "") + at);
        Child(depth + 1, "condition", loop->condition);
        return Child(depth + 1, "body", loop->body);
    }
    case kTagBranchNode: {
        auto* branch = As<BranchNode>(node);
        Line(depth, "BranchNode" + at);
        Child(depth + 1, "condition", branch->condition);
        Child(depth + 1, "then", branch->thenBody);
        // An else-if chain moves two levels to the right per link: the label is one deeper than
        // its branch and the nested branch one deeper again.
        return Child(depth + 1, "else", branch->elseBody);
    }
    case kTagForNode: {
        auto* loop = As<ForNode>(node);
        Line(depth, "ForNode" + at);
        // An empty init leaves no line, but a missing condition or step shows as null, so "for
        // (;;)" prints both.
        Children(depth + 1, "init", loop->init);
        Child(depth + 1, "condition", loop->condition);
        Child(depth + 1, "step", loop->step);
        return Child(depth + 1, "body", loop->body);
    }
    case kTagForeachNode: {
        auto* loop = As<ForeachNode>(node);
        Line(depth, "ForeachNode " + Sym(loop->varName) + " " + TypeText(loop->varType) + at);
        Child(depth + 1, "collection", loop->collection);
        return Child(depth + 1, "body", loop->body);
    }
    case kTagSwitchNode: {
        auto* choice = As<SwitchNode>(node);
        Line(depth, "SwitchNode tempSlot=" + std::to_string(choice->tempSlot) + at);
        Child(depth + 1, "value", choice->value);
        for (size_t i = 0; i < choice->caseLabels.size(); ++i) {
            Children(depth + 1, "case", choice->caseLabels[i]);
            // Labels and bodies are matched by index. If there are fewer bodies than labels, null
            // is printed instead of reading past the list.
            Child(depth + 1, "body", i < choice->caseBodies.size() ? choice->caseBodies[i] : nullptr);
        }
        return Child(depth + 1, "default", choice->defaultBody);
    }
    case kTagVarDefNode:
    case kTagIsNode:
    case kTagAsNode: {
        auto* variable = As<VarDefNode>(node);
        // The three kinds share one node type, so the name has to come from the tag. The order of
        // the table matches the conditions on the next line: 0 for a variable, 1 for is, 2 for as.
        static const char* const kNames[] = {"VarDefNode", "IsNode", "AsNode"};
        const char* name = kNames[node->tag == kTagVarDefNode ? 0 : node->tag == kTagIsNode ? 1 : 2];
        Line(depth, std::string(name) + " " + Sym(variable->name) + " " + TypeText(variable->type) +
                        " slot=" + std::to_string(variable->slot) + " modifier=" + std::to_string(variable->modifier) + at);
        return Child(depth + 1, "init", variable->init);
    }
    default: return Line(depth, "<tag " + std::to_string(node->tag) + ">");
    }
}

void Dumper::Declaration(int depth, const INode* node) {
    // Unlike the suffix in Node and Statement, this one has no exec mark, so the flag of a
    // declaration does not show in a dump.
    const std::string at = " " + Span(node->span);
    switch (node->tag) {
    case kTagClassDef: {
        auto* classDef = As<ClassDef>(node);
        // Only flags that are set are added, so a plain class has none between its name and its
        // type parameters.
        std::string flags;
        if (classDef->isInterface != 0) flags += " interface";
        if (classDef->isStruct != 0) flags += " struct";
        if (classDef->isSealed != 0) flags += " sealed";
        if (classDef->isNative != 0) flags += " native";
        Line(depth, "ClassDef " + Sym(classDef->name) + flags + " typeParams=" + Syms(classDef->typeParams) + at);
        for (const bpType& base : classDef->bases) Line(depth + 1, "base " + TypeText(base));
        Children(depth + 1, "variables", classDef->variables);
        Children(depth + 1, "methods", classDef->methods);
        Children(depth + 1, "fields", classDef->fields);
        Children(depth + 1, "interfaceMethods", classDef->interfaceMethods);
        Children(depth + 1, "interfaceProperties", classDef->interfaceProperties);
        // The constructors hang together under one optional object, which must be tested before
        // its list is read. Destructor and static initializer are skipped when absent, and do not
        // print null.
        if (classDef->constructors != nullptr) Children(depth + 1, "constructors", classDef->constructors->functions);
        if (classDef->destructor != nullptr) Child(depth + 1, "destructor", classDef->destructor);
        if (classDef->staticInitializer != nullptr) Child(depth + 1, "staticInitializer", classDef->staticInitializer);
        return Children(depth + 1, "duplicateSpecials", classDef->duplicateSpecials);
    }
    case kTagVariableDef: {
        auto* variable = As<VariableDef>(node);
        // Static, outlet and modifier are printed as their stored numbers, so a value other than 0
        // or 1 would show.
        Line(depth, "VariableDef " + Sym(variable->name) + " " + TypeText(variable->type) +
                        " static=" + std::to_string(variable->isStatic) + " outlet=" + std::to_string(variable->isOutlet) +
                        " modifier=" + std::to_string(variable->modifier) + at);
        return Child(depth + 1, "init", variable->init);
    }
    case kTagFieldDef: {
        auto* field = As<FieldDef>(node);
        std::string flags;
        if (field->isVirtual != 0) flags += " virtual";
        if (field->isOverride != 0) flags += " override";
        if (field->isStatic != 0) flags += " static";
        if (field->isAuto != 0) flags += " auto";
        if (field->isReadOnly != 0) flags += " readOnly";
        Line(depth, "FieldDef " + Sym(field->name) + " " + TypeText(field->type) + flags + at);
        // Missing accessors and initializers leave no line, unlike the init of a VariableDef,
        // which prints null.
        if (field->getter != nullptr) Child(depth + 1, "getter", field->getter);
        if (field->setter != nullptr) Child(depth + 1, "setter", field->setter);
        if (field->init != nullptr) Child(depth + 1, "init", field->init);
        return;
    }
    case kTagFunctionDef: {
        auto* function = As<FunctionDef>(node);
        // The function kind and the virtual kind are raw numbers too, so renumbering either one
        // changes the expected dumps.
        Line(depth, "FunctionDef " + Sym(function->name) + " kind=" + std::to_string(function->functionKind) +
                        " virtual=" + std::to_string(function->virtualKind) + " static=" + std::to_string(function->isStatic) +
                        " returns " + TypeText(function->returnType) + " typeParams=" + Syms(function->typeParams) + at);
        Children(depth + 1, "params", function->params);
        // Each base call is labelled with the name it was given, and its arguments are listed
        // below in source tree order.
        for (const SuperCall& call : function->subconstructors) Children(depth + 1, "base " + Sym(call.name), call.args);
        return Child(depth + 1, "body", function->body);
    }
    case kTagIFunctionDef: {
        auto* function = As<IFunctionDef>(node);
        Line(depth, "IFunctionDef " + Sym(function->name) + " returns " + TypeText(function->returnType) + at);
        return Children(depth + 1, "params", function->params);
    }
    case kTagIFieldDef: {
        auto* field = As<IFieldDef>(node);
        return Line(depth, "IFieldDef " + Sym(field->name) + " " + TypeText(field->type) +
                               (field->isReadOnly != 0 ? " readOnly" : "") + at);
    }
    case kTagEnumDef: {
        auto* enumDef = As<EnumDef>(node);
        Line(depth, "EnumDef " + Sym(enumDef->name) + at);
        // Names are quoted strings here and not symbol ids. The value is printed as a signed
        // 32-bit number, so one with its 32 low bits set reads -1.
        for (const EnumValueEntry& entry : enumDef->entries)
            Line(depth + 1, Quoted(entry.name) + " = " + std::to_string(static_cast<int32_t>(entry.value)));
        return;
    }
    case kTagExtensionDef: {
        auto* extension = As<ExtensionDef>(node);
        std::string params;
        // These parameters are strings, each with a space before it, so T and U give [ T U ] and
        // an empty list gives [ ].
        for (const std::string& param : extension->typeParams) params += " " + param;
        // Two spans follow each other: first that of the declaration, then that of the node
        // itself.
        Line(depth, "ExtensionDef " + extension->typeName + " typeParams=[" + params + " ] " + Span(extension->declSpan) + at);
        return Children(depth + 1, "functions", extension->functions);
    }
    default: return Line(depth, "<tag " + std::to_string(node->tag) + ">");
    }
}

} // namespace

std::string Dump(const CompileResult& result) {
    Dumper dumper;
    // The order is by kind and not by place in the source: an enum written before a class still
    // comes after it. Within a kind the list order is kept, and a unit without a block ends after
    // the extensions.
    for (const ClassDef* classDef : result.classes) dumper.Node(0, classDef);
    for (const EnumDef* enumDef : result.enums) dumper.Node(0, enumDef);
    for (const ExtensionDef* extension : result.extensions) dumper.Node(0, extension);
    if (result.block != nullptr) dumper.Node(0, result.block);
    return dumper.out.str();
}

std::string DumpType(const bpType& type) {
    // Ends in a newline like the node dumps, so the three kinds of output can be compared or
    // joined in the same way.
    return TypeText(type) + "\n";
}

// Dumps a single subtree at depth 0. A null node is allowed and gives the one line null.
std::string DumpNode(const INode* node) {
    Dumper dumper;
    dumper.Node(0, node);
    return dumper.out.str();
}

} // namespace tree_test
