/*
 * Keeps a list of tool entries beside the picture widgets they stand for and turns the widgets'
 * clicks into checked states and handler calls. An entry's id is its index in the list, so entries
 * must not be removed or reordered. AddTool hooks each widget to OnToolClicked, which settles the
 * states before it runs the handlers. The kind added last and the current group number carry over
 * between AddTool calls and decide where a radio group begins.
 */
#include "window/Toolbar.h"

#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/UiDraw.h"

namespace {

constexpr float kThickness = 35;

} // namespace

Toolbar::Toolbar(bool vertical, const char* skinClass)
    : Container(skinClass), CssSkinnedObject(this), bar(new AlignSizer(vertical ? 1 : 0)) {
    SetSizer(bar);
    // Only the size across the bar is fixed; at a UI scale of 2 it is 70. The length is left to
    // the sizer.
    const float thickness = kThickness * UiScale();
    if (vertical) {
        minSize.width = thickness;
        sizeHint.width = thickness;
    } else {
        minSize.height = thickness;
        sizeHint.height = thickness;
    }
}

// An id out of range, the -1 of FindToolId included, gives null, which the callers take as nothing
// to do.
const ToolEntry* Toolbar::Find(int32_t id) const {
    if (id < 0 || size_t(id) >= tools.size()) return nullptr;
    return &tools[size_t(id)];
}

ToolEntry* Toolbar::Find(int32_t id) {
    if (id < 0 || size_t(id) >= tools.size()) return nullptr;
    return &tools[size_t(id)];
}

// The state is held twice: IsToolChecked and the click logic read the entry, the widget shows it.
// Setting one alone would let them drift apart.
void Toolbar::SetChecked(ToolEntry& entry, bool check) {
    entry.checked = check;
    entry.tool->SetChecked(check);
}

int32_t Toolbar::AddTool(ToolbarType kind, const std::string& image, const std::string& disabledImage,
                         const std::string& tooltip, int32_t align, bool) {
    ToolEntry entry;
    entry.id = int32_t(tools.size());
    entry.kind = kind;
    entry.tool = new Bitmap(image, disabledImage);
    entry.image = image;
    Bitmap* widget = entry.tool;
    // The handler keeps the widget and not the entry, because the entries move when the list
    // grows.
    widget->clickHandlers.push_back([this, widget] { OnToolClicked(widget); });
    bar->Add(widget, -1, align);
    widget->SetTooltip(tooltip);
    tools.push_back(std::move(entry));
    ToolEntry& added = tools.back();
    if (kind == kToolRadio) {
        // Adding radio, radio, separator, radio gives the groups 1, 1 and 2, with the first and
        // the third radio tool checked.
        if (lastKind != kToolRadio) ++currentGroup;
        added.group = currentGroup;
        SetChecked(added, lastKind != kToolRadio);
    }
    lastKind = kind;
    return added.id;
}

void Toolbar::ShowPressedLook(int32_t id) {
    if (ToolEntry* entry = Find(id)) entry->tool->SetSkinName("toggletool");
}

void Toolbar::AddSeparator() {
    bar->Add(new EmptySpace(10, 32), -1, 0);
    lastKind = kToolNone;
}

void Toolbar::AddControl(Component* control, int32_t flags, int32_t position) {
    bar->Add(control, position, flags);
}

// The reference holds until the next AddTool, which may move the entries. The shared list is
// emptied on each miss, so handlers put there under a wrong id do not gather.
std::vector<std::function<void()>>& Toolbar::Handlers(int32_t id) {
    static std::vector<std::function<void()>> none;
    ToolEntry* entry = Find(id);
    if (entry != nullptr) return entry->handlers;
    none.clear();
    return none;
}

std::function<bool()>& Toolbar::EnableCheck(int32_t id) {
    static std::function<bool()> none;
    ToolEntry* entry = Find(id);
    if (entry != nullptr) return entry->tool->enableCondition;
    none = nullptr;
    return none;
}

void Toolbar::EnableTool(int32_t id, bool enable) {
    if (ToolEntry* entry = Find(id)) entry->tool->SetEnabled(enable);
}

void Toolbar::ShowTool(int32_t id, bool show) {
    ToolEntry* entry = Find(id);
    if (entry == nullptr) return;
    entry->tool->SetVisible(show);
    Container::UpdateSize();
}

bool Toolbar::IsToolChecked(int32_t id) const {
    const ToolEntry* entry = Find(id);
    return entry != nullptr && entry->checked;
}

void Toolbar::CheckTool(int32_t id, bool check) {
    if (ToolEntry* entry = Find(id)) SetChecked(*entry, check);
}

Bitmap* Toolbar::GetTool(int32_t id) const {
    const ToolEntry* entry = Find(id);
    return entry != nullptr ? entry->tool : nullptr;
}

int32_t Toolbar::FindToolId(const Component* component) const {
    for (const ToolEntry& entry : tools)
        if (entry.tool == component) return entry.id;
    return -1;
}

void Toolbar::OnToolClicked(const Bitmap* widget) {
    ToolEntry* found = nullptr;
    for (ToolEntry& entry : tools)
        if (entry.tool == widget) {
            found = &entry;
            break;
        }
    if (found == nullptr) return;
    if (found->kind == kToolRadio) {
        // A click on the radio tool that is already checked runs no handlers.
        if (found->checked) return;
        for (ToolEntry& entry : tools)
            if (entry.group == found->group) SetChecked(entry, false);
        SetChecked(*found, true);
    } else if (found->kind == kToolToggle) {
        SetChecked(*found, !found->checked);
    } else {
        // A plain button's entry keeps its state, and the widget is set back to it.
        found->tool->SetChecked(found->checked);
    }
    // A handler may add tools, which moves the entries: run a copy.
    const std::vector<std::function<void()>> handlers = found->handlers;
    // Empty functions are skipped, as calling one would throw.
    for (const std::function<void()>& handler : handlers)
        if (handler) handler();
}

void Toolbar::Draw() {
    const UiPoint& offset = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {offset.x, offset.y, width, height});
    Container::Draw();
}

void Toolbar::Layout() {
    if (layoutEnabled) Container::Layout();
}
