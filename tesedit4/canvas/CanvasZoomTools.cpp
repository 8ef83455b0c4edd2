/*
 * Adds three zoom buttons and a zoom label to a toolbar, all tied to one canvas, and returns their
 * ids and the label.
 */
#include "canvas/CanvasZoomTools.h"

#include "canvas/EditorAnimation.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/EventLabelCtrl.h"
#include "paintbox/TScrolledPaintBox.h"
#include "window/Toolbar.h"

CanvasZoomTools AddCanvasZoomTools(Toolbar& bar, TScrolledPaintBox& canvas) {
    const struct {
        const char* image;
        const char* tooltip;
        int32_t step;
    } zooms[] = {{"toolbar/zoomin", "ZoomInButton", 1},
                 {"toolbar/zoomoriginal", "ZoomOriginalButton", 0},
                 {"toolbar/zoomout", "ZoomOutButton", -1}};
    CanvasZoomTools made;
    for (const auto& zoom : zooms) {
        const int32_t id = bar.AddTool(kToolButton, AnimationToolImage(zoom.image, ""), "", tr(zoom.tooltip), 1, false);
        // Steps 1, 0 and -1 land at indexes 0, 1 and 2.
        made.ids[size_t(1 - zoom.step)] = id;
        // The canvas is held by reference and must outlive these handlers.
        bar.Handlers(id).push_back([&canvas, step = zoom.step] { canvas.Zoom(step); });
    }
    made.label = new EventLabelCtrl(canvas, "ZoomChanged");
    bar.AddControl(made.label, 1, -1);
    return made;
}
