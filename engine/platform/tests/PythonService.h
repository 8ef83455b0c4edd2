#pragma once

// A loopback service of the tests, written in Python: the script is started
// with its arguments, prints the port it listens on as its first line, and
// ends when its standard input closes or the object goes (it is killed).

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class PythonService {
public:
    PythonService(const std::string& script, const std::vector<std::string>& arguments) {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            std::vector<char*> argv{const_cast<char*>("python3"), const_cast<char*>(script.c_str())};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execvp("python3", argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        input = in[1];
        FILE* reply = fdopen(out[0], "r");
        if (reply == nullptr || std::fscanf(reply, "%d", &port) != 1) port = 0;
        if (reply != nullptr) std::fclose(reply);
    }
    ~PythonService() {
        if (input >= 0) close(input);
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    PythonService(const PythonService&) = delete;
    PythonService& operator=(const PythonService&) = delete;

    bool IsReady() const { return port > 0; }
    int Port() const { return port; }

private:
    pid_t pid = -1;
    int input = -1;
    int port = 0;
};
