#pragma once

// The modal progress dialog of one HTTP request: into a file, checked
// against an expected SHA-1 when one is given, or into memory for a
// response handler. It closes itself with true or false once the request
// is over; Stop cancels it (the partial file stays). A file whose digest
// differs is deleted. A target file that cannot be created ends the
// dialog with false at its first drawing.

#include "http/HttpTransfer.h"
#include "ui/toolkit/Dialog.h"

#include <functional>
#include <string>

class Label;
class ProgressBar;

class DownloadDialog : public Dialog {
public:
    static constexpr float kWidth = 450;
    static constexpr float kHeight = 170;

    explicit DownloadDialog(const std::string& title);

    void AddFormField(const std::string& name, const std::string& value);
    void Request(const std::string& url);
    // False when the target file cannot be created: nothing starts.
    bool DownloadFile(const std::string& url, const std::string& targetPath, const std::string& expectedSha1);
    void Draw() override;
    // The drawing's work after the frame: polls, finishes once and shows
    // the progress.
    void Update();
    void Stop();

    HttpTransfer& GetTransfer() { return transfer; }
    const std::string& GetProgressText() const;
    ProgressBar* GetProgressBar() const { return progressBar; }

    std::function<void(std::string&)> responseHandler;

private:
    HttpFormFields formFields;
    std::string expectedSha1;
    std::string targetPath;
    HttpTransfer transfer;
    ProgressBar* progressBar;
    Label* progressText;
    bool startFailed = false;
    bool finished = false;

    void Finish();
    bool Sha1Matches() const;
};

// The SHA-1 of a file's bytes as 40 lower-case hexadecimal digits; false
// when it cannot be read.
bool FileSha1Hex(const std::string& path, std::string& hex);
// "%.2fMB / %.2fMB" of the received and the total bytes.
std::string DownloadProgressText(double received, double total);
