// The binary syntax-tree format: framing, primitive encodings, the record
// of every node kind, old format versions, and the writer's undoing of the
// checker's rewrites.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/AstReader.h"
#include "orlin/analysis/AstWriter.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/ExtensionDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/analysis/SymbolTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace stored_format_test {

// Checks the stored form of syntax trees in both directions: trees are written and compared with
// bytes spelled out by hand, and handmade bytes are read under a chosen format version. Bytes,
// Int32 and Str compose the expected records, Written and ReadBack run a single node through the
// writer or reader, and whole units go through WriteUnitBytes and ReadUnitBytes. The version is a
// global that the reader obeys, so it has to be set before a bare record is read. Many handmade
// lists end with a break node, which reads correctly only if the record before it consumed exactly
// its own bytes.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int value : values)
        out += static_cast<char>(value);
    return out;
}

// Lowest byte first: 1308 is 0x051C and becomes 1C 05 00 00. The cast to unsigned makes the shifts
// of a negative number well defined, so -1 becomes four FF bytes.
std::string Int32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return Bytes({int(bits & 0xFF), int(bits >> 8 & 0xFF), int(bits >> 16 & 0xFF), int(bits >> 24)});
}

// The length counts bytes and no terminator follows: "T" becomes 01 00 00 00 54.
std::string Str(const std::string& text) {
    return Int32(static_cast<int32_t>(text.size())) + text;
}

// Writes with the current format only, and without the unit header, so the result starts at the
// node's tag byte.
std::string Written(INode* node) {
    AstWriter writer;
    writer.WriteNode(node);
    EXPECT_FALSE(writer.Failed()) << writer.error;
    return writer.bytes;
}

// One child reference read whole under the version.
std::unique_ptr<INode> ReadBack(const std::string& bytes, int32_t version) {
    // A bare record has no header to take the version from, and the global may still hold the one
    // an earlier read left.
    CurrentAstVersion = version;
    AstReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    INode* node = nullptr;
    EXPECT_TRUE(reader.ReadNode(node));
    // Success alone is not enough: a reader that skips a field may still return a node, but it
    // stops before the last byte.
    EXPECT_TRUE(reader.AtEnd()) << "stopped at " << reader.Position() << " of " << bytes.size();
    return std::unique_ptr<INode>(node);
}

// The result is borrowed from the unique_ptr. Tests that assign a new tree to the same variable
// must fetch this pointer again, since the old tree is gone by then.
template <class T> T* As(const std::unique_ptr<INode>& node) {
    T* found = dynamic_cast<T*>(node.get());
    EXPECT_NE(found, nullptr);
    return found;
}

VarNode* Name(const char* text, SourceSpan span = SourceSpan()) {
    auto* node = new VarNode(span);
    node->name = InternSymbol(text);
    return node;
}

IntNode* Int(int32_t value, SourceSpan span = SourceSpan()) {
    auto* node = new IntNode(span);
    node->value = value;
    return node;
}

bpType ClassType(const char* name) {
    bpType type(kTypeClass);
    type.name = InternSymbol(name);
    return type;
}

// Tag, first and last token, name and one closing zero byte: 15 bytes for a name of one letter.
std::string VarRecord(const char* name, int32_t first, int32_t last) {
    return Bytes({kTagVarNode}) + Int32(first) + Int32(last) + Str(name) + Bytes({0});
}

// A default span is stored as -1 and -1, eight FF bytes, in the versions that store spans at all.
const std::string kNoSpan = Int32(-1) + Int32(-1);

// Builds object?.name. In the current format the optional flag is the last byte of the record,
// which the version 6 check relies on when it cuts that byte off.
IndexNode* Optional(INode* object, const char* name) {
    auto* access = new IndexNode();
    access->isMember = 1;
    access->isOptional = 1;
    access->object = object;
    auto* member = new StringVarNode();
    member->name = InternSymbol(name);
    access->index = member;
    return access;
}

