// Stored units as a whole: every node kind written, read and written again
// to the same bytes; the text form with its compressed container; and the
// bounds that keep a damaged or hostile unit from taking the reader down.

#include "orlin/analysis/StoredUnit.h"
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
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/codegen/RegisterEngineApi.h"

#include "files/Base64.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>

namespace stored_unit_test {

// Nodes hold names as 16-bit symbol ids, so the helpers below pass their texts through here. The
// ids come from a table shared by the whole process, which is why the last test compares name
// counts before and after its check instead of expecting a fixed total.
int16_t Sym(const char* text) {
    return InternSymbol(text);
}

// The odd span and the set isRef are there to be seen: a reader that lost either one would hand
// back a node that writes different bytes.
VarNode* Name(const char* text) {
    auto* node = new VarNode(SourceSpan(3, 4));
    node->name = Sym(text);
    node->isRef = 1;
    return node;
}

IntNode* Int(int32_t value) {
    auto* node = new IntNode(SourceSpan(5, 5));
    node->value = value;
    return node;
}

// Builds a class type with one class type as its argument, so each place that takes a type also
// exercises the nested type record.
bpType ListOf(const char* element) {
    bpType type(kTypeClass);
    type.name = Sym("List");
    bpType arg(kTypeClass, 1);
    arg.name = Sym(element);
    type.args.push_back(arg);
    return type;
}

// The parameter's type is itself a List of Item, so a function with a parameter stores a type
// inside a parameter inside a function.
bpParam* Param(const char* name) {
    auto* param = new bpParam(SourceSpan(7, 8));
    param->type = ListOf("Item");
    param->name = Sym(name);
    return param;
}

// Builds a function that reaches each nested part of its record: a parameter, a base constructor
// call, a type parameter, a return type and a body. The nodes are raw pointers that belong to the
// node they are attached to, so a caller frees only the outermost one.
FunctionDef* Function(const char* name) {
    auto* function = new FunctionDef(SourceSpan(10, 20));
    function->name = Sym(name);
    function->functionKind = kFunctionPlain;
    function->virtualKind = 2;
    function->isStatic = 1;
    function->params.push_back(Param("items"));
    // The null second argument makes the writer put out an empty slot in the list. The reader has
    // to keep that slot, or the argument count and the bytes after it would change on the second
    // write.
    function->subconstructors.push_back({Sym("Base"), {Int(1), nullptr}});
    function->typeParams = {Sym("T")};
    function->returnType = bpType(kTypeInt);
    auto* body = new BlockNode();
    auto* ret = new ReturnNode();
    ret->value = Int(2);
    body->statements.push_back(ret);
    function->body = body;
    return function;
}

// Fills the lists and single children of a class in one go. The round trip, the cut test and the
// anonymous class fixture all use it, so a field added to the class record and set here is covered
// in all three.
ClassDef* Class(const char* name) {
    auto* found = new ClassDef(SourceSpan(0, 40));
    found->name = Sym(name);
    found->isSealed = 1;
    found->isStruct = 1;
    auto* method = new IFunctionDef();
    method->name = Sym("Run");
    method->params.push_back(Param("speed"));
    method->returnType = bpType(kTypeBool);
    found->interfaceMethods.push_back(method);
    auto* field = new FieldDef(SourceSpan(2, 3));
    field->name = Sym("Size");
    field->type = bpType(kTypeInt);
    field->isVirtual = field->isAuto = field->isReadOnly = 1;
    field->getter = Function("get");
    found->fields.push_back(field);
    auto* variable = new VariableDef();
    variable->type = new bpType(kTypeFloat);
    variable->name = Sym("weight");
    variable->init = Int(4);
    variable->isStatic = variable->isOutlet = 1;
    variable->modifier = 2;
    found->variables.push_back(variable);
    found->methods.push_back(Function("Go"));
    // The constructor carries the class's own name and sits inside an overload node, unlike the
    // plain methods and the destructor, which are attached directly.
    found->constructors = new OverloadNode(Function(name));
    found->destructor = Function("~");
    found->bases.push_back(ListOf("Base"));
    auto* property = new IFieldDef();
    property->name = Sym("Count");
    property->type = bpType(kTypeInt);
    property->isReadOnly = 1;
    found->interfaceProperties.push_back(property);
    found->typeParams = {Sym("T"), Sym("U")};
    return found;
}

// One node of every kind that has a record, each with its fields set.
std::vector<std::function<INode*()>> Fixtures() {
    // These are functions, not finished nodes, so each node is built when its turn comes and is
    // freed by the test that asked for it. A new stored kind needs an entry here, otherwise the
    // check of seen tags at the end of the round trip fails.
    return {
        [] {
            auto* node = new IndexNode();
            node->object = Name("a");
            node->index = Int(1);
            node->isMember = 1;
            node->typeArgs.push_back(ListOf("X"));
            node->isRef = 1;
            return node;
        },
        [] {
            auto* node = new bpCapture();
            node->name = Sym("captured");
            node->hasModifier = 1;
            node->modifier = 2;
            return node;
        },
        [] { return Param("p"); },
        [] { return new OverloadNode(Function("Overloaded")); },
        [] { return Function("F"); },
        [] {
            auto* node = new VariableDef();
            node->name = Sym("v");
            return node;
        },
        [] {
            auto* node = new FieldDef();
            node->name = Sym("P");
            node->setter = Function("set");
            return node;
        },
        [] {
            auto* node = new IFunctionDef();
            node->name = Sym("M");
            return node;
        },
        [] { return Class("Everything"); },
        [] {
            auto* node = new StringNode("a", SourceSpan(1, 1));
            node->isWide = 1;
            // Parts and formats run in parallel: "N2" belongs to the name x, and the other two
            // parts have empty formats. The null third part must keep its place, or the two lists
            // would no longer line up.
            node->parts = {Name("x"), new StringNode("b", SourceSpan()), nullptr};
            node->formats = {"N2", "", ""};
            return node;
        },
        [] {
            auto* node = new BoolNode();
            node->value = 1;
            return node;
        },
        [] {
            // A negative value shows that the sign survives the four stored bytes.
            auto* node = Int(-7);
            node->asFloat = 1;
            return node;
        },
        [] {
            auto* node = new CharNode();
            // This character needs more than eight bits, so a reader that kept one byte of it
            // would write something else back.
            node->value = 0x263A;
            return node;
        },
        [] {
            auto* node = new FloatNode();
            node->value = 1.5f;
            return node;
        },
        [] {
            auto* node = new VarDefNode();
            node->type = new bpType(ListOf("Y"));
            node->name = Sym("local");
            node->init = Int(3);
            node->modifier = 1;
            return node;
        },
        [] { return Name("n"); },
        [] {
            auto* node = new FunctionCallNode();
            node->callee = Name("Call");
            node->args = {Int(1), nullptr, Int(3)};
            return node;
        },
        [] {
            auto* node = new FunctionNode();
            node->body = new BlockNode();
            node->params.push_back(Param("q"));
            auto* capture = new bpCapture();
            capture->name = Sym("c");
            node->captures.push_back(capture);
            node->returnType = bpType(kTypeString);
            return node;
        },
        [] {
            auto* node = new SwitchNode();
            node->value = Name("s");
            // Labels and bodies pair up by index: the first body has the labels 1 and 2, the
            // second has none. The empty label list checks that a count of zero does not shift the
            // cases after it.
            node->caseLabels = {{Int(1), Int(2)}, {}};
            node->caseBodies = {new BlockNode(), new BlockNode()};
            node->defaultBody = new BlockNode();
            return node;
        },
        [] {
            auto* node = new MapConstructor();
            // A key and its value share an index, so the two lists need the same length.
            node->keys = {Int(1)};
            node->values = {Name("one")};
            return node;
        },
        [] {
            auto* node = new ArrayConstructor();
            node->elements = {Int(1), Int(2)};
            return node;
        },
        [] {
            auto* node = new ReturnNode();
            node->value = Int(0);
            node->isYield = 1;
            return node;
        },
        [] {
            auto* node = new BlockNode(SourceSpan(0, 9));
            // A null between two real statements must come back as a null in the middle. Skipping
            // it would leave two statements and different bytes.
            node->statements = {new ContinueNode(), nullptr, new BreakNode()};
            return node;
        },
        [] {
            auto* node = new BreakNode();
            node->isYield = 1;
            return node;
        },
        [] { return new ContinueNode(); },
        [] {
            auto* node = new WhileNode();
            node->condition = Name("w");
            node->body = new BlockNode();
            node->isDoWhile = 1;
            return node;
        },
        [] {
            auto* node = new BranchNode();
            node->condition = Name("b");
            node->thenBody = new BlockNode();
            node->elseBody = new BlockNode();
            return node;
        },
        [] {
            auto* node = new RangeNode();
            node->mode = 2;
            node->from = Int(0);
            return node;
        },
        [] { return new NullNode(); },
        [] {
            auto* node = new ForeachNode();
            node->varName = Sym("item");
            node->collection = Name("items");
            node->body = new BlockNode();
            return node;
        },
        [] {
            auto* node = new ForNode();
            node->init = {new VarDefNode()};
            node->condition = Name("more");
            node->step = Name("next");
            node->body = new BlockNode();
            return node;
        },
        [] {
            auto* node = new AssignNode();
            node->target = Name("t");
            node->value = Int(1);
            return node;
        },
        [] { return new LocalNode(); },
        [] {
            auto* node = new NewNode();
            node->type = ListOf("Z");
            node->args = {Int(1)};
            node->initializers.push_back({Sym("size"), Int(2)});
            return node;
        },
        [] {
            auto* node = new IsNode();
            node->name = Sym("bound");
            node->type = new bpType(ListOf("I"));
            node->init = Name("value");
            return node;
        },
        [] {
            auto* node = new AsNode();
            node->type = new bpType(kTypeInt);
            node->init = Name("value");
            return node;
        },
        [] {
            auto* node = new TernaryNode();
            node->condition = Name("c");
            node->whenTrue = Int(1);
            return node;
        },
        [] {
            auto* node = new NewClassNode();
            node->classDef = Class("Anonymous");
            node->args = {Int(9)};
            return node;
        },
        [] {
            auto* node = new OptNode();
            node->value = Name("maybe");
            node->fallback = new NullNode();
            return node;
        },
        [] {
            auto* node = new DoubleNode();
            // -0.1 has no exact binary form, and its float and double roundings differ. A reader
            // that passed the value through a float would therefore change the bytes, which a
            // value such as 1.5 would not reveal.
            node->value = -0.1;
            return node;
        },
        [] {
            auto* node = new ExtensionDef();
            node->declSpan = SourceSpan(1, 2);
            node->typeName = "Array";
            node->typeParams = {"T"};
            node->functions.push_back(Function("Sum"));
            return node;
        },
        [] {
            auto* node = new Int64Node();
            // Only the top bit is set here, so a reader that kept just the low 32 bits would come
            // back with 0.
            node->value = INT64_MIN;
            return node;
        },
        [] {
            auto* node = new EnumDef();
            node->name = Sym("Mood");
            node->entries.push_back(EnumValueEntry::Native("Calm", 0));
            // All 32 bits are set, the counterpart of the entry with value 0 above it.
            node->entries.push_back(EnumValueEntry::Native("Odd", 0xFFFFFFFFu));
            return node;
        },
        [] {
            auto* node = new DefaultNode();
            node->type = ListOf("D");
            return node;
        },
        [] {
            auto* node = new IFieldDef();
            node->name = Sym("F");
            node->type = bpType(kTypeChar);
            return node;
        },
        [] {
            auto* node = new StringVarNode();
            node->name = Sym("member");
            return node;
        },
    };
}

// Writes one bare record with no unit header and leaves the node with the caller. A writer failure
// is reported as a test failure, but the bytes so far are still returned.
std::string Write(INode* node) {
    AstWriter writer;
    writer.WriteNode(node);
    EXPECT_FALSE(writer.Failed()) << writer.error;
    return writer.bytes;
}

// Reads one bare record as Write makes it and hands the new node to the caller. With a non-null
// keep, the caller also gets a copy of the reader as it stood after the read.
std::unique_ptr<INode> Read(const std::string& bytes, AstReader* keep = nullptr) {
    // Bare records carry no version byte, so the current version is set by hand. Without this the
    // read would depend on whatever an earlier test left in the global.
    CurrentAstVersion = kAstVersion;
    AstReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    INode* node = nullptr;
    EXPECT_TRUE(reader.ReadNode(node));
    // The record must use up its bytes exactly. A reader that stopped early would take the rest
    // for the start of the next record in a full unit.
    EXPECT_TRUE(reader.AtEnd());
    if (keep != nullptr) *keep = reader;
    return std::unique_ptr<INode>(node);
}

TEST(StoredRoundTrip, EveryKindWritesTheSameBytesAfterReadingBack) {
    // One flag for each tag below the token stream's, which has no fixture. The tag is used as an
    // index without a range check, so each fixture's tag must lie below this bound.
    std::vector<bool> seen(kTagTokenStreamNode, false);
    for (const auto& make : Fixtures()) {
        std::unique_ptr<INode> node(make());
        const std::string first = Write(node.get());
        std::unique_ptr<INode> read = Read(first);
        ASSERT_NE(read, nullptr) << "tag " << node->tag;
        EXPECT_EQ(read->tag, node->tag);
        // Comparing bytes saves a field-by-field comparison for each kind: whatever the reader
        // drops or changes among the stored fields shows up as a difference in the second write.
        EXPECT_EQ(Write(read.get()), first) << "tag " << node->tag;
        seen[static_cast<size_t>(node->tag)] = true;
    }
    for (size_t tag = 0; tag < seen.size(); ++tag)
        EXPECT_TRUE(seen[tag]) << "no fixture of tag " << tag;
}

TEST(StoredRoundTrip, ContainerCarriesAnyBytesAndAGameScriptHasItsMark) {
    // The fixed seed gives the same noise on each run, so a failure can be repeated. Random bytes
    // hardly compress, which covers a stream that does not get smaller.
    std::mt19937 random(7);
    std::string noise(5000, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random());
    // The explicit length 5 is needed because a string built from the literal alone would end at
    // the first zero byte.
    for (const std::string& bytes : {std::string("\xFF\x06\0\0\0", 5), noise}) {
        std::string text;
        ASSERT_TRUE(EncodeStoredUnit(bytes, true, text));
        // The flag only adds the mark. '#' is not a Base64 character, so unmarked text can't begin
        // with it, and DecodeStoredUnit takes both forms without being told which one it has.
        EXPECT_EQ(text[0], '#');
        std::string back;
        ASSERT_TRUE(DecodeStoredUnit(text, back));
        EXPECT_EQ(back, bytes);
        ASSERT_TRUE(EncodeStoredUnit(bytes, false, text));
        EXPECT_NE(text[0], '#');
        ASSERT_TRUE(DecodeStoredUnit(text, back));
        EXPECT_EQ(back, bytes);
    }
}

TEST(StoredRoundTrip, WholeUnitKeepsItsDeclarationsInOrder) {
    CompileResult unit;
    unit.classes = {Class("First"), Class("Second")};
    unit.extensions = {new ExtensionDef()};
    auto* enumDef = new EnumDef();
    enumDef->name = Sym("Kinds");
    unit.enums = {enumDef};
    unit.block = new BlockNode();
    std::string text;
    std::string error;
    ASSERT_TRUE(SerializeUnit(unit, nullptr, text, error)) << error;
    StoredUnit read;
    ASSERT_TRUE(LoadSerializedUnit(text, read));
    ASSERT_EQ(read.unit.classes.size(), 2u);
    // Checking the second class by name, and not just the count, is what shows that the order was
    // kept.
    EXPECT_STREQ(SymbolName(read.unit.classes[1]->name), "Second");
    EXPECT_EQ(read.unit.extensions.size(), 1u);
    EXPECT_EQ(read.unit.enums.size(), 1u);
    EXPECT_NE(read.unit.block, nullptr);
}

// Five bytes: 0xFF, the version, then three zeros. Passing another version gives a header that
// differs in that one byte.
std::string Header(int version = kAstVersion) {
    return std::string("\xFF", 1) + static_cast<char>(version) + std::string(3, '\0');
}

// Lowest byte first, so 1000 becomes E8 03 00 00 and -5 becomes FB FF FF FF. The cast to unsigned
// comes before the shift so that negative values shift in zeros.
std::string Le32(int32_t value) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
    return out;
}

