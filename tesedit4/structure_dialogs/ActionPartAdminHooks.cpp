/*
 * Holds one process-wide set of hooks and runs the matching one, or the plain write when none is
 * registered.
 */
#include "structure_dialogs/ActionPartAdminHooks.h"

#include <utility>

namespace {

TActionPartAdminHooks& Hooks() {
    // Built at first use, so no initialisation order between source files matters.
    static TActionPartAdminHooks hooks;
    return hooks;
}

} // namespace

void SetActionPartAdminHooks(TActionPartAdminHooks hooks) { Hooks() = std::move(hooks); }

void WriteWithoutPluginDeclarations(const std::function<void()>& write) {
    if (Hooks().withoutPluginDeclarations) {
        Hooks().withoutPluginDeclarations(write);
        return;
    }
    write();
}

void DeclarePluginsAgain() {
    if (Hooks().declarePluginsAgain) Hooks().declarePluginsAgain();
}
