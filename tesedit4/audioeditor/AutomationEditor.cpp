/*
 * Edits one automation record of a mixer, a mix bus or a sync bus in place. A Setup call picks the
 * record, fills the boxes with the choices of that owner and calls Refresh to show the values; the
 * box and curve handlers then write straight into the record and report through onChange. The
 * record is held as a pointer into the owner's list, so after that list grows, shrinks or is
 * replaced, Setup must be called again before the editor is used.
 */
#include "audioeditor/AutomationEditor.h"

#include "application/EditorUiScale.h"
#include "audioeditor/AudioDrawing.h"
#include "audioeditor/ObjectBoxes.h"
#include "componenteditors/CurveEditors.h"
#include "datalayer/EditorTranslation.h"
#include "sound/bus/AudioMixer.h"
#include "sound/bus/MixBus.h"
#include "sound/bus/SyncBus.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/UiScale.h"
#include "window/ComboBox.h"
#include "window/TesObjComboBox.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int32_t kSourceBoxWidth = 150;
constexpr int32_t kAutomationTargetWidth = 140;
constexpr int32_t kMappingBoxWidth = 75;
constexpr int32_t kFieldBoxWidth = 100;
constexpr float kAutomationCurveHeight = 170;
// Position of the curve entry in the type box; only this type shows the curve editor.
constexpr int32_t kDrawnMapping = 0;

// The number itself is stored in the pointer, so nothing is allocated or freed, and -1 survives
// the way back through ItemDataOf.
void* ItemData(int32_t n) { return reinterpret_cast<void*>(intptr_t(n)); }
int32_t ItemDataOf(const ComboBox& box, int32_t index) {
    return int32_t(reinterpret_cast<intptr_t>(box.GetClientData(index)));
}

// The numbered names count from 1: code 8 reads Send 1, 11 reads Send 4 and 12 reads ScaleSource
// 1. Code 7 and codes outside 0 to 15 give an empty label.
std::string ParameterLabel(int32_t code) {
    static const char* const plain[] = {"Volume", "Pan", "Pitch", "LPF", "HPF", "TriggerRate", "Delay"};
    if (code >= 0 && code <= 6) return tr(plain[code]);
    if (code >= 8 && code <= 11) return tr("Send") + " " + std::to_string(code - 7);
    if (code >= 12 && code <= 15) return tr("ScaleSource") + " " + std::to_string(code - 11);
    return std::string();
}

// The curve editor's six range values by parameter; false keeps them.
bool RangeOf(int32_t parameter, CurveEditorRange& range) {
    // In each row the fourth value is the second less the third, and the fifth repeats the third:
    // for pitch, 24 less -24 is 48. Change them together.
    switch (parameter) {
    case 0: range = {100, 100, 0, 100, 0, 20}; return true;
    case 1: range = {1, 1, -1, 2, -1, 0.2f}; return true;
    case 2: range = {1, 24, -24, 48, -24, 12}; return true;
    case 3:
    case 4: range = {1, 100, 0, 100, 0, 20}; return true;
    case 5:
    case 6: range = {1000, 10000, 0, 10000, 0, 2000}; return true;
    default: return false;
    }
}

// The page's scroll pane is the nearest one above; a row outside a page has none.
void RelayoutPane(Component& row) {
    for (Container* at = row.GetParent(); at != nullptr; at = at->GetParent())
        if (auto* pane = dynamic_cast<ScrollPane*>(at)) {
            pane->SetNeedsLayout();
            return;
        }
}

} // namespace