std::string UnitOf(INode* node) {
    return Header() + Write(node);
}

TEST(StoredDamage, EveryCutOfAUnitIsRefusedAndLeavesNothing) {
    std::unique_ptr<INode> everything(Class("Cut"));
    const std::string bytes = UnitOf(everything.get());
    StoredUnit unit;
    // The whole unit is read first, so the cuts are known to fail because of their length. It also
    // leaves a class in the unit, and the first refused cut has to clear it.
    ASSERT_TRUE(ReadUnitBytes(bytes, unit));
    // Starts at 6, the five header bytes plus the tag, which is the shortest cut that has begun a
    // record.
    for (size_t length = 6; length < bytes.size(); ++length) {
        EXPECT_FALSE(ReadUnitBytes(std::string_view(bytes).substr(0, length), unit)) << length;
        EXPECT_TRUE(unit.unit.classes.empty());
    }
}

TEST(StoredDamage, BadLengthsVersionsTagsAndCountsAreRefused) {
    // A span is two 32-bit numbers, so eight bytes follow the tag in the records built by hand
    // below.
    const std::string span = Le32(0) + Le32(0);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each entry is laid out by hand in the order the reader takes the fields. An empty block, for
    // example, is its tag, eight span bytes and a zero count. The loop checks only that a unit is
    // refused, not why, so when a record's layout changes these bytes must follow, or an entry may
    // fail for a reason other than the one it names.
    const Case cases[] = {
        {"negative string length", Header() + static_cast<char>(kTagClassDef) + span + Le32(-5)},
        {"string past the end", Header() + static_cast<char>(kTagClassDef) + span + Le32(1000) + "abc"},
        {"version above the writer's",
         Header(kAstVersion + 1) + static_cast<char>(kTagBlockNode) + span + '\0'},
        {"unknown top-level tag before a good record",
         Header() + '\x2F' + static_cast<char>(kTagBlockNode) + span + '\0'},
        {"100 at the top level", Header() + static_cast<char>(NoNodeByte)},
        {"a record that never stands at the top",
         Header() + static_cast<char>(kTagIntNode) + span + Le32(1) + '\0'},
        {"token count beyond the unit", Header() + static_cast<char>(kTagTokenStreamNode) + Le32(0x7FFFFFFF)},
        {"type-argument count beyond the unit", Header() + static_cast<char>(kTagBlockNode) + span + '\x01' +
                                                    static_cast<char>(kTagIndexNode) + span + "\x64\x64\x01" +
                                                    Le32(0x7FFFFFFF)},
        {"a getter that is no function",
         Header() + static_cast<char>(kTagClassDef) + span + Le32(0) + std::string(3, '\0') + '\0' + '\x01' +
             static_cast<char>(kTagFieldDef) + span + std::string(7, '\0') + Le32(0) + std::string(5, '\0') +
             static_cast<char>(kTagIntNode) + span + Le32(0) + '\0'},
    };
    for (const Case& c : cases) {
        // A fresh unit for each entry, so anything found in it afterwards came from the refused
        // bytes.
        StoredUnit unit;
        EXPECT_FALSE(ReadUnitBytes(c.bytes, unit)) << c.what;
        EXPECT_TRUE(unit.unit.classes.empty() && unit.unit.block == nullptr) << c.what;
    }
}

