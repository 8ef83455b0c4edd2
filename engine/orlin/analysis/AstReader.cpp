/*
 * Rebuilds a syntax tree from its stored bytes. A node is a tag byte, in newer versions usually a
 * token span, and then its own fields: ReadRecord creates the object for the tag and calls
 * Deserialize, which leads through DeserializeNode to the chain ReadDeclaration, ReadExpression,
 * ReadStatement and ReadLiteral, and these call the reader again for child nodes. Nothing in the
 * bytes names a field, so the order of the reads is the format itself. The first failure sticks in
 * the reader and makes later reads fail too. The two globals below steer the layout and the spans
 * and must be set before the first record is read.
 */
#include "orlin/analysis/AstReader.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/AstWriter.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/ExtensionDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <cstring>

// Decides which fields the bytes contain. Each comparison with it marks a field or layout that
// came with a later version; reading with the wrong value shifts everything after the first such
// place.
int32_t CurrentAstVersion = 0;
// Borrowed. ReadRecord stores this pointer as the origin of the spans it reads, so the stream must
// stay alive for as long as those origins are used.
const TokenStreamNode* CurrentTokenStream = nullptr;

namespace stored_reader {

// ReadTopLevel refuses tags above this one, so a new tag with a higher value has to replace it
// here.
constexpr uint8_t kHighestTag = kTagTokenStreamNode;

// Keeps the nesting of records and types within kMaxStoredDepth.
class DepthGuard {
public:
    // The count goes up even when the limit is then exceeded; the destructor takes it back on
    // every way out, so the depth balances after a failure too.
    explicit DepthGuard(int32_t& depth) : depth(depth) { ++depth; }
    ~DepthGuard() { --depth; }
    // A copy would lower the shared counter a second time when it is destroyed.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    bool TooDeep() const { return depth > kMaxStoredDepth; }

private:
    int32_t& depth;
};

} // namespace stored_reader

// Keeps the position of the first failure, since later ones are mere consequences. It returns
// false so that a reading method can end with "return Fail()".
bool AstReader::Fail() {
    if (!failed) {
        failed = true;
        failedAt = position;
    }
    return false;
}

// Reads all the bytes or none: with size 10 and position 8, a length of 4 exceeds the 2 bytes
// left, fails and leaves the position at 8. Comparing with the difference avoids the overflow that
// position + length could have. After an earlier failure out is not touched, which is why the
// callers clear their values first.
bool AstReader::Take(void* out, int32_t length) {
    if (failed) return false;
    if (length < 0 || length > size - position) {
        std::memset(out, 0, static_cast<size_t>(length > 0 ? length : 0));
        return Fail();
    }
    std::memcpy(out, data + position, static_cast<size_t>(length));
    position += length;
    return true;
}

bool AstReader::ReadByte(uint8_t& value) {
    value = 0;
    return Take(&value, 1);
}

// The lowest byte comes first on every platform: 1, 2, 0, 0 reads as 513. The bytes are widened to
// unsigned before the shift, so a high top byte does not run into the sign bit of an int.
bool AstReader::ReadInt32(int32_t& value) {
    uint8_t in[4] = {};
    value = 0;
    if (!Take(in, 4)) return false;
    value = static_cast<int32_t>(uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 |
                                 uint32_t(in[3]) << 24);
    return true;
}

