// The scope tree of Lua texts: definitions, uses, fields, blocks, calls and
// how LookupVars resolves them, without a language service.

#include "orlin/services/LuaLangVisitor.h"
#include "orlin/services/LuaParse.h"

#include "LuaParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes a text through the whole path: parse, visit, hand over the root, resolve names. It keeps
// the parse beside the root because tree nodes refer to tokens by index, and the token texts are
// looked up in the parse.
struct Tree {
    explicit Tree(const std::string& text) : parse(text) {
        LuaLangVisitor visitor;
        parse.Chunk()->accept(&visitor);
        root = visitor.TakeRoot();
        // Resolution needs the finished tree, so it comes after the visitor has given up its root.
        LookupVars(nullptr, root.get());
    }

    // Every node of the tree in walk order (blocks left out).
    std::vector<LNode*> Nodes() const {
        std::vector<LNode*> out;
        Collect(root.get(), out);
        return out;
    }

    // The uses (kind 0) and definitions (kind 2) of a name, in walk order.
    std::vector<LVarNode*> Vars(const std::string& name, LNodeKind kind) const {
        std::vector<LVarNode*> out;
        for (LNode* node : Nodes())
            if (node->kind == kind && static_cast<LVarNode*>(node)->name == name) out.push_back(static_cast<LVarNode*>(node));
        return out;
    }

    std::vector<LIndexNode*> Indexes() const {
        std::vector<LIndexNode*> out;
        for (LNode* node : Nodes())
            if (node->kind == kLIndex) out.push_back(static_cast<LIndexNode*>(node));
        return out;
    }

    // The pointer stays owned by the root; null means the text does not mention the name as a
    // global.
    const LGlobal* Global(const std::string& name) const {
        for (const auto& global : root->globals)
            if (global->name == name) return global.get();
        return nullptr;
    }

    // The keywords of every block of every scope, as token texts.
    std::vector<std::string> BlockKeywords() const {
        std::vector<std::string> out;
        // The root comes first and is skipped in the loop below, since Nodes() lists it again and
        // its blocks would be counted twice.
        std::vector<LNode*> scopes{root.get()};
        for (LNode* node : Nodes())
            if (node->kind == kLScope && node != root.get()) scopes.push_back(node);
        for (LNode* scope : scopes)
            for (const auto& block : static_cast<LScopeNode*>(scope)->blocks) {
                std::string words;
                // A keyword is stored as a range of token indexes. The words come out in the order
                // the visitor stored them, which need not be that of the text.
                for (const LTokenRange& keyword : block->keywords)
                    words += (words.empty() ? "" : " ") + parse.Tokens()[size_t(keyword.first)]->getText();
                out.push_back(words);
            }
        return out;
    }

    // Walks a node before its children, following the child lists that each kind has. A callee or
    // base may be null and is then passed over; kinds not listed are leaves.
    static void Collect(LNode* node, std::vector<LNode*>& out) {
        out.push_back(node);
        switch (node->kind) {
        case kLScope:
            for (auto& child : static_cast<LScopeNode*>(node)->children)
                Collect(child.get(), out);
            break;
        case kLAssign:
            for (auto& target : static_cast<LAssignNode*>(node)->targets)
                Collect(target.get(), out);
            break;
        case kLFuncCall:
            if (auto& callee = static_cast<LFuncCallNode*>(node)->callee) Collect(callee.get(), out);
            for (auto& argument : static_cast<LFuncCallNode*>(node)->arguments)
                Collect(argument.get(), out);
            break;
        case kLIndex:
            if (auto& base = static_cast<LIndexNode*>(node)->base) Collect(base.get(), out);
            break;
        default:
            break;
        }
    }

    LuaParse parse;
    std::unique_ptr<LScopeNode> root;
};

TEST(LuaScopeTree, ALocalIsDefinedBeforeItsInitialValue) {
    Tree tree("local x = x");
    const auto defs = tree.Vars("x", kLVarDef);
    const auto uses = tree.Vars("x", kLVar);
    ASSERT_EQ(defs.size(), 1u);
    ASSERT_EQ(uses.size(), 1u);
    // The use on the right resolves to the very local being declared, not to a global of the same
    // name, so no global x is created.
    EXPECT_EQ(uses[0]->definition, defs[0]);
    EXPECT_TRUE(uses[0]->local);
    EXPECT_EQ(tree.Global("x"), nullptr);
}