TEST(StoredDamage, AUnitOfALaterVersionIsRefusedNamingBothVersions) {
    StoredUnit unit;
    // The same record is first accepted at the current version. The second call differs in the
    // version byte alone, so that byte must be the cause of the refusal.
    ASSERT_TRUE(ReadUnitBytes(
        Header(kAstVersion) + static_cast<char>(kTagBlockNode) + Le32(0) + Le32(0) + '\0', unit));
    ASSERT_NE(unit.unit.block, nullptr);
    // Capturing starts after the good read, so the text searched below comes from the refused one.
    LogCapture log;
    EXPECT_FALSE(ReadUnitBytes(
        Header(kAstVersion + 1) + static_cast<char>(kTagBlockNode) + Le32(0) + Le32(0) + '\0', unit));
    // The block from the good read must be gone, not left over from the earlier call.
    EXPECT_EQ(unit.unit.block, nullptr);
    const std::string expected = "stored unit has format version " + std::to_string(kAstVersion + 1) +
                                 ", newer than the " + std::to_string(kAstVersion) + " this program reads";
    EXPECT_NE(log.Text().find(expected), std::string::npos) << log.Text();
}

// The depth counts the outermost block too: Nested(1) is a single empty block, and Nested(3) goes
// through the loop twice to add two more.
BlockNode* Nested(int depth) {
    auto* outer = new BlockNode();
    BlockNode* inner = outer;
    for (int i = 1; i < depth; ++i) {
        auto* next = new BlockNode();
        inner->statements.push_back(next);
        inner = next;
    }
    return outer;
}

