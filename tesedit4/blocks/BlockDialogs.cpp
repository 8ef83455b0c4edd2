// The block dialogs' widgets over their working copies.

#include "blocks/BlockDialogs.h"

#include "blocks/BlockSelectResult.h"
#include "blocks/BlocksCanvas.h"
#include "datalayer/EditorTranslation.h"
#include "application/EditorUiScale.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/ComboBox.h"
#include "window/Toolbar.h"
#include "window/TreeView.h"

namespace {

// Builds the modal dialogs that edit a class, enum, comment, variable, field, function or type on
// the blocks canvas, and the one-line name prompt. A dialog copies the block's values when it is
// constructed, and its widget handlers write back into that copy. The block itself is reached
// again through a getter when the dialog closes with result 1, so Cancel leaves the record as it
// was. Choosing a type opens a further dialog over the first, and ChooseType checks that the first
// is still alive before it writes. Lists and rows whose shape depends on the copy are rebuilt from
// it after a change.
constexpr float kTypeDialogWidth = 800;
constexpr float kTypeDialogHeightShare = 0.9f;
constexpr float kDialogWidth = 460;
constexpr float kDialogHeight = 420;
constexpr float kPromptHeight = 300;

std::string Text(const std::string& key) {
    return tr(key.c_str());
}

// OK (1) and Cancel (0) in a row at the bottom.
void AddButtons(Dialog& dialog, AlignSizer& column) {
    // The codes given to Close here are the ones the ShowModal callbacks test: 1 commits, any
    // other result drops the working copy. The handlers hold the dialog by reference, so these
    // buttons must not outlive it. The type dialog makes its own pair instead, because its OK has
    // to pass through Accept, which can refuse.
    auto* row = new AlignSizer(0);
    column.AddSizer(row, -1, 0);
    auto* ok = new Button(Text("OK"));
    auto* cancel = new Button(Text("Cancel"));
    ok->clickHandlers.push_back([&dialog] { dialog.Close(1); });
    cancel->clickHandlers.push_back([&dialog] { dialog.Close(0); });
    row->Add(ok, -1, 0);
    row->Add(cancel, -1, 0);
}

// Null is a normal argument: the function dialog has no name box while a destructor or static
// constructor is shown. The box's carets are replaced by a single one built from the text's size,
// so earlier carets do not remain.
void FocusAll(TextBox* box) {
    if (box == nullptr) return;
    box->SetFocus();
    const uint64_t size = box->GetText().size();
    box->GetCarets().assign(1, TextCaret{size, 0, size, 0});
}

// The delete tool of the class and enum dialogs' lists.
Toolbar* DeleteBar(std::function<void()> removal) {
    auto* bar = new Toolbar(false, "toolbar");
    // The bitmap is used at a scale of exactly 1; any other scale, such as 1.25, takes the vector
    // picture.
    const std::string picture = SkinImagePath() + "toolbar/delete" + (UiScale() == 1.0f ? ".png" : ".svg");
    const int32_t tool = bar->AddTool(kToolButton, picture, "", Text("DeleteObject"), 0, false);
    bar->Handlers(tool).push_back(std::move(removal));
    return bar;
}

// The rows go at the toolkit's next event, which may come after the dialog
// itself has gone: they forget it now.
void ClearGrid(GridSizer& grid) {
    // Handlers inside a grid may rebuild that same grid: the "-" button of an argument row calls
    // PopulateArgs, which comes here while the button's own click is still running. That works
    // because the components are detached now and destroyed later. Cells without a component are
    // skipped.
    for (const GridItem& item : grid.GetItems()) {
        if (item.component == nullptr) continue;
        if (Container* holder = item.component->GetParent()) holder->Detach(item.component);
        item.component->SetParent(nullptr);
    }
    grid.ClearAndDestroy();
}

Label* NewLabel(const char* text) {
    return new Label(text);
}

} // namespace

// Target points into the calling dialog's working copy, so it must stay at the same address while
// that dialog lives. The chooser works on its own copy and target is written only on OK, which is
// why a cancelled choice changes nothing.
void ChooseType(BaseContainer* root, bpType* target, bool allowVoid, const DialogLife& life,
                std::function<void()> done) {
    auto* chooser = new TypeDialogBox(target, allowVoid);
    // A weak handle does not keep the owner alive; it only tells whether it has gone. Once it has
    // expired, target and whatever done captured may dangle, so the handler leaves before touching
    // either.
    std::weak_ptr<int> owner = life;
    chooser->resultHandler = [owner, target, done](bpType* chosen) {
        if (owner.expired() || chosen == nullptr) return;
        *target = *chosen;
        // Runs after the assignment, since the callbacks passed in read the target again to set a
        // button's label or rebuild rows.
        if (done) done();
    };
    chooser->ShowModal(root);
}

