// The Lua Errors tab: the recorded script errors, the stack of the one
// selected, the selected level's variables and the code around its line.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "debug/ConsoleHost.h"
#include "debug/ConsoleProviders.h"
#include "debug/ConsoleRows.h"
#include "debug/ConsoleViews.h"
#include "debug/LuaExceptions.h"
#include "lua/ObjectReferences.h"
#include "orlin/services/LuaLangInterface.h"
#include "platform/TFileStream.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StringVecDataProvider.h"

#include <memory>

namespace {

constexpr uint32_t kFailingLineColor = 0x220000;

// Text that does not parse gives an empty object, so callers need only test IsEmpty(); whatever a
// failed parse left in the local is dropped.
TTesObjRef Referenced(const std::string& reference) {
    TTesObjRef object;
    if (!ParseObjectReference(wxString::FromStdString(reference), object, false)) return TTesObjRef();
    return object;
}

// Emptiness is tested first, so the table index is only read from a filled reference.
bool IsActionPart(const TTesObjRef& object) {
    return !object.IsEmpty() && object.GetRef().tableIndex == eActionParts;
}

// An action part goes by its parent's name, any other object by its own. Text that is no reference
// gives an empty string. ShowStack passes this function to StackRowText.
std::string ReferenceName(const std::string& reference) {
    const TTesObjRef object = Referenced(reference);
    if (object.IsEmpty()) return std::string();
    return IsActionPart(object) ? object.GetParent().GetName().c_str() : object.GetName().c_str();
}

// Each five-character tag becomes one newline and the search resumes right behind it, so adjacent
// tags are both found: in "a<br/><br/>b" the first is replaced at 1 and the second is then found
// at 2.
std::string WithLineBreaks(std::string code) {
    for (size_t at = code.find("<br/>"); at != std::string::npos; at = code.find("<br/>", at + 1))
        code.replace(at, 5, "\n");
    return code;
}

// The level's code; false when the editor is to keep its text.
bool LevelCode(const std::string& source, std::string& code) {
    // Cleared before the early returns: for an empty source or one starting with '=' the result is
    // true with no code, which makes ShowLevel empty the editor.
    code.clear();
    if (source.empty()) return true;
    if (source[0] == '=') return true;
    // Lua puts '@' before the name of a chunk that was loaded from a file, so the path starts at
    // the second character.
    if (source[0] == '@') {
        code = ReadFileToString(source.c_str() + 1);
        return true;
    }
    // Without one of the leading marks the source is the chunk's own text. An opening parenthesis
    // is read as an object reference instead.
    if (source[0] != '(') {
        code = source;
        return true;
    }
    const TTesObjRef object = Referenced(source);
    if (object.IsEmpty()) return false;
    code = WithLineBreaks(IsActionPart(object) ? object.GetString(xn::ActionPartString).c_str()
                                               : object.GetString(xn::ScriptScript).c_str());
    return true;
}

// The widgets that the selection callbacks fill. The callbacks capture a bare pointer to this
// record, so it has to live as long as the models that hold them; BuildLuaErrorsView gives the
// owning pointer to KeepWithView for that.
struct ErrorsView {
    ListBox* errors = nullptr;
    Label* message = nullptr;
    ScriptEditor* editor = nullptr;
    ListBox* stack = nullptr;
    StringVecDataProvider* stackModel = nullptr;
    StringVecDataProvider* variables = nullptr;
};

// Runs for a level picked in the stack list and for the one ShowStack preselects. The record is
// not passed in but read from the error list's selection, so that selection must be set first.
void ShowLevel(const ErrorsView& view, int32_t level) {
    const int64_t record = view.errors->GetSelection();
    if (record < 0 || size_t(record) >= LuaExceptions().size()) return;
    const LuaExceptionRecord& error = LuaExceptions()[size_t(record)];
    if (level < 0 || size_t(level) >= error.frames.size()) return;
    const LuaStackFrame& frame = error.frames[size_t(level)];
    view.message->SetText(error.message);
    std::string code;
    if (LevelCode(frame.source, code)) {
        view.editor->ResetText(code);
        const int32_t mark = FailingLineMark(frame.line);
        view.editor->ClearLineMarks();
        // A source starting with '=' has no code to mark, and a negative mark means that the frame
        // has no line to show. The old marks are gone by then in either case.
        if (!code.empty() && frame.source[0] != '=' && mark >= 0) {
            view.editor->SetLineMark(mark, kFailingLineColor);
            // The mark counts logical lines while the editor scrolls by display lines, hence the
            // conversion.
            view.editor->EnsureLineVisible(view.editor->DisplayLineOfLogical(mark));
        }
    }
    // Upvalues come first, then locals, joined in a copy so that the recorded frame stays as it
    // was.
    std::vector<std::string> variables = frame.upvalues;
    variables.insert(variables.end(), frame.locals.begin(), frame.locals.end());
    view.variables->SetItems(variables);
}

void ShowStack(const ErrorsView& view, int32_t record) {
    if (record < 0 || size_t(record) >= LuaExceptions().size()) return;
    std::vector<std::string> rows;
    for (const LuaStackFrame& frame : LuaExceptions()[size_t(record)].frames)
        rows.push_back(StackRowText(frame, ReferenceName));
    view.stackModel->SetItems(rows);
    // The choice is made from the finished row texts. A negative level ends the work here, with
    // the stack list filled and no handler run.
    const int32_t level = ChooseStackLevel(rows);
    if (level < 0) return;
    view.stack->SetSelection(level);
    for (size_t i = 0; i < view.stackModel->selectionHandlers.size(); ++i)
        view.stackModel->selectionHandlers[i](level);
}

} // namespace

Container* BuildLuaErrorsView(TConsoleGUI&, ConsoleRefresh& refresh) {
    Container* container = NewViewContainer(0);
    AlignSizer& row = SizerOf(*container);
    auto view = std::make_shared<ErrorsView>();
    auto* errorsModel = new ExceptionsProvider();
    view->errors = new ListBox(errorsModel);
    AddScrolled(row, view->errors)->SetMinSize(200, kUnsetSize);
    AlignSizer& middle = *AddNestedSizer(row, 1);
    view->message = new Label("");
    middle.Add(view->message, -1, 0);
    view->editor = new ScriptEditor();
    view->editor->SetLangInterface(std::make_unique<LuaLangInterface>(view->editor, ConsoleHost().GetGameRoot()));
    view->editor->SetEnabled(false);
    AddScrolled(middle, view->editor);
    AlignSizer& right = *AddNestedSizer(row, 1);
    view->stackModel = new StringVecDataProvider();
    view->stack = new ListBox(view->stackModel);
    AddScrolled(right, view->stack)->SetMinSize(200, kUnsetSize);
    view->variables = new StringVecDataProvider();
    AddScrolled(right, new ListBox(view->variables))->SetMinSize(200, kUnsetSize);
    errorsModel->selectionCallbacks.push_back([v = view.get()](int32_t record) { ShowStack(*v, record); });
    view->stackModel->selectionHandlers.push_back([v = view.get()](int32_t level) { ShowLevel(*v, level); });
    KeepWithView(*container, view);
    // Nothing is polled here: the error list reads LuaExceptions() through its provider, and the
    // other panes change on selection.
    refresh = [] {};
    // This has to follow the two registrations above: the callback for record 0 runs ShowStack,
    // which in turn runs ShowLevel through the stack model's handlers.
    if (!LuaExceptions().empty()) {
        view->errors->SetSelection(0);
        for (size_t i = 0; i < errorsModel->selectionCallbacks.size(); ++i)
            errorsModel->selectionCallbacks[i](0);
    }
    return container;
}
