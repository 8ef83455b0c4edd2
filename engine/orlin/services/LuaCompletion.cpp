#include "orlin/services/LuaLangInterface.h"

#include "orlin/services/LuaGlobalIndex.h"
#include "orlin/services/LuaStateReader.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kEnter = 13;
constexpr const char* kKeywords[] = {"local",    "if",     "then",  "elseif", "while", "do",   "for",
                                     "repeat",   "until",  "function", "return", "break", "goto", "end"};

bool IsLetter(uint32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsLetterOrDigit(uint32_t c) {
    return IsLetter(c) || (c >= '0' && c <= '9');
}

bool OpensFieldCompletion(uint32_t c) {
    return c == ' ' || c == '.' || c == ':';
}

bool IsKeyEvent(const Event* event) {
    return event->type == kEventKeyDown || event->type == kEventKeyDownOther || event->type == kEventKeyUp;
}

// Bytes after conversion to upper case; a prefix sorts first.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
    });
}

// The editor's word start: just after the nearest separator before the
// position.
size_t WordStart(const std::string& text, size_t position) {
    static const std::string separators = "\t\n \"(),.[]{}";
    while (position > 0 && separators.find(text[position - 1]) == std::string::npos)
        --position;
    return position;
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

void SortAndMergeCandidates(std::vector<LAutocompleteItem>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const LAutocompleteItem& a, const LAutocompleteItem& b) { return LessIgnoringCase(a.name, b.name); });
    items.erase(std::unique(items.begin(), items.end(),
                            [](const LAutocompleteItem& a, const LAutocompleteItem& b) { return a.name == b.name; }),
                items.end());
}

const std::vector<LAutocompleteItem>& LuaLangInterface::CompletionItems() const {
    static const std::vector<LAutocompleteItem> none;
    return data != nullptr ? data->items : none;
}

int64_t LuaLangInterface::CompletionSelection() const {
    return list != nullptr ? list->GetSelection() : -1;
}

void LuaLangInterface::CreateWidgets() {
    data = new LAutocompleteData(this);
    list = new ListBox(data);
    // Its own skin name, so that the list stands out from the text under it.
    list->SetSkinName("autocomplete");
    popup = new ScrollPane(list);
    // The editor may outlive the service (a new service replaces it): the
    // filter then lets everything through.
    std::weak_ptr<bool> alive = lifetime;
    editor->eventFilter = [this, alive](Event* event) { return alive.expired() || FilterEvent(event); };
}

void LuaLangInterface::OnChar(uint32_t character) {
    if (editor == nullptr) return;
    if (popup == nullptr) CreateWidgets();
    if (!open || completedToken < 0 || size_t(completedToken) >= PositionedTokens()) {
        HandleClosed(character);
        return;
    }
    if (IsLetterOrDigit(character)) return;
    CloseList();
    if (character == kEnter || OpensFieldCompletion(character)) HandleClosed(character);
}

void LuaLangInterface::HandleClosed(uint32_t character) {
    if (character == kEnter)
        Indent();
    else if (OpensFieldCompletion(character))
        CompleteField();
    else if (IsLetter(character))
        CompleteName();
}

void LuaLangInterface::CompleteName() {
    if (open) CloseList();
    const int32_t token = TokenAtOrAfter(int64_t(editor->GetCaret()) - 1);
    if (token < 0) return;
    completedToken = token;
    std::vector<LAutocompleteItem> items;
    if (index != nullptr) {
        std::lock_guard<std::mutex> hold(index->lock);
        for (const auto& entry : index->entries)
            items.push_back({entry.first, "global", 0, {}});
    }
    for (std::string& name : LuaGlobalNames(LuaState()))
        items.push_back({std::move(name), "global", 0, {}});
    for (const char* keyword : kKeywords)
        items.push_back({keyword, "keyword", 1, {}});
    SortAndMergeCandidates(items);
    mode = 0;
    OpenList(std::move(items));
    FollowCaret();
}

void LuaLangInterface::AddIndexCandidates(LNode* node, std::vector<LAutocompleteItem>& items) {
    if (index == nullptr) return;
    std::lock_guard<std::mutex> hold(index->lock);
    if (const LuaGlobalEntry* entry = EntryOf(*index, node))
        for (const auto& member : entry->members)
            items.push_back({member.first, "global", 0, {}});
}

void LuaLangInterface::CompleteField() {
    const int32_t token = TokenAtOrAfter(int64_t(editor->GetCaret()) - 1);
    if (token < 0) return;
    completedToken = token + 1;
    LNode* node = TokenNode(token);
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
    const TextLine& previous = editor->GetLines()[size_t(line - 1)];
    const std::string& text = editor->GetText();
    size_t count = 0;
    size_t i = size_t(previous.start);
    const size_t end = std::min(text.size(), size_t(previous.start + previous.length));
    for (; i < end && (text[i] == ' ' || text[i] == '\t'); ++i)
        count += text[i] == ' ' ? 1 : 2;
    if (i < end && text[i] == '{') count += 2;
    if (count == 0) return;
    const size_t caret = editor->GetCaret();
    ReplaceAtCaret(caret, std::string(count, ' '));
}

// Replaces the text from start to the caret with insert, as a user's edit:
// the regions and markers shift, the caret moves after the insert, the text
// is parsed again and the change listeners run.
void LuaLangInterface::ReplaceAtCaret(size_t start, const std::string& insert) {
    const size_t caret = editor->GetCaret();
    start = std::min(start, caret);
    editor->ReplaceRange(start, caret, insert);
    const uint64_t after = start + insert.size();
    TextCaret& first = editor->GetCarets().front();
    first.position = first.selectionStart = first.selectionEnd = after;
    editor->RebuildLines();
    editor->SetNeedsLayout();
    for (const std::function<void()>& listener : editor->changeListeners)
        if (listener) listener();
}