// A null start gives a default-constructed type to work on. The tree, filter and lower grid must
// exist before the first FillTree, which uses the first two; listeners are attached after it, so
// that first fill is not reported back as a choice.
TypeDialogBox::TypeDialogBox(const bpType* start, bool allowVoid)
    : Dialog(""), model(start != nullptr ? *start : bpType(), allowVoid) {
    SetTitle("Type");
    auto* column = new AlignSizer(1);
    SetSizer(column);
    filter = new TextBox();
    filter->SetSingleLine(true);
    column->Add(filter, -1, 0);
    tree = new TreeView();
    column->Add(new ScrollPane(tree), -1, 0);
    lower = new GridSizer();
    column->AddSizer(lower, -1, 0);
    auto* buttons = new AlignSizer(0);
    column->AddSizer(buttons, -1, 0);
    auto* ok = new Button(Text("OK"));
    auto* cancel = new Button(Text("Cancel"));
    buttons->Add(ok, -1, 0);
    buttons->Add(cancel, -1, 0);
    FillTree();
    filter->changeListeners.push_back([this] { FillTree(); });
    // A double click takes the same path as OK, so on a category row it closes nothing.
    tree->AddHandler(kEventDoubleClick, [this](Event*) {
        Accept();
        return false;
    });
    tree->SetOption(false);
    ok->clickHandlers.push_back([this] { Accept(); });
    cancel->clickHandlers.push_back([this] { Close(0); });
    tree->onSelectionChanged.push_back([this] { UpdateLowerArea(); });
}

TypeDialogBox::~TypeDialogBox() = default;

void TypeDialogBox::ShowModal(BaseContainer* root) {
    if (root == nullptr) return;
    // The width is a scaled constant, while the height is a share of the root's present height: at
    // scale 1.5 over a root 1000 high the dialog is 1200 by 900.
    SetRect({0, 0, kTypeDialogWidth * UiScale(), root->height * kTypeDialogHeightShare});
    Dialog::ShowModal(root, [this](char result) {
        // The handler receives a pointer into this dialog's model, not a copy, so it has to copy
        // the type during the call, as ChooseType does.
        if (result == 1 && resultHandler) resultHandler(&model.working);
    });
    FocusAll(filter);
}

void TypeDialogBox::FillTree() {
    // Clearing the tree and selecting an item may report selection changes. While this is set
    // UpdateLowerArea ignores them; otherwise refiltering would apply a row again and could
    // replace template arguments already chosen in the working type.
    filling = true;
    TreeItem* root = tree->DeleteAllItems();
    // Tree items refer to this vector by position, so the tree and rows are always replaced
    // together.
    rows = model.Fill(filter->GetText());
    TreeItem* category = root;
    TreeItem* chosen = nullptr;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows arrive flat, and a type row hangs under the last category seen before it. With tags
        // 0, 2, 2, 0, 3 the second and third rows go under the first category and the last row
        // under the second. A type row ahead of any category would hang from the root.
        TreeItem* parent = rows[i].tag == 0 ? root : category;
        // The item's data is the row's index plus one, so that null can mean "no row": row 0 is
        // stored as 1. The readers subtract one after checking the range.
        TreeItem* item = tree->AppendItem(parent, rows[i].text, rows[i].tag, reinterpret_cast<void*>(i + 1));
        if (rows[i].tag == 0) category = item;
        if (rows[i].selected) chosen = item;
    }
    tree->ExpandAll();
    // When the filter hides the working type no row is marked, nothing is selected here, and the
    // working type stays as it was.
    if (chosen != nullptr) tree->Select(chosen);
    filling = false;
}

void TypeDialogBox::UpdateLowerArea() {
    if (filling) return;
    TreeItem* item = tree->GetSelection();
    const size_t index = item != nullptr ? reinterpret_cast<size_t>(item->data) : 0;
    // Zero covers both no selection and an item without a row, such as the root; the upper bound
    // keeps the lookup inside the present rows.
    if (index == 0 || index > rows.size()) return;
    model.Apply(rows[index - 1]);
    ShowArguments();
}

