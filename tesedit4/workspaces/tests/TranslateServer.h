#pragma once

// The loopback chat-completions service of tests/translate_server.py for one
// test: its replies, in order, written where it reads them; every request
// it took logged as one JSON line. Ended when the object goes.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/RapidJson.h"

struct TranslateReply {
    std::string body;
    int status = 200;
    int delayMs = 0;
};

class TranslateServer {
public:
    TranslateServer(const std::filesystem::path& folder, const std::vector<TranslateReply>& replies)
        : logPath((folder / "requests.log").string()) {
        std::filesystem::create_directories(folder);
        const std::string repliesPath = (folder / "replies.json").string();
        WriteReplies(repliesPath, replies);
        std::remove(logPath.c_str());
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            const std::string script = std::string(TES_SOURCE_DIR) + "/tests/translate_server.py";
            execlp("python3", "python3", script.c_str(), "--replies", repliesPath.c_str(), "--log",
                   logPath.c_str(), nullptr);
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        input = in[1];
        FILE* reply = fdopen(out[0], "r");
        if (reply == nullptr || std::fscanf(reply, "%d", &port) != 1) port = 0;
        if (reply != nullptr) std::fclose(reply);
    }
    ~TranslateServer() {
        if (input >= 0) close(input);
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    TranslateServer(const TranslateServer&) = delete;
    TranslateServer& operator=(const TranslateServer&) = delete;

    bool IsReady() const { return port > 0; }
    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port); }
    // The requests taken so far, oldest first, each a JSON object text.
    std::vector<std::string> Requests() const {
        std::vector<std::string> lines;
        std::ifstream log(logPath);
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }

private:
    static void WriteReplies(const std::string& path, const std::vector<TranslateReply>& replies) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writer.StartArray();
        for (const TranslateReply& reply : replies) {
            writer.StartObject();
            writer.Key("body");
            writer.String(reply.body.c_str(), rapidjson::SizeType(reply.body.size()));
            writer.Key("status");
            writer.Int(reply.status);
            writer.Key("delay_ms");
            writer.Int(reply.delayMs);
            writer.EndObject();
        }
        writer.EndArray();
        std::ofstream(path) << buffer.GetString();
    }

    std::string logPath;
    pid_t pid = -1;
    int input = -1;
    int port = 0;
};
