// Typing a new part's command into its line: Return adds the part and opens
// the line's text box, the completion list offers the matching commands,
// and a choice, a Return or the list's commit gives the part its command.

#include "panels/ActionCommandWords.h"
#include "panels/EditorActionProperties.h"

#include "data/schema/GameXmlIds.h"
#include "objectlists/TActionDataProvider.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/TextBox.h"

#include <algorithm>

namespace {

constexpr int32_t kCompletionMaxHeight = 200;
// Differs from the empty text a new line starts with, so the first refresh after StartInlineEntry
// does not return early.
const char* const kRecompute = "___";

} // namespace

bool EditorActionProperties::IsCompletionShown() const {
    BaseContainer* root = const_cast<EditorActionProperties*>(this)->GetBaseContainer();
    return root != nullptr && root->HasOverlay(completionList);
}

void EditorActionProperties::HideCompletion() {
    BaseContainer* root = GetBaseContainer();
    if (root != nullptr && root->HasOverlay(completionList)) root->RemoveOverlay(completionList);
}

// Adds the part, refills the list, opens the text box on the new line and shows the overlay.
// RefreshCompletion fills and places that overlay at the next draw.
void EditorActionProperties::StartInlineEntry() {
    if (GetObject().IsEmpty()) return;
    // Read before the part is added, since refilling the list may move the current line.
    const int64_t c = provider->GetCurrentIndex();
    const TTesObjRef part = CreatePart(NextPart(), kNewActionPartCommand);
    if (part.IsEmpty()) return;
    UpdateList(TObjectId(), false);
    const int64_t lines = int64_t(provider->Objects().size());
    // The new line follows the current one, or is the last when there was none. With five lines
    // after the insertion, index 1 gives 2, index 4 stays 4 and -1 gives 4.
    const int64_t line = c == -1 ? lines - 1 : std::min(c + 1, lines - 1);
    // The text box starts empty; the part keeps its generated name.
    provider->SetLineText(line, std::string());
    SelectLine(line);
    // Lines can be edited only through this entry, so the flag is on just while the box opens.
    provider->editable = true;
    partList->StartEditing();
    provider->editable = false;
    if (BaseContainer* root = GetBaseContainer()) root->AddOverlay(completionList);
    lastEditText = kRecompute;
}

// Called on every draw while editing; the comparison with the last text keeps it from searching
// and rebuilding each time.
void EditorActionProperties::RefreshCompletion() {
    const std::string text = partList->GetEditBox()->GetText();
    if (text == lastEditText) return;
    lastEditText = text;
    // Row n of the list stands for candidateIds[n], so both are filled in the same loop.
    candidateIds.clear();
    std::vector<std::string> texts;
    for (TCommandCandidate& candidate : FindCommandCandidates(text)) {
        candidateIds.push_back(candidate.id);
        texts.push_back(std::move(candidate.text));
    }
    completionItems->SetItems(texts);
    BaseContainer* root = GetBaseContainer();
    const int64_t line = std::max<int64_t>(0, partList->GetFirstSelected());
    int32_t listX = 0;
    int32_t listY = 0;
    partList->LocalToScreen(listX, listY, false);
    const int32_t h = std::min(completionList->ItemsHeight(int64_t(texts.size())), kCompletionMaxHeight);
    const int32_t below = listY + partList->ItemsHeight(line + 1);
    const int32_t rootHeight = root != nullptr ? int32_t(root->height) : 0;
    // The list goes under the line if it fits and otherwise above it. In a root 600 high, a line
    // from 480 to 500 and a list of 200 would reach 700, so the list starts at 280.
    const int32_t top = below + h < rootHeight ? below : listY + partList->ItemsHeight(line) - h;
    completionList->SetRect({float(listX), float(top), partList->width, float(h)});
    // Cleared before the first row is preselected, so that this selection does not count as the
    // user's choice.
    completionItems->selectionHandlers.clear();
    completionList->SetSelection(0);
    // The handler keeps the ids that belong to the rows now shown, whatever later refreshes put
    // into candidateIds.
    const std::vector<int32_t> ids = candidateIds;
    completionItems->selectionHandlers.push_back([this, ids](int32_t chosen) { OnCompletionChosen(chosen, ids); });
}

void EditorActionProperties::OnCompletionChosen(int32_t line, const std::vector<int32_t>& ids) {
    if (line < 0 || navigating || !partList->IsEditing()) return;
    // The line and the part's command are read only after this, so a change made by closing the
    // box is taken into account.
    partList->StopEditing();
    const TObjectVector& parts = provider->Objects();
    const int64_t at = partList->GetFirstSelected();
    if (size_t(line) < ids.size() && at >= 0 && size_t(at) < parts.size()) {
        const TTesObjRef part = parts[size_t(at)];
        const int32_t command = ids[size_t(line)];
        if (command != part.GetInt(xn::ActionPartCommand)) {
            // The new line's group is closed by now: the command change is a
            // step of its own, which redo replays whole.
            SetPartCommand(part, command);
            UpdateList(TObjectId(), false);
        }
    }
    HideCompletion();
}

// The provider's commit: the first definition that matches decides.
void EditorActionProperties::SetPartText(int64_t line, const std::string& text) {
    HideCompletion();
    const TObjectVector& parts = provider->Objects();
    if (line < 0 || size_t(line) >= parts.size()) return;
    const std::vector<TCommandCandidate> found = FindCommandCandidates(text);
    // Text that matches no command leaves the part with the one it was created with.
    if (found.empty()) return;
    const TTesObjRef part = parts[size_t(line)];
    if (found.front().id == part.GetInt(xn::ActionPartCommand)) return;
    SetPartCommand(part, found.front().id);
    UpdateList(TObjectId(), false);
}

void EditorActionProperties::Draw() {
    // Typing is noticed by polling here, before the base class draws.
    if (partList->IsEditing()) RefreshCompletion();
    TesEditor::Draw();
}