void TypeDialogBox::ShowArguments() {
    // Selecting a row replaces the working type, and with it the arguments the old buttons point
    // to, so the rows are made anew from the current arguments.
    ClearGrid(*lower);
    for (size_t i = 0; i < model.working.args.size(); ++i) {
        lower->AddAt(new Label(std::to_string(i)), int32_t(i), 0);
        auto* button = new Button(TypeToString(model.working.args[i]));
        // The address stays good while the args vector is not resized or replaced. Choosing an
        // argument assigns into the element and relabels its button, leaving the vector and the
        // other rows' pointers alone.
        bpType* argument = &model.working.args[i];
        button->clickHandlers.push_back([this, argument, button] {
            // The nested chooser edits one argument as a type of its own, so an argument with
            // arguments is handled by one more level of the same dialog. Void is allowed here, as
            // a function type's last argument can be void.
            ChooseType(GetBaseContainer(), argument, true, life, [button, argument] {
                button->SetLabel(TypeToString(*argument));
            });
        });
        lower->AddAt(button, int32_t(i), 2);
    }
    SetNeedsLayout();
}

void TypeDialogBox::Accept() {
    TreeItem* item = tree->GetSelection();
    const size_t index = item != nullptr ? reinterpret_cast<size_t>(item->data) : 0;
    // With no row or a category selected the dialog simply stays open. Closing with 1 is what
    // makes ShowModal's callback hand over the working type.
    if (index == 0 || index > rows.size() || !TypeChooserModel::Accepts(&rows[index - 1])) return;
    Close(1);
}

TreeItem* TypeDialogBox::RowItem(const std::string& text) const {
    // Searches depth first, a parent before its children, and keeps the first item whose text
    // matches exactly. The walk goes on after a match, but found is not overwritten. Gives null
    // when nothing matches or the tree has no root.
    TreeItem* found = nullptr;
    const std::function<void(TreeItem*)> walk = [&](TreeItem* item) {
        for (TreeItem* child : item->children) {
            if (found == nullptr && child->text == text) found = child;
            walk(child);
        }
    };
    if (tree->GetRoot() != nullptr) walk(tree->GetRoot());
    return found;
}

// The block is read only during construction and its pointer is not kept; the later commit goes
// through the getter. The handlers use members such as list that are assigned further down, which
// is fine because they run after the constructor has set them.
ClassDialogBox::ClassDialogBox(BlockEditor* block, BlockEditorGetter blockGetter)
    : Dialog(""), model(block->config), getter(std::move(blockGetter)) {
    SetTitle("Class");
    auto* column = new AlignSizer(1);
    SetSizer(column);
    auto* grid = new GridSizer();
    column->AddSizer(grid, -1, 0);
    nameBox = new TextBox();
    nameBox->SetSingleLine(true);
    nameBox->SetText(model.name);
    superclassBox = new ComboBox();
    grid->AddAt(NewLabel("Name"), 0, 0);
    grid->AddAt(nameBox, 0, 1);
    grid->AddAt(NewLabel("Superclass"), 1, 0);
    grid->AddAt(superclassBox, 1, 1);
    column->Add(NewLabel("Interfaces"), -1, 0);
    auto* addRow = new AlignSizer(0);
    column->AddSizer(addRow, -1, 0);
    interfaceBox = new ComboBox();
    auto* add = new Button("Add");
    addRow->Add(interfaceBox, -1, 0);
    addRow->Add(add, -1, 0);
    column->Add(DeleteBar([this] {
                    model.RemoveInterface(int32_t(list->GetSelection()));
                    Refresh();
                }),
                -1, 0);
    items = new StringVecDataProvider();
    list = new ListBox(items);
    column->Add(new ScrollPane(list), -1, 0);
    AddButtons(*this, *column);
    nameBox->changeListeners.push_back([this] { model.name = nameBox->GetText(); });
    // Committing the name box counts as OK, without going through the button.
    nameBox->commitListeners.push_back([this] { Close(1); });
    superclassBox->selectionHandlers.push_back([this](int32_t index) {
        if (const ComboBoxItem* item = superclassBox->GetItem(index)) model.superclass = item->text;
    });
    add->clickHandlers.push_back([this] {
        const ComboBoxItem* item = interfaceBox->GetSelectedItem();
        // The lists are refreshed only when the model took the name; a refused one leaves them and
        // their selection alone.
        if (item != nullptr && model.AddInterface(item->text)) Refresh();
    });
    Refresh();
    SetRectScaled(0, 0, kDialogWidth, kDialogHeight);
}

