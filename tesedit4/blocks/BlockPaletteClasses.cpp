// The palette's class groups: one node per class with an entry per member
// that can become a block, engine classes under their categories. The
// entries are made once per opening; a build only picks those the search
// text keeps. Those the pin's filter leaves out are kept by name, so that a
// search for one of them can say where it is found.

#include "blocks/BlockPaletteEntries.h"
#include "blocks/BlockSelectOverlay.h"

#include "blocks/BlockDeclarations.h"
#include "blocks/BlockDrawing.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/DataTableClasses.h"
#include "window/TreeView.h"

#include <algorithm>
#include <string_view>

namespace {

// Turns the script class tables into a flat catalogue and fills the palette's tree from it.
// MakeCatalogue takes a copy of the pin filter, then adds the three tables in group order; each
// member is tested against that filter and becomes either a catalogue entry or a hidden name. A
// class holds an index range into the shared entry list, so sorting classes leaves the entries
// where they are. ShowClassGroups later walks classes and entries with the search text and creates
// rows. Rows are handed the address of a record inside the catalogue, so remaking the catalogue
// ends the life of what they point to.
constexpr const char* kGroupTitles[] = {"Basic Types", "Internal Classes", "Blocks"};
// Must stay the position of "Internal Classes" in the titles, as a group number is also an index
// into that array.
constexpr int32_t kEngineGroup = 1;

// A view into the symbol's own text, without a copy; a symbol without text gives an empty view.
std::string_view Name(int16_t symbol) {
    const char* text = SymbolName(symbol);
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// Replaces byte by byte, so the length stays the same and an offset found in the lowered text also
// holds in the original.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = LowerAscii(c);
    return lower;
}

} // namespace

void BlockSelectOverlay::MakeCatalogue() {
    catalogueRevision = BlockDeclarationsRevision();
    catalogueClasses.clear();
    catalogueEntries.clear();
    hiddenEntries.clear();
    // Set before the tables are added, because the entry tests read this copy and not the live
    // filter fields.
    pinFilter = {filterActive, fromOutput, filterType};
    AddCatalogueTable(0, KindClassTable());
    AddCatalogueTable(kEngineGroup, BuiltinClassTable());
    SortEngineClasses();
    // The tables go in by rising group number, which ShowClassGroups relies on.
    AddCatalogueTable(2, GameClassTable());
}

void BlockSelectOverlay::AddCatalogueTable(int32_t group, const SymbolMap<ClassDef*>& table) {
    table.ForEach([&](int16_t, ClassDef* c) {
        // Null classes and classes without a name get no node and no entries.
        if (c != nullptr && !Name(c->name).empty()) AddClassEntries(group, c);
    });
}

// Categories first, then the classes without one; by text within each.
void BlockSelectOverlay::SortEngineClasses() {
    const auto engine = [](const CatalogueClass& c) { return c.group == kEngineGroup; };
    const auto first = std::find_if(catalogueClasses.begin(), catalogueClasses.end(), engine);
    // The group's classes lie side by side, so this pair bounds them; without engine classes both
    // ends are equal and the sort does nothing.
    const auto last = std::find_if_not(first, catalogueClasses.end(), engine);
    std::stable_sort(first, last, [](const CatalogueClass& a, const CatalogueClass& b) {
        // When just one of the two has a category, that one comes first: for "" against "Math"
        // this returns false, so the class without a category goes behind.
        if (a.category.empty() != b.category.empty()) return b.category.empty();
        if (a.category != b.category) return a.category < b.category;
        return a.name < b.name;
    });
}

