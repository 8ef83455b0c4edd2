// The editor's entry: the editor's own folder for settings and log (the log
// emptied at every start), the project formats, the workspace pages and the
// background jobs from the libraries above the application, then the whole run.

#include "application/DesktopFileChooser.h"
#include "application/EditorApp.h"
#include "application/FileMenuEntries.h"
#include "application/GameLoadedHook.h"
#include "application/MainFrame.h"
#include "application/ObjectContextMenus.h"
#include "application/ProjectJobs.h"
#include "application/TeamFiles.h"
#include "application/WorkspacePages.h"
#include "application_dialogs/DlgLoadGraphic.h"
#include "application_dialogs/DlgNewGameInfo.h"
#include "application_dialogs/DlgOptions.h"
#include "application_dialogs/DlgSplash.h"
#include "application_dialogs/TDlgInfo.h"
#include "audioeditor/AudioWaveformComponent.h"
#include "audioeditor/AudioWorkspace.h"
#include "blocks/BlockDeclarations.h"
#include "blocks/BlockDialogOpeners.h"
#include "blocks/BlocksCanvas.h"
#include "blocks/BlocksWorkspace.h"
#include "blocks/TesBlockCtrl.h"
#include "build/exporters/PackedObjects.h"
#include "componenteditors/ParticleWorkspace.h"
#include "componenteditors/TesComponentControl.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "debugger/DebugServerThread.h"
#include "debugger/DebugSession.h"
#include "debugger/DebugWorkspace.h"
#include "debugger/ProfilerWorkspace.h"
#include "fieldcontrols/DlgWaveformPreview.h"
#include "files/ProjectFiles.h"
#include "jobs/BuildCommand.h"
#include "jobs/CommandLineBuildJob.h"
#include "jobs/DlgImportTeamFile.h"
#include "jobs/DlgIntegrityCheck.h"
#include "jobs/DlgLoadSaveProgress.h"
#include "objectlists/ObjectBatchDialogs.h"
#include "orlin/library/LearntPredictions.h"
#include "panels/EditorActionPartProperties.h"
#include "panels/EditorObjectProperties.h"
#include "platform/LogFile.h"
#include "plugins/PluginConsent.h"
#include "plugins/PluginLoader.h"
#include "plugins/PluginServices.h"
#include "plugins/PluginsPage.h"
#include "program/EditorPages.h"
#include "structure_dialogs/ActionPartAdminHooks.h"
#include "structure_dialogs/DlgAdminActionParts.h"
#include "structure_dialogs/DlgChooseTesObj.h"
#include "structure_dialogs/DlgPosSelection.h"
#include "structure_dialogs/DlgRelocate.h"
#include "structure_dialogs/ExplorerTools.h"
#include "texts/DlgImportSpeechFiles.h"
#include "texts/TextDialogs.h"
#include "ui/toolkit/BaseContainer.h"
#include "window/DebuggerHooks.h"
#include "window/DockManager.h"
#include "workspaces/WorkspacePageTable.h"
#include "workspaces/shaders/ShadersWorkspace.h"

namespace {

// The scene object panel's centre and position buttons pick on the scene in
// the position dialog; a pick that gives no point counts as cancelled.
void RegisterScenePointPicker() {
    SetScenePointPicker([](Component* over, int32_t mode, const TTesObjRef& scene, const TTesObjRef& object,
                           bool sceneFixed, bool showWays, int32_t x, int32_t y,
                           std::function<void(bool, int32_t, int32_t)> done) {
        BaseContainer* root = over != nullptr ? over->GetBaseContainer() : nullptr;
        if (root == nullptr) return;
        auto* dialog = new DlgPosSelection;
        dialog->SetRect({0, 0, root->width * 0.9f, root->height * 0.9f});
        dialog->Setup(mode, scene, object, sceneFixed, !showWays, x, y);
        dialog->ShowModal(root, [dialog, done](char result) {
            int32_t px = 0;
            int32_t py = 0;
            const bool ok = result == 1 && dialog->GetPosition(px, py);
            done(ok, px, py);
        });
    });
}

} // namespace

