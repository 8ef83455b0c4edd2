/*
 * Runs a transfer behind a modal dialog and turns its end into the dialog's result. Request or
 * DownloadFile starts it, then the drawing drives the rest: Update polls, shows the progress and
 * hands over to Finish, which closes the dialog. A non-empty target path tells Finish that the
 * reply went to a file. Form fields must be added before the start, which passes them on.
 */
#include "http/DownloadDialog.h"

#include "files/Digests.h"
#include "platform/FileOperations.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ProgressDialog.h"

#include <cstdio>

namespace {

constexpr size_t kDigestBlock = 8192;
constexpr double kKiB = 1024.0;
constexpr double kMiB = 1048576.0;

} // namespace

bool FileSha1Hex(const std::string& path, std::string& hex) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    TSha1 sha;
    char block[kDigestBlock];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        sha.Update(block, got);
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart and
    // must be asked before fclose.
    const bool readAll = std::ferror(file) == 0;
    std::fclose(file);
    if (!readAll) return false;
    uint8_t digest[20];
    sha.Final(digest);
    // 20 digest bytes make 40 digits, plus the terminating zero.
    char text[41];
    DigestToHex(digest, text);
    hex = text;
    return true;
}

// 1572864 of 3145728 bytes reads "1.50MB / 3.00MB".
std::string DownloadProgressText(double received, double total) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2fMB / %.2fMB", received / kMiB, total / kMiB);
    return text;
}

DownloadDialog::DownloadDialog(const std::string& title)
    : Dialog(""), progressBar(new ProgressBar), progressText(new Label("")) {
    FitToContent();
    SetTitle(title);
    SetRectScaled(0, 0, kWidth, kHeight);
    auto* column = new AlignSizer(1);
    SetSizer(column);
    column->Add(progressBar);
    column->Add(progressText);
    auto* stop = new Button("Stop");
    stop->clickHandlers.push_back([this] { Stop(); });
    column->Add(stop);
}

void DownloadDialog::AddFormField(const std::string& name, const std::string& value) {
    formFields.emplace_back(name, value);
}

void DownloadDialog::Request(const std::string& url) {
    transfer.Request(url, formFields);
    transfer.Poll();
}

bool DownloadDialog::DownloadFile(const std::string& url, const std::string& target,
                                  const std::string& sha1) {
    startFailed = !transfer.Download(url, target, formFields);
    if (startFailed) return false;
    transfer.Poll();
    expectedSha1 = sha1;
    targetPath = target;
    return true;
}

void DownloadDialog::Draw() {
    Dialog::Draw();
    Update();
}

void DownloadDialog::Update() {
    if (finished) return;
    if (startFailed) {
        finished = true;
        Close(false);
        return;
    }
    transfer.Poll();
    if (transfer.IsDone()) {
        transfer.ClearDone();
        Finish();
        return;
    }
    // Counting in KiB keeps large sizes within int32_t: 4294967296 bytes become 4194304. The -1
    // set before the first progress report truncates to 0.
    progressBar->SetMaximum(int32_t(transfer.GetDownloadTotal() / kKiB));
    progressBar->SetValue(int32_t(transfer.GetDownloadNow() / kKiB));
    progressText->SetText(DownloadProgressText(transfer.GetDownloadNow(), transfer.GetDownloadTotal()));
}

void DownloadDialog::Finish() {
    finished = true;
    if (transfer.IsFailed()) {
        Close(false);
        return;
    }
    if (targetPath.empty()) {
        if (responseHandler) responseHandler(transfer.GetResponse());
        Close(true);
        return;
    }
    if (!expectedSha1.empty() && !Sha1Matches()) {
        RemoveFile(wxString::FromUtf8(targetPath.data(), targetPath.size()));
        Close(false);
        return;
    }
    Close(true);
}

// A file that cannot be read counts as a mismatch, so Finish deletes it too. The comparison is
// exact, so the expected digits must be lower case like the computed ones.
bool DownloadDialog::Sha1Matches() const {
    std::string actual;
    return FileSha1Hex(targetPath, actual) && actual == expectedSha1;
}

// Cancelling a running transfer leaves it done and failed, so the next Update reaches Finish,
// which closes with false.
void DownloadDialog::Stop() {
    transfer.Cancel();
}

const std::string& DownloadDialog::GetProgressText() const {
    return progressText->GetText();
}
