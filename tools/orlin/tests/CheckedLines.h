#pragma once

// What the tool's tests compare: a script file's text, and a check's
// messages as "LINE: text" lines.

#include "OrlinCheck.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string ReadScriptFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> MessageLines(const std::vector<OrlinCheckMessage>& messages) {
    std::vector<std::string> lines;
    for (const OrlinCheckMessage& message : messages)
        lines.push_back(std::to_string(message.line) + ": " + message.text);
    return lines;
}
