/*
 * Keeps one build callback for the whole process and hands each request to it; while that callback
 * is empty, a request ends in done(false) before the call returns.
 */
#include "application/CommandLineBuild.h"

#include "application/EditorCommandLine.h"
#include "platform/Log.h"

namespace {

// A function-local static is made on first use, so a starter can be registered even while other
// globals are still being initialised.
CommandLineBuildStarter& CommandLineStarter() {
    static CommandLineBuildStarter starter;
    return starter;
}

} // namespace

void SetCommandLineBuildStarter(CommandLineBuildStarter starter) {
    CommandLineStarter() = std::move(starter);
}

void StartCommandLineBuild(int32_t platform, const wxString& target, std::function<void(bool)> done) {
    if (CommandLineStarter()) {
        CommandLineStarter()(platform, target, std::move(done));
        return;
    }
    if (GetLogLevel() >= 0)
        Log(0, L"build for %ls: no platform exporter is available",
            wxString::FromCStr(BuildPlatformName(platform)).wc_str());
    done(false);
}
