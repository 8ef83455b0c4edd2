// The main frame's update check: due at most about once an hour, sent to
// the configured service, its offer announced in a dialog.

#include "application/MainFrame.h"
#include "application/UpdateCheck.h"
#include "datalayer/EditorData.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/Dialog.h"

#include <ctime>
#include <optional>

namespace {

constexpr int32_t kOptionNever = 2;

} // namespace

void TMainFrame::CheckForUpdate(bool forced) {
    TConfigFile* settings = GetEditorSettings();
    const std::string url = UpdateServiceUrl(settings);
    if (url.empty()) return;
    wxString stored;
    settings->GetString(kLastUpdateCheckKey, stored, L"");
    const std::string now = UpdateCheckTimeText(std::time(nullptr));
    if (!forced && !IsUpdateCheckDue(stored.ToUtf8(), now)) return;
    settings->SetString(kLastUpdateCheckKey, wxString::FromStdString(now));
    SendUpdateRequest(url, [](const std::string& body) {
        if (MainFrame() != nullptr) MainFrame()->OnUpdateReply(body);
    });
}

void TMainFrame::OnUpdateReply(const std::string& body) {
    // A reply that does not parse ends the check without a word.
    if (!IsJsonReply(body)) return;
    UpdateServerReply() = body;
    const std::optional<UpdateOffer> offer = NewerUpdateOffer(body, EditorBuildTime());
    if (!offer || root == nullptr) return;
    // The editor does not replace itself with a downloaded program: there
    // is no "Update" choice, the author installs the new build.
    auto* dialog = new OptionDialog(UpdateOfferMessage(*offer), "New version available", "", "Later",
                                    "Never ask again", "");
    dialog->ShowModal(root, [this, dialog](char result) { OnUpdateChoice(result != 0, dialog->GetChoice()); });
}

void TMainFrame::OnUpdateChoice(bool answered, int32_t option) {
    if (!answered || option != kOptionNever) return;
    if (TConfigFile* settings = GetEditorSettings()) settings->SetString(kLastUpdateCheckKey, wxString::FromCStr(kNeverCheck));
}
