/*
 * Turns script text into a stored unit, and a stored unit back into checked classes and source
 * text. Both store functions parse into a local context, build the tree and serialize it with a
 * token table. A whole script also goes through the class checks first, since the checked tree is
 * the one written, while a block skips them. Loading runs the same class checks on the tree it
 * reads, and its result can then be printed as source. Messages come from the context's error
 * list, so they are gathered after the last step that reports into it.
 */
#include "OrlinStore.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/codegen/NativeClassTable.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/frontend/OrlinParse.h"
#include "orlin/frontend/OrlinSyntaxTree.h"

#include "OrlinParser.h"

namespace {

// The token table of a parse: line, column and length - 1 of every token.
void FillTokenTable(const TokenList& tokens, TokenStreamNode& table) {
    // Entries go in token order, one per token, because messages refer to a token by its index in
    // this table.
    for (const std::unique_ptr<antlr4::Token>& token : tokens) {
        TokenStreamNode::TokenPlace place;
        place.line = static_cast<int32_t>(token->getLine());
        place.column = static_cast<int32_t>(token->getCharPositionInLine());
        // The stop index is inclusive: a token over characters 4 to 6 gives 2. Both ends are cast
        // before subtracting so that the result is signed.
        place.lengthMinusOne =
            static_cast<int32_t>(token->getStopIndex()) - static_cast<int32_t>(token->getStartIndex());
        table.tokens.push_back(place);
    }
}

int32_t LineIn(const TokenStreamNode& tokens, int32_t token) {
    if (token < 0 || static_cast<size_t>(token) >= tokens.tokens.size()) return 0;
    return tokens.tokens[static_cast<size_t>(token)].line;
}

// A stored unit keeps no source text, so a message's text span stays empty.
OrlinCheckMessage StoredMessage(int32_t line, const CompileErrorRecord& error) {
    return {line, error.level, error.message, error.firstToken, error.lastToken, std::string()};
}

// Red = 0 and Green = 1 of Color give "enum Color { Red = 0, Green = 1 }"; without entries the
// text is "enum Color { }".
std::string EnumSource(const EnumDef& found) {
    const char* name = SymbolName(found.name);
    std::string text = std::string("enum ") + (name != nullptr ? name : "") + " {";
    for (size_t i = 0; i < found.entries.size(); ++i)
        text += (i > 0 ? ", " : " ") + found.entries[i].name + " = " +
                std::to_string(static_cast<int32_t>(found.entries[i].value));
    return text + " }\n";
}

} // namespace

OrlinStoredText StoreOrlinText(std::string_view text) {
    RegisterScriptApi();
    OrlinStoredText stored;
    CompileContext context;
    OrlinParse parse(text, context);
    antlr4::ParserRuleContext* root = parse.Run([](OrlinParser& p) { return p.compileUnit(); });
    antlrcpp::Any built = BuildTreeOf(root, context);
    if (!parse.HasErrors() && built.is<CompileResult>()) {
        CompileResult& unit = built.as<CompileResult>();
        TokenStreamNode tokens;
        FillTokenTable(parse.Tokens(), tokens);
        // These classes must live until the unit is serialized. Declared after the tree, they are
        // destroyed before it.
        std::vector<std::unique_ptr<ClassDef>> made = CheckUnitClasses(unit, context);
        SerializeUnit(unit, &tokens, stored.text, stored.error);
        for (const CompileErrorRecord& error : context.errors)
            stored.messages.push_back(StoredMessage(LineIn(tokens, error.firstToken), error));
        return stored;
    }
    // Reached after syntax errors or when no unit was built; text and error both stay empty.
    TokenStreamNode tokens;
    FillTokenTable(parse.Tokens(), tokens);
    for (const CompileErrorRecord& error : context.errors)
        stored.messages.push_back(StoredMessage(LineIn(tokens, error.firstToken), error));
    return stored;
}

OrlinStoredText StoreOrlinBlock(std::string_view text) {
    RegisterScriptApi();
    OrlinStoredText stored;
    CompileContext context;
    OrlinParse parse(text, context);
    antlr4::ParserRuleContext* root = parse.Run([](OrlinParser& p) { return p.blockEof(); });
    antlrcpp::Any built = BuildTreeOf(root, context);
    TokenStreamNode tokens;
    FillTokenTable(parse.Tokens(), tokens);
    if (!parse.HasErrors() && built.is<CompileResult>())
        SerializeUnit(built.as<CompileResult>(), &tokens, stored.text, stored.error);
    for (const CompileErrorRecord& error : context.errors)
        stored.messages.push_back(StoredMessage(LineIn(tokens, error.firstToken), error));
    return stored;
}

OrlinLoadedUnit LoadAndCheckStored(std::string_view storedText) {
    RegisterScriptApi();
    OrlinLoadedUnit loaded;
    loaded.loaded = LoadSerializedUnit(storedText, loaded.stored);
    // A failed load returns without messages, so callers have to test the flag rather than the
    // list.
    if (!loaded.loaded) return loaded;
    loaded.made = CheckUnitClasses(loaded.stored.unit, *loaded.context);
    for (const CompileErrorRecord& error : loaded.context->errors)
        loaded.messages.push_back(StoredMessage(loaded.stored.LineOf(error.firstToken), error));
    return loaded;
}

std::string StoredUnitSource(const OrlinLoadedUnit& loaded) {
    std::string text;
    for (const EnumDef* found : loaded.stored.unit.enums)
        if (found != nullptr) text += EnumSource(*found);
    for (ClassDef* found : loaded.stored.unit.classes)
        if (found != nullptr) text += found->ToSource(0) + "\n";
    if (loaded.stored.unit.block != nullptr) text += loaded.stored.unit.block->ToSource(0);
    return text;
}
