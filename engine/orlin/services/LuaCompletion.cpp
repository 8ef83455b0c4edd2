/*
 * Turns typed characters into completion lists for the Lua editor and puts the chosen item into
 * the text. OnChar creates the popup on first use, and while no list is open HandleClosed sends
 * Enter to the indenter, a separator to the field completion and a letter to the name completion.
 * Both completions gather candidates from several sources, merge them and open the list over the
 * result. From then on completedToken and mode tell how caret moves are followed, until the list
 * closes or AcceptCompletion edits the text.
 */
#include "orlin/services/LuaLangInterface.h"

#include "orlin/services/CompletionEdits.h"
#include "orlin/services/LuaGlobalIndex.h"
#include "orlin/services/LuaStateReader.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ScriptEditor.h"

#include <algorithm>

namespace {

constexpr uint32_t kEnter = 13;
constexpr const char* kKeywords[] = {"local",    "if",     "then",  "elseif", "while", "do",   "for",
                                     "repeat",   "until",  "function", "return", "break", "goto", "end"};

bool OpensFieldCompletion(uint32_t c) {
    return c == ' ' || c == '.' || c == ':';
}

bool NeedsBracketKey(const std::string& name) {
    return name.find_first_of(" \"-+/*") != std::string::npos;
}

std::string BracketKey(const std::string& name) {
    std::string key = "[\"";
    for (char c : name) {
        if (c == '"') key += '\\';
        key += c;
    }
    return key + "\"]";
}

// Resolves the innermost name first and then descends one member level per access: for a.b.c it
// finds a, then b among its members, then c. A gap at any level gives null. The result points into
// the index, so the caller holds the index's lock for as long as it uses the entry.
const LuaGlobalEntry* EntryOf(const LuaGlobalIndex& index, const LNode* node) {
    if (node == nullptr) return nullptr;
    if (node->kind == kLVar || node->kind == kLVarDef) return index.Find(static_cast<const LVarNode*>(node)->name);
    if (node->kind != kLIndex) return nullptr;
    const auto* access = static_cast<const LIndexNode*>(node);
    const LuaGlobalEntry* base = EntryOf(index, access->base.get());
    if (base == nullptr) return nullptr;
    auto member = base->members.find(access->key);
    return member != base->members.end() ? member->second.get() : nullptr;
}

// From the node outwards to the name that starts its chain; empty when
// the chain starts with no name.
std::vector<LuaPathKey> AccessPath(const LNode* node) {
    // The walk meets the last key first: a.b.c is collected as c, b, a and reversed into a, b, c.
    std::vector<LuaPathKey> path;
    while (node != nullptr && node->kind == kLIndex) {
        const auto* access = static_cast<const LIndexNode*>(node);
        path.push_back({access->key, access->numericKey, access->numeric});
        node = access->base.get();
    }
    if (node == nullptr || (node->kind != kLVar && node->kind != kLVarDef)) return {};
    path.push_back({static_cast<const LVarNode*>(node)->name, 0, false});
    std::reverse(path.begin(), path.end());
    return path;
}

void AddFields(const std::vector<std::unique_ptr<LField>>& fields, std::vector<LAutocompleteItem>& items) {
    for (const std::unique_ptr<LField>& field : fields)
        items.push_back({field->name, "field", 3, {}});
}

} // namespace

// The stable sort leaves neighbours of one name in the order they were added, and unique keeps the
// first, so the source added earlier decides the detail and icon shown. The merge compares exact
// names: Foo and foo both stay.
void SortAndMergeCandidates(std::vector<LAutocompleteItem>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const LAutocompleteItem& a, const LAutocompleteItem& b) { return LessIgnoringCase(a.name, b.name); });
    items.erase(std::unique(items.begin(), items.end(),
                            [](const LAutocompleteItem& a, const LAutocompleteItem& b) { return a.name == b.name; }),
                items.end());
}

