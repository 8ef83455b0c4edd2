/*
 * Holds two callbacks that start-up code sets and project loading runs; setting one replaces the
 * one before.
 */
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
    // Calling an empty std::function would throw, hence the test.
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

std::optional<std::string> RunPluginsLoadHook(const wxString& projectPath) {
    if (!PluginsHook()) return std::nullopt;
    return PluginsHook()(projectPath);
}