void BlockSelectOverlay::AddClassEntries(int32_t group, ClassDef* c) {
    // A class listed twice in a row (two kinds sharing it) is one node.
    if (catalogueClasses.empty() || catalogueClasses.back().group != group ||
        catalogueClasses.back().symbol != c->name) {
        CatalogueClass& made = catalogueClasses.emplace_back();
        made.group = group;
        made.name = std::string(Name(c->name));
        made.lowerName = Lower(made.name);
        made.symbol = c->name;
        // Classes of the other groups keep an empty category and hang directly under their group
        // node.
        if (group == kEngineGroup)
            made.category = PaletteCategory(made.name, DataTableClassNames().count(made.name) > 0);
        // The range starts empty and is closed at the end of this method. If the filter leaves out
        // the class and all its members, it stays empty and ShowClass makes no node.
        made.first = made.end = catalogueEntries.size();
    }
    // The order of these calls is the order of the rows: the class itself, constructors, methods,
    // interface methods, fields, variables.
    AddClassEntry(c);
    if (c->constructors != nullptr)
        for (FunctionDef* f : c->constructors->functions)
            if (f != nullptr) AddMethodEntry(c, f, true);
    for (FunctionDef* f : c->methods)
        if (f != nullptr) AddMethodEntry(c, f, false);
    for (IFunctionDef* f : c->interfaceMethods)
        if (f != nullptr) AddFunctionEntry(c, f);
    for (FieldDef* m : c->fields)
        if (m != nullptr) AddMemberEntry(c, m->name, m->type, m->isStatic != 0, m, nullptr);
    // A variable may lack a type; it is then tested and shown with a default one.
    for (VariableDef* m : c->variables)
        if (m != nullptr)
            AddMemberEntry(c, m->name, m->type != nullptr ? *m->type : bpType(), m->isStatic != 0, nullptr,
                           m);
    catalogueClasses.back().end = catalogueEntries.size();
}

// Takes the shown text from the shared entryText, which the caller must have filled just before;
// the entry keeps its own copy.
void BlockSelectOverlay::AddCatalogueEntry(ClassDef* c, std::string_view name,
                                           const BlockSelectResult& record) {
    // Growth of the list can move earlier entries, which is why classes refer to them by index and
    // not by pointer.
    CatalogueEntry& entry = catalogueEntries.emplace_back();
    entry.text = entryText;
    // The search looks at the member's name, not at the parameter or result types in the shown
    // text.
    entry.lowerName = Lower(name);
    entry.record = record;
    entry.record.cls = c;
}

void BlockSelectOverlay::AddHiddenEntry(std::string_view name) {
    hiddenEntries.push_back({Lower(name), catalogueClasses.size() - 1});
}

bool BlockSelectOverlay::SearchMatchesHidden(const std::string& search) const {
    // An empty text would be found in every name, so it is turned away first.
    if (search.empty()) return false;
    const std::string lowerSearch = Lower(search);
    return std::any_of(hiddenEntries.begin(), hiddenEntries.end(), [&](const HiddenEntry& entry) {
        return entry.lowerName.find(lowerSearch) != std::string::npos ||
               catalogueClasses[entry.owner].lowerName.find(lowerSearch) != std::string::npos;
    });
}

void BlockSelectOverlay::AddClassEntry(ClassDef* c) {
    if (!ClassEntryFits(*c, pinFilter)) {
        AddHiddenEntry(Name(c->name));
        return;
    }
    BlockSelectResult record;
    // This kind with neither function nor member set marks the class itself: FillFromEntry then
    // turns "Foo" into funcName "Foo" and className "Class<Foo>".
    record.kind = BlockKindGetVariable;
    ClassEntryText(Name(c->name), entryText);
    AddCatalogueEntry(c, Name(c->name), record);
}

void BlockSelectOverlay::AddMethodEntry(ClassDef* c, FunctionDef* f, bool construct) {
    if (!MethodEntryFits(*f, pinFilter)) {
        AddHiddenEntry(Name(f->name));
        return;
    }
    BlockSelectResult record;
    record.kind = BlockKindCall;
    record.func = f;
    // Tells a constructor from a method later on, when FillFromEntry writes ".ctor" in place of
    // the name.
    record.construct = construct;
    MethodEntryText(*f, Name(f->name), construct, entryText);
    AddCatalogueEntry(c, Name(f->name), record);
}

