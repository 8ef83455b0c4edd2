#include "jobs/BuildCommand.h"

#include "application/MainFrame.h"
#include "application/ProjectTrust.h"
#include "application/UpdateCheck.h"
#include "build/FieldTexts.h"
#include "build/PlayerPackages.h"
#include "build/exporters/PlatformExporterFactory.h"
#include "commands/CommandGroup.h"
#include "commands/EditorCommands.h"
#include "commands/FilledCaption.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "http/DownloadDialog.h"
#include "jobs/DlgBuild.h"
#include "jobs/DlgBuildProgress.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Dialog.h"

#include <algorithm>
#include <memory>

namespace {

// The same build once more, allowed to pack the files from outside the
// project folder it stopped at.
std::shared_ptr<BuildJob> AllowedCopy(const BuildJob& job) {
    auto copy = std::make_shared<BuildJob>();
    copy->projectPath = job.projectPath;
    copy->outputPath = job.outputPath;
    copy->options = job.options;
    copy->scale = job.scale;
    copy->convertToWebP = job.convertToWebP;
    copy->keepJpeg = job.keepJpeg;
    copy->platform = job.platform;
    copy->allowOutsideFiles = true;
    copy->exporter.reset(CreatePlatformExporter(uint32_t(job.platform)));
    return copy;
}

void RunBuildJob(BaseContainer* root, std::shared_ptr<BuildJob> job);

// A project whose plug-ins the author has not trusted names files from
// outside its folder: the author sees them and decides.
void AskBuildAnyway(BaseContainer* root, const BuildThread& worker) {
    std::string list;
    for (const wxString& path : worker.GetOutsideFiles())
        list += "\n" + std::string(path.ToUtf8());
    std::shared_ptr<BuildJob> again = AllowedCopy(worker.GetJob());
    if (!again->exporter) return;
    SetDialogButtonTexts(tr("#OK"), tr("#ButtonYes"), tr("#ButtonNo"));
    auto* question =
        new MessageDialog(tr("#MsgBuildOutsideFiles") + list, tr("#TitleBuildOutsideFiles"), true);
    question->ShowModal(root, [root, again](char result) {
        if (result == 1) RunBuildJob(root, again);
    });
}

void RunBuildJob(BaseContainer* root, std::shared_ptr<BuildJob> job) {
    auto* dialog = new DlgBuildProgress;
    dialog->StartBuild(std::move(*job));
    dialog->ShowModal(root, [root, dialog](char) {
        const BuildThread* worker = dialog->GetWorker();
        if (worker != nullptr && worker->StoppedForOutsideFiles()) AskBuildAnyway(root, *worker);
    });
}

void StartBuild(BaseContainer* root, std::shared_ptr<BuildJob> job, bool saved) {
    if (!saved || MainFrame() == nullptr || MainFrame()->ProjectFilePath().IsEmpty()) return;
    job->projectPath = MainFrame()->ProjectFilePath();
    job->allowOutsideFiles = GetProjectTrust(job->projectPath) == ProjectTrust::kTrusted;
    RunBuildJob(root, std::move(job));
}

void OnBuildDialogClosed(BaseContainer* root, DlgBuild* dialog, bool confirmed) {
    TTessarline* data = GetTessarline();
    if (data == nullptr) return;
    TTesObjRef game = data->GetGameObject();
    auto job = std::make_shared<BuildJob>();
    if (!TakeBuildDialogChoices(*dialog, confirmed, game, *job) || MainFrame() == nullptr) return;
    MainFrame()->SaveCurrentGame([root, job](bool saved) { StartBuild(root, job, saved); });
}

void SetTextField(const TTesObjRef& game, int32_t field, const wxString& text) {
    if (game.GetStringWx(field) != text) TEditCommand::SetValue(game, field, TCommandValue::Text(text)).Run();
}

// What the dialog changed is one step, named for the game's build settings:
// its rules (after Close only when the author changed them: a look at the
// dialog is no change of the project) and, for a build, the output path
// and the options. A value as it is stored writes nothing.
void WriteBuildChoices(const DlgBuild& dialog, bool building, const TTesObjRef& game) {
    const CommandGroup step(FilledCaption("CmdBuildSettings%s", ObjectCaption(game)));
    if (building || dialog.RulesEdited()) dialog.StoreBuildRules(game);
    if (!building) return;
    const std::string output = dialog.GetOutputPath();
    SetTextField(game, xn::GameComposedFile, wxString::FromUtf8(output.data(), output.size()));
    SetTextField(game, xn::GameBuildOptions, SerializeBuildSettings(dialog.GetOptions()));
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
    const bool building = confirmed && dialog.GetSelectedPlatform() >= 0;
    WriteBuildChoices(dialog, building, game);
    if (!building) return false;
    const std::string output = dialog.GetOutputPath();
    job.options.clear();
    ParseBuildSettings(job.options, TextOf(game.GetString(xn::GameBuildOptions)));
    std::sort(job.options.begin(), job.options.end());
    StringPairVectorInsertSorted(job.options, "gamename", BuildGameName(game));
    StringPairVectorInsertSorted(job.options, "company", BuildCompanyName(game));
    ApplyBuildSettings(job);
    job.outputPath = wxString::FromUtf8(output.data(), output.size());
    job.platform = dialog.GetSelectedPlatform();
    job.exporter.reset(CreatePlatformExporter(uint32_t(job.platform)));
    return job.exporter != nullptr;
}

void OnMBuildClick(BaseContainer& root) {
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
