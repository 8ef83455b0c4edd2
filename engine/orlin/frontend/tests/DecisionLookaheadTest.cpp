// A prediction answered from its first token gives the runtime's own
// alternative, over every script the project keeps, with and without the
// full context, and over the same scripts cut short or missing a
// character; and parses that start on emptied tables, where those answers
// and the starts for new precedences are taken, build the runtime's trees.

#include "orlin/frontend/DecisionLookahead.h"
#include "orlin/frontend/PredictionCache.h"

#include "CorpusFiles.h"
#include "OrlinTestSupport.h"
#include "platform/tests/LogCapture.h"

#include "CommonTokenStream.h"
#include "atn/ParserATNSimulator.h"
#include "atn/PredictionMode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace orlin_corpus;

struct Script {
    std::string name;
    std::string text;
    orlin_test::StartRule rule;
};

void AddFolder(std::vector<Script>& scripts, const fs::path& folder, const char* extension) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string text = ReadFile(file);
        scripts.push_back({file.filename().string(), text, StartRules().at(Header(text, "start"))});
    }
}

// The parser's corpus, the checker's, the built-in library and the demo's
// scripts.
const std::vector<Script>& Scripts() {
    static const std::vector<Script> scripts = [] {
        std::vector<Script> made;
        const fs::path root(TES_SOURCE_DIR);
        AddFolder(made, CorpusDir("good"), ".orl");
        AddFolder(made, CorpusDir("bad"), ".orl");
        AddFolder(made, root / "tests/corpus/checked", ".orl");
        AddFolder(made, root / "engine/orlin/library", ".or");
        AddFolder(made, root / "data/demo/scripts", ".or");
        return made;
    }();
    return scripts;
}

// Each script, then cut at seven places and with one character gone at
// seven others: texts whose predictions meet errors.
std::vector<Script> ScriptsAndDamage() {
    std::vector<Script> all;
    for (const Script& script : Scripts()) {
        all.push_back(script);
        const size_t size = script.text.size();
        for (size_t part = 1; part < 8; ++part) {
            const size_t at = size * part / 8;
            all.push_back(
                {script.name + " cut at " + std::to_string(at), script.text.substr(0, at), script.rule});
            std::string missing = script.text;
            missing.erase(at + (size - at) / 3, 1);
            all.push_back({script.name + " less one at " + std::to_string(at), missing, script.rule});
        }
    }
    return all;
}

// Asks the runtime for each prediction, and the first token beside it.
class ComparingSimulator : public antlr4::atn::ParserATNSimulator {
public:
    ComparingSimulator(antlr4::Parser& parser, antlr4::atn::ParserATNSimulator& replaced,
                       const DecisionLookahead& lookahead_)
        : antlr4::atn::ParserATNSimulator(&parser, parser.getATN(), replaced.decisionToDFA,
                                          replaced.getSharedContextCache()),
          lookahead(lookahead_) {}

    size_t adaptivePredict(antlr4::TokenStream* input, size_t decision,
                           antlr4::ParserRuleContext* outerContext) override {
        const size_t token = input->LA(1);
        const size_t answer = lookahead.Decide(decision, token);
        answered += answer != 0 ? 1 : 0;
        const std::string where = "decision " + std::to_string(decision) + " at token " +
                                  std::to_string(input->index()) + " (type " + std::to_string(token) + ")";
        try {
            const size_t alternative = ParserATNSimulator::adaptivePredict(input, decision, outerContext);
            if (answer != 0 && answer != alternative)
                differences.push_back(where + ": " + std::to_string(answer) + " for " +
                                      std::to_string(alternative));
            return alternative;
        } catch (...) {
            if (answer != 0) differences.push_back(where + ": " + std::to_string(answer) + " for none");
            throw;
        }
    }

    const DecisionLookahead& lookahead;
    std::vector<std::string> differences;
    size_t answered = 0;
};

struct Compared {
    std::vector<std::string> differences;
    size_t answered = 0;
};

// The runtime's own lexer and parser over the text, silent.
struct PlainParser {
    explicit PlainParser(const std::string& text)
        : input(text), lexer(&input), tokens(&lexer), parser(&tokens) {
        lexer.removeErrorListeners();
        parser.removeErrorListeners();
    }
    OrlinInputStream input;
    OrlinLexer lexer;
    antlr4::CommonTokenStream tokens;
    OrlinParser parser;
};

Compared PredictPlainly(const Script& script, antlr4::atn::PredictionMode mode) {
    PlainParser plain(script.text);
    static const DecisionLookahead lookahead(plain.parser.getATN());
    auto* simulator = new ComparingSimulator(
        plain.parser, *plain.parser.getInterpreter<antlr4::atn::ParserATNSimulator>(), lookahead);
    plain.parser.setInterpreter(simulator);
    simulator->setPredictionMode(mode);
    script.rule(plain.parser);
    return {simulator->differences, simulator->answered};
}

std::string PlainTree(const Script& script) {
    PlainParser plain(script.text);
    return script.rule(plain.parser)->toStringTree(&plain.parser);
}

} // namespace

TEST(DecisionLookahead, AnswersWhatTheRuntimePredicts) {
    size_t answered = 0;
    for (const Script& script : ScriptsAndDamage()) {
        for (const antlr4::atn::PredictionMode mode :
             {antlr4::atn::PredictionMode::SLL, antlr4::atn::PredictionMode::LL}) {
            const Compared compared = PredictPlainly(script, mode);
            EXPECT_TRUE(compared.differences.empty())
                << script.name << (mode == antlr4::atn::PredictionMode::SLL ? " (SLL): " : " (LL): ")
                << compared.differences.front();
            answered += compared.answered;
        }
    }
    // Most predictions of a script are decided by their first token.
    EXPECT_GT(answered, 1000u);
}

TEST(DecisionLookahead, LeavesToTheRuntimeWhatTheFirstTokenCannotTell) {
    PlainParser plain("");
    const DecisionLookahead lookahead(plain.parser.getATN());
    const size_t decisions = plain.parser.getATN().decisionToState.size();
    // EOF, a type past the grammar's and a decision it does not have.
    for (size_t decision = 0; decision < decisions; ++decision) {
        EXPECT_EQ(lookahead.Decide(decision, antlr4::Token::EOF), 0u) << decision;
        EXPECT_EQ(lookahead.Decide(decision, DecisionLookahead::kSlots), 0u) << decision;
    }
    EXPECT_EQ(lookahead.Decide(decisions, OrlinLexer::NAME), 0u);
}

TEST(DecisionLookahead, ParsesOnEmptiedTablesBuildTheRuntimesTrees) {
    LogCapture log;
    for (const Script& script : Scripts()) {
        if (!orlin_test::Parses(script.text, script.rule)) continue;
        CompileContext context;
        OrlinParse parse(script.text, context);
        ClearPredictionsOver(*parse.Parser().getInterpreter<antlr4::atn::ParserATNSimulator>(), 0);
        antlr4::ParserRuleContext* tree = parse.Run(script.rule);
        ASSERT_NE(tree, nullptr) << script.name;
        EXPECT_EQ(tree->toStringTree(&parse.Parser()), PlainTree(script)) << script.name;
        EXPECT_TRUE(context.errors.empty()) << script.name;
    }
}