TEST(StoredDamage, NestingStopsAt512Records) {
    StoredUnit unit;
    // The limit itself is still accepted and one level more is not. Write also checks that the
    // writer puts out the deeper unit without failing, so the refusal comes from reading.
    std::unique_ptr<INode> deepest(Nested(kMaxStoredDepth));
    EXPECT_TRUE(ReadUnitBytes(UnitOf(deepest.get()), unit));
    std::unique_ptr<INode> tooDeep(Nested(kMaxStoredDepth + 1));
    EXPECT_FALSE(ReadUnitBytes(UnitOf(tooDeep.get()), unit));
    // Hostile nesting far beyond any script, in the bytes alone.
    std::string bytes = Header();
    // Each round adds ten bytes, a block that claims one statement, which the next round supplies.
    // The call has to return false after a bounded depth; following all 100,000 levels by
    // recursion could exhaust the stack.
    for (int i = 0; i < 100000; ++i)
        bytes += std::string(1, static_cast<char>(kTagBlockNode)) + Le32(0) + Le32(0) + '\x01';
    EXPECT_FALSE(ReadUnitBytes(bytes, unit));
    // Types nest too.
    bytes = Header() + static_cast<char>(kTagDefaultNode) + Le32(0) + Le32(0);
    // Each pair of bytes opens one more type inside the last, so the bound has to hold for types
    // as well as for node records.
    for (int i = 0; i < 100000; ++i)
        bytes += "\x0C\x01";
    EXPECT_FALSE(ReadUnitBytes(bytes, unit));
}

