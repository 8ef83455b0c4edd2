#pragma once

// The Orlin language service of script editors (the blocks editor's code
// view, the debugger's workspace). After each change of the text it runs the
// whole front end and the checks over it, colours every token by what it is
// (a local, a field, a written type), marks syntax errors as warnings and
// checker errors as errors, logs the errors with their source line, and
// when the script is free of messages stores its unit in the edited object,
// which is exactly what the player loads. WordAt marks the uses of the
// variable under a position. While the user types it offers names, members,
// case values and override stubs, shows the signatures of the call being
// written, and indents after Enter and '}'.

#include "orlin/services/AutocompleteData.h"
#include "orlin/services/CompletingLangInterface.h"
#include "orlin/services/OrlinUnitBuild.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace antlr4 {
class Token;
}
class BaseContainer;
class ClassDef;
class Event;
class INode;
class ListBox;
class ScriptEditor;
class Tooltip;
class bpType;

// The field of a script object that holds its stored unit.
constexpr int32_t kStoredCodeField = 903;

class OrlinLangInterface : public CompletingLangInterface<OrlinCompletionItem> {
public:
    OrlinLangInterface(ScriptEditor* editor, bool blockMode, int32_t actionPart, bool returnsValue);
    ~OrlinLangInterface() override;

    std::string WordAt(int32_t position) override;
    void Reset() override;
    void Parse() override;
    void OnChar(uint32_t character) override;
    void SetContext(TTessarlineObject* object_) override { object = object_; }
    void OnCursorMoved() override;

    INode* TokenNode(int32_t token) const;

    // Receives the messages of every parse, one per line (empty without).
    std::function<void(const std::string&)> errorCallback;
    // Whether a parse free of messages stores the unit in the object.
    bool storeCompiled = true;
    // The action part whose statements the text is (its id names the
    // statements' function) and whether they answer a condition; the next
    // parse builds with them.
    void SetActionPart(int32_t part, bool returnsValue);
    const OrlinUnitOptions& Options() const { return options; }
    // For tests: the tree builder the next parses use instead of the tree
    // creator (not owned; null for the tree creator).
    void SetTreeBuilderForTesting(antlr4::tree::ParseTreeVisitor* builder) { testBuilder = builder; }

    const OrlinUnitBuild& Build() const { return build; }

    // The signature tooltip.
    Tooltip* SignatureTooltip() const { return tooltip; }
    bool IsTooltipShown() const;
    // Inserts the selected item; nothing without a selection.
    void AcceptCompletion();

private:
    void ComputeSpans(const std::string& text);
    void MapTokenNodes();
    void StoreUnit();
    void MarkDiagnostics();
    void Colour();
    const char* ClassOf(size_t token) const;
    void AddScopeMarker(const INode* node, uint32_t colour);

    // Completion, tooltip and indentation (OrlinCompletion.cpp).
    void CreateWidgets();
    bool FilterEvent(Event* event);
    void Dispatch(uint32_t character);
    void CompleteName();
    void CompleteMember(uint32_t character);
    void ShowPopup();
    void ClosePopup();
    void FollowCaret();
    void FollowMember();
    void ShowSignature();
    void ShowTooltipText(const std::string& text);
    void HideTooltip();
    void CheckTooltip();
    void Indent();
    void Unindent();
    void Refresh();

    ScriptEditor* editor;
    TTessarlineObject* object = nullptr;
    OrlinUnitOptions options;
    OrlinUnitBuild build;
    antlr4::tree::ParseTreeVisitor* testBuilder = nullptr;
    // The spans come straight from the walk over the text. Nothing looks a
    // position up by token pointer, so no table by pointer is kept beside
    // them: one keyed on pointer values modulo a fixed bucket count put a
    // 2,000-line script's tokens into a few long chains, a quarter of every
    // parse.
    std::vector<INode*> tokenNodes;

    // Completion state.
    Tooltip* tooltip = nullptr;
    BaseContainer* tooltipRoot = nullptr;
    std::string prefix;
    int32_t mode = 0; // 0 a name, 1 a member
    int32_t completionToken = -1;
    int32_t tooltipToken = -1;
};

// Stores the text in the object's stored-unit field, with notification.
void WriteStoredCode(TTessarlineObject& object, const std::string& stored);
// The stored code text of the object (empty without one).
std::string ReadStoredCode(TTessarlineObject& object);

OrlinLangInterface* NewOrlinLangInterface(ScriptEditor* editor, bool blockMode, int32_t actionPart,
                                          bool returnsValue);

// The text of one logged error: "line %d: message:\n<source line>\n<underline>",
// the underline the token's column in spaces (a tab before it counts four)
// and a '#' per byte of the tokens; "message: <unknown>" without a token.
std::string OrlinErrorReport(const CompileErrorRecord& error, const std::string& text,
                             const OrlinUnitBuild& build, const std::vector<int32_t>& spans);
// Logs every error (level 1) at level 2 with its report; warnings are not.
void LogErrors(const std::vector<CompileErrorRecord>& errors, const std::string& text,
               const OrlinUnitBuild& build, const std::vector<int32_t>& spans);
