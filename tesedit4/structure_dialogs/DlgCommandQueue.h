#pragma once

// The undo history: every command of the shared queue, newest first, a group
// as one line (in debug mode with its members below, oldest first), undone
// lines grey, and undo and redo from the dialog. The lines are made once;
// undo and redo only recolour them.

#include "platform/wxString.h"
#include "ui/toolkit/Dialog.h"

#include <cstdint>
#include <memory>
#include <vector>

class Button;
class Label;
class TCommand;
class TreeItem;
class TreeView;

struct TCommandLine {
    int32_t first = -1; // queue index; -1 for an unmatched group end
    bool child = false;
    int32_t count = 1;
    wxString caption;
    wxString commandString;
};

class DlgCommandQueue : public Dialog {
public:
    DlgCommandQueue();

    void FillList();
    void Recolour();
    void OnSelection();
    void OnUndo();
    void OnRedo();
    void UpdateButtons();

    bool debug = false;
    bool showCommandStrings = false;
    TreeView* tree;
    Label* captionText;
    Label* commandText;
    Button* undoButton;
    Button* redoButton;

    // Done lines keep the skin's text colour: the skins are dark.
    static constexpr int32_t kDone = -1;
    static constexpr int32_t kUndone = 0x808080;
    static constexpr int32_t kGroupDone = 0x0000FF;
    static constexpr int32_t kGroupUndone = 0x8080FF;

private:
    std::vector<std::unique_ptr<TCommandLine>> lines;
    TreeItem* AddLine(TreeItem* parent, const wxString& text, const TCommandLine& line);
    wxString SingleText(const TCommand& command) const;
    static wxString GroupText(const TCommand& start, const TCommand& end);
    // The index of the group start before end, or -1.
    static int32_t GroupStart(int32_t end);
};
