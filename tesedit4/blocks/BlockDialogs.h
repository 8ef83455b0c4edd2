#pragma once

// The dialogs that edit one block each (class, enum, comment, variable or
// field, function), the one-line prompt and the type chooser. They show the
// working copies of BlockDialogModels.h and write nothing while open; the
// confirmed close writes the block fetched anew (BlockDialogCommit.h).

#include "blocks/BlockDialogCommit.h"
#include "blocks/BlockDialogModels.h"

#include "ui/toolkit/Dialog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BaseContainer;
class Button;
class CheckBox;
class ColorPicker;
class ComboBox;
class GridSizer;
class ListBox;
class StringVecDataProvider;
class TextBox;
class TreeItem;
class TreeView;

// Lets a callback of a dialog that outlives another (a chooser over its
// opener) find out whether the other is still there.
using DialogLife = std::shared_ptr<int>;

using TypeResultHandler = std::function<void(bpType*)>;

class TypeDialogBox : public Dialog {
public:
    TypeDialogBox(const bpType* start, bool allowVoid);
    ~TypeDialogBox() override;
    void ShowModal(BaseContainer* root);
    void FillTree();
    void UpdateLowerArea();
    // OK and a double click on the tree: nothing on a category row.
    void Accept();
    TreeView* Tree() const { return tree; }
    // The first row of the text, null when none shows.
    TreeItem* RowItem(const std::string& text) const;

    TypeResultHandler resultHandler;
    TypeChooserModel model;

private:
    void ShowArguments();

    TreeView* tree = nullptr;
    TextBox* filter = nullptr;
    GridSizer* lower = nullptr;
    std::vector<TypeChooserRow> rows;
    // Set while the tree is refilled: the fill's own selection leaves the
    // working type alone.
    bool filling = false;
    DialogLife life = std::make_shared<int>(0);
};

// Opens a chooser on type whose confirmed result lands in *target while the
// owner (life) lives; then done runs.
void ChooseType(BaseContainer* root, bpType* target, bool allowVoid, const DialogLife& life,
                std::function<void()> done);

class ClassDialogBox : public Dialog {
public:
    ClassDialogBox(BlockEditor* block, BlockEditorGetter getter);
    ~ClassDialogBox() override;
    void ShowModal(BaseContainer* root);
    void Refresh();

    ClassDialogModel model;

private:
    BlockEditorGetter getter;
    TextBox* nameBox = nullptr;
    ComboBox* superclassBox = nullptr;
    ComboBox* interfaceBox = nullptr;
    // Owned by the list.
    StringVecDataProvider* items = nullptr;
    ListBox* list = nullptr;
};

class EnumDialogBox : public Dialog {
public:
    EnumDialogBox(BlockEditor* block, BlockEditorGetter getter);
    ~EnumDialogBox() override;
    void ShowModal(BaseContainer* root);

    EnumDialogModel model;

private:
    void ShowValues();

    BlockEditorGetter getter;
    TextBox* nameBox = nullptr;
    TextBox* valueBox = nullptr;
    // Owned by the list.
    StringVecDataProvider* items = nullptr;
    ListBox* list = nullptr;
};

class CommentDialogBox : public Dialog {
public:
    CommentDialogBox(BlockEditor* block, BlockEditorGetter getter);
    void ShowModal(BaseContainer* root);

    std::string text;
    ColorPicker* picker = nullptr;

private:
    BlockEditorGetter getter;
    TextBox* textBox = nullptr;
};

class VarFieldDialogBox : public Dialog {
public:
    VarFieldDialogBox(BlockEditor* block, BlockEditorGetter getter);
    ~VarFieldDialogBox() override;
    void ShowModal(BaseContainer* root);
    VarFieldTicks Ticks() const;

    std::string name;
    bpType type;
    CheckBox* virtualBox = nullptr;
    CheckBox* staticBox = nullptr;
    CheckBox* overrideBox = nullptr;
    CheckBox* readonlyBox = nullptr;
    CheckBox* outletBox = nullptr;

private:
    BlockEditorGetter getter;
    TextBox* nameBox = nullptr;
    DialogLife life = std::make_shared<int>(0);
};

class FunctionDialogBox : public Dialog {
public:
    FunctionDialogBox(BlockEditor* block, const std::string& className, BlockEditorGetter getter);
    ~FunctionDialogBox() override;
    void ShowModal(BaseContainer* root);
    void PopulateArgs();
    void OnKindChanged(int32_t kind);

    FunctionDialogModel model;
    ComboBox* kindBox = nullptr;
    CheckBox* staticBox = nullptr;
    CheckBox* virtualBox = nullptr;
    TextBox* nameBox = nullptr;
    GridSizer* args = nullptr;

private:
    BlockEditorGetter getter;
    DialogLife life = std::make_shared<int>(0);
};

// A one-line prompt; its callback hears the close result and the text,
// also on Cancel.
class EditDialogBox : public Dialog {
public:
    explicit EditDialogBox(const std::string& start);
    void ShowModal(BaseContainer* root, std::function<void(bool, const std::string&)> result);

    TextBox* textBox = nullptr;
};
