/*
 * Turns a workspace number into its page by testing it against one constant after another; main
 * installs the function as the workspace page factory.
 */
#include "program/EditorPages.h"

#include "audioeditor/AudioWorkspace.h"
#include "blocks/BlocksWorkspace.h"
#include "componenteditors/ParticleWorkspace.h"
#include "debugger/DebugWorkspace.h"
#include "debugger/ProfilerWorkspace.h"
#include "plugins/PluginsPage.h"
#include "window/DockManager.h"
#include "workspaces/shaders/ShadersWorkspace.h"

Component* BuildEditorPage(int32_t workspace, ShowObjectsFunction& search) {
    if (workspace == kShadersWorkspace) return CreateShadersWorkspace(search);
    if (workspace == kParticlesWorkspace) return CreateParticlesWorkspace(search);
    if (workspace == kBlocksWorkspace) return CreateBlocksWorkspace(search);
    if (workspace == kAudioWorkspace) return CreateAudioWorkspace(search);
    // These three makers take no search argument, so for their pages the caller's function stays
    // as it was passed in.
    if (workspace == kDebugWorkspace) return CreateDebugWorkspace();
    if (workspace == kProfilerWorkspace) return CreateProfilerWorkspace();
    if (workspace == kPluginsWorkspace) return CreatePluginsPage();
    return BuildWorkspacePage(workspace, search);
}
