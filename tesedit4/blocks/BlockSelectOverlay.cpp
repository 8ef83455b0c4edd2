// The block palette dialog and the canvas's opener of it.

#include "blocks/BlockSelectOverlay.h"

#include "blocks/BlockDeclarations.h"
#include "blocks/BlockPaletteRows.h"
#include "blocks/BlocksCanvas.h"
#include "datalayer/EditorTranslation.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/DeferredDeletion.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/Menu.h"
#include "window/TreeView.h"

namespace {

// Width is in unscaled units, which ShowOver multiplies by UiScale(); the height is a share of the
// root's own height and takes no scale.
constexpr float kPaletteWidth = 800;
constexpr float kPaletteHeightShare = 0.9f;
// The pins of a class block whose new blocks may be the class's overrides.
constexpr uint8_t kMemberLinkPin = 1;
constexpr uint8_t kStateLinkPin = 23;
constexpr uint8_t kExecPinKind = 2;

// A std::string must not be built from a null pointer, so a symbol without text becomes the empty
// string.
std::string Name(int16_t symbol) {
    const char* text = SymbolName(symbol);
    return text != nullptr ? text : "";
}

// Kind 1 always qualifies, kind 2 only when the palette was opened with includeOverrides, which
// OpenBlockPalette sets for state blocks.
bool Overridable(const FunctionDef& function, bool includeOverrides) {
    return function.virtualKind == 1 || (function.virtualKind == 2 && includeOverrides);
}

} // namespace

// The filter members must be set before Init runs, since Init already builds the tree from them.
BlockSelectOverlay::BlockSelectOverlay(bool output, const bpType& type, std::string owner, bool overrides)
    : Dialog(""), className(std::move(owner)), filterType(type), fromOutput(output), filterActive(true),
      includeOverrides(overrides) {
    Init();
}

BlockSelectOverlay::BlockSelectOverlay() : Dialog("") {
    Init();
}

// The entry menu is a child of the root container, not of this dialog, and its handlers hold this
// pointer, so it has to go when the dialog does.
BlockSelectOverlay::~BlockSelectOverlay() {
    DropMenu();
}

// The menu may be running the handler that got here: it goes after it.
void BlockSelectOverlay::DropMenu() {
    if (menu == nullptr) return;
    menu->Close();
    if (Container* holder = menu->GetParent()) holder->Detach(menu);
    DeleteLater(menu);
    // Clearing the pointer makes a second call do nothing, as when the destructor follows an
    // earlier drop.
    menu = nullptr;
}

void BlockSelectOverlay::Init() {
    SetTitle("Add Block");
    tree = new TreeView();
    auto* column = new AlignSizer(1);
    SetSizer(column);
    searchBox = new TextBox();
    searchBox->SetSingleLine(true);
    column->Add(searchBox, -1, 0);
    hint = new Label("");
    hint->SetVisible(false);
    column->Add(hint, -1, 0);
    column->Add(new ScrollPane(tree), -1, 1);
    // Build reads the search box and fills the tree and the hint, so all three must exist by now.
    // The change listener is attached afterwards and repeats the whole build on each change of the
    // text.
    Build();
    searchBox->changeListeners.push_back([this] { Build(); });
    searchBox->commitListeners.push_back([this] { ChooseSelected(); });
    tree->SetOption(false);
    tree->AddHandler(kEventDoubleClick, [this](Event*) {
        ChooseSelected();
        return true;
    });
    tree->onRightClick.push_back([this](TreeItem* item) { ShowEntryMenu(item); });
    tree->AddHandler(kEventKeyDown, [this](Event* event) {
        if (event->key != kKeyEnter && event->key != kKeyPadEnter) return false;
        ChooseSelected();
        return true;
    });
}

// Gives up the creator's reference on both paths, so the caller must add its result handlers first
// and not touch the palette after this call.
void BlockSelectOverlay::ShowOver(BaseContainer* root) {
    if (root == nullptr) {
        Release();
        return;
    }
    SetRect({0, 0, kPaletteWidth * UiScale(), float(root->height) * kPaletteHeightShare});
    Show(root);
    searchBox->RequestFocus();
    Release();
}

// Finds a group by its text or makes it; expanded matters only on making it. The "Helpers" rows
// come in two runs with "Control Flow" between them, and the lookup puts both runs under one node.
TreeItem* BlockSelectOverlay::GroupNode(TreeItem* top, const char* text, bool expanded) {
    for (auto it = top->children.rbegin(); it != top->children.rend(); ++it)
        if ((*it)->text == text) return *it;
    TreeItem* group = tree->AppendItem(top, text, kGroupRow, nullptr);
    tree->SetExpanded(group, expanded);
    return group;
}

