#pragma once

// The Lua language service of script editors (the console's Lua prompt and
// its Lua Errors view, the editor's Lua fields). After each change of the
// text it brings the parse up to it (reading again only the statements the
// change touched, LuaParsedText.h), resolves the scope tree, colours every
// token by what it is (a name by whether it is a local, an upvalue, a field,
// a known or an unknown global), and marks the syntax errors as warnings.
// WordAt highlights the uses of the symbol under a position, or the keywords
// of a block statement. While the user types it offers completions: globals
// and keywords when a word starts, the fields of a value after '.', ':' or a
// space, from the text itself, the editor's global-name index and the
// running Lua state (read without running the game's code). Enter indents
// the new line like the one before.

#include "orlin/services/CompletingLangInterface.h"
#include "orlin/services/LAutocompleteData.h"
#include "orlin/services/LuaParsedText.h"
#include "orlin/services/LuaScopeTree.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Event;
class ListBox;
class LuaGlobalIndex;
class ScriptEditor;
class TTessarline;
struct lua_State;

class LuaLangInterface : public CompletingLangInterface<LAutocompleteItem> {
public:
    // The editor owns the service. The index is the editor's (null in the
    // player); the game root is what engine lists and objects are read from
    // (may be null).
    LuaLangInterface(ScriptEditor* editor, TTessarline* gameRoot);
    LuaLangInterface(ScriptEditor* editor, LuaGlobalIndex* index, TTessarline* gameRoot);
    ~LuaLangInterface() override;

    std::string WordAt(int32_t position) override;
    void Reset() override;
    void Parse() override;
    void OnChar(uint32_t character) override;
    void SetContext(TTessarlineObject* object) override { context = object; }
    void OnCursorMoved() override;
    bool WantsFunctionOutline() const override { return true; }

    // The state read for known globals and completion: the engine's state
    // unless one is set.
    void SetLuaState(lua_State* state) { luaState = state; }
    lua_State* LuaState() const;

    // For LookupVars.
    // Tokens first to last (inclusive; those in the table) get the node.
    void SetTokenNodes(int32_t first, int32_t last, LNode* node) {
        const auto count = int32_t(tokenNodes.size());
        if (last < 0 || first >= count) return;
        std::fill(tokenNodes.begin() + std::max(first, 0), tokenNodes.begin() + std::min(last + 1, count), node);
    }
    void RegisterRange(LTokenRange range, LNode* node);
    bool IsKnownGlobal(const std::string& name);

    // What the last parse built; for the editor's controls and the tests.
    const LScopeNode* ScopeTree() const { return parsed.Root(); }
    const LuaParsedText& Parsed() const { return parsed; }
    LNode* NodeAtRange(LTokenRange range) const;
    LNode* TokenNode(int32_t token) const;

    // Inserts the selected item; nothing without a selection.
    void AcceptCompletion();

private:
    void LetGoOfLastParse();
    void MarkErrors();
    void Colour();
    const char* ClassOf(size_t token) const;
    void Mark(LTokenRange range, uint32_t colour);

    // Completion (LuaCompletion.cpp).
    void CreateWidgets();
    bool FilterEvent(Event* event);
    void HandleClosed(uint32_t character);
    void CompleteName();
    void CompleteField();
    void Indent();
    void OpenList(std::vector<LAutocompleteItem> items);
    void CloseList();
    void FollowCaret();
    void FollowField();
    void AddIndexCandidates(LNode* node, std::vector<LAutocompleteItem>& items);

    ScriptEditor* editor;
    LuaGlobalIndex* index = nullptr;
    TTessarline* gameRoot = nullptr;
    TTessarlineObject* context = nullptr;
    lua_State* luaState = nullptr;

    LuaParsedText parsed{spans};
    std::vector<LNode*> tokenNodes;
    // The range map: a range of one token (nearly every one) by its token,
    // the others by both ends.
    std::vector<LNode*> tokenRanges;
    std::unordered_map<uint64_t, LNode*> rangeMap;

    // Completion state.
    int32_t mode = 0; // 0 a name, 1 a field
    int32_t completedToken = -1;
};

// The sorted candidates, case-insensitively, without repeats of one name.
void SortAndMergeCandidates(std::vector<LAutocompleteItem>& items);