TEST(StoredFraming, EmptyUnitOldUnitsAndUnknownTagsInLists) {
    StoredUnit unit;
    // Each read starts with the global at a value other than the expected one, so the 6 here must
    // come from the header and the 0 further down from its absence.
    CurrentAstVersion = 0;
    EXPECT_TRUE(ReadUnitBytes(Bytes({0xFF, 6, 0, 0, 0}), unit));
    EXPECT_EQ(CurrentAstVersion, 6) << "the version is the four bytes after 0xFF";
    EXPECT_TRUE(unit.unit.classes.empty());
    EXPECT_EQ(unit.unit.block, nullptr);

    // No header: version 0 from the first byte (a block of three breaks
    // and a continue, without spans or isYield bytes).
    CurrentAstVersion = 6;
    ASSERT_TRUE(ReadUnitBytes(
        Bytes({kTagBlockNode, 4, kTagBreakNode, kTagBreakNode, kTagBreakNode, kTagContinueNode}), unit));
    EXPECT_EQ(CurrentAstVersion, 0);
    ASSERT_NE(unit.unit.block, nullptr);
    EXPECT_EQ(static_cast<BlockNode*>(unit.unit.block)->statements.size(), 4u);

    // 100 and any tag above 46 in a list are null entries; the next element
    // follows right after the tag.
    const std::string block = Bytes({kTagBlockNode}) + kNoSpan + Bytes({3, NoNodeByte, 47, kTagBreakNode}) +
                              Int32(4) + Int32(4) + Bytes({1});
    // The count of 3 includes both null entries, each of which takes a single byte and has no span
    // or fields.
    std::unique_ptr<INode> read = ReadBack(block, 6);
    const std::vector<INode*>& statements = As<BlockNode>(read)->statements;
    ASSERT_EQ(statements.size(), 3u);
    EXPECT_EQ(statements[0], nullptr);
    EXPECT_EQ(statements[1], nullptr);
    ASSERT_NE(statements[2], nullptr);
    // The 1 is the last byte of the input and the 4 starts the span; both are right only if the
    // reader took nothing but the tag for entry 47.
    EXPECT_EQ(static_cast<BreakNode*>(statements[2])->isYield, 1);
    EXPECT_EQ(statements[2]->span.firstToken, 4);
}

TEST(StoredFraming, Version5HasNoSpansAndTokenTablesHaveNoneAtTopLevel) {
    StoredUnit unit;
    // After the five header bytes come the block's tag and its count of 1, then the int's tag, its
    // four value bytes and a closing byte. Under version 6 the reader would take eight bytes after
    // each tag as a span.
    ASSERT_TRUE(ReadUnitBytes(
        Bytes({0xFF, 5, 0, 0, 0, kTagBlockNode, 1, kTagIntNode}) + Int32(7) + Bytes({0}), unit));
    auto* block = static_cast<BlockNode*>(unit.unit.block);
    ASSERT_EQ(block->statements.size(), 1u);
    for (INode* node : {static_cast<INode*>(block), block->statements[0]}) {
        EXPECT_EQ(node->span.firstToken, -1);
        EXPECT_EQ(node->span.lastToken, -1);
        EXPECT_EQ(node->span.origin, nullptr);
    }
    EXPECT_EQ(static_cast<IntNode*>(block->statements[0])->value, 7);

    // A token table of count 0 is its tag and four zero bytes; the nodes
    // after it point to it.
    ASSERT_TRUE(ReadUnitBytes(Bytes({0xFF, 6, 0, 0, 0, kTagTokenStreamNode, 0, 0, 0, 0, kTagBlockNode}) +
                                  Int32(2) + Int32(3) + Bytes({0}),
                              unit));
    ASSERT_EQ(unit.tokenTables.size(), 1u);
    EXPECT_TRUE(unit.tokenTables[0]->tokens.empty());
    EXPECT_EQ(unit.unit.block->span.firstToken, 2);
    // Spans only point to the table while the unit owns it, so the unit has to live as long as its
    // nodes are used.
    EXPECT_EQ(unit.unit.block->span.origin, unit.tokenTables[0].get());
    // The global must not keep pointing to a table that goes away with this unit.
    EXPECT_EQ(CurrentTokenStream, nullptr);
}

