/*
 * Keeps one function pointer per hook in a single shared struct; a setter replaces the earlier
 * pointer, and a null console or key hook leaves the event unclaimed (false).
 */
#include "window/DebuggerHooks.h"

namespace {

struct Hooks {
    DebugPassHook pass = nullptr;
    RemoteConsoleHook console = nullptr;
    DebuggerKeyHook key = nullptr;
};

Hooks& TheHooks() {
    // Built on first use, so a setter called during static initialisation works.
    static Hooks hooks;
    return hooks;
}

} // namespace

void SetDebugPassHook(DebugPassHook hook) { TheHooks().pass = hook; }
void SetRemoteConsoleHook(RemoteConsoleHook hook) { TheHooks().console = hook; }
void SetDebuggerKeyHook(DebuggerKeyHook hook) { TheHooks().key = hook; }

void RunDebugPassHook() {
    if (TheHooks().pass != nullptr) TheHooks().pass();
}

bool RunRemoteConsoleHook(const SDL_Event& event) {
    return TheHooks().console != nullptr && TheHooks().console(event);
}

bool RunDebuggerKeyHook(Event& event) { return TheHooks().key != nullptr && TheHooks().key(event); }
