// The checker on parsed scripts: what the declaration and class passes
// leave in the classes (bases, generated constructors, member tables,
// layout, slots), where the messages of the corpus cannot look.

#include "CheckedScriptSupport.h"
#include "OrlinCheck.h"
#include "ToolProcess.h"

#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The messages stay in the order the checker gave them, so a test that compares this text fixes
// their order too. An empty result means that the script was accepted.
std::string Messages(const OrlinCheckedUnit& checked) {
    std::string text;
    for (const OrlinCheckMessage& message : checked.messages)
        text += std::to_string(message.line) + ": " + message.text + "\n";
    return text;
}

// Find returns a pointer to the table's entry, or null for an unknown name. The entry is unwrapped
// here so that callers can compare plain class pointers.
ClassDef* Builtin(const char* name) {
    ClassDef* const* found = BuiltinClassTable().Find(InternSymbol(name));
    return found != nullptr ? *found : nullptr;
}

// Looks through the class's own list and does not follow baseClass. The tests use the result
// without a null test, so a name must be one the script declares.
const VariableDef* Variable(const ClassDef& owner, const char* name) {
    for (const VariableDef* variable : owner.variables)
        if (variable != nullptr && variable->name == InternSymbol(name)) return variable;
    return nullptr;
}

// Reads the member table, which can also answer with an inherited member or a whole overload set.
// The result is therefore a plain node whose tag tells what was found.
INode* Member(const ClassDef& owner, const char* name) {
    INode* const* found = owner.members.Find(InternSymbol(name));
    return found != nullptr ? *found : nullptr;
}

// Hidden parameters are included: a constructor's list starts with "this". A null parameter shows
// as "?" and keeps its place in the list.
std::vector<std::string> ParamNames(const FunctionDef& function) {
    std::vector<std::string> names;
    for (const bpParam* param : function.params) names.push_back(param != nullptr ? SymbolName(param->name) : "?");
    return names;
}

} // namespace

TEST(CheckerLayout, OffsetsAndSizes) {
    const OrlinCheckedUnit checked = CheckOrlinUnit("interface IRun { void Run(); }\n"
                                                    "class Root { int a; int b; }\n"
                                                    "struct Pair { int a; int b; }\n"
                                                    "class Runner : Root, IRun { int c; void Run() { } }\n");
    ASSERT_EQ(Messages(checked), "");
    const ClassDef* root = checked.Class("Root");
    const ClassDef* pair = checked.Class("Pair");
    const ClassDef* runner = checked.Class("Runner");
    ASSERT_TRUE(root && pair && runner);
    // A class's first variable starts at 16, behind the object's header, while a struct's starts
    // at 0. Root therefore ends at 16 + 4 + 4 = 24, and Pair takes 8 bytes in all.
    EXPECT_EQ(Variable(*root, "a")->offset, 16);
    EXPECT_EQ(Variable(*root, "b")->offset, 20);
    EXPECT_EQ(root->objectSize, 24);
    EXPECT_EQ(Variable(*pair, "a")->offset, 0);
    EXPECT_EQ(Variable(*pair, "b")->offset, 4);
    EXPECT_EQ(pair->valueSize, 8);
    ASSERT_EQ(runner->interfaceOffsets.size(), 1u);
    // The interface's place follows the base part directly: Root ends at 24, the place takes 8
    // bytes, and c comes at 32. The size is 32 + 4 = 36, which shows that it isn't rounded up to a
    // multiple of 8.
    EXPECT_EQ(runner->interfaceOffsets[0], 24);
    EXPECT_EQ(Variable(*runner, "c")->offset, 32);
    EXPECT_EQ(runner->objectSize, 36);
    // The interface table holds the implementing method at the method's slot.
    ASSERT_EQ(runner->interfaceTables.size(), 1u);
    ASSERT_EQ(runner->interfaceTables[0].size(), 1u);
    EXPECT_EQ(runner->interfaceTables[0][0], Method(*runner, "Run"));
}