void LuaLangInterface::OpenList(std::vector<LAutocompleteItem> items) {
    data->items = std::move(items);
    BaseContainer* root = editor->GetBaseContainer();
    if (root != nullptr) {
        root->RemoveOverlay(popup);
        root->AddOverlay(popup);
    }
    overlayRoot = root;
    open = true;
    list->ClearSelection();
    list->SelectItem(0, false);
    int32_t x = 0;
    int32_t y = 0;
    editor->LocalToScreen(x, y, false);
    const size_t caret = editor->GetCaret();
    const int32_t displayLine = editor->DisplayLineAt(caret);
    const std::vector<TextDisplayLine>& lines = editor->GetDisplayLines();
    int32_t lineWidth = 0;
    TFreetypeFont* font = editor->GetTextFont();
    if (font != nullptr && displayLine >= 0 && size_t(displayLine) < lines.size()) {
        const std::string& text = editor->GetText();
        const size_t from = std::min(size_t(lines[size_t(displayLine)].start), caret);
        lineWidth = font->MeasureWidth(text.data() + from, text.data() + caret);
    }
    const int32_t lineHeight = font != nullptr ? font->GetLineHeight() : 0;
    list->UpdateSize();
    const float scale = UiScale();
    const float height = std::min(list->GetMinSize().height, std::floor(400.0f * scale));
    popup->SetRect({float(x + editor->GetGutterWidth() + lineWidth), float(y + (displayLine + 1) * lineHeight),
                    500.0f * scale, height});
    Event layout(kEventLayout, nullptr);
    popup->HandleEvent(&layout);
    list->ClearItemState(-1);
}

void LuaLangInterface::CloseList() {
    if (popup != nullptr && overlayRoot != nullptr) overlayRoot->RemoveOverlay(popup);
    overlayRoot = nullptr;
    open = false;
}

void LuaLangInterface::OnCursorMoved() {
    if (open) FollowCaret();
}

void LuaLangInterface::FollowCaret() {
    if (completedToken < 0 || size_t(completedToken) >= PositionedTokens()) {
        CloseList();
        return;
    }
    const int64_t start = positions[size_t(completedToken) * 2];
    const int64_t end = positions[size_t(completedToken) * 2 + 1];
    const int64_t caret = int64_t(editor->GetCaret());
    if (caret < start || caret > end + 1) {
        CloseList();
        return;
    }
    std::string filter;
    if (mode == 0) {
        filter = editor->GetText().substr(size_t(start), size_t(end - start + 1));
    } else {
        const LNode* node = NodeAtRange({completedToken, completedToken});
        if (node == nullptr) return;
        if (node->kind == kLVar || node->kind == kLVarDef) {
            filter = static_cast<const LVarNode*>(node)->name;
        } else if (node->kind == kLIndex) {
            filter = static_cast<const LIndexNode*>(node)->key;
        } else {
            CloseList();
            return;
        }
    }
    const std::vector<LAutocompleteItem>& items = data->items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name.compare(0, filter.size(), filter) != 0) continue;
        list->SetSelection(int64_t(i));
        return;
    }
}

bool LuaLangInterface::FilterEvent(Event* event) {
    if (event->type == kEventFocusLost && open) {
        // A click on the list gives it the focus; the focus going anywhere
        // else (another tab, another widget) leaves no list behind. The
        // root is routing the click that moved the focus, so the list goes
        // after it, when the root runs its callbacks.
        BaseContainer* root = editor->GetBaseContainer();
        if (root == nullptr) {
            CloseList();
            return true;
        }
        std::weak_ptr<bool> alive = lifetime;
        root->CallAfter([this, alive, root] {
            if (alive.expired() || !open) return;
            if (root->GetFocusedComponent() != editor && root->GetFocused() != popup) CloseList();
        });
        return true;
    }
    if (IsKeyEvent(event) && (event->key == kKeyUp || event->key == kKeyDown)) {
        if (!open) return true;
        data->forwarding = true;
        list->HandleEvent(event);
        data->forwarding = false;
        return false;
    }
    if (IsKeyEvent(event) && event->key == kKeyEscape) {
        if (!open) return true;
        CloseList();
        return false;
    }
    if (IsKeyEvent(event) && event->key == kKeyTab) {
        if (!open) return true;
        if (event->type == kEventKeyUp) AcceptCompletion();
        return false;
    }
    return true;
}

void LuaLangInterface::OnCompletionClicked() {
    AcceptCompletion();
    editor->RequestFocus();
}

void LuaLangInterface::AcceptCompletion() {
    if (list == nullptr || data == nullptr) return;
    const int64_t selected = list->GetSelection();
    if (selected < 0 || size_t(selected) >= data->items.size()) return;
    const std::string name = data->items[size_t(selected)].name;
    const std::string& text = editor->GetText();
    const size_t caret = editor->GetCaret();
    size_t start = caret;
    if (caret > 0 && IsLetterOrDigit(static_cast<unsigned char>(text[caret - 1]))) start = WordStart(text, caret);
    std::string insert = name;
    if (NeedsBracketKey(name)) {
        insert = BracketKey(name);
        if (start > 0) --start;
    }
    CloseList();
    ReplaceAtCaret(start, insert);
}