TEST(StoredFraming, TokenTableStoresLineColumnAndLengthLessOne) {
    TokenStreamNode tokens;
    // In the expected bytes the first Int32(1) is the number of tokens; the other three are this
    // token's fields, unchanged and in order.
    tokens.tokens.push_back({1, 0, 0});
    CompileResult empty;
    std::string bytes;
    std::string error;
    ASSERT_TRUE(WriteUnitBytes(empty, &tokens, bytes, error));
    EXPECT_EQ(bytes,
              Bytes({0xFF, kAstVersion, 0, 0, 0, kTagTokenStreamNode}) + Int32(1) + Int32(1) + Int32(0) + Int32(0));
}

TEST(StoredFraming, MissingTypeIsSevenZeroBytesAndBuiltinNamesKeepTheirIds) {
    VarDefNode def(SourceSpan(1, 1));
    def.name = InternSymbol("string");
    const std::string bytes = Written(&def);
    // The tag and the two span numbers take 9 bytes, so the type starts at offset 9. Its seven
    // zeros are a kind byte, the four-byte length of an empty name and two more single bytes.
    EXPECT_EQ(bytes.substr(9, 7), std::string(7, '\0'));
    std::unique_ptr<INode> read = ReadBack(bytes, kAstVersion);
    auto* back = As<VarDefNode>(read);
    // A missing type does not come back as null: the reader makes a type object of kind void.
    ASSERT_NE(back->type, nullptr);
    EXPECT_EQ(back->type->kind, kTypeVoid);
    EXPECT_TRUE(back->type->args.empty());
    EXPECT_EQ(back->type->name, 0);
    EXPECT_EQ(back->type->isRef, 0);
    EXPECT_EQ(back->name, def.name);
    EXPECT_LT(back->name, 46);
}

TEST(StoredRecords, LiteralAndOperandOrder) {
    std::unique_ptr<IntNode> zero(Int(0, SourceSpan(1308, 1308)));
    // The tag is given as a number, so renumbering the tags breaks this check. Then come 1308
    // twice as 1C 05 00 00, four value bytes and a closing byte, 14 in all.
    EXPECT_EQ(Written(zero.get()), Bytes({0x0B, 0x1C, 0x05, 0, 0, 0x1C, 0x05, 0, 0, 0, 0, 0, 0, 0}));

    AssignNode assign(SourceSpan(0, 2));
    assign.target = Name("a", SourceSpan(0, 0));
    assign.value = Name("b", SourceSpan(2, 2));
    // The value is stored before the target, the reverse of the source order, so b's record
    // precedes a's.
    EXPECT_EQ(Written(&assign),
              Bytes({kTagAssignNode}) + Int32(0) + Int32(2) + VarRecord("b", 2, 2) + VarRecord("a", 0, 0));

    TernaryNode ternary;
    ternary.condition = Name("c");
    ternary.whenTrue = Name("x");
    ternary.whenFalse = Name("y");
    // Unlike an assignment, a ternary keeps its operands in source order.
    EXPECT_EQ(Written(&ternary), Bytes({kTagTernaryNode}) + kNoSpan + VarRecord("c", -1, -1) +
                                     VarRecord("x", -1, -1) + VarRecord("y", -1, -1));

    // Only a round trip is checked here; the two ends differ so that swapping them on one side
    // would show.
    RangeNode range;
    range.from = Int(1);
    range.to = Int(9);
    std::unique_ptr<INode> read = ReadBack(Written(&range), kAstVersion);
    EXPECT_EQ(static_cast<IntNode*>(As<RangeNode>(read)->from)->value, 1);
    EXPECT_EQ(static_cast<IntNode*>(As<RangeNode>(read)->to)->value, 9);
}