// Derived names an interface that its base already has. It must get no second place in the object,
// or a pointer to the interface made through Base would differ from one made through Derived.
TEST(CheckerLayout, InheritedInterfaceSharesTheBasePlace) {
    const OrlinCheckedUnit checked = CheckOrlinUnit("interface IRun { void Run(); }\n"
                                                    "class Base : IRun { int a; void Run() { } }\n"
                                                    "class Derived : Base, IRun { int b; }\n");
    ASSERT_EQ(Messages(checked), "");
    const ClassDef* base = checked.Class("Base");
    const ClassDef* derived = checked.Class("Derived");
    ASSERT_EQ(derived->interfaces.size(), 1u);
    EXPECT_EQ(derived->interfaceOffsets, base->interfaceOffsets);
    // b begins exactly where Base ends, so nothing was put in between for the repeated interface.
    EXPECT_EQ(Variable(*derived, "b")->offset, base->objectSize);
    // The inherited method fills the table.
    EXPECT_EQ(derived->interfaceTables[0][0], Method(*base, "Run"));
}

// Base has a fitting Run but doesn't name the interface, and Runner names it but has no Run. The
// table must be filled by searching the base chain, not just the class's own methods.
TEST(CheckerLayout, InterfaceImplementedByAnInheritedMethod) {
    const OrlinCheckedUnit checked = CheckOrlinUnit("interface IRun { void Run(); }\n"
                                                    "class Base { void Run() { } }\n"
                                                    "class Runner : Base, IRun { }\n");
    ASSERT_EQ(Messages(checked), "");
    const ClassDef* runner = checked.Class("Runner");
    ASSERT_EQ(runner->interfaceTables.size(), 1u);
    EXPECT_EQ(runner->interfaceTables[0][0], Method(*checked.Class("Base"), "Run"));
}

TEST(CheckerLayout, VirtualSlots) {
    const OrlinCheckedUnit checked = CheckOrlinUnit("class Root { virtual int Size { get; set; } }\n"
                                                    "class Shape { virtual void Draw() { } virtual void Fill() { } }\n"
                                                    "class Box : Shape { override void Fill() { } virtual void Open() { } }\n");
    ASSERT_EQ(Messages(checked), "");
    const ClassDef* root = checked.Class("Root");
    ASSERT_EQ(root->fields.size(), 1u);
    // Virtual members start at slot 2. A property with get and set takes two slots, here 2 and 3,
    // which makes the count 4.
    EXPECT_EQ(root->fields[0]->slot, 2);
    EXPECT_EQ(root->virtualSlotCount, 4);
    const ClassDef* shape = checked.Class("Shape");
    const ClassDef* box = checked.Class("Box");
    EXPECT_EQ(Method(*shape, "Draw")->slot, 2);
    EXPECT_EQ(Method(*shape, "Fill")->slot, 3);
    // An override takes over the slot of the method it replaces, so calls through Shape reach
    // Box's version. A new virtual method goes behind the inherited ones: Draw 2, Fill 3, Open 4.
    EXPECT_EQ(Method(*box, "Fill")->slot, 3);
    EXPECT_EQ(Method(*box, "Open")->slot, 4);
    // Five entries for slots 0 to 4. The destructor stands in slot 0, and Draw, which Box doesn't
    // override, still points to Shape's method.
    ASSERT_EQ(box->vtableFunctions.size(), 5u);
    EXPECT_EQ(box->vtableFunctions[0], box->destructor);
    EXPECT_EQ(box->vtableFunctions[2], Method(*shape, "Draw"));
    EXPECT_EQ(box->vtableFunctions[3], Method(*box, "Fill"));
    EXPECT_EQ(box->vtableFunctions[4], Method(*box, "Open"));
}

TEST(CheckerLayout, TypeRecordsListTheChainThenTheInterfaces) {
    OrlinCheckedUnit checked = CheckOrlinUnit("interface IRun { void Run(); }\n"
                                              "class Base { int a; int b; }\n"
                                              "class Runner : Base, IRun { void Run() { } }\n");
    ASSERT_EQ(Messages(checked), "");
    ClassDef* runner = checked.Class("Runner");
    // The records are built by this call, which has to come before they are read below.
    runner->BuildTypeRecord();
    // One locator for the object itself at offset 0 and one for the interface's place. Base has
    // two ints behind the 16-byte header, so that place is at 16 + 8 = 24.
    ASSERT_EQ(runner->objectLocators.size(), 2u);
    EXPECT_EQ(runner->objectLocators[0]->offset, 0u);
    EXPECT_EQ(runner->objectLocators[1]->offset, 24u);
    EXPECT_EQ(runner->objectLocators[1]->index, 1u);
    EXPECT_EQ(runner->objectLocators[1]->owner, runner);
    ASSERT_NE(runner->typeHierarchy, nullptr);
    // Runner, Base, object, then IRun.
    ASSERT_EQ(runner->typeHierarchy->baseCount, 4u);
    // The hierarchy holds the address of a cell that in turn holds the array, hence the extra
    // dereference.
    RTBaseClassRecord** records = *runner->typeHierarchy->baseArrayCell;
    EXPECT_EQ(records[0]->type, runner->typeDescriptor);
    EXPECT_EQ(records[1]->type, checked.Class("Base")->typeDescriptor);
    EXPECT_EQ(records[2]->type, Builtin("object")->typeDescriptor);
    EXPECT_EQ(records[3]->type, checked.Class("IRun")->typeDescriptor);
    // The interface's record counts no bases below it, although an interface class has object as
    // its baseClass; object is listed once, through Base. The displacement is the same 24 as in
    // the interface's locator.
    EXPECT_EQ(records[3]->containedBases, 0u);
    EXPECT_EQ(records[3]->displacement, 24);
    EXPECT_STREQ(runner->typeDescriptor->name, "Runner");
}

