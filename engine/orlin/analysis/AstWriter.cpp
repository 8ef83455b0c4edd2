/*
 * Turns a syntax tree into the binary records that AstReader takes in, appending to one growing
 * byte buffer. A node's Serialize leads to SerializeNode, which writes a header and passes the
 * node through a chain of tag switches for declarations, literals, expressions and statements;
 * these reach the children again through WriteNode. Records carry no length, so the order and
 * width of the fields are the format and must match the reader. Several changes that checking
 * makes to a tree are undone on the way out. A list too long for its count byte sets an error
 * while writing goes on, so the error must be looked at afterwards.
 */
#include "orlin/analysis/AstWriter.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/ExtensionDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <cstdio>
#include <cstring>

// Grows the buffer by at least 4096 bytes beyond its old capacity, since most appends are only a
// few bytes. With capacity 5000, size 4990 and 20 bytes to add, it reserves 9116.
void AstWriter::Append(const void* data, size_t length) {
    if (bytes.size() + length > bytes.capacity()) bytes.reserve(bytes.capacity() + 4096 + length);
    bytes.append(static_cast<const char*>(data), length);
}

void AstWriter::WriteByte(uint8_t value) {
    Append(&value, 1);
}

// Shifts the value out low byte first, so the stored form does not depend on the machine's byte
// order: 258 becomes 02 01 00 00 and -1 becomes four FF bytes. Going through uint32_t keeps the
// shifts of negative values well defined.
void AstWriter::WriteInt32(int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    const uint8_t out[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    Append(out, sizeof out);
}

// Stores the bit pattern and not a converted number, so negative zero and NaN payloads keep their
// bits.
void AstWriter::WriteFloat(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    WriteInt32(static_cast<int32_t>(bits));
}

// The low half goes first, which together with WriteInt32 makes the eight bytes little-endian
// throughout.
void AstWriter::WriteRaw64(uint64_t value) {
    WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(value)));
    WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(value >> 32)));
}

// The byte length stands in front and no terminator follows, so text may hold zero bytes; an empty
// string is four zero bytes.
void AstWriter::WriteString(const std::string& text) {
    WriteInt32(static_cast<int32_t>(text.size()));
    Append(text.data(), text.size());
}

// Symbol numbers belong to the running symbol table, so the name's text is stored and the reader
// interns it again. Symbol 0 and a symbol without a name both become the empty string.
void AstWriter::WriteSymbol(int16_t symbol) {
    const char* name = symbol != 0 ? SymbolName(symbol) : "";
    WriteString(name != nullptr ? name : "");
}

void AstWriter::WriteSymbolList(const std::vector<int16_t>& symbols, const char* what) {
    if (!WriteCount(symbols.size(), what)) return;
    for (int16_t symbol : symbols)
        WriteSymbol(symbol);
}

// A type has no tag or span: kind, argument count, the arguments by recursion, name, then the
// reference flag. A null pointer is written as a default-constructed type, so the record keeps its
// shape and the reader needs no marker for a missing type.
void AstWriter::WriteType(const bpType* type) {
    static const bpType kNone;
    if (type == nullptr) type = &kNone;
    WriteByte(type->kind);
    if (!WriteCount(type->args.size(), "a type")) return;
    for (const bpType& arg : type->args)
        WriteType(&arg);
    WriteSymbol(type->name);
    WriteByte(type->isRef);
}

// Nine bytes open a record: one for the tag, then four each for the first and last token.
void AstWriter::WriteHeader(int32_t tag, const SourceSpan& span) {
    WriteByte(static_cast<uint8_t>(tag));
    WriteInt32(span.firstToken);
    WriteInt32(span.lastToken);
}

void AstWriter::WriteNode(INode* node) {
    // A token table has no record of its own below the top level: the
    // parent's record keeps its shape with "no child" in its place.
    if (node == nullptr || node->tag == kTagTokenStreamNode) {
        WriteByte(NoNodeByte);
        return;
    }
    // The virtual call lets a node class supply its own record; the default goes to SerializeNode,
    // which writes header and body.
    node->Serialize(*this);
}

void AstWriter::WriteParamList(const std::vector<bpParam*>& params) {
    WriteNodeList(params, "a parameter list");
}