TEST(StoredRecords, CheckedRewritesAreStoredInTheirSourceForm) {
    // "${x}": the check wrapped x in a call of its conversion member.
    StringNode text("", SourceSpan());
    // This is the tree of x.ToString(), with the interpolated expression itself as the object of
    // the member access.
    auto* access = new IndexNode();
    access->isMember = 1;
    access->object = Name("x");
    auto* member = new StringVarNode();
    member->name = InternSymbol("ToString");
    access->index = member;
    auto* call = new FunctionCallNode();
    call->callee = access;
    text.parts.push_back(call);
    text.formats.push_back("");
    text.isChecked = 1;
    // Runs parallel to parts and tells a call the check added from one the script wrote itself;
    // only the former may be stripped when writing.
    text.wrapped = {true};
    std::unique_ptr<INode> read = ReadBack(Written(&text), kAstVersion);
    auto* back = As<StringNode>(read);
    ASSERT_EQ(back->parts.size(), 1u);
    ASSERT_EQ(back->parts[0]->tag, kTagVarNode);
    EXPECT_STREQ(SymbolName(static_cast<VarNode*>(back->parts[0])->name), "x");
    // The stored text must look unchecked again, or a check after loading would take the bare x as
    // already converted.
    EXPECT_EQ(back->isChecked, 0);
    EXPECT_TRUE(back->wrapped.empty());

    // new T() { size = 3 }: the check made the value an assignment.
    NewNode creation;
    creation.type = ClassType("T");
    auto* assign = new AssignNode();
    assign->target = Name("size");
    assign->value = Int(3);
    // The name stands both in the entry and in the assignment's target, so storing the
    // assignment's value, 3, loses nothing.
    creation.initializers.push_back({InternSymbol("size"), assign});
    read = ReadBack(Written(&creation), kAstVersion);
    auto* newBack = As<NewNode>(read);
    ASSERT_EQ(newBack->initializers.size(), 1u);
    EXPECT_STREQ(SymbolName(newBack->initializers[0].name), "size");
    ASSERT_NE(newBack->initializers[0].value, nullptr);
    ASSERT_EQ(newBack->initializers[0].value->tag, kTagIntNode);
    EXPECT_EQ(static_cast<IntNode*>(newBack->initializers[0].value)->value, 3);

    // A call read back has its hidden argument, if any, in place.
    FunctionCallNode plain;
    // The test sets no suspends flag on this node; the 1 expected after reading is worked out by
    // the reader from the callee.
    plain.callee = Name("Delay");
    read = ReadBack(Written(&plain), kAstVersion);
    EXPECT_EQ(As<FunctionCallNode>(read)->suspends, 1);
}

