#pragma once

// The Lua functions scripts name (registerHookFunction) for the text layer:
// "setTextPosition" places a displayed text, "textRender" draws it,
// "textText" changes its words. Empty: no hook. A later name replaces the
// earlier one. Main thread only.

#include <string>

void SetTextPositionHookName(const std::string& name);
void SetTextRenderHookName(const std::string& name);
void SetTextTextHookName(const std::string& name);
const std::string& GetTextPositionHookName();
const std::string& GetTextRenderHookName();
const std::string& GetTextTextHookName();
