// The load-graphic dialog's canvas tool: everything outside the chosen
// rectangle darkened, the rectangle outlined, and the pipette cursor while
// the dialog's pipette is on. The rectangle is read and written as the
// parameters "x", "y", "width" and "height"; the tool takes no input itself.
#pragma once

#include <vector>

#include "canvas/TTool.h"

class TLoadGraphicTool : public TTool {
public:
    explicit TLoadGraphicTool(IPaintBox* paintBox);
    ~TLoadGraphicTool() override;

    void AddListener(Component* listener);
    void Draw(IPaintBox* box) override;
    void SetParameter(const wxString& parameterName, const wxString& value) override;
    bool GetParameter(const wxString& parameterName, wxString& value) override;
    bool UpdateCursor(const TCanvasPoint& point, Component* target) override;

    int32_t Mode() const { return mode; }
    const TRect& Selection() const { return rect; }

private:
    int32_t* RectValue(const wxString& parameterName);

    int32_t mode = -1;
    TRect rect;
    std::vector<Component*> listeners;
};
