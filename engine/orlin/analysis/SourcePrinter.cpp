// Every node back as indented source text (the ToSource of all node
// classes). The text shows the tree as it stands, rewrites included, plus
// two layout facts as comments (variable offsets, the instance size); it is
// for reading, not guaranteed to parse back into the same tree.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

namespace source_printer {

std::string Spaces(int count) {
    // A negative count becomes 0; cast straight to size_t it would ask for an enormous string.
    return std::string(static_cast<size_t>(count > 0 ? count : 0), ' ');
}

std::string Name(int16_t symbol) {
    // Negative symbols never reach SymbolName, and a null result becomes empty text because a
    // std::string must not be built from a null pointer.
    const char* text = symbol >= 0 ? SymbolName(symbol) : nullptr;
    return text != nullptr ? text : "";
}

// Null children print as nothing, which lets the printers below pass optional parts such as a
// missing return value without testing them first.
std::string Print(INode* node, int indent) {
    return node != nullptr ? node->ToSource(indent) : std::string();
}

// Rule of expression lists: null entries leave no text and no separator.
template <class T> std::string List(const std::vector<T*>& nodes, int indent) {
    std::string text;
    bool first = true;
    for (T* node : nodes) {
        if (node == nullptr) continue;
        if (!first) text += ", ";
        text += node->ToSource(indent);
        first = false;
    }
    return text;
}

// Parameters and captures: a separator before every entry but the first.
template <class T> std::string Separated(const std::vector<T*>& nodes) {
    std::string text;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0) text += ", ";
        // A null entry prints nothing but keeps its separator: {a, null, b} gives "a, , b", where
        // List gives "a, b".
        text += Print(nodes[i], 0);
    }
    return text;
}

