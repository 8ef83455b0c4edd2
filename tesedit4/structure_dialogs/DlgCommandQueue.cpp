/*
 * Turns the command queue into tree lines and drives undo and redo on it. FillList walks the queue
 * from the newest command back and hangs a TCommandLine on each tree item. Recolour later walks
 * those items in the same order and uses their counts to tell undone lines from done ones. Both
 * rest on the queue's current index: commands above it are undone. An undo or redo therefore moves
 * the queue first and refreshes buttons and colours after it, while the lines themselves stay as
 * built.
 */
#include "structure_dialogs/DlgCommandQueue.h"
#include "structure_dialogs/ExplorerSupport.h"

#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/TreeView.h"

namespace {

using namespace explorer;

// Reads as false when there are no settings, when the key can't be read or when its value is
// false.
bool Setting(const wchar_t* key) {
    bool value = false;
    TConfigFile* settings = GetEditorSettings();
    return settings != nullptr && settings->GetBool(key, value) && value;
}

// The current index is that of the last command still done. With 5 commands and index 2, the two
// at 3 and 4 are undone; with index -1 all 5 are. The count is cast before the subtraction to keep
// the arithmetic signed.
int32_t UndoneCount(const TCommandQueue& queue) { return int32_t(queue.Count()) - 1 - queue.CurrentIndex(); }

} // namespace

DlgCommandQueue::DlgCommandQueue() : Dialog(tr("TitleCommandQueue")) {
    auto* rows = new AlignSizer(1);
    SetSizer(rows);
    auto* heading = new Label(tr("LabelCmdList"), tr("LabelCmdListTip"), "");
    tree = new TreeView;
    tree->SetOption(false);
    captionText = new Label("-");
    commandText = new Label("-");
    auto* details = new GridSizer;
    auto* captionLabel = new Label(tr("LabelCommandLabel"));
    auto* commandLabel = new Label(tr("LabelCommandString"));
    undoButton = new Button(tr("LabelUndoCmd"));
    redoButton = new Button(tr("LabelRedoCmd"));
    auto* closeButton = new Button(tr("Close"));
    undoButton->clickHandlers.push_back([this] { OnUndo(); });
    redoButton->clickHandlers.push_back([this] { OnRedo(); });
    closeButton->clickHandlers.push_back([this] { Close(1); });

    rows->Add(heading, -1, 0);
    rows->Add(new ScrollPane(tree), -1, 0);
    rows->AddSizer(details, -1, 0);
    details->AddAt(captionLabel, 0, 0, 2);
    details->AddAt(captionText, 0, 1, 2);
    details->AddAt(commandLabel, 1, 0, 2);
    details->AddAt(commandText, 1, 1, 2);
    auto* buttons = new AlignSizer(0);
    rows->AddSizer(buttons, -1, 0);
    buttons->Add(new Label(tr("LabelUndoRedoCmd")), -1, 0);
    buttons->Add(undoButton, -1, 0);
    buttons->Add(redoButton, -1, 0);
    rows->Add(closeButton, -1, 0);
    SetRectScaled(0, 0, 560, 520);

    // Both settings must be read before FillList, which decides by them whether groups get members
    // and which text a line shows.
    debug = Setting(L"General/Debug");
    showCommandStrings = Setting(L"General/DebugShowCommandString");
    for (Component* part : {static_cast<Component*>(captionLabel), static_cast<Component*>(commandLabel),
                            static_cast<Component*>(captionText), static_cast<Component*>(commandText)})
        part->SetVisible(debug);
    UpdateButtons();
    tree->onSelectionChanged.push_back([this] { OnSelection(); });
    FillList();
}

// The command-string setting wins over both captions. Group lines take their text from GroupText
// instead, so they keep a label even with that setting on.
wxString DlgCommandQueue::SingleText(const TCommand& command) const {
    if (showCommandStrings) return command.CommandString();
    return command.CallerCaption().IsEmpty() ? command.CommandCaption() : command.CallerCaption();
}

// A group reads as the label given with its first command, else with its
// last; a group given none (its commands marked by hand) reads as its first
// command rather than as a blank row.
wxString DlgCommandQueue::GroupText(const TCommand& start, const TCommand& end) {
    if (!start.CallerCaption().IsEmpty()) return start.CallerCaption();
    if (!end.CallerCaption().IsEmpty()) return end.CallerCaption();
    return start.CommandCaption();
}