// Only member and state pins lead to a class. The owner's name is resolved afresh, and a name that
// does not resolve to a class gives null, after which AddOverrides adds nothing.
ClassDef* BlockSelectOverlay::PinClass() const {
    if (filterType.kind != kMemberLinkPin && filterType.kind != kStateLinkPin) return nullptr;
    bpType type = bpType::ClassNamed(className.c_str());
    CompileContext context;
    type.Resolve(context, nullptr);
    return type.kind == kTypeClass ? type.classDef : nullptr;
}

// The search text leaves these alone: they belong to the class the wire
// came from, whatever is typed.
void BlockSelectOverlay::AddOverrides(TreeItem* control) {
    const ClassDef* owner = PinClass();
    if (owner == nullptr) return;
    const auto add = [&](const std::string& text, BlockSelectResult* record) {
        record->kind = BlockKindFunction;
        tree->AppendItem(control, text, kEntryRow, record);
    };
    owner->members.ForEach([&](int16_t, INode* member) {
        if (member == nullptr || member->tag != kTagFunctionDef) return;
        auto* function = static_cast<FunctionDef*>(member);
        if (!Overridable(*function, includeOverrides)) return;
        BlockSelectResult* record = NewEntry();
        record->func = function;
        record->name = Name(function->name);
        record->returnType = function->type;
        add("Override " + record->name, record);
    });
    for (const ClassDef* contract : owner->interfaces) {
        // Interface methods skip the Overridable test: their virtual kind plays no part here.
        for (IFunctionDef* function : contract->interfaceMethods) {
            BlockSelectResult* record = NewEntry();
            record->ifunc = function;
            record->name = Name(function->name);
            record->returnType = function->type;
            add("Implement " + record->name, record);
        }
    }
}

// Tree items keep raw pointers to these records. Each record is allocated separately, so growing
// the vector does not move it. Records are reused between builds: after 40 entries a build of 12
// resets and uses the first 12 and leaves 28 idle. A record's content thus holds only until the
// next Build.
BlockSelectResult* BlockSelectOverlay::NewEntry() {
    if (usedEntries == entries.size()) entries.push_back(std::make_unique<BlockSelectResult>());
    BlockSelectResult* record = entries[usedEntries++].get();
    *record = BlockSelectResult();
    return record;
}

void BlockSelectOverlay::Build() {
    // The old items must go before the entry count is reset, because they point at records that
    // the new build overwrites.
    TreeItem* root = tree->DeleteAllItems();
    usedEntries = 0;
    searchText = searchBox->GetText();
    const std::string& search = searchText;
    const bool open = filterActive || !search.empty();
    TreeItem* control = tree->AppendItem(root, "Control Blocks", kGroupRow, nullptr);
    AddOverrides(control);
    const PalettePinFilter filter{filterActive, filterType.kind, fromOutput};
    for (const PaletteRow* row : PaletteRowsFor(filter, search)) {
        BlockSelectResult* record = NewEntry();
        record->kind = row->kind;
        TreeItem* parent = row->group[0] == '\0' ? control : GroupNode(control, row->group, open);
        tree->AppendItem(parent, row->text, kEntryRow, record);
    }
    tree->SetExpanded(control, true);
    // With a pin filter or a search, an empty "Control Blocks" node is removed instead of being
    // shown with nothing in it.
    if (open && control->children.empty()) tree->DestroyItem(control);
    // The catalogue is made anew only when the declarations' revision differs from the one noted,
    // so typing a search normally just filters it. This must come before the class groups are
    // shown.
    if (catalogueRevision != BlockDeclarationsRevision()) MakeCatalogue();
    ShowClassGroups(root);
    // The empty filter admits all rows, so a larger count means the pin hid a match. Searching
    // "return" from an exec input finds one row unfiltered and none filtered, which brings up the
    // hint.
    const bool rowsHidden = filterActive && PaletteRowsFor({}, search).size() > PaletteRowsFor(filter, search).size();
    ShowHiddenHint(filterActive && !search.empty() && (rowsHidden || SearchMatchesHidden(search)));
}

// What fits no pin is placed from empty canvas; an exec wire dropped on a
// call's body then turns it into the statement with exec pins.
void BlockSelectOverlay::ShowHiddenHint(bool shown) {
    if (shown) hint->SetText(tr(filterType.kind == kExecPinKind ? "#PaletteHiddenByExecPin" : "#PaletteHiddenByPin"));
    // The text above may change while the hint stays visible, but layout is redone only when its
    // visibility changes.
    if (hint->IsVisible() == shown) return;
    hint->SetVisible(shown);
    SetNeedsLayout();
}

