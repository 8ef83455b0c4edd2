// The once-per-class hand-over to the code generator, with a recorder in
// place of the generator: which functions and literals it is handed, in
// which order, and the run-time tables a class gets.

#include "CheckedScriptSupport.h"
#include "OrlinCheck.h"

#include "orlin/analysis/ClassCodeEmitter.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the code generator. Both overrides log what they were handed and set compiledCode
// to the recorder's own address, which is a non-null mark that the item was handed over and not
// code that could be run.
class Recorder : public ClassCodeEmitter {
public:
    std::vector<std::string> emitted;

    void EmitBody(FunctionDef& function) override {
        emitted.push_back(Describe(function));
        function.compiledCode = this;
    }
    // The log keeps just the index into owner.functionLiterals and not the owner, so "literal 0"
    // is unambiguous as long as one class is emitted per log.
    void EmitFunctionLiteral(ClassDef& owner, size_t index) override {
        emitted.push_back("literal " + std::to_string(index));
        owner.functionLiterals[index]->compiledCode = this;
    }

private:
    // Constructors, destructors and static initializers are logged by kind. Other functions,
    // property getters included, go under their symbol name, which is why the tests look up a
    // getter's name through its field before comparing.
    static std::string Describe(const FunctionDef& function) {
        switch (function.functionKind) {
        case kFunctionConstructor:
            return "constructor";
        case kFunctionDestructor:
            return "destructor";
        case kFunctionStaticInitializer:
            return "static initializer";
        default:
            return SymbolName(function.name);
        }
    }
};

TEST(ClassEmission, FunctionsInTheirOrderOnce) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Door { int v; Door(int a) { v = a; } ~Door { }\n"
                                              "  int Open() { return v; } int Width { get => v; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    ClassDef* door = checked.Class("Door");
    Recorder recorder;
    door->EmitFunctions(recorder);
    // The whole list is compared, so the order counts: constructor, destructor, method, then
    // getter. fields[0] is Width because the plain variable v has no entry in fields.
    EXPECT_EQ(recorder.emitted,
              (std::vector<std::string>{"constructor", "destructor", "Open", SymbolName(door->fields[0]->getter->name)}));
    EXPECT_EQ(door->isEmitted, 1);
    // Clearing the log first means that whatever it holds afterwards came from the second call.
    // With isEmitted already 1, that call must hand over nothing.
    recorder.emitted.clear();
    door->EmitFunctions(recorder);
    EXPECT_TRUE(recorder.emitted.empty());
}

TEST(ClassEmission, ClassesWithInterfacesGetATablePerInterface) {
    OrlinCheckedUnit checked = CheckOrlinUnit("interface IOpen { void Open(); }\ninterface IShut { void Shut(); }\n"
                                              "class Door : IOpen, IShut { void Open() { } void Shut() { } }\n"
                                              "struct Extent { int w; }");
    ASSERT_EQ(Listed(checked.messages), "");
    ClassDef* door = checked.Class("Door");
    Recorder recorder;
    door->EmitFunctions(recorder);
    // Two interfaces give three tables: one for the class itself, at index 0, and one for each
    // interface.
    ASSERT_EQ(door->runtimeTables.size(), 3u);
    // Objects point one word into their tables.
    ASSERT_NE(door->typeDescriptor, nullptr);
    EXPECT_EQ(door->typeDescriptor->vtable, door->runtimeTables[0].get() + 1);

    // A struct's generated functions get code; it has no virtual table.
    ClassDef* extent = checked.Class("Extent");
    recorder.emitted.clear();
    extent->EmitFunctions(recorder);
    EXPECT_TRUE(extent->runtimeTables.empty());
    // Extent declares no constructor, so finding one in the log shows that the generated function
    // was handed over. Its position and the other entries are left open.
    EXPECT_NE(std::find(recorder.emitted.begin(), recorder.emitted.end(), "constructor"), recorder.emitted.end());
}

TEST(ClassEmission, TemplatesAndNativeClassesGetNothing) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Box<T> { T value; T Get() { return value; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    Recorder recorder;
    ClassDef* box = checked.Class("Box");
    ASSERT_NE(box, nullptr);
    box->EmitFunctions(recorder);
    ClassDef* strings = *BuiltinClassTable().Find(kSymString);
    // A built-in class may already have tables, so the count is taken before the call and compared
    // afterwards instead of being expected to be zero.
    const size_t tables = strings->runtimeTables.size();
    strings->EmitFunctions(recorder);
    EXPECT_TRUE(recorder.emitted.empty());
    EXPECT_TRUE(box->runtimeTables.empty());
    EXPECT_EQ(strings->runtimeTables.size(), tables);
    EXPECT_EQ(box->isEmitted, 0);
}

TEST(ClassEmission, NativeAccessorsAreSkipped) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Door { int v; int Width { get => v; } int Height { get => v; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    ClassDef* door = checked.Class("Door");
    ASSERT_EQ(door->fields.size(), 2u);
    int routine = 0;
    // A non-null nativeGetter marks the accessor as native. The address of a local int is enough,
    // since the getter is not run here.
    door->fields[1]->nativeGetter = &routine;
    Recorder recorder;
    door->EmitFunctions(recorder);
    // The pointer is cleared because routine is destroyed before checked, as locals go in reverse
    // order, and the class would otherwise hold the address of a dead local.
    door->fields[1]->nativeGetter = nullptr;
    const std::string width = SymbolName(door->fields[0]->getter->name);
    const std::string height = SymbolName(door->fields[1]->getter->name);
    EXPECT_NE(std::find(recorder.emitted.begin(), recorder.emitted.end(), width), recorder.emitted.end());
    EXPECT_EQ(std::find(recorder.emitted.begin(), recorder.emitted.end(), height), recorder.emitted.end());
}

TEST(ClassEmission, AClosureClassEmitsItsInnerLiteral) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Use { void F() { int k = 1; Func<int> f = [k] { return k; }; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    ClassDef* closure = nullptr;
    // The closure's class has no name in the script, so it is found among the classes made during
    // the check by its 12-character prefix. Without a break the last match would win; the script
    // has one literal.
    for (const auto& made : checked.made)
        if (std::string_view(SymbolName(made->name)).substr(0, 12) == "FunctionNode") closure = made.get();
    ASSERT_NE(closure, nullptr);
    Recorder recorder;
    closure->EmitFunctions(recorder);
    // Literals are handed over after the class's functions, so the inner one must be the last
    // entry.
    EXPECT_EQ(recorder.emitted.back(), "literal 0");
    EXPECT_NE(closure->functionLiterals[0]->compiledCode, nullptr);
}

} // namespace
