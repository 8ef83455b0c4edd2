/*
 * Shows a comment set as a list of entries with a panel for one entry beside it, and keeps an
 * entry's name in step with its text. SetObject points the list at the set, and the joined
 * selection contexts tie the list's choice to the entry panel. A write in the text control comes
 * back through OnTextChanged, which derives the name and renames the entry.
 */
#include "panels/CommentSetPanels.h"
#include "datalayer/EditCommand.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TextLookup.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "lua/ObjectReferences.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Label.h"
#include "window/TesLinkComboBox.h"

namespace {

constexpr size_t kWholeNameLength = 40;
// 37 characters and three dots make 40, so a cut name is as long as the longest one kept whole.
// Change the two numbers together.
constexpr size_t kCutNameLength = 37;

} // namespace

std::string CommentEntryName(const std::string& text) {
    // Counted and cut in whole characters, so the name never ends inside a
    // UTF-8 sequence.
    const wxString wide = wxString::FromStdString(text);
    // A text of 40 characters comes back unchanged; one of 41 loses its last 4 and gains the dots,
    // which makes 40 again.
    if (wide.Len() <= kWholeNameLength) return text;
    return wide.Left(int(kCutNameLength)).ToUtf8() + "...";
}

EditorCommentSetEntry::EditorCommentSetEntry() {
    auto* top = new AlignSizer(1);
    SetSizer(top);
    auto* row = new AlignSizer(0);
    top->AddSizer(row, 0, 0);
    row->Add(new Label(tr("Command")));
    command = new TesLinkComboBox;
    command->SetShowEmpty(true);
    row->Add(command, -1, 1);
    text = new TesLangTextCtrlEx(0);
    text->SetMode(1);
    top->Add(text, 1, 1);
    text->SetAfterWrite([this](TTesObjRef entry) { OnTextChanged(entry); });
    text->SetWholeWritesMerge(true);
    RegisterControl(command, xn::CommentSetEntryCommand);
    RegisterControl(text, xn::CommentSetEntryText);
}

void EditorCommentSetEntry::OnTextChanged(const TTesObjRef& entry) {
    if (entry.IsEmpty()) return;
    const TTesObjRef textObject = entry.GetLink(xn::CommentSetEntryText);
    // An entry that links no text object yields an empty string and so an empty name. Otherwise
    // the name follows the language that is current at the time of the write.
    const std::string shown = textObject.IsEmpty() ? std::string() : GetTextInCurrentLanguage(textObject).ToUtf8();
    const std::string name = CommentEntryName(shown);
    TEditCommand::SetName(entry, wxString::FromStdString(name)).Run();
}

EditorCommentSet::EditorCommentSet() {
    auto* top = new AlignSizer(0);
    SetSizer(top);
    list = new TesObjectList;
    list->SetMinSize(250, kUnsetSize);
    top->Add(list, 0, 0);
    entry = new EditorCommentSetEntry;
    top->Add(entry, 1, 1);
    SelectionContext::SetItem(list->GetSelectionContext(0), entry->GetSelectionContext(0), false, true);
}

void EditorCommentSet::SetObject(const TTesObjRef& commentSet) {
    const TTesObjRef shown = commentSet;
    TTesObjFilter filter;
    // If the filter does not parse, the list's source is left as it was, while the panel itself
    // still moves on to the new set.
    if (filter.Parse(GetTessarline(), "\\eCommentSets\\VCommentSetEntries\\eCommentSetEntries"))
        list->GetListCtrl()->SetSource(&filter, 1, shown);
    TesEditor::SetObject(shown);
}
