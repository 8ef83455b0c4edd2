// The block dialogs' rules without their widgets: the function dialog's
// kinds and flags, the class dialog's texts and candidates, the enum
// dialog's values and the type chooser's rows.

#include "blocks/BlockDialogModels.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/library/LibraryUnits.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Exercises the models behind the block dialogs directly: each is built from a BlockModel or a
// type, changed through its methods and checked through its public fields and row lists. Block
// makes the input record, Has and Row search the results. The script library is loaded before each
// test, because the class candidates and type rows are drawn from its tables.
class BlockDialogModels : public ::testing::Test {
protected:
    void SetUp() override { LoadScriptLibrary(); }
    static BlockModel Block(int32_t kind, const std::string& className = "", const std::string& funcName = "",
                            int32_t count = 0) {
        BlockModel made;
        made.blockType = kind;
        made.className = className;
        made.funcName = funcName;
        made.count = count;
        // Comes last, since the pins are built from the fields set above.
        made.BuildPins();
        return made;
    }
    static bool Has(const std::vector<std::string>& list, const std::string& text) {
        return std::find(list.begin(), list.end(), text) != list.end();
    }
    // The result points into the caller's vector, so that vector must outlive it. Null means there
    // is no row with this exact text.
    static const TypeChooserRow* Row(const std::vector<TypeChooserRow>& rows, const std::string& text) {
        for (const TypeChooserRow& row : rows)
            if (row.text == text) return &row;
        return nullptr;
    }
};

TEST_F(BlockDialogModels, ANewMemberFunctionHasItsReceiverAndAddsArgumentsBeforeTheResult) {
    const BlockModel block = Block(BlockKindFunction);
    FunctionDialogModel dialog(block, "Hero");
    EXPECT_EQ(dialog.name, "f");
    EXPECT_EQ(dialog.kindIndex, 0);
    // A new function starts with one argument, the receiver, typed with the class name given to
    // the dialog.
    ASSERT_EQ(dialog.names, (std::vector<std::string>{"this"}));
    EXPECT_EQ(dialog.ArgTypeText(0), "Hero");
    EXPECT_TRUE(dialog.RowLocked(0));
    EXPECT_FALSE(dialog.RowRemovable(0));
    EXPECT_EQ(dialog.ReturnTypeText(), "void");
    // The result is the last type argument, so the new int goes in before it and the return type
    // stays void.
    dialog.AddArg();
    ASSERT_EQ(dialog.names, (std::vector<std::string>{"this", "a"}));
    EXPECT_EQ(dialog.ArgTypeText(1), "int");
    EXPECT_TRUE(dialog.RowRemovable(1));
    EXPECT_EQ(dialog.ReturnTypeText(), "void");
    dialog.SetStatic(true);
    EXPECT_EQ(dialog.names, (std::vector<std::string>{"a"})) << "Static drops the receiver";
    // With the receiver gone, "a" moves up to row 0 and can be removed there.
    EXPECT_TRUE(dialog.RowRemovable(0));
    // A virtual function needs a receiver, so setting the flag clears Static and puts "this" back
    // in front of "a".
    dialog.SetVirtual(true);
    EXPECT_FALSE(dialog.IsStatic());
    EXPECT_EQ(dialog.names, (std::vector<std::string>{"this", "a"})) << "Virtual restores it";
    EXPECT_EQ(dialog.flags, 4);
}