void BlockSelectOverlay::ShowEntryMenu(TreeItem* item) {
    // Group rows carry no record, so a right click on them opens nothing.
    if (item == nullptr || item->data == nullptr || closed) return;
    const auto* record = static_cast<const BlockSelectResult*>(item->data);
    if (record->kind != BlockKindCall) return;
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) return;
    DropMenu();
    // The record goes with the next rebuild: the menu keeps its own copy.
    const BlockSelectResult chosen = *record;
    menu = new Menu("", "", 0);
    menu->Handlers(menu->Add("Get Delegate", "")).push_back([this, chosen] { ChooseAs(chosen, BlockKindGetMember); });
    menu->Handlers(menu->Add("Get Pointer", "")).push_back([this, chosen] { ChooseAs(chosen, BlockKindStaticMember); });
    // Opening the menu moves the focus out of the dialog. While this flag is set HandleEvent does
    // not take that for a dismissal.
    menuOpen = true;
    root->AddChild(menu);
    const UiPoint at = root->GetPointerPosition();
    menu->OpenAt(int32_t(at.x), int32_t(at.y));
    menuOpen = false;
    // The open menu holds the focus: the dialog hears of a click elsewhere
    // through it.
    if (Container* popup = menu->GetPopup())
        popup->AddHandler(kEventFocusLost, [this](Event*) {
            const BaseContainer* base = GetBaseContainer();
            // FocusLeft also answers true when nothing has the focus, so that case is ruled out
            // first and leaves the palette open.
            if (base != nullptr && base->GetFocused() != nullptr && FocusLeft()) Dismiss();
            return false;
        });
}

// For closing without a choice. The flag is raised only here; ChooseSelected and ChooseAs close
// through CloseOnce and leave it alone.
void BlockSelectOverlay::Dismiss() {
    if (closed) return;
    CloseOnce();
    BlockPaletteDismissed() = true;
}

void BlockSelectOverlay::ChooseAs(const BlockSelectResult& record, int32_t kind) {
    if (closed) return;
    // Handlers get a pointer to this local copy with the kind replaced, so they must not keep it
    // past the call.
    BlockSelectResult copy = record;
    copy.kind = kind;
    AddRef();
    // A handler may move the focus; this flag keeps HandleEvent from dismissing the palette in the
    // middle of the choice.
    choosing = true;
    for (const BlockResultHandler& handler : resultHandlers)
        handler(&copy);
    choosing = false;
    CloseOnce();
    Release();
}

void BlockSelectOverlay::ChooseSelected() {
    TreeItem* item = tree->GetSelection();
    if (item == nullptr || item->data == nullptr || closed) return;
    auto* record = static_cast<BlockSelectResult*>(item->data);
    // A handler may close what holds the dialog: it stays until the end.
    AddRef();
    choosing = true;
    for (const BlockResultHandler& handler : resultHandlers)
        handler(record);
    choosing = false;
    // Closing must precede Release, which may drop the last reference and end the dialog.
    CloseOnce();
    Release();
}

void BlockSelectOverlay::CloseOnce() {
    if (closed) return;
    // Set before Close, so whatever closing sets off, such as a lost focus, finds the dialog
    // already closed and does not close it twice.
    closed = true;
    Close(0);
}

// Walks up from the focused component and answers false on meeting this dialog, so focus in the
// search box or tree does not count as left. Without a root container the answer is also false.
bool BlockSelectOverlay::FocusLeft() {
    const BaseContainer* root = GetBaseContainer();
    if (root == nullptr) return false;
    for (const Component* at = root->GetFocused(); at != nullptr; at = at->GetParent())
        if (at == this) return false;
    return true;
}

bool BlockSelectOverlay::HandleEvent(Event* event) {
    if (event->type == kEventFocusLost && !choosing && !menuOpen && !closed && FocusLeft()) {
        Dismiss();
        return true;
    }
    return Dialog::HandleEvent(event);
}

// A negative pin means empty canvas: no filter, and the block is placed unconnected to a wire. The
// handlers keep a plain pointer to the canvas, which must therefore outlive the palette, and their
// own copy of the point.
void OpenBlockPalette(BlocksCanvas& canvas, BlockPoint at, int32_t pin) {
    BaseContainer* root = canvas.GetBaseContainer();
    if (root == nullptr) return;
    BlocksCanvas* target = &canvas;
    if (pin < 0) {
        auto* palette = new BlockSelectOverlay();
        palette->resultHandlers.push_back(
            [target, at](BlockSelectResult* chosen) { PlaceChosenBlock(*target, at, *chosen); });
        palette->ShowOver(root);
        return;
    }
    // The pin number is read against the current block, so that must still be the block the wire
    // was dragged from.
    const BlockEditor* from = canvas.Records().current;
    if (from == nullptr) return;
    const BlockPin& dragged = from->GetPin(pin);
    // The type is copied here, and a pin without one filters by the default type.
    const bpType type = dragged.type != nullptr ? *dragged.type : bpType();
    auto* palette =
        new BlockSelectOverlay(pin >= kOutputPinBase, type, from->config.className, from->Kind() == BlockKindState);
    palette->resultHandlers.push_back(
        [target, at](BlockSelectResult* chosen) { PlaceChosenBlockOnWire(*target, at, *chosen); });
    palette->ShowOver(root);
}
