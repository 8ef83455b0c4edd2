// Trees printed back as indented source text.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace source_printer_test {

// Builds small syntax trees by hand and compares what ToSource makes of them with exact expected
// text, so spacing, line breaks and the treatment of null children are all pinned down. The
// helpers return new nodes as raw pointers to hang into a parent, and a test holds just the root.
// Most shapes are rows of one table that a loop prints; a class gets its own test because its text
// ends with a size computed at run time.
VarNode* Name(const char* text) {
    auto* node = new VarNode();
    node->name = InternSymbol(text);
    return node;
}

IntNode* Int(int32_t value) {
    auto* node = new IntNode();
    node->value = value;
    return node;
}

BlockNode* Block(std::vector<INode*> statements) {
    auto* block = new BlockNode();
    block->statements = std::move(statements);
    return block;
}

// A member access is an ordinary index node with isMember set and the member's name as its index,
// so Member(Name("a"), "AddAssign") stands for a.AddAssign.
IndexNode* Member(INode* object, const char* name) {
    auto* access = new IndexNode();
    access->isMember = 1;
    access->object = object;
    auto* member = new StringVarNode();
    member->name = InternSymbol(name);
    access->index = member;
    return access;
}

// A row holds a factory instead of a node, so a tree exists only while its own row is being
// checked.
struct Case {
    const char* what;
    std::function<INode*()> make;
    int indent;
    std::string text;
};