// Writes the count byte of a list and tells the caller whether its entries may follow. Past the
// limit it writes 0 and returns false, and the caller must then write no entries, or the reader
// would take them for the fields after the list.
bool AstWriter::WriteCount(size_t count, const char* what) {
    if (count > kMaxStoredListEntries) {
        // Only the first overflow is kept, so a later one does not replace the message about the
        // list that went wrong first.
        if (error.empty()) {
            char text[160];
            std::snprintf(text, sizeof text, "%s has %d entries; a stored unit holds at most 255", what,
                          static_cast<int>(count));
            error = text;
        }
        WriteByte(0);
        return false;
    }
    WriteByte(static_cast<uint8_t>(count));
    return true;
}

void AstWriter::WriteStatementList(const std::vector<INode*>& statements) {
    WriteStatementRange(statements.data(), statements.size());
}

// Statement lists have no size error: a list over the limit is split into nested blocks, which the
// reader sees as ordinary block nodes. 300 statements become two blocks of 255 and 45. The
// recursion splits a group again when it is itself too long, so a block nests deeper only as the
// count demands.
void AstWriter::WriteStatementRange(INode* const* first, size_t count) {
    if (count <= kMaxStoredListEntries) {
        WriteByte(static_cast<uint8_t>(count));
        for (size_t i = 0; i < count; ++i)
            WriteNode(first[i]);
        return;
    }
    // Groups of 255, 255 * 255, ... statements, as few as fit one count byte.
    size_t group = kMaxStoredListEntries;
    // Rounds the group count up and enlarges the groups until that count fits a byte. For 70000
    // statements, groups of 255 would number 275, so the group grows to 65025 and two remain, of
    // 65025 and 4975 statements.
    while ((count + group - 1) / group > kMaxStoredListEntries)
        group *= kMaxStoredListEntries;
    const size_t groups = (count + group - 1) / group;
    WriteByte(static_cast<uint8_t>(groups));
    for (size_t i = 0; i < groups; ++i) {
        // The last group takes the remainder, which is never zero because the group count was
        // rounded up from a non-empty list.
        const size_t size = i + 1 < groups ? group : count - i * group;
        // Header, count byte and statements are just what a BlockNode's record holds, so no
        // temporary node has to be built and the tree stays as it is.
        WriteHeader(kTagBlockNode, SourceSpan());
        WriteStatementRange(first + i * group, size);
    }
}

void INode::Serialize(AstWriter& writer) {
    SerializeNode(*this, writer);
}

