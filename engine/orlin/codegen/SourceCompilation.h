#pragma once

// Script source compiled on its own, as plug-ins bring it: parsed into a
// unit, then checked and compiled beside the game's scripts (GameScripts.h,
// whose batch it shares). Main thread only. Engine code that holds data
// objects includes this: it names the checker's types without including
// them.

#include "orlin/analysis/CompileResult.h"

#include <memory>
#include <string_view>
#include <vector>

struct CompileContext;
struct CompileErrorRecord;
class TokenStreamNode;

// Script source (a plug-in's) parsed: its declarations and the token table
// of its text, which its compile errors are shown with.
struct ParsedScript {
    CompileResult unit;
    std::unique_ptr<TokenStreamNode> tokens;

    ParsedScript();
    ParsedScript(ParsedScript&&) noexcept;
    ParsedScript& operator=(ParsedScript&&) noexcept;
    ~ParsedScript();

    // Nothing was parsed: the text had syntax errors (or declares nothing).
    bool Empty() const { return unit.classes.empty() && unit.enums.empty() && unit.extensions.empty(); }
};

// Syntax errors are logged by the parse and recorded in parseRecord when
// one is given; they give an empty unit.
ParsedScript ParseScriptSource(std::string_view source, CompileContext* parseRecord = nullptr);
// Checks and compiles the unit on its own, with the game's scripts and the
// library in view, and runs the static constructors that have not run. The
// unit's declarations move into the compiled batch, which lives for the
// run; LastCompiledGameClasses() lists its classes then, and they are not
// entered in the game's class table. False when the check gave any
// diagnostic: the errors are logged with their source line and a marker
// (CompileErrorDisplay.h) and, when diagnostics is given, handed out as
// well.
bool CompileParsedUnit(ParsedScript& unit, std::string_view source,
                       std::vector<CompileErrorRecord>* diagnostics = nullptr);
