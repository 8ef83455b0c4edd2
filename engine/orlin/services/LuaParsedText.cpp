#include "orlin/services/LuaParsedText.h"

#include "orlin/services/LuaLangVisitor.h"
#include "orlin/services/TokenSpans.h"

#include "Token.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

void ShiftToken(int32_t& token, int32_t delta) {
    if (token >= 0) token += delta;
}

void ShiftRange(LNode& node, int32_t delta) {
    ShiftToken(node.first, delta);
    ShiftToken(node.last, delta);
}

// Every token index the node and what it holds record.
void ShiftTokens(LNode& node, int32_t delta) {
    ShiftRange(node, delta);
    switch (node.kind) {
    case kLIndex:
        if (auto& base = static_cast<LIndexNode&>(node).base) ShiftTokens(*base, delta);
        break;
    case kLAssign:
        for (const std::unique_ptr<LNode>& target : static_cast<LAssignNode&>(node).targets)
            ShiftTokens(*target, delta);
        break;
    case kLFuncCall: {
        auto& call = static_cast<LFuncCallNode&>(node);
        if (call.callee) ShiftTokens(*call.callee, delta);
        for (const std::unique_ptr<LNode>& argument : call.arguments)
            ShiftTokens(*argument, delta);
        break;
    }
    case kLBlock:
        for (LTokenRange& keyword : static_cast<LBlock&>(node).keywords) {
            ShiftToken(keyword.first, delta);
            ShiftToken(keyword.second, delta);
        }
        break;
    case kLScope: {
        auto& scope = static_cast<LScopeNode&>(node);
        for (const std::unique_ptr<LNode>& child : scope.children)
            ShiftTokens(*child, delta);
        for (const std::unique_ptr<LBlock>& block : scope.blocks)
            ShiftTokens(*block, delta);
        break;
    }
    default:
        break;
    }
}

template <typename T> void ShiftAll(std::vector<std::unique_ptr<T>>& nodes, size_t from, int32_t delta) {
    if (delta == 0) return;
    for (size_t i = from; i < nodes.size(); ++i)
        ShiftTokens(*nodes[i], delta);
}

// Replaces the nodes from first to before end with the new ones.
template <typename T>
void SpliceNodes(std::vector<std::unique_ptr<T>>& nodes, size_t first, size_t end,
                 std::vector<std::unique_ptr<T>>& added) {
    nodes.erase(nodes.begin() + ptrdiff_t(first), nodes.begin() + ptrdiff_t(end));
    nodes.insert(nodes.begin() + ptrdiff_t(first), std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
}

size_t CommonPrefix(const std::string& a, const std::string& b) {
    const size_t most = std::min(a.size(), b.size());
    size_t n = 0;
    // Whole words first: the texts are long and differ in one place.
    while (n + sizeof(uint64_t) <= most && std::memcmp(a.data() + n, b.data() + n, sizeof(uint64_t)) == 0)
        n += sizeof(uint64_t);
    while (n < most && a[n] == b[n])
        ++n;
    return n;
}

size_t CommonSuffix(const std::string& a, const std::string& b, size_t most) {
    size_t n = 0;
    while (n < most && a[a.size() - 1 - n] == b[b.size() - 1 - n])
        ++n;
    return n;
}

} // namespace

// One parse of a stretch of the text from a statement's start: its tokens,
// statements, errors and scope nodes, with token indexes counted from the
// stretch's first token and bytes from the text's start.
struct LuaParsedText::Region : LuaTopLevelWatch {
    // Where the stretch begins in the text.
    int32_t byteOffset = 0;
    // Whether an old statement that began cleanly begins at the byte with as
    // many brackets open: the parse can stop there. Empty: it reads on.
    std::function<bool(int32_t byte, int32_t brackets)> resumes;

    std::vector<uint16_t> types;
    std::vector<int32_t> spans;
    // Every token it lexed, the end of input included.
    size_t lexed = 0;
    std::vector<LuaStatementUnit> units;
    std::vector<LuaSyntaxError> errors;
    std::unique_ptr<LScopeNode> root;
    // The token it stopped before, or -1 when it read to the stretch's end,
    // and the byte that token begins at.
    int32_t cut = -1;
    int32_t cutByte = 0;
    size_t furthest = 0;
    bool stoppedTooDeep = false;
    // The visitor saw the statements the parse saw.
    bool consistent = false;