TEST(CheckerDeclarations, ImplicitBases) {
    const OrlinCheckedUnit checked = CheckOrlinUnit("class Plain { }\n"
                                                    "struct Value { int a; }\n"
                                                    "interface IThing { }\n");
    ASSERT_EQ(Messages(checked), "");
    EXPECT_EQ(checked.Class("Plain")->baseClass, Builtin("object"));
    // A struct has no base at all, so code that walks up the chain must expect null there. An
    // interface does get object as its base, and a destructor and one constructor although the
    // script writes none.
    EXPECT_EQ(checked.Class("Value")->baseClass, nullptr);
    EXPECT_EQ(checked.Class("IThing")->baseClass, Builtin("object"));
    EXPECT_NE(checked.Class("IThing")->destructor, nullptr);
    EXPECT_EQ(checked.Class("IThing")->constructors->functions.size(), 1u);
}

TEST(CheckerDeclarations, TheSecondWrittenBaseWins) {
    const OrlinCheckedUnit checked = CheckOrlinUnit("class A { }\nclass B { }\nclass C : A, B { }\n");
    // The error doesn't stop the declaration: the later base replaces the earlier one, and the
    // class goes on with B.
    EXPECT_EQ(Messages(checked), "3: class already has a baseclass\n");
    EXPECT_EQ(checked.Class("C")->baseClass, checked.Class("B"));
}

TEST(CheckerDeclarations, InterfaceWrittenTwiceIsListedTwice) {
    const OrlinCheckedUnit checked = CheckOrlinUnit("interface I { }\nclass C : I, I { }\n");
    EXPECT_EQ(Messages(checked), "2: class already contains interface I\n");
    // The repeated entry is reported but not dropped, so code that reads the list after an error
    // must cope with duplicates.
    EXPECT_EQ(checked.Class("C")->interfaces.size(), 2u);
}

TEST(CheckerDeclarations, CyclicBasesEndWithAnErrorAndAnAcyclicChain) {
    const OrlinCheckedUnit checked = CheckOrlinUnit("class A : B { }\nclass B : C { }\nclass C : A { }\n");
    // The ring is cut at A, whose written base B would close it, and A falls back to object. What
    // remains is B to C to A to object, so later walks up the chain end. One message covers the
    // whole ring.
    EXPECT_EQ(Messages(checked), "1: cyclic base class B\n");
    const ClassDef* a = checked.Class("A");
    EXPECT_EQ(a->baseClass, Builtin("object"));
    EXPECT_EQ(checked.Class("C")->baseClass, a);
    // The first argument is the base and the second the class that may derive from it: with the
    // ring cut at A, B inherits from A but not the other way round.
    EXPECT_TRUE(ClassDef::Inherits(a, checked.Class("B")));
    EXPECT_FALSE(ClassDef::Inherits(checked.Class("B"), a));
}

