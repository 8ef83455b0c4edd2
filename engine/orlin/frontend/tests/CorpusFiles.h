#pragma once

// The corpus of scripts under tests/corpus: good/ parse cleanly, bad/ fail
// where their first line says. A file's first lines may name its start rule
// ("// start: blockEof"); the default is compileUnit.

#include "OrlinTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace orlin_corpus {

namespace fs = std::filesystem;

inline fs::path CorpusDir(const char* kind) {
    return fs::path(TES_SOURCE_DIR) / "engine/orlin/frontend/tests/corpus" / kind;
}

inline std::vector<fs::path> Files(const char* kind) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(CorpusDir(kind)))
        if (entry.path().extension() == ".orl") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value after "// <key>: " in the text's first lines, or "".
inline std::string Header(const std::string& text, const std::string& key) {
    const std::string marker = "// " + key + ": ";
    const size_t at = text.find(marker);
    if (at == std::string::npos || at > 80) return "";
    const size_t from = at + marker.size();
    return text.substr(from, text.find('\n', from) - from);
}

inline const std::map<std::string, orlin_test::StartRule>& StartRules() {
    static const std::map<std::string, orlin_test::StartRule> rules = {
        {"", orlin_test::CompileUnitRule()},
        {"blockEof", orlin_test::BlockEofRule()},
        {"exp", orlin_test::ExpRule()},
        {"typeList", [](OrlinParser& p) { return p.typeList(); }},
        {"types", [](OrlinParser& p) { return p.types(); }},
        {"typeEof", [](OrlinParser& p) { return p.typeEof(); }},
    };
    return rules;
}

} // namespace orlin_corpus