// The tree item holds a bare pointer to the line that the vector owns. Each line is allocated on
// its own, so the pointer stays good when the vector grows.
TreeItem* DlgCommandQueue::AddLine(TreeItem* parent, const wxString& text, const TCommandLine& line) {
    lines.push_back(std::make_unique<TCommandLine>(line));
    return tree->AppendItem(parent, Utf8(text), -1, lines.back().get());
}

// Stops at the nearest start mark and ignores other marks on the way, so groups are taken as not
// nested. The queue must exist; FillList has tested that before it calls.
int32_t DlgCommandQueue::GroupStart(int32_t end) {
    const TCommandQueue* queue = CommandQueue();
    for (int32_t at = end - 1; at >= 0; --at)
        if (queue->CommandAt(size_t(at))->Mark() == kMarkGroupStart) return at;
    return -1;
}

void DlgCommandQueue::FillList() {
    // Items go before their lines, so no item is left pointing at a freed TCommandLine.
    TreeItem* root = tree->DeleteAllItems();
    lines.clear();
    const TCommandQueue* queue = CommandQueue();
    if (queue == nullptr) return;
    for (int32_t at = int32_t(queue->Count()) - 1; at >= 0; --at) {
        const TCommand& command = *queue->CommandAt(size_t(at));
        if (command.Mark() != kMarkGroupEnd) {
            AddLine(root, SingleText(command), {at, false, 1, command.CommandCaption(), command.CommandString()});
            continue;
        }
        const int32_t start = GroupStart(at);
        if (start == -1) {
            // Nothing older can be told apart from the broken group.
            AddLine(root, L"<invalid command group>", {-1, false, at, wxString(), wxString()});
            break;
        }
        TreeItem* group = AddLine(root, GroupText(*queue->CommandAt(size_t(start)), command),
                                  {start, false, at - start + 1, wxString(), wxString()});
        // Outside debug mode the loop ends at once and the group line stays without children,
        // which Recolour also relies on.
        for (int32_t member = start; debug && member <= at; ++member) {
            const TCommand& part = *queue->CommandAt(size_t(member));
            const wxString text = showCommandStrings ? part.CommandString() : part.CommandCaption();
            AddLine(group, text, {member, true, 1, part.CommandCaption(), part.CommandString()});
        }
        // Skips the members just covered. For a group from 4 to 6 the line counts 3 commands, and
        // the loop's decrement goes on with 3.
        at = start;
    }
    Recolour();
}

// Counts the undone commands down line by line from the newest. With 3 undone, a single line and
// then a group of 2 are coloured undone, and the next line starts at 0 and is done. A group that
// is undone only in part still shows as undone as a whole.
void DlgCommandQueue::Recolour() {
    const TCommandQueue* queue = CommandQueue();
    int32_t undone = queue != nullptr ? UndoneCount(*queue) : 0;
    for (TreeItem* item : tree->GetRoot()->children) {
        const auto* line = static_cast<const TCommandLine*>(item->data);
        const bool isUndone = undone > 0;
        const bool isGroup = debug && !item->children.empty();
        tree->SetItemTextColour(item, isGroup ? (isUndone ? kGroupUndone : kGroupDone) : (isUndone ? kUndone : kDone));
        // Members follow their group's state; their own counts are not subtracted, since the
        // group's count already includes them.
        for (TreeItem* member : item->children) tree->SetItemTextColour(member, isUndone ? kUndone : kDone);
        undone -= line->count;
    }
}

// A group line carries empty texts, so selecting one blanks both labels.
void DlgCommandQueue::OnSelection() {
    TreeItem* item = tree->GetSelection();
    if (!debug || item == nullptr || item->data == nullptr) return;
    const auto* line = static_cast<const TCommandLine*>(item->data);
    captionText->SetText(Utf8(line->caption));
    commandText->SetText(Utf8(line->commandString));
}

void DlgCommandQueue::UpdateButtons() {
    const TCommandQueue* queue = CommandQueue();
    undoButton->SetEnabled(queue != nullptr && queue->CurrentIndex() != -1);
    // Redo needs at least one command above the current index, undo an index other than -1;
    // without a queue both are off.
    redoButton->SetEnabled(queue != nullptr && UndoneCount(*queue) > 0);
}

void DlgCommandQueue::OnUndo() {
    if (TCommandQueue* queue = CommandQueue()) queue->Undo();
    UpdateButtons();
    Recolour();
}

void DlgCommandQueue::OnRedo() {
    if (TCommandQueue* queue = CommandQueue()) queue->Redo();
    UpdateButtons();
    Recolour();
}
