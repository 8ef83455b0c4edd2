#pragma once

// The scripts the prediction tests run: every script the project keeps (the
// parser's corpus, good and bad, the checker's, the built-in library and the
// demo's), each also cut short and missing a character, so that predictions
// meet errors; the runtime's own lexer and parser over a text; and a parse
// by the runtime that compares each of its predictions with an answer.

#include "CorpusFiles.h"

#include "CommonTokenStream.h"
#include "atn/ParserATNSimulator.h"
#include "atn/PredictionMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orlin_corpus {

struct Script {
    std::string name;
    std::string text;
    orlin_test::StartRule rule;
};

inline void AddFolder(std::vector<Script>& scripts, const fs::path& folder, const char* extension) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string text = ReadFile(file);
        scripts.push_back({file.filename().string(), text, StartRules().at(Header(text, "start"))});
    }
}

// The built-in library's units and the demo's scripts: real scripts, which
// the script tool's prepared predictions are learnt from.
inline const std::vector<Script>& LibraryAndDemoScripts() {
    static const std::vector<Script> scripts = [] {
        std::vector<Script> made;
        const fs::path root(TES_SOURCE_DIR);
        AddFolder(made, root / "engine/orlin/library", ".or");
        AddFolder(made, root / "data/demo/scripts", ".or");
        return made;
    }();
    return scripts;
}

inline const std::vector<Script>& Scripts() {
    static const std::vector<Script> scripts = [] {
        std::vector<Script> made;
        AddFolder(made, CorpusDir("good"), ".orl");
        AddFolder(made, CorpusDir("bad"), ".orl");
        AddFolder(made, fs::path(TES_SOURCE_DIR) / "tests/corpus/checked", ".orl");
        const std::vector<Script>& real = LibraryAndDemoScripts();
        made.insert(made.end(), real.begin(), real.end());
        return made;
    }();
    return scripts;
}

// Each script, then cut at seven places and with one character gone at
// seven others.
inline std::vector<Script> ScriptsAndDamage() {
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

// An answer to a prediction from the decision, the input at its first
// token (to be left there), the parser's precedence and whether the mode
// is SLL; 0 for none.
using Answer = std::function<size_t(size_t decision, antlr4::TokenStream& input, int precedence, bool sll)>;

// Asks the runtime for each prediction, and the answer under test beside it.
class ComparingSimulator : public antlr4::atn::ParserATNSimulator {
public:
    ComparingSimulator(antlr4::Parser& parser, antlr4::atn::ParserATNSimulator& replaced, Answer answer_)
        : antlr4::atn::ParserATNSimulator(&parser, parser.getATN(), replaced.decisionToDFA,
                                          replaced.getSharedContextCache()),
          answer(std::move(answer_)) {}

    size_t adaptivePredict(antlr4::TokenStream* input, size_t decision,
                           antlr4::ParserRuleContext* outerContext) override {
        const size_t token = input->LA(1);
        const size_t given = answer(decision, *input, parser->getPrecedence(),
                                    getPredictionMode() == antlr4::atn::PredictionMode::SLL);
        answered += given != 0 ? 1 : 0;
        const std::string where = "decision " + std::to_string(decision) + " at token " +
                                  std::to_string(input->index()) + " (type " + std::to_string(token) + ")";
        try {
            const size_t alternative = ParserATNSimulator::adaptivePredict(input, decision, outerContext);
            if (given != 0 && given != alternative)
                differences.push_back(where + ": " + std::to_string(given) + " for " +
                                      std::to_string(alternative));
            return alternative;
        } catch (...) {
            if (given != 0) differences.push_back(where + ": " + std::to_string(given) + " for none");
            throw;
        }
    }

    Answer answer;
    std::vector<std::string> differences;
    size_t answered = 0;
};

struct Compared {
    std::vector<std::string> differences;
    size_t answered = 0;
};

// The script parsed by the runtime's own parser in the mode, with the
// answers compared beside its predictions.
inline Compared PredictAlongside(const Script& script, antlr4::atn::PredictionMode mode, Answer answer) {
    PlainParser plain(script.text);
    auto* simulator = new ComparingSimulator(
        plain.parser, *plain.parser.getInterpreter<antlr4::atn::ParserATNSimulator>(), std::move(answer));
    plain.parser.setInterpreter(simulator);
    simulator->setPredictionMode(mode);
    script.rule(plain.parser);
    return {simulator->differences, simulator->answered};
}

// Each script and its damage parsed in SLL and in LL mode with the answers
// compared: a script whose answers differ fails the test, with the first
// difference. Gives the count of answers given.
inline size_t ExpectTheRuntimesAnswers(const Answer& answer) {
    size_t answered = 0;
    for (const Script& script : ScriptsAndDamage()) {
        for (const antlr4::atn::PredictionMode mode :
             {antlr4::atn::PredictionMode::SLL, antlr4::atn::PredictionMode::LL}) {
            const Compared compared = PredictAlongside(script, mode, answer);
            EXPECT_TRUE(compared.differences.empty())
                << script.name << (mode == antlr4::atn::PredictionMode::SLL ? " (SLL): " : " (LL): ")
                << compared.differences.front();
            answered += compared.answered;
        }
    }
    return answered;
}

inline std::string PlainTree(const Script& script) {
    PlainParser plain(script.text);
    return script.rule(plain.parser)->toStringTree(&plain.parser);
}

} // namespace orlin_corpus