TEST(CheckerDeclarations, StructConstructorsAndValueFunctions) {
    // x has a written type and y takes its type from its initialiser. That decides which of them
    // becomes a parameter of the generated constructor.
    const OrlinCheckedUnit checked = CheckOrlinUnit("struct Point { int x; var y = 2; }\n");
    ASSERT_EQ(Messages(checked), "");
    const ClassDef* point = checked.Class("Point");
    ASSERT_NE(point->constructors, nullptr);
    ASSERT_EQ(point->constructors->functions.size(), 2u);
    // The one added last comes first: the constructor from the typed variables.
    const FunctionDef* memberwise = point->constructors->functions[0];
    const FunctionDef* empty = point->constructors->functions[1];
    EXPECT_EQ(ParamNames(*empty), std::vector<std::string>{"this"});
    EXPECT_EQ(ParamNames(*memberwise), (std::vector<std::string>{"this", "x"}));
    // Both variables are set even though x alone is a parameter: the second entry, y, comes from
    // its initialiser. A struct's "this" is passed by reference, so the constructor writes to the
    // caller's value and not to a copy.
    ASSERT_EQ(memberwise->subconstructors.size(), 2u);
    EXPECT_STREQ(SymbolName(memberwise->subconstructors[1].name), "y");
    EXPECT_EQ(memberwise->params[0]->type.isRef, 1);
    const FunctionDef* assign = Method(*point, "Assign");
    const FunctionDef* clone = Method(*point, "Clone");
    ASSERT_TRUE(assign && clone);
    EXPECT_EQ(ParamNames(*assign), (std::vector<std::string>{"a", "b"}));
    // The first parameter is the target of the assignment and must be a reference for the caller
    // to see the change.
    EXPECT_EQ(assign->params[0]->type.isRef, 1);
    // Clone has no body to compile; its function kind is what marks it as a struct copy.
    EXPECT_EQ(clone->functionKind, kFunctionStructCopy);
    EXPECT_EQ(clone->body, nullptr);
    // The "var" has been replaced by the type of its initialiser 2.
    EXPECT_EQ(Variable(*point, "y")->type->kind, kTypeInt);
}

TEST(CheckerDeclarations, ConstructorPassedOnToTheBase) {
    const OrlinCheckedUnit checked = CheckOrlinUnit("class A { A(int count, string name) { } }\nclass B : A { }\n");
    ASSERT_EQ(Messages(checked), "");
    const ClassDef* b = checked.Class("B");
    // B writes no constructor, so it gets one with the parameters of A's. Its single
    // subconstructor entry is named after the base and passes on count and name; "this" is not
    // among those two arguments.
    ASSERT_EQ(b->constructors->functions.size(), 1u);
    const FunctionDef* constructor = b->constructors->functions[0];
    EXPECT_EQ(ParamNames(*constructor), (std::vector<std::string>{"this", "count", "name"}));
    ASSERT_EQ(constructor->subconstructors.size(), 1u);
    EXPECT_STREQ(SymbolName(constructor->subconstructors[0].name), "A");
    EXPECT_EQ(constructor->subconstructors[0].args.size(), 2u);
    // this, count, name, and the class as the result.
    EXPECT_EQ(TypeToString(constructor->type), "MemFuncPtr<B,int,string,B>");
}

TEST(CheckerMembers, OverloadSetsAndReplacement) {
    const OrlinCheckedUnit checked = CheckOrlinUnit("class Base { void f(int a) { } void g(int a) { } }\n"
                                                    "class Derived : Base { void f(string a) { } void g(int b) { } }\n");
    ASSERT_EQ(Messages(checked), "");
    const ClassDef* base = checked.Class("Base");
    const ClassDef* derived = checked.Class("Derived");
    INode* f = Member(*derived, "f");
    ASSERT_NE(f, nullptr);
    // The tag is tested first because the static_cast below checks nothing itself.
    ASSERT_EQ(f->tag, kTagOverloadNode);
    const auto* set = static_cast<OverloadNode*>(f);
    // f(int) and f(string) differ in their parameter types, so both stay callable, the derived one
    // first. g has the same parameter type in both classes, so Derived's replaces Base's; the
    // different parameter names a and b don't matter.
    ASSERT_EQ(set->functions.size(), 2u);
    EXPECT_EQ(set->functions[0], Method(*derived, "f"));
    EXPECT_EQ(set->functions[1], Method(*base, "f"));
    EXPECT_EQ(Member(*derived, "g"), Method(*derived, "g"));
    // Base's own table must be untouched by what Derived replaces, or lookups on a plain Base
    // would find Derived's method.
    EXPECT_EQ(Member(*base, "g"), Method(*base, "g"));
}

TEST(CheckerMembers, VariableNamedLikeAnInheritedMethodWins) {
    const OrlinCheckedUnit checked = CheckOrlinUnit("class Base { void Size() { } }\nclass Box : Base { int Size; }\n");
    // The clash is reported, yet the table ends up with the variable, so a later lookup of Size on
    // Box finds a variable and not the inherited method.
    EXPECT_EQ(Messages(checked), "2: Name Size is already taken\n");
    EXPECT_EQ(Member(*checked.Class("Box"), "Size")->tag, kTagVariableDef);
}