// Declared apart from its definition to carry the attribute, which lets the compiler check the
// arguments against the format.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    // vsnprintf cuts whatever does not fit in 63 characters. The callers here print one number
    // with a few fixed characters around it, and the longest 64-bit decimal takes 20, so new uses
    // should stay as short.
    char text[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// The UTF-8 of one code point; nothing for 0, which ends the character.
std::string Utf8Of(int32_t code) {
    // The unsigned copy sends negative codes above 0x10FFFF, so the one range test below drops
    // them too: -1 becomes 0xFFFFFFFF.
    const auto c = static_cast<uint32_t>(code);
    std::string out;
    if (c == 0 || c > 0x10FFFF) return out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // The lead byte takes the bits above the low six: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 |
        // 0x29 = 0xA9.
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        // Four bytes carry 3, 6, 6 and 6 bits: 0x1F600 becomes F0 9F 98 80.
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

// A braced body: I "{\n", the body at I + 2, I "}\n".
std::string Braced(INode* body, int indent) {
    // The closing brace gets its own line only because the body ends with a newline, as
    // PrintBlock's text does after each statement. An empty body leaves just the two brace lines.
    return Spaces(indent) + "{\n" + Print(body, indent + 2) + Spaces(indent) + "}\n";
}

std::string ReturnTypeText(const bpType& type) {
    // The return type is the last entry of args, where ResolveSignature puts it. A type whose args
    // are still empty therefore prints as void, whatever the function's returnType says.
    return type.args.empty() ? std::string("void") : TypeToString(type.args.back());
}

std::string MemberName(INode* member) {
    if (member == nullptr) return std::string();
    // A string node gives its bare text here; its ToSource would put quotes around the member's
    // name.
    if (member->tag == kTagStringNode) return static_cast<StringNode*>(member)->text;
    if (member->tag == kTagStringVarNode) return Name(static_cast<StringVarNode*>(member)->name);
    if (member->tag == kTagVarNode) return Name(static_cast<VarNode*>(member)->name);
    return member->ToSource(0);
}

std::string PrintIndex(IndexNode& node, int indent) {
    // Plain indexing prints as a[b]. Member access prints as a.name, with type arguments joined by
    // bare commas, as in a.name<int,string>; a local node as the object is left out, so the text
    // then starts with the dot.
    if (node.isMember == 0) return Print(node.object, indent) + "[" + Print(node.index, indent) + "]";
    std::string text =
        node.object != nullptr && node.object->tag == kTagLocalNode ? "" : Print(node.object, indent);
    text += "." + MemberName(node.index);
    if (node.typeArgs.empty()) return text;
    text += "<";
    for (size_t i = 0; i < node.typeArgs.size(); ++i)
        text += (i > 0 ? "," : "") + TypeToString(node.typeArgs[i], true);
    return text + ">";
}

std::string PrintString(StringNode& node, int indent) {
    std::string text = "\"" + node.text;
    for (INode* part : node.parts) {
        if (part == nullptr) continue;
        // Literal parts go in as bare text and other parts are wrapped: text "a" with the parts x
        // and "b" prints as "a${x}b". Calling ToSource on a literal part would put quotes inside
        // the string.
        if (part->tag == kTagStringNode)
            text += static_cast<StringNode*>(part)->text;
        else
            text += "${" + part->ToSource(indent) + "}";
    }
    return text + "\"";
}

// Constructor arguments come first and the initializers follow in braces, as in new P(1){ x = 2, y
// = 3}. With no initializers the braces are left out.
std::string PrintNew(NewNode& node, int indent) {
    std::string text = "new " + TypeToString(node.type, true) + "(" + List(node.args, 0) + ")";
    if (node.initializers.empty()) return text;
    text += "{ ";
    for (size_t i = 0; i < node.initializers.size(); ++i) {
        if (i > 0) text += ", ";
        text += Name(node.initializers[i].name) + " = " + Print(node.initializers[i].value, indent + 2);
    }
    return text + "}";
}

std::string PrintNewClass(NewClassNode& node, int indent) {
    std::string text = "new " + TypeToString(node.type, true) + "(" + List(node.args, 0) + ")";
    // Without a class definition only the new expression is shown. With one, its variables and
    // methods follow in braces, and the text ends without a newline because the expression may
    // stand inside a longer statement.
    if (node.classDef == nullptr) return text;
    text += "\n" + Spaces(indent) + "{\n";
    for (VariableDef* variable : node.classDef->variables)
        text += Print(variable, indent + 2);
    for (FunctionDef* method : node.classDef->methods)
        text += Print(method, indent + 2);
    return text + Spaces(indent) + "}";
}

// Both type tests use VarDefNode's fields: init is the tested value, type the target and name the
// variable bound to the result. Symbol 0 means no binding, so the text is (x is T) or (x is T v).
std::string PrintTypeTest(VarDefNode& node, const char* word, int indent) {
    std::string text =
        "(" + Print(node.init, indent) + word + (node.type != nullptr ? TypeToString(*node.type) : "");
    if (node.name != 0) text += " " + Name(node.name);
    return text + ")";
}

// A lowered literal's body is the first statement of its closure's last method.
INode* LiteralBody(FunctionNode& node) {
    // The literal's own body wins; the closure's method is consulted only when that body is gone.
    if (node.body != nullptr || node.closureClass == nullptr || node.closureClass->methods.empty())
        return node.body;
    FunctionDef* method = node.closureClass->methods.back();
    // dynamic_cast gives null both for a missing body and for one that is not a block, so the
    // single test below covers the two cases.
    auto* block = method != nullptr ? dynamic_cast<BlockNode*>(method->body) : nullptr;
    return block != nullptr && !block->statements.empty() ? block->statements.front() : nullptr;
}

// Captures and parameters appear only when there are some, so a literal with neither is just its
// braces. The body comes from LiteralBody and may be null, which leaves the braces empty.
std::string PrintFunctionNode(FunctionNode& node, int indent) {
    std::string text;
    if (!node.captures.empty()) text += "[" + Separated(node.captures) + "] ";
    if (!node.params.empty()) text += "(" + Separated(node.params) + ") ";
    return text + "{ " + Print(LiteralBody(node), indent) + "}";
}

std::string PrintMap(MapConstructor& node) {
    std::string text = "[";
    for (size_t i = 0; i < node.keys.size(); ++i) {
        if (i > 0) text += ", ";
        // The keys decide how many pairs are shown: a key without a value prints with nothing
        // after its colon, and values beyond the last key are not shown.
        text += Print(node.keys[i], 0) + " : " + (i < node.values.size() ? Print(node.values[i], 0) : "");
    }
    return text + "]";
}

// The printers of these kinds finish with a newline themselves. A new statement kind that does so
// must be listed here, or PrintBlock would put a lone semicolon on the line after it.
bool EndsOwnLine(const INode* statement) {
    switch (statement->tag) {
    case kTagWhileNode:
    case kTagBranchNode:
    case kTagForNode:
    case kTagForeachNode:
    case kTagSwitchNode:
        return true;
    default:
        return false;
    }
}

std::string PrintBlock(BlockNode& node, int indent) {
    std::string text;
    for (INode* statement : node.statements) {
        if (statement == nullptr) continue;
        // The indent is written here because the statement printers start at the current column;
        // the indent they receive is for their following lines.
        text += Spaces(indent) + statement->ToSource(indent);
        if (!EndsOwnLine(statement)) text += ";\n";
    }
    return text;
}

std::string PrintWhile(WhileNode& node, int indent) {
    // The do form tests after the body, so its condition goes behind the closing brace, and it
    // still ends with a newline as EndsOwnLine expects.
    if (node.isDoWhile != 0)
        return "do\n" + Spaces(indent) + "{\n" + Print(node.body, indent + 2) + Spaces(indent) + "} while (" +
               Print(node.condition, 0) + ")\n";
    return "while (" + Print(node.condition, 0) + ")\n" + Braced(node.body, indent);
}

std::string PrintBranch(BranchNode& node, int indent) {
    std::string text = "if (" + Print(node.condition, indent) + ")\n" + Braced(node.thenBody, indent);
    if (node.elseBody != nullptr) text += Spaces(indent) + "else\n" + Braced(node.elseBody, indent);
    return text;
}

std::string PrintFor(ForNode& node, int indent) {
    std::string text = "for (";
    for (INode* init : node.init)
        text += Print(init, 0);
    // The two semicolons are written even when the parts are missing: a loop with no init,
    // condition or step prints as for (; ; ).
    text += "; " + Print(node.condition, 0) + "; " + Print(node.step, 0) + ")\n";
    // Braced is not used here: this form adds a newline after the body, so a body that ends its
    // own last line is followed by an empty one.
    return text + Spaces(indent) + "{\n" + Print(node.body, indent + 2) + "\n" + Spaces(indent) + "}\n";
}

std::string PrintForeach(ForeachNode& node, int indent) {
    return "for " + Name(node.varName) + " in " + Print(node.collection, 0) + "\n" + Spaces(indent) + "{\n" +
           Print(node.body, indent + 2) + "\n" + Spaces(indent) + "}\n";
}

std::string PrintSwitch(SwitchNode& node, int indent) {
    std::string text = "switch (" + Print(node.value, indent) + ")\n" + Spaces(indent) + "{\n";
    for (size_t i = 0; i < node.caseBodies.size(); ++i) {
        // Labels and bodies are matched by index, and several labels of one body share a line, as
        // in case 1, 2:. A body with no label list at its index prints with an empty label.
        const std::string labels = i < node.caseLabels.size() ? List(node.caseLabels[i], 0) : std::string();
        text += Spaces(indent) + "case " + labels + ":\n" + Print(node.caseBodies[i], indent + 2);
    }
    if (node.defaultBody != nullptr)
        text += Spaces(indent) + "default:\n" + Print(node.defaultBody, indent + 2);
    return text + Spaces(indent) + "}\n";
}

std::string PrintVarDef(VarDefNode& node, int indent) {
    std::string text = (node.type != nullptr ? TypeToString(*node.type) : "var") + " " + Name(node.name);
    // No semicolon or newline is added, since PrintBlock supplies them for a local definition.
    // PrintVariable has the same shape but ends its own line, because class members are not
    // printed through PrintBlock.
    if (node.init != nullptr) text += " = " + node.init->ToSource(indent);
    return text;
}

std::string PrintVariable(VariableDef& node, int indent) {
    std::string text = (node.type != nullptr ? TypeToString(*node.type) : "var") + " " + Name(node.name);
    if (node.init != nullptr) text += " = " + node.init->ToSource(indent);
    return text + ";\n";
}

std::string Accessor(FunctionDef* function, void* native, const char* word, int indent) {
    // A script function takes precedence over a native one and is printed in full between the
    // braces; with neither, the accessor is left out altogether.
    if (function != nullptr) return std::string(word) + " { " + function->ToSource(indent) + " } ";
    if (native != nullptr) return std::string(word) + " native; ";
    return std::string();
}

std::string PrintField(FieldDef& node, int indent) {
    std::string text = Spaces(indent);
    if (node.isVirtual != 0) text += "virtual ";
    if (node.isOverride != 0) text += "override ";
    if (node.isStatic != 0) text += "static ";
    text += TypeToString(node.type) + " " + Name(node.name) + " { ";
    text += Accessor(node.getter, node.nativeGetter, "get", indent);
    text += Accessor(node.setter, node.nativeSetter, "set", indent);
    // An initial value goes after the accessor braces, so the closing text has two forms, one of
    // which returns early.
    if (node.init != nullptr) return text + " } = " + node.init->ToSource(indent) + ";\n";
    return text + " };\n";
}

std::string PrintFunction(FunctionDef& node, int indent) {
    static const char* const kVirtualWords[] = {"", "virtual ", "override ", "abstract "};
    std::string text = Spaces(indent);
    // The bound keeps the index inside the table, so a kind of 4 or more prints no word; kind 1
    // gives "virtual ".
    if (node.virtualKind < 4) text += kVirtualWords[node.virtualKind];
    if (node.isStatic != 0) text += "static ";
    // The types come from the resolved signature and the params as they now stand, so a class
    // constructor shows its class as the return type and the this parameter that
    // ResolveConstructor inserted.
    text += ReturnTypeText(node.type) + " " + Name(node.name) + "(" + Separated(node.params);
    if (node.body != nullptr) return text + ")\n" + Braced(node.body, indent);
    // A native function has no source to show, so its entry address stands in for the body. The
    // address may differ from run to run.
    if (node.nativeEntry != nullptr)
        return text + Format(") = 0x%" PRIxPTR ";\n", reinterpret_cast<uintptr_t>(node.nativeEntry));
    return text + ") {}\n";
}

std::string PrintClass(ClassDef& node, int indent) {
    std::string text = "class " + Name(node.name);
    for (size_t i = 0; i < node.bases.size(); ++i)
        text += (i == 0 ? " : " : ", ") + TypeToString(node.bases[i], true);
    text += "\n{\n";
    const int inner = indent + 2;
    if (node.constructors != nullptr)
        for (FunctionDef* constructor : node.constructors->functions)
            text += Print(constructor, inner);
    // Each of the three may be null; Print turns those into empty text.
    for (FunctionDef* special : {node.destructor, node.staticInitializer, node.staticFinalizer})
        text += Print(special, inner);
    // Needs its own null test because offset is read directly. The variable's text already ends
    // its line, so each offset comment belongs to the variable above it: "int x;" and then "//
    // 16".
    for (VariableDef* variable : node.variables)
        if (variable != nullptr) text += variable->ToSource(inner) + Format("// %d\n", variable->offset);
    for (FunctionDef* method : node.methods)
        text += Print(method, inner);
    for (FieldDef* field : node.fields)
        text += Print(field, inner);
    for (IFunctionDef* method : node.interfaceMethods)
        text += Print(method, inner);
    for (IFieldDef* property : node.interfaceProperties)
        text += Print(property, inner);
    // The size comment is the last thing written and has no newline after it, so a caller joining
    // several classes must add one.
    return text + "\n}\n" + Format("// size: %d", node.InstanceSize(true));
}

std::string PrintInterfaceMember(INode& node, int indent) {
    if (node.tag == kTagIFieldDef) {
        auto& property = static_cast<IFieldDef&>(node);
        return Spaces(indent) + TypeToString(property.type) + " " + Name(property.name) + " { " +
               (property.isReadOnly != 0 ? "get; }\n" : "get; set; }\n");
    }
    // The cast relies on PrintStatement, which sends only the two interface member tags here.
    auto& method = static_cast<IFunctionDef&>(node);
    return Spaces(indent) + ReturnTypeText(method.type) + " " + Name(method.name) + "(" +
           Separated(method.params) + ");\n";
}

std::string PrintLiteral(INode& node) {
    switch (node.tag) {
    case kTagIntNode:
        return Format("%d", static_cast<IntNode&>(node).value);
    case kTagInt64Node:
        // The cast matches %lld on platforms where a 64-bit integer is a long rather than a long
        // long.
        return Format("%lld", static_cast<long long>(static_cast<Int64Node&>(node).value));
    case kTagFloatNode:
        // %g keeps six significant digits and drops trailing zeros: 2.0 prints as 2 and 1234567 as
        // 1.23457e+06, so large or precise values are shown rounded.
        return Format("%g", static_cast<double>(static_cast<FloatNode&>(node).value));
    case kTagDoubleNode:
        return Format("%g", static_cast<DoubleNode&>(node).value);
    case kTagCharNode:
        // Code 0, which Utf8Of turns into no text, prints as two quotes with nothing between them.
        return "'" + Utf8Of(static_cast<CharNode&>(node).value) + "'";
    case kTagBoolNode:
        return static_cast<BoolNode&>(node).value != 0 ? "true" : "false";
    case kTagNullNode:
        return "null";
    case kTagVarNode:
        return Name(static_cast<VarNode&>(node).name);
    case kTagStringVarNode:
        return Name(static_cast<StringVarNode&>(node).name);
    case kTagCapture:
        return Name(static_cast<bpCapture&>(node).name);
    case kTagBreakNode:
        return "break";
    case kTagContinueNode:
        return "continue";
    case kTagParam:
        return TypeToString(static_cast<bpParam&>(node).type) + " " + Name(static_cast<bpParam&>(node).name);
    default:
        // The last stop for a tag that none of the three switches lists: such a node vanishes from
        // the text without a message.
        return std::string();
    }
}

// Takes the tags PrintExpression does not know and passes on those it does not know itself to
// PrintLiteral. The casts are unchecked, so a node's tag must agree with its class.
std::string PrintStatement(INode& node, int indent) {
    switch (node.tag) {
    case kTagBlockNode:
        return PrintBlock(static_cast<BlockNode&>(node), indent);
    case kTagReturnNode:
        return "return " + Print(static_cast<ReturnNode&>(node).value, indent);
    case kTagVarDefNode:
        return PrintVarDef(static_cast<VarDefNode&>(node), indent);
    case kTagBranchNode:
        return PrintBranch(static_cast<BranchNode&>(node), indent);
    case kTagWhileNode:
        return PrintWhile(static_cast<WhileNode&>(node), indent);
    case kTagForNode:
        return PrintFor(static_cast<ForNode&>(node), indent);
    case kTagForeachNode:
        return PrintForeach(static_cast<ForeachNode&>(node), indent);
    case kTagSwitchNode:
        return PrintSwitch(static_cast<SwitchNode&>(node), indent);
    case kTagVariableDef:
        return PrintVariable(static_cast<VariableDef&>(node), indent);
    case kTagFieldDef:
        return PrintField(static_cast<FieldDef&>(node), indent);
    case kTagIFieldDef:
    case kTagIFunctionDef:
        return PrintInterfaceMember(node, indent);
    case kTagFunctionDef:
        return PrintFunction(static_cast<FunctionDef&>(node), indent);
    case kTagClassDef:
        return PrintClass(static_cast<ClassDef&>(node), indent);
    default:
        return PrintLiteral(node);
    }
}

std::string PrintExpression(INode& node, int indent) {
    switch (node.tag) {
    case kTagStringNode:
        return PrintString(static_cast<StringNode&>(node), indent);
    case kTagIndexNode:
        return PrintIndex(static_cast<IndexNode&>(node), indent);
    case kTagFunctionCallNode: {
        auto& call = static_cast<FunctionCallNode&>(node);
        // Callee and arguments are printed at indent 0, so the inner lines of an argument that
        // spans several start from the left margin rather than from the call's own depth.
        return Print(call.callee, 0) + "(" + List(call.args, 0) + ")";
    }
    case kTagNewNode:
        return PrintNew(static_cast<NewNode&>(node), indent);
    case kTagNewClassNode:
        return PrintNewClass(static_cast<NewClassNode&>(node), indent);
    case kTagIsNode:
        return PrintTypeTest(static_cast<VarDefNode&>(node), " is ", indent);
    case kTagAsNode:
        return PrintTypeTest(static_cast<VarDefNode&>(node), " as ", indent);
    case kTagTernaryNode: {
        auto& ternary = static_cast<TernaryNode&>(node);
        // No brackets are added around the parts, so the grouping of nested operators in the tree
        // cannot be read from the text.
        return Print(ternary.condition, indent) + " ? " + Print(ternary.whenTrue, indent) + " : " +
               Print(ternary.whenFalse, indent);
    }
    case kTagOptNode:
        return Print(static_cast<OptNode&>(node).value, indent) + " ?? " +
               Print(static_cast<OptNode&>(node).fallback, indent);
    case kTagRangeNode: {
        static const char* const kModes[] = {"...", "..<", "..>"};
        auto& range = static_cast<RangeNode&>(node);
        // A mode outside 0 to 2 prints the bounds with nothing between them instead of reading
        // past the table. Mode 1 from 0 to 10 prints as 0..<10.
        const char* mode = range.mode >= 0 && range.mode < 3 ? kModes[range.mode] : "";
        return Print(range.from, indent) + mode + Print(range.to, indent);
    }
    case kTagAssignNode: {
        auto& assign = static_cast<AssignNode&>(node);
        // A missing target is spelled out, unlike other null children, so that a broken assignment
        // stays visible in the text.
        const std::string target = assign.target != nullptr ? assign.target->ToSource(indent) : "<null>";
        return target + " = " + Print(assign.value, indent);
    }
    case kTagDefaultNode:
        return "default(" + TypeToString(static_cast<DefaultNode&>(node).type) + ")";
    case kTagArrayConstructor:
        return "[" + List(static_cast<ArrayConstructor&>(node).elements, 0) + "]";
    case kTagMapConstructor:
        return PrintMap(static_cast<MapConstructor&>(node));
    case kTagFunctionNode:
        return PrintFunctionNode(static_cast<FunctionNode&>(node), indent);
    default:
        return PrintStatement(node, indent);
    }
}

} // namespace source_printer

// Children come back through this call by way of Print, so the recursion runs over the whole tree.
// PrintExpression is the first of the three switches; a new node kind needs a case in one of them.
std::string INode::ToSource(int indent) {
    return source_printer::PrintExpression(*this, indent);
}
