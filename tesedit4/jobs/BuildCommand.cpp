#include "jobs/BuildCommand.h"

#include "application/MainFrame.h"
#include "application/UpdateCheck.h"
#include "build/FieldSetModes.h"
#include "build/PlayerPackages.h"
#include "build/exporters/PlatformExporterFactory.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "jobs/DlgBuild.h"
#include "jobs/DlgBuildProgress.h"
#include "jobs/http/DownloadDialog.h"
#include "ui/toolkit/BaseContainer.h"

#include <algorithm>
#include <memory>

namespace {

void StartBuild(BaseContainer* root, std::shared_ptr<BuildJob> job, bool saved) {
    if (!saved || MainFrame() == nullptr || MainFrame()->ProjectFilePath().IsEmpty()) return;
    job->projectPath = MainFrame()->ProjectFilePath();
    auto* dialog = new DlgBuildProgress;
    dialog->StartBuild(std::move(*job));
    dialog->ShowModal(root, nullptr);
}

void OnBuildDialogClosed(BaseContainer* root, DlgBuild* dialog, bool confirmed) {
    TTessarline* data = GetTessarline();
    if (data == nullptr) return;
    TTesObjRef game = data->GetGameObject();
    auto job = std::make_shared<BuildJob>();
    if (!TakeBuildDialogChoices(*dialog, confirmed, game, *job) || MainFrame() == nullptr) return;
    MainFrame()->SaveCurrentGame([root, job](bool saved) { StartBuild(root, job, saved); });
}

void OnPlatformInfoReply(std::string& reply) {
    if (!IsJsonReply(reply)) {
        ShowEditorMessage(tr("#JsonDownloadFailed"), tr("#TitleLoadFailed"));
        return;
    }
    UpdateServerReply() = reply;
}

} // namespace

std::string BuildGameName(const TTesObjRef& game) {
    const std::string name = TextOf(game.GetString(xn::GameGameName));
    return name.empty() ? "Tessarline Game" : name;
}

std::string BuildCompanyName(const TTesObjRef& game) {
    const std::string company = TextOf(game.GetString(xn::GameCompanyName));
    return company.empty() ? "Tessarline Studio" : company;
}

DlgBuild* OpenBuildDialog(BaseContainer& root) {
    ServerPlatformList() = UpdateServerReply();
    auto* dialog = new DlgBuild;
    BaseContainer* at = &root;
    dialog->ShowModal(at, [at, dialog](char result) { OnBuildDialogClosed(at, dialog, result == 1); });
    return dialog;
}

bool TakeBuildDialogChoices(DlgBuild& dialog, bool confirmed, TTesObjRef& game, BuildJob& job) {
    dialog.StoreBuildRules();
    if (!confirmed || dialog.GetSelectedPlatform() < 0) return false;
    const std::string output = dialog.GetOutputPath();
    game.SetStringWx(xn::GameComposedFile, wxString::FromUtf8(output.data(), output.size()),
                     buildmode::kNotify);
    const wxString text = SerializeBuildSettings(dialog.GetOptions());
    game.SetStringWx(xn::GameBuildOptions, text, buildmode::kNotify);
    job.options.clear();
    ParseBuildSettings(job.options, TextOf(game.GetString(xn::GameBuildOptions)));
    std::sort(job.options.begin(), job.options.end());
    InsertBuildSettingSorted(job.options, "gamename", BuildGameName(game));
    InsertBuildSettingSorted(job.options, "company", BuildCompanyName(game));
    ApplyBuildSettings(job);
    job.outputPath = wxString::FromUtf8(output.data(), output.size());
    job.exporter.reset(CreatePlatformExporter(uint32_t(dialog.GetSelectedPlatform())));
    return job.exporter != nullptr;
}

void ShowBuildCommand(BaseContainer& root) {
    if (GetTessarline() == nullptr) return;
    const std::string url = UpdateServiceUrl(GetEditorSettings());
    if (!UpdateServerReply().empty() || url.empty()) {
        OpenBuildDialog(root);
        return;
    }
    auto* download = new DownloadDialog("Getting platform infos");
    download->responseHandler = OnPlatformInfoReply;
    download->Request(url);
    // Without the list the packages on disk still build.
    BaseContainer* at = &root;
    download->ShowModal(at, [at](char) { OpenBuildDialog(*at); });
}
