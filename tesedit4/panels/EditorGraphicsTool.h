// The graphics tool's side panel: the opacity of the selected object and of
// all objects, the layers of the selected object (or of all) with check
// boxes, the conditions and values the preview assumes, and the position of
// the selected layer. It keeps no model: every control change goes to its
// tool, and the tool fills and labels the controls. Panel and tool hold
// plain pointers to each other; whichever goes first detaches the other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "window/TesEditor.h"

class AlignSizer;
class CheckListBox;
class EntrySpinner;
class IGraphicsToolLink;
class Label;
class Spinner;
class Toolbar;

class EditorGraphicsTool : public TesEditor {
public:
    // The position row (caption, "X", X, "Y", Y) goes into positionRow, a
    // sizer of the host outside the panel.
    explicit EditorGraphicsTool(AlignSizer* positionRow);
    ~EditorGraphicsTool() override;

    // Null detaches.
    void SetTool(IGraphicsToolLink* newTool) { tool = newTool; }
    IGraphicsToolLink* GetTool() const { return tool; }

    // The opacity every graphics tool draws the other objects with, in
    // percent, for as long as the editor runs.
    static int32_t& VisibilityAll();

    // The controls the tool fills.
    Label* objectVisibilityLabel = nullptr;
    Spinner* objectVisibility = nullptr;
    Label* objectVisibilityValue = nullptr;
    Label* allVisibilityLabel = nullptr;
    Spinner* allVisibility = nullptr;
    Label* allVisibilityValue = nullptr;
    Label* spritesLabel = nullptr;
    Toolbar* spritesToolbar = nullptr;
    Label* conditionsLabel = nullptr;
    Toolbar* conditionsToolbar = nullptr;
    Spinner* valueSpinner = nullptr;
    CheckListBox* entries = nullptr;
    CheckListBox* conditions = nullptr;
    Component* conditionsPane = nullptr;
    // A position typed in is one step from its first key to Return, Tab or
    // leaving the field; a number outside the reach is refused.
    EntrySpinner* positionX = nullptr;
    EntrySpinner* positionY = nullptr;
    // One text per conditions row: the objects that row's condition or
    // value decides, shown as the row's tooltip.
    std::vector<std::string> affectsTexts;

    // The translated "GraphToolVisibility%d" for the percent.
    static std::string VisibilityText(int32_t percent);

private:
    void BuildVisibilityRow(AlignSizer& row, bool all);
    void BuildToolbars(AlignSizer& sprites, AlignSizer& conditionsRow);
    void BuildPositionRow(AlignSizer& row);
    void ConnectHandlers();

    IGraphicsToolLink* tool = nullptr;
};
