/*
 * Builds the controls of a graphics preview's side panel and forwards each user change to the
 * attached tool. The constructor lays out a grid of two columns, the selected object on the left
 * and the assumptions and all-object settings on the right, and connects the handlers once the
 * controls exist. A handler looks up the tool at the moment of the event, so the panel may stand
 * without one and the tool may change at any time. Apart from the percent labels, nothing flows
 * back by itself: the tool writes into the public controls.
 */
#include "panels/EditorGraphicsTool.h"

#include <cstdio>

#include "datalayer/EditorTranslation.h"
#include "objectlists/TesObjectList.h"
#include "panels/IGraphicsToolLink.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/CheckListBox.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Spinner.h"
#include "window/EntrySpinner.h"
#include "window/Toolbar.h"

namespace {

// Both reaches are symmetric: positions run from -30000 to 30000, values from -99999 to 99999.
constexpr int32_t kPositionReach = 30000;
constexpr int32_t kValueReach = 99999;

// One toolbar button; its mode is the number handed unchanged to the tool when it is clicked.
struct ToolButton {
    const char* image;
    const char* tooltip;
    int32_t mode;
};

constexpr ToolButton kSpriteButtons[] = {
    {"scene_preview/preview_sprites_all", "GraphToolSpritesAll", 0},
    {"scene_preview/preview_sprites_std", "GraphToolSpritesStd", 1},
    {"scene_preview/preview_sprites_none", "GraphToolSpritesNone", 2},
};
constexpr ToolButton kConditionButtons[] = {
    {"scene_preview/preview_conditions_true", "GraphToolConditionsTrue", 0},
    {"scene_preview/preview_conditions_initial", "GraphToolConditionsInitial", 1},
    {"scene_preview/preview_conditions_false", "GraphToolConditionsFalse", 2},
};

} // namespace

// The static lives in the function, so all panels share one value, 100 at first. It is returned by
// reference so that others can write it; this panel only reads it, as the starting value of a new
// all-objects spinner.
int32_t& EditorGraphicsTool::VisibilityAll() {
    static int32_t percent = 100;
    return percent;
}

// The translated text serves as the printf format, so a translation must keep exactly one %d. The
// 16 spare bytes cover the longest number: -2147483648 has 11 characters, replaces the two of %d
// and needs one more for the terminator.
std::string EditorGraphicsTool::VisibilityText(int32_t percent) {
    const std::string format = tr("GraphToolVisibility%d");
    std::vector<char> text(format.size() + 16);
    std::snprintf(text.data(), text.size(), format.c_str(), percent);
    return std::string(text.data());
}

// Without a position row, positionX and positionY stay null, and code using them has to check.
// ConnectHandlers comes last because it dereferences the spinners and lists made above it.
EditorGraphicsTool::EditorGraphicsTool(AlignSizer* positionRow) {
    auto* grid = new GridSizer();
    SetSizer(grid);
    auto* objectRow = new AlignSizer(0);
    grid->AddSizerAt(objectRow, 0, 0);
    BuildVisibilityRow(*objectRow, false);
    auto* allRow = new AlignSizer(0);
    grid->AddSizerAt(allRow, 0, 1);
    BuildVisibilityRow(*allRow, true);
    auto* spritesRow = new AlignSizer(0);
    grid->AddSizerAt(spritesRow, 1, 0);
    auto* conditionsRow = new AlignSizer(0);
    grid->AddSizerAt(conditionsRow, 1, 1);
    BuildToolbars(*spritesRow, *conditionsRow);
    entries = new CheckListBox();
    grid->AddAt(new ScrollPane(entries), 2, 0);
    conditions = new CheckListBox();
    conditionsPane = new ScrollPane(conditions);
    grid->AddAt(conditionsPane, 2, 1);
    if (positionRow != nullptr) BuildPositionRow(*positionRow);
    ConnectHandlers();
}

// The pointer is cleared before the tool is told, so a control event or a call back into the panel
// during SetToolEditor finds no tool.
EditorGraphicsTool::~EditorGraphicsTool() {
    IGraphicsToolLink* const attached = tool;
    tool = nullptr;
    if (attached != nullptr) attached->SetToolEditor(nullptr);
}

