// The main frame's update check: due at most about once an hour, sent to
// the configured service, its offer announced in a dialog; "Update" fetches
// the build and its signature and installs it only when the signature
// verifies against the configured key.

#include "application/MainFrame.h"
#include "application/UpdateCheck.h"
#include "application/UpdateInstall.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "http/DownloadDialog.h"
#include "http/ServiceAddress.h"
#include "platform/Log.h"
#include "platform/Process.h"
#include "platform/TConfigFile.h"
#include "platform/TStandardPaths.h"
#include "ui/toolkit/Dialog.h"

#include <SDL.h>

#include <ctime>
#include <filesystem>
#include <optional>

namespace {

// The values follow the order of the buttons in OnUpdateReply's dialog: Update is 0, Later 1 and
// Never ask again 2. Reordering the buttons means changing these.
constexpr int32_t kOptionUpdate = 0;
constexpr int32_t kOptionNever = 2;

// The offer of the open choice dialog.
UpdateOffer& PendingOffer() {
    static UpdateOffer offer;
    return offer;
}

// Missing settings and a missing key both give an empty string, so callers need just one test.
std::string SettingText(const char* key) {
    const TConfigFile* settings = GetEditorSettings();
    wxString value;
    if (settings == nullptr || !settings->GetString(wxString::FromCStr(key), value)) return "";
    return value.ToUtf8();
}

void ShowError(BaseContainer* root, const std::string& text) {
    if (root == nullptr) return;
    auto* box = new MessageDialog(text, "Error", false);
    box->ShowModal(root, nullptr);
}

// The error_code overload reports failure without throwing, and a file that does not exist is no
// error. Fail can thus remove the signature before it was ever downloaded.
void RemoveQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Carries one update through its two downloads and the installation. The dialogs' callbacks hold
// it by value, as the function that filled it has returned by the time they run.
struct UpdateDownload {
    BaseContainer* root = nullptr;
    std::string url;
    std::string file;
    std::string hash;
    std::string target;
    std::string key;

    std::string Signature() const { return target + ".sig"; }
    void Fail(const char* text) const {
        RemoveQuietly(target);
        RemoveQuietly(Signature());
        ShowError(root, text);
    }
};

// The signature is checked before the running executable is touched. Each failure up to the
// replacement goes through Fail, which deletes both downloaded files; afterwards they are deleted
// here, and the new build is started.
void InstallDownloadedUpdate(const UpdateDownload& update) {
    if (!VerifyUpdateSignature(update.target, update.Signature(), update.key)) {
        if (GetLogLevel() >= 0) Log(0, L"the downloaded editor's signature does not verify; nothing is installed");
        return update.Fail("Download failed");
    }
    const std::string executable = RunningExecutablePath();
    if (executable.empty() || !InstallUpdateFile(update.target, executable)) return update.Fail("Running setup failed");
    RemoveQuietly(update.target);
    RemoveQuietly(update.Signature());
    if (RunProcessArgs({executable}) != 0) return ShowError(update.root, "Running setup failed");
    // The quit event is queued, not acted on here, so this callback returns before the event loop
    // sees it. It is pushed only once the new build has started; if that fails, this editor stays
    // open.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

void DownloadSignature(const UpdateDownload& update) {
    auto* dialog = new DownloadDialog("Downloading");
    dialog->AddFormField("file", update.file + ".sig");
    // The signature comes from the same address as the build, selected by the form field, with an
    // empty string in place of the hash.
    dialog->DownloadFile(update.url, update.Signature(), "");
    dialog->ShowModal(update.root, [update](char result) {
        if (result == 0) return update.Fail("Download failed");
        InstallDownloadedUpdate(update);
    });
}

// The steps are chained through the dialogs' callbacks: build, signature, then installation. A
// result of 0 from either dialog ends the chain and removes what was fetched.
void StartUpdateDownload(BaseContainer* root, const UpdateOffer& offer) {
    const TConfigFile* settings = GetEditorSettings();
    UpdateDownload update;
    update.root = root;
    update.key = SettingText(kUpdateKeySetting);
    if (update.key.empty()) {
        // Nothing to check the build against: the author fetches it.
        const std::string page = ServiceUrlFromSettings(settings, "/download/");
        if (!page.empty()) OpenWithDefaultApplication(wxString::FromUtf8(page.data(), page.size()));
        return;
    }
    update.url = ServiceUrlFromSettings(settings, "/download/download.php");
    update.file = offer.file;
    update.hash = offer.hash;
    update.target = UpdateTargetPath(TStandardPaths().GetTempDir().ToUtf8(), offer.file);
    if (update.url.empty() || update.target.empty()) return ShowError(root, "Download failed");
    auto* dialog = new DownloadDialog("Downloading");
    dialog->AddFormField("file", update.file);
    dialog->DownloadFile(update.url, update.target, update.hash);
    dialog->ShowModal(root, [update](char result) {
        if (result == 0) return update.Fail("Download failed");
        DownloadSignature(update);
    });
}

} // namespace

// Forcing skips only the test whether a check is due; without a service address even a forced
// check does nothing.
void TMainFrame::CheckForUpdate(bool forced) {
    TConfigFile* settings = GetEditorSettings();
    const std::string url = UpdateServiceUrl(settings);
    if (url.empty()) return;
    wxString stored;
    settings->GetString(kLastUpdateCheckKey, stored, L"");
    const std::string now = UpdateCheckTimeText(std::time(nullptr));
    if (!forced && !IsUpdateCheckDue(stored.ToUtf8(), now)) return;
    // The time is stored before the request goes out, so a check that fails also counts and the
    // next unforced one waits its turn.
    settings->SetString(kLastUpdateCheckKey, wxString::FromStdString(now));
    // The author who asked hears when the service could not be reached;
    // the check at the start stays silent.
    const auto unreachable = [forced] {
        if (forced && MainFrame() != nullptr) ShowError(MainFrame()->GetRoot(), tr("#UpdateServerUnreachable"));
    };
    // The reply comes later, so the callbacks look the main frame up again instead of holding
    // this. A reply that is not JSON counts as an unreachable service.
    SendUpdateRequest(
        root, url,
        [unreachable](const std::string& body) {
            if (!IsJsonReply(body)) unreachable();
            if (MainFrame() != nullptr) MainFrame()->OnUpdateReply(body);
        },
        unreachable);
}

void TMainFrame::OnUpdateReply(const std::string& body) {
    // A reply that does not parse ends the check here.
    if (!IsJsonReply(body)) return;
    // The reply is kept even when it holds no newer build; the dialog appears only for an offer
    // newer than this build's time.
    UpdateServerReply() = body;
    const std::optional<UpdateOffer> offer = NewerUpdateOffer(body, EditorBuildTime());
    if (!offer || root == nullptr) return;
    PendingOffer() = *offer;
    auto* dialog = new OptionDialog(UpdateOfferMessage(*offer), "New version available", "Update", "Later",
                                    "Never ask again", "");
    dialog->ShowModal(root, [this, dialog](char result) { OnUpdateChoice(result != 0, dialog->GetChoice()); });
}

// Later, like closing the dialog without an answer, changes nothing, so the offer can come up
// again at the next check.
void TMainFrame::OnUpdateChoice(bool answered, int32_t option) {
    if (!answered) return;
    if (option == kOptionUpdate) return StartUpdateDownload(root, PendingOffer());
    if (option != kOptionNever) return;
    // The refusal goes into the same setting as the time of the last check, so a later forced
    // check overwrites it with a time.
    if (TConfigFile* settings = GetEditorSettings()) settings->SetString(kLastUpdateCheckKey, wxString::FromCStr(kNeverCheck));
}
