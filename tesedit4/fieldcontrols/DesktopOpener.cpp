/*
 * Starts xdg-open for a path without waiting for it; true means that the process was started, not
 * that anything opened.
 */
#include "fieldcontrols/DesktopOpener.h"

#include "platform/Log.h"
#include "platform/wxString.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

extern char** environ;

bool OpenWithDesktop(const std::string& path) {
    char program[] = "xdg-open";
    // argv needs writable characters, hence the copy.
    std::string argument = path;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
    if (error != 0) {
        if (GetLogLevel() >= 0) {
            const wxString shown = wxString::FromUtf8(path.data(), path.size());
            Log(0, L"xdg-open could not be started for %ls: %ls", shown.wc_str(),
                wxString::FromCStr(strerror(error)).wc_str());
        }
        return false;
    }
    // Waiting on a detached thread reaps the child, so no zombie stays behind and the caller is
    // not blocked.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}