TEST(LuaScopeTree, BlockKeywords) {
    struct Case {
        const char* text;
        std::vector<std::string> blocks;
    };
    // The expected words are in stored order: a while gives "while end do". In "do end return 1"
    // the return stands outside any function, so it joins no block and appears nowhere.
    const Case cases[] = {
        // break goes to the innermost block, the if
        {"while a do if b then break end end", {"while end do", "if end break"}},
        // return goes to the function's block through the do
        {"function f() do return 1 end end", {"function end return", "end do"}},
        {"do end return 1", {"end do"}},
        {"for i = 1, 2 do end", {"end do for ="}},
        {"for k, v in p do end", {"end do for in"}},
        {"repeat until x", {"repeat until"}},
        {"if a then elseif b then else end", {"if else end elseif"}},
        {"local f = function() end", {"function end"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tree(c.text).BlockKeywords(), c.blocks) << c.text;
}

TEST(LuaScopeTree, LoopVariablesBelongToTheEnclosingScope) {
    Tree tree("for i = 1, 10 do end print(i)");
    ASSERT_EQ(tree.Vars("i", kLVar).size(), 1u);
    // The use after the loop's end still finds the loop variable, because the variable is entered
    // in the scope around the loop and not in one of its own.
    EXPECT_NE(tree.Vars("i", kLVar)[0]->definition, nullptr);
}

TEST(LuaScopeTree, AGlobalFunctionPathDefinesTheGlobalWithItsFields) {
    Tree tree("function a.b:c() end");
    const LGlobal* a = tree.Global("a");
    ASSERT_NE(a, nullptr);
    // The whole path counts as one write of a. Then b hangs below a and c below b, so the members
    // nest as the path does, with the colon treated like a dot.
    ASSERT_EQ(a->writes.size(), 1u);
    EXPECT_FALSE(a->writes[0]->local);
    ASSERT_EQ(a->members.size(), 1u);
    EXPECT_EQ(a->members[0]->name, "b");
    ASSERT_EQ(a->members[0]->members.size(), 1u);
    EXPECT_EQ(a->members[0]->members[0]->name, "c");
}

TEST(LuaScopeTree, ConstantKeys) {
    // A constant key in brackets is a field like any other: the delimiters are taken off, and a
    // number is kept both as text and as a value. Four statements give three index nodes, as the
    // variable key i gives none.
    Tree tree("t['x y'] = 1 t[ [[x]] ] = 2 t[5] = 3 t[i].z = 4");
    const auto indexes = tree.Indexes();
    ASSERT_EQ(indexes.size(), 3u);
    EXPECT_EQ(indexes[0]->key, "x y");
    EXPECT_EQ(indexes[1]->key, "x");
    EXPECT_EQ(indexes[2]->key, "5");
    EXPECT_TRUE(indexes[2]->numeric);
    EXPECT_EQ(indexes[2]->numericKey, 5);
    EXPECT_FALSE(indexes[0]->numeric);
    // t[i] visits i and ends the chain at t: z is no field.
    EXPECT_EQ(tree.Vars("i", kLVar).size(), 1u);
    EXPECT_EQ(tree.Global("t")->members.size(), 3u);
}

TEST(LuaScopeTree, AMethodCallEndsTheChainAndSkipsItsArguments) {
    Tree tree("obj:method(a).field = 1");
    const auto indexes = tree.Indexes();
    // The method name is the last link kept. The argument a and the field behind the call leave no
    // trace in the tree, while obj is still recorded as a global.
    ASSERT_EQ(indexes.size(), 1u);
    EXPECT_EQ(indexes[0]->key, "method");
    EXPECT_EQ(tree.Global("a"), nullptr);
    EXPECT_NE(tree.Global("obj"), nullptr);
}

TEST(LuaScopeTree, OnlyRequireStatementsAreIncludes) {
    // Counted are the calls with a string in parentheses that stand as statements, also inside
    // functions, and repeats are kept. The forms without parentheses, with a table, or on the
    // right of a local are left out.
    Tree tree("require('mod') require 'b' require{'c'} local m = require('d')\n"
              "function f() require(\"inner\") end require('mod')");
    EXPECT_EQ(SearchIncludes(tree.root.get()), (std::vector<std::string>{"mod", "inner", "mod"}));
}

TEST(LuaScopeTree, UsesOfAnEnclosingFunctionsLocalsAreUpvalues) {
    Tree tree("local x = 1 function f() local y = 2 return x + y end");
    ASSERT_EQ(tree.Vars("x", kLVar).size(), 1u);
    // x is defined outside f and used inside it, which makes the use an upvalue; y is defined and
    // used in the same function and stays a plain local.
    EXPECT_TRUE(tree.Vars("x", kLVar)[0]->upvalue);
    ASSERT_EQ(tree.Vars("y", kLVar).size(), 1u);
    EXPECT_FALSE(tree.Vars("y", kLVar)[0]->upvalue);
    EXPECT_TRUE(tree.Vars("y", kLVar)[0]->local);
}

TEST(LuaScopeTree, AGlobalIsKnownOnlyAfterAnAssignment) {
    Tree tree("print(x) x = 1 print(x) a.b = 2");
    const auto uses = tree.Vars("x", kLVar);
    // Three entries because the assignment target counts as a use too. The target is itself known
    // already, and the read before it stays unknown, so position in the text decides.
    ASSERT_EQ(uses.size(), 3u);
    EXPECT_FALSE(uses[0]->knownGlobal);
    EXPECT_TRUE(uses[1]->knownGlobal);
    EXPECT_TRUE(uses[2]->knownGlobal);
    const LGlobal* a = tree.Global("a");
    ASSERT_NE(a, nullptr);
    // Assigning a field counts as a write of the base name, so a is known although nothing is
    // assigned to a itself.
    EXPECT_EQ(a->writes.size(), 1u);
    EXPECT_TRUE(a->writes[0]->knownGlobal);
    ASSERT_EQ(a->members.size(), 1u);
    EXPECT_EQ(a->members[0]->name, "b");
}

TEST(LuaScopeTree, CallsHoldTheirCalleeArgumentsAndStringArgument) {
    Tree tree("f('x', y) g 'z'");
    ASSERT_EQ(tree.root->children.size(), 2u);
    ASSERT_EQ(tree.root->children[0]->kind, kLFuncCall);
    auto* call = static_cast<LFuncCallNode*>(tree.root->children[0].get());
    EXPECT_EQ(call->stringArgument, "x");
    // The literal 'x' is kept in stringArgument and not in the list, so y is the single argument.
    // For g 'z', without parentheses, stringArgument stays empty.
    ASSERT_EQ(call->arguments.size(), 1u);
    EXPECT_EQ(static_cast<LVarNode*>(call->arguments[0].get())->name, "y");
    EXPECT_EQ(static_cast<LFuncCallNode*>(tree.root->children[1].get())->stringArgument, "");
}

TEST(LuaScopeTree, StringDelimitersAreRemoved) {
    struct Case {
        const char* literal;
        const char* text;
    };
    // A quote costs one character at each end, a leading bracket two, whatever the level: [=[c]=]
    // loses "[=" and "=]" and leaves "[c]". Literals too short for both delimiters, such as "[["
    // or a lone quote, give an empty text.
    const Case cases[] = {{"'a'", "a"}, {"\"\"", ""}, {"[[b]]", "b"}, {"[=[c]=]", "[c]"}, {"[==[c]==]", "=[c]="}, {"[[", ""}, {"'", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(StripStringDelimiters(c.literal), c.text) << c.literal;
}

TEST(LuaScopeTree, BrokenTextsStillGiveATree) {
    // Each text stops or fails in the middle of a construct, so the visitor meets nodes whose
    // expected parts are absent. It must still hand over a root.
    for (const char* text : {"local", "function a.", "x.y.", "f(", "for i = do", "t[", "local function"}) {
        Tree tree(text);
        EXPECT_NE(tree.root, nullptr) << text;
    }
}

TEST(LuaScopeTree, ALongOperatorChainIsVisitedWithoutRunningOutOfStack) {
    std::string text = "x = y";
    // Additions group to the left, so each one puts the tree a level deeper, 20000 in all. The
    // parser accepts this without an error, and the visitor has to get through it without a stack
    // frame per level.
    for (int i = 0; i < 20000; ++i)
        text += " + y";
    Tree tree(text);
    EXPECT_TRUE(tree.parse.Errors().empty());
    EXPECT_FALSE(tree.Vars("y", kLVar).empty());
}

TEST(LuaScopeTree, LongFieldChainsAreCut) {
    std::string text = "x = a";
    for (int i = 0; i < 3000; ++i)
        text += ".b";
    Tree tree(text);
    // Each ".b" would be an index node, 3000 in all, but the chain ends at the limit, which bounds
    // the depth of the base links that later walks follow.
    EXPECT_EQ(tree.Indexes().size(), kMaxLuaFieldChain);
}

// The tree as text: each node's kind, tokens and name or key, its children
// indented below it; a scope's blocks with their keywords after them.
void Describe(const LNode* node, int depth, std::string& out) {
    out += std::string(size_t(depth) * 2, ' ') + std::to_string(int(node->kind)) + " " +
           std::to_string(node->first) + "-" + std::to_string(node->last);
    if (node->kind == kLVar || node->kind == kLVarDef) out += " " + static_cast<const LVarNode*>(node)->name;
    if (node->kind == kLIndex) out += " ." + static_cast<const LIndexNode*>(node)->key;
    if (node->kind == kLFuncCall) out += " '" + static_cast<const LFuncCallNode*>(node)->stringArgument + "'";
    out += "\n";
    std::vector<LNode*> below;
    // Collect returns all descendants, not just the children, so the loop keeps those whose parent
    // is this node. That also checks the parent links: a node with a wrong one would be missing
    // from the text. The cast is needed because Collect takes a plain pointer; nothing is changed
    // through it.
    Tree::Collect(const_cast<LNode*>(node), below);
    for (LNode* child : below) {
        if (child == node || child->parent != node) continue;
        Describe(child, depth + 1, out);
    }
    if (node->kind != kLScope) return;
    for (const auto& block : static_cast<const LScopeNode*>(node)->blocks) {
        out += std::string(size_t(depth) * 2 + 2, ' ') + "block " + std::to_string(block->first) + "-" +
               std::to_string(block->last) + (block->function ? " function" : "");
        for (const LTokenRange& keyword : block->keywords)
            out += " " + std::to_string(keyword.first);
        out += "\n";
    }
}

std::string Described(const LScopeNode* root) {
    std::string out;
    if (root != nullptr) Describe(root, 0, out);
    return out;
}

// A long text's parse hands each statement of the chunk over as it closes
// and frees it: the tree built so, with the chunk's visit after, is the one
// a visit of the whole parse tree builds, broken texts and a final return
// included, and the parse tree keeps none of those statements.
TEST(LuaScopeTree, AChunkVisitedStatementByStatementGivesTheSameTree) {
    const char* const texts[] = {
        "local x = 1 x = x + 1 print(x)",
        "local function f(a, b) return a .. b end f('s', 2) t.k.m = f",
        "function a.b:c(p) local q = p; if q then return self end end",
        "for i = 1, 3 do while i do break end end for k, v in pairs(t) do print(k, v) end",
        "x = 1; ; y = { a = 1, [2] = function() return x end } return y",
        "do local z = 1 end repeat z = z + 1 until z > 3 goto done ::done::",
        "x = = 1 local y = f( print(y) end end",
        "local",
        "return",
        "",
    };
    for (const char* text : texts) {
        LuaParse whole(text);
        LuaLangVisitor wholeVisitor;
        whole.Chunk()->accept(&wholeVisitor);
        const std::unique_ptr<LScopeNode> wholeRoot = wholeVisitor.TakeRoot();
        LookupVars(nullptr, wholeRoot.get());

        LuaLangVisitor earlyVisitor;
        // The visitor and the counter are declared before the parse, because its callback holds
        // references to both.
        size_t handed = 0;
        LuaParse early(text, [&](antlr4::ParserRuleContext* statement) {
            ++handed;
            earlyVisitor.VisitChunkStatement(statement);
        });
        // The statements are already in the visitor by now. This visit adds what was not handed
        // over, such as a final return, and closes the chunk.
        early.Chunk()->accept(&earlyVisitor);
        const std::unique_ptr<LScopeNode> earlyRoot = earlyVisitor.TakeRoot();
        LookupVars(nullptr, earlyRoot.get());

        // The descriptions hold kinds, token ranges, names, keys and block keywords, so equal
        // texts mean equal structure at the same tokens.
        EXPECT_EQ(Described(earlyRoot.get()), Described(wholeRoot.get())) << text;
        EXPECT_EQ(early.Errors().size(), whole.Errors().size()) << text;
        auto* block = static_cast<LuaParser::ChunkContext*>(whole.Chunk())->block();
        // A final return is not a statement of the list, so the text "return" hands over none. A
        // chunk without a block counts as 0.
        EXPECT_EQ(handed, block != nullptr ? block->stat().size() : 0u) << text;
        auto* earlyBlock = static_cast<LuaParser::ChunkContext*>(early.Chunk())->block();
        // The early parse has let go of its statements, so its list must be empty, where the whole
        // parse keeps them all.
        EXPECT_TRUE(earlyBlock == nullptr || earlyBlock->stat().empty()) << text;
    }
}

} // namespace
