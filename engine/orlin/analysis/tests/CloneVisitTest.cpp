// Copies with type substitution and pre-order walks.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/ExtensionDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
// The two conditions are nested because a compiler without __has_feature could not parse the inner
// one if both stood in a single #if.
#define TES_WALK_CAN_WATCH_ALLOCATIONS 1
#endif
#endif

namespace {

// The node is allocated with new and handed over: callers place it in a parent node or in a
// unique_ptr.
VarNode* NameNode(const char* text, SourceSpan span = SourceSpan()) {
    auto* node = new VarNode(span);
    node->name = InternSymbol(text);
    return node;
}

// Builds nested types as well: TemplateType("List", {TemplateType("T")}) is List<T>.
bpType TemplateType(const char* text, std::vector<bpType> args = {}) {
    bpType type(kTypeClass);
    type.name = InternSymbol(text);
    type.args = std::move(args);
    return type;
}

// Used with ArgString below as a pair matched by position: parameter 0, T, is replaced by argument
// 0, string.
std::vector<int16_t> ParamT() {
    return {InternSymbol("T")};
}

std::vector<bpType> ArgString() {
    return {StringType};
}

// The names of the visited VarNodes (others by tag), in visiting order.
std::vector<std::string> WalkNames(INode& root) {
    std::vector<std::string> seen;
    root.Visit(nullptr, [&](INode*, INode* node) {
        // The numbers in the expected lists, such as "#22" for a block, are tag values, so
        // renumbering the tags changes those lists.
        seen.push_back(node->tag == kTagVarNode ? SymbolName(static_cast<VarNode*>(node)->name)
                                                : "#" + std::to_string(node->tag));
    });
    return seen;
}

} // namespace

TEST(Clone, NodesThatAreNeverCopied) {
    const std::function<INode*()> makers[] = {
        [] { return new ClassDef; }, [] { return new EnumDef; }, [] { return new ExtensionDef; },
        [] { return new LocalNode; }, [] { return new TokenStreamNode; }};
    for (const auto& make : makers) {
        std::unique_ptr<INode> node(make());
        EXPECT_EQ(node->Clone({}, {}), nullptr) << node->tag;
    }
    BlockNode block;
    // A statement that cannot be copied leaves a null in its place: the copy still has 3 entries,
    // with index 1 null and "b" at index 2. Code that walks a copied block has to expect such
    // nulls.
    block.statements = {NameNode("a"), new ClassDef, NameNode("b")};
    std::unique_ptr<BlockNode> copy(static_cast<BlockNode*>(block.Clone({}, {})));
    ASSERT_EQ(copy->statements.size(), 3u);
    EXPECT_EQ(copy->statements[1], nullptr);
    EXPECT_NE(copy->statements[2], nullptr);
}

TEST(Clone, SubstitutesTypeParameters) {
    VarNode parameter;
    parameter.name = ParamT()[0];
    parameter.span = SourceSpan(3, 3);
    // A name equal to a type parameter becomes the text of the type argument, while the span stays
    // that of the original.
    std::unique_ptr<VarNode> renamed(static_cast<VarNode*>(parameter.Clone(ParamT(), ArgString())));
    EXPECT_STREQ(SymbolName(renamed->name), "string");
    EXPECT_EQ(renamed->span.firstToken, 3);
    // The whole type is spelled out and interned as one name. The second argument of
    // bpType(kTypeInt, 1) is the reference flag, hence "ref int".
    std::unique_ptr<VarNode> listName(
        static_cast<VarNode*>(parameter.Clone(ParamT(), {TemplateType("List", {bpType(kTypeInt, 1)})})));
    EXPECT_STREQ(SymbolName(listName->name), "List<ref int>");
    std::unique_ptr<VarNode> plain(NameNode("x"));
    std::unique_ptr<VarNode> kept(static_cast<VarNode*>(plain->Clone(ParamT(), ArgString())));
    EXPECT_STREQ(SymbolName(kept->name), "x");

    VarDefNode declaration;
    // The parameter sits one level down, so the substitution has to descend into the type
    // arguments: List<T> becomes List<string>.
    declaration.type = new bpType(TemplateType("List", {TemplateType("T")}));
    declaration.name = InternSymbol("items");
    std::unique_ptr<VarDefNode> copy(static_cast<VarDefNode*>(declaration.Clone(ParamT(), ArgString())));
    ASSERT_NE(copy->type, nullptr);
    EXPECT_EQ(TypeToString(*copy->type), "List<string>");
    // The copy needs a type object of its own; with a shared one, a change to either declaration
    // would show in both.
    EXPECT_NE(copy->type, declaration.type);
}

