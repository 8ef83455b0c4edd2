#pragma once

// The popup list a language service shows its completions in, an overlay
// of the editor's root just under the caret. The service decides what the
// rows are and when the list opens; the popup places it, follows what is
// typed and takes the keys that move through it.

#include "ui/toolkit/BaseContainer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CompletionListBase;
class Event;
class ListBox;
class ScriptEditor;
class ScrollPane;

class CompletionPopup {
public:
    CompletionPopup() = default;
    CompletionPopup(const CompletionPopup&) = delete;
    CompletionPopup& operator=(const CompletionPopup&) = delete;
    // The editor is being destroyed too (it owns the service): only the
    // root the list was shown on is told, never the editor.
    ~CompletionPopup();

    // Builds the list over data, which the list then owns. A click on a
    // row runs accept and gives the editor the focus back.
    void Create(CompletionListBase* data, ScriptEditor& editor, std::function<void()> accept);
    bool IsCreated() const { return pane != nullptr; }
    // Shows the list under the editor's caret with its first row selected.
    void Show(ScriptEditor& editor);
    void Close();
    bool IsShown() const { return shown; }
    // Selects the first row whose name starts with typed; without one the
    // selection stays.
    void SelectFirstStartingWith(const std::string& typed);
    // Follows the caret over the token being completed (spans as the
    // service keeps them): the list closes once the caret leaves it; a
    // name's rows follow the token's text, a member's what followMember
    // selects.
    void Follow(ScriptEditor& editor, const std::vector<int32_t>& spans, int32_t token, bool member,
                const std::function<void()>& followMember);
    // While shown, Up and Down move the selection and Escape closes the
    // list; true when the key was taken.
    bool TakeKey(Event* event);
    // What a click on a row does.
    void Click();
    int64_t Selection() const;
    ListBox* List() const { return list; }
    ScrollPane* Pane() const { return pane; }

private:
    ScrollPane* pane = nullptr; // owns the list
    ListBox* list = nullptr;
    CompletionListBase* data = nullptr;
    ScriptEditor* editor = nullptr;
    std::function<void()> accept;
    // The root the list was shown on, while it lives: a window closing
    // with the list open takes its root down before the editor's service.
    std::shared_ptr<BaseContainer::TLife> overlayRoot;
    bool shown = false;

    void RemoveFromRoot();
};

bool IsKeyEvent(const Event* event);
// Runs the editor's events through filter while lifetime lives: the editor
// may outlive its service (a new service replaces it), and then lets
// everything through.
void FilterEditorEvents(ScriptEditor& editor, const std::shared_ptr<bool>& lifetime,
                        std::function<bool(Event*)> filter);
// The point just under the caret's line at the caret, in root coordinates.
void BelowCaret(ScriptEditor& editor, float& x, float& y);
