#pragma once

// The loopback chat-completions service of tests/translate_server.py for one
// test: its replies, in order, written where it reads them; every request
// it took logged as one JSON line. Ended when the object goes.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/RapidJson.h"
#include "platform/tests/PythonService.h"

struct TranslateReply {
    std::string body;
    int status = 200;
    int delayMs = 0;
};

class TranslateServer {
public:
    TranslateServer(const std::filesystem::path& folder, const std::vector<TranslateReply>& replies)
        : logPath((folder / "requests.log").string()), service(Start(folder, replies, logPath)) {}
    TranslateServer(const TranslateServer&) = delete;
    TranslateServer& operator=(const TranslateServer&) = delete;

    bool IsReady() const { return service->IsReady(); }
    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(service->Port()); }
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

    // The replies written where the script reads them, the old log gone.
    static std::unique_ptr<PythonService> Start(const std::filesystem::path& folder,
                                                const std::vector<TranslateReply>& replies, const std::string& log) {
        std::filesystem::create_directories(folder);
        const std::string repliesPath = (folder / "replies.json").string();
        WriteReplies(repliesPath, replies);
        std::remove(log.c_str());
        return std::make_unique<PythonService>(std::string(TES_SOURCE_DIR) + "/tests/translate_server.py",
                                               std::vector<std::string>{"--replies", repliesPath, "--log", log});
    }

    std::string logPath;
    std::unique_ptr<PythonService> service;
};