TEST(SourcePrinter, NodesPrintAsSource) {
    const Case cases[] = {
        {"a block of a declaration, a loop and a return",
         [] {
             auto* def = new VarDefNode();
             def->type = new bpType(kTypeInt);
             def->name = InternSymbol("x");
             def->init = Int(1);
             auto* loop = new WhileNode();
             loop->condition = Name("c");
             // As a loop body the block gets braces at the loop's indent and its statements two
             // spaces deeper, while the outer block prints its statements bare: with indent 2 the
             // brace has 2 spaces and the break has 4.
             loop->body = Block({new BreakNode()});
             auto* ret = new ReturnNode();
             ret->value = Name("x");
             // The null statement must leave no trace, neither an empty line nor a lone semicolon.
             return Block({def, loop, nullptr, ret});
         },
         2, "  int x = 1;\n  while (c)\n  {\n    break;\n  }\n  return x;\n"},
        {"a return without a value", [] { return Block({new ReturnNode()}); }, 0, "return ;\n"},
        {"an assignment without a target",
         [] {
             auto* assign = new AssignNode();
             assign->value = Int(3);
             return assign;
         },
         0, "<null> = 3"},
        {"a float of value 1",
         [] {
             // No decimal point or suffix is expected, so the text alone does not tell this node
             // from an int.
             auto* value = new FloatNode();
             value->value = 1;
             return value;
         },
         0, "1"},
        {"an int the check made a float",
         [] {
             IntNode* value = Int(2);
             value->asFloat = 1;
             return value;
         },
         0, "2"},
        {"the char 0", [] { return new CharNode(); }, 0, "''"},
        {"a char beyond ASCII",
         [] {
             // The value is a code point and the text is UTF-8: 0xE9 splits into 0xC0 | 3 and 0x80
             // | 0x29, the bytes C3 A9.
             auto* value = new CharNode();
             value->value = 0xE9;
             return value;
         },
         0, "'\xC3\xA9'"},
        {"an interpolated string",
         [] {
             // The node's own text comes first, then the parts in order; a string part is joined
             // on as plain text and other nodes are put in ${}.
             auto* text = new StringNode("a", SourceSpan());
             text->parts = {Name("x"), new StringNode("b", SourceSpan())};
             return text;
         },
         0, "\"a${x}b\""},
        {"a quote inside a string", [] { return new StringNode("say \"hi\"", SourceSpan()); }, 0,
         "\"say \"hi\"\""},
        {"an empty array", [] { return new ArrayConstructor(); }, 0, "[]"},
        {"a map of one pair",
         [] {
             auto* map = new MapConstructor();
             map->keys = {Int(1)};
             map->values = {Name("one")};
             return map;
         },
         0, "[1 : one]"},
        {"a call with a null middle argument",
         [] {
             auto* call = new FunctionCallNode();
             call->callee = Name("f");
             // The null argument goes together with its separator, giving "1, 3" and not "1, , 3".
             call->args = {Int(1), nullptr, Int(3)};
             return call;
         },
         0, "f(1, 3)"},
        {"a compound assignment",
         [] {
             auto* call = new FunctionCallNode();
             // The operator call keeps its member form in the output; it is not turned back into
             // +=.
             call->callee = Member(Name("a"), "AddAssign");
             call->args = {Int(1)};
             return call;
         },
         0, "a.AddAssign(1)"},
        {"a type test without and with a name",
         [] {
             auto* test = new IsNode();
             test->type = new bpType(kTypeInt);
             test->init = Name("v");
             auto* bound = new AsNode();
             bound->type = new bpType(kTypeInt);
             bound->init = Name("v");
             bound->name = InternSymbol("n");
             // The callee stays null and prints as nothing, so the outer parentheses are the
             // call's and the inner ones belong to each type test.
             auto* call = new FunctionCallNode();
             call->args = {test, bound};
             return call;
         },
         0, "((v is int), (v as int n))"},
        {"a range of an unknown mode",
         [] {
             auto* range = new RangeNode();
             // A mode without an operator text puts nothing between the ends, so 1 and 2 run
             // together as "12".
             range->mode = 5;
             range->from = Int(1);
             range->to = Int(2);
             return range;
         },
         0, "12"},
        {"a function literal without captures or parameters",
         [] {
             auto* literal = new FunctionNode();
             literal->body = Block({Name("x")});
             return literal;
         },
         0, "{ x;\n}"},
        {"a for loop of one statement",
         [] {
             // Only the condition is set; the empty first and last slots still keep their
             // semicolons.
             auto* loop = new ForNode();
             loop->condition = Name("c");
             loop->body = Block({Name("x")});
             return loop;
         },
         0, "for (; c; )\n{\n  x;\n\n}\n"},
        {"a function without body or native entry",
         [] {
             auto* function = new FunctionDef(SourceSpan(1, 2));
             function->name = InternSymbol("F");
             return function;
         },
         2, "  void F() {}\n"},
        {"a method with a body",
         [] {
             auto* function = new FunctionDef(SourceSpan(1, 2));
             function->name = InternSymbol("G");
             function->virtualKind = 2;
             // The printed bool comes from the argument of this function type, as the test sets no
             // returnType.
             function->type = bpType(kTypeMemFuncPtr, bpType(kTypeBool));
             function->body = Block({new ReturnNode()});
             return function;
         },
         0, "override bool G()\n{\n  return ;\n}\n"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<INode> node(c.make());
        // EXPECT lets the remaining rows run after a mismatch, and the label says which row
        // failed.
        EXPECT_EQ(node->ToSource(c.indent), c.text) << c.what;
    }
}

TEST(SourcePrinter, ClassEndsWithItsSize) {
    ClassDef found(SourceSpan(0, 9));
    found.name = InternSymbol("Box");
    auto* variable = new VariableDef();
    variable->type = new bpType(kTypeInt);
    variable->name = InternSymbol("side");
    variable->offset = 16;
    found.variables.push_back(variable);
    const std::string text = found.ToSource(0);
    // "class Box" has 9 characters; the line break and the brace make 11.
    EXPECT_EQ(text.substr(0, 11), "class Box\n{");
    EXPECT_NE(text.find("\nint side;\n// 16\n"), std::string::npos) << text;
    const std::string end = "\n}\n// size: " + std::to_string(found.InstanceSize(true));
    // The difference of sizes below is unsigned and would wrap around for a text shorter than the
    // ending, so the test stops here first.
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
}

} // namespace source_printer_test
