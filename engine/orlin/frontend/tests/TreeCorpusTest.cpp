// The corpus through the tree creator: every good script's tree, dumped
// field by field, matches its stored dump (trees/<name>.tree); every bad
// script still gives a tree, as the editor's language services build it, and
// neither crashes nor leaks. TES_UPDATE_TREE_DUMPS=1 rewrites the stored
// dumps, to be read through before they are committed. The dumps live apart
// from the scripts because the script folders are the parse harness's seeds,
// where a dump was fuzzed as a long script of errors.

#include "CorpusFiles.h"
#include "TreeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace orlin_corpus;
using namespace tree_test;

namespace {

fs::path TreeDumpDir() { return fs::path(TES_SOURCE_DIR) / "engine/orlin/frontend/tests/trees"; }

std::string DumpResult(antlrcpp::Any& result) {
    if (result.is<CompileResult>()) return Dump(result.as<CompileResult>());
    if (result.is<NodePtr>()) return DumpNode(result.as<NodePtr>().get());
    if (result.is<bpType>()) return DumpType(result.as<bpType>());
    if (result.is<std::vector<bpType>>()) {
        std::string text;
        for (const bpType& type : result.as<std::vector<bpType>>()) text += DumpType(type);
        return text;
    }
    return "no tree\n";
}

} // namespace

TEST(TreeCorpus, GoodScriptsBuildTheStoredTrees) {
    const bool update = std::getenv("TES_UPDATE_TREE_DUMPS") != nullptr;
    const std::vector<fs::path> files = Files("good");
    ASSERT_FALSE(files.empty());
    for (const fs::path& path : files) {
        const std::string text = ReadFile(path);
        antlrcpp::Any result = Build(text, StartRules().at(Header(text, "start")));
        const std::string dump = DumpResult(result);
        const fs::path stored = TreeDumpDir() / path.filename().replace_extension(".tree");
        if (update) {
            std::ofstream(stored, std::ios::binary) << dump;
            continue;
        }
        EXPECT_EQ(dump, ReadFile(stored)) << path;
    }
}

TEST(TreeCorpus, BadScriptsBuildTreesDespiteTheirErrors) {
    const std::vector<fs::path> files = Files("bad");
    ASSERT_FALSE(files.empty());
    for (const fs::path& path : files) {
        const std::string text = ReadFile(path);
        CompileContext context;
        std::optional<CompileResult> unit =
            BuildSyntaxTree(text, OrlinUnitRule::CompileUnit, context, OnSyntaxErrors::BuildTree);
        EXPECT_TRUE(unit.has_value()) << path;
        EXPECT_FALSE(context.errors.empty()) << path;
        for (const CompileErrorRecord& error : context.errors) EXPECT_EQ(error.level, 0) << path;
    }
}
