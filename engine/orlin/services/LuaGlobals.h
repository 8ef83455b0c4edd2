#pragma once

// Two readers of a Lua text that need no editor. GetGlobals reports every
// global the text reads or assigns, and every field path taken from a
// global, with the line of each occurrence, and gives the modules it loads
// with require statements; the editor's indexing thread builds its global
// index from it while the UI thread parses, so it shares nothing with a
// language service. LuaTokenize hands the text of each string literal, its
// delimiters included, to a callback.

#include "orlin/frontend/TTokenStream.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class LScopeNode;

// path: the global's name, then one field per level; valid during the call.
using LuaGlobalReport = std::function<void(const std::vector<const std::string*>& path, int32_t line, bool assigned)>;

void GetGlobals(std::string_view text, const LuaGlobalReport& report, std::vector<std::string>& modules);
// The same over a parse's tokens and the scope tree built from it, for a
// caller that holds them already (its variables are looked up here).
void ReportGlobals(const TokenList& tokens, LScopeNode& root, const LuaGlobalReport& report,
                   std::vector<std::string>& modules);

void LuaTokenize(std::string_view text, const std::function<void(const std::string&)>& callback);
// The same over tokens lexed already.
void ReportStringLiterals(const TokenList& tokens, const std::function<void(const std::string&)>& callback);