namespace stored_writer {

// The part of a checked string as the source wrote it: the checker wraps a
// part that needs converting in a call of its conversion member.
INode* WrittenPart(const StringNode& node, size_t index) {
    // A read tree counts as unchecked, so a stored conversion call would come back as if the
    // source had contained it. The wrapper is a call whose callee is a member access on the
    // original part, hence the way down through callee and object. A part without that shape is
    // returned unchanged.
    INode* part = node.parts[index];
    if (node.isChecked == 0 || index >= node.wrapped.size() || !node.wrapped[index]) return part;
    auto* call = dynamic_cast<FunctionCallNode*>(part);
    auto* access = call != nullptr ? dynamic_cast<IndexNode*>(call->callee) : nullptr;
    return access != nullptr ? access->object : part;
}

void WriteStringNode(StringNode& node, AstWriter& writer) {
    writer.WriteByte(node.isWide);
    writer.WriteString(node.text);
    // Parts and formats have separate counts, so the formats still follow when the parts overflow
    // and a zero count stands in their place.
    if (writer.WriteCount(node.parts.size(), "an interpolated string"))
        for (size_t i = 0; i < node.parts.size(); ++i)
            writer.WriteNode(WrittenPart(node, i));
    if (!writer.WriteCount(node.formats.size(), "an interpolated string's formats")) return;
    for (const std::string& format : node.formats)
        writer.WriteString(format);
}

void WriteFunctionNode(FunctionNode& node, AstWriter& writer) {
    // The body comes before the parameters here, unlike in WriteFunctionDef, where it is last.
    writer.WriteNode(node.WrittenBody());
    writer.WriteParamList(node.params);
    writer.WriteNodeList(node.captures, "a capture list");
    writer.WriteType(&node.returnType);
}

// The construction check turns every initial value into an assignment to
// the member; the record holds the values as written.
// The reader takes a call's hidden first argument (the waiting object of a
// suspending engine function) from the stored list, which a checked call
// holds; an unchecked one gets a null written in its place.
void WriteCall(FunctionCallNode& node, AstWriter& writer) {
    writer.WriteNode(node.callee);
    // Only a call whose callee is a plain variable can name an engine function here. The table
    // lookup gives a pointer to a pointer, so both levels are tested before suspendsCaller is
    // read.
    const auto* name = node.callee && node.callee->tag == kTagVarNode ? static_cast<VarNode*>(node.callee) : nullptr;
    EngineGlobal* const* global = name ? EngineGlobalTable().Find(name->name) : nullptr;
    if (node.suspends || !global || !*global || !(*global)->suspendsCaller) {
        writer.WriteNodeList(node.args, "an argument list");
        return;
    }
    // For an unchecked call f(a, b) to a suspending engine function the stored list is null, a, b.
    // The placeholder lives on the stack and the vector only borrows the node's arguments, so the
    // tree is not changed and nothing needs deleting. It also counts toward the list limit.
    NullNode hidden;
    std::vector<INode*> args{&hidden};
    args.insert(args.end(), node.args.begin(), node.args.end());
    writer.WriteNodeList(args, "an argument list");
}

void WriteNewNode(NewNode& node, AstWriter& writer) {
    writer.WriteType(&node.type);
    writer.WriteNodeList(node.args, "an argument list");
    if (!writer.WriteCount(node.initializers.size(), "an initializer list")) return;
    // The first initializer decides for the whole list whether the values have been turned into
    // assignments. If so, each assignment gives up its right-hand side: a member x given 5 is held
    // as an assignment of 5, and the record gets x and 5.
    const bool assigned = !node.initializers.empty() && node.initializers.front().value != nullptr &&
                          node.initializers.front().value->tag == kTagAssignNode;
    for (const NewInitializer& initializer : node.initializers) {
        writer.WriteSymbol(initializer.name);
        auto* assign = assigned ? dynamic_cast<AssignNode*>(initializer.value) : nullptr;
        writer.WriteNode(assign != nullptr ? assign->value : initializer.value);
    }
}

void WriteSwitchNode(SwitchNode& node, AstWriter& writer) {
    writer.WriteNode(node.value);
    // Labels and bodies are two parallel lists matched by position: first a count of cases with
    // one label list for each, then all the bodies, then the default body.
    if (writer.WriteCount(node.caseLabels.size(), "a switch"))
        for (const std::vector<INode*>& labels : node.caseLabels)
            writer.WriteNodeList(labels, "a case label list");
    writer.WriteNodeList(node.caseBodies, "a switch");
    writer.WriteNode(node.defaultBody);
}

void WriteFunctionDef(FunctionDef& node, AstWriter& writer) {
    writer.WriteInt32(node.functionKind);
    writer.WriteSymbol(node.name);
    writer.WriteInt32(node.virtualKind);
    writer.WriteByte(node.isStatic);
    writer.WriteParamList(node.params);
    // Each base-constructor call is a name and an argument list, without a tag or span of its own.
    if (writer.WriteCount(node.subconstructors.size(), "a base-constructor list")) {
        for (const SuperCall& sub : node.subconstructors) {
            writer.WriteSymbol(sub.name);
            writer.WriteNodeList(sub.args, "an argument list");
        }
    }
    writer.WriteSymbolList(node.typeParams, "a type-parameter list");
    writer.WriteType(&node.returnType);
    // A coroutine is stored as written; its state machine is built again.
    writer.WriteNode(node.originalBody != nullptr ? node.originalBody : node.body);
}

void WriteClassDef(ClassDef& node, AstWriter& writer) {
    writer.WriteSymbol(node.name);
    writer.WriteByte(node.isSealed);
    writer.WriteByte(node.isStruct);
    writer.WriteByte(node.isInterface);
    writer.WriteNodeList(node.interfaceMethods, "a class's interface methods");
    writer.WriteNodeList(node.fields, "a class's properties");
    // Backing variables come back from the property pass.
    std::vector<VariableDef*> stored;
    // The count has to be taken after this filter, because SerializeNode writes nothing at all for
    // a generated variable. With three variables, one of them generated, a count of 3 would make
    // the reader take the start of the methods for the third. Null entries are kept.
    for (VariableDef* variable : node.variables)
        if (variable == nullptr || variable->isGenerated == 0) stored.push_back(variable);
    writer.WriteNodeList(stored, "a class's variables");
    writer.WriteNodeList(node.methods, "a class's methods");
    writer.WriteNode(node.constructors);
    writer.WriteNode(node.destructor);
    writer.WriteNode(node.staticInitializer);
    writer.WriteNode(node.staticFinalizer);
    // The base count takes four bytes and does not pass through WriteCount, so the limit of 255
    // does not apply to it.
    writer.WriteInt32(static_cast<int32_t>(node.bases.size()));
    for (const bpType& base : node.bases)
        writer.WriteType(&base);
    writer.WriteNodeList(node.interfaceProperties, "a class's interface properties");
    writer.WriteSymbolList(node.typeParams, "a type-parameter list");
}

void WriteExtensionDef(ExtensionDef& node, AstWriter& writer) {
    // The extended type and the type parameters are held as text here, not as symbols, and so are
    // written directly.
    writer.WriteString(node.typeName);
    if (writer.WriteCount(node.typeParams.size(), "a type-parameter list"))
        for (const std::string& param : node.typeParams)
            writer.WriteString(param);
    writer.WriteNodeList(node.functions, "an extension's functions");
}

void WriteEnumDef(EnumDef& node, AstWriter& writer) {
    writer.WriteSymbol(node.name);
    // Like a class's bases, the entries have a four-byte count, so an enum may have more than 255
    // values.
    writer.WriteInt32(static_cast<int32_t>(node.entries.size()));
    for (const EnumValueEntry& entry : node.entries) {
        writer.WriteString(entry.name);
        writer.WriteInt32(static_cast<int32_t>(entry.value));
    }
}

void WriteIndexNode(IndexNode& node, AstWriter& writer) {
    writer.WriteNode(node.object);
    writer.WriteNode(node.index);
    writer.WriteByte(node.isMember);
    writer.WriteInt32(static_cast<int32_t>(node.typeArgs.size()));
    for (const bpType& arg : node.typeArgs)
        writer.WriteType(&arg);
    writer.WriteByte(node.isRef);
    writer.WriteByte(node.isOptional);
}

// Writes nothing for a tag it does not list, which lets WriteDeclaration call it and
// WriteExpression one after the other. A tag must therefore have a case in only one of the two
// chains, or its body would be written twice.
void WriteLiteral(INode& node, AstWriter& writer) {
    switch (node.tag) {
    case kTagBoolNode:
        writer.WriteByte(static_cast<BoolNode&>(node).value);
        return;
    case kTagIntNode:
        writer.WriteInt32(static_cast<IntNode&>(node).value);
        writer.WriteByte(static_cast<IntNode&>(node).asFloat);
        return;
    case kTagCharNode:
        writer.WriteInt32(static_cast<CharNode&>(node).value);
        return;
    case kTagFloatNode:
        writer.WriteFloat(static_cast<FloatNode&>(node).value);
        return;
    case kTagDoubleNode: {
        uint64_t bits = 0;
        std::memcpy(&bits, &static_cast<DoubleNode&>(node).value, sizeof bits);
        writer.WriteRaw64(bits);
        return;
    }
    case kTagInt64Node:
        writer.WriteRaw64(static_cast<uint64_t>(static_cast<Int64Node&>(node).value));
        return;
    case kTagStringVarNode:
        writer.WriteSymbol(static_cast<StringVarNode&>(node).name);
        return;
    default:
        return;
    }
}

void WriteStatement(INode& node, AstWriter& writer) {
    switch (node.tag) {
    case kTagBlockNode:
        writer.WriteStatementList(static_cast<BlockNode&>(node).statements);
        return;
    case kTagReturnNode:
        writer.WriteNode(static_cast<ReturnNode&>(node).value);
        writer.WriteByte(static_cast<ReturnNode&>(node).isYield);
        return;
    case kTagBreakNode:
        writer.WriteByte(static_cast<BreakNode&>(node).isYield);
        return;
    case kTagWhileNode: {
        auto& loop = static_cast<WhileNode&>(node);
        writer.WriteNode(loop.condition);
        writer.WriteNode(loop.body);
        writer.WriteByte(loop.isDoWhile);
        return;
    }
    case kTagBranchNode: {
        auto& branch = static_cast<BranchNode&>(node);
        writer.WriteNode(branch.condition);
        writer.WriteNode(branch.thenBody);
        writer.WriteNode(branch.elseBody);
        return;
    }
    case kTagForNode: {
        auto& loop = static_cast<ForNode&>(node);
        writer.WriteNodeList(loop.init, "a for loop's start");
        writer.WriteNode(loop.condition);
        writer.WriteNode(loop.step);
        writer.WriteNode(loop.body);
        return;
    }
    case kTagForeachNode: {
        auto& loop = static_cast<ForeachNode&>(node);
        writer.WriteSymbol(loop.varName);
        writer.WriteNode(loop.collection);
        writer.WriteNode(loop.body);
        return;
    }
    case kTagSwitchNode:
        WriteSwitchNode(static_cast<SwitchNode&>(node), writer);
        return;
    case kTagVarDefNode: {
        // The type comes before the name here, while the is and as records below put the name
        // first and have no modifier.
        auto& def = static_cast<VarDefNode&>(node);
        writer.WriteType(def.type);
        writer.WriteSymbol(def.name);
        writer.WriteNode(def.init);
        writer.WriteInt32(def.modifier);
        return;
    }
    default:
        return;
    }
}

void WriteExpression(INode& node, AstWriter& writer) {
    switch (node.tag) {
    case kTagStringNode:
        WriteStringNode(static_cast<StringNode&>(node), writer);
        return;
    case kTagVarNode:
        writer.WriteSymbol(static_cast<VarNode&>(node).name);
        writer.WriteByte(static_cast<VarNode&>(node).isRef);
        return;
    case kTagIndexNode:
        WriteIndexNode(static_cast<IndexNode&>(node), writer);
        return;
    case kTagFunctionCallNode:
        WriteCall(static_cast<FunctionCallNode&>(node), writer);
        return;
    case kTagNewNode:
        WriteNewNode(static_cast<NewNode&>(node), writer);
        return;
    case kTagNewClassNode:
        writer.WriteNode(static_cast<NewClassNode&>(node).classDef);
        writer.WriteNodeList(static_cast<NewClassNode&>(node).args, "an argument list");
        return;
    case kTagDefaultNode:
        writer.WriteType(&static_cast<DefaultNode&>(node).type);
        return;
    case kTagIsNode:
    case kTagAsNode: {
        // Both node kinds are reached through VarDefNode, whose name, type and init they use. The
        // cast is unchecked, so both classes must keep deriving from it.
        auto& test = static_cast<VarDefNode&>(node);
        writer.WriteSymbol(test.name);
        writer.WriteType(test.type);
        writer.WriteNode(test.init);
        return;
    }
    case kTagArrayConstructor:
        writer.WriteNodeList(static_cast<ArrayConstructor&>(node).elements, "an array literal");
        return;
    case kTagMapConstructor:
        // Keys and values are two lists with their own counts, paired by position.
        writer.WriteNodeList(static_cast<MapConstructor&>(node).keys, "a map literal");
        writer.WriteNodeList(static_cast<MapConstructor&>(node).values, "a map literal");
        return;
    case kTagAssignNode:
        // The assigned value comes before its target, and a range likewise stores its end before
        // its start; the reader depends on both orders.
        writer.WriteNode(static_cast<AssignNode&>(node).value);
        writer.WriteNode(static_cast<AssignNode&>(node).target);
        return;
    case kTagTernaryNode: {
        auto& ternary = static_cast<TernaryNode&>(node);
        writer.WriteNode(ternary.condition);
        writer.WriteNode(ternary.whenTrue);
        writer.WriteNode(ternary.whenFalse);
        return;
    }
    case kTagOptNode:
        writer.WriteNode(static_cast<OptNode&>(node).value);
        writer.WriteNode(static_cast<OptNode&>(node).fallback);
        return;
    case kTagRangeNode: {
        auto& range = static_cast<RangeNode&>(node);
        writer.WriteInt32(range.mode);
        writer.WriteNode(range.to);
        writer.WriteNode(range.from);
        return;
    }
    case kTagFunctionNode:
        WriteFunctionNode(static_cast<FunctionNode&>(node), writer);
        return;
    default:
        WriteStatement(node, writer);
        return;
    }
}

void WriteDeclaration(INode& node, AstWriter& writer) {
    switch (node.tag) {
    case kTagParam:
        writer.WriteType(&static_cast<bpParam&>(node).type);
        writer.WriteSymbol(static_cast<bpParam&>(node).name);
        return;
    case kTagCapture: {
        auto& capture = static_cast<bpCapture&>(node);
        writer.WriteSymbol(capture.name);
        writer.WriteByte(capture.hasModifier);
        writer.WriteInt32(capture.modifier);
        return;
    }
    case kTagIFunctionDef:
        writer.WriteSymbol(static_cast<IFunctionDef&>(node).name);
        writer.WriteParamList(static_cast<IFunctionDef&>(node).params);
        writer.WriteType(&static_cast<IFunctionDef&>(node).returnType);
        return;
    case kTagIFieldDef:
        writer.WriteSymbol(static_cast<IFieldDef&>(node).name);
        writer.WriteType(&static_cast<IFieldDef&>(node).type);
        writer.WriteByte(static_cast<IFieldDef&>(node).isReadOnly);
        return;
    case kTagOverloadNode:
        writer.WriteNodeList(static_cast<OverloadNode&>(node).functions, "an overload set");
        return;
    case kTagFieldDef: {
        auto& field = static_cast<FieldDef&>(node);
        writer.WriteType(&field.type);
        writer.WriteSymbol(field.name);
        // Five flags of one byte each, in this fixed order; they are not packed into bits.
        for (uint8_t flag :
             {field.isVirtual, field.isOverride, field.isStatic, field.isAuto, field.isReadOnly})
            writer.WriteByte(flag);
        writer.WriteNode(field.getter);
        writer.WriteNode(field.setter);
        // The declaration pass moves an auto-property's initial value into
        // its backing variable, which is not stored.
        writer.WriteNode(field.init != nullptr || field.backing == nullptr ? field.init : field.backing->init);
        return;
    }
    case kTagVariableDef: {
        auto& variable = static_cast<VariableDef&>(node);
        writer.WriteType(variable.type);
        writer.WriteSymbol(variable.name);
        writer.WriteNode(variable.init);
        writer.WriteByte(variable.isStatic);
        writer.WriteInt32(variable.modifier);
        writer.WriteByte(variable.isOutlet);
        return;
    }
    case kTagFunctionDef:
        WriteFunctionDef(static_cast<FunctionDef&>(node), writer);
        return;
    case kTagClassDef:
        WriteClassDef(static_cast<ClassDef&>(node), writer);
        return;
    case kTagExtensionDef:
        WriteExtensionDef(static_cast<ExtensionDef&>(node), writer);
        return;
    case kTagEnumDef:
        WriteEnumDef(static_cast<EnumDef&>(node), writer);
        return;
    default:
        // The two calls handle different tags, so at most one of them writes a body.
        // WriteExpression passes what it does not know on to WriteStatement, and a tag without a
        // case anywhere is stored as its header alone.
        WriteLiteral(node, writer);
        WriteExpression(node, writer);
        return;
    }
}

// An extension stores the span of its declaration, which a reader puts in
// the common span: a unit read and stored again keeps the position there.
const SourceSpan& ExtensionSpan(const ExtensionDef& node) {
    // A first token of -1 marks a declaration span that was not set; the node's common span is
    // used then.
    return node.declSpan.firstToken != -1 ? node.declSpan : node.span;
}

} // namespace stored_writer

void SerializeNode(INode& node, AstWriter& writer) {
    // Nothing is written here, not even a missing-child byte; WriteNode puts that byte in place of
    // a token table before the call gets this far.
    if (node.tag == kTagTokenStreamNode) return;
    // A generated backing variable is left out; its class's count knows.
    if (node.tag == kTagVariableDef && static_cast<VariableDef&>(node).isGenerated != 0) return;
    writer.WriteHeader(node.tag, node.tag == kTagExtensionDef
                                     ? stored_writer::ExtensionSpan(static_cast<ExtensionDef&>(node))
                                     : node.span);
    stored_writer::WriteDeclaration(node, writer);
}