TEST(StoredRecords, OldVersionsLackTheirLaterFields) {
    // Version 3: a return without isYield, then a break without it.
    std::unique_ptr<INode> read = ReadBack(
        Bytes({kTagBlockNode, 2, kTagReturnNode, kTagIntNode}) + Int32(5) + Bytes({0, kTagBreakNode}), 3);
    auto* block = As<BlockNode>(read);
    ASSERT_EQ(block->statements.size(), 2u);
    EXPECT_EQ(static_cast<ReturnNode*>(block->statements[0])->isYield, 0);
    EXPECT_EQ(block->statements[1]->tag, kTagBreakNode);

    // Version 3: a class creation ends with its class (bases as names, no
    // isSealed, no interface properties).
    const std::string oldClass = Bytes({kTagClassDef}) + Str("K") + Bytes({1, 0, 0, 0, 0, 0}) +
                                 Bytes({NoNodeByte, NoNodeByte, NoNodeByte, NoNodeByte, 1}) +
                                 Str("Enumerable") + Bytes({0});
    // The class record is followed directly by the break, so looking for constructor arguments or
    // interface properties would eat its tag.
    read = ReadBack(Bytes({kTagBlockNode, 2, kTagNewClassNode}) + oldClass + Bytes({kTagBreakNode}), 3);
    block = As<BlockNode>(read);
    ASSERT_EQ(block->statements.size(), 2u);
    auto* creation = static_cast<NewClassNode*>(block->statements[0]);
    EXPECT_TRUE(creation->args.empty());
    ASSERT_NE(creation->classDef, nullptr);
    EXPECT_EQ(creation->classDef->isStruct, 1);
    EXPECT_EQ(creation->classDef->isNative, 0);
    ASSERT_EQ(creation->classDef->bases.size(), 1u);
    // The stored name says nothing about the kind, so the reader has to fill in a class type
    // without the ref flag.
    EXPECT_EQ(creation->classDef->bases[0].kind, kTypeClass);
    EXPECT_STREQ(SymbolName(creation->classDef->bases[0].name), "Enumerable");
    EXPECT_EQ(creation->classDef->bases[0].isRef, 0);
    EXPECT_TRUE(creation->classDef->interfaceProperties.empty());

    // Version 2: an index ends after its type arguments.
    read = ReadBack(Bytes({kTagBlockNode, 2, kTagIndexNode, NoNodeByte, NoNodeByte, 0}) + Int32(0) +
                        Bytes({kTagBreakNode}),
                    2);
    block = As<BlockNode>(read);
    ASSERT_EQ(block->statements.size(), 2u);
    EXPECT_EQ(static_cast<IndexNode*>(block->statements[0])->isRef, 0);
    EXPECT_EQ(block->statements[1]->tag, kTagBreakNode);

    // Version 6: a property ends after its setter, an index after its
    // isRef; neither has an initial value or a "?.".
    FieldDef property;
    property.name = InternSymbol("Count");
    property.type = bpType(kTypeInt);
    property.isAuto = 1;
    std::string record = Written(&property);
    // The writer knows only the current format, so older records are made by cutting off the
    // newest field. Here that is the single byte for an absent initial value, and this makes sure
    // it is what pop_back removes.
    ASSERT_EQ(record.back(), static_cast<char>(NoNodeByte));
    record.pop_back();
    std::unique_ptr<IndexNode> access(Optional(Name("b"), "N"));
    std::string index = Written(access.get());
    // Drops the optional flag, a 1 in this record.
    index.pop_back();
    // Both shortened records share a block with a break behind them, so a reader that still
    // expects either dropped field gets out of step and fails.
    read = ReadBack(Bytes({kTagBlockNode}) + kNoSpan + Bytes({3}) + record + index + Bytes({kTagBreakNode}) + kNoSpan +
                        Bytes({0}),
                    6);
    block = As<BlockNode>(read);
    ASSERT_EQ(block->statements.size(), 3u);
    ASSERT_EQ(block->statements[0]->tag, kTagFieldDef);
    EXPECT_EQ(static_cast<FieldDef*>(block->statements[0])->init, nullptr);
    EXPECT_EQ(static_cast<FieldDef*>(block->statements[0])->isAuto, 1);
    ASSERT_EQ(block->statements[1]->tag, kTagIndexNode);
    // The tree that was written had the flag set; 0 is the default for a record that ends before
    // it.
    EXPECT_EQ(static_cast<IndexNode*>(block->statements[1])->isOptional, 0);
    EXPECT_EQ(block->statements[2]->tag, kTagBreakNode);
}

