// The corpus: scripts that use every rule, every labelled alternative and
// every assignment operator of the grammar must parse cleanly, and each
// file of bad/ must fail first where its first line says. A file's first
// lines may name its start rule ("// start: blockEof"); the default is
// compileUnit.

#include "CorpusFiles.h"
#include "OrlinTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <typeindex>

namespace {

using namespace orlin_corpus;

// The 49 classes of labelled alternatives.
const std::map<std::type_index, std::string>& Labels() {
    using P = OrlinParser;
// Builds one entry from one name: the name is pasted into the context class P::nameContext and
// also turned into the string, so LABEL(EInt) gives {typeid(P::EIntContext), "EInt"}. A label that
// the grammar no longer has fails to compile here.
#define LABEL(name) {std::type_index(typeid(P::name##Context)), #name}
    static const std::map<std::type_index, std::string> labels = {
        LABEL(Return), LABEL(Vardef), LABEL(Outerfunctioncall), LABEL(Break), LABEL(Continue), LABEL(Dowhile),
        LABEL(While), LABEL(If), LABEL(Foreach), LABEL(For), LABEL(Switch),
        LABEL(ENull), LABEL(EFalse), LABEL(ETrue), LABEL(EInt), LABEL(EDouble), LABEL(EFuncDef), LABEL(ENew),
        LABEL(EFuncCall), LABEL(ERefFuncCall), LABEL(EUnary), LABEL(EUnaryPost), LABEL(EIs), LABEL(EAs),
        LABEL(EMulDiv), LABEL(EAddSub), LABEL(EBitShift), LABEL(EComp), LABEL(EBitAnd), LABEL(EBitXor),
        LABEL(EBitOr), LABEL(EAnd), LABEL(EOr), LABEL(EOptional), LABEL(ETernary), LABEL(ERange),
        LABEL(EOptChain), LABEL(Fcall), LABEL(IndexNameOrVar), LABEL(IndexExp), LABEL(Fvar), LABEL(Fdefault),
        LABEL(Fexp), LABEL(ETable), LABEL(EArray), LABEL(ERegex), LABEL(EInterpolatedString),
        LABEL(EInterpolatedVString), LABEL(EOneChar),
    };
#undef LABEL
    return labels;
}

// What the trees added so far have reached. The sets only grow, so a rule that one file reaches
// stays covered however many files follow, and repeats cost nothing.
struct Coverage {
    std::set<size_t> rules;
    std::set<std::string> labels;
    std::set<std::string> assignments;

    // Walks the tree with a stack of its own instead of recursion, so deep nesting does not use up
    // the call stack. The root must not be null, since its children are read at once.
    void Add(antlr4::tree::ParseTree* root) {
        std::vector<antlr4::tree::ParseTree*> pending{root};
        while (!pending.empty()) {
            antlr4::tree::ParseTree* node = pending.back();
            pending.pop_back();
            pending.insert(pending.end(), node->children.begin(), node->children.end());
            auto* context = dynamic_cast<antlr4::ParserRuleContext*>(node);
            if (context == nullptr) continue;
            rules.insert(context->getRuleIndex());
            // The dereference matters: typeid of *context gives the class of the node itself,
            // while typeid of the pointer would give ParserRuleContext* for each node and match no
            // label. Contexts of rules without labels are not in the table and count by their rule
            // index alone.
            const auto label = Labels().find(std::type_index(typeid(*context)));
            if (label != Labels().end()) labels.insert(label->second);
            if (context->getRuleIndex() == OrlinParser::RuleAssigntoken) assignments.insert(context->getText());
        }
    }
};

// Every context of the tree, depth first.
std::vector<OrlinBaseContext*> ContextsOf(antlr4::tree::ParseTree* root) {
    std::vector<OrlinBaseContext*> contexts;
    std::vector<antlr4::tree::ParseTree*> pending{root};
    while (!pending.empty()) {
        antlr4::tree::ParseTree* node = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), node->children.begin(), node->children.end());
        // Terminal nodes fail the cast and are left out. The last child is popped first, so
        // siblings come out in reverse order of the source.
        if (auto* context = dynamic_cast<OrlinBaseContext*>(node)) contexts.push_back(context);
    }
    return contexts;
}

// The qualified calls name the runtime's accessors explicitly; the unqualified ones use those that
// OrlinBaseContext offers. Both must give the same pointers in the same order.
template <class T> void ExpectRuleContextsAsTheRuntimeFinds(OrlinBaseContext* context) {
    const std::vector<T*> found = context->antlr4::ParserRuleContext::getRuleContexts<T>();
    EXPECT_EQ(context->getRuleContexts<T>(), found) << context->getText();
    // Runs one index past the end on purpose: with two matching children, i takes 0, 1 and 2, and
    // at 2 both accessors must agree on the answer for a child that is not there.
    for (size_t i = 0; i <= found.size(); ++i)
        EXPECT_EQ(context->getRuleContext<T>(i), context->antlr4::ParserRuleContext::getRuleContext<T>(i));
}

