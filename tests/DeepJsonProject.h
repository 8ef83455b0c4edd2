#pragma once

// A copy of the demo whose one JSON setting is 400,000 '[' deep, as a project
// from elsewhere may hold it: the programs refuse that setting with a log
// line and go on.

#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace deepjson {

inline const std::string kRefused = "JSON nested too deeply";

// The demo copied into the folder "demo" of home, the first value of the
// attribute in its game.ked replaced by the deep text; the project's path.
inline std::string DeepCopy(const ScratchDir& home, const std::string& attribute) {
    const std::string folder = home / "demo";
    std::filesystem::copy(std::string(TES_SOURCE_DIR) + "/data/demo", folder,
                          std::filesystem::copy_options::recursive);
    const std::string project = folder + "/game.ked";
    std::ifstream in(project, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string opening = attribute + "=\"";
    const size_t start = text.find(opening);
    EXPECT_NE(start, std::string::npos) << attribute;
    if (start == std::string::npos) return project;
    const size_t valueStart = start + opening.size();
    text.replace(valueStart, text.find('"', valueStart) - valueStart, std::string(400000, '['));
    std::ofstream(project, std::ios::binary | std::ios::trunc) << text;
    return project;
}

} // namespace deepjson