// Builds caption, spinner and value label for one of two rows. The all-objects row starts at the
// shared percent and shows it as text; the object row starts at 100 with a placeholder text.
void EditorGraphicsTool::BuildVisibilityRow(AlignSizer& row, bool all) {
    const int32_t initial = all ? VisibilityAll() : 100;
    auto* caption = new Label(tr(all ? "GraphToolVisibilityAll" : "GraphToolVisibility"));
    auto* spinner = new Spinner(0, 100, initial);
    auto* value = new Label(all ? VisibilityText(initial) : tr("GraphToolVisibilityInit"));
    row.Add(caption);
    row.Add(spinner);
    row.Add(value);
    if (all) {
        allVisibilityLabel = caption;
        allVisibility = spinner;
        allVisibilityValue = value;
        return;
    }
    // Only the selected object's spinner starts disabled, since no object is selected yet.
    spinner->SetEnabled(false);
    objectVisibilityLabel = caption;
    objectVisibility = spinner;
    objectVisibilityValue = value;
}

void EditorGraphicsTool::BuildToolbars(AlignSizer& sprites, AlignSizer& conditionsRow) {
    spritesLabel = new Label(tr("GraphToolSpritesLabel"));
    sprites.Add(spritesLabel);
    spritesToolbar = new Toolbar(false, "toolbar");
    sprites.Add(spritesToolbar);
    conditionsLabel = new Label(tr("GraphToolConditions"));
    conditionsRow.Add(conditionsLabel);
    conditionsToolbar = new Toolbar(false, "toolbar");
    conditionsRow.Add(conditionsToolbar);
    for (const ToolButton& button : kSpriteButtons) {
        const int32_t id = spritesToolbar->AddTool(kToolButton, ToolPicture(button.image), "", tr(button.tooltip), 0, false);
        // The mode is copied into the handler, while the tool is read through the panel at each
        // click.
        spritesToolbar->Handlers(id).push_back([this, mode = button.mode] {
            if (tool != nullptr) tool->SetSpritesMode(mode);
        });
    }
    for (const ToolButton& button : kConditionButtons) {
        const int32_t id =
            conditionsToolbar->AddTool(kToolButton, ToolPicture(button.image), "", tr(button.tooltip), 0, false);
        conditionsToolbar->Handlers(id).push_back([this, mode = button.mode] {
            if (tool != nullptr) tool->SetConditionsMode(mode);
        });
    }
    // The value spinner sits hidden in the conditions toolbar and gets no handler here; this panel
    // only provides it.
    valueSpinner = new Spinner(-kValueReach, kValueReach, 0);
    valueSpinner->Hide();
    conditionsToolbar->AddControl(valueSpinner, 0, -1);
    spritesToolbar->EnableLayout();
    conditionsToolbar->EnableLayout();
}

void EditorGraphicsTool::BuildPositionRow(AlignSizer& row) {
    positionX = new EntrySpinner(-kPositionReach, kPositionReach, -1);
    positionY = new EntrySpinner(-kPositionReach, kPositionReach, -1);
    // No layer is chosen yet: no position to show or to type.
    for (Spinner* field : {positionX, positionY}) {
        field->SetEnabled(false);
        field->SetText("");
    }
    row.Add(new Label(tr("GraphToolPosition")));
    row.Add(new Label("X"));
    row.Add(positionX);
    row.Add(new Label("Y"));
    row.Add(positionY);
}

// Call once for each panel: every call appends another set of handlers, and a change would then
// reach the tool twice.
void EditorGraphicsTool::ConnectHandlers() {
    // The label follows the spinner even with no tool attached.
    objectVisibility->valueHandlers.push_back([this](int32_t value) {
        objectVisibilityValue->SetText(VisibilityText(value));
        if (tool != nullptr) tool->SetObjectVisibility(value);
    });
    allVisibility->valueHandlers.push_back([this](int32_t value) {
        allVisibilityValue->SetText(VisibilityText(value));
        if (tool != nullptr) tool->SetVisibilityAll(value);
    });
    entries->checkToggledHandlers.push_back([this](int32_t row) {
        if (tool != nullptr) tool->SetEntryShown(row, entries->IsChecked(row));
    });
    // The list names no row: the first selected one is read back.
    entries->selectionHandlers.push_back([this](int32_t) {
        // The row is -1 when the selection was cleared; the tool is then not called.
        const int64_t row = entries->GetFirstSelected();
        if (tool != nullptr && row != -1) tool->SelectEntry(int32_t(row));
    });
    conditions->checkToggledHandlers.push_back([this](int32_t row) {
        if (tool != nullptr) tool->SetConditionState(row, conditions->IsChecked(row));
    });
    for (EntrySpinner* field : {positionX, positionY}) {
        // Both fields are null when the panel was built without a position row.
        if (field == nullptr) continue;
        // An entry in either field sends both coordinates, so typing a new X carries the Y that is
        // showing.
        field->entryHandlers.push_back([this](int32_t) {
            if (tool != nullptr)
                tool->SetEntryPosition(wxPoint(positionX->GetValue(), positionY->GetValue()));
        });
    }
}
