/*
 * Lets the user edit one marker at a time in a small floating panel that suits its kind.
 * BuildOverlays creates four hidden panels, and ConnectOverlays, which needs their controls to
 * exist, gives the controls handlers that write into the container's marker list. OpenOverlay ties
 * the two together: it stores the marker's index in editing, loads the controls from the marker,
 * then places and shows the panel. The handlers look the marker up through editing at each change,
 * so they hold no marker pointer that a growing or shrinking list could invalidate.
 */
#include "audioeditor/AudioDrawing.h"
#include "audioeditor/ObjectBoxes.h"
#include "audioeditor/SyncBusEditor.h"
#include "audioeditor/SyncMarkerBar.h"
#include "datalayer/EditorTranslation.h"
#include "sound/bus/SyncBus.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/ComboBox.h"
#include "window/ObjectComboItems.h"
#include "window/TesObjComboBox.h"
#include "workspaces/OverlayHandler.h"

using soundengine::SyncMarker;

namespace {

constexpr float kOverlayHeight = 45;
constexpr int32_t kValueWidth = 70;
constexpr int32_t kOperatorWidth = 50;
// Distance from the bar's top to a panel for a marker in lane 0, before UI scaling.
constexpr float kOverlayDrop = 50;

// Carries a marker id in a combo box item's client data. The pointer is only a container for the
// number: readers cast it back through intptr_t, and it must not be dereferenced.
void* ItemOf(int32_t n) { return reinterpret_cast<void*>(intptr_t(n)); }

} // namespace

// Puts the controls in one row inside a new overlay and hands it to the root container, hidden
// until OpenOverlay needs it. The slot has to be the member that receives the returned pointer,
// because the destroy callback clears that member when the overlay goes away.
OverlayHandler* SyncMarkerBar::MakeOverlay(std::initializer_list<Component*> controls, float width,
                                           OverlayHandler** slot) {
    auto* panel = new Container("");
    auto* row = new AlignSizer(0);
    panel->SetSizer(row);
    for (Component* control : controls)
        row->Add(control);
    auto* overlay = new OverlayHandler(panel, {0, 0, width, kOverlayHeight}, nullptr);
    overlay->destroyCallback = [slot] { *slot = nullptr; };
    if (BaseContainer* root = GlobalRootContainer()) root->AddOverlay(overlay);
    overlay->SetVisible(false);
    return overlay;
}

// The overlay widths passed here are plain numbers, while the operator and value controls take
// widths multiplied by UiScale.
void SyncMarkerBar::BuildOverlays() {
    tempoSpinner = new Spinner(40, 400, 120);
    beatsSpinner = new Spinner(1, 16, 4);
    beatUnitSpinner = new Spinner(1, 16, 4);
    tempoOverlay = MakeOverlay({tempoSpinner, beatsSpinner, beatUnitSpinner}, 300, &tempoOverlay);
    nameBox = new TextBox;
    nameOverlay = MakeOverlay({nameBox}, 120, &nameOverlay);
    eventBox = new TesObjComboBox;
    eventOverlay = MakeOverlay({eventBox}, 120, &eventOverlay);
    targetBox = new ComboBox;
    valueObjectBox = new TesObjComboBox;
    operatorBox = new ComboBox;
    operatorBox->SetWidth(int32_t(kOperatorWidth * UiScale()));
    valueSpinner = new Spinner(-99999999, 99999999, 0);
    valueSpinner->SetPreferredWidth(int32_t(kValueWidth * UiScale()));
    timingBox = new ComboBox;
    transitionOverlay =
        MakeOverlay({targetBox, valueObjectBox, operatorBox, valueSpinner, timingBox}, 400, &transitionOverlay);
    // The position in this list is what gets stored in the marker's o field, so the order is part
    // of the data: choosing OperatorLE stores 2. Reordering the keys would change the meaning of
    // existing markers.
    for (const char* key : {"OperatorEQ", "OperatorNEQ", "OperatorLE", "OperatorL", "OperatorGE", "OperatorG"})
        operatorBox->Append(tr(key));
    // As with the operators, the index is the stored value, here in the marker's beat field:
    // NextMeasure is stored as 2.
    for (const char* key : {"Instantly", "NextBeat", "NextMeasure", "NextBeatToMatchingBeat"})
        timingBox->Append(tr(key));
}