ClassDialogBox::~ClassDialogBox() = default;

void ClassDialogBox::Refresh() {
    // Rebuilds both combo boxes and the interface list from the model and the class table, so it
    // can be called after any change to the interfaces.
    interfaceBox->Clear();
    superclassBox->Clear();
    superclassBox->Append("object");
    for (const std::string& name : ClassDialogModel::SuperclassNames()) {
        superclassBox->Append(name);
        // The name just appended is the last entry, hence count minus one: with "object" at 0, the
        // third class offered is selected as index 3.
        if (name == model.superclass) superclassBox->SetSelection(superclassBox->GetCount() - 1);
    }
    for (const std::string& name : ClassDialogModel::InterfaceNames()) interfaceBox->Append(name);
    if (interfaceBox->GetCount() > 0) interfaceBox->SetSelection(0);
    items->SetItems(model.interfaces);
    // A row index kept from before the update could name a different interface, and the delete
    // tool acts on the selected index.
    list->ClearSelection();
}

void ClassDialogBox::ShowModal(BaseContainer* root) {
    Dialog::ShowModal(root, [this](char result) {
        // The model is passed rather than the widgets' contents, since the listeners have kept it
        // current.
        if (result == 1) CommitClassDialog(getter, model.name, model.superclass, model.interfaces);
    });
    FocusAll(nameBox);
}

EnumDialogBox::EnumDialogBox(BlockEditor* block, BlockEditorGetter blockGetter)
    : Dialog(""), model(block->config), getter(std::move(blockGetter)) {
    SetTitle("Enum");
    auto* column = new AlignSizer(1);
    SetSizer(column);
    auto* grid = new GridSizer();
    column->AddSizer(grid, -1, 0);
    nameBox = new TextBox();
    nameBox->SetSingleLine(true);
    nameBox->SetText(model.name);
    grid->AddAt(NewLabel("Name"), 0, 0);
    grid->AddAt(nameBox, 0, 1);
    column->Add(NewLabel("Enums"), -1, 0);
    auto* addRow = new AlignSizer(0);
    column->AddSizer(addRow, -1, 0);
    valueBox = new TextBox();
    auto* add = new Button("Add");
    addRow->Add(valueBox, -1, 0);
    addRow->Add(add, -1, 0);
    column->Add(DeleteBar([this] {
                    // Values change only through the Add button and this tool, so text still
                    // standing in the value box when OK is pressed is not part of the enum.
                    model.RemoveValue(int32_t(list->GetSelection()));
                    ShowValues();
                }),
                -1, 0);
    items = new StringVecDataProvider();
    list = new ListBox(items);
    column->Add(new ScrollPane(list), -1, 0);
    AddButtons(*this, *column);
    nameBox->changeListeners.push_back([this] { model.name = nameBox->GetText(); });
    nameBox->commitListeners.push_back([this] { Close(1); });
    add->clickHandlers.push_back([this] {
        if (model.AddValue(valueBox->GetText())) ShowValues();
    });
    ShowValues();
    SetRectScaled(0, 0, kDialogWidth, kDialogHeight);
}

EnumDialogBox::~EnumDialogBox() = default;

void EnumDialogBox::ShowValues() {
    items->SetItems(model.values);
    list->ClearSelection();
}

void EnumDialogBox::ShowModal(BaseContainer* root) {
    Dialog::ShowModal(root, [this](char result) {
        if (result == 1) CommitEnumDialog(getter, model.name, model.values);
    });
    FocusAll(nameBox);
}

