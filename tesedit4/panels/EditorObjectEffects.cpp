/*
 * Lays out scroll, animation and light map settings of a scene object in a single grid and
 * registers each control for its field. After construction the panel has no logic of its own; the
 * base editor works with the registered controls.
 */
#include "panels/EditorObjectEffects.h"

#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "fieldcontrols/TesPointCtrl.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "window/TesCheckBox.h"
#include "window/TesSpinCtrl.h"

namespace {

constexpr int32_t kEffectsCell = 2;

// Puts the caption into column 0, so the caller has to place the matching control in column 1 of
// the same row.
Label* EffectsCaption(GridSizer& grid, int32_t row, const char* key, const char* tipKey) {
    auto* caption = new Label(tr(key));
    caption->SetTooltip(tr(tipKey));
    grid.AddAt(caption, row, 0, kEffectsCell);
    return caption;
}

} // namespace

EditorObjectEffects::EditorObjectEffects() {
    auto* grid = new GridSizer;
    SetSizer(grid);
    EffectsCaption(*grid, 0, "ScrollFactorX", "ScrollFactorXTip");
    // Both factors range from 0 to 200 and the spinners start at 100, the middle.
    scrollX = new TesSpinCtrl(0, 200, 100);
    grid->AddAt(scrollX, 0, 1, kEffectsCell);
    EffectsCaption(*grid, 1, "ScrollFactorY", "ScrollFactorYTip");
    scrollY = new TesSpinCtrl(0, 200, 100);
    grid->AddAt(scrollY, 1, 1, kEffectsCell);
    // Row 2 stays empty: the snoop rows stand apart from the scroll rows.
    EffectsCaption(*grid, 3, "ObjectSnoopAnimation", "ObjectSnoopAnimationTip");
    snoopAnimation = new TesLinkCtrl;
    grid->AddAt(snoopAnimation, 3, 1, kEffectsCell);
    EffectsCaption(*grid, 4, "ObjectSnoopAnimationPos", "ObjectSnoopAnimationPosTip");
    snoopPosition = new TesPointCtrl;
    snoopPosition->SetTooltip(tr("ObjectSnoopAnimationPosTip"));
    grid->AddAt(snoopPosition, 4, 1, kEffectsCell);
    // The check box carries its own text, so this row has no caption in column 0.
    lightmap = new TesCheckBox(tr("ObjectLightmapAffected"));
    grid->AddAt(lightmap, 5, 1, kEffectsCell);
    // Registration is what connects a control to the object; a row added above needs its line here
    // too.
    RegisterControl(scrollX, xn::ObjectScrollFactorX);
    RegisterControl(scrollY, xn::ObjectScrollFactorY);
    RegisterControl(snoopAnimation, xn::ObjectSnoopAnimation);
    RegisterControl(snoopPosition, xn::ObjectSnoopAnimationPos);
    RegisterControl(lightmap, xn::ObjectLightmapAffected);
}