TEST(StoredDamage, ContainerSizeMustMatchWhatTheStreamInflatesTo) {
    const std::string bytes = Header();
    std::string text;
    ASSERT_TRUE(EncodeStoredUnit(bytes, false, text));
    const std::string container = Base64Decode(text);
    // A container is a four-byte size followed by the compressed stream. Splitting them here lets
    // the loop pair a good stream with a wrong size.
    const std::string stream = container.substr(4);
    std::string out;
    // The header is 5 bytes long, so 4 and 6 miss the true size by one on either side. The others
    // are zero, negative or one above the largest size allowed.
    for (int32_t size : {0, -1, 4, 6, kMaxStoredUnitBytes + 1, INT32_MIN}) {
        const std::string damaged = Le32(size) + stream;
        EXPECT_FALSE(DecodeStoredUnit(Base64Encode(damaged.data(), uint32_t(damaged.size())), out)) << size;
        EXPECT_TRUE(out.empty());
    }
    // Here the size is right but the stream lacks its last three bytes.
    const std::string cut = container.substr(0, container.size() - 3);
    EXPECT_FALSE(DecodeStoredUnit(Base64Encode(cut.data(), uint32_t(cut.size())), out));
    EXPECT_FALSE(DecodeStoredUnit("#", out));
    // Four Base64 characters give at most three bytes, too few for the size field.
    EXPECT_FALSE(DecodeStoredUnit("#AAAA", out));
    // The undamaged text still decodes into the same string after all the failures.
    EXPECT_TRUE(DecodeStoredUnit(text, out));
}

