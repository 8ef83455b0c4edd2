/*
 * Builds the timeline's row of frame strip, number boxes and reset button, and turns changes in
 * them into events raised on this control. Values from outside come in through the Set methods,
 * which hold an updating flag while they write, so the boxes' value handlers raise nothing. Values
 * from the user pass the same handlers with the flag clear and leave as a number in the event's x
 * or as an "x,y" payload. Events of the frame strip are passed on as they are. The walk cycle
 * reset instead asks first and then calls the owner.
 */
#include "fieldcontrols/TimelineCtrl.h"

#include "application/EditorUiScale.h"
#include "commands/CopyPasteCommands.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/TimelineOwner.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/UiScale.h"

#include <cstdio>
#include <string>

namespace {

constexpr int32_t kPositionLimit = 10000;
constexpr float kPositionWidth = 80;
constexpr float kNumberWidth = 100;
constexpr float kFieldHeight = 32;

// The user is still typing: nothing to raise yet.
bool IsIncomplete(const std::string& text) {
    return text.empty() || text == "-";
}

std::string PairText(int32_t x, int32_t y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// Takes an optional minus and digits, nothing else: a space or a plus sign fails. On failure out
// keeps its old value.
bool ParseInt(const std::string& text, int32_t& out) {
    if (text.empty()) return false;
    size_t at = text[0] == '-' ? 1 : 0;
    if (at == text.size()) return false;
    int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
        value = value * 10 + (text[at] - '0');
        // Tested after each digit, so the 64-bit value can't overflow however long the text is.
        // The limit applies before the sign, so -2147483647 is the lowest number taken and
        // -2147483648 is refused.
        if (value > INT32_MAX) return false;
    }
    out = int32_t(text[0] == '-' ? -value : value);
    return true;
}

} // namespace

bool ParseIntPair(const std::string& text, int32_t& x, int32_t& y) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    // Splits at the first comma: "12,-5" gives 12 and -5, while "1,2,3" fails because "2,3" isn't
    // a number. x may already be written when y fails, so use the two only after true.
    return ParseInt(text.substr(0, comma), x) && ParseInt(text.substr(comma + 1), y);
}

TimelineCtrl::TimelineCtrl(TimelineOwner* timelineOwner)
    : Container("timelinectrl"), CssSkinnedObject(this), owner(timelineOwner) {
    CreateControls();
}

bool TimelineCtrl::HandleEvent(Event* event) {
    return Container::HandleEvent(event);
}

Spinner* TimelineCtrl::AddSpinner(int32_t low, int32_t high, int32_t initial, float minWidth, const char*,
                                  int32_t position, bool visible) {
    auto* field = new Spinner(low, high, initial);
    field->SetSingleLine(true);
    field->SetMinSize(minWidth, kFieldHeight);
    field->SetVisible(visible);
    // The cast needs the AlignSizer that CreateControls sets before it adds the first box.
    static_cast<AlignSizer*>(GetSizer())->Add(field, position, 0);
    return field;
}

void TimelineCtrl::CreateControls() {
    auto* row = new AlignSizer(0);
    SetSizer(row);
    frames = new TimelineFramesCtrl();
    row->Add(frames, 0, 0);
    // The labels start hidden, as do the boxes beside them; ShowFramePosition and ShowCenter show
    // or hide each group as a whole.
    const auto label = [row](const char* text, int32_t position) {
        auto* made = new Label(text);
        made->SetVisible(false);
        row->Add(made, position, 0);
        return made;
    };
    framePosXLabel = label("X", 1);
    framePosX =
        AddSpinner(-kPositionLimit, kPositionLimit, 0, kPositionWidth, "AnimationFramePosXTip", 2, false);
    framePosYLabel = label("Y", 3);
    framePosY =
        AddSpinner(-kPositionLimit, kPositionLimit, 0, kPositionWidth, "AnimationFramePosYTip", 4, false);
    centerXLabel = label("X", 5);
    centerX = AddSpinner(-kPositionLimit, kPositionLimit, 0, kPositionWidth, nullptr, 6, false);
    centerYLabel = label("Y", 7);
    centerY =
        AddSpinner(-kPositionLimit, kPositionLimit, 0, kPositionWidth, "AnimationFramePosYTip", 8, false);
    pause = AddSpinner(-1, 99999999, -1, kNumberWidth, "AnimationFramePauseTip", 9, true);
    // The box was created with -1; this call also empties its text.
    SetPause(-1);
    walkStep =
        AddSpinner(-kPositionLimit, kPositionLimit, 0, kNumberWidth, "AnimationWalkStepTip", 10, false);
    const std::string ext = UiScale() == 1.0f ? ".png" : ".svg";
    walkCycleReset = new Bitmap(SkinImagePath() + "toolbar/clear" + ext, "");
    walkCycleReset->SetTooltip(tr("AnimationResetCharacterMovementTip"));
    walkCycleReset->SetVisible(false);
    walkCycleReset->clickHandlers.push_back([this] { OnWalkcycleResetClick(); });
    row->Add(walkCycleReset, 11, 0);

    pause->valueHandlers.push_back([this](int32_t) {
        if (!updatingPause) RaiseNumber(kEventPauseChanged, *pause);
    });
    walkStep->valueHandlers.push_back([this](int32_t) {
        if (!updatingWalkStep) RaiseNumber(kEventWalkStepChanged, *walkStep);
    });
    for (Spinner* field : {framePosX, framePosY})
        field->valueHandlers.push_back([this, field](int32_t) {
            // The handler keeps the box that changed, since its text decides whether typing is
            // unfinished, but the event carries both numbers of the pair.
            if (!updatingPosition) RaisePair(kEventFramePositionChanged, *field, *framePosX, *framePosY);
        });
    for (Spinner* field : {centerX, centerY})
        field->valueHandlers.push_back([this, field](int32_t) {
            if (!updatingPosition) RaisePair(kEventCenterChanged, *field, *centerX, *centerY);
        });
    // Only the X box listens for the copy and paste keys, and it handles both numbers of the
    // centre.
    centerX->AddHandler(kEventKeyDown, [this](Event* event) { return OnCenterKey(*event); });
    for (int32_t type :
         {kEventFrameDragged, kEventCurrentFrameChanged, kEventOnionFrameChanged, kEventPauseChanged,
          kEventFramePositionChanged, kEventCenterChanged, kEventWalkStepChanged, kEventFrameCommand})
        frames->AddHandler(type, [this](Event* event) { return Component::HandleEvent(event); });
}