CommentDialogBox::CommentDialogBox(BlockEditor* block, BlockEditorGetter blockGetter)
    : Dialog(""), text(block->config.funcName), getter(std::move(blockGetter)) {
    SetTitle("Comment");
    auto* column = new AlignSizer(1);
    SetSizer(column);
    auto* grid = new GridSizer();
    column->AddSizer(grid, -1, 0);
    picker = new ColorPicker();
    const int32_t colour = block->config.color;
    // The low 24 bits come from the record and the top byte is forced to opaque: 0x00336699 is
    // shown as 0xFF336699.
    picker->SetColor(uint32_t(colour & 0xFFFFFF) | 0xFF000000u);
    textBox = new TextBox();
    textBox->SetMultiLine(true);
    textBox->SetText(text);
    textBox->changeListeners.push_back([this] { text = textBox->GetText(); });
    grid->AddAt(picker, 2, 1);
    grid->AddAt(NewLabel("Comment"), 6, 0);
    grid->AddAt(new ScrollPane(textBox), 6, 1);
    AddButtons(*this, *column);
    SetRectScaled(0, 0, kDialogWidth, kDialogHeight);
}

void CommentDialogBox::ShowModal(BaseContainer* root) {
    Dialog::ShowModal(root, [this](char result) {
        if (result != 1) return;
        const uint32_t colour = picker->GetColor();
        // The picker's value is split from the lowest byte up and its top byte dropped: 0xFF336699
        // is passed as 0x99, 0x66, 0x33.
        CommitCommentDialog(getter, CommentColourValue(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF),
                            text);
    });
    FocusAll(textBox);
}

// The block must have a class type, as it is dereferenced to make the copy. The flag bits are read
// from the record's count.
VarFieldDialogBox::VarFieldDialogBox(BlockEditor* block, BlockEditorGetter blockGetter)
    : Dialog(""), name(block->config.funcName), type(*block->config.classType), getter(std::move(blockGetter)) {
    SetTitle("Var/Field");
    auto* column = new AlignSizer(1);
    SetSizer(column);
    auto* grid = new GridSizer();
    column->AddSizer(grid, -1, 0);
    const int32_t flags = block->config.count;
    // Makes a check box for one flag bit, ticked when the bit is set: flags of 5 tick Static (1)
    // and, on a field, Virtual (4).
    const auto box = [&](const char* label, int32_t bit, int32_t row) {
        auto* made = new CheckBox(label);
        made->checked = (flags & bit) != 0;
        grid->AddAt(made, row, 1);
        return made;
    };
    staticBox = box("Static", 1, 2);
    // Outlet and Readonly can share row 4 because a block is either a variable or a field, so at
    // most one of them is made.
    if (block->Kind() == BlockKindVariable) outletBox = box("Outlet", 8, 4);
    if (block->Kind() == BlockKindField) {
        virtualBox = box("Virtual", 4, 3);
        readonlyBox = box("Readonly", 16, 4);
        overrideBox = box("Override", 2, 5);
    }
    nameBox = new TextBox();
    nameBox->SetSingleLine(true);
    nameBox->SetText(name);
    nameBox->changeListeners.push_back([this] { name = nameBox->GetText(); });
    grid->AddAt(NewLabel("Name"), 6, 0);
    grid->AddAt(nameBox, 6, 1);
    auto* typeButton = new Button(TypeToString(type));
    typeButton->clickHandlers.push_back([this, typeButton] {
        // Void is not offered for a variable or field. The new label may have another width, so
        // the callback asks for layout as well.
        ChooseType(GetBaseContainer(), &type, false, life, [this, typeButton] {
            typeButton->SetLabel(TypeToString(type));
            SetNeedsLayout();
        });
    });
    grid->AddAt(NewLabel("Type"), 7, 0);
    grid->AddAt(typeButton, 7, 1);
    AddButtons(*this, *column);
    SetRectScaled(0, 0, kDialogWidth, kDialogHeight);
}

VarFieldDialogBox::~VarFieldDialogBox() = default;

VarFieldTicks VarFieldDialogBox::Ticks() const {
    const auto ticked = [](const CheckBox* box) { return box != nullptr && box->checked; };
    // The order must follow the fields of VarFieldTicks: first whether the outlet and virtual
    // boxes exist, then the ticks of static, outlet, virtual, override and readonly. A box that
    // was not made counts as unticked, and the first two entries let that be told from one left
    // empty.
    return {outletBox != nullptr, virtualBox != nullptr, ticked(staticBox),   ticked(outletBox),
            ticked(virtualBox),   ticked(overrideBox),  ticked(readonlyBox)};
}

void VarFieldDialogBox::ShowModal(BaseContainer* root) {
    Dialog::ShowModal(root, [this](char result) {
        if (result == 1) CommitVarFieldDialog(getter, name, type, VarFieldFlags(Ticks()));
    });
    FocusAll(nameBox);
}