TEST(Clone, GenericFunctionKeepsItsOtherParameters) {
    FunctionDef function(SourceSpan(1, 9));
    function.typeParams = {InternSymbol("T"), InternSymbol("U")};
    function.body = new BlockNode();
    function.nativeEntry = reinterpret_cast<void*>(5);
    // Only T is bound here, so the copy is still generic in U.
    std::unique_ptr<FunctionDef> forT(static_cast<FunctionDef*>(function.Clone(ParamT(), ArgString())));
    EXPECT_EQ(forT->typeParams, std::vector<int16_t>{InternSymbol("U")});
    // The native entry belongs to the original alone; the copy starts without one.
    EXPECT_EQ(forT->nativeEntry, nullptr);
    // Arguments are matched by position, T to int and U to string, and with both bound no type
    // parameter is left.
    std::unique_ptr<FunctionDef> forBoth(
        static_cast<FunctionDef*>(function.Clone(function.typeParams, {IntType, StringType})));
    EXPECT_TRUE(forBoth->typeParams.empty());
}

TEST(Clone, FlagsListsAndBodies) {
    WhileNode loop;
    loop.isDoWhile = 1;
    std::unique_ptr<WhileNode> loopCopy(static_cast<WhileNode*>(loop.Clone({}, {})));
    EXPECT_EQ(loopCopy->isDoWhile, 1);

    StringNode wide("text", SourceSpan());
    wide.isWide = 1;
    std::unique_ptr<StringNode> wideCopy(static_cast<StringNode*>(wide.Clone({}, {})));
    EXPECT_EQ(wideCopy->isWide, 1);
    EXPECT_EQ(wideCopy->text, "text");

    FunctionCallNode call;
    call.callee = NameNode("f");
    // Unlike a block's uncopyable statement, a null argument is left out of the copy, so 3 entries
    // become 2 and later arguments move up.
    call.args = {NameNode("a"), nullptr, NameNode("b")};
    std::unique_ptr<FunctionCallNode> callCopy(static_cast<FunctionCallNode*>(call.Clone({}, {})));
    EXPECT_EQ(callCopy->args.size(), 2u);

    SwitchNode choice;
    choice.caseLabels.resize(2);
    // Label lists are copied even when empty, but a null body is dropped: 2 label lists and 1 body
    // in the copy.
    choice.caseBodies = {new BlockNode(), nullptr};
    std::unique_ptr<SwitchNode> choiceCopy(static_cast<SwitchNode*>(choice.Clone({}, {})));
    EXPECT_EQ(choiceCopy->caseLabels.size(), 2u);
    EXPECT_EQ(choiceCopy->caseBodies.size(), 1u);

    // A loop without a body gets an empty block in its copy, so the copy's body can be used
    // without a null check. The foreach below follows the same rule.
    ForNode counting;
    std::unique_ptr<ForNode> countingCopy(static_cast<ForNode*>(counting.Clone({}, {})));
    ASSERT_NE(countingCopy->body, nullptr);
    EXPECT_TRUE(countingCopy->body->statements.empty());
    ForeachNode each;
    std::unique_ptr<ForeachNode> eachCopy(static_cast<ForeachNode*>(each.Clone({}, {})));
    ASSERT_NE(eachCopy->body, nullptr);
    EXPECT_EQ(eachCopy->body->tag, kTagBlockNode);

    OverloadNode set;
    // The set's own span is not carried over and reads -1 in the copy, while the functions inside
    // keep theirs.
    set.span = SourceSpan(4, 6);
    set.functions = {new FunctionDef(SourceSpan(4, 6))};
    set.functions[0]->body = new BlockNode();
    std::unique_ptr<OverloadNode> setCopy(static_cast<OverloadNode*>(set.Clone({}, {})));
    EXPECT_EQ(setCopy->span.firstToken, -1);
    EXPECT_EQ(setCopy->span.lastToken, -1);
    ASSERT_EQ(setCopy->functions.size(), 1u);
    EXPECT_EQ(setCopy->functions[0]->span.firstToken, 4);

    // Neither the class nor the arguments reach the copy. A ClassDef clones to null in any case,
    // but the arguments are left out although they could be cloned.
    NewClassNode made;
    made.classDef = new ClassDef();
    made.args = {NameNode("a")};
    std::unique_ptr<NewClassNode> madeCopy(static_cast<NewClassNode*>(made.Clone({}, {})));
    EXPECT_EQ(madeCopy->classDef, nullptr);
    EXPECT_TRUE(madeCopy->args.empty());
}

