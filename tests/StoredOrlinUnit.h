#pragma once

// The stored unit of an Orlin script, as a block container's code holds
// it, made by the script tool ("tes_orlin store", TES_ORLIN): for a test
// that gives a copy of a game a script of its own.

#include <cstdio>
#include <fstream>
#include <string>

// Empty when the tool refused the script.
inline std::string StoredOrlinUnit(const std::string& folder, const std::string& source) {
    const std::string file = folder + "/stored.or";
    std::ofstream(file) << source;
    std::string unit;
    if (FILE* pipe = popen(("'" + std::string(TES_ORLIN) + "' store '" + file + "' 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            unit.append(buffer, n);
        pclose(pipe);
    }
    while (!unit.empty() && (unit.back() == '\n' || unit.back() == '\r'))
        unit.pop_back();
    return unit;
}
