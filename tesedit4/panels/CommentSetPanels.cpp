#include "panels/CommentSetPanels.h"
#include "commands/EditCommand.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TextLookup.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/TextWriteFolding.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Label.h"
#include "window/TesLinkComboBox.h"

namespace {

constexpr size_t kWholeNameLength = 40;
constexpr size_t kCutNameLength = 37;

std::string Filled(std::string format, const std::string& first, const std::string& second) {
    const size_t a = format.find("%s");
    if (a == std::string::npos) return format;
    format.replace(a, 2, first);
    const size_t b = format.find("%s", a + first.size());
    if (b != std::string::npos) format.replace(b, 2, second);
    return format;
}

} // namespace

std::string CommentEntryName(const std::string& text) {
    // Counted and cut in whole characters, so the name never ends inside a
    // UTF-8 sequence.
    const wxString wide = wxString::FromStdString(text);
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
    RegisterControl(command, xn::CommentSetEntryCommand);
    RegisterControl(text, xn::CommentSetEntryText);
}

void EditorCommentSetEntry::OnTextChanged(const TTesObjRef& entry) {
    if (entry.IsEmpty()) return;
    const TTesObjRef textObject = entry.GetLink(xn::CommentSetEntryText);
    const std::string shown = textObject.IsEmpty() ? std::string() : GetTextInCurrentLanguage(textObject).ToUtf8();
    const std::string name = CommentEntryName(shown);
    const std::string what = Filled("%s \"%s\"", tr("CommentSetEntries"), entry.GetName().c_str());
    const std::string caption = Filled(tr("CmdCommentSetEntryModified%s%s"), tr("VCommentSetEntryText"), what);
    TEditCommand::SetName(entry, wxString::FromStdString(name))
        .Run(kMarkNone, wxString::FromStdString(caption));
    FoldRepeatedTextWrites(1);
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
    if (filter.Parse(GetTessarline(), "\\eCommentSets\\VCommentSetEntries\\eCommentSetEntries"))
        list->GetListCtrl()->SetSource(&filter, 1, shown);
    TesEditor::SetObject(shown);
}