AutomationEditor::AutomationEditor() : Container(""), CssSkinnedObject(this) {
    SetSkinClass("blendcontainer");
    valueBox = new TesObjComboBox;
    valueBox->SetWidth(kSourceBoxWidth);
    targetBox = new ComboBox;
    targetBox->SetWidth(kAutomationTargetWidth);
    typeBox = new ComboBox;
    typeBox->SetWidth(kMappingBoxWidth);
    const char* const types[] = {"Curve", "dB", "1:1", "1:1 Power", "100:1 ", "1:100"};
    // The position in this box is the stored type, so the order of the names must not change.
    for (int32_t i = 0; i < 6; ++i)
        typeBox->Append(i == 0 ? tr(types[i]) : std::string(types[i]), ItemData(i));
    parameterBox = new ComboBox;
    parameterBox->SetWidth(kFieldBoxWidth);
    // SetupMix does not fill this box itself, so on a fresh editor it offers these seven.
    FillParameters({0, 1, 2, 3, 4, 5, 6});
    targetLabel = new Label(tr("Target"));
    removeButton = new Bitmap(SkinImagePath() + "toolbar/delete.png", "");
    curveEditor = new FloatCurveEditor(100, 100, 0, 100, 0, 20);
    curveEditor->SetMinSize(kUnsetSize, kAutomationCurveHeight * UiScale());
    SetMinSize(kUnsetSize, kCurveHeight * UiScale());

    valueBox->selectionHandlers.push_back([this](int32_t) {
        if (automation == nullptr) return;
        automation->value = ChosenObject(*valueBox);
        Changed();
    });
    targetBox->selectionHandlers.push_back([this](int32_t index) {
        if (automation == nullptr) return;
        // The first entry stands for the owner itself: position 0 stores -1, position 1 stores
        // child or track 0. Refresh adds the 1 back.
        automation->tid = index - 1;
        Changed();
    });
    parameterBox->selectionHandlers.push_back([this](int32_t index) {
        if (automation == nullptr) return;
        // The code is read from the entry, not taken from its position, because the lists have
        // gaps: in the mixer's list position 5 holds code 8.
        automation->t = ItemDataOf(*parameterBox, index);
        // A new parameter brings its own value range, so the curve editor is set up again before
        // listeners hear of the change.
        Refresh();
        Changed();
    });
    typeBox->selectionHandlers.push_back([this](int32_t index) {
        if (automation == nullptr) return;
        automation->m = index;
        // The type affects only whether the curve is shown, so a full refresh is not needed.
        ShowCurve();
        Changed();
    });
    curveEditor->onChange.push_back([this](int32_t) {
        // Stored first, so that listeners find the edited curve in the record.
        StoreCurve();
        Changed();
    });
}

// Until the first size pass the children are only ours.
AutomationEditor::~AutomationEditor() {
    if (laidOut) return;
    delete valueBox;
    delete targetBox;
    delete typeBox;
    delete parameterBox;
    delete targetLabel;
    delete removeButton;
    delete curveEditor;
}

void AutomationEditor::UpdateSize() {
    if (!laidOut) {
        laidOut = true;
        auto* column = new AlignSizer(1);
        SetSizer(column);
        auto* row = new AlignSizer(0);
        column->AddSizer(row);
        // The caption labels are created only here, so the destructor, which frees children only
        // before this pass, need not know them.
        row->Add(new Label(tr("Source")));
        row->Add(valueBox);
        row->Add(targetLabel);
        row->Add(targetBox);
        row->Add(new Label(tr("Field")));
        row->Add(parameterBox);
        row->Add(new Label(tr("Type")));
        row->Add(typeBox);
        row->Add(removeButton);
        column->Add(curveEditor);
    }
    Container::UpdateSize();
}

void AutomationEditor::Changed() { CallEach(onChange, 0); }

void AutomationEditor::FillParameters(const std::vector<int32_t>& codes) {
    parameterBox->Clear();
    for (int32_t code : codes)
        parameterBox->Append(ParameterLabel(code), ItemData(code));
}

void AutomationEditor::TakeAutomation(std::vector<soundengine::AutomationRecord>& list, int32_t index) {
    // The source list is filled before the record is shown, as Refresh and TakeFirstValue both
    // choose from it.
    ListObjects(*valueBox, "\\eAudioBusses\\VAudioBusValues\\eValues");
    // An index outside the list selects no record, and the handlers then do nothing.
    automation = index >= 0 && index < int32_t(list.size()) ? &list[size_t(index)] : nullptr;
}

// A record without a source takes the one the box shows, so that data and display agree, and this
// counts as an edit. It runs after Refresh, which has set the box.
void AutomationEditor::TakeFirstValue() {
    if (automation == nullptr || !automation->value.IsEmpty()) return;
    automation->value = ChosenObject(*valueBox);
    Changed();
}

void AutomationEditor::SetupMixer(soundengine::AudioMixer* mixer, const TTesObjRef&, int32_t index) {
    mixerOwner = mixer;
    mixOwner = nullptr;
    syncOwner = nullptr;
    if (mixer != nullptr) TakeAutomation(mixer->automations, index);
    FillParameters({0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13, 14, 15});
    // A mixer offers no choice of target, so the target is fixed at 0 and its box and label are
    // hidden.
    if (automation != nullptr) automation->tid = 0;
    targetBox->SetVisible(false);
    targetLabel->SetVisible(false);
    Refresh();
    TakeFirstValue();
}