int main(int argc, char** argv) {
    OpenEditorLog();
    // Before the first parse (the Scripts page, the blocks, the plug-ins):
    // scripts start from what the parser learnt while the program was built.
    UseLearntPredictions();
    // The object store reaches the project formats only through these hooks.
    InstallProjectFormatHooks();
    SetWorkspacePageFactory(BuildEditorPage);
    // The waveform preview of a sound field draws with the audio editor's view.
    SetWaveformViewFactory([](const std::string& path, WaveformSeek seek) -> Component* {
        auto* view = new AudioWaveformComponent;
        view->SetSound(path);
        view->seekHandler = std::move(seek);
        return view;
    });
    // Projects load and save on a worker behind the progress ring.
    SetLoadSaveJobStarter([](LoadSaveJob job) {
        auto* dialog = new DlgLoadSaveProgress;
        dialog->Start(job.data, job.path, job.load, [workDone = job.workDone](bool) { workDone(); });
        dialog->ShowModal(job.root, [done = job.done](char result) { done(result == 1); });
    });
    // The composite fields choose objects and edit actions in these dialogs.
    RegisterStructureDialogs();
    // The debug tools first: the everyday ones keep their places at the end.
    AddFileMenuEntry("MenuAdminActionParts", OpenActionPartAdministration, ActionPartAdministrationOffered);
    RegisterExplorerTools();
    // Ctrl+browse of a sprite field edits its sprite in the graphic dialog.
    RegisterApplicationDialogs();
    // Lists of texts filter them, and text fields preview them, in the text
    // tools' dialogs.
    RegisterTextDialogs();
    RegisterPositionPicker();
    RegisterScenePointPicker();
    // The pages' component lists are edited by the component editors.
    RegisterComponentEditors();
    // Scripts and block containers see what every block container declares.
    SetGameLoadedHook([] { LoadBlockDeclarations(nullptr, nullptr); });
    // An Orlin part edits its block container in the blocks panel.
    SetActionPartBlocksMaker([]() -> TesControl* { return new TesBlockCtrl; });
    // A click or a dropped wire on empty canvas asks for a block to add.
    BlockPaletteOpenerHook() = OpenBlockPalette;
    // A project's plug-ins load once it is open, when the author lets them;
    // their scripts reach the editor through the natives' host.
    InstallEditorNativesHost();
    SetPluginsLoadHook(OpenProjectPlugins);
    // The administration of the action parts writes the editor's own
    // definitions, never what plug-ins declared in them, and a Cancel that
    // reads the file back has the plug-ins declare theirs again.
    SetActionPartAdminHooks({WithoutPluginDeclarations, [] { PluginsUpdate(false); }});
    // Every new widget tree starts with the logo animation.
    SetSplashMaker([] { return new DlgSplash; });
    // The File drop-down's options, about box and new-project note.
    SetOptionsMaker([] { return new DlgOptions; });
    SetAboutMaker([] { return new TDlgInfo; });
    SetNewGameNoteMaker([](bool fromTemplate) { return new DlgNewGameInfo(fromTemplate); });
    // Files are named in the desktop's chooser.
    SetFileChooser(DesktopFileChooser());
    // Extras > ImportSpeechFiles... assigns recorded files to the open project's texts.
    AddFileMenuEntry("ImportSpeechFiles...", OnMImportSpeechFilesClick,
                     [] { return GetTessarline() != nullptr; });
    // Extras > IntegrityCheck... checks the open project behind its dialog.
    AddFileMenuEntry("IntegrityCheck...", OnIntegrityCheck, [] { return GetTessarline() != nullptr; });
    // File > ImportTeamFile... merges a member's copy behind its dialog.
    SetTeamImportStarter(ShowImportTeamFile);
    // Tools > BuildGame... prepares a build in the build dialog and runs it.
    AddFileMenuEntry("BuildGame...", OnMBuildClick, [] { return GetTessarline() != nullptr; });
    // "-b" builds the project behind the build progress dialog.
    RegisterBuildJobs();
    SetObjectArchiveFunctions(SavePackedObjects, ImportFromZip);
    SetObjectBatchDialogMakers(
        [](const std::vector<TTesObjRef>& objects) -> Dialog* {
            auto* dialog = new DlgRelocate;
            dialog->SetObjects(objects);
            return dialog;
        },
        [](const std::vector<TTesObjRef>& objects) -> Dialog* {
            auto* dialog = new DlgRename;
            dialog->SetObjects(objects);
            return dialog;
        });
    // The debugger: the player's messages are taken first in every pass,
    // the remote console claims input before the editor translates it, and
    // the debugger's keys come before the main frame's shortcuts.
    SetDebugPassHook(ProcessDebugMessages);
    SetRemoteConsoleHook(ForwardRemoteConsoleEvent);
    SetDebuggerKeyHook(HandleDebuggerKey);
    const int status = RunEditor(argc, argv);
    StopDebugServer();
    UnloadPlugins(true);
    CloseLogFile();
    return status;
}
