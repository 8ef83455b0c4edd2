#include "platform/Process.h"

#include "platform/Log.h"
#include "platform/wxString.h"

#include <SDL.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr size_t kCaptureLimit = 4096;

// Keeps the C view of an argument list alive while the child starts.
class ArgumentVector {
public:
    explicit ArgumentVector(const std::vector<std::string>& args) : strings_(args) {
        for (std::string& arg : strings_)
            pointers_.push_back(arg.data());
        pointers_.push_back(nullptr);
    }
    char* const* Get() const { return pointers_.data(); }
    const char* Program() const { return pointers_[0]; }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

// Both ends close on exec: a child started by another thread at the same time
// must not keep our pipes open, and the exec of our own child closes the
// error pipe, which is how the parent learns that the exec succeeded.
bool MakePipe(int fds[2]) {
    return pipe2(fds, O_CLOEXEC) == 0;
}

void CloseFd(int fd) {
    if (fd >= 0) close(fd);
}

// Runs in the forked child: only calls that are safe after fork. A null
// environment keeps the parent's.
[[noreturn]] void ExecOrReport(const ArgumentVector& argv, int errorFd, char* const* environment = nullptr) {
    if (environment != nullptr)
        execvpe(argv.Program(), argv.Get(), environment);
    else
        execvp(argv.Program(), argv.Get());
    int error = errno;
    ssize_t written = write(errorFd, &error, sizeof error);
    (void)written;
    _exit(127);
}

// The errno of a failed exec, or 0 when the error pipe closed without a word
// (the program image replaced the child).
int ReadExecError(int fd) {
    int error = 0;
    ssize_t n;
    do {
        n = read(fd, &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// The child's exit status, -1 when a signal ended it.
int WaitForChild(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void LogStartFailure(const std::string& program, int error) {
    if (GetLogLevel() < 0) return;
    wxString name = wxString::FromStdString(program);
    wxString reason = wxString::FromCStr(strerror(error));
    Log(0, L"Could not start program %s [%s]", name.wc_str(), reason.wc_str());
}

void ReadCapped(int fd, std::string& kept) {
    char buffer[8192];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return; // a read error counts as the end of the output
        size_t room = kCaptureLimit - kept.size();
        kept.append(buffer, std::min(room, static_cast<size_t>(n)));
    }
}

std::vector<std::string> SplitWide(const wxString& command) {
    return SplitCommandArguments(wxString::ToUtf8(command));
}

} // namespace

std::vector<std::string> SplitCommandArguments(const std::string& command) {
    std::vector<std::string> args(1);
    bool quoted = false;
    for (char c : command) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ' ' && !quoted) {
            args.emplace_back();
        } else {
            args.back().push_back(c);
        }
    }
    return args;
}

int RunProcessArgs(const std::vector<std::string>& args, int* startedPid) {
    if (startedPid != nullptr) *startedPid = 0;
    if (args.empty()) return -1;
    ArgumentVector argv(args);
    int errorPipe[2];
    if (!MakePipe(errorPipe)) return -1;
    int pidPipe[2] = {-1, -1};
    if (startedPid != nullptr && !MakePipe(pidPipe)) pidPipe[0] = pidPipe[1] = -1;
    // The child starts a grandchild and ends at once; we reap the child here
    // and the grandchild, orphaned, is reaped by the system. So a started
    // program never stays behind as a zombie although nobody waits for it.
    pid_t child = fork();
    if (child == 0) {
        close(errorPipe[0]);
        CloseFd(pidPipe[0]);
        pid_t grandchild = fork();
        if (grandchild == 0) ExecOrReport(argv, errorPipe[1]);
        if (grandchild < 0) {
            int error = errno;
            ssize_t written = write(errorPipe[1], &error, sizeof error);
            (void)written;
        } else if (pidPipe[1] >= 0) {
            ssize_t written = write(pidPipe[1], &grandchild, sizeof grandchild);
            (void)written;
        }
        _exit(0);
    }
    close(errorPipe[1]);
    CloseFd(pidPipe[1]);
    int error = child < 0 ? errno : 0;
    if (child > 0) {
        WaitForChild(child);
        error = ReadExecError(errorPipe[0]);
        pid_t grandchild = 0;
        if (error == 0 && pidPipe[0] >= 0 && read(pidPipe[0], &grandchild, sizeof grandchild) == sizeof grandchild)
            *startedPid = int(grandchild);
    }
    close(errorPipe[0]);
    CloseFd(pidPipe[0]);
    if (error == 0) return 0;
    LogStartFailure(args[0], error);
    return -1;
}

bool ProcessIsRunning(int pid) {
    if (pid <= 0) return false;
    // The state follows the command name in parentheses, which may hold
    // blanks and parentheses itself: after the last ')'.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return false;
    const char state = line[close + 2];
    return state != 'Z' && state != 'X';
}

namespace {

// The extra "NAME=value" texts, then the parent's environment: a name in
// both is found first among the extras.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> entries = extra;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) entries.emplace_back(*e);
    return entries;
}

} // namespace

int RunProcessCaptureArgs(const std::vector<std::string>& args, std::string& output, int* exitStatus) {
    return RunProcessCaptureArgsWithEnvironment(args, {}, output, exitStatus);
}

int RunProcessCaptureArgsWithEnvironment(const std::vector<std::string>& args,
                                         const std::vector<std::string>& environment, std::string& output,
                                         int* exitStatus) {
    if (args.empty()) return -1;
    ArgumentVector argv(args);
    // Made before the fork: the child of a threaded process may not allocate.
    const ArgumentVector envp(environment.empty() ? std::vector<std::string>() : EnvironmentWith(environment));
    char* const* childEnvironment = environment.empty() ? nullptr : envp.Get();
    int outputPipe[2] = {-1, -1};
    int errorPipe[2] = {-1, -1};
    if (!MakePipe(outputPipe) || !MakePipe(errorPipe)) {
        CloseFd(outputPipe[0]);
        CloseFd(outputPipe[1]);
        return -1;
    }
    pid_t child = fork();
    if (child == 0) {
        dup2(outputPipe[1], STDOUT_FILENO);
        dup2(outputPipe[1], STDERR_FILENO);
        ExecOrReport(argv, errorPipe[1], childEnvironment);
    }
    close(outputPipe[1]);
    close(errorPipe[1]);
    int error = child < 0 ? errno : 0;
    std::string kept;
    int status = -1;
    if (child > 0) {
        error = ReadExecError(errorPipe[0]);
        ReadCapped(outputPipe[0], kept);
        status = WaitForChild(child);
    }
    close(outputPipe[0]);
    close(errorPipe[0]);
    if (error != 0) {
        LogStartFailure(args[0], error);
        return -1;
    }
    output = std::move(kept);
    if (exitStatus != nullptr) *exitStatus = status;
    return 0;
}

int RunProcess(const wxString& command) {
    return RunProcessArgs(SplitWide(command));
}

int RunProcessCapture(const wxString& command, std::string& output) {
    return RunProcessCaptureArgs(SplitWide(command), output);
}

bool OpenWithDefaultApplication(const wxString& text) {
    const char* path = SDL_getenv("PATH");
    if (path == nullptr) return false;
    std::string dirs = path;
    size_t start = 0;
    for (;;) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string candidate = dir;
        if (candidate.empty() || candidate.back() != '/') candidate += '/';
        candidate += "xdg-open";
        if (access(candidate.c_str(), X_OK) == 0)
            return RunProcessArgs({candidate, wxString::ToUtf8(text)}) == 0;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}
