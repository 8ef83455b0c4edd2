// The palette's class groups: one node per class with an entry per member
// that can become a block, engine classes under their categories.

#include "blocks/BlockPaletteEntries.h"
#include "blocks/BlockSelectOverlay.h"

#include "blocks/BlockDrawing.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/DataTableClasses.h"
#include "ui/toolkit/TextBox.h"
#include "window/TreeView.h"

#include <algorithm>
#include <string_view>

namespace {

std::string_view Name(int16_t symbol) {
    const char* text = SymbolName(symbol);
    return text != nullptr ? std::string_view(text) : std::string_view();
}

bool IsCategory(const TreeItem* item) {
    return !item->children.empty() && !item->children.front()->children.empty();
}

bool TextBefore(const TreeItem* a, const TreeItem* b) {
    return a->text < b->text;
}

} // namespace

void BlockSelectOverlay::AddClassGroup(TreeItem* top, const SymbolMap<ClassDef*>& table, bool byCategory) {
    groupNode = top;
    tree->SetExpanded(top, true);
    table.ForEach([&](int16_t, ClassDef* c) {
        if (c != nullptr) AddNamedClass(c, byCategory);
    });
}

// Categories first, then the classes without one; by text within each.
void BlockSelectOverlay::SortEngineClasses(TreeItem* group) {
    tree->SortChildren(group, [](const TreeItem* a, const TreeItem* b) {
        const bool ca = IsCategory(a), cb = IsCategory(b);
        return ca != cb ? ca : TextBefore(a, b);
    });
    for (TreeItem* child : group->children)
        if (IsCategory(child)) tree->SortChildren(child, TextBefore);
}

void BlockSelectOverlay::AddNamedClass(ClassDef* c, bool byCategory) {
    classNameText = Name(c->name);
    if (!classNameText.empty()) AddClassEntries(c, byCategory);
}

void BlockSelectOverlay::AddClassEntries(ClassDef* c, bool byCategory) {
    const std::string& search = searchText;
    classSearchHit = search.empty() || FindNoCase(classNameText, search) != -1;
    AddClassEntry(c, search, byCategory);
    if (c->constructors != nullptr)
        for (FunctionDef* f : c->constructors->functions)
            if (f != nullptr) AddMethodEntry(c, f, search, true, byCategory);
    for (FunctionDef* f : c->methods)
        if (f != nullptr) AddMethodEntry(c, f, search, false, byCategory);
    for (IFunctionDef* f : c->interfaceMethods)
        if (f != nullptr) AddFunctionEntry(c, f, search, byCategory);
    for (FieldDef* m : c->fields)
        if (m != nullptr) AddFieldEntry(c, m, search, byCategory);
    for (VariableDef* m : c->variables)
        if (m != nullptr) AddVariableEntry(c, m, search, byCategory);
}

void BlockSelectOverlay::AddClassNode(ClassDef* c, bool byCategory) {
    currentClass = std::string(classNameText);
    classNameSymbol = c->name;
    const std::string& search = searchText;
    TreeItem* parent = groupNode;
    const std::string category =
        byCategory ? PaletteCategory(currentClass, DataTableClassNames().count(currentClass) > 0) : "";
    if (!category.empty()) {
        parent = nullptr;
        for (auto it = groupNode->children.rbegin(); it != groupNode->children.rend() && parent == nullptr; ++it)
            if ((*it)->text == category) parent = *it;
        if (parent == nullptr) {
            parent = tree->AppendItem(groupNode, category, kGroupRow, nullptr);
            tree->SetExpanded(parent, Opened(search));
        }
    }
    classNode = tree->AppendItem(parent, currentClass, kClassRow, nullptr);
    tree->SetExpanded(classNode, Opened(search));
}

bool BlockSelectOverlay::SearchKeeps(std::string_view member, const std::string& search) const {
    return classSearchHit || FindNoCase(member, search) != -1;
}

void BlockSelectOverlay::AddEntry(ClassDef* c, std::string_view member, const std::string& search,
                                  bool byCategory, BlockSelectResult* record, const PaletteEntryText& text) {
    if (classNode == nullptr || c->name != classNameSymbol) AddClassNode(c, byCategory);
    record->cls = c;
    TreeItem* row = tree->AppendItem(classNode, text.text, kEntryRow, record);
    for (const PaletteSpan& span : text.spans) tree->AddItemSpan(row, span.first, span.end, span.colour);
    const int32_t at = FindNoCase(member, search);
    if (at >= 0) tree->AddItemSpan(row, at, at + int32_t(search.size()), kPaletteMatchColour);
}

void BlockSelectOverlay::AddClassEntry(ClassDef* c, const std::string& search, bool byCategory) {
    if (!ClassEntryFits(*c, pinFilter)) return;
    const std::string_view name = classNameText;
    if (!classSearchHit) return;
    BlockSelectResult* record = NewEntry();
    record->kind = BlockKindGetVariable;
    ClassEntryText(name, entryText);
    AddEntry(c, name, search, byCategory, record, entryText);
}

void BlockSelectOverlay::AddMethodEntry(ClassDef* c, FunctionDef* f, const std::string& search, bool construct,
                                        bool byCategory) {
    if (!MethodEntryFits(*f, pinFilter)) return;
    const std::string_view name = Name(f->name);
    if (!SearchKeeps(name, search)) return;
    BlockSelectResult* record = NewEntry();
    record->kind = BlockKindCall;
    record->func = f;
    record->construct = construct;
    MethodEntryText(*f, name, construct, entryText);
    AddEntry(c, name, search, byCategory, record, entryText);
}

void BlockSelectOverlay::AddFunctionEntry(ClassDef* c, IFunctionDef* f, const std::string& search, bool byCategory) {
    if (!FunctionEntryFits(*c, *f, pinFilter)) return;
    const std::string_view name = Name(f->name);
    if (!SearchKeeps(name, search)) return;
    BlockSelectResult* record = NewEntry();
    record->kind = BlockKindCall;
    record->ifunc = f;
    InterfaceEntryText(*f, entryText);
    AddEntry(c, name, search, byCategory, record, entryText);
}

void BlockSelectOverlay::AddFieldEntry(ClassDef* c, FieldDef* m, const std::string& search, bool byCategory) {
    const bpType& type = m->type;
    if (!MemberEntryFits(*c, type, pinFilter)) return;
    const std::string_view name = Name(m->name);
    if (!SearchKeeps(name, search)) return;
    BlockSelectResult* record = NewEntry();
    record->kind = m->isStatic != 0 ? BlockKindStaticMember : BlockKindGetMember;
    record->field = m;
    MemberEntryText(name, type, entryText);
    AddEntry(c, name, search, byCategory, record, entryText);
}

void BlockSelectOverlay::AddVariableEntry(ClassDef* c, VariableDef* m, const std::string& search, bool byCategory) {
    const bpType type = m->type != nullptr ? *m->type : bpType();
    if (!MemberEntryFits(*c, type, pinFilter)) return;
    const std::string_view name = Name(m->name);
    if (!SearchKeeps(name, search)) return;
    BlockSelectResult* record = NewEntry();
    record->kind = m->isStatic != 0 ? BlockKindStaticMember : BlockKindGetMember;
    record->var = m;
    MemberEntryText(name, type, entryText);
    AddEntry(c, name, search, byCategory, record, entryText);
}