TEST_F(BlockDialogModels, TheKindsOfAFunction) {
    const BlockModel block = Block(BlockKindFunction);
    FunctionDialogModel dialog(block, "Hero");
    // Kind 1 is the constructor, which returns its class. Choosing it again must leave the
    // argument list alone.
    dialog.SelectKind(1);
    EXPECT_EQ(dialog.name, ".ctor");
    EXPECT_EQ(dialog.ReturnTypeText(), "Hero");
    const size_t receivers = dialog.names.size();
    dialog.SelectKind(1);
    EXPECT_EQ(dialog.names.size(), receivers) << "a second Constructor adds no second receiver";
    dialog.SelectKind(2);
    EXPECT_EQ(dialog.name, ".dtor");
    EXPECT_FALSE(dialog.ShowsRows());
    // The destructor's type is fixed: the receiver and a void result, with no rows to edit.
    EXPECT_EQ(TypeToString(dialog.type), "MemFuncPtr<Hero,void>");
    EXPECT_EQ(dialog.names, (std::vector<std::string>{"this"}));
    // Set by hand to show that the static constructor leaves flags alone, while going back to kind
    // 0 below sets them to 1.
    dialog.flags = 4;
    dialog.SelectKind(3);
    EXPECT_EQ(TypeToString(dialog.type), "FuncPtr<void>");
    EXPECT_TRUE(dialog.names.empty());
    EXPECT_EQ(dialog.flags, 4) << "the static constructor keeps the flags";
    dialog.SelectKind(0);
    EXPECT_EQ(dialog.name, "f");
    EXPECT_EQ(dialog.flags, 1);
}

TEST_F(BlockDialogModels, AnEventsFirstArgumentIsEditableButStays) {
    // The class name is empty, so there is no receiver: row 0 is the event's own int argument.
    const BlockModel block = Block(BlockKindEvent, "FuncPtr<int,void>", "hit");
    FunctionDialogModel dialog(block, "");
    EXPECT_TRUE(dialog.isEvent);
    EXPECT_FALSE(dialog.RowLocked(0));
    EXPECT_FALSE(dialog.RowRemovable(0));
}

TEST_F(BlockDialogModels, ClassTextsAndCandidates) {
    struct Case {
        std::string func, superclass;
        std::vector<std::string> interfaces;
    };
    // The text before the first comma is the superclass and the rest are interfaces. ",IA"
    // therefore has no superclass, and the trailing comma in "Base," adds no empty interface.
    const Case cases[] = {{"Base,IA,IB", "Base", {"IA", "IB"}}, {"", "", {}}, {",IA", "", {"IA"}}, {"Base,", "Base", {}}};
    for (const Case& c : cases) {
        BlockModel block = Block(BlockKindClass, "Hero", c.func);
        ClassDialogModel dialog(block);
        EXPECT_EQ(dialog.superclass, c.superclass) << c.func;
        EXPECT_EQ(dialog.interfaces, c.interfaces) << c.func;
    }
    for (const char* name : {"", "interface"}) {
        BlockModel block = Block(BlockKindClass, name);
        // The constructor replaces these names and writes "class1" into the block it was given,
        // before anything is confirmed.
        ClassDialogModel dialog(block);
        EXPECT_EQ(dialog.name, "class1");
        EXPECT_EQ(block.className, "class1") << "kept in the record, also on Cancel";
    }
    BlockModel block = Block(BlockKindClass, "Hero");
    ClassDialogModel dialog(block);
    EXPECT_TRUE(dialog.AddInterface("IA"));
    EXPECT_FALSE(dialog.AddInterface("IA"));
    // An index of -1 removes nothing.
    dialog.RemoveInterface(-1);
    EXPECT_EQ(dialog.interfaces.size(), 1u);
    const std::vector<std::string> supers = ClassDialogModel::SuperclassNames();
    EXPECT_FALSE(supers.empty());
    BuiltinClassTable().ForEach([&](int16_t, ClassDef* c) {
        const std::string name = SymbolName(c->name);
        // Classes that are not offered are skipped; the checks below hold for the candidates
        // alone.
        if (!Has(supers, name)) return;
        // The flags are joined with or, so a single one that is set fails the check.
        EXPECT_EQ(c->isInterface | c->isSealed | c->isStruct | c->isHandle, 0) << name;
        EXPECT_TRUE(c->constructors != nullptr && !c->constructors->functions.empty()) << name;
        EXPECT_NE(name.back(), ']') << name;
    });
    // No name may appear in both lists.
    for (const std::string& name : ClassDialogModel::InterfaceNames()) EXPECT_FALSE(Has(supers, name)) << name;
}