void TimelineCtrl::RaiseNumber(int32_t type, const Spinner& field) {
    if (IsIncomplete(field.GetText())) return;
    Event event(type, this);
    // The number as typed; the field's limits apply to its arrows and wheel.
    int32_t typed = 0;
    // A text that ParseInt refuses, such as "3000000000", which is above INT32_MAX, falls back to
    // the value the box holds.
    event.x = ParseInt(field.GetText(), typed) ? typed : field.GetValue();
    Component::HandleEvent(&event);
}

void TimelineCtrl::RaisePair(int32_t type, const Spinner& changed, const Spinner& x, const Spinner& y) {
    if (IsIncomplete(changed.GetText())) return;
    Event event(type, this);
    // Values 40 and -12 travel as "40,-12", a form that ParseIntPair reads back.
    event.payload = wxString::FromStdString(PairText(x.GetValue(), y.GetValue()));
    Component::HandleEvent(&event);
}

bool TimelineCtrl::OnCenterKey(const Event& event) {
    if (!event.ctrl) return false;
    // Letter keys count on from A, so 2 further is C for copy, and 21 further, below, is V for
    // paste.
    if (event.key == kKeyA + 2) {
        WriteTextValue(wxString::FromStdString(PairText(centerX->GetValue(), centerY->GetValue())));
        return true;
    }
    if (event.key != kKeyA + 21) return false;
    wxString text;
    int32_t x = 0, y = 0;
    // A clipboard text that isn't a pair changes neither box and leaves the key untaken.
    if (!GetClipboardText(text) || !ParseIntPair(text.ToUtf8(), x, y)) return false;
    {
        // One event for the pair, from centre X's own change below.
        updatingPosition = true;
        centerY->SetValue(y);
        centerY->SetText(std::to_string(y));
        centerX->SetValue(x);
        centerX->SetText(std::to_string(x));
        updatingPosition = false;
    }
    RaisePair(kEventCenterChanged, *centerX, *centerX, *centerY);
    return true;
}

void TimelineCtrl::ShowFramePosition(bool show) {
    for (Component* part :
         std::initializer_list<Component*>{framePosXLabel, framePosX, framePosYLabel, framePosY})
        part->SetVisible(show);
    // The row's extent depends on which parts are visible, so size and layout are brought up to
    // date after the change.
    UpdateSize();
    SetNeedsLayout();
}

void TimelineCtrl::ShowCenter(bool show) {
    for (Component* part : std::initializer_list<Component*>{centerXLabel, centerX, centerYLabel, centerY})
        part->SetVisible(show);
    UpdateSize();
    SetNeedsLayout();
}

void TimelineCtrl::SetPause(int32_t value) {
    updatingPause = true;
    pause->SetValue(value);
    // -1, the animation's own pause (and no frame at all), leaves the box
    // empty: a lone "-1" beside the frames read as a broken number.
    if (value == -1) pause->SetText("");
    updatingPause = false;
}

void TimelineCtrl::SetFramePosition(int32_t x, int32_t y) {
    // One flag spans both writes, so no event goes out with the new x and the old y. SetCenter
    // uses the same flag, which silences all four position boxes.
    updatingPosition = true;
    framePosX->SetValue(x);
    framePosY->SetValue(y);
    updatingPosition = false;
}

void TimelineCtrl::SetCenter(int32_t x, int32_t y) {
    updatingPosition = true;
    centerX->SetValue(x);
    centerY->SetValue(y);
    updatingPosition = false;
}

void TimelineCtrl::SetWalkStep(int32_t value) {
    updatingWalkStep = true;
    walkStep->SetValue(value);
    updatingWalkStep = false;
}

void TimelineCtrl::OnWalkcycleResetClick() {
    BaseContainer* root = GetBaseContainer();
    // The question needs a container to be shown in; with neither this control's own nor the
    // global one, the click does nothing.
    if (root == nullptr) root = GlobalRootContainer();
    if (root == nullptr) return;
    auto* question =
        new MessageDialog(tr("#AnimationResetCharacterMovement"), tr("#ReallyResetCharacterMovement"), true);
    // The reset waits for the answer, and 0 means no. The callback holds this, so the control has
    // to exist until the question is answered.
    question->ShowModal(root, [this](char answer) {
        if (answer != 0 && owner != nullptr) owner->ResetWalkCycle();
    });
}