void SyncMarkerBar::ConnectOverlays() {
    // Every control writes one field of the marker being edited, if it is
    // still there.
    const auto edit = [this](auto write) {
        // Wraps a field writer into a handler that accepts whatever arguments the control's
        // listener list passes, so the same checks and the same notification serve text boxes,
        // spinners and combo boxes.
        return [this, write](auto&&... args) {
            std::vector<SyncMarker>* markers = host != nullptr && host->GetContainer() != nullptr
                                                   ? &host->GetContainer()->markers
                                                   : nullptr;
            // Checked at every edit, since the container or the list may have changed after the
            // panel was opened. With no such index the edit is dropped and onChange is not called.
            if (markers == nullptr || editing < 0 || editing >= int32_t(markers->size())) return;
            write((*markers)[size_t(editing)], args...);
            CallEach(onChange, 0);
        };
    };
    nameBox->changeListeners.push_back(edit([this](SyncMarker& m) { m.n = nameBox->GetText(); }));
    tempoSpinner->valueHandlers.push_back(edit([](SyncMarker& m, int32_t v) { m.tem = v; }));
    beatsSpinner->valueHandlers.push_back(edit([](SyncMarker& m, int32_t v) { m.beat = v; }));
    beatUnitSpinner->valueHandlers.push_back(edit([](SyncMarker& m, int32_t v) { m.bar = v; }));
    targetBox->selectionHandlers.push_back(edit([this](SyncMarker& m, int32_t index) {
        // Stores the target's id and not its row, because the rows list only the kMark markers and
        // are rebuilt by FillTransition.
        m.tar = int32_t(reinterpret_cast<intptr_t>(targetBox->GetClientData(index)));
    }));
    operatorBox->selectionHandlers.push_back(edit([](SyncMarker& m, int32_t index) { m.o = index; }));
    valueSpinner->valueHandlers.push_back(edit([](SyncMarker& m, int32_t v) { m.v = v; }));
    valueObjectBox->selectionHandlers.push_back(edit([this](SyncMarker& m, int32_t) {
        // Having nothing selected clears the reference instead of keeping the previous object.
        m.value = valueObjectBox->GetSelection() >= 0 ? ComboBoxGetSelectedObject(*valueObjectBox) : TTesObjRef();
    }));
    eventBox->selectionHandlers.push_back(edit([this](SyncMarker& m, int32_t) {
        m.value = eventBox->GetSelection() >= 0 ? ComboBoxGetSelectedObject(*eventBox) : TTesObjRef();
    }));
    // The beat field has two uses: beats for a tempo marker, as written by beatsSpinner, and the
    // timing choice for a transition area.
    timingBox->selectionHandlers.push_back(edit([](SyncMarker& m, int32_t index) { m.beat = index; }));
}

SyncMarkerBar::~SyncMarkerBar() {
    for (OverlayHandler* overlay : {tempoOverlay, transitionOverlay, nameOverlay, eventOverlay}) {
        if (overlay == nullptr) continue;
        // The callback points into this bar, so it is cut before the overlay is let go. An overlay
        // that outlived the bar would otherwise write to a dead member.
        overlay->destroyCallback = nullptr;
        if (BaseContainer* root = overlay->GetBaseContainer(); root != nullptr && root->HasOverlay(overlay))
            root->RemoveOverlay(overlay);
        // Comes last because the calls above still use the overlay.
        overlay->Release();
    }
}

// Only changes visibility: editing keeps its index and the controls keep their contents until the
// next OpenOverlay.
void SyncMarkerBar::HideOverlays(bool all) {
    for (OverlayHandler* overlay : {tempoOverlay, transitionOverlay})
        if (overlay != nullptr) overlay->SetVisible(false);
    if (!all) return;
    for (OverlayHandler* overlay : {nameOverlay, eventOverlay})
        if (overlay != nullptr) overlay->SetVisible(false);
}