    void Read(std::string_view stretch);

    void Lexed(const TokenList& tokens) override;
    void StatementBegins(size_t token, size_t errorsBefore) override;
    bool StatementEnded(size_t next, size_t furthestRead, bool recovering) override;

private:
    // Brackets open before the token; the statements ask in token order.
    int32_t OpenBefore(size_t token);

    std::string_view input;
    // Where OpenBefore counted to, and what it counted.
    size_t countedTo = 0;
    int32_t countedOpen = 0;
    size_t lastNext = size_t(-1);
    bool lastRecovering = false;
};

// Each statement of the top level is visited as the parser closes it, and
// its parse nodes go: the stretch's parse tree is never alive whole. The
// parse, with its tokens, goes once the scope tree is built.
void LuaParsedText::Region::Read(std::string_view stretch) {
    input = stretch;
    LuaLangVisitor visitor;
    const LuaParse parse(
        stretch, [&visitor](antlr4::ParserRuleContext* statement) { visitor.VisitChunkStatement(statement); },
        this);
    stoppedTooDeep = parse.StoppedTooDeep();
    errors = parse.Errors();
    parse.Chunk()->accept(&visitor);
    root = visitor.TakeRoot();
    const std::vector<LuaLangVisitor::TopLevelEnd>& ends = visitor.TopLevelEnds();
    consistent = root != nullptr && ends.size() == units.size();
    for (size_t i = 0; consistent && i < units.size(); ++i) {
        const LuaLangVisitor::TopLevelEnd before = i > 0 ? ends[i - 1] : LuaLangVisitor::TopLevelEnd{};
        units[i].children = int32_t(ends[i].children - before.children);
        units[i].blocks = int32_t(ends[i].blocks - before.blocks);
    }
    if (cut < 0) return;
    types.resize(size_t(cut));
    spans.resize(size_t(cut) * 2);
}

// The lexer counts code points, decoded as its input stream decodes them;
// their bytes are needed only here, before the parse builds its tree.
void LuaParsedText::Region::Lexed(const TokenList& tokens) {
    const std::vector<int32_t> starts = CodePointStarts(input);
    lexed = tokens.size();
    types.reserve(tokens.size());
    spans.reserve(tokens.size() * 2);
    for (const std::unique_ptr<antlr4::Token>& token : tokens) {
        const size_t type = token->getType();
        // The end of input's type is -1: every other fits in 16 bits.
        types.push_back(uint16_t(type));
        if (type == antlr4::Token::EOF) continue;
        AppendTokenSpan(spans, starts, token->getStartIndex(), token->getStopIndex());
        spans[spans.size() - 2] += byteOffset;
        spans[spans.size() - 1] += byteOffset;
    }
}

void LuaParsedText::Region::StatementBegins(size_t token, size_t errorsBefore) {
    LuaStatementUnit unit;
    if (!units.empty()) {
        unit.firstToken = int32_t(token);
        unit.firstError = int32_t(errorsBefore);
        unit.cleanStart = token == lastNext && !lastRecovering;
    }
    unit.brackets = OpenBefore(size_t(unit.firstToken));
    units.push_back(unit);
}

int32_t LuaParsedText::Region::OpenBefore(size_t token) {
    if (token < countedTo) {
        countedTo = 0;
        countedOpen = 0;
    }
    for (; countedTo < token && countedTo < types.size(); ++countedTo) {
        const size_t type = types[countedTo];
        if (LuaOpensBracket(type)) ++countedOpen;
        if (LuaClosesBracket(type) && countedOpen > 0) --countedOpen;
    }
    return countedOpen;
}

bool LuaParsedText::Region::StatementEnded(size_t next, size_t furthestRead, bool recovering) {
    units.back().lookahead = int32_t(furthestRead);
    lastNext = next;
    lastRecovering = recovering;
    furthest = furthestRead;
    if (recovering || !resumes || next >= spans.size() / 2) return false;
    if (!resumes(spans[next * 2], OpenBefore(next))) return false;
    cut = int32_t(next);
    cutByte = spans[next * 2];
    return true;
}

