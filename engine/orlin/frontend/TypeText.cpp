/*
 * Reads a type, a signature or a list of types from a short text without running the full parser.
 * Lex turns the text into tokens, a small recursive descent walks them with one cursor that only
 * moves forward, and WrittenType and SignatureName turn what was read into a bpType. Each entry
 * point uses a fresh reader and succeeds only when the whole text is used up. On failure the
 * output may already have been written to.
 */
#include "orlin/frontend/TypeText.h"

#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/frontend/OrlinInputStream.h"
#include "orlin/frontend/ParseGuard.h"
#include "orlin/frontend/TTokenStream.h"

#include "OrlinLexer.h"

#include <algorithm>
#include <unordered_map>

namespace {

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsNamePart(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

// Any lexical error: the lexer drops what it cannot read, so without this
// an unreadable character would vanish from the text.
class LexErrorFlag : public antlr4::BaseErrorListener {
public:
    bool seen = false;
    void syntaxError(antlr4::Recognizer*, antlr4::Token*, size_t, size_t, const std::string&,
                     std::exception_ptr) override {
        seen = true;
    }
};

// The keyword tokens of the lexer by their text: a name that is a keyword
// lexes as the keyword.
const std::unordered_map<std::string, size_t>& KeywordTokens() {
    static const std::unordered_map<std::string, size_t> keywords = [] {
        std::unordered_map<std::string, size_t> found;
        OrlinInputStream input("");
        OrlinLexer lexer(&input);
        const antlr4::dfa::Vocabulary& vocabulary = lexer.getVocabulary();
        // Token types start at 1 in ANTLR. Literal names come in single quotes, so 'if' has four
        // characters and gives the text if; operators fail the name test and are left out.
        for (size_t type = 1; type <= vocabulary.getMaxTokenType(); ++type) {
            const std::string literal = vocabulary.getLiteralName(type);
            if (literal.size() < 3 || literal.front() != '\'' || literal.back() != '\'') continue;
            const std::string text = literal.substr(1, literal.size() - 2);
            if (IsNameStart(text[0]) && std::all_of(text.begin(), text.end(), IsNamePart))
                found.emplace(text, type);
        }
        return found;
    }();
    return keywords;
}

class TypeTextReader {
public:
    // False when the text does not lex cleanly.
    bool Lex(std::string_view text) {
        if (LexPlain(text)) return true;
        // LexPlain may have stored tokens before it gave up: for "a<<b" the name a is already in
        // the list, and without this it would be there twice.
        tokens.clear();
        OrlinInputStream input(text);
        OrlinLexer lexer(&input);
        LexErrorFlag errors;
        lexer.removeErrorListeners();
        lexer.addErrorListener(&errors);
        for (std::unique_ptr<antlr4::Token>& token : DrainTokens(lexer)) {
            if (token->getType() == antlr4::Token::EOF) break;
            if (token->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
            tokens.push_back({token->getType(), token->getText()});
        }
        return !errors.seen;
    }

    bool Type(bpType& type) { return Type(type, 0); }

    bool Signature(bpType& type) {
        // For "Foo<A>(B,C)" the args become B and C, while A goes only into the name. One leading
        // dot is accepted and dropped.
        Accept(OrlinLexer::T37);
        std::string name;
        if (!Name(name)) return false;
        std::vector<bpType> typeArgs;
        const bool hasTypeArgs = Accept(OrlinLexer::T20);
        if (hasTypeArgs && !(List(typeArgs) && Accept(OrlinLexer::T21))) return false;
        if (!Accept(OrlinLexer::EXP_OPEN)) return false;
        type = bpType(kTypeFuncPtr);
        // List needs at least one type, so empty parentheses have to be recognised before it is
        // called.
        if (!Is(OrlinLexer::EXP_CLOSE) && !List(type.args)) return false;
        if (!Accept(OrlinLexer::EXP_CLOSE)) return false;
        type.name = SignatureName(name, hasTypeArgs ? &typeArgs : nullptr);
        return true;
    }

    // Types are added to what the vector already holds, and those read before a failure stay in
    // it. A trailing comma fails, because a type must follow each one.
    bool List(std::vector<bpType>& types) {
        do {
            bpType type;
            if (!Type(type, 0)) return false;
            types.push_back(std::move(type));
        } while (Accept(OrlinLexer::T36));
        return true;
    }

    // Without this test "A B" would pass as the type A, with the rest ignored.
    bool AtEnd() const { return at == tokens.size(); }

private:
    struct Lexed {
        size_t type;
        std::string text;
    };

    // Type texts are mostly names, angle brackets, commas, parentheses and
    // "[]": those are lexed here, as the lexer would, without setting it up
    // for each text (which made reading a block's pins slow). Any other
    // character, or one that could start a longer token ("<<", "[ ]",
    // "..", a number), leaves the text to the lexer.
    bool LexPlain(std::string_view text) {
        for (size_t i = 0; i < text.size();) {
            const char c = text[i];
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
                ++i;
                continue;
            }
            if (IsNameStart(c)) {
                size_t end = i + 1;
                while (end < text.size() && IsNamePart(text[end])) ++end;
                std::string name(text.substr(i, end - i));
                const auto keyword = KeywordTokens().find(name);
                // Name accepts nothing but NAME, so a keyword has to carry its own type here or it
                // would be read as a type name.
                const size_t type = keyword != KeywordTokens().end() ? keyword->second : OrlinLexer::NAME;
                tokens.push_back({type, std::move(name)});
                i = end;
                continue;
            }
            // Type 0 means the character is not handled here and sends the whole text to the
            // lexer.
            size_t type = 0;
            size_t length = 1;
            switch (c) {
            case '<': type = next == '<' ? 0 : OrlinLexer::T20; break;
            // Each '>' is a token by itself, so in "A<B<C>>" the last two close one argument list
            // each.
            case '>': type = OrlinLexer::T21; break;
            case ',': type = OrlinLexer::T36; break;
            case '.': type = next == '.' ? 0 : OrlinLexer::T37; break;
            case '(': type = OrlinLexer::EXP_OPEN; break;
            case ')': type = OrlinLexer::EXP_CLOSE; break;
            case '[':
                type = next == ']' ? OrlinLexer::TARR : 0;
                length = 2;
                break;
            default: break;
            }
            if (type == 0) return false;
            tokens.push_back({type, std::string(text.substr(i, length))});
            i += length;
        }
        return true;
    }

    // The end of the text has no token of its own; the bounds test makes every question asked
    // there answer false.
    bool Is(size_t type) const { return at < tokens.size() && tokens[at].type == type; }

    bool Accept(size_t type) {
        if (!Is(type)) return false;
        ++at;
        return true;
    }

    bool Name(std::string& name) {
        if (!Is(OrlinLexer::NAME)) return false;
        name = tokens[at++].text;
        return true;
    }

    // Deeper argument lists are refused by the full parse, with its message.
    bool Type(bpType& type, size_t depth) {
        // The outermost type has depth 0 and each argument list adds one. The limit keeps long
        // nested text from exhausting the stack through recursion.
        if (depth > kMaxTypeNesting) return false;
        const bool isRef = Accept(OrlinLexer::TREF);
        std::string name;
        if (!Name(name)) return false;
        std::vector<bpType> args;
        if (Accept(OrlinLexer::T20)) {
            // At least one argument must follow the opening bracket, so "A<>" is refused.
            do {
                bpType arg;
                if (!Type(arg, depth + 1)) return false;
                args.push_back(std::move(arg));
            } while (Accept(OrlinLexer::T36));
            if (!Accept(OrlinLexer::T21)) return false;
        }
        size_t arrays = 0;
        while (Accept(OrlinLexer::TARR)) ++arrays;
        // The output is assigned only here, so a type that fails to read leaves the caller's value
        // alone.
        type = WrittenType(name, std::move(args), arrays, isRef);
        return true;
    }

    std::vector<Lexed> tokens;
    size_t at = 0;
};

} // namespace

bool ReadTypeText(std::string_view text, bpType& type) {
    TypeTextReader reader;
    return reader.Lex(text) && reader.Type(type) && reader.AtEnd();
}

bool ReadSignatureText(std::string_view text, bpType& type) {
    TypeTextReader reader;
    return reader.Lex(text) && reader.Signature(type) && reader.AtEnd();
}

bool ReadTypeListText(std::string_view text, std::vector<bpType>& types) {
    TypeTextReader reader;
    return reader.Lex(text) && reader.List(types) && reader.AtEnd();
}

bpType NamedType(int16_t symbol) {
    // A name in the type table gives its built-in kind; any other name is taken to be a class and
    // keeps its symbol.
    if (const uint8_t* kind = TypeNameTable().Find(symbol)) return bpType(*kind);
    bpType type(kTypeClass);
    type.name = symbol;
    return type;
}

bpType WrittenType(const std::string& name, std::vector<bpType> args, size_t arrays, bool isRef) {
    bpType type = NamedType(InternSymbol(name));
    type.args = std::move(args);
    // Class with exactly one argument is a kind of its own: "Class<Foo>" keeps the text of Foo as
    // its name and has no args. The name must be made before the args are cleared, since it is
    // read from them.
    if (name == "Class" && type.args.size() == 1) {
        type.kind = kTypeClassValue;
        type.name = InternSymbol(TypeToString(type.args.front()));
        type.args.clear();
    }
    // Each round wraps the type once more, so "A[][]" is an array of arrays of A. The reference
    // flag is set afterwards and so marks the outermost array, not the element.
    for (size_t i = 0; i < arrays; ++i) type = bpType(kTypeArray, std::move(type));
    type.isRef = isRef ? 1 : 0;
    return type;
}

int16_t SignatureName(const std::string& name, const std::vector<bpType>* typeArgs) {
    std::string text = name;
    // Null and an empty list differ: null gives "Foo", an empty list "Foo<>". The arguments are
    // joined by a bare comma, so spacing in the source does not change the symbol.
    if (typeArgs != nullptr) {
        text += '<';
        for (size_t i = 0; i < typeArgs->size(); ++i) {
            if (i > 0) text += ',';
            text += TypeToString((*typeArgs)[i]);
        }
        text += '>';
    }
    return InternSymbol(text);
}
