// The tree creator's dispatch, placeholders, compile units, types and
// parameters.

#include "TreeTestSupport.h"

#include "orlin/analysis/PrimeHashTable.h"
#include "orlin/frontend/TypeAtTokenTable.h"

#include <gtest/gtest.h>

using namespace tree_test;

namespace {

// Searches depth first, testing a node before its children, so the outermost match on the leftmost
// branch is returned, and the start node itself can be the answer. It gives null if no node
// matches, which callers have to check before visiting the result.
template <class Context> Context* FindContext(antlr4::tree::ParseTree* node) {
    if (auto* found = dynamic_cast<Context*>(node)) return found;
    for (antlr4::tree::ParseTree* child : node->children)
        if (Context* found = FindContext<Context>(child)) return found;
    return nullptr;
}

} // namespace

TEST(TreeCreatorDispatch, AnIfStatementReachesVisitIf) {
    CompileContext context;
    OrlinParse parse("if a { }", context);
    OrlinParser::BlockEofContext* root = parse.Run([](OrlinParser& p) { return p.blockEof(); });
    OrlinParser::StatContext* stat = root->block()->stat(0);
    ASSERT_NE(dynamic_cast<OrlinParser::IfContext*>(stat), nullptr);
    // Labelled alternatives such as IfContext share the rule index of their rule, here the
    // statement rule. ANTLR numbers rules by their order in the grammar, so adding or moving a
    // rule ahead of this one changes the 32.
    EXPECT_EQ(stat->getRuleIndex(), 32u);
    OrlinTreeCreator creator;
    NodePtr node = orlin_tree::TakeNode(creator.visit(stat));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->tag, kTagBranchNode);
}

// Visiting a field by itself yields a placeholder. The value is a long, not a node, so code that
// asks for a NodePtr gets std::bad_cast instead of a null pointer; a field has to be read through
// its parent.
TEST(TreeCreatorDispatch, AFieldAloneGivesALongZeroThatIsNoNode) {
    CompileContext context;
    OrlinParse parse("[a: b]", context);
    auto* field = FindContext<OrlinParser::FieldContext>(parse.Run([](OrlinParser& p) { return p.exp(); }));
    ASSERT_NE(field, nullptr);
    OrlinTreeCreator creator;
    antlrcpp::Any result = creator.visit(field);
    ASSERT_TRUE(result.is<long>());
    EXPECT_EQ(result.as<long>(), 0L);
    EXPECT_THROW(result.as<NodePtr>(), std::bad_cast);
}

TEST(TreeCreatorDispatch, ABareExpressionGivesAnEmptyResult) {
    // Built by hand with no parent and no children, this context is none of the labelled
    // expression alternatives, so there is nothing to build a node from and the result is an empty
    // Any, not a numeric placeholder.
    OrlinParser::ExpContext bare(nullptr, 0);
    OrlinTreeCreator creator;
    EXPECT_TRUE(creator.visit(&bare).isNull());
}

// The contexts that their parents read directly give a placeholder.
TEST(TreeCreatorDispatch, PlaceholdersHaveTheirKinds) {
    OrlinTreeCreator c;
    enum Kind { Empty, Int, Long };
    struct Case {
        const char* name;
        std::function<antlrcpp::Any()> visit;
        Kind kind;
    };
// Makes one table entry: the method's name for failure messages, a lambda to run it, and the kind
// of placeholder expected. The lambda calls the visit method directly on a context without
// children, so that method must not rely on any child being there. It holds the creator by
// reference and must run while c is alive.
#define CASE(Name, kind) {#Name, [&] { OrlinParser::Name##Context x(nullptr, 0); return c.visit##Name(&x); }, kind}
    const Case cases[] = {
        CASE(Enumlist, Empty), CASE(EnumValue, Empty), CASE(Tplnamelist, Empty), CASE(Typelist, Empty),
        CASE(Variableinner_var, Int), CASE(Variableinner_type, Int), CASE(Subconstructor, Int), CASE(Arrs, Int),
        CASE(OperatorShift, Int), CASE(Setvariable, Long), CASE(Namelist, Long), CASE(Elseif, Long),
        CASE(T_case, Long), CASE(Default_case, Long), CASE(T_case_values, Long), CASE(Assigntoken, Long),
        CASE(Functiondef, Long), CASE(Capture, Long), CASE(Entrylist, Long),
        CASE(Fieldlist, Long), CASE(Field, Long), CASE(OperatorComparison, Long), CASE(OperatorAddSub, Long),
        CASE(OperatorMulDivMod, Long), CASE(OperatorUnary, Long), CASE(OperatorUnaryPostStat, Long),
        CASE(OperatorUnaryPost, Long), CASE(OperatorRange, Long), CASE(Interpolated_regular_string, Long),
        CASE(Interpolated_verbatim_string, Long), CASE(Interpolated_regular_string_part, Long),
        CASE(Interpolated_verbatim_string_part, Long), CASE(Interpolated_string_expression, Long),
    };
#undef CASE
    // Pins the size of the table, 4 empty, 5 int and 24 long entries, so that a line dropped or
    // added by mistake is noticed.
    EXPECT_EQ(std::size(cases), 33u);
    for (const Case& placeholder : cases) {
        antlrcpp::Any result = placeholder.visit();
        switch (placeholder.kind) {
        case Empty: EXPECT_TRUE(result.isNull()) << placeholder.name; break;
        // Any keeps the exact type, so an int zero and a long zero are different results even on
        // platforms where both have the same size.
        case Int: EXPECT_TRUE(result.is<int>() && result.as<int>() == 0) << placeholder.name; break;
        case Long: EXPECT_TRUE(result.is<long>() && result.as<long>() == 0) << placeholder.name; break;
        }
    }
}

