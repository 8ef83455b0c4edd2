/*
 * Shows which numbered files are about to be loaded and returns the answer through Close: 1 for
 * OK, 0 for Cancel. SetSequence turns the editor's pairs into SequenceFile entries and passes them
 * to SetFiles, which sets the labels from the first and last entry.
 */
#include "application_dialogs/DlgLoadSequence.h"

#include "datalayer/EditorTranslation.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"

namespace {

constexpr float kSequenceWidth = 600;
constexpr float kSequenceHeight = 160;

// The part after the last '\', or after the last '/' without one.
std::string FileNameOf(const wxString& path) {
    const std::string text = path.ToUtf8();
    // A '\' wins even when a '/' follows it: "a/b\c.png" gives "c.png", and "a\b/c.png" gives
    // "b/c.png". A path without either is returned whole.
    size_t cut = text.rfind('\\');
    if (cut == std::string::npos) cut = text.rfind('/');
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

} // namespace

DlgLoadSequence::DlgLoadSequence() : LoadSequenceDialog(tr("LoadSeqTitle")) {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    column->Add(new Label(tr("LoadSeqTitle") + ":"), -1, 0);
    auto* files = new AlignSizer(0);
    column->AddSizer(files, -1, 0);
    firstLabel = new Label("FirstImage");
    toLabel = new Label(tr("to"));
    lastLabel = new Label("LastImage");
    files->Add(firstLabel, -1, 0);
    files->Add(toLabel, -1, 0);
    files->Add(lastLabel, -1, 0);
    auto* buttons = new AlignSizer(0);
    column->AddSizer(buttons, -1, 0);
    okButton = new Button(tr("OK"));
    auto* cancel = new Button(tr("Cancel"));
    okButton->clickHandlers.push_back([this] { Close(1); });
    cancel->clickHandlers.push_back([this] { Close(0); });
    buttons->Add(okButton, -1, 0);
    buttons->Add(cancel, -1, 0);
    SetRectScaled(0, 0, kSequenceWidth, kSequenceHeight);
}

void DlgLoadSequence::SetFiles(const std::vector<SequenceFile>& files) {
    // With no files there is nothing to confirm, so OK is disabled and Cancel remains.
    if (files.empty()) {
        firstLabel->SetVisible(false);
        toLabel->SetVisible(false);
        lastLabel->SetVisible(false);
        okButton->SetEnabled(false);
        SetNeedsLayout();
        return;
    }
    firstLabel->SetText(FileNameOf(files.front().path));
    // A single file shows its name alone. Three files from walk_1.png to walk_3.png show those two
    // names with the word between them; walk_2.png is not shown.
    const bool range = files.size() >= 2;
    toLabel->SetVisible(range);
    lastLabel->SetText(range ? FileNameOf(files.back().path) : std::string());
    SetNeedsLayout();
}

// The order is kept and not checked: the first and last entries count as the ends of the range,
// whatever their numbers say.
void DlgLoadSequence::SetSequence(const std::vector<std::pair<wxString, int32_t>>& entries) {
    std::vector<SequenceFile> files;
    files.reserve(entries.size());
    for (const auto& [path, number] : entries) files.push_back({path, number});
    SetFiles(files);
}
