#pragma once

// Compile errors of script source as the log shows them: the message with
// the source line and a marker under the faulty text.

#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/StatementNodes.h"

#include <string>
#include <string_view>
#include <vector>

// A compile error as the log shows it: with a position, "line %d: %s:\n%s\n%s"
// (line, message, the line's text, a marker of "#" under the faulty text,
// indented by its column with a tab counted as four columns); without one
// "%s: %s" with "<unknown>".
std::string FormatCompileError(std::string_view source, const std::vector<TokenStreamNode::TokenPlace>& tokens,
                               const CompileErrorRecord& error);
// Logs every error of kind 1 at level 2 as FormatCompileError shows it; when
// only warnings made a unit fail, one line says so. False when anything was
// reported.
bool FormatCompileErrors(std::string_view source, const std::vector<TokenStreamNode::TokenPlace>& tokens,
                         const std::vector<CompileErrorRecord>& errors, std::string_view unitName);