FunctionDialogBox::FunctionDialogBox(BlockEditor* block, const std::string& className, BlockEditorGetter blockGetter)
    : Dialog(""), model(block->config, className), getter(std::move(blockGetter)) {
    SetTitle("Function");
    auto* column = new AlignSizer(1);
    SetSizer(column);
    auto* head = new GridSizer();
    column->AddSizer(head, -1, 0);
    auto* typeLabel = NewLabel("Type");
    kindBox = new ComboBox();
    // The position of an entry is the kind number given to SelectKind, so the order must match the
    // model's kinds 0 to 3.
    for (const char* kind : {"Function", "Constructor", "Destructor", "StaticConstructor"}) kindBox->Append(kind);
    head->AddAt(typeLabel, 0, 0);
    head->AddAt(kindBox, 0, 1);
    kindBox->selectionHandlers.push_back([this](int32_t kind) { OnKindChanged(kind); });
    args = new GridSizer();
    column->AddSizer(args, -1, 0);
    AddButtons(*this, *column);
    // An event goes through the same dialog but has no kind to choose, so the box and its label
    // are hidden.
    if (model.isEvent) {
        kindBox->SetVisible(false);
        typeLabel->SetVisible(false);
    }
    PopulateArgs();
    SetRectScaled(0, 0, kDialogWidth, kDialogHeight);
}

FunctionDialogBox::~FunctionDialogBox() = default;

void FunctionDialogBox::OnKindChanged(int32_t kind) {
    model.SelectKind(kind);
    PopulateArgs();
}

// Rebuilds the whole lower part from the model, and is called after any change that can alter
// which rows exist. Edits survive this because the listeners write them into the model as they
// happen.
void FunctionDialogBox::PopulateArgs() {
    kindBox->SetSelection(model.kindIndex);
    ClearGrid(*args);
    // The old widgets are on their way out, and a destructor or static constructor gets no new
    // ones. Null tells FocusAll that there is no name box.
    nameBox = nullptr;
    staticBox = virtualBox = nullptr;
    if (!model.ShowsRows()) return SetNeedsLayout();
    staticBox = new CheckBox("Static");
    staticBox->checked = model.IsStatic();
    virtualBox = new CheckBox("Virtual");
    virtualBox->checked = model.IsVirtual();
    args->AddAt(staticBox, 2, 1);
    args->AddAt(virtualBox, 3, 1);
    staticBox->changeHandlers.push_back([this](bool on) {
        model.SetStatic(on);
        // Being static decides whether a receiver stands in row 0, so the argument rows must be
        // made again.
        PopulateArgs();
    });
    virtualBox->changeHandlers.push_back([this](bool on) {
        model.SetVirtual(on);
        PopulateArgs();
    });
    nameBox = new TextBox();
    nameBox->SetSingleLine(true);
    nameBox->SetText(model.name);
    // Typing does not rebuild the rows, though the model derives constructor and destructor from
    // the name; a special name typed here shows its effect at the next rebuild.
    nameBox->changeListeners.push_back([this] { model.name = nameBox->GetText(); });
    args->AddAt(NewLabel("Name"), 5, 0);
    args->AddAt(nameBox, 5, 1);
    const size_t count = model.names.size();
    for (size_t i = 0; i < count; ++i) {
        // Arguments start at grid row 6, below the name in row 5. With two arguments they take
        // rows 6 and 7, "Ret" row 8 and "Add Arg" row 9.
        const int32_t row = 6 + int32_t(i);
        auto* argName = new TextBox();
        argName->SetSingleLine(true);
        argName->SetText(model.names[i]);
        argName->changeListeners.push_back([this, i, argName] {
            // The row holds its index, not a pointer, and checks it: a cleared row may linger
            // until the toolkit destroys it, when the model can already have fewer arguments.
            if (i < model.names.size()) model.names[i] = argName->GetText();
        });
        auto* argType = new Button(model.ArgTypeText(i));
        argType->clickHandlers.push_back([this, i] {
            if (i >= model.type.args.size()) return;
            ChooseType(GetBaseContainer(), &model.type.args[i], false, life, [this] { PopulateArgs(); });
        });
        if (model.RowLocked(i)) {
            argName->SetEnabled(false);
            argType->SetEnabled(false);
        }
        args->AddAt(new Label("Arg " + std::to_string(i)), row, 0);
        args->AddAt(argType, row, 1);
        args->AddAt(argName, row, 2);
        if (model.RowRemovable(i)) {
            auto* remove = new Button("-");
            remove->clickHandlers.push_back([this, i] {
                model.RemoveArg(i);
                PopulateArgs();
            });
            args->AddAt(remove, row, 3);
        }
    }
    const int32_t last = 6 + int32_t(count);
    auto* result = new Button(model.ReturnTypeText());
    result->clickHandlers.push_back([this] {
        // The return type is the last entry of the type's args, after the arguments. An event's
        // cannot be changed, so its button does nothing. Unlike an argument, a result may be void.
        if (model.isEvent || model.type.args.empty()) return;
        ChooseType(GetBaseContainer(), &model.type.args.back(), true, life, [this] { PopulateArgs(); });
    });
    args->AddAt(NewLabel("Ret"), last, 0);
    args->AddAt(result, last, 1);
    auto* addArg = new Button("Add Arg");
    addArg->clickHandlers.push_back([this] {
        model.AddArg();
        PopulateArgs();
    });
    args->AddAt(addArg, last + 1, 0);
    // A constructor's name and result are fixed, so they are shown but locked, and the static and
    // virtual boxes are hidden. Setting checked changes the widget, not the model's flags.
    if (model.IsConstructor()) {
        result->SetEnabled(false);
        staticBox->checked = false;
        staticBox->SetVisible(false);
        virtualBox->SetVisible(false);
        nameBox->SetEnabled(false);
    }
    if (model.isEvent) {
        staticBox->SetVisible(false);
        virtualBox->SetVisible(false);
    }
    SetNeedsLayout();
}

