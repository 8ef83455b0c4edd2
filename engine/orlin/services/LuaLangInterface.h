#pragma once

// The Lua language service of script editors (the console's Lua prompt and
// its Lua Errors view, the editor's Lua fields). After each change of the
// text it colours every token with the skin's script colours: keywords,
// operators and punctuation "keyword", strings "string", numbers
// "knownglobal", comments "comment", names "foreground". The editor keeps a
// function outline for it. Resolving names through a scope tree, syntax
// warnings, highlighting a symbol's uses and completion are not built yet:
// names stay "foreground", as an unresolved name is.

#include "ui/toolkit/LangInterface.h"

class ScriptEditor;
class TTessarline;

class LuaLangInterface : public LangInterface {
public:
    // The editor owns the service. The game root is for completion, which
    // is not built yet; it may be null.
    LuaLangInterface(ScriptEditor* editor, TTessarline* gameRoot);

    // Empty: no name resolves without the scope tree.
    std::string WordAt(int32_t position) override;
    void Reset() override {}
    void Parse() override;
    void OnChar(uint32_t) override {}
    void SetContext(TTessarlineObject* object) override { context = object; }
    void OnCursorMoved() override {}
    bool WantsFunctionOutline() const override { return true; }

private:
    ScriptEditor* editor;
    TTessarlineObject* context = nullptr;
};
