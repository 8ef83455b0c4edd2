/*
 * Edits one value object through controls registered against its fields. The random flag picks
 * which of two forms is shown, a single initial number or a minimum and maximum. UpdateControls
 * reads that flag from the object, not from the check box, and switches enabling and visibility
 * together. The grid keeps a row for both forms, so a switch needs no rebuilding.
 */
#include "panels/EditorValue.h"

#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "window/TesCheckBox.h"
#include "window/TesSpinCtrl.h"
#include "window/TesTextCtrl.h"

namespace {

constexpr int32_t kValueCell = 2;
// Below the 32-bit maximum of 2147483647, so the limit and its negative both fit an int32_t.
constexpr int32_t kValueLimit = 2000000000;

} // namespace

EditorValue::EditorValue() {
    SetSkinName("editor_value");
    auto* row = new AlignSizer(0);
    SetSizer(row);
    auto* column = new AlignSizer(1);
    row->AddSizer(column);
    title = new Label("");
    title->SetSkinName("h1");
    column->Add(title);
    auto* grid = new GridSizer;
    column->AddSizer(grid);
    initialCaption = new Label(tr("ValueInitialValue"));
    initial = new TesSpinCtrl(-kValueLimit, kValueLimit, 0);
    grid->AddAt(initialCaption, 0, 0, kValueCell);
    grid->AddAt(initial, 0, 1, kValueCell);
    random = new TesCheckBox(tr("ValueRandomValue"));
    grid->AddAt(random, 1, 1, kValueCell);
    minimumCaption = new Label(tr("ValueMinimumValue"));
    minimum = new TesSpinCtrl(-kValueLimit, kValueLimit, 0);
    grid->AddAt(minimumCaption, 2, 0, kValueCell);
    grid->AddAt(minimum, 2, 1, kValueCell);
    maximumCaption = new Label(tr("ValueMaximumValue"));
    maximum = new TesSpinCtrl(-kValueLimit, kValueLimit, 0);
    grid->AddAt(maximumCaption, 3, 0, kValueCell);
    grid->AddAt(maximum, 3, 1, kValueCell);
    auto* textCaption = new Label(tr("ValueString"));
    textCaption->SetTooltip(tr("ValueStringTip"));
    // The text box has no tooltip of its own: the caption carries it.
    text = new TesTextCtrl;
    grid->AddAt(textCaption, 4, 0, kValueCell);
    grid->AddAt(text, 4, 1, kValueCell);
    RegisterControl(initial, xn::ValueInt);
    RegisterControl(random, xn::ValueRandom);
    RegisterControl(minimum, xn::ValueRandomMin);
    RegisterControl(maximum, xn::ValueRandomMax);
    RegisterControl(text, xn::ValueString);
    // UpdateControls uses the title, the captions and the number controls without null checks, so
    // it must run after all of them are made.
    UpdateControls();
}

void EditorValue::UpdateControls() {
    const TTesObjRef value = GetObject();
    const bool isRandom = value.GetBool(xn::ValueRandom);
    // Exactly one form is enabled at a time: with the flag set, initial is off and both range
    // controls are on.
    initial->ApplyEnabled(!isRandom);
    minimum->ApplyEnabled(isRandom);
    maximum->ApplyEnabled(isRandom);
    title->SetText(value.IsEmpty() ? std::string() : std::string(value.GetName().c_str()));
    initialCaption->SetVisible(!isRandom);
    initial->SetVisible(!isRandom);
    // The element type is spelled out because labels and spin controls share only a base class,
    // and a bare braced list could not deduce it.
    for (Component* range : std::initializer_list<Component*>{minimumCaption, minimum, maximumCaption, maximum})
        range->SetVisible(isRandom);
    // Showing and hiding rows changes the space the panel needs, so size and layout are renewed
    // after the last visibility change.
    UpdateSize();
    SetNeedsLayout();
}
