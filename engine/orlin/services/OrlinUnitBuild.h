#pragma once

// One run of the whole front end over a script's text, as the script
// editor's service does it after every keystroke: lex, parse (syntax errors
// are collected and the tree of what parsed is built anyway), the syntax
// tree, the action-part function for top-level statements, and the checks
// in their fixed order. What it built lives until the next run. The stored
// unit of a run free of messages is exactly what the player's loader reads.

#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/frontend/TTokenStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace antlr4::tree {
class ParseTreeVisitor;
}
class ClassDef;
class OrlinParse;
class TokenStreamNode;

struct OrlinUnitOptions {
    // A statement list (a visual script's code) rather than a whole script.
    bool blockMode = false;
    // The number in the name "__ap%d" of the top-level statements' function.
    int32_t actionPart = 0;
    // The function returns bool (an IfOrlin part), else void.
    bool returnsValue = false;
};

class OrlinUnitBuild {
public:
    OrlinUnitBuild();
    ~OrlinUnitBuild();
    OrlinUnitBuild(const OrlinUnitBuild&) = delete;
    OrlinUnitBuild& operator=(const OrlinUnitBuild&) = delete;

    // Replaces the previous run. The builder is the tree creator unless a
    // test hands in another.
    void Run(std::string_view text, const OrlinUnitOptions& options,
             antlr4::tree::ParseTreeVisitor* builder = nullptr);
    // Drops everything the last run built.
    void Drop();

    // The tokens of the last run, the end-of-input token left out.
    size_t TokenCount() const;
    const antlr4::Token* TokenAt(size_t index) const;
    const std::vector<CompileErrorRecord>& Errors() const { return context->errors; }
    CompileContext& Context() { return *context; }
    const CompileContext& Context() const { return *context; }
    bool HadSyntaxError() const { return syntaxError; }
    const CompileResult& Unit() const { return unit; }
    // The class that holds the top-level statements' function, or null.
    ClassDef* PartsClass() const { return parts.get(); }
    // Line, column and length - 1 of every token, as a stored unit keeps them.
    void FillTokenTable(TokenStreamNode& table) const;
    // The stored text of the unit ("#" and Base64 of the compressed unit
    // bytes, token table first); false with the reason when it cannot be made.
    bool Store(std::string& text, std::string& error) const;

private:
    void Release();
    void MakePartsClass(const OrlinUnitOptions& options);

    std::unique_ptr<CompileContext> context;
    std::unique_ptr<OrlinParse> parse;
    CompileResult unit;
    std::unique_ptr<ClassDef> parts;
    std::vector<std::unique_ptr<ClassDef>> made;
    bool syntaxError = false;
};

// What a run of a script's text stores, without an editor (the demo's
// builder uses it): true with the stored text when the text has no message
// of any kind; else false, and each message as "line %d: message" in error.
bool StoreOrlinScript(std::string_view text, const OrlinUnitOptions& options, std::string& stored,
                      std::string& error);
// The same in a build the caller keeps (what was checked stays readable).
bool StoreOrlinScript(OrlinUnitBuild& build, std::string_view text, const OrlinUnitOptions& options,
                      std::string& stored, std::string& error);