// What the checker needs again after loading and does not rebuild: the
// initial value of an automatic property (which the declaration pass moves
// into the backing variable, not stored) and the "?." of a member access.
TEST(StoredRecords, PropertyInitialValuesAndOptionalAccessAreKept) {
    const struct {
        const char* what;
        bool moved; // the declaration pass gave the value to the backing variable
    } kCases[] = {{"as written", false}, {"after the declaration pass", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        FieldDef property;
        property.name = InternSymbol("Count");
        property.type = bpType(kTypeInt);
        property.isAuto = 1;
        VariableDef backing;
        backing.isGenerated = 1;
        if (c.moved) {
            // In this row the property's own init is left unset and the value can be reached only
            // through backing, so the writer has to follow that pointer.
            backing.init = Int(3);
            property.backing = &backing;
        } else {
            property.init = Int(3);
        }
        std::unique_ptr<INode> read = ReadBack(Written(&property), kAstVersion);
        auto* back = As<FieldDef>(read);
        ASSERT_NE(back->init, nullptr);
        ASSERT_EQ(back->init->tag, kTagIntNode);
        EXPECT_EQ(static_cast<IntNode*>(back->init)->value, 3);
        // The value is back on the property and no backing variable is linked, the same state as
        // after parsing, so the declaration pass can run again.
        EXPECT_EQ(back->backing, nullptr);
    }

    std::unique_ptr<IndexNode> access(Optional(Name("b"), "N"));
    std::unique_ptr<INode> read = ReadBack(Written(access.get()), kAstVersion);
    // The counterpart of the version 6 case: with the last byte present the flag survives.
    EXPECT_EQ(As<IndexNode>(read)->isOptional, 1);
}

TEST(StoredDeclarations, ClassHeaderOfALibraryUnit) {
    auto* found = new ClassDef(SourceSpan(0, 61));
    found->name = InternSymbol("StringBuilders");
    found->isSealed = 1;
    auto* field = new FieldDef();
    field->name = InternSymbol("Length");
    field->type = bpType(kTypeInt);
    found->fields.push_back(field);
    CompileResult unit;
    unit.classes.push_back(found);
    std::string bytes;
    std::string error;
    // With no token table passed, the class record starts right after the five header bytes.
    ASSERT_TRUE(WriteUnitBytes(unit, nullptr, bytes, error));
    // 0x08 is the class tag, followed by the tokens 0 and 61 (0x3D). Only the start is compared,
    // up to the tag of the first field.
    const std::string start = Bytes({0xFF, kAstVersion, 0, 0, 0, 0x08, 0, 0, 0, 0, 0x3D, 0, 0, 0}) +
                              Str("StringBuilders") + Bytes({1, 0, 0, 0, 1, kTagFieldDef});
    EXPECT_EQ(bytes.substr(0, start.size()), start);
}

TEST(StoredDeclarations, ParameterVariablesAndFunctions) {
    bpParam param(SourceSpan(15, 15));
    param.type = ClassType("T");
    param.name = InternSymbol("obj");
    // After the tag and token 15 twice come the type and only then the name: eight bytes for class
    // T, and a length of 3 with "obj", 24 bytes in all.
    EXPECT_EQ(Written(&param), Bytes({0x02, 0x0F, 0, 0,    0,    0x0F, 0, 0, 0, 0x0C, 0x00, 0x01,
                                      0,    0,    0, 0x54, 0x00, 0x03, 0, 0, 0, 0x6F, 0x62, 0x6A}));

    // Generated variables are left out, and so is their count.
    ClassDef found(SourceSpan(0, 1));
    found.name = InternSymbol("Auto");
    // Both variables are generated, so the stored list must be empty. A count of 2 without records
    // would make the reader take the bytes that follow for variables.
    for (const char* name : {"_backing_a", "_backing_b"}) {
        auto* variable = new VariableDef();
        variable->name = InternSymbol(name);
        variable->isGenerated = 1;
        found.variables.push_back(variable);
    }
    std::unique_ptr<INode> read = ReadBack(Written(&found), kAstVersion);
    EXPECT_TRUE(As<ClassDef>(read)->variables.empty());

    // A coroutine is stored with the body the source gave it.
    FunctionDef coroutine{SourceSpan(3, 9)};
    coroutine.name = InternSymbol("Walk");
    coroutine.virtualKind = 3;
    // The two bodies differ in size, empty here and one break in originalBody, so the statement
    // count after reading tells which of them was stored.
    coroutine.body = new BlockNode();
    auto* source = new BlockNode();
    source->statements.push_back(new BreakNode());
    coroutine.originalBody = source;
    const std::string bytes = Written(&coroutine);
    // Offset 21 is reached past the tag and span (9), a four-byte number (4) and the name "Walk"
    // with its length (8); the byte there is the virtual kind.
    EXPECT_EQ(bytes.substr(9 + 4 + 8, 4), Bytes({3, 0, 0, 0}));
    read = ReadBack(bytes, kAstVersion);
    auto* back = As<FunctionDef>(read);
    EXPECT_EQ(back->virtualKind, 3);
    // The source body comes back as the ordinary body, so nothing in the loaded function hints at
    // an earlier rewrite.
    EXPECT_EQ(back->originalBody, nullptr);
    ASSERT_NE(back->body, nullptr);
    EXPECT_EQ(static_cast<BlockNode*>(back->body)->statements.size(), 1u);
}

// Version 4 has two flag bytes where later versions store the kind. The first one wins: 1,0 and
// 1,1 both give 1, while 0,1 gives 2 and 0,0 gives 0.
TEST(StoredDeclarations, Version4FlagBytesGiveTheVirtualKind) {
    struct Case {
        int a, b, kind;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{0, 1, 2}, Case{1, 1, 1}, Case{1, 0, 1}}) {
        // There are no spans in this version, so the number before the name follows the tag
        // directly.
        const std::string record = Bytes({kTagFunctionDef}) + Int32(-1) + Str("F") +
                                   Bytes({c.a, c.b, 0, 0, 0, 0}) + Bytes({0, 0}) + Str("") +
                                   Bytes({0, NoNodeByte});
        std::unique_ptr<INode> read = ReadBack(record, 4);
        EXPECT_EQ(As<FunctionDef>(read)->virtualKind, c.kind) << c.a << "," << c.b;
    }
}