LuaParsedText::LuaParsedText(std::vector<int32_t>& spans_) : spans(spans_) {}

LuaParsedText::~LuaParsedText() = default;

void LuaParsedText::Clear() {
    parsed.clear();
    types.clear();
    spans.clear();
    units.clear();
    errors.clear();
    root.reset();
    updatable = false;
    tokensLexed = 0;
}

int32_t LuaParsedText::UnitStart(size_t unit) const {
    return unit == 0 ? 0 : spans[size_t(units[unit].firstToken) * 2];
}

void LuaParsedText::Update(const std::string& text, const std::function<void()>& beforeWhole) {
    if (updatable && text == parsed) {
        tokensLexed = 0;
        return;
    }
    if (updatable && ParseEdited(text)) {
        parsed = text;
        return;
    }
    // A long text's last parse would stand beside the new one.
    if (beforeWhole) beforeWhole();
    Clear();
    ParseWhole(text);
    parsed = text;
}

void LuaParsedText::ParseWhole(const std::string& text) {
    Region region;
    region.Read(text);
    tokensLexed = region.lexed;
    types = std::move(region.types);
    spans = std::move(region.spans);
    units = std::move(region.units);
    errors = std::move(region.errors);
    root = std::move(region.root);
    // A NUL ends what the lexer reads; a text with one is read whole.
    updatable = region.consistent && !region.stoppedTooDeep && !units.empty() &&
                std::memchr(text.data(), 0, text.size()) == nullptr;
}

bool LuaParsedText::ParseEdited(const std::string& text) {
    const size_t prefix = CommonPrefix(parsed, text);
    const size_t suffix = CommonSuffix(parsed, text, std::min(parsed.size(), text.size()) - prefix);
    const auto oldEditEnd = int32_t(parsed.size() - suffix);
    const auto byteDelta = int32_t(int64_t(text.size()) - int64_t(parsed.size()));
    if (std::memchr(text.data() + prefix, 0, text.size() - suffix - prefix) != nullptr) return false;
    // The first token the edit may have changed: the one holding the byte
    // before it (typing after a name lengthens the name), or the next.
    const int32_t positioned = int32_t(spans.size() / 2);
    int32_t changed = prefix == 0 ? 0 : SpanTokenAtOrAfter(spans, int64_t(prefix) - 1);
    if (changed < 0) changed = positioned;
    // The last statement before it that begins cleanly with no bracket open,
    // after statements that looked at nothing it changed.
    auto after = std::partition_point(units.begin(), units.end(),
                                      [&](const LuaStatementUnit& unit) { return unit.firstToken < changed; });
    size_t first = after == units.begin() ? 0 : size_t(after - units.begin()) - 1;
    while (first > 0 && (!units[first].cleanStart || units[first].brackets != 0 ||
                         units[first - 1].lookahead >= changed))
        --first;
    // The statements after the edit where the parse can stop.
    size_t resume = first + 1;
    while (resume < units.size() && UnitStart(resume) < oldEditEnd)
        ++resume;
    const int32_t start = UnitStart(first);
    // The first old statement at or after the byte (in the old text).
    auto unitFrom = [&](int32_t old) {
        return std::partition_point(units.begin() + ptrdiff_t(resume), units.end(),
                                    [&](const LuaStatementUnit& unit) { return UnitStart(size_t(&unit - units.data())) < old; });
    };
    auto resumes = [&](int32_t byte, int32_t brackets) {
        auto unit = unitFrom(byte - byteDelta);
        return unit != units.end() && UnitStart(size_t(unit - units.begin())) == byte - byteDelta && unit->cleanStart &&
               unit->brackets == brackets;
    };
    // The stretch lexed reaches a few statements past the edit, and further
    // each time the parse needed more of it.
    tokensLexed = 0;
    for (size_t reach = 2;; reach *= 4) {
        const size_t endUnit = resume + reach;
        const size_t end = endUnit < units.size() ? size_t(UnitStart(endUnit) + byteDelta) : text.size();
        Region region;
        region.byteOffset = start;
        region.resumes = resumes;
        region.Read(std::string_view(text).substr(size_t(start), end - size_t(start)));
        tokensLexed += region.lexed;
        if (!region.consistent || region.stoppedTooDeep) return false;
        // At the text's end the stretch ends as the text does; before it,
        // the parse must not have looked at the last token, which the
        // stretch's end may have cut short.
        const bool toTheEnd = end == text.size();
        const bool stopped = region.cut >= 0 && (toTheEnd || region.furthest + 2 < region.lexed);
        if (!stopped && !toTheEnd) continue;
        const size_t stopUnit = stopped ? size_t(unitFrom(region.cutByte - byteDelta) - units.begin()) : units.size();
        Splice(region, first, stopUnit, byteDelta);
        return true;
    }
}