void BlockSelectOverlay::AddFunctionEntry(ClassDef* c, IFunctionDef* f) {
    if (!FunctionEntryFits(*c, *f, pinFilter)) {
        AddHiddenEntry(Name(f->name));
        return;
    }
    BlockSelectResult record;
    record.kind = BlockKindCall;
    // An interface function goes into ifunc and leaves func unset; FillFromEntry looks at func
    // first.
    record.ifunc = f;
    InterfaceEntryText(*f, entryText);
    AddCatalogueEntry(c, Name(f->name), record);
}

// The caller passes either a field or a variable and null for the other; both share the filter
// test and the text.
void BlockSelectOverlay::AddMemberEntry(ClassDef* c, int16_t name, const bpType& type, bool isStatic,
                                        FieldDef* field, VariableDef* var) {
    if (!MemberEntryFits(*c, type, pinFilter)) {
        AddHiddenEntry(Name(name));
        return;
    }
    BlockSelectResult record;
    record.kind = isStatic ? BlockKindStaticMember : BlockKindGetMember;
    record.field = field;
    record.var = var;
    MemberEntryText(Name(name), type, entryText);
    AddCatalogueEntry(c, Name(name), record);
}

void BlockSelectOverlay::ShowClassGroups(TreeItem* root) {
    const std::string lowerSearch = Lower(searchText);
    // Runs on across the groups and is not reset, so the catalogue must be ordered by group; a
    // class out of order would halt the walk for the groups after it.
    size_t at = 0;
    for (int32_t group = 0; group < int32_t(std::size(kGroupTitles)); ++group) {
        TreeItem* top = tree->AppendItem(root, kGroupTitles[group], kGroupRow, nullptr);
        tree->SetExpanded(top, true);
        // Starts afresh per group, so that a category node is not reused under another group's
        // title.
        TreeItem* category = nullptr;
        for (; at < catalogueClasses.size() && catalogueClasses[at].group == group; ++at)
            ShowClass(top, catalogueClasses[at], lowerSearch, category);
        // A group the filter or the search left empty cannot be opened.
        if (Opened(lowerSearch) && top->children.empty()) tree->DestroyItem(top);
    }
}

void BlockSelectOverlay::ShowClass(TreeItem* top, const CatalogueClass& c, const std::string& lowerSearch,
                                   TreeItem*& category) {
    const bool open = Opened(lowerSearch);
    // A hit on the class name keeps all its entries, including those whose own names do not match.
    const bool classHit = lowerSearch.empty() || c.lowerName.find(lowerSearch) != std::string::npos;
    TreeItem* node = nullptr;
    for (size_t i = c.first; i < c.end; ++i) {
        CatalogueEntry& entry = catalogueEntries[i];
        const size_t match = lowerSearch.empty() ? std::string::npos : entry.lowerName.find(lowerSearch);
        if (!classHit && match == std::string::npos) continue;
        // Nodes are made at the first entry that is kept, so a class without hits leaves no empty
        // node, nor does its category.
        if (node == nullptr) {
            TreeItem* parent = top;
            if (!c.category.empty()) {
                // Sorted: a category's classes follow one another.
                if (category == nullptr || category->text != c.category) {
                    category = tree->AppendItem(top, c.category, kGroupRow, nullptr);
                    tree->SetExpanded(category, open);
                }
                parent = category;
            }
            node = tree->AppendItem(parent, c.name, kClassRow, nullptr);
            tree->SetExpanded(node, open);
        }
        TreeItem* row = tree->AppendItem(node, entry.text.text, kEntryRow, &entry.record);
        for (const PaletteSpan& span : entry.text.spans)
            tree->AddItemSpan(row, span.first, span.end, span.colour);
        // Added after the type spans. Searching "pos" in a method "GetPos" matches at 3 and marks
        // 3 up to 6. Entries shown through their class's name alone get no mark.
        if (match != std::string::npos)
            tree->AddItemSpan(row, int32_t(match), int32_t(match + lowerSearch.size()), kPaletteMatchColour);
    }
}
