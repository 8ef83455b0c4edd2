// The Lua service after an edit reads again only the statements the edit
// touched: key by key, an editor typing into a script shows the colours,
// markers, scope tree, token tables and completion of an editor whose
// service parses the whole text at every key.

#include "LuaServiceTestSupport.h"

#include <random>
#include <sstream>

namespace {

// A service that forgets its last parse before every one: the reference.
class WholeParsingService : public LuaLangInterface {
public:
    using LuaLangInterface::LuaLangInterface;
    // The two services differ in this step alone and share the rest of the code. A mismatch
    // therefore points at something kept from an earlier parse, while a mistake made by both stays
    // unseen here.
    void Parse() override {
        Reset();
        LuaLangInterface::Parse();
    }
};

std::string RangeText(int32_t first, int32_t last) {
    return "(" + std::to_string(first) + "," + std::to_string(last) + ")";
}

// The brackets keep nesting apart from order: a field b inside a is written ".a[ .b[]]", two
// fields side by side ".a[] .b[]".
void DumpFields(std::ostream& out, const std::vector<std::unique_ptr<LField>>& fields) {
    for (const std::unique_ptr<LField>& field : fields) {
        out << " ." << field->name << "[";
        for (const LIndexNode* use : field->uses)
            out << RangeText(use->first, use->last);
        DumpFields(out, field->members);
        out << "]";
    }
}

// The node and everything under it, with what the resolution linked it to.
void Dump(std::ostream& out, const LNode* node, int depth) {
    // Links are written as ranges, not as addresses, because the two services hold separate trees.
    // A range left at its old numbers after an edit moved the tokens shows up as a difference.
    out << std::string(size_t(depth) * 2, ' ') << node->kind << RangeText(node->first, node->last);
    // The parent is written although the indentation shows the nesting, since a statement kept
    // from an earlier parse can sit in the right place and still point to its old parent.
    if (node->parent != nullptr) out << " in" << RangeText(node->parent->first, node->parent->last);
    switch (node->kind) {
    case kLVar:
    case kLVarDef: {
        const auto* var = static_cast<const LVarNode*>(node);
        out << " " << var->name << (var->local ? " local" : "") << (var->upvalue ? " upvalue" : "")
            << (var->knownGlobal ? " known" : "");
        if (var->definition != nullptr) out << " def" << RangeText(var->definition->first, var->definition->last);
        if (var->global != nullptr) out << " global " << var->global->name;
        // A definition is dumped as a variable first and then with its uses and fields. The uses
        // are written in stored order, so the same uses in another order count as a difference.
        if (node->kind == kLVarDef) {
            const auto* definition = static_cast<const LVarDefNode*>(node);
            out << " refs";
            for (const LVarNode* use : definition->references)
                out << RangeText(use->first, use->last);
            DumpFields(out, definition->members);
        }
        out << "\n";
        return;
    }
    case kLIndex: {
        const auto* index = static_cast<const LIndexNode*>(node);
        out << " ." << index->key << (index->numeric ? " numeric" : "")
            << (index->member != nullptr ? " member " + index->member->name : "") << "\n";
        // The walk goes down through the base, so "a.b.c" is written from its last key to its
        // first name, one level deeper at each step.
        if (index->base) Dump(out, index->base.get(), depth + 1);
        return;
    }
    case kLAssign:
        out << "\n";
        for (const std::unique_ptr<LNode>& target : static_cast<const LAssignNode*>(node)->targets)
            Dump(out, target.get(), depth + 1);
        return;
    case kLFuncCall: {
        const auto* call = static_cast<const LFuncCallNode*>(node);
        // The quotes keep an empty string argument visible in the dump.
        out << " '" << call->stringArgument << "'\n";
        if (call->callee) Dump(out, call->callee.get(), depth + 1);
        for (const std::unique_ptr<LNode>& argument : call->arguments)
            Dump(out, argument.get(), depth + 1);
        return;
    }
    case kLBlock: {
        const auto* block = static_cast<const LBlock*>(node);
        out << (block->function ? " function" : "");
        for (const LTokenRange& keyword : block->keywords)
            out << RangeText(keyword.first, keyword.second);
        out << "\n";
        return;
    }
    // The scope's own tables go on its first line and the nodes under it follow, children before
    // blocks. A global lists its reads and writes apart, so a use that an edit turns from one into
    // the other is noticed.
    case kLScope: {
        const auto* scope = static_cast<const LScopeNode*>(node);
        out << " locals";
        for (const LVarDefNode* local : scope->visibleLocals)
            out << " " << local->name;
        for (const std::unique_ptr<LGlobal>& global : scope->globals) {
            out << " global " << global->name << " reads";
            for (const LVarNode* read : global->reads)
                out << RangeText(read->first, read->last);
            out << " writes";
            for (const LVarNode* write : global->writes)
                out << RangeText(write->first, write->last);
            DumpFields(out, global->members);
        }
        out << "\n";
        for (const std::unique_ptr<LNode>& child : scope->children)
            Dump(out, child.get(), depth + 1);
        for (const std::unique_ptr<LBlock>& block : scope->blocks)
            Dump(out, block.get(), depth + 1);
        return;
    }
    // A kind without a case of its own shows its kind, range and parent. A new kind that owns
    // other nodes needs a case that walks them, or differences below it go unnoticed.
    default:
        out << "\n";
    }
}

std::string DumpTree(const LScopeNode* root) {
    std::ostringstream out;
    // No tree gives an empty string, which differs from the dump of even the smallest scope.
    if (root != nullptr) Dump(out, root, 0);
    return out.str();
}

// A token that belongs to no node is written as "-", so gaps in the token table are compared like
// entries.
std::string NodeText(const LNode* node) {
    return node == nullptr ? "-" : std::to_string(node->kind) + RangeText(node->first, node->last);
}

// What the service built, as text: the tokens and their tables, the scope
// tree, the editor's colours and markers, and the completion list.
std::string Describe(ScriptEditor& editor, LuaLangInterface& service) {
    std::ostringstream out;
    const LuaParsedText& parsed = service.Parsed();
    out << "tokens";
    // Each token is looked up in two ways, through the token table and by a range of one token.
    // The table could be stale where the search through the tree is right, or the other way round.
    for (size_t i = 0; i < parsed.TokenCount(); ++i)
        out << " " << parsed.TokenType(i) << NodeText(service.TokenNode(int32_t(i)))
            << NodeText(service.NodeAtRange({int32_t(i), int32_t(i)}));
    out << "\nregions";
    for (const StyleRegion& region : editor.styleRegions)
        out << " " << region.start << "-" << region.end << ":" << region.color;
    out << "\nmarkers";
    for (const TextAnnotation& marker : editor.annotations)
        out << " " << marker.start << "-" << marker.end << ":" << marker.color << "/" << marker.style << " "
            << marker.text << ";";
    out << "\ncompletion " << service.IsCompletionOpen() << " " << service.CompletionSelection();
    for (const LAutocompleteItem& item : service.CompletionItems())
        out << " " << item.name;
    out << "\n" << DumpTree(service.ScopeTree());
    return out.str();
}

// The cases below find their carets by the first occurrence of a piece of this text, so a change
// here can move or lose them. It puts two statements on one line, runs a long string over a line
// end and reads "items" as a global, which one case later turns into a local.
constexpr const char* kScript = R"(local count, name = 0, "room"
-- the rooms
function room.enter(actor, ...)
  local t = {x = 1, [count] = name; 'extra'}
  for k, v in pairs(items) do
    if v.visible and k ~= name then count = count + #v.tags * 2 end
  end
  t.y = math.max(t.x, count) showText("hello world", t.y)
  return t
end

local function helper(a)
  while a > 10 do a = a // 2 end
  return a, room.enter
end

room.exit = function(actor) print(actor.name .. [[long
string]]) end
total = helper(count)
)";

