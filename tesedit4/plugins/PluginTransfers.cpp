/*
 * Hands the plug-ins page its fetch and download functions: the pair set by SetPluginTransfers, or
 * else the HTTP pair defined here. Both report through a callback.
 */
#include "plugins/PluginTransfers.h"

#include <optional>
#include <utility>

#include "http/DownloadComponent.h"
#include "http/DownloadDialog.h"
#include "ui/toolkit/Container.h"

namespace {

// The fetch lives in the owner's sizer (taking no room) and ends with it.
void FetchIntoMemory(Container* owner, const std::string& url, std::function<void(const std::string&)> done) {
    auto* fetch = new DownloadComponent;
    // The handler is in place before Request starts, so no reply can miss it.
    fetch->finishedHandler = std::move(done);
    owner->AddToSizer(fetch, 0);
    fetch->Request(url);
}

void DownloadWithDialog(BaseContainer* root, const std::string& url, const std::string& id,
                        const wxString& file, std::function<void(bool)> done) {
    if (root == nullptr) {
        // Without a window done still runs, here before the function returns.
        done(false);
        return;
    }
    auto* dialog = new DownloadDialog("Downloading");
    dialog->AddFormField("ID", id);
    // A target that cannot be created ends the dialog with false.
    dialog->DownloadFile(url, file.ToUtf8(), "");
    dialog->ShowModal(root, [done = std::move(done)](char result) { done(result == 1); });
}

std::optional<PluginTransfers>& Installed() {
    static std::optional<PluginTransfers> transfers;
    return transfers;
}

} // namespace

void SetPluginTransfers(PluginTransfers transfers) {
    Installed() = std::move(transfers);
}

void ResetPluginTransfers() {
    Installed().reset();
}

const PluginTransfers& GetPluginTransfers() {
    static const PluginTransfers http{FetchIntoMemory, DownloadWithDialog};
    // The reference may point into the replaceable pair, so take it anew for each use and don't
    // hold it across a set or reset.
    return Installed() ? *Installed() : http;
}
