/*
 * Runs a translation as a chain of requests: the constructor posts the first batch, Draw polls the
 * transfer, and OnReply writes the results, then posts the next batch or closes the dialog.
 * Between request and reply, batch names the texts the pending reply answers and next the first
 * text not yet sent. An unusable reply or a cancel ends the chain through Stop and leaves earlier
 * batches written. The dialog also feeds its own log list from lines.
 */
#include "workspaces/TranslateViaOpenAiDialog.h"
#include "datalayer/EditCommand.h"

#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorLanguages.h"
#include "datalayer/EditorTranslation.h"
#include "platform/Log.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ProgressDialog.h"
#include "ui/toolkit/ScrollPane.h"
#include "workspaces/TranslationBatch.h"

namespace {

constexpr float kTranslateDialogWidth = 600;
constexpr float kTranslateDialogHeight = 400;

} // namespace

TranslateViaOpenAiDialog::TranslateViaOpenAiDialog(const std::vector<TTesObjRef>& texts,
                                                   const std::string& fromLanguageName,
                                                   const std::string& toLanguageName)
    : Dialog(""), texts(texts), fromLanguageName(fromLanguageName), toLanguageName(toLanguageName) {
    SetRectScaled(0, 0, kTranslateDialogWidth, kTranslateDialogHeight);
    auto* column = new AlignSizer(1);
    SetSizer(column);
    progress = new ProgressBar;
    progress->SetValue(0);
    column->Add(progress, -1, 0);
    list = new ListBox(nullptr);
    list->SetDataProvider(this);
    column->Add(new ScrollPane(list));
    auto* buttons = new AlignSizer(0);
    column->AddSizer(buttons, -1, 0);
    okButton = new Button(tr("OK"));
    cancelButton = new Button(tr("Cancel"));
    buttons->Add(okButton, -1, 0);
    buttons->Add(cancelButton, -1, 0);
    okButton->SetEnabled(false);
    okButton->clickHandlers.push_back([this] { Close(1); });
    cancelButton->clickHandlers.push_back([this] { OnCancel(); });
    // Comes last because the request logs to the list, and its reply uses the progress bar and
    // both buttons.
    TranslateNext();
}

TranslateViaOpenAiDialog::~TranslateViaOpenAiDialog() {
    // The list must not ask a provider that is going.
    if (list != nullptr) list->SetDataProvider(nullptr);
}

// Replies are handed over here, so a run advances only while the dialog is drawn. Polling after
// the base class has drawn keeps OnReply from changing or closing the dialog in the middle of
// that.
void TranslateViaOpenAiDialog::Draw() {
    Dialog::Draw();
    transfer.Poll();
}

uint64_t TranslateViaOpenAiDialog::GetCount(bool) {
    return lines.size();
}

// The pointer leads into lines and holds only until the next AddLine, which may move the strings.
const char* TranslateViaOpenAiDialog::GetItemText(int64_t index) {
    if (index < 0 || size_t(index) >= lines.size()) return "";
    return lines[size_t(index)].c_str();
}

void TranslateViaOpenAiDialog::AddLine(const std::string& line) {
    lines.push_back(line);
    if (list != nullptr) list->UpdateSize();
}

void TranslateViaOpenAiDialog::Stop() {
    okButton->SetEnabled(true);
    cancelButton->SetEnabled(false);
}

void TranslateViaOpenAiDialog::TranslateNext() {
    const TTranslateSettings settings = ReadTranslateSettings(GetEditorSettings());
    const int32_t current = LanguageObjectId(CurrentTextLanguage());
    // One wording for each text, empty ones included, so that the positions in the batch also
    // index texts.
    std::vector<std::string> wordings;
    wordings.reserve(texts.size());
    // Read only: a text without an entry gains one through a command alone.
    for (const TTesObjRef& text : texts)
        wordings.push_back(TextWording(text, current));
    const TTranslationBatch built = BuildTranslationBatch(wordings, next);
    batch = built.positions;
    // Moves on before the reply is in; OnReply measures the progress and the end of the run by it.
    next = built.next;
    const std::string content =
        FillTranslationPrompt(settings.prompt, fromLanguageName, toLanguageName, built.numbered);
    AddLine("Request started with " + std::to_string(batch.size()) + " texts");
    transfer.RequestJson(TranslateUrl(settings.endpoint), TranslationRequestBody(settings.model, content),
                         {BearerHeader(settings.key)}, [this](std::string& body) { OnReply(body); });
}

void TranslateViaOpenAiDialog::OnReply(const std::string& body) {
    const TTranslationReply reply = ParseTranslationReply(body, batch.size());
    switch (reply.state) {
    case TTranslationReplyState::ParseError:
        AddLine(body);
        AddLine("Parse Error");
        Stop();
        return;
    case TTranslationReplyState::NoContent:
        AddLine(body);
        Stop();
        return;
    // Without one result for each text sent, none can be matched to its text, so nothing of this
    // batch is written.
    case TTranslationReplyState::CountMismatch:
        AddLine("Count mismatch");
        AddLine(reply.content);
        Stop();
        return;
    case TTranslationReplyState::Ok:
        break;
    }
    AddLine("Got " + std::to_string(reply.results.size()) + " back");
    WriteResults(reply.results);
    // next already counts the batch just written: 30 of 120 texts give 3000 / 120 = 25. The
    // product is taken in 64 bits because 32 would overflow above about 21 million texts.
    progress->SetValue(texts.empty() ? 100 : int32_t(int64_t(next) * 100 / int64_t(texts.size())));
    if (size_t(next) >= texts.size()) {
        Close(1);
        return;
    }
    TranslateNext();
}

void TranslateViaOpenAiDialog::WriteResults(const std::vector<std::string>& results) {
    const TTesObjRef language = EditorTranslationLanguage();
    const int32_t languageId = LanguageObjectId(language);
    for (size_t i = 0; i < batch.size() && i < results.size(); ++i) {
        // With batch {4, 5, 6}, results[1] belongs to texts[5].
        const TTesObjRef& text = texts[size_t(batch[i])];
        if (text.IsEmpty() || language.IsEmpty()) continue;
        const int32_t index = FindLanguageEntryIndex(text, languageId);
        // An existing entry is copied whole so that only its wording changes; with index -1 just
        // the language is set here and TranslationCommand appends the entry.
        TTextRecord entry;
        entry.language = languageId;
        if (index >= 0) {
            TRecordList records;
            text.GetRecordList(xn::TextTextLanguages, records);
            entry = records[size_t(index)];
        }
        TranslationCommand(text, entry, index, TranslationEntryText(results[i])).Run();
    }
}

void TranslateViaOpenAiDialog::OnCancel() {
    if (!transfer.IsBusy()) return;
    transfer.Cancel();
    AddLine("Aborted");
    Stop();
}