// Runs two editors side by side on the same events: the fixture's own with the ordinary service,
// and "reference" with the one that parses everything. Both services read the same Lua state, so
// the globals known to one are known to the other.
class LuaEditedParse : public LuaServiceTest {
protected:
    void SetUp() override {
        LuaServiceTest::SetUp();
        reference = new ScriptEditor;
        root->AddChild(reference);
        auto made = std::make_unique<WholeParsingService>(reference, nullptr, nullptr);
        // Taken before the move, since the editor owns the service from then on.
        referenceService = made.get();
        referenceService->SetLuaState(L);
        reference->SetLangInterface(std::move(made));
    }

    void TearDown() override {
        // The reference's service is dropped before the base class takes down what it was built
        // on.
        reference->SetLangInterface(nullptr);
        LuaServiceTest::TearDown();
    }

    // Gives both editors the same fresh text, so that a case does not start from what the case
    // before it left.
    void Start(const std::string& text) {
        for (ScriptEditor* e : {editor, reference})
            e->ResetText(text);
    }

    // Both editors take the event; then they must show the same.
    void Send(int32_t type, int32_t key, const std::string& what) {
        // Each editor gets an event of its own, so nothing the first one writes into it while
        // handling it can reach the second.
        for (ScriptEditor* e : {editor, reference}) {
            Event event(type, nullptr);
            event.key = key;
            e->HandleEvent(&event);
        }
        // The texts come first, because descriptions of different texts would differ everywhere. A
        // failed assert returns from this method alone, so the callers ask HasFatalFailure before
        // they send more.
        ASSERT_EQ(editor->GetText(), reference->GetText()) << what;
        ASSERT_EQ(Describe(*editor, *service), Describe(*reference, *referenceService))
            << what << " in:\n" << editor->GetText();
    }

