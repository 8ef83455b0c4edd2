#include "application/GameLoadedHook.h"

#include <utility>

namespace {

GameLoadedHook& Hook() {
    static GameLoadedHook hook;
    return hook;
}

} // namespace

void SetGameLoadedHook(GameLoadedHook hook) {
    Hook() = std::move(hook);
}

void RunGameLoadedHook() {
    if (Hook()) Hook()();
}

namespace {

PluginsLoadHook& PluginsHook() {
    static PluginsLoadHook hook;
    return hook;
}

} // namespace

void SetPluginsLoadHook(PluginsLoadHook hook) {
    PluginsHook() = std::move(hook);
}

bool RunPluginsLoadHook(const wxString& projectPath) {
    return !PluginsHook() || PluginsHook()(projectPath);
}