void AutomationEditor::SetupMix(soundengine::MixBus* mix, const TTesObjRef&, int32_t index) {
    mixOwner = mix;
    syncOwner = nullptr;
    mixerOwner = nullptr;
    if (mix != nullptr) TakeAutomation(mix->automations, index);
    targetBox->Clear();
    targetBox->Append(tr("#<self>"), ItemData(-1));
    // A null child still gets an entry with an empty name; leaving it out would shift the later
    // positions, from which the target number is taken.
    if (mix != nullptr)
        for (size_t i = 0; i < mix->children.size(); ++i)
            targetBox->Append(mix->children[i] ? mix->children[i]->name : std::string(), ItemData(int32_t(i)));
    Refresh();
    TakeFirstValue();
}

void AutomationEditor::SetupSync(soundengine::SyncBus* sync, const TTesObjRef&, int32_t index) {
    syncOwner = sync;
    mixOwner = nullptr;
    mixerOwner = nullptr;
    if (sync != nullptr) TakeAutomation(sync->automations, index);
    FillParameters({0, 1, 3, 4});
    targetBox->Clear();
    targetBox->Append(tr("#<self>"), ItemData(-1));
    // The number of tracks is the highest track index in use plus 1: clips on tracks 0, 0 and 2
    // give Track 1 to Track 3, stored as 0 to 2. Without clips only the owner itself can be
    // chosen.
    int32_t lanes = 0;
    if (sync != nullptr)
        for (const soundengine::SyncTrack& clip : sync->tracks)
            lanes = std::max(lanes, clip.t + 1);
    for (int32_t i = 1; i <= lanes; ++i)
        targetBox->Append(tr("Track") + " " + std::to_string(i), ItemData(i - 1));
    Refresh();
    TakeFirstValue();
}

void AutomationEditor::ShowCurve() {
    const bool curve = automation != nullptr && automation->m == kDrawnMapping;
    // The row's height changes with the type, so the enclosing scroll pane has to be laid out
    // again below.
    SetMinSize(kUnsetSize, (curve ? kCurveHeight : kPlainHeight) * UiScale());
    curveEditor->SetVisible(curve);
    RelayoutPane(*this);
}

void AutomationEditor::StoreCurve() {
    if (automation == nullptr) return;
    std::vector<float> list;
    const FloatCurve& curve = automation->curve;
    // Flattens the curve into key and value pairs: keys 0, 1 with values 5, 7 become 0, 5, 1, 7.
    // If one list is longer, its surplus is dropped.
    for (size_t i = 0; i < curve.keys.size() && i < curve.values.size(); ++i) {
        list.push_back(curve.keys[i]);
        list.push_back(curve.values[i]);
    }
    automation->SetCurve(std::move(list));
}

void AutomationEditor::Refresh() {
    if (automation == nullptr) return;
    typeBox->SetSelection(automation->m);
    targetBox->SetSelection(automation->tid + 1);
    for (int32_t i = 0; i < parameterBox->GetCount(); ++i)
        if (ItemDataOf(*parameterBox, i) == automation->t) parameterBox->SetSelection(i);
    ChooseObject(*valueBox, automation->value);
    ShowCurve();
    // An empty curve gets one point, key 0 with value 0, so the editor has something to show and
    // drag.
    if (automation->curve.keys.empty()) automation->SetCurve({0, 0});
    CurveEditorRange range;
    if (RangeOf(automation->t, range)) {
        curveEditor->scale = range.scale;
        curveEditor->maximum = range.maximum;
        curveEditor->minimum = range.minimum;
        curveEditor->span = range.span;
        curveEditor->bottom = range.bottom;
        curveEditor->gridStep = range.gridStep;
        // The value field keeps to the range it shows, or a pitch of -12
        // would read 0.
        const float factor = std::pow(10.0f, float(curveEditor->valueSpinner->GetDecimals()));
        // The spinner's limits are whole numbers scaled by its decimals: with 2 decimals the pitch
        // range of -24 to 24 becomes -2400 to 2400.
        curveEditor->valueSpinner->SetRange(int32_t(factor * range.minimum), int32_t(factor * range.maximum));
    }
    // The editor works directly on the record's curve, so this pointer must be renewed whenever
    // another record is chosen, which is why each Setup ends up here.
    curveEditor->curve = &automation->curve;
}