TEST(StoredDeclarations, ExtensionSpanAndEnumEntries) {
    ExtensionDef extension;
    // Only declSpan is set, and its numbers are expected back in span: the record has one place
    // for a span, and for an extension the writer fills it from declSpan.
    extension.declSpan = SourceSpan(121, 175);
    extension.typeName = "string";
    std::unique_ptr<INode> read = ReadBack(Written(&extension), kAstVersion);
    auto* back = As<ExtensionDef>(read);
    EXPECT_EQ(back->span.firstToken, 121);
    EXPECT_EQ(back->span.lastToken, 175);
    EXPECT_EQ(back->declSpan.firstToken, -1);
    EXPECT_EQ(back->typeName, "string");

    EnumDef colors;
    colors.name = InternSymbol("Colors");
    colors.entries.push_back(EnumValueEntry::Native("A", 0));
    colors.entries.push_back(EnumValueEntry::Native("B", 5));
    const std::string bytes = Written(&colors);
    // Skipping the 9 bytes of tag and span leaves the name, a four-byte count and then a name and
    // a four-byte value per entry.
    EXPECT_EQ(bytes.substr(9), Str("Colors") + Int32(2) + Str("A") + Int32(0) + Str("B") + Int32(5));
    read = ReadBack(bytes, kAstVersion);
    auto* enumBack = As<EnumDef>(read);
    ASSERT_EQ(enumBack->entries.size(), 2u);
    EXPECT_EQ(enumBack->entries[1].name, "B");
    EXPECT_EQ(enumBack->entries[1].value, 5u);
    // Besides the plain number, the reader gives the entry an int node with the same value, so
    // both have to agree.
    ASSERT_NE(enumBack->entries[1].valueNode, nullptr);
    EXPECT_EQ(enumBack->entries[1].valueNode->value, 5);
}

} // namespace stored_format_test