    // Sets the carets directly, without an event, so nothing is compared until the next key.
    void PlaceCaret(size_t at) {
        for (ScriptEditor* e : {editor, reference})
            e->GetCarets().assign(1, {at, at, at, 0});
    }

    // Comparing after every character also checks the half-typed states, such as a string not yet
    // closed. Return adds its indent here as well: "\n  total" typed after the indented "return t"
    // begins its line with four spaces, two added and two typed.
    void TypeBoth(const std::string& typed, const std::string& what) {
        for (char c : typed) {
            // Return arrives as a carriage return. The cast keeps a byte above 127 from turning
            // negative where char is signed.
            Send(kEventText, c == '\n' ? '\r' : static_cast<unsigned char>(c), what + ", typing '" + c + "'");
            if (HasFatalFailure()) return;
        }
    }

    void Backspaces(int count, const std::string& what) {
        for (int i = 0; i < count && !HasFatalFailure(); ++i)
            Send(kEventKeyDown, kKeyBackspace, what + ", backspace");
    }

    ScriptEditor* reference = nullptr;
    LuaLangInterface* referenceService = nullptr;
};

TEST_F(LuaEditedParse, EveryKeyOfAnEditGivesWhatAWholeParseGives) {
    // A statement the parser begins while it recovers from an error before
    // it (a goto's missing label) reports no error of its own until it reads
    // a token (a local needs two to tell which it is); and a hundred and
    // fifty brackets left open, the first statement after them with room
    // for fifty more.
    const std::string recovering = "goto\nlocal 1 + 2 + 3\n";
    std::string brackets;
    for (int i = 0; i < 150; ++i)
        brackets += "a = (1\nb = 2\n";
    brackets += "c = 3\n";
    struct Case {
        const char* what;
        // The caret goes after the first occurrence of this text.
        const char* after;
        int backspaces;
        std::string typed;
        // Cases that give four values edit the common script; the others bring a text of their
        // own.
        std::string text = kScript;
    };
    // The thirty backspaces after "return a, room.enter" exceed the 25 bytes of the text searched
    // for, so they also eat into the line before it. The sixty parentheses go past the fifty for
    // which there is still room, so the limit is crossed in the middle of the typing.
    const Case cases[] = {
        {"a label taken away before a statement with an error", "goto l", 1, "", "goto l\nlocal 1 + 2 + 3\n"},
        {"a label given before a statement with an error", "goto", 0, " l", recovering},
        {"a statement begun while recovering edited", "+ 3", 0, "4", recovering},
        {"brackets opened past the limit", "c = 3", 0, " + " + std::string(60, '('), brackets},
        {"a statement typed in a function", "return t", 0, "\n  total = count + t.x"},
        {"a name lengthened", "helper(a", 0, "bc"},
        {"a string split and closed again", "\"hello", 0, "\" .. \""},
        {"a quote that opens a string to the line's end", "local t = ", 0, "\"x"},
        {"an if left without its end", "for k, v in pairs(items) do", 0, "\n    if k then\n      x = k"},
        {"a function's end taken away", "  return t\nend", 3, ""},
        {"an end typed at the top level", "total = helper(count)\n", 0, "end\n"},
        {"a local at the top that later uses find", "-- the rooms\n", 0, "local items = {}\n"},
        {"a call that continues the statement before", "total = helper(count)\n", 0, "(total)(1)"},
        {"a long comment opened and closed", "local function helper(a)\n", 0, "--[[ a\n]]"},
        {"a bracket left open", "while a > 10 do ", 0, "f(a, {"},
        {"text before the first statement", "", 0, "#!lua\n-- c\n"},
        {"text after the last", "total = helper(count)\n", 0, "print(total"},
        {"two statements deleted across", "return a, room.enter\nend\n", 30, ""},
        {"a field completed after a dot", "showText(\"hello world\", t.y)", 0, "\n  t."},
        {"a global name completed", "return t", 0, "\n  pri"},
        {"a return before more statements", "-- the rooms\n", 0, "return 1\n"},
        {"a label and a goto", "while a > 10 do ", 0, "::top:: goto top "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.text);
        const std::string& text = c.text;
        // An empty search text is found at 0 and puts the caret before the first statement. For a
        // text that is absent the sum is meaningless, and the assert below stops before it is
        // used.
        const size_t at = text.find(c.after) + std::string(c.after).size();
        ASSERT_NE(text.find(c.after), std::string::npos);
        PlaceCaret(at);
        Backspaces(c.backspaces, c.what);
        TypeBoth(c.typed, c.what);
        if (HasFatalFailure()) return;
    }
}

