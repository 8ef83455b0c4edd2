#pragma once

// What the block dialogs hold apart from their widgets: the working copies
// a dialog edits and the rules that change them (the function dialog's
// kinds and flags, the class dialog's candidates, the type chooser's rows),
// so that the widgets only show them. Checker side.

#include "blocks/BlockEditor.h"
#include "orlin/analysis/bpType.h"

#include <cstdint>
#include <string>
#include <vector>

class ClassDef;
class EnumDef;

// The function dialog: kind 0 Function, 1 Constructor, 2 Destructor,
// 3 StaticConstructor.
class FunctionDialogModel {
public:
    FunctionDialogModel(const BlockModel& config, const std::string& className);

    void SelectKind(int32_t kind);
    void SetStatic(bool on);
    void SetVirtual(bool on);
    void AddArg();
    void RemoveArg(size_t index);
    // Brings the members in line with the name (what every rebuild of the
    // rows does).
    void Rebuild();

    // Rows: none for a destructor or static constructor; row 0 of a member
    // function is its receiver, shown but not editable nor removable.
    bool ShowsRows() const { return name != ".dtor" && name != ".sctor"; }
    bool RowLocked(size_t index) const;
    bool RowRemovable(size_t index) const;
    bool IsConstructor() const { return name == ".ctor"; }
    bool IsStatic() const { return (flags & 1) != 0; }
    bool IsVirtual() const { return (flags & 4) != 0; }
    std::string ArgTypeText(size_t index) const;
    std::string ReturnTypeText() const;

    bpType type;
    std::vector<std::string> names;
    std::string name;
    int32_t flags = 0;
    std::string className;
    bool isEvent = false;
    int32_t kindIndex = 0;

private:
    bpType ClassType() const;
    bool inKindChange = false;
};

// The class dialog's texts: "func" split into the superclass and the
// interfaces; an empty or "interface" name becomes "class1" in the record.
class ClassDialogModel {
public:
    explicit ClassDialogModel(BlockModel& config);

    // Names of the classes offered: superclasses (after "object") and
    // interfaces, in table order.
    static std::vector<std::string> SuperclassNames();
    static std::vector<std::string> InterfaceNames();
    bool AddInterface(const std::string& name);
    void RemoveInterface(int32_t index);

    std::string name;
    std::string superclass;
    std::vector<std::string> interfaces;
};

// The enum dialog's values; an added value is made an identifier.
class EnumDialogModel {
public:
    explicit EnumDialogModel(BlockModel& config);
    bool AddValue(const std::string& text);
    void RemoveValue(int32_t index);

    std::string name;
    std::vector<std::string> values;
};

// "A,,B" gives three parts; one empty part after a final "," is dropped,
// an empty text gives none.
std::vector<std::string> SplitBlockList(const std::string& text);

// One row of the type chooser's tree: a category (tag 0), a type (2) or an
// enum (3); value is a kind code below 100, else the record.
struct TypeChooserRow {
    std::string text;
    int32_t tag = 0;
    int32_t kindCode = -1;
    ClassDef* cls = nullptr;
    EnumDef* enumDef = nullptr;
    bool selected = false;
};

class TypeChooserModel {
public:
    TypeChooserModel(const bpType& start, bool allowVoid);

    // The rows under the filter text (letter case ignored); the rows that
    // name the working type are marked selected, without changing it.
    std::vector<TypeChooserRow> Fill(const std::string& filter) const;
    // The author chose a row: it becomes the working type, with the
    // template arguments it needs (int, a function's last void).
    void Apply(const TypeChooserRow& row);
    // OK is refused on a category row.
    static bool Accepts(const TypeChooserRow* row) { return row != nullptr && row->tag != 0; }

    bpType working;
    bool allowVoid = false;

private:
    // One class row, when the class's name holds the filter text.
    void AddTypeRow(std::vector<TypeChooserRow>& rows, const ClassDef& c, const std::string& filter) const;
};
