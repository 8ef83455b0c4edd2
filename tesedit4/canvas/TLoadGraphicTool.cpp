/*
 * Holds a rectangle and a cursor mode that arrive as text parameters, and paints the rectangle
 * over the canvas while the tool is active. RectValue maps a parameter name to a field of the
 * rectangle for both reading and writing, so the two accept the same names. The mode has no effect
 * on drawing and matters only to UpdateCursor.
 */
#include "canvas/TLoadGraphicTool.h"

#include "canvas/ToolCursors.h"
#include "datalayer/EditorCursors.h"
#include "paintbox/IPaintBox.h"
#include "platform/Log.h"

namespace {

constexpr uint32_t kBandShade = 0;
constexpr uint32_t kOutlineWhite = 0xFFFFFF;
constexpr float kBandAlpha = 0.5f;

} // namespace

TLoadGraphicTool::TLoadGraphicTool(IPaintBox* paintBox) : TTool(paintBox) {}

TLoadGraphicTool::~TLoadGraphicTool() = default;

void TLoadGraphicTool::AddListener(Component* listener) {
    listeners.push_back(listener);
}

int32_t* TLoadGraphicTool::RectValue(const wxString& parameterName) {
    if (parameterName.CmpNoCase(wxString(L"x")) == 0) return &rect.x;
    if (parameterName.CmpNoCase(wxString(L"y")) == 0) return &rect.y;
    if (parameterName.CmpNoCase(wxString(L"width")) == 0) return &rect.width;
    if (parameterName.CmpNoCase(wxString(L"height")) == 0) return &rect.height;
    return nullptr;
}

void TLoadGraphicTool::SetParameter(const wxString& parameterName, const wxString& value) {
    if (int32_t* field = RectValue(parameterName)) {
        long number = 0;
        // Text that is not wholly a decimal number leaves the field as it was.
        if (value.ToLong(&number, 10)) *field = static_cast<int32_t>(number);
        return;
    }
    if (parameterName.CmpNoCase(wxString(L"Mode")) == 0) {
        // The value is compared with its case, unlike the name: "pipette" gives -1, not 1.
        mode = value == wxString(L"Pipette") ? 1 : value == wxString(L"None") ? 0 : -1;
        return;
    }
    if (GetLogLevel() >= 1) Log(1, L"Unknown parameter '%s' for SelectRectTool", parameterName.wc_str());
}

bool TLoadGraphicTool::GetParameter(const wxString& parameterName, wxString& value) {
    const int32_t* field = RectValue(parameterName);
    if (field == nullptr) return false;
    value = wxString::Format(L"%d", *field);
    return true;
}

void TLoadGraphicTool::Draw(IPaintBox* box) {
    TTool::Draw(box);
    if (box == nullptr || !IsActive()) return;
    const int32_t w = box->GetCanvasWidth();
    const int32_t h = box->GetCanvasHeight();
    const TRect& r = rect;
    // An all-zero rectangle counts as none chosen, so nothing is shaded. Otherwise the side bands
    // take the full height and the other two only the rectangle's width, so no corner is darkened
    // twice: on a 100 by 80 canvas, 20, 10, 50, 40 leaves bands 20 wide at the left, 30 at the
    // right, 10 high above and 30 below.
    if (r.x != 0 || r.y != 0 || r.width != 0 || r.height != 0) {
        if (r.x > 0) box->FillRect(TRect(0, 0, r.x, h), kBandShade, kBandAlpha);
        if (r.x + r.width < w)
            box->FillRect(TRect(r.x + r.width, 0, w - (r.x + r.width), h), kBandShade, kBandAlpha);
        if (r.y > 0) box->FillRect(TRect(r.x, 0, r.width, r.y), kBandShade, kBandAlpha);
        if (r.y + r.height < h)
            box->FillRect(TRect(r.x, r.y + r.height, r.width, h - (r.y + r.height)), kBandShade, kBandAlpha);
    }
    box->DrawRect(r, kOutlineWhite, kBandShade, kBandAlpha);
}

bool TLoadGraphicTool::UpdateCursor(const TCanvasPoint&, Component* target) {
    if (mode == 1) ShowToolCursor(target, kCursorPipette);
    return true;
}
