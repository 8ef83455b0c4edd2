/*
 * Keeps a label's text in step with one kind of event from a paint box. The constructor registers
 * the label as a listener and takes the mode from the name table; HandleEvent hands the two values
 * of a custom data event to Show, which sets the text only when the event's type suits the mode.
 */
#include "fieldcontrols/EventLabelCtrl.h"

#include "datalayer/EditorTranslation.h"
#include "paintbox/IPaintBox.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

struct NamedMode {
    const char* name;
    int32_t mode;
    float minWidth;
};

constexpr NamedMode kModes[] = {
    {"ZoomChanged", EventLabelCtrl::kModeZoom, 60},
    {"CursorPositionChanged", EventLabelCtrl::kModeCursorPosition, 80},
    {"PositionChanged", EventLabelCtrl::kModePosition, 80},
};
constexpr float kMinHeight = 20;

} // namespace

std::string FormatIntegers(const std::string& format, const std::vector<int32_t>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // "%%" is tested first, so "%%d" gives the plain text "%d". With the one value 3, "%d of
        // %d%%" becomes "3 of %d%"; values left over are ignored.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd' &&
                   next < values.size()) {
            out += std::to_string(values[next++]);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

EventLabelCtrl::EventLabelCtrl(IPaintBox& paintBox, const std::string& eventName)
    : Label(""), canvas(&paintBox) {
    canvas->AddListener(this);
    // A known name, so it gets no log line; the mode stays kModeNone and Show then sets no text.
    if (eventName == "None") return;
    for (const NamedMode& named : kModes) {
        if (eventName != named.name) continue;
        mode = named.mode;
        SetMinSize(named.minWidth, kMinHeight);
        if (mode == kModeZoom) SetText("100%");
        if (mode == kModeCursorPosition) SetText("(0,0)");
        return;
    }
    if (GetLogLevel() >= 1)
        Log(1, L"Event name '%s' is not supported by eventLabel.",
            wxString::FromStdString(eventName).wc_str());
}

EventLabelCtrl::~EventLabelCtrl() {
    if (canvas != nullptr) canvas->RemoveListener(this);
}

bool EventLabelCtrl::HandleEvent(Event* event) {
    // The destructor takes the null as the sign that no listener list is left to leave.
    if (event->type == kEventPaintBoxDestroyed) canvas = nullptr;
    if (auto* data = dynamic_cast<CustomDataEvent*>(event)) Show(data->type, data->Value1, data->Value2);
    return Label::HandleEvent(event);
}

void EventLabelCtrl::Show(int32_t type, int32_t a, int32_t b) {
    if (type == kEventZoomChanged && mode == kModeZoom) SetText(FormatIntegers(tr("CurrentZoom%d"), {a}));
    if (type == kEventCursorPositionChanged && mode == kModeCursorPosition)
        SetText(FormatIntegers(tr("CurrentCursorPosition%d%d"), {a, b}));
    // Both values must be -1 to mean no position: -1 with 5 still shows as "(-1,5)".
    if (type == kEventPositionChanged && mode == kModePosition)
        SetText(a == -1 && b == -1 ? std::string() : FormatIntegers("(%d,%d)", {a, b}));
}
