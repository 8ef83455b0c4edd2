#pragma once

// The loopback HTTP service of loopback_server.py for one test: started on a
// free port of 127.0.0.1, ended when the object goes (its standard input
// closes and it is killed).

#include "platform/tests/PythonService.h"

#include <string>
#include <vector>

class LoopbackServer : public PythonService {
public:
    // root: the folder whose "json.txt" and files the download service serves.
    explicit LoopbackServer(const std::string& root = "")
        : PythonService(std::string(TES_SOURCE_DIR) + "/tesedit4/http/tests/loopback_server.py",
                        root.empty() ? std::vector<std::string>{}
                                     : std::vector<std::string>{"--root", root}) {}

    std::string Host() const { return "127.0.0.1:" + std::to_string(Port()); }
    std::string Url(const std::string& path) const { return "http://" + Host() + path; }
};