TEST_F(BlockDialogModels, EnumValuesBecomeIdentifiers) {
    BlockModel block = Block(BlockKindEnum, "", "A,,B");
    EnumDialogModel dialog(block);
    EXPECT_EQ(dialog.name, "enum1");
    // Unlike a class's interface list, the empty entry between two commas is kept, so the later
    // values keep their index.
    EXPECT_EQ(dialog.values, (std::vector<std::string>{"A", "", "B"}));
    EXPECT_TRUE(dialog.AddValue("my value"));
    EXPECT_TRUE(dialog.AddValue("1st"));
    EXPECT_FALSE(dialog.AddValue(""));
    // A leading digit is replaced, not prefixed: "1st" becomes "_st". The space in "my value"
    // becomes an underscore in the same way.
    EXPECT_EQ(dialog.values.back(), "_st");
    EXPECT_EQ(dialog.values[3], "my_value");
}

TEST_F(BlockDialogModels, TheTypeChoosersRowsAndWhatTheyGive) {
    TypeChooserModel without(bpType(kTypeInt), false);
    const std::vector<TypeChooserRow> rows = without.Fill("");
    EXPECT_EQ(Row(rows, "void"), nullptr) << "void only when allowed";
    for (const TypeChooserRow& row : rows) {
        // Rows with tag 0 are category headings and stand for no type.
        if (row.tag == 0) continue;
        EXPECT_EQ(row.text.find('['), std::string::npos) << row.text;
        EXPECT_NE(row.text, "any");
        // Looks at the name of the class behind the row, since the text of a row such as "Func<>"
        // has angle brackets itself.
        if (row.cls != nullptr) EXPECT_EQ(std::string(SymbolName(row.cls->name)).find('<'), std::string::npos);
    }
    TypeChooserModel with(bpType(kTypeVoid), true);
    const std::vector<TypeChooserRow> all = with.Fill("");
    ASSERT_NE(Row(all, "void"), nullptr);
    EXPECT_TRUE(Row(all, "void")->selected);
    EXPECT_EQ(all[1].text, "void") << "first under Basic Types";
    EXPECT_FALSE(TypeChooserModel::Accepts(&all[0])) << "a category row";
    // Applying a row changes working in place, so each step here starts from the type the one
    // before it left.
    with.Apply(*Row(all, "Func<>"));
    EXPECT_EQ(TypeToString(with.working), "Func<void>") << "one argument: the void result";
    with.Apply(*Row(all, "Array<>"));
    // Array<> needs an element type and gets int to begin with.
    ASSERT_EQ(with.working.args.size(), 1u);
    EXPECT_EQ(with.working.args[0].kind, kTypeInt);
    ASSERT_NE(Row(all, "int"), nullptr);
    with.Apply(*Row(all, "int"));
    EXPECT_EQ(with.working.kind, kTypeInt) << "the primitive, not a class named int";
    // The filter ignores case: "ptr" finds the "Ptr" in FuncPtr<> and MemFuncPtr<>.
    const std::vector<TypeChooserRow> filtered = with.Fill("ptr");
    EXPECT_NE(Row(filtered, "FuncPtr<>"), nullptr);
    EXPECT_NE(Row(filtered, "MemFuncPtr<>"), nullptr);
    EXPECT_EQ(Row(filtered, "Array<>"), nullptr);
    EXPECT_NE(Row(filtered, "Blocks"), nullptr) << "the categories stay";
}

TEST_F(BlockDialogModels, FillingUnderAFilterKeepsTheChosenType) {
    bpType strings(kTypeArray, bpType(kTypeString));
    TypeChooserModel chooser(strings, false);
    const std::vector<TypeChooserRow> rows = chooser.Fill("arr");
    ASSERT_NE(Row(rows, "Array<>"), nullptr);
    EXPECT_TRUE(Row(rows, "Array<>")->selected);
    // Filling marks the Array<> row as selected but does not apply it, so the element type is
    // still string and has not gone back to int.
    EXPECT_EQ(TypeToString(chooser.working), "string[]");
}

} // namespace