void ExpectTokensAsTheRuntimeFinds(OrlinBaseContext* context) {
    // NAME is asked for even where the context has no such child, so a search that finds nothing
    // is compared too.
    std::set<size_t> types{OrlinLexer::NAME};
    for (antlr4::tree::ParseTree* child : context->children)
        if (auto* node = dynamic_cast<antlr4::tree::TerminalNode*>(child)) types.insert(node->getSymbol()->getType());
    for (size_t type : types) {
        const std::vector<antlr4::tree::TerminalNode*> found = context->antlr4::ParserRuleContext::getTokens(type);
        EXPECT_EQ(context->getTokens(type), found) << context->getText();
        for (size_t i = 0; i <= found.size(); ++i)
            EXPECT_EQ(context->getToken(type, i), context->antlr4::ParserRuleContext::getToken(type, i));
    }
}

} // namespace

// The contexts' accessors keep their casts' answers by the child's type:
// over every rule and alternative (more kinds of node than the answers
// hold), they find what the runtime's own accessors find.
TEST(OrlinCorpus, ContextAccessorsFindWhatTheRuntimesFind) {
    for (const fs::path& path : Files("good")) {
        const std::string text = ReadFile(path);
        CompileContext context;
        OrlinParse parse(text, context);
        antlr4::ParserRuleContext* tree = parse.Run(StartRules().at(Header(text, "start")));
        for (OrlinBaseContext* each : ContextsOf(tree)) {
            ExpectTokensAsTheRuntimeFinds(each);
            ExpectRuleContextsAsTheRuntimeFinds<antlr4::ParserRuleContext>(each);
            ExpectRuleContextsAsTheRuntimeFinds<OrlinParser::ExpContext>(each);
            ExpectRuleContextsAsTheRuntimeFinds<OrlinParser::StatContext>(each);
            ExpectRuleContextsAsTheRuntimeFinds<OrlinParser::TypeContext>(each);
        }
    }
}

TEST(OrlinCorpus, GoodScriptsParseCleanlyAndReachEveryRuleLabelAndAssignment) {
    Coverage coverage;
    const std::vector<fs::path> files = Files("good");
    ASSERT_FALSE(files.empty());
    for (const fs::path& path : files) {
        const std::string text = ReadFile(path);
        const std::string start = Header(text, "start");
        // Checked before at() below, which throws for an unknown key, so that a misspelt header
        // fails with the file's path and the rule it named.
        ASSERT_EQ(StartRules().count(start), 1u) << path << ": unknown start rule " << start;
        CompileContext context;
        OrlinParse parse(text, context);
        antlr4::ParserRuleContext* tree = parse.Run(StartRules().at(start));
        EXPECT_FALSE(parse.HasErrors()) << path;
        // A start rule that does not itself demand the end of the input can stop early without an
        // error, so the next token must be EOF as well.
        EXPECT_EQ(parse.Stream().LA(1), antlr4::Token::EOF) << path << ": input left unread";
        coverage.Add(tree);
    }
    CompileContext context;
    // Parses an empty text only to get at the parser's rule names; its tree adds nothing to the
    // coverage.
    OrlinParse names("", context);
    const std::vector<std::string>& ruleNames = names.Parser().getRuleNames();
    for (size_t rule = 0; rule < ruleNames.size(); ++rule)
        EXPECT_TRUE(coverage.rules.count(rule)) << "rule never reached: " << ruleNames[rule];
    for (const auto& [type, label] : Labels())
        EXPECT_TRUE(coverage.labels.count(label)) << "alternative never reached: " << label;
    for (const char* op : {"=", "+=", "-=", "/=", "*=", "%=", "<<=", ">>=", "&=", "|=", "^="})
        EXPECT_TRUE(coverage.assignments.count(op)) << "assignment never reached: " << op;
    // A map drops an entry whose key it already holds, so a label listed twice in place of another
    // shows up here as a smaller size.
    EXPECT_EQ(Labels().size(), 49u);
}

TEST(OrlinCorpus, BadScriptsFailFirstWhereStated) {
    const std::vector<fs::path> files = Files("bad");
    ASSERT_FALSE(files.empty());
    for (const fs::path& path : files) {
        const std::string text = ReadFile(path);
        const std::string stated = Header(text, "error");
        ASSERT_FALSE(stated.empty()) << path;
        CompileContext context;
        OrlinParse parse(text, context);
        // Bad scripts are run from compileUnit whatever their header says; only its "error" entry
        // is read in this test.
        parse.Run(orlin_test::CompileUnitRule());
        EXPECT_TRUE(parse.HasErrors()) << path;
        ASSERT_FALSE(context.errors.empty()) << path;
        const CompileErrorRecord& first = context.errors.front();
        // A negative index would turn into a huge unsigned one in at() below and throw instead of
        // failing with the path.
        ASSERT_GE(first.firstToken, 0) << path;
        const antlr4::Token* token = parse.Tokens().at(first.firstToken).get();
        // The runtime counts lines from 1 and columns from 0, so an error at the first character
        // of the second line is stated as "2:0".
        const std::string place = std::to_string(token->getLine()) + ":" + std::to_string(token->getCharPositionInLine());
        EXPECT_EQ(place, stated) << path << ": " << first.message;
    }
}
