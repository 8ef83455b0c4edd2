/*
 * Keeps a list of commands in step with a search box. Every text change runs Search, which refills
 * the list and the ids behind its lines; ChosenCommand later turns the selected line back into an
 * id, so both must keep the same order and length.
 */
#include "panels/ActionCommandChooser.h"

#include "panels/ActionCommandWords.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/TextBox.h"

ActionCommandChooser::ActionCommandChooser() : Container("") {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    searchBox = new TextBox;
    searchBox->SetSkinName("listsearch");
    searchBox->SetSingleLine(true);
    searchBox->changeListeners.push_back([this] { Search(searchBox->GetText()); });
    column->Add(searchBox, 0, 0);
    items = new StringVecDataProvider;
    items->editable = false;
    items->dragEnabled = false;
    list = new ListBox(items);
    list->EnableDoubleClick();
    column->Add(new ScrollPane(list), 1, 1);
    // An empty text matches every command, so the chooser opens with the full list.
    Search(std::string());
}

void ActionCommandChooser::Search(const std::string& text) {
    ids.clear();
    std::vector<std::string> texts;
    for (TCommandCandidate& candidate : FindCommandCandidates(text)) {
        ids.push_back(candidate.id);
        texts.push_back(std::move(candidate.text));
    }
    items->SetItems(texts);
    list->ClearSelection();
    // With the first match selected, Return right after typing takes it.
    if (!texts.empty()) list->SetSelection(0);
}

int32_t ActionCommandChooser::ChosenCommand() const {
    const int64_t line = list->GetSelection();
    if (line >= 0 && size_t(line) < ids.size()) return ids[size_t(line)];
    return ids.empty() ? 0 : ids.front();
}

void ActionCommandChooser::Confirm() {
    // Closes the nearest dialog around the chooser with result 1; outside a dialog nothing
    // happens.
    for (Container* at = GetParent(); at != nullptr; at = at->GetParent())
        if (auto* dialog = dynamic_cast<Dialog*>(at)) {
            dialog->Close(1);
            return;
        }
}

bool ActionCommandChooser::HandleEvent(Event* event) {
    if (event != nullptr && event->type == kEventKeyDown && (event->key == kKeyEnter || event->key == kKeyPadEnter)) {
        Confirm();
        return true;
    }
    if (event != nullptr && event->type == kEventDoubleClick) {
        // The children get the double click before the dialog closes.
        Container::HandleEvent(event);
        Confirm();
        return true;
    }
    return Container::HandleEvent(event);
}