// The order is not that of the source: the end of a range comes before its start, an assigned
// value before its target, both results of a ternary before its condition, and a switch value
// after its cases and default.
TEST(Visit, ChildOrderOfEachClass) {
    struct Case {
        std::function<INode*()> make;
        std::vector<std::string> expected;
    };
    // The expected lists begin with the root's own tag. The last case is the exception: a call
    // without callee reports nothing, not even itself.
    const Case cases[] = {
        {[] {
             auto* range = new RangeNode();
             range->from = NameNode("from");
             range->to = NameNode("to");
             return range;
         },
         {"#27", "to", "from"}},
        {[] {
             auto* assign = new AssignNode();
             assign->target = NameNode("target");
             assign->value = NameNode("value");
             return assign;
         },
         {"#31", "value", "target"}},
        {[] {
             auto* ternary = new TernaryNode();
             ternary->condition = NameNode("condition");
             ternary->whenTrue = NameNode("yes");
             ternary->whenFalse = NameNode("no");
             return ternary;
         },
         {"#36", "yes", "no", "condition"}},
        {[] {
             auto* choice = new SwitchNode();
             choice->value = NameNode("value");
             // The outer list has one entry per case and the inner one holds that case's labels.
             choice->caseLabels = {{NameNode("label")}};
             choice->caseBodies = {NameNode("body")};
             choice->defaultBody = NameNode("fallback");
             return choice;
         },
         {"#18", "body", "label", "fallback", "value"}},
        {[] { return new FunctionCallNode(); }, {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<INode> root(c.make());
        EXPECT_EQ(WalkNames(*root), c.expected) << root->tag;
    }
}

TEST(Visit, RootComesFirstWithTheGivenParent) {
    BlockNode block;
    block.statements = {NameNode("a")};
    std::vector<std::pair<INode*, INode*>> calls;
    block.Visit(nullptr, [&](INode* parent, INode* node) { calls.emplace_back(parent, node); });
    ASSERT_EQ(calls.size(), 2u);
    // The parent passed to Visit is handed on unchanged for the root. The casts give this pair the
    // same type as the recorded ones.
    EXPECT_EQ(calls[0], std::make_pair(static_cast<INode*>(nullptr), static_cast<INode*>(&block)));
    EXPECT_EQ(calls[1].first, &block);
}

TEST(Visit, IndexOfTheAccessesOwnSpanIsNotWalked) {
    // The index has exactly the span of the access, 2 to 2, as for a member written without its
    // object, and is passed over. In the second access the spans are 4 to 4 and 2 to 4, so both
    // parts are walked.
    IndexNode made(SourceSpan(2, 2));
    made.object = NameNode("this");
    made.index = NameNode("field", SourceSpan(2, 2));
    EXPECT_EQ(WalkNames(made), (std::vector<std::string>{"#0", "this"}));
    IndexNode written(SourceSpan(2, 4));
    written.object = NameNode("a", SourceSpan(2, 2));
    written.index = NameNode("b", SourceSpan(4, 4));
    EXPECT_EQ(WalkNames(written), (std::vector<std::string>{"#0", "a", "b"}));
}

TEST(Visit, ReplacedBreakIsNotWalkedAndTheWalkGoesOn) {
    BlockNode block;
    block.statements = {NameNode("before"), new BreakNode(), NameNode("after")};
    std::vector<std::string> seen;
    block.Visit(nullptr, [&](INode*, INode* node) {
        seen.push_back(node->tag == kTagVarNode ? SymbolName(static_cast<VarNode*>(node)->name) : "node");
        // The tag is read before the delete below, after which node is dangling; the walk may not
        // touch it either once the callback returns.
        if (node->tag == kTagBreakNode) {
            // Two statements in its place, as the coroutine rewrite does.
            delete block.statements[1];
            block.statements[1] = NameNode("first");
            // The insertion may move the list's storage and shifts "after" from index 2 to 3. The
            // walk has to resume there: going on at index 2 would visit "second", and keeping an
            // old iterator would be invalid.
            block.statements.insert(block.statements.begin() + 2, NameNode("second"));
        }
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"node", "before", "node", "after"}));
    EXPECT_EQ(block.statements.size(), 4u);
}

TEST(Visit, CoroutineIsWalkedInItsSourceForm) {
    FunctionDef function;
    auto* machine = new BlockNode();
    machine->statements = {NameNode("machine")};
    auto* source = new BlockNode();
    source->statements = {NameNode("source")};
    // With both bodies set the walk takes originalBody and ignores body, so "machine" never shows
    // up.
    function.body = machine;
    function.originalBody = source;
    EXPECT_EQ(WalkNames(function), (std::vector<std::string>{"#4", "#22", "source"}));
}

#ifdef TES_WALK_CAN_WATCH_ALLOCATIONS
namespace {

// Per thread, so that allocations made by other threads during the walk are not counted.
thread_local bool t_walkWatching = false;
thread_local int t_walkAllocations = 0;

// Called for allocations throughout the process, hence the flag. It must not allocate itself.
void CountWalkAllocation(const volatile void*, size_t) {
    if (t_walkWatching) ++t_walkAllocations;
}

// The hooks are installed as a pair, so frees need a function too.
void IgnoreWalkFree(const volatile void*) {}

} // namespace
#endif

TEST(Visit, AllocatesNothing) {
#ifdef TES_WALK_CAN_WATCH_ALLOCATIONS
    // Static, so that repeating the test in one process does not install the hooks again and count
    // each allocation twice. A result of 0 means that they could not be installed.
    static const int installed = __sanitizer_install_malloc_and_free_hooks(CountWalkAllocation, IgnoreWalkFree);
    ASSERT_NE(installed, 0);
    FunctionDef function;
    auto* body = new BlockNode();
    auto* loop = new ForNode();
    loop->body = new BlockNode();
    loop->body->statements = {NameNode("a"), new BreakNode()};
    body->statements = {loop, NameNode("b")};
    function.body = body;
    int visited = 0;
    // Built before the watch starts, because turning the lambda into a VisitCallback might
    // allocate and would be blamed on the walk.
    const INode::VisitCallback count = [&](INode*, INode*) { ++visited; };
    t_walkAllocations = 0;
    t_walkWatching = true;
    function.Visit(nullptr, count);
    // Switched off before the expectations, which may allocate themselves.
    t_walkWatching = false;
    EXPECT_EQ(t_walkAllocations, 0);
    // Function, body, loop, loop body, "a", break and "b" make 7, which shows that the walk really
    // covered the tree while being watched.
    EXPECT_EQ(visited, 7);
#else
    GTEST_SKIP() << "needs the address sanitizer's allocation hooks";
#endif
}