void LuaLangInterface::CreateWidgets() {
    data = new LAutocompleteData;
    completion.Create(data, *editor, [this] { AcceptCompletion(); });
    // The filter captures this, so it is tied to lifetime and stops being called once the service
    // is gone.
    FilterEditorEvents(*editor, lifetime, [this](Event* event) { return FilterEvent(event); });
}

void LuaLangInterface::OnChar(uint32_t character) {
    if (editor == nullptr) return;
    if (!completion.IsCreated()) CreateWidgets();
    // A new parse can leave fewer tokens than completedToken expects; the character is then
    // handled as if no list were open.
    if (!completion.IsShown() || completedToken < 0 || size_t(completedToken) >= PositionedTokens()) {
        HandleClosed(character);
        return;
    }
    // Letters and digits extend the word being completed, so the list stays and is adjusted when
    // the caret moves.
    if (IsNameLetterOrDigit(character)) return;
    CloseList();
    // A separator ends one completion and may start the next: typing '.' after a name closes the
    // name list and asks for that value's fields.
    if (character == kEnter || OpensFieldCompletion(character)) HandleClosed(character);
}

void LuaLangInterface::HandleClosed(uint32_t character) {
    if (character == kEnter)
        Indent();
    else if (OpensFieldCompletion(character))
        CompleteField();
    else if (IsNameLetter(character))
        CompleteName();
}

void LuaLangInterface::CompleteName() {
    if (completion.IsShown()) CloseList();
    // The character just typed lies before the caret, hence the step back; the signed 64-bit sum
    // makes it -1 for a caret at 0.
    const int32_t token = TokenAtOrAfter(int64_t(editor->GetCaret()) - 1);
    if (token < 0) return;
    completedToken = token;
    std::vector<LAutocompleteItem> items;
    if (index != nullptr) {
        // The names are copied under the lock, which is released before the Lua state is read.
        std::lock_guard<std::mutex> hold(index->lock);
        for (const auto& entry : index->entries)
            items.push_back({entry.first, "global", 0, {}});
    }
    for (std::string& name : LuaGlobalNames(LuaState()))
        items.push_back({std::move(name), "global", 0, {}});
    for (const char* keyword : kKeywords)
        items.push_back({keyword, "keyword", 1, {}});
    SortAndMergeCandidates(items);
    // FollowCaret reads mode, so it is set first; following at once selects the row that fits the
    // letter already typed.
    mode = 0;
    OpenList(std::move(items));
    FollowCaret();
}

void LuaLangInterface::AddIndexCandidates(LNode* node, std::vector<LAutocompleteItem>& items) {
    if (index == nullptr) return;
    // Held across both the lookup and the copying, because entry points into the index. The mutex
    // is not recursive, so callers must not hold it already.
    std::lock_guard<std::mutex> hold(index->lock);
    if (const LuaGlobalEntry* entry = EntryOf(*index, node))
        for (const auto& member : entry->members)
            items.push_back({member.first, "global", 0, {}});
}

void LuaLangInterface::CompleteField() {
    const int32_t token = TokenAtOrAfter(int64_t(editor->GetCaret()) - 1);
    if (token < 0) return;
    // The name to complete comes after the separator: in "t." with t as token 0 and '.' as token
    // 1, token 2 is followed.
    completedToken = token + 1;
    LNode* node = TokenNode(token);
    // A separator may have no node of its own; the token before it then supplies the value.
    if (node == nullptr && token > 0) node = TokenNode(token - 1);
    if (node == nullptr) return;
    if (node->kind == kLAssign) {
        auto* assign = static_cast<LAssignNode*>(node);
        if (!assign->targets.empty()) node = assign->targets.front().get();
    }
    std::vector<LAutocompleteItem> items;
    if (node->kind == kLIndex) {
        if (LField* member = static_cast<LIndexNode*>(node)->member) AddFields(member->members, items);
    } else if (node->kind == kLVar) {
        auto* use = static_cast<LVarNode*>(node);
        if (use->global != nullptr) AddFields(use->global->members, items);
        if (use->definition != nullptr) AddFields(use->definition->members, items);
    }
    // Fields found in the text were added first, so after merging they win over equal names from
    // the index or the running state.
    AddIndexCandidates(node, items);
    LuaPathCandidates(LuaState(), gameRoot, AccessPath(node), items);
    SortAndMergeCandidates(items);
    if (items.empty()) return;
    OpenList(std::move(items));
    mode = 1;
}