// Loads the panel shared by jumps and transition areas. It may also change the marker, see the
// target default below.
void SyncMarkerBar::FillTransition(SyncMarker& marker) {
    const std::vector<SyncMarker>& markers = host->GetContainer()->markers;
    targetBox->Clear();
    for (const SyncMarker& other : markers) {
        // Only plain marks can be targets, so the row number differs from the index in markers as
        // soon as another kind comes before a mark.
        if (other.typ != SyncMarker::kMark) continue;
        targetBox->Append(other.n, ItemOf(other.id));
        if (other.id == marker.tar) targetBox->SetSelection(targetBox->GetCount() - 1);
    }
    // A target of -1 means none chosen yet. The first mark is then written to the marker as well,
    // so that the data agrees with what the box shows, and listeners are told because the
    // container has changed. Without any marks the target stays -1.
    if (marker.tar == -1 && targetBox->GetCount() > 0) {
        targetBox->SetSelection(0);
        marker.tar = int32_t(reinterpret_cast<intptr_t>(targetBox->GetClientData(0)));
        CallEach(onChange, 0);
    }
    ListObjects(*valueObjectBox, "\\eAudioBusses\\VAudioBusValues\\eValues");
    ChooseObject(*valueObjectBox, marker.value);
    valueSpinner->SetValue(marker.v);
    operatorBox->SetSelection(marker.o);
    const bool area = marker.typ == SyncMarker::kTransition;
    timingBox->SetVisible(area);
    if (area) timingBox->SetSelection(marker.beat);
}

void SyncMarkerBar::OpenOverlay(int32_t index) {
    if (host == nullptr || host->GetContainer() == nullptr) return;
    std::vector<SyncMarker>& markers = host->GetContainer()->markers;
    if (index < 0 || index >= int32_t(markers.size())) return;
    SyncMarker& marker = markers[size_t(index)];
    // Set before the controls are filled, so that a handler running during the filling writes to
    // this marker and not to the one edited before.
    editing = index;
    OverlayHandler* shown = nullptr;
    switch (marker.typ) {
    case SyncMarker::kMark:
        shown = nameOverlay;
        nameBox->SetText(marker.n);
        break;
    case SyncMarker::kTempo:
        shown = tempoOverlay;
        tempoSpinner->SetValue(marker.tem);
        beatsSpinner->SetValue(marker.beat);
        beatUnitSpinner->SetValue(marker.bar);
        break;
    case SyncMarker::kJump:
    case SyncMarker::kTransition:
        shown = transitionOverlay;
        FillTransition(marker);
        break;
    case SyncMarker::kEvent:
        shown = eventOverlay;
        ListObjects(*eventBox, "\\eAudioBusses\\VAudioBusEvents\\eEvents");
        ChooseObject(*eventBox, marker.value);
        break;
    default:
        return;
    }
    if (shown == nullptr) return;
    int32_t left = 0;
    int32_t top = 0;
    if (Container* outer = host->GetParent() != nullptr ? host->GetParent()->GetParent() : nullptr)
        outer->LocalToScreen(left, top, false);
    int32_t barX = 0;
    int32_t barY = 0;
    LocalToScreen(barX, barY, false);
    // The marker's time becomes pixels and is shifted by the scroll offset. At 100 pixels per
    // second and an offset of -50, a marker at 2 s opens its panel 150 pixels right of the outer
    // container's left edge.
    const float x = float(left) + float(marker.p * host->pixelsPerSecond + host->scrollOffset);
    // At a UI scale of 1, lane 1 gives 50 + 30 = 80 pixels below the bar's top.
    const float y = float(barY) + (kOverlayDrop + float(marker.bi) * kLaneHeight) * UiScale();
    shown->SetPosition(int32_t(x), int32_t(y));
    shown->SetVisible(true);
    shown->SetFocus();
}
