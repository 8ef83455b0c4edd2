/*
 * Runs a project's plug-ins only as far as the answer kept for the project allows, and asks for
 * one where none is kept. Opening runs a first update with the plug-ins trusted or not; a question
 * comes after that update, and its answer arrives in a callback that may start a second one. On
 * each path SetPluginProjectPath states the trust before PluginsUpdate is called, so keep that
 * order.
 */
#include "plugins/PluginConsent.h"

#include "application/GuiLanguageTable.h"
#include "application/MainFrame.h"
#include "application/ProjectTrust.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "platform/Log.h"
#include "plugins/PluginLoader.h"
#include "ui/toolkit/Dialog.h"

#include <string>

namespace {

// The box's text names each plug-in that failed and why.
std::string FailedPluginsMessage(const std::string& lines) {
    std::string message = "One or more plugins have failed to load.";
    if (!lines.empty()) message += "\n\n" + lines;
    return message;
}

void ReportFailedPlugins() {
    if (GetLogLevel() >= 0) Log(0, L"One or more plugins have failed to load.");
    TMainFrame* frame = MainFrame();
    if (frame == nullptr || frame->GetRoot() == nullptr) return;
    SetDialogButtonTexts(TranslateText("#OK"), TranslateText("#ButtonYes"), TranslateText("#ButtonNo"));
    auto* box = new MessageDialog(FailedPluginsMessage(FailedPluginLines()),
                                  TranslateText("#TitlePluginsFailed"), false);
    box->ShowModal(frame->GetRoot(), nullptr);
}

// The answer counts for the project it was asked about only: another one
// may be open by the time it comes.
void Answer(const wxString& projectPath, bool run) {
    // Kept even when another project is open by now, since the path was captured with the
    // question.
    SetProjectTrust(projectPath, run);
    TMainFrame* frame = MainFrame();
    // A no needs no new update: the question is put only after OpenProjectPlugins has updated with
    // the project untrusted.
    if (!run || frame == nullptr || frame->ProjectFilePath() != projectPath) return;
    BoundProjectFiles(projectPath);
    SetPluginProjectPath(projectPath, true);
    // OpenProjectPlugins has already returned its result, so failures of this later update get a
    // box of their own.
    if (!PluginsUpdate(true)) ReportFailedPlugins();
}

void Ask(const wxString& projectPath, const std::string& question) {
    TMainFrame* frame = MainFrame();
    if (frame == nullptr || frame->GetRoot() == nullptr) return;
    SetDialogButtonTexts(TranslateText("#OK"), TranslateText("#ButtonYes"), TranslateText("#ButtonNo"));
    auto* box = new MessageDialog(question, TranslateText("#TitleRunProjectPlugins"), true);
    if (GetLogLevel() > 1) Log(2, L"%s", wxString::FromUtf8(question.data(), question.size()).wc_str());
    // The path is captured by value because the answer can come after this call returns. Result 1
    // is the yes; any other result that arrives is kept as a no.
    box->ShowModal(frame->GetRoot(), [projectPath](char result) { Answer(projectPath, result == 1); });
}

} // namespace

std::string RunPluginsQuestion() {
    TTessarline* root = GetTessarline();
    if (root == nullptr) return std::string();
    TObjectVector plugins;
    root->GetGameObject().GetLinks(xn::GamePlugins, 1, plugins);
    std::string names;
    for (const TTesObjRef& plugin : plugins) {
        if (plugin.IsEmpty() || !plugin.GetBool(xn::PluginActive)) continue;
        names += (names.empty() ? "" : ", ") + std::string(plugin.GetStringWx(xn::PluginDirectory).ToUtf8());
    }
    if (names.empty()) return names;
    std::string question = TranslateText("#MsgRunProjectPlugins");
    // A translation without "%s" is shown without the names. They are put in as plain text, so a
    // percent sign in a folder name does no harm.
    const size_t at = question.find("%s");
    if (at != std::string::npos) question.replace(at, 2, names);
    return question;
}

std::optional<std::string> OpenProjectPlugins(const wxString& projectPath) {
    const ProjectTrust trust = GetProjectTrust(projectPath);
    SetPluginProjectPath(projectPath, trust == ProjectTrust::kTrusted);
    std::optional<std::string> failed;
    if (!PluginsUpdate(true)) failed = FailedPluginLines();
    // A kept no is not asked about again; only an unknown answer goes on to the question.
    if (trust != ProjectTrust::kUnknown || !CanAskAboutProjects()) return failed;
    const std::string question = RunPluginsQuestion();
    // Without active plug-ins nothing is asked and no answer is stored, so a later open can still
    // ask.
    if (!question.empty()) Ask(projectPath, question);
    return failed;
}

void TrustProjectPlugins(const wxString& projectPath, bool trusted) {
    SetProjectTrust(projectPath, trusted);
    BoundProjectFiles(projectPath);
    SetPluginProjectPath(projectPath, trusted);
    PluginsUpdate(true);
}
