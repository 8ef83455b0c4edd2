#include "orlin/frontend/TypeText.h"

#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/frontend/OrlinInputStream.h"
#include "orlin/frontend/ParseGuard.h"
#include "orlin/frontend/TTokenStream.h"

#include "OrlinLexer.h"

namespace {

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

class TypeTextReader {
public:
    // False when the text does not lex cleanly.
    bool Lex(std::string_view text) {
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
        Accept(OrlinLexer::T37);
        std::string name;
        if (!Name(name)) return false;
        std::vector<bpType> typeArgs;
        const bool hasTypeArgs = Accept(OrlinLexer::T20);
        if (hasTypeArgs && !(List(typeArgs) && Accept(OrlinLexer::T21))) return false;
        if (!Accept(OrlinLexer::EXP_OPEN)) return false;
        type = bpType(kTypeFuncPtr);
        if (!Is(OrlinLexer::EXP_CLOSE) && !List(type.args)) return false;
        if (!Accept(OrlinLexer::EXP_CLOSE)) return false;
        type.name = SignatureName(name, hasTypeArgs ? &typeArgs : nullptr);
        return true;
    }

    bool List(std::vector<bpType>& types) {
        do {
            bpType type;
            if (!Type(type, 0)) return false;
            types.push_back(std::move(type));
        } while (Accept(OrlinLexer::T36));
        return true;
    }

    bool AtEnd() const { return at == tokens.size(); }

private:
    struct Lexed {
        size_t type;
        std::string text;
    };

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
        if (depth > kMaxTypeNesting) return false;
        const bool isRef = Accept(OrlinLexer::TREF);
        std::string name;
        if (!Name(name)) return false;
        std::vector<bpType> args;
        if (Accept(OrlinLexer::T20)) {
            do {
                bpType arg;
                if (!Type(arg, depth + 1)) return false;
                args.push_back(std::move(arg));
            } while (Accept(OrlinLexer::T36));
            if (!Accept(OrlinLexer::T21)) return false;
        }
        size_t arrays = 0;
        while (Accept(OrlinLexer::TARR)) ++arrays;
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
    if (const uint8_t* kind = TypeNameTable().Find(symbol)) return bpType(*kind);
    bpType type(kTypeClass);
    type.name = symbol;
    return type;
}

bpType WrittenType(const std::string& name, std::vector<bpType> args, size_t arrays, bool isRef) {
    bpType type = NamedType(InternSymbol(name));
    type.args = std::move(args);
    if (name == "Class" && type.args.size() == 1) {
        type.kind = kTypeClassValue;
        type.name = InternSymbol(TypeToString(type.args.front()));
        type.args.clear();
    }
    for (size_t i = 0; i < arrays; ++i) type = bpType(kTypeArray, std::move(type));
    type.isRef = isRef ? 1 : 0;
    return type;
}

int16_t SignatureName(const std::string& name, const std::vector<bpType>* typeArgs) {
    std::string text = name;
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