void FunctionDialogBox::ShowModal(BaseContainer* root) {
    Dialog::ShowModal(root, [this](char result) {
        if (result == 1) CommitFunctionDialog(getter, model.type, model.name, model.flags, model.names);
    });
    FocusAll(nameBox);
}

EditDialogBox::EditDialogBox(const std::string& start) : Dialog("") {
    height = kPromptHeight;
    auto* column = new AlignSizer(1);
    SetSizer(column);
    textBox = new TextBox();
    textBox->SetSingleLine(true);
    textBox->SetText(start);
    textBox->commitListeners.push_back([this] { Close(1); });
    column->Add(textBox, -1, 0);
    AddButtons(*this, *column);
}

void EditDialogBox::ShowModal(BaseContainer* root, std::function<void(bool, const std::string&)> result) {
    // Unlike the other dialogs, this one reports a cancel too, passing false with the text, so the
    // caller must test the flag. The text is copied out of the box before the callback runs.
    Dialog::ShowModal(root, [this, result](char closed) {
        const std::string typed = textBox->GetText();
        if (result) result(closed == 1, typed);
    });
    FocusAll(textBox);
}

void OpenDeclarationDialog(BlocksCanvas& canvas, BlockEditor& block, const std::string& className) {
    BaseContainer* root = canvas.GetBaseContainer();
    if (root == nullptr) return;
    // The getter finds the block again from the records and its object when the dialog commits.
    // The block reference is used just to fill the dialog and is not held while it is open, so the
    // block may go in the meantime.
    BlockEditorGetter getter = MakeBlockGetter(canvas.Records(), block.object);
    switch (block.Kind()) {
    case BlockKindClass: (new ClassDialogBox(&block, getter))->ShowModal(root); break;
    case BlockKindEnum: (new EnumDialogBox(&block, getter))->ShowModal(root); break;
    case BlockKindEvent:
    case BlockKindFunction: (new FunctionDialogBox(&block, className, getter))->ShowModal(root); break;
    case BlockKindField:
    case BlockKindVariable: (new VarFieldDialogBox(&block, getter))->ShowModal(root); break;
    case BlockKindComment: (new CommentDialogBox(&block, getter))->ShowModal(root); break;
    default: break;
    }
}

void OpenNamePrompt(BlocksCanvas& canvas, BlockEditor& block) {
    BaseContainer* root = canvas.GetBaseContainer();
    if (root == nullptr) return;
    BlockEditorGetter getter = MakeBlockGetter(canvas.Records(), block.object);
    (new EditDialogBox(block.config.funcName))->ShowModal(root, [getter](bool accepted, const std::string& text) {
        // Both outcomes are passed on, and CommitBlockName receives the accepted flag along with
        // the text.
        CommitBlockName(getter, accepted, text);
    });
}