bool AstReader::ReadFloat(float& value) {
    int32_t bits = 0;
    value = 0;
    if (!ReadInt32(bits)) return false;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

// The low half comes first. Both halves pass through uint32_t, because a negative low half would
// otherwise be sign-extended and overwrite the high one.
bool AstReader::ReadRaw64(uint64_t& value) {
    int32_t low = 0;
    int32_t high = 0;
    value = 0;
    if (!ReadInt32(low) || !ReadInt32(high)) return false;
    value = uint64_t(uint32_t(low)) | uint64_t(uint32_t(high)) << 32;
    return true;
}

// A length, then that many bytes without a terminator, so zero bytes inside the text survive. The
// length is checked against what is left before any memory is taken for it.
bool AstReader::ReadString(std::string& text) {
    int32_t length = 0;
    text.clear();
    if (!ReadInt32(length)) return false;
    if (length < 0 || length > size - position) return Fail();
    text.assign(reinterpret_cast<const char*>(data + position), static_cast<size_t>(length));
    position += length;
    return true;
}

// Symbols are stored as text and interned again, so their numbers need not agree between the run
// that wrote them and this one. Empty text means no symbol and stays 0.
bool AstReader::ReadSymbol(int16_t& symbol) {
    std::string text;
    symbol = 0;
    if (!ReadString(text)) return false;
    if (!text.empty()) symbol = InternSymbol(text);
    return true;
}

bool AstReader::ReadSymbolList(std::vector<int16_t>& symbols) {
    uint8_t count = 0;
    if (!ReadByte(count)) return false;
    symbols.resize(count);
    for (int16_t& symbol : symbols)
        if (!ReadSymbol(symbol)) return false;
    return true;
}

// The arguments stand between the kind and the name, and each is a complete type itself. Two bytes
// are enough to open another level, so damaged data could nest very deep; the guard stops that,
// counting types and records on the same counter.
bool AstReader::ReadType(bpType& type) {
    stored_reader::DepthGuard guard(depth);
    if (guard.TooDeep()) return Fail();
    uint8_t count = 0;
    if (!ReadByte(type.kind) || !ReadByte(count)) return false;
    type.args.resize(count);
    for (bpType& arg : type.args)
        if (!ReadType(arg)) return false;
    return ReadSymbol(type.name) && ReadByte(type.isRef);
}

// Frees the type the pointer held before, so the pointer must be null or owned. The new type is in
// place before it is read, so after a failure the owner holds a partly filled one.
bool AstReader::ReadOwnedType(bpType*& type) {
    delete type;
    type = new bpType();
    return ReadType(*type);
}

// A tag without a class gives a null node and still succeeds, with nothing read beyond the tag, so
// callers must expect null children. The node is handed to the caller's pointer before its fields
// are read; after a failure it is therefore still reachable there, half filled.
bool AstReader::ReadRecord(uint8_t tag, bool withSpan, INode*& node) {
    node = CreateNodeByTag(tag);
    if (node == nullptr) return true;
    stored_reader::DepthGuard guard(depth);
    if (guard.TooDeep()) return Fail();
    // Data up to version 5 has no spans; the nodes then keep the default span without an origin
    // from here.
    if (withSpan && CurrentAstVersion > 5) {
        if (!ReadInt32(node->span.firstToken) || !ReadInt32(node->span.lastToken)) return false;
        node->span.origin = CurrentTokenStream;
    }
    node->Deserialize(*this);
    // Deserialize returns nothing, so the reader's flag tells whether the fields were read.
    return !failed;
}

// A token stream is stored without a span of its own, so none may be read for it.
bool AstReader::ReadNode(INode*& node) {
    node = nullptr;
    uint8_t tag = 0;
    if (!ReadByte(tag)) return false;
    return ReadRecord(tag, tag != kTagTokenStreamNode, node);
}

// Differs from ReadNode in one point: a span is expected for every tag, that of a token stream
// included.
bool AstReader::ReadListElement(INode*& node) {
    node = nullptr;
    uint8_t tag = 0;
    if (!ReadByte(tag)) return false;
    return ReadRecord(tag, true, node);
}

// A tag above the highest known one is damage here, whereas the same tag on a nested node just
// gives a null child.
bool AstReader::ReadTopLevel(INode*& node) {
    node = nullptr;
    uint8_t tag = 0;
    if (!ReadByte(tag)) return false;
    if (tag > stored_reader::kHighestTag) return Fail();
    return ReadRecord(tag, tag != kTagTokenStreamNode, node);
}

// The caller owns the result. A new class needs a case here and, if it stores fields, one in the
// chain behind DeserializeNode; without the latter its fields stay unread and are taken for the
// next node. Nodes without stored fields, such as ContinueNode, do without.
INode* CreateNodeByTag(uint8_t tag) {
    switch (tag) {
    case kTagIndexNode:
        return new IndexNode();
    case kTagCapture:
        return new bpCapture();
    case kTagParam:
        return new bpParam();
    case kTagOverloadNode:
        return new OverloadNode();
    case kTagFunctionDef:
        return new FunctionDef();
    case kTagVariableDef:
        return new VariableDef();
    case kTagFieldDef:
        return new FieldDef();
    case kTagIFunctionDef:
        return new IFunctionDef();
    case kTagClassDef:
        return new ClassDef();
    case kTagStringNode:
        return new StringNode(std::string(), SourceSpan());
    case kTagBoolNode:
        return new BoolNode();
    case kTagIntNode:
        return new IntNode();
    case kTagCharNode:
        return new CharNode();
    case kTagFloatNode:
        return new FloatNode();
    case kTagVarDefNode:
        return new VarDefNode();
    case kTagVarNode:
        return new VarNode();
    case kTagFunctionCallNode:
        return new FunctionCallNode();
    case kTagFunctionNode:
        return new FunctionNode();
    case kTagSwitchNode:
        return new SwitchNode();
    case kTagMapConstructor:
        return new MapConstructor();
    case kTagArrayConstructor:
        return new ArrayConstructor();
    case kTagReturnNode:
        return new ReturnNode();
    case kTagBlockNode:
        return new BlockNode();
    case kTagBreakNode:
        return new BreakNode();
    case kTagContinueNode:
        return new ContinueNode();
    case kTagWhileNode:
        return new WhileNode();
    case kTagBranchNode:
        return new BranchNode();
    case kTagRangeNode:
        return new RangeNode();
    case kTagNullNode:
        return new NullNode();
    case kTagForeachNode:
        return new ForeachNode();
    case kTagForNode:
        return new ForNode();
    case kTagAssignNode:
        return new AssignNode();
    case kTagLocalNode:
        return new LocalNode();
    case kTagNewNode:
        return new NewNode();
    case kTagIsNode:
        return new IsNode();
    case kTagAsNode:
        return new AsNode();
    case kTagTernaryNode:
        return new TernaryNode();
    case kTagNewClassNode:
        return new NewClassNode();
    case kTagOptNode:
        return new OptNode();
    case kTagDoubleNode:
        return new DoubleNode();
    case kTagExtensionDef:
        return new ExtensionDef();
    case kTagInt64Node:
        return new Int64Node();
    case kTagEnumDef:
        return new EnumDef();
    case kTagDefaultNode:
        return new DefaultNode();
    case kTagIFieldDef:
        return new IFieldDef();
    case kTagStringVarNode:
        return new StringVarNode();
    case kTagTokenStreamNode:
        return new TokenStreamNode();
    default:
        return nullptr;
    }
}

void INode::Deserialize(AstReader& reader) {
    DeserializeNode(*this, reader);
}

// With 30 bytes left there is room for 2 tokens, so a count of 3 fails at once.
bool ReadTokenStream(TokenStreamNode& node, AstReader& reader) {
    int32_t count = 0;
    if (!reader.ReadInt32(count)) return false;
    // Twelve bytes a token: a count the rest of the unit cannot hold is
    // damage, found before anything is reserved for it.
    if (count > reader.Remaining() / 12) return reader.Fail();
    // The size is unsigned, so a negative count must not reach reserve; the loop below then reads
    // no token.
    if (count > 0) node.tokens.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        TokenStreamNode::TokenPlace place;
        if (!reader.ReadInt32(place.line) || !reader.ReadInt32(place.column) ||
            !reader.ReadInt32(place.lengthMinusOne))
            return false;
        node.tokens.push_back(place);
    }
    return true;
}

