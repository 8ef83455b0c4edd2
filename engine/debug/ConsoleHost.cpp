/*
 * Holds one unowned host pointer; without one, callers share a single default instance.
 */
#include "debug/ConsoleHost.h"

namespace {

TConsoleHost* registered = nullptr;

} // namespace

TConsoleHost& ConsoleHost() {
    static TConsoleHost defaults;
    return registered != nullptr ? *registered : defaults;
}

void SetConsoleHost(TConsoleHost* host) {
    registered = host;
}
