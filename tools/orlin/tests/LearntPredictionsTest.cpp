// The prediction tables the build learnt for the script tool, installed as
// the tool installs them: each script stores to the unit and gives the
// messages it gives on emptied tables without them, among the scripts the
// checker's corpus (shapes the tables never met, errors of every kind), a
// syntax error and nested generics.

#include "CheckedLines.h"
#include "orlin/library/LearntPredictions.h"
#include "OrlinStore.h"

#include "orlin/frontend/OrlinParse.h"
#include "orlin/frontend/PreparedPredictions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace learnt_predictions_test {

// Every parse starts on emptied tables while it lives.
class EmptiedTables {
public:
    EmptiedTables() { SetOrlinPredictionLimit(0); }
    ~EmptiedTables() {
        UsePreparedOrlinPredictions(nullptr);
        SetOrlinPredictionLimit(kMaxOrlinPredictionStates);
    }
    EmptiedTables(const EmptiedTables&) = delete;
    EmptiedTables& operator=(const EmptiedTables&) = delete;
};

TEST(LearntPredictions, ScriptsStoreAndCheckAsOnEmptiedTables) {
    std::vector<std::pair<std::string, std::string>> scripts;
    const std::filesystem::path root(TES_SOURCE_DIR);
    for (const char* folder : {"data/demo/scripts", "tests/corpus/checked"})
        for (const auto& entry : std::filesystem::directory_iterator(root / folder))
            scripts.emplace_back(entry.path().filename().string(), ReadScriptFile(entry.path()));
    scripts.emplace_back("a syntax error", "class Broken { void Run() { int x = ; } }");
    scripts.emplace_back(
        "nested generics",
        "class Nest { Map<string, List<Map<int, string[]>>> deep;\n"
        "    List<List<int>> Grid(int n) { var g = new List<List<int>>(); bool b = n < 2 && n > 0;\n"
        "        return g; } }");
    const EmptiedTables emptied;
    for (const auto& [name, text] : scripts) {
        UsePreparedOrlinPredictions(nullptr);
        const OrlinStoredText plain = StoreOrlinText(text);
        UseLearntPredictions();
        const OrlinStoredText prepared = StoreOrlinText(text);
        EXPECT_EQ(prepared.text, plain.text) << name;
        EXPECT_EQ(prepared.error, plain.error) << name;
        EXPECT_EQ(MessageLines(prepared.messages), MessageLines(plain.messages)) << name;
    }
    EXPECT_GT(scripts.size(), 40u);
}

} // namespace learnt_predictions_test