// In UTF-8 the first character takes two bytes and the second three, so what follows moves by more
// than the one key typed. Send is called directly because TypeBoth sends a string byte by byte.
TEST_F(LuaEditedParse, AMultiByteCharacterTypedBeforeTokensOnItsLine) {
    Start(kScript);
    const std::string text = kScript;
    PlaceCaret(text.find("hello") + 1);
    Send(kEventText, 0xE9, "an e with an acute accent in a string");
    // The offset comes from the text before the first insertion and still holds, as the comment
    // stands before the string that grew.
    PlaceCaret(text.find("-- the") + 3);
    Send(kEventText, 0x4E2D, "a CJK character in a comment");
}

// Random edits of a script, key by key, against the whole parse: the pieces
// are the fragments an author types, open and close blocks, strings and
// brackets.
TEST_F(LuaEditedParse, RandomEditsGiveWhatAWholeParseGives) {
    const char* pieces[] = {"local x = ", "end", "\n", " ", "function f(a)", "if x then", "else", "\"", "'",
                            "[[", "]]", "--", "--[[", "(", ")", "{", "}", ".", ":", "t.y = 1", "return ", "x",
                            "count", "do", ";", "..", "=", "5", "::l::", "goto l", "repeat", "until x"};
    // The standard fixes the numbers this generator gives for a seed, and plain remainders are
    // taken instead of a distribution, whose results differ between libraries. A failing step
    // therefore comes back at the same place in each run.
    std::mt19937 random(2081);
    Start(kScript);
    // The text is not reset between the steps, so each parse builds on what many earlier ones
    // kept.
    for (int step = 0; step < 150 && !HasFatalFailure(); ++step) {
        const size_t length = editor->GetText().size();
        // One more than the length, so that the caret can also land at the very end.
        PlaceCaret(length == 0 ? 0 : random() % (length + 1));
        const std::string what = "step " + std::to_string(step);
        // About one step in three deletes, from 0 to 11 keys; the others type a piece.
        if (random() % 3 == 0)
            Backspaces(int(random() % 12), what);
        else
            TypeBoth(pieces[random() % std::size(pieces)], what);
    }
}

// A key in one function of a long script lexes that function and a little
// around it, not the script.
TEST_F(LuaEditedParse, AKeyInAFunctionReadsLittleOfALongScript) {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "function f" + std::to_string(i) + "(a)\n  local b = a + " + std::to_string(i) + "\n  return b\nend\n";
    SetText(text);
    const size_t whole = service->Parsed().TokenCount();
    // The caret goes right after the "a" of "a + 100", so the "x" lengthens a name and the number
    // of tokens stays the same.
    const size_t at = text.find("a + 100") + 1;
    editor->GetCarets().assign(1, {at, at, at, 0});
    Type("x");
    EXPECT_EQ(service->Parsed().TokenCount(), whole);
    // Each function has 14 tokens, about 2800 in all, so the bound is about 140 tokens or ten
    // functions.
    EXPECT_LT(service->Parsed().TokensLexed(), whole / 20);
    // The new name has no definition, so its class shows that the edited function was resolved
    // again and not merely read.
    EXPECT_EQ(ClassOf("ax"), "unknown");
}

} // namespace