void LuaLangInterface::Indent() {
    const int32_t line = editor->LogicalLineAt(editor->GetCaret());
    if (line <= 0) return;
    // The line above supplies the indent, which is why the first line returned early.
    const size_t count = IndentAfter(editor->GetText(), editor->GetLines()[size_t(line - 1)]);
    if (count == 0) return;
    // Start and caret are the same position, so the spaces are inserted and no text is replaced.
    ReplaceBeforeCaret(*editor, editor->GetCaret(), std::string(count, ' '));
}

void LuaLangInterface::OpenList(std::vector<LAutocompleteItem> items) {
    data->items = std::move(items);
    completion.Show(*editor);
}

void LuaLangInterface::CloseList() {
    completion.Close();
}

void LuaLangInterface::OnCursorMoved() {
    if (completion.IsShown()) FollowCaret();
}

void LuaLangInterface::FollowCaret() {
    completion.Follow(*editor, spans, completedToken, mode == 1, [this] { FollowField(); });
}

// The name or key the caret is on after a '.', ':' or space.
void LuaLangInterface::FollowField() {
    // A token without a node leaves the selection as it is, while a node that is neither a name
    // nor an access closes the list.
    const LNode* node = NodeAtRange({completedToken, completedToken});
    if (node == nullptr) return;
    const bool named = node->kind == kLVar || node->kind == kLVarDef;
    if (!named && node->kind != kLIndex) {
        CloseList();
        return;
    }
    completion.SelectFirstStartingWith(named ? static_cast<const LVarNode*>(node)->name
                                             : static_cast<const LIndexNode*>(node)->key);
}

bool LuaLangInterface::FilterEvent(Event* event) {
    if (event->type == kEventFocusLost && completion.IsShown()) {
        // A click on the list gives it the focus; the focus going anywhere
        // else (another tab, another widget) leaves no list behind. The
        // root is routing the click that moved the focus, so the list goes
        // after it, when the root runs its callbacks.
        BaseContainer* root = editor->GetBaseContainer();
        if (root == nullptr) {
            CloseList();
            return true;
        }
        // The callback runs later, when the service may already be destroyed, so alive is tested
        // before any member is touched.
        std::weak_ptr<bool> alive = lifetime;
        root->CallAfter([this, alive, root] {
            if (alive.expired() || !completion.IsShown()) return;
            if (root->GetFocusedComponent() != editor && root->GetFocused() != completion.Pane()) CloseList();
        });
        return true;
    }
    // False keeps the event from the editor, true lets it through.
    if (completion.TakeKey(event)) return false;
    if (IsKeyEvent(event) && event->key == kKeyTab) {
        if (!completion.IsShown()) return true;
        // While the list is open every Tab key event is swallowed, but only the release accepts,
        // so one press inserts once.
        if (event->type == kEventKeyUp) AcceptCompletion();
        return false;
    }
    return true;
}

void LuaLangInterface::AcceptCompletion() {
    const LAutocompleteItem* chosen = data != nullptr ? data->At(completion.Selection()) : nullptr;
    if (chosen == nullptr) return;
    // chosen points into the list's items; the copy does not depend on what closing and editing do
    // to them.
    const std::string name = chosen->name;
    size_t start = CompletedWordStart(editor->GetText(), editor->GetCaret());
    std::string insert = name;
    if (NeedsBracketKey(name)) {
        insert = BracketKey(name);
        // The brackets take the place of the separator too: for the key "my key", "t." becomes
        // t["my key"].
        if (start > 0) --start;
    }
    // Closed before the edit, so that a caret move caused by it finds no list to follow.
    CloseList();
    ReplaceBeforeCaret(*editor, start, insert);
}
