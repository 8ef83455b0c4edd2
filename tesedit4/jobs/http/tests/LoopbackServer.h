#pragma once

// The loopback HTTP service of loopback_server.py for one test: started on a
// free port of 127.0.0.1, ended when the object goes (its standard input
// closes and it is killed).

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class LoopbackServer {
public:
    // root: the folder whose "json.txt" and files the download service serves.
    explicit LoopbackServer(const std::string& root = "") {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            const std::string script =
                std::string(TES_SOURCE_DIR) + "/tesedit4/jobs/http/tests/loopback_server.py";
            if (root.empty())
                execlp("python3", "python3", script.c_str(), nullptr);
            else
                execlp("python3", "python3", script.c_str(), "--root", root.c_str(), nullptr);
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        input = in[1];
        FILE* reply = fdopen(out[0], "r");
        if (reply == nullptr || std::fscanf(reply, "%d", &port) != 1) port = 0;
        if (reply != nullptr) std::fclose(reply);
    }
    ~LoopbackServer() {
        if (input >= 0) close(input);
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool IsReady() const { return port > 0; }
    int Port() const { return port; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port); }
    std::string Url(const std::string& path) const { return "http://" + Host() + path; }

private:
    pid_t pid = -1;
    int input = -1;
    int port = 0;
};