TEST(CheckerTypes, TemplateInstancesByArgumentText) {
    const OrlinCheckedUnit checked = CheckOrlinUnit("class List<T> { T first; }\n"
                                                    "class Uses { List<int> a; List<int> b; List<string> c; }\n");
    ASSERT_EQ(Messages(checked), "");
    const ClassDef* uses = checked.Class("Uses");
    const ClassDef* ints = checked.Class("List<int>");
    ASSERT_NE(ints, nullptr);
    // Both uses of List<int> must share one class object, because types are told apart by the
    // class pointer. List<string> is a class of its own.
    EXPECT_EQ(Variable(*uses, "a")->type->classDef, ints);
    EXPECT_EQ(Variable(*uses, "b")->type->classDef, ints);
    EXPECT_NE(Variable(*uses, "c")->type->classDef, ints);
    // T has been replaced by int in the instance, while templateOrigin still leads back to the
    // class as written.
    EXPECT_EQ(Variable(*ints, "first")->type->kind, kTypeInt);
    EXPECT_EQ(ints->templateOrigin, checked.Class("List"));
    // Three uses, two different argument lists: two classes made.
    EXPECT_EQ(checked.made.size(), 2u);
}

// The enum is written first, so the result follows from the kind of declaration and not from the
// order in the script.
TEST(CheckerTypes, ClassComesBeforeEnumOfTheSameName) {
    const OrlinCheckedUnit checked = CheckOrlinUnit("enum Mode { On }\nclass Mode { }\nclass Uses { Mode m; }\n");
    ASSERT_EQ(Messages(checked), "");
    const bpType* type = Variable(*checked.Class("Uses"), "m")->type;
    EXPECT_EQ(type->kind, kTypeClass);
    EXPECT_EQ(type->classDef, checked.Class("Mode"));
}

// The language service checks a script again on every edit: the names the
// checker makes up (closure classes, backing variables of automatic
// properties, state machines) come out as the last check's, so the symbol
// table stays as it was after the first check.
TEST(CheckerNames, CheckingAScriptAgainMakesTheSameNames) {
    const struct {
        const char* name;
        const char* source;
    } kScripts[] = {
        {"automatic properties", "class Base { int Size { get; set; } = 2; static int Count { get; set; } }\n"
                                 "class Derived : Base { string Label { get; } }"},
        {"function literals", "class Use { int k; void F() { Func<int, int> f = x => x * 2;\n"
                              "  Func<int, int> g = [this] (int a) => a + k; int r = f(g(1)); } }"},
        {"all at once", "class Use { int Step { get; set; }\n"
                        "  void Walk() { int s = Step; Func<int, int> f = [s] (int x) => x + s; Delay(f(1)); "
                        "NextFrame(); } }"},
    };
    for (const auto& script : kScripts) {
        SCOPED_TRACE(script.name);
        std::vector<std::string> first;
        size_t symbols = 0;
        for (int round = 0; round < 3; ++round) {
            const OrlinCheckedUnit checked = CheckOrlinUnit(script.source);
            ASSERT_EQ(Messages(checked), "");
            std::vector<std::string> names;
            // Names are gathered from the classes the checker made and from the variables of the
            // script's classes, which covers closure classes as well as backing variables. The
            // order counts in the comparison below.
            for (const auto& made : checked.made)
                names.emplace_back(SymbolName(made->name));
            for (ClassDef* found : checked.unit.classes)
                for (const VariableDef* variable : found->variables)
                    names.emplace_back(SymbolName(variable->name));
            // The first round may add symbols, so names and table size are noted after it. Rounds
            // 1 and 2 must then give the same names and add no symbol. A name with a running
            // number that never starts again would fail both.
            if (round == 0) {
                first = names;
                symbols = ProcessSymbolTable().Count();
                continue;
            }
            EXPECT_EQ(names, first) << round;
            EXPECT_EQ(ProcessSymbolTable().Count(), symbols) << round;
        }
    }
}