// The values count up from 0, so a statement's value is also its expected position.
BlockNode* Statements(int count) {
    auto* block = new BlockNode();
    for (int i = 0; i < count; ++i)
        block->statements.push_back(Int(i));
    return block;
}

// The statements of a read block in order, through the plain blocks that
// long lists are stored as.
void Flatten(INode* node, std::vector<int32_t>& values) {
    // Integers are appended in the order they are met, and blocks are opened recursively, so the
    // result does not depend on how the list was split. The function returns void because
    // ASSERT_EQ needs that; a failed assertion leaves only the current call.
    if (node->tag == kTagIntNode) {
        values.push_back(static_cast<IntNode*>(node)->value);
        return;
    }
    ASSERT_EQ(node->tag, kTagBlockNode);
    for (INode* statement : static_cast<BlockNode*>(node)->statements)
        Flatten(statement, values);
}

TEST(StoredLists, LongStatementListsSurviveAsNestedBlocks) {
    struct Case {
        int count;
        size_t outer;
    };
    // A list of 255 is stored as it stands. Longer ones become blocks of blocks, with an outer
    // count of the length divided by 255 and rounded up: 256 gives 2 and 1000 gives 4.
    for (const Case& c : {Case{255, 255}, Case{256, 2}, Case{1000, 4}}) {
        std::unique_ptr<INode> block(Statements(c.count));
        const std::string bytes = Write(block.get());
        std::unique_ptr<INode> read = Read(bytes);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(static_cast<BlockNode*>(read.get())->statements.size(), c.outer) << c.count;
        std::vector<int32_t> values;
        Flatten(read.get(), values);
        ASSERT_EQ(values.size(), static_cast<size_t>(c.count));
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(values[static_cast<size_t>(i)], i);
        // Writing the nested form again must not split it further, or a unit would change each
        // time it was saved.
        EXPECT_EQ(Write(read.get()), bytes);
    }
}