namespace stored_reader {

// The wide flag exists from version 1 on; before that the node keeps its default.
bool ReadStringNode(StringNode& node, AstReader& reader) {
    if (CurrentAstVersion > 0 && !reader.ReadByte(node.isWide)) return false;
    if (!reader.ReadString(node.text) || !reader.ReadNodeList(node.parts)) return false;
    uint8_t count = 0;
    if (!reader.ReadByte(count)) return false;
    node.formats.resize(count);
    for (std::string& format : node.formats)
        if (!reader.ReadString(format)) return false;
    return true;
}

bool ReadIndexNode(IndexNode& node, AstReader& reader) {
    int32_t count = 0;
    if (!reader.ReadNode(node.object) || !reader.ReadNode(node.index) || !reader.ReadByte(node.isMember) ||
        !reader.ReadInt32(count))
        return false;
    // The list grows one type at a time because the count is a full integer from the data: a
    // damaged count ends at the first failed read, with no huge allocation up front.
    for (int32_t i = 0; i < count; ++i) {
        node.typeArgs.emplace_back();
        if (!reader.ReadType(node.typeArgs.back())) return false;
    }
    if (CurrentAstVersion > 2 && !reader.ReadByte(node.isRef)) return false;
    // wantsRef is not stored. It follows from the written "ref", as ReadExpression also sets it
    // for a plain name.
    node.wantsRef = node.isRef;
    return CurrentAstVersion <= 6 || reader.ReadByte(node.isOptional);
}

// An entry is added before its name and value are read, so a value that fails halfway is already
// held by the node.
bool ReadNewNode(NewNode& node, AstReader& reader) {
    uint8_t count = 0;
    if (!reader.ReadType(node.type) || !reader.ReadNodeList(node.args) || !reader.ReadByte(count))
        return false;
    for (uint8_t i = 0; i < count; ++i) {
        node.initializers.emplace_back();
        if (!reader.ReadSymbol(node.initializers.back().name)) return false;
        if (!reader.ReadListElement(node.initializers.back().value)) return false;
    }
    return true;
}

bool ReadFunctionNode(FunctionNode& node, AstReader& reader) {
    return reader.ReadNode(node.body) && reader.ReadNodeList(node.params) &&
           reader.ReadNodeList(node.captures) && reader.ReadType(node.returnType);
}

// The labels are a list of lists, one per case, while the bodies follow in a list of their own;
// the default body comes last and may be null.
bool ReadSwitchNode(SwitchNode& node, AstReader& reader) {
    uint8_t count = 0;
    if (!reader.ReadNode(node.value) || !reader.ReadByte(count)) return false;
    node.caseLabels.resize(count);
    for (std::vector<INode*>& labels : node.caseLabels)
        if (!reader.ReadNodeList(labels)) return false;
    return reader.ReadNodeList(node.caseBodies) && reader.ReadNode(node.defaultBody);
}

// Versions above 4 store the virtual kind as one integer. Older ones have two flags, which are
// folded into the same numbers: virtual gives 1, else override gives 2, else 0. So the flags 0 and
// 1 become 2, and 1 and 1 become 1.
bool ReadFunctionDef(FunctionDef& node, AstReader& reader) {
    if (!reader.ReadInt32(node.functionKind) || !reader.ReadSymbol(node.name)) return false;
    if (CurrentAstVersion > 4) {
        int32_t kind = 0;
        if (!reader.ReadInt32(kind)) return false;
        node.virtualKind = static_cast<uint8_t>(kind);
    } else {
        uint8_t isVirtual = 0;
        uint8_t isOverride = 0;
        if (!reader.ReadByte(isVirtual) || !reader.ReadByte(isOverride)) return false;
        node.virtualKind = isVirtual != 0 ? 1 : isOverride != 0 ? 2 : 0;
    }
    uint8_t count = 0;
    if (!reader.ReadByte(node.isStatic) || !reader.ReadNodeList(node.params) || !reader.ReadByte(count))
        return false;
    node.subconstructors.resize(count);
    for (SuperCall& sub : node.subconstructors)
        if (!reader.ReadSymbol(sub.name) || !reader.ReadNodeList(sub.args)) return false;
    return reader.ReadSymbolList(node.typeParams) && reader.ReadType(node.returnType) &&
           reader.ReadNode(node.body);
}

// Older data names its bases by text alone, so they become class types without type arguments, and
// it has no interface properties. Newer data stores complete types, with an integer count in place
// of the byte.
bool ReadBases(ClassDef& node, AstReader& reader) {
    if (CurrentAstVersion > 4) {
        int32_t count = 0;
        if (!reader.ReadInt32(count)) return false;
        for (int32_t i = 0; i < count; ++i) {
            node.bases.emplace_back();
            if (!reader.ReadType(node.bases.back())) return false;
        }
        return reader.ReadNodeList(node.interfaceProperties);
    }
    uint8_t count = 0;
    if (!reader.ReadByte(count)) return false;
    for (uint8_t i = 0; i < count; ++i) {
        std::string name;
        if (!reader.ReadString(name)) return false;
        bpType base(kTypeClass);
        if (!name.empty()) base.name = InternSymbol(name);
        node.bases.push_back(std::move(base));
    }
    return true;
}

// The sealed flag stands before the struct flag although it joined the format later, so versions 2
// and 3 have just the second. The bases follow all the members.
bool ReadClassDef(ClassDef& node, AstReader& reader) {
    node.isNative = 0;
    if (!reader.ReadSymbol(node.name)) return false;
    if (CurrentAstVersion > 3 && !reader.ReadByte(node.isSealed)) return false;
    if (CurrentAstVersion > 1 && !reader.ReadByte(node.isStruct)) return false;
    return reader.ReadByte(node.isInterface) && reader.ReadNodeList(node.interfaceMethods) &&
           reader.ReadNodeList(node.fields) && reader.ReadNodeList(node.variables) &&
           reader.ReadNodeList(node.methods) && reader.ReadNodeAs(node.constructors) &&
           reader.ReadNodeAs(node.destructor) && reader.ReadNodeAs(node.staticInitializer) &&
           reader.ReadNodeAs(node.staticFinalizer) && ReadBases(node, reader) &&
           reader.ReadSymbolList(node.typeParams);
}

// The type name and type parameters are kept as text, not interned as symbols. Data up to version
// 4 has no type parameters.
bool ReadExtensionDef(ExtensionDef& node, AstReader& reader) {
    if (!reader.ReadString(node.typeName)) return false;
    if (CurrentAstVersion > 4) {
        uint8_t count = 0;
        if (!reader.ReadByte(count)) return false;
        node.typeParams.resize(count);
        for (std::string& param : node.typeParams)
            if (!reader.ReadString(param)) return false;
    }
    return reader.ReadNodeList(node.functions);
}

// Every entry gets an IntNode, as if its value had been written out. The entry keeps the bits as
// unsigned and the node keeps the sign: a stored -1 is 4294967295 in the entry and -1 in the node.
bool ReadEnumDef(EnumDef& node, AstReader& reader) {
    int32_t count = 0;
    if (!reader.ReadSymbol(node.name) || !reader.ReadInt32(count)) return false;
    for (int32_t i = 0; i < count; ++i) {
        EnumValueEntry entry;
        int32_t value = 0;
        if (!reader.ReadString(entry.name) || !reader.ReadInt32(value)) return false;
        entry.value = static_cast<uint32_t>(value);
        entry.valueNode = std::make_unique<IntNode>();
        entry.valueNode->value = value;
        node.entries.push_back(std::move(entry));
    }
    return true;
}

// The end of the chain. A tag that none of the four methods lists has no stored fields, so the
// default succeeds without reading.
bool ReadLiteral(INode& node, AstReader& reader) {
    switch (node.tag) {
    case kTagBoolNode:
        return reader.ReadByte(static_cast<BoolNode&>(node).value);
    case kTagIntNode:
        return reader.ReadInt32(static_cast<IntNode&>(node).value) &&
               reader.ReadByte(static_cast<IntNode&>(node).asFloat);
    case kTagCharNode:
        return reader.ReadInt32(static_cast<CharNode&>(node).value);
    case kTagFloatNode:
        return reader.ReadFloat(static_cast<FloatNode&>(node).value);
    case kTagDoubleNode: {
        uint64_t bits = 0;
        if (!reader.ReadRaw64(bits)) return false;
        std::memcpy(&static_cast<DoubleNode&>(node).value, &bits, sizeof bits);
        return true;
    }
    case kTagInt64Node: {
        uint64_t bits = 0;
        if (!reader.ReadRaw64(bits)) return false;
        static_cast<Int64Node&>(node).value = static_cast<int64_t>(bits);
        return true;
    }
    case kTagStringVarNode:
        return reader.ReadSymbol(static_cast<StringVarNode&>(node).name);
    case kTagStringNode:
        return ReadStringNode(static_cast<StringNode&>(node), reader);
    default:
        return true;
    }
}

bool ReadStatement(INode& node, AstReader& reader) {
    switch (node.tag) {
    case kTagBlockNode:
        return reader.ReadNodeList(static_cast<BlockNode&>(node).statements);
    case kTagReturnNode: {
        auto& ret = static_cast<ReturnNode&>(node);
        // The yield flag came with version 4, here and for break; a return from older data keeps
        // the default.
        return reader.ReadNode(ret.value) && (CurrentAstVersion <= 3 || reader.ReadByte(ret.isYield));
    }
    case kTagBreakNode:
        return CurrentAstVersion <= 3 || reader.ReadByte(static_cast<BreakNode&>(node).isYield);
    case kTagWhileNode: {
        auto& loop = static_cast<WhileNode&>(node);
        return reader.ReadNode(loop.condition) && reader.ReadNode(loop.body) &&
               reader.ReadByte(loop.isDoWhile);
    }
    case kTagBranchNode: {
        auto& branch = static_cast<BranchNode&>(node);
        return reader.ReadNode(branch.condition) && reader.ReadNode(branch.thenBody) &&
               reader.ReadNode(branch.elseBody);
    }
    case kTagForNode: {
        auto& loop = static_cast<ForNode&>(node);
        return reader.ReadNodeList(loop.init) && reader.ReadNode(loop.condition) &&
               reader.ReadNode(loop.step) && reader.ReadNodeAs(loop.body);
    }
    case kTagForeachNode: {
        auto& loop = static_cast<ForeachNode&>(node);
        return reader.ReadSymbol(loop.varName) && reader.ReadNode(loop.collection) &&
               reader.ReadNode(loop.body);
    }
    case kTagSwitchNode:
        return ReadSwitchNode(static_cast<SwitchNode&>(node), reader);
    case kTagVarDefNode: {
        auto& def = static_cast<VarDefNode&>(node);
        // The type comes before the name here, while the type tests in ReadExpression store the
        // name first, although both fill a VarDefNode.
        return reader.ReadOwnedType(def.type) && reader.ReadSymbol(def.name) && reader.ReadNode(def.init) &&
               reader.ReadInt32(def.modifier);
    }
    case kTagTokenStreamNode:
        return ReadTokenStream(static_cast<TokenStreamNode&>(node), reader);
    default:
        return ReadLiteral(node, reader);
    }
}

// The second link of the chain: a tag it does not list goes on to ReadStatement with nothing
// consumed, so the split over several methods has no effect on the format.
bool ReadExpression(INode& node, AstReader& reader) {
    switch (node.tag) {
    case kTagVarNode: {
        auto& name = static_cast<VarNode&>(node);
        if (!reader.ReadSymbol(name.name) || !reader.ReadByte(name.isRef)) return false;
        name.wantsRef = name.isRef;
        return true;
    }
    case kTagIndexNode:
        return ReadIndexNode(static_cast<IndexNode&>(node), reader);
    case kTagFunctionCallNode: {
        auto& call = static_cast<FunctionCallNode&>(node);
        // A suspending callee's hidden first argument is stored with the rest.
        call.suspends = 1;
        return reader.ReadNode(call.callee) && reader.ReadNodeList(call.args);
    }
    case kTagNewNode:
        return ReadNewNode(static_cast<NewNode&>(node), reader);
    case kTagNewClassNode: {
        auto& creation = static_cast<NewClassNode&>(node);
        return reader.ReadNodeAs(creation.classDef) &&
               (CurrentAstVersion <= 3 || reader.ReadNodeList(creation.args));
    }
    case kTagDefaultNode:
        return reader.ReadType(static_cast<DefaultNode&>(node).type);
    case kTagIsNode:
    case kTagAsNode: {
        // Both tests are read through the VarDefNode they share, so one case serves for the two.
        auto& test = static_cast<VarDefNode&>(node);
        return reader.ReadSymbol(test.name) && reader.ReadOwnedType(test.type) && reader.ReadNode(test.init);
    }
    case kTagArrayConstructor:
        return reader.ReadNodeList(static_cast<ArrayConstructor&>(node).elements);
    case kTagMapConstructor:
        return reader.ReadNodeList(static_cast<MapConstructor&>(node).keys) &&
               reader.ReadNodeList(static_cast<MapConstructor&>(node).values);
    // The value is stored before the target, the reverse of the written order. Swapping the reads
    // would exchange the two sides without any failure.
    case kTagAssignNode:
        return reader.ReadNode(static_cast<AssignNode&>(node).value) &&
               reader.ReadNode(static_cast<AssignNode&>(node).target);
    case kTagTernaryNode: {
        auto& ternary = static_cast<TernaryNode&>(node);
        return reader.ReadNode(ternary.condition) && reader.ReadNode(ternary.whenTrue) &&
               reader.ReadNode(ternary.whenFalse);
    }
    case kTagOptNode:
        return reader.ReadNode(static_cast<OptNode&>(node).value) &&
               reader.ReadNode(static_cast<OptNode&>(node).fallback);
    case kTagRangeNode: {
        auto& range = static_cast<RangeNode&>(node);
        // The upper end comes before the lower one in the data.
        return reader.ReadInt32(range.mode) && reader.ReadNode(range.to) && reader.ReadNode(range.from);
    }
    case kTagFunctionNode:
        return ReadFunctionNode(static_cast<FunctionNode&>(node), reader);
    default:
        return ReadStatement(node, reader);
    }
}

// The entry to the chain. Reads are joined with && so that they run from left to right and stop at
// the first failure; reordering the operands changes the format.
bool ReadDeclaration(INode& node, AstReader& reader) {
    switch (node.tag) {
    case kTagParam:
        return reader.ReadType(static_cast<bpParam&>(node).type) &&
               reader.ReadSymbol(static_cast<bpParam&>(node).name);
    case kTagCapture: {
        auto& capture = static_cast<bpCapture&>(node);
        return reader.ReadSymbol(capture.name) && reader.ReadByte(capture.hasModifier) &&
               reader.ReadInt32(capture.modifier);
    }
    case kTagIFunctionDef: {
        auto& method = static_cast<IFunctionDef&>(node);
        return reader.ReadSymbol(method.name) && reader.ReadNodeList(method.params) &&
               reader.ReadType(method.returnType);
    }
    case kTagIFieldDef: {
        auto& property = static_cast<IFieldDef&>(node);
        return reader.ReadSymbol(property.name) && reader.ReadType(property.type) &&
               reader.ReadByte(property.isReadOnly);
    }
    case kTagOverloadNode:
        return reader.ReadNodeList(static_cast<OverloadNode&>(node).functions);
    case kTagFieldDef: {
        auto& field = static_cast<FieldDef&>(node);
        // Not part of the data: a field restored from a stored tree counts as one from source.
        field.fromSource = 1;
        return reader.ReadType(field.type) && reader.ReadSymbol(field.name) &&
               reader.ReadByte(field.isVirtual) && reader.ReadByte(field.isOverride) &&
               reader.ReadByte(field.isStatic) && reader.ReadByte(field.isAuto) &&
               reader.ReadByte(field.isReadOnly) && reader.ReadNodeAs(field.getter) &&
               reader.ReadNodeAs(field.setter) && (CurrentAstVersion <= 6 || reader.ReadNode(field.init));
    }
    case kTagVariableDef: {
        auto& variable = static_cast<VariableDef&>(node);
        return reader.ReadOwnedType(variable.type) && reader.ReadSymbol(variable.name) &&
               reader.ReadNode(variable.init) && reader.ReadByte(variable.isStatic) &&
               reader.ReadInt32(variable.modifier) && reader.ReadByte(variable.isOutlet);
    }
    case kTagFunctionDef:
        return ReadFunctionDef(static_cast<FunctionDef&>(node), reader);
    case kTagClassDef:
        return ReadClassDef(static_cast<ClassDef&>(node), reader);
    case kTagExtensionDef:
        return ReadExtensionDef(static_cast<ExtensionDef&>(node), reader);
    case kTagEnumDef:
        return ReadEnumDef(static_cast<EnumDef&>(node), reader);
    default:
        return ReadExpression(node, reader);
    }
}

} // namespace stored_reader

// The result can be dropped because a failed read has already set the reader's flag, which
// ReadRecord checks afterwards.
void DeserializeNode(INode& node, AstReader& reader) {
    stored_reader::ReadDeclaration(node, reader);
}