// ---- compile units

TEST(TreeCreatorUnit, ClassesComeAsInterfacesThenClassesThenStructs) {
    // The source order is S, B, E, I, C, X. The class list is grouped by kind, giving I, then B
    // and C, then S, and within the class group the source order stays: B before C. The enum and
    // the extension go to lists of their own, and a unit without statements leaves the block null.
    CompileResult unit = Unit("struct S {} class B {} enum E { A } interface I {} class C {} extension X {}");
    ASSERT_EQ(unit.classes.size(), 4u);
    EXPECT_EQ(std::string(SymbolName(unit.classes[0]->name)), "I");
    EXPECT_EQ(std::string(SymbolName(unit.classes[1]->name)), "B");
    EXPECT_EQ(std::string(SymbolName(unit.classes[2]->name)), "C");
    EXPECT_EQ(std::string(SymbolName(unit.classes[3]->name)), "S");
    ASSERT_EQ(unit.enums.size(), 1u);
    ASSERT_EQ(unit.extensions.size(), 1u);
    EXPECT_EQ(unit.block, nullptr);
}

TEST(TreeCreatorUnit, AStatementListGivesItsBlock) {
    std::unique_ptr<BlockNode> block = Block("a(); return;");
    ASSERT_NE(block, nullptr);
    // The underscore is how a return without a value is printed, so the missing expression stays
    // visible in the shape.
    EXPECT_EQ(Shapes(block->statements), "a(), return _");
}

// ---- types

TEST(TreeCreatorTypes, WrittenTypesBecomeDescriptors) {
    struct Case {
        const char* text;
        uint8_t kind;
        const char* printed;
    };
    // The pairs worth noting are those that look alike: Array<int> gives the same descriptor kind
    // and printed form as int[], and Class becomes a class value with exactly one argument but
    // stays an ordinary class with none or two. Printing drops the space after a comma.
    const Case cases[] = {
        {"int", kTypeInt, "int"},
        {"Foo", kTypeClass, "Foo"},
        {"int[][]", kTypeArray, "int[][]"},
        {"ref int[]", kTypeArray, "ref int[]"},
        {"Class<Foo>", kTypeClassValue, "Class<Foo>"},
        {"Class<A, B>", kTypeClass, "Class<A,B>"},
        {"Class", kTypeClass, "Class"},
        {"Array<int>", kTypeArray, "int[]"},
        {"Map<string, List<int>>", kTypeClass, "Map<string,List<int>>"},
        {"Func<int, bool>", kTypeFunc, "Func<int,bool>"},
    };
    for (const Case& c : cases) {
        const bpType type = Type(c.text);
        EXPECT_EQ(type.kind, c.kind) << c.text;
        EXPECT_EQ(TypeToString(type), c.printed) << c.text;
    }
}

// Each pair of brackets wraps the type in one more array whose single argument is its element:
// int[][] is an array of an array of int, and the int has no arguments. The ref mark belongs to
// the outermost descriptor, so the element of "ref int[]" does not carry it.
TEST(TreeCreatorTypes, ArraysNestAroundTheElementType) {
    const bpType type = Type("int[][]");
    ASSERT_EQ(type.kind, kTypeArray);
    ASSERT_EQ(type.args.size(), 1u);
    ASSERT_EQ(type.args[0].kind, kTypeArray);
    ASSERT_EQ(type.args[0].args.size(), 1u);
    EXPECT_EQ(type.args[0].args[0].kind, kTypeInt);
    EXPECT_TRUE(type.args[0].args[0].args.empty());
    EXPECT_EQ(Type("ref int[]").isRef, 1);
    EXPECT_EQ(Type("ref int[]").args[0].isRef, 0);
}

