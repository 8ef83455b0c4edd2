#include "jobs/CommandLineBuildJob.h"

#include "application/CommandLineBuild.h"
#include "application/EditorCommandLine.h"
#include "application/MainFrame.h"
#include "application/ProjectTrust.h"
#include "build/FieldTexts.h"
#include "build/GameBuild.h"
#include "build/PlatformExporter.h"
#include "build/exporters/PlatformExporterFactory.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "jobs/DlgBuildProgress.h"
#include "platform/Log.h"

#include <cstdio>
#include <memory>

namespace {

// A project without rules is built with the defaults, as the build dialog
// gives them; true when the project changed.
bool EnsureBuildRules(TTesObjRef& game) {
    TStringList rules;
    game.GetStrings(xn::GameBuildRules, rules);
    if (!rules.empty()) return false;
    for (const std::string& rule : DefaultBuildRules())
        rules.push_back(TUtf8String::FromCStr(rule.c_str()));
    game.SetStrings(xn::GameBuildRules, rules, kSetQuiet);
    return true;
}

BuildJob MakeJob(const TTesObjRef& game, const wxString& projectPath, const wxString& target) {
    BuildJob job;
    job.projectPath = projectPath;
    job.outputPath = target;
    ParseBuildSettings(job.options, TextOf(game.GetString(xn::GameBuildOptions)));
    SetBuildSetting(job.options, "gamename", TextOf(game.GetString(xn::GameGameName)));
    SetBuildSetting(job.options, "company", TextOf(game.GetString(xn::GameCompanyName)));
    ApplyBuildSettings(job);
    return job;
}

// The inputs from outside the project folder on standard error, and why the
// build stopped when it stopped for them.
void PrintOutsideFiles(const BuildThread& worker) {
    if (worker.GetOutsideFiles().empty()) return;
    std::fputs("Files from outside the project folder:\n", stderr);
    for (const wxString& path : worker.GetOutsideFiles())
        std::fprintf(stderr, "  %s\n", path.ToUtf8().c_str());
    if (worker.StoppedForOutsideFiles())
        std::fputs("The build stopped: the project's plug-ins are not trusted. Build anyway? Give "
                   "--allow-outside-files to pack these files.\n",
                   stderr);
    std::fflush(stderr);
}

// Where a caller of the command line looks first; the log has it too.
void PrintReason(const wxString& why) {
    std::fprintf(stderr, "%s\n", why.ToUtf8().c_str());
    std::fflush(stderr);
}

// Why a build that ran failed, unless the list of outside files said it.
void PrintFailure(const BuildThread& worker) {
    if (worker.GetResult() || worker.StoppedForOutsideFiles() || worker.GetFailure().IsEmpty()) return;
    PrintReason(wxString(L"build: ") + worker.GetFailure());
}

void RunBuild(BuildJob job, std::function<void(bool)> done) {
    auto* dialog = new DlgBuildProgress;
    dialog->StartBuild(std::move(job));
    dialog->SetAutoClose(true);
    dialog->ShowModal(MainFrame()->GetRoot(), [dialog, done = std::move(done)](char result) {
        if (const BuildThread* worker = dialog->GetWorker()) {
            PrintOutsideFiles(*worker);
            PrintFailure(*worker);
        }
        done(result == 1 && dialog->GetBuildResult());
    });
}

bool Refuse(const wchar_t* why, const std::function<void(bool)>& done) {
    if (GetLogLevel() >= 0) Log(0, L"%ls", why);
    PrintReason(wxString(why));
    done(false);
    return false;
}

// Settings the project does not store take the platform's defaults, as the
// build dialog shows them; false (logged) when the exporter refuses them.
bool SettingsPass(BuildJob& job, const std::function<void(bool)>& done) {
    for (const BuildSettingDef* def = job.exporter->GetSettingsTable(); def != nullptr && def->key != nullptr; ++def)
        if (!HasBuildSetting(job.options, def->key)) SetBuildSetting(job.options, def->key, def->defaultValue);
    std::string message;
    if (job.exporter->CheckSettings(job.options, message)) return true;
    const wxString why = wxString(L"build: ") + wxString::FromUtf8(message.data(), message.size());
    return Refuse(why.wc_str(), done);
}

wxString PackageMissing(int32_t platform) {
    std::string text = tr("#PlatformNotAvailable%s");
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, BuildPlatformName(platform));
    return L"build: " + wxString::FromUtf8(text.data(), text.size());
}

} // namespace

void RegisterBuildJobs() {
    SetCommandLineBuildStarter(StartBuildFromCommandLine);
}

void StartBuildFromCommandLine(int32_t platform, const wxString& target, std::function<void(bool)> done) {
    TTessarline* data = GetTessarline();
    if (data == nullptr || MainFrame() == nullptr) return void(Refuse(L"build: no project is open", done));
    if (target.IsEmpty()) return void(Refuse(L"build: no target file given (-t)", done));
    std::unique_ptr<PlatformExporter> exporter(CreatePlatformExporter(uint32_t(platform)));
    if (!exporter) return void(Refuse(L"build: no platform exporter is available", done));
    // The command line cannot download a package: only one on disk serves,
    // and a build without it would make no game for the platform.
    const PackageState package = exporter->GetPackageState();
    if (package != PackageAvailable && package != PackageOutOfDate)
        return void(Refuse(PackageMissing(platform).wc_str(), done));
    TTesObjRef game = data->GetGameObject();
    const bool changed = EnsureBuildRules(game);
    BuildJob job = MakeJob(game, MainFrame()->ProjectFilePath(), target);
    job.platform = platform;
    job.allowOutsideFiles =
        GetProjectTrust(job.projectPath) == ProjectTrust::kTrusted || CommandLineAllowsOutsideFiles();
    job.exporter = std::move(exporter);
    if (!SettingsPass(job, done)) return;
    if (!changed) return RunBuild(std::move(job), std::move(done));
    // The build reads the saved project: the rules must be in it first.
    auto held = std::make_shared<BuildJob>(std::move(job));
    MainFrame()->SaveCurrentGame([held, done = std::move(done)](bool saved) {
        if (!saved) return void(Refuse(L"build: the project could not be saved", done));
        RunBuild(std::move(*held), done);
    });
}