TEST(StoredLists, OtherListsAbove255RefuseTheUnit) {
    CompileResult unit;
    unit.block = new BlockNode();
    auto* call = new FunctionCallNode();
    // 256 is one more than the longest list allowed. Arguments can't be wrapped in blocks as
    // statements can, so the writer has to refuse.
    for (int i = 0; i < 256; ++i)
        call->args.push_back(Int(i));
    static_cast<BlockNode*>(unit.block)->statements.push_back(call);
    std::string text;
    std::string error;
    EXPECT_FALSE(SerializeUnit(unit, nullptr, text, error));
    EXPECT_EQ(error, "an argument list has 256 entries; a stored unit holds at most 255");
    EXPECT_TRUE(text.empty());

    // Dropping one argument leaves 255, which must be accepted. The list holds raw pointers, so
    // the node is deleted before its entry is removed; popping alone would leak it.
    delete call->args.back();
    call->args.pop_back();
    AstWriter writer;
    writer.WriteNode(call);
    EXPECT_FALSE(writer.Failed());
}

// A unit of a class chain hundreds of bases deep whose every class holds an
// array of itself nested hundreds of levels deep, as a damaged or hostile
// unit may: each such type took the cube of its depth to resolve and
// interned a name per level, so the check ran for minutes and filled the
// process's symbol table. Each type is refused at once and the chain is
// still checked.
TEST(StoredDamage, DeepBaseChainOfDeeplyNestedTypesIsCheckedWithBoundedNames) {
    RegisterEngineApi();
    constexpr int kChain = 370;
    constexpr int kDepth = 300;
    CompileResult written;
    for (int i = 0; i < kChain; ++i) {
        const std::string name = "DeepChain" + std::to_string(i);
        auto* link = new ClassDef(SourceSpan(0, 1));
        link->name = Sym(name.c_str());
        // Each class names the one before it as its base, so the classes are written in an order
        // where a base precedes its derived class.
        if (i > 0) link->bases.push_back(bpType::ClassNamed(("DeepChain" + std::to_string(i - 1)).c_str()));
        bpType own = bpType::ClassNamed(name.c_str());
        // Wraps the class's own type in 300 arrays, far above the 64 levels the check allows.
        // Moving the type into its wrapper avoids copying the whole nest at each level.
        for (int level = 0; level < kDepth; ++level)
            own = bpType(kTypeArray, std::move(own));
        auto* variable = new VariableDef();
        variable->type = new bpType(std::move(own));
        variable->name = Sym(("deep" + std::to_string(i)).c_str());
        link->variables.push_back(variable);
        written.classes.push_back(link);
    }
    std::string bytes;
    std::string error;
    ASSERT_TRUE(WriteUnitBytes(written, nullptr, bytes, error)) << error;
    written.Clear();

    StoredUnit stored;
    ASSERT_TRUE(ReadUnitBytes(bytes, stored));
    ASSERT_EQ(stored.unit.classes.size(), static_cast<size_t>(kChain));
    // Counted after the read, when the names of the classes and variables are already in the
    // table, so the difference below is what the check itself adds.
    const size_t names = ProcessSymbolTable().Count();
    // Declared outside the block because the classes made by the check are needed after the
    // context has gone. The errors belong to the context and are counted before it ends.
    std::vector<std::unique_ptr<ClassDef>> made;
    {
        CompileContext context;
        made = CheckUnitClasses(stored.unit, context);
        // Each class has one variable that nests too deeply, so exactly one such error per class
        // is expected, 370 in all and not one per level.
        size_t refused = 0;
        for (const CompileErrorRecord& record : context.errors)
            refused += record.message == "type nesting too deep: more than 64 levels";
        EXPECT_EQ(refused, static_cast<size_t>(kChain));
    }
    // A handful of names a class (its generated functions'), none per level.
    EXPECT_LT(ProcessSymbolTable().Count() - names, static_cast<size_t>(kChain) * 8);
    // The limit above comes to 370 * 8 = 2,960 names. One name per level would be 370 * 300 =
    // 111,000, more than a 16-bit id can tell apart.
    EXPECT_EQ(ProcessSymbolTable().Refusals(), 0u);
    ClassDef* last = stored.unit.classes.back();
    ASSERT_NE(last, nullptr);
    // The last class is still marked as checked, so a refused member type does not stop the work
    // on its class.
    EXPECT_EQ(last->isChecked, 1);
    // Counts the steps up from the last class: 369 to reach DeepChain0 and one more to object,
    // which makes 370.
    int depth = 0;
    for (const ClassDef* at = last; at->baseClass != nullptr; at = at->baseClass)
        ++depth;
    // The chain and object at its root.
    EXPECT_EQ(depth, kChain);
    // The base chain has been walked by now. The classes made by the check are released first,
    // then the stored ones, and last must not be used after that.
    made.clear();
    stored.unit.Clear();
}

} // namespace stored_unit_test