void LuaParsedText::Splice(Region& region, size_t first, size_t end, int32_t byteDelta) {
    const bool toTheEnd = end == units.size();
    const int32_t firstToken = units[first].firstToken;
    const int32_t endToken = toTheEnd ? int32_t(types.size()) : units[end].firstToken;
    const int32_t tokenDelta = int32_t(region.types.size()) - (endToken - firstToken);
    const int32_t firstError = units[first].firstError;
    const int32_t endError = toTheEnd ? int32_t(errors.size()) : units[end].firstError;
    const int32_t errorDelta = int32_t(region.errors.size()) - (endError - firstError);
    size_t firstChild = 0, firstBlock = 0;
    for (size_t u = 0; u < first; ++u) {
        firstChild += size_t(units[u].children);
        firstBlock += size_t(units[u].blocks);
    }
    size_t endChild = firstChild, endBlock = firstBlock;
    for (size_t u = first; u < end; ++u) {
        endChild += size_t(units[u].children);
        endBlock += size_t(units[u].blocks);
    }
    // What follows moves by the difference.
    for (size_t u = end; u < units.size(); ++u) {
        units[u].firstToken += tokenDelta;
        units[u].lookahead += tokenDelta;
        units[u].firstError += errorDelta;
    }
    for (size_t e = size_t(endError); e < errors.size(); ++e) {
        ShiftToken(errors[e].firstToken, tokenDelta);
        ShiftToken(errors[e].lastToken, tokenDelta);
    }
    const size_t endSpan = std::min(size_t(endToken) * 2, spans.size());
    for (size_t i = endSpan; i < spans.size(); ++i)
        spans[i] += byteDelta;
    ShiftAll(root->children, endChild, tokenDelta);
    ShiftAll(root->blocks, endBlock, tokenDelta);
    // The region's own count from the text's first token.
    for (LuaStatementUnit& unit : region.units) {
        unit.firstToken += firstToken;
        unit.lookahead += firstToken;
        unit.firstError += firstError;
    }
    for (LuaSyntaxError& error : region.errors) {
        ShiftToken(error.firstToken, firstToken);
        ShiftToken(error.lastToken, firstToken);
    }
    ShiftAll(region.root->children, 0, firstToken);
    ShiftAll(region.root->blocks, 0, firstToken);
    types.erase(types.begin() + firstToken, types.begin() + endToken);
    types.insert(types.begin() + firstToken, region.types.begin(), region.types.end());
    spans.erase(spans.begin() + ptrdiff_t(firstToken) * 2, spans.begin() + ptrdiff_t(endSpan));
    spans.insert(spans.begin() + ptrdiff_t(firstToken) * 2, region.spans.begin(), region.spans.end());
    errors.erase(errors.begin() + firstError, errors.begin() + endError);
    errors.insert(errors.begin() + firstError, region.errors.begin(), region.errors.end());
    units.erase(units.begin() + ptrdiff_t(first), units.begin() + ptrdiff_t(end));
    units.insert(units.begin() + ptrdiff_t(first), region.units.begin(), region.units.end());
    SpliceNodes(root->children, firstChild, endChild, region.root->children);
    SpliceNodes(root->blocks, firstBlock, endBlock, region.root->blocks);
    // The chunk runs from the first token on the default channel to the end.
    if (first == 0) root->first = region.root->first;
    if (toTheEnd) {
        root->last = region.root->last;
        ShiftToken(root->last, firstToken);
    } else {
        ShiftToken(root->last, tokenDelta);
    }
}