// With one argument the descriptor takes the argument's name, Foo, and keeps no argument list; the
// word Class survives in the kind alone. With two arguments the name is Class itself and both
// arguments are kept.
TEST(TreeCreatorTypes, ClassOfOneTypeIsItsClassObject) {
    const bpType one = Type("Class<Foo>");
    EXPECT_EQ(one.kind, kTypeClassValue);
    EXPECT_EQ(one.name, InternSymbol("Foo"));
    EXPECT_TRUE(one.args.empty());
    const bpType two = Type("Class<A, B>");
    EXPECT_EQ(two.kind, kTypeClass);
    EXPECT_EQ(two.name, InternSymbol("Class"));
    EXPECT_EQ(two.args.size(), 2u);
}

// The template arguments stay as text inside the name, "Cb<int,string>" without spaces, while the
// argument list holds the parameter types from the parentheses. Code that wants int and string
// will therefore not find them in args.
TEST(TreeCreatorTypes, AFunctionPointerTextNamesItsTemplate) {
    antlrcpp::Any result = Build("Cb<int,string>(float, bool)", [](OrlinParser& p) { return p.typeList(); });
    ASSERT_TRUE(result.is<bpType>());
    const bpType& type = result.as<bpType>();
    EXPECT_EQ(type.kind, kTypeFuncPtr);
    EXPECT_EQ(std::string(SymbolName(type.name)), "Cb<int,string>");
    ASSERT_EQ(type.args.size(), 2u);
    EXPECT_EQ(type.args[0].kind, kTypeFloat);
    EXPECT_EQ(type.args[1].kind, kTypeBool);
}

TEST(TreeCreatorTypes, ATypeListGivesEveryType) {
    antlrcpp::Any result = Build("int, Foo<bar>[]", [](OrlinParser& p) { return p.types(); });
    ASSERT_TRUE(result.is<std::vector<bpType>>());
    const std::vector<bpType>& types = result.as<std::vector<bpType>>();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(TypeToString(types[1]), "Foo<bar>[]");
}

TEST(TreeCreatorTypes, EveryWrittenTypeIsEnteredAtItsNameToken) {
    // Entries are looked up by token index alone, so one left from another text could be taken for
    // a type of this one; the table is emptied first.
    TypeAtTokenTable().Clear();
    // Tokens: class C { int x ; Foo < bar > f ( ) { } }: the types at 3, 6 and 8.
    CompileResult unit = Unit("class C { int x; Foo<bar> f() { } }");
    std::vector<std::string> entries;
    // The text has far fewer than 40 tokens, so the loop also shows that nothing was entered at
    // other places, such as the names x and f. A type argument gets its own entry: bar at 8 as
    // well as Foo<bar> at 6.
    for (int32_t index = 0; index < 40; ++index) {
        if (const bpType* found = TypeAtTokenTable().Find(index))
            entries.push_back(std::to_string(index) + " " + TypeToString(*found));
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"3 int", "6 Foo<bar>", "8 bar"}));
}

TEST(TreeCreatorTypes, ARefTypeIsEnteredWithoutItsRef) {
    TypeAtTokenTable().Clear();
    (void)Type("ref int");
    // Token 0 is "ref" and token 1 is "int". The entry sits at the type's name, not at the start
    // of the written type, and describes plain int.
    const bpType* found = TypeAtTokenTable().Find(1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->isRef, 0);
}

// ---- parameters

TEST(TreeCreatorParams, ParametersHaveTypeNameAndTheNameTokensSpan) {
    std::unique_ptr<ClassDef> c = OnlyClass("class C { static void f(int a, ref Foo b) { } }");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->methods.size(), 1u);
    const std::vector<bpParam*>& params = c->methods[0]->params;
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(std::string(SymbolName(params[0]->name)), "a");
    EXPECT_EQ(params[0]->type.kind, kTypeInt);
    // The span covers the parameter's name and not its type: in "int a" it would otherwise reach
    // from int to a and the two ends would differ.
    EXPECT_EQ(params[0]->span.firstToken, params[0]->span.lastToken);
    EXPECT_EQ(params[1]->type.isRef, 1);
    EXPECT_EQ(TypeToString(params[1]->type), "ref Foo");
}
