#pragma once

// The machine translation of texts from the editor's current language into
// its translation language through a chat-completions service: batch after
// batch, one request at a time, each translation written as one undoable
// command. A log of what happened and a bar of the share done; OK once it
// stopped, Cancel while a request runs; it closes itself after the last
// batch. The key never reaches the log. UI thread only; the transfer's
// worker hands its reply over through Poll.

#include "data/store/TTesObjRef.h"
#include "http/HttpTransfer.h"
#include "ui/toolkit/DataProvider.h"
#include "ui/toolkit/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

class Button;
class ListBox;
class ProgressBar;

class TranslateViaOpenAiDialog : public Dialog, public DataProvider {
public:
    TranslateViaOpenAiDialog(const std::vector<TTesObjRef>& texts, const std::string& fromLanguageName,
                             const std::string& toLanguageName);
    ~TranslateViaOpenAiDialog() override;

    void Draw() override;
    // Builds the next batch from `next` on and posts its request.
    void TranslateNext();
    // What a finished request hands over.
    void OnReply(const std::string& body);
    void OnCancel();

    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>&) override {}

    const std::vector<std::string>& GetLines() const { return lines; }
    ProgressBar* GetProgress() const { return progress; }
    Button* GetOkButton() const { return okButton; }
    Button* GetCancelButton() const { return cancelButton; }
    HttpTransfer& GetTransfer() { return transfer; }

private:
    void AddLine(const std::string& line);
    void Stop();
    void WriteResults(const std::vector<std::string>& results);

    HttpTransfer transfer;
    ProgressBar* progress = nullptr;
    std::vector<std::string> lines;
    ListBox* list = nullptr;
    Button* okButton = nullptr;
    Button* cancelButton = nullptr;
    std::vector<TTesObjRef> texts;
    std::vector<int32_t> batch;
    int32_t next = 0;
    std::string fromLanguageName;
    std::string toLanguageName;
};