// In a child process: the test process's table must stay usable. The first
// check interns every name the later scripts write; with the table then
// full, the names only they would make up are refused with the message.
TEST(CheckerNamesDeathTest, AFullSymbolTableRefusesMadeUpNamesWithAMessage) {
    // In this style the child runs the test binary afresh for this one test, so its symbol table
    // holds nothing left behind by other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const OrlinCheckedUnit known = CheckOrlinUnit(
                "class Use { int f2; int Size { get; set; } void F() { Func<int, int> f = x => x; } }");
            bool refused = Messages(known).empty();
            SymbolTable& table = ProcessSymbolTable();
            for (int i = 0; table.Count() < SymbolTable::kMaxSymbols; ++i)
                table.Intern("filler" + std::to_string(i));
            for (const char* source :
                 {"class Use { void F() { Func<int, int> f = x => x; Func<int, int> f2 = x => x; } }",
                  "class Use { int f2 { get; set; } int Size { get; set; } }"}) {
                const OrlinCheckedUnit checked = CheckOrlinUnit(source);
                // Stays true only if the first script was accepted and both later ones were
                // refused with the message. The exit code carries that single answer to the
                // parent: 0 for yes, 1 for no.
                refused =
                    refused && Messages(checked).find("Too many distinct names in scripts (at most 32768)") !=
                                   std::string::npos;
            }
            std::_Exit(refused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The coroutine's class still has a name, its fields none: the search for a
// free field name ends at the first refusal, and so does the check, with the
// one message at the coroutine. In a child process, which an alarm ends
// should the search go on.
TEST(CheckerNamesDeathTest, ACoroutineWhoseFieldsFindNoNameEndsTheCheckWithOneMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The table is filled to one below its limit. The name of the coroutine's class takes the last
    // place, so its first field, __this, is the one refused. Should the check not end, the alarm's
    // signal ends the child after 60 seconds, which is not an exit with code 0. The text is
    // compared as a whole, so a second message would fail too.
    EXPECT_EXIT(
        {
            alarm(60);
            const OrlinCheckedUnit known =
                CheckOrlinUnit("class Use {\n int f;\n void Walk(int a) {\n int b = a;\n b += 1;\n }\n}");
            bool refused = Messages(known).empty();
            SymbolTable& table = ProcessSymbolTable();
            for (int i = 0; table.Count() < SymbolTable::kMaxSymbols - 1; ++i)
                table.Intern("filler" + std::to_string(i));
            const OrlinCheckedUnit checked =
                CheckOrlinUnit("class Use {\n int f;\n void Walk(int a) {\n int b = a;\n NextFrame();\n b += "
                               "1;\n f = b;\n }\n}");
            refused = refused &&
                      Messages(checked) == "3: Too many distinct names in scripts (at most 32768): __this\n";
            std::_Exit(refused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The tool on a class that holds most of the names the table takes and a
// coroutine whose 2,000 locals each need a field name beside their own: the
// names run out while the coroutine is cut. The check ends at once, the
// table's line logged once and the message printed once, and the status
// says so.
TEST(CheckerNames, TheToolEndsACheckThatRunsOutOfNamesWithOneMessage) {
    // The script writes 28,000 names f0, f1 and so on and 2,000 names v0, v1 and so on. Of the
    // 32,768 places, at most 2,768 remain for all other names, among them a second one for each of
    // the 2,000 locals.
    std::string script = "class Big {\n";
    for (int i = 0; i < 28000; ++i)
        script += "    int f" + std::to_string(i) + ";\n";
    script += "    void Walk() {\n";
    for (int i = 0; i < 2000; ++i)
        script += "        int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    script += "        NextFrame();\n    }\n}\n";
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tes_orlin_names_" + std::to_string(getpid()) + ".or");
    std::ofstream(file, std::ios::binary) << script;
    // Should the check not end, timeout stops the tool after 120 seconds and returns 124, so the
    // status test below fails instead of the test hanging.
    const ToolRun run =
        RunToolCommand("timeout 120 " + std::string(TES_ORLIN_TOOL) + " check " + file.string() + " 2>&1");
    std::filesystem::remove(file);
    // The output is cut to 2,000 characters in failure texts, as a check gone wrong could print
    // thousands of lines.
    EXPECT_EQ(run.status, 1) << run.output.substr(0, 2000);
    const std::string message = "Too many distinct names in scripts (at most 32768): __v";
    const size_t logged = run.output.find(message);
    ASSERT_NE(logged, std::string::npos) << run.output.substr(0, 2000);
    const size_t printed = run.output.find(file.string() + ":28002: " + message);
    EXPECT_NE(printed, std::string::npos) << run.output.substr(0, 2000);
    // Those two lines are all.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 2) << run.output.substr(0, 2000);
}
