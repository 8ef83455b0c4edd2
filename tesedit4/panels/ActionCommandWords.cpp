/*
 * Finds commands by typed words. The text and the names go through the same lower-casing, so the
 * comparison ignores case.
 */
#include "panels/ActionCommandWords.h"

#include "datalayer/EditorTranslation.h"
#include "datalayer/TDefinitionNode.h"
#include "platform/wxString.h"

namespace {

// Whole characters, so a non-ASCII name folds as well as an ASCII one.
std::string Lowered(const std::string& text) {
    wxString wide = wxString::FromStdString(text);
    return wide.MakeLower().ToUtf8();
}

} // namespace

// Every space ends a word, so doubled or trailing spaces give empty words: "Go  to " becomes "go",
// "", "to", "". These do no harm, since an empty word is found in any name.
std::vector<std::string> SplitCommandWords(const std::string& text) {
    std::vector<std::string> words;
    if (text.empty()) return words;
    size_t start = 0;
    for (;;) {
        const size_t space = text.find(' ', start);
        words.push_back(Lowered(text.substr(start, space == std::string::npos ? std::string::npos : space - start)));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return words;
}

bool CommandNameMatches(const std::vector<std::string>& words, const std::string& name) {
    const std::string folded = Lowered(name);
    // The words may match in any order and inside longer words: "or do" matches "Open door".
    for (const std::string& word : words)
        if (folded.find(word) == std::string::npos) return false;
    return true;
}

std::vector<TCommandCandidate> FindCommandCandidates(const std::string& text) {
    std::vector<TCommandCandidate> found;
    TDefinitionNode* table = FindDefinitionNode("ActionParts", ActionPartNodes(), false);
    // Without the table there are no candidates.
    if (table == nullptr) return found;
    const std::vector<std::string> words = SplitCommandWords(text);
    for (TDefinitionNode& definition : table->children) {
        std::string name = tr(definition.name.c_str());
        if (!CommandNameMatches(words, name)) continue;
        found.push_back({definition.GetInt("id", 0), std::move(name)});
    }
    return found;
}
