/*
 * Builds a heading above three integer fields and registers each field for one attribute of the
 * edited object. An update refreshes the heading, blank when there is no object, and then writes
 * starting numbers into an object that has none yet. The constructor must create the fields before
 * it places and registers them.
 */
#include "audioeditor/EditorAudioValue.h"

#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDataLink.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "window/TesSpinCtrl.h"

namespace {

// Keeps both bounds inside int32_t, whose largest value is 2147483647.
constexpr int32_t kLimit = 2000000000;
constexpr int32_t kUnset = -1;
// Writes only a change, with the change notices.

} // namespace

EditorAudioValue::EditorAudioValue() {
    SetSkinName("editor_value");
    initialValue = new TesSpinCtrl(-kLimit, kLimit, 0);
    minimumValue = new TesSpinCtrl(-kLimit, kLimit, 0);
    maximumValue = new TesSpinCtrl(-kLimit, kLimit, 0);
    heading = new Label("", "", "h1");
    auto* row = new AlignSizer(0);
    SetSizer(row);
    auto* column = new AlignSizer(1);
    row->AddSizer(column, -1, 0);
    column->Add(heading, -1, 0);
    auto* grid = new GridSizer;
    column->AddSizer(grid, -1, 0);
    grid->AddAt(new Label(tr("ValueInitialValue")), 0, 0);
    grid->AddAt(initialValue, 0, 1);
    grid->AddAt(new Label(tr("ValueMinimumValue")), 2, 0);
    grid->AddAt(minimumValue, 2, 1);
    grid->AddAt(new Label(tr("ValueMaximumValue")), 3, 0);
    grid->AddAt(maximumValue, 3, 1);
    RegisterControl(initialValue, xn::ValueInt);
    RegisterControl(minimumValue, xn::ValueRandomMin);
    RegisterControl(maximumValue, xn::ValueRandomMax);
}

void EditorAudioValue::UpdateControls() {
    TTesObjRef value = GetObject();
    heading->SetText(value.IsEmpty() ? std::string() : std::string(value.GetName().c_str()));
    if (value.IsEmpty()) return;
    // One attribute other than -1 is enough to leave the object alone: with minimum 5 and the
    // other two at -1, nothing is seeded.
    if (value.GetInt(xn::ValueRandomMin) != kUnset || value.GetInt(xn::ValueRandomMax) != kUnset ||
        value.GetInt(xn::ValueInt) != kUnset)
        return;
    value.SetInt(xn::ValueRandomMin, 0, kSetChanged);
    value.SetInt(xn::ValueRandomMax, 1, kSetChanged);
    value.SetInt(xn::ValueInt, 0, kSetChanged);
    SetControlsObject(value);
}
