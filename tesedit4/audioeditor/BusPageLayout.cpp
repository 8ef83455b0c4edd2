/*
 * Creates the page's controls, places them in nested sizers and connects them to the state. The
 * builders fill BusPageControls with plain pointers, and the later steps read those pointers, so
 * building comes before connecting. A user change then reaches ApplyBusPage with the key of a
 * label, which names the undo step, while the effect type and the presets have handlers of their
 * own. Controls that suit only some kinds of object start hidden.
 */
#include "application/EditorUiScale.h"
#include "audioeditor/AudioWaveformComponent.h"
#include "audioeditor/AudioWorkspace.h"
#include "audioeditor/BusPage.h"
#include "audioeditor/Fader.h"
#include "audioeditor/ReverbPresets.h"
#include "audioeditor/SyncBusEditor.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "platform/wxString.h"
#include "sound/bus/AudioMixer.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/CssContainer.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/ComboBox.h"
#include "window/EntrySpinner.h"
#include "window/TesObjComboBox.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

constexpr int32_t kListWidth = 150;
constexpr int32_t kValueSideWidth = 220;
// Width given to empty spacers. In the columns they have height 0 and so ask for width without
// taking up a row.
constexpr int32_t kUnsetLength = 10000;
constexpr float kHeaderMargin = 10;

// Labels go to column 0 and GridSpinner puts its field in column 1, so the same row number pairs
// the two. The label is returned for callers that show or hide it later.
Label* GridLabel(GridSizer& grid, int32_t row, const char* text) {
    auto* label = new Label(tr(text));
    grid.AddAt(label, row, 0);
    return label;
}

EntrySpinner* GridSpinner(GridSizer& grid, int32_t row, int32_t low, int32_t high, int32_t initial) {
    auto* spinner = new EntrySpinner(low, high, initial);
    grid.AddAt(spinner, row, 1);
    return spinner;
}

// The order of the choices matters: the apply code stores or compares the position of the selected
// one, counted from 0.
RadioButtonCollector* RadioGroup(const char* title, std::initializer_list<const char*> choices) {
    auto* group = new RadioButtonCollector(1);
    wxArrayString items;
    for (const char* choice : choices)
        items.Add(wxString::FromStdString(tr(choice)));
    group->Set(tr(title), items);
    return group;
}

void BuildHeader(AlignSizer& centre, BusPageControls& page) {
    auto* header = new AlignSizer(0);
    header->padding = {kHeaderMargin, kHeaderMargin, kHeaderMargin, kHeaderMargin};
    centre.AddSizer(header);
    page.caption = new Label("");
    header->Add(page.caption);
    header->Add(new EmptySpace(kUnsetLength, 30));
    page.filenameLabel = new Label(tr("Filename"));
    header->Add(page.filenameLabel);
    page.path = new TesPathCtrl(0);
    header->Add(page.path);
    page.newBlendTrack = new Button(tr("NewBlendTrack"));
    page.newAutomation = new Button(tr("NewAutomation"));
    page.newSend = new Button(tr("#NewSend"));
    // Hidden until an update of the page shows those that the selected object can use.
    for (Button* button : {page.newBlendTrack, page.newAutomation, page.newSend}) {
        button->SetVisible(false);
        header->Add(button, 0, 1);
    }
}

void BuildPropertyGrid(GridSizer& grid, BusPageControls& page) {
    page.pitchLabel = GridLabel(grid, 1, "Pitch");
    // Apply divides pitch and pan by 100, so these ranges come to -24 to 24 for pitch and -1 to 1
    // for pan in the live instance.
    page.pitch = GridSpinner(grid, 1, -2400, 2400, 0);
    page.panLabel = GridLabel(grid, 2, "Pan");
    page.pan = GridSpinner(grid, 2, -100, 100, 0);
    page.lpfLabel = GridLabel(grid, 3, "LPF");
    page.lpf = GridSpinner(grid, 3, 0, 100, 0);
    page.hpfLabel = GridLabel(grid, 4, "HPF");
    page.hpf = GridSpinner(grid, 4, 0, 100, 0);

    page.looping = new CheckBox(tr("Looping"));
    // The check box takes the label's place in column 0; the count and Infinite share column 1
    // through a row sizer of their own.
    grid.AddAt(page.looping, 5, 0);
    auto* loopRow = new AlignSizer(0);
    // The count starts at 1 because a stored 0 is how apply writes Infinite.
    page.loopCount = new EntrySpinner(1, 2000, 1);
    page.infinite = new CheckBox(tr("Infinite"));
    grid.AddSizerAt(loopRow, 5, 1);
    loopRow->Add(page.loopCount);
    // The scale is read once, while building: at 1.5 the gap is 15 pixels.
    loopRow->Add(new EmptySpace(int32_t(10 * UiScale()), 0));
    loopRow->Add(page.infinite);
    // The condition captures copies of these two pointers and so does not depend on the page
    // reference.
    CheckBox* looping = page.looping;
    CheckBox* infinite = page.infinite;
    // The count can be edited only when the bus loops and does so a limited number of times.
    page.loopCount->enabledWhen = [looping, infinite] { return looping->checked && !infinite->checked; };

    page.outputLabel = GridLabel(grid, 6, "OutputBus");
    page.outputBus = new TesLinkCtrl;
    page.outputBus->GetTextBox()->SetPreferredWidth(kListWidth);
    grid.AddAt(page.outputBus, 6, 1);

    page.eqLabel = GridLabel(grid, 7, "Eq");
    // The generator class and the equalizer share this cell and the label beside it; the generator
    // list starts hidden.
    auto* shared = new AlignSizer(0);
    grid.AddSizerAt(shared, 7, 1);
    page.generatorClass = new ComboBox;
    page.generatorClass->SetWidth(kListWidth);
    page.generatorClass->SetVisible(false);
    page.eq = new ComboBox;
    page.eq->SetWidth(kListWidth);
    shared->Add(page.generatorClass);
    shared->Add(page.eq);

    page.effectTypeLabel = GridLabel(grid, 8, "EffectType");
    page.effectType = new ComboBox;
    // The item data equals the item's position, and that number becomes the effect's kind. The
    // bound must match the length of kEffectTypeNames.
    for (int32_t kind = 0; kind < 10; ++kind)
        page.effectType->Append(kEffectTypeNames[kind], reinterpret_cast<void*>(intptr_t(kind)));
    grid.AddAt(page.effectType, 8, 1);
    page.presetsLabel = GridLabel(grid, 9, "Presets");
    page.presets = new ComboBox;
    // Appended in the order of the name list, so the selected index that goes to ApplyReverbPreset
    // is a position in that list.
    for (const std::string& name : ReverbPresetNames())
        page.presets->Append(name, nullptr);
    grid.AddAt(page.presets, 9, 1);
    // The element type is spelled out because the braces mix labels and combo boxes, from which no
    // common type would be deduced.
    for (Component* hidden : std::initializer_list<Component*>{page.effectTypeLabel, page.effectType,
                                                               page.presetsLabel, page.presets})
        hidden->SetVisible(false);

    page.crossfade = new CheckBox(tr("Crossfade"));
    grid.AddAt(page.crossfade, 10, 0);
    // Apply stores this value unscaled.
    page.crossfadeTime = GridSpinner(grid, 10, 0, 10000, 0);
    CheckBox* crossfade = page.crossfade;
    // The time can be edited only while Crossfade is checked.
    page.crossfadeTime->enabledWhen = [crossfade] { return crossfade->checked; };
    page.continuous = new CheckBox(tr("Continuous"));
    grid.AddAt(page.continuous, 11, 0);
    // Two check boxes share the field column of row 11, beside Continuous.
    auto* continuousRow = new AlignSizer(0);
    grid.AddSizerAt(continuousRow, 11, 1);
    page.playOnce = new CheckBox(tr("PlayOnce"));
    page.dontCrossfadeFromSilence = new CheckBox(tr("DontCrossfadeFromSilence"));
    continuousRow->Add(page.playOnce);
    continuousRow->Add(page.dontCrossfadeFromSilence);
    page.switchLabel = GridLabel(grid, 12, "SwitchLink");
    page.switchLink = new TesObjComboBox;
    grid.AddAt(page.switchLink, 12, 1);
}

Container* BuildRandomPanel(BusPageControls& page) {
    auto* panel = new Container("");
    // Starts hidden, as its values belong to random containers only.
    panel->SetVisible(false);
    auto* column = new AlignSizer(1);
    panel->SetSizer(column);
    column->Add(new EmptySpace(kUnsetLength, 0));
    auto* row = new AlignSizer(0);
    column->AddSizer(row);
    auto* modes = new AlignSizer(1);
    row->AddSizer(modes);
    // Apply takes position 0 here as random and position 1 of the next group as continuous, so the
    // choices cannot be reordered on their own.
    page.playMode = RadioGroup("Type", {"Random", "Sequence"});
    page.stepMode = RadioGroup("Type", {"Step", "Continuous"});
    modes->Add(page.playMode);
    modes->Add(page.stepMode);
    // The position itself is stored as the container's ctype. Moving a choice would give settings
    // already stored another meaning.
    page.continuousType = RadioGroup("ContinuousType", {"Crossfade", "Delay", "SampleAccurate", "TriggerRate"});
    row->Add(page.continuousType);
    auto* grid = new GridSizer;
    row->AddSizer(grid);
    GridLabel(*grid, 0, "ContinuousDelay");
    // Apply divides the delays by 1000, so 10 to 100000 becomes 0.01 to 100. The jitter below may
    // be 0, the two delays may not.
    page.continuousDelay = GridSpinner(*grid, 0, 10, 100000, 10);
    GridLabel(*grid, 1, "InitialDelay");
    page.initialDelay = GridSpinner(*grid, 1, 10, 100000, 10);
    GridLabel(*grid, 2, "DelayJitter");
    page.delayJitter = GridSpinner(*grid, 2, 0, 100000, 0);
    GridLabel(*grid, 3, "PitchRandomization");
    // Stored divided by 100, so 2400 becomes 24, while the volume range below is stored as shown.
    page.pitchRandomization = GridSpinner(*grid, 3, 0, 2400, 0);
    GridLabel(*grid, 4, "VolumeRandomization");
    page.volumeRandomization = GridSpinner(*grid, 4, 0, 40, 0);
    GridLabel(*grid, 5, "DontRepeat");
    page.dontRepeat = GridSpinner(*grid, 5, 0, 4, 0);
    return panel;
}

// A field draws its one-pixel bottom line on the row just below its
// rectangle: the grids keep that row inside the field's cell, or the field
// of the next row (or the page below the grid) paints over the line.
void KeepBottomLines(const BusPageControls& page) {
    // Reads the pointers that BuildPropertyGrid and BuildRandomPanel set, so both must have run. A
    // field added to either grid needs an entry here too.
    for (CssSkinnedObject* field : std::initializer_list<CssSkinnedObject*>{
             page.pitch, page.pan, page.lpf, page.hpf, page.loopCount, page.outputBus, page.generatorClass, page.eq,
             page.effectType, page.presets, page.crossfadeTime, page.switchLink, page.continuousDelay,
             page.initialDelay, page.delayJitter, page.pitchRandomization, page.volumeRandomization,
             page.dontRepeat})
        field->SetMargins(0, 0, 0, 1);
}

// Returns the container it was given, so that a new one can be made, set up and assigned in one
// expression.
Container* ColumnContainer(Container* container) {
    container->SetSizer(new AlignSizer(1));
    return container;
}

void BuildPageArea(BusPageControls& page) {
    // The lists stand below each other in the order in which they are added: sync pane, blend
    // tracks, automations, sends, child rows. Each of the last four gets an AlignSizer, which
    // AppendRow counts on.
    page.pageArea = new CssContainer("");
    auto* column = new AlignSizer(1);
    page.pageArea->SetSizer(column);
    page.syncEditor = new SyncBusEditor;
    page.syncEditor->SetSkinName("syncbus");
    page.syncEditor->pixelsPerSecond = 20;
    // The sync editor has a scroll pane of its own inside the area that pagePane scrolls.
    page.syncPane = new ScrollPane(page.syncEditor);
    page.syncPane->SetVisible(false);
    column->Add(page.syncPane);
    page.blendTracks = ColumnContainer(new Container(""));
    page.automations = ColumnContainer(new Container(""));
    page.sends = ColumnContainer(new Container(""));
    page.childRows = new CssContainer("blendcontainer");
    // Called for its effect only: the result is a plain Container pointer and would not fit the
    // CssContainer field.
    ColumnContainer(page.childRows);
    for (Container* list : {page.blendTracks, page.automations, page.sends, static_cast<Container*>(page.childRows)})
        column->Add(list);
    // The pane is made here but placed by BuildBusPage, which adds it below the properties.
    page.pagePane = new ScrollPane(page.pageArea);
    page.pagePane->SetVisible(false);
}

void BuildValueSide(AlignSizer& right, BusPageControls& page) {
    auto* side = new CssContainer("audiocontainer");
    // Scaled once while building: at 1.5 the side is at least 330 pixels wide.
    side->SetFixedMinWidth(int32_t(kValueSideWidth * UiScale()));
    auto* column = new AlignSizer(1);
    side->SetSizer(column);
    right.Add(side);
    auto* transport = new AlignSizer(0);
    column->AddSizer(transport);
    // ConnectPageActions picks play and pause by position, 1 and 2, so the order of the images
    // must not change without it.
    for (const char* image : {"control-backward.png", "control-play.png", "control-pause.png", "control-forward.png"}) {
        auto* bitmap = new Bitmap(SkinImagePath() + image, "");
        page.transport.push_back(bitmap);
        transport->Add(bitmap);
    }
    page.valueGrid = new Container("audiovalues");
    page.valueGrid->SetSizer(new GridSizer);
    column->Add(page.valueGrid);
    page.fader = new Fader;
    // The fader stands beside the value side in the right column and not inside its container.
    right.Add(page.fader);
}

// Every user change of a value control stores the page.
// Each change is stored under the name of its control's label.
void ConnectApply(BusPageControls& page, const std::function<void(const char*)>& apply) {
    // The keys name the undo step. The loop count and the crossfade time have no label of their
    // own and use the key of the check box in their row.
    const std::pair<EntrySpinner*, const char*> spinners[] = {
        {page.pitch, "Pitch"},
        {page.pan, "Pan"},
        {page.lpf, "LPF"},
        {page.hpf, "HPF"},
        {page.loopCount, "Looping"},
        {page.crossfadeTime, "Crossfade"},
        {page.continuousDelay, "ContinuousDelay"},
        {page.initialDelay, "InitialDelay"},
        {page.delayJitter, "DelayJitter"},
        {page.pitchRandomization, "PitchRandomization"},
        {page.volumeRandomization, "VolumeRandomization"},
        {page.dontRepeat, "DontRepeat"},
    };
    // The new value is ignored, since ApplyBusPage reads the controls again. The key is copied as
    // a pointer, which stays good because it leads to a string literal.
    for (const auto& [spinner, key] : spinners)
        spinner->entryHandlers.push_back([apply, label = key](int32_t) { apply(label); });
    const std::pair<RadioButtonCollector*, const char*> groups[] = {
        {page.playMode, "Type"}, {page.stepMode, "Type"}, {page.continuousType, "ContinuousType"}};
    for (const auto& [group, key] : groups)
        group->selectionHandlers.push_back([apply, label = key](int32_t) { apply(label); });
    // Both lists sit beside the Eq label and so share its key.
    for (ComboBox* list : {page.eq, page.generatorClass})
        list->selectionHandlers.push_back([apply](int32_t) { apply("Eq"); });
    page.path->changeListeners.push_back([apply](int32_t) { apply("Filename"); });
    const std::pair<CheckBox*, const char*> boxes[] = {
        {page.looping, "Looping"},     {page.infinite, "Infinite"},
        {page.crossfade, "Crossfade"}, {page.continuous, "Continuous"},
        {page.playOnce, "PlayOnce"},   {page.dontCrossfadeFromSilence, "DontCrossfadeFromSilence"}};
    for (const auto& [box, key] : boxes)
        box->changeHandlers.push_back([apply, label = key](bool) { apply(label); });
    // The fader has no label in the grid, so its key is given here.
    page.fader->onChange.push_back([apply](double) { apply("Volume"); });
    // Without a key the step takes the name of its first command.
    page.syncEditor->onChange.push_back([apply](int32_t) { apply(nullptr); });
}

// The new type starts from its defaults: the knobs rebuilt next set them.
void ChangeEffectType(AudioWorkspaceState& state, int32_t kind) {
    // Null for a mixer that is no effect and when there is no mixer; the choice then changes
    // nothing.
    auto* effect = dynamic_cast<soundengine::AudioEffect*>(state.mixerInstance.get());
    if (effect == nullptr) return;
    effect->kind = kind;
    // The parameters belong to the former kind and would otherwise be stored with the new one.
    effect->parameters.clear();
    // Stored before the update: apply does not read the type list, so the kind must already be in
    // the live effect, and the page is then loaded from it.
    if (state.applyPage) state.applyPage(0);
    if (state.updatePage) state.updatePage();
}

} // namespace

// The position of a name is the kind's number, for example 4 for Echo, so new names cannot go in
// between. The extern declaration in the header gives this constant array external linkage.
const char* const kEffectTypeNames[10] = {"Reverb",  "EAXReverb", "Chorus",     "Distortion", "Echo",
                                          "Flanger", "RingMod",   "AutoWah",    "Compressor", "Equalizer"};

// The returned pointer shares the control set with the callbacks bound here. It holds plain
// pointers and does not own the controls.
std::shared_ptr<BusPageControls> BuildBusPage(AlignSizer& centre, AudioWorkspaceState& state, TesObjTreeCtrl* tree) {
    auto page = std::make_shared<BusPageControls>();
    page->tree = tree;
    BuildHeader(centre, *page);
    auto* body = new AlignSizer(0);
    centre.AddSizer(body);
    auto* left = new AlignSizer(1);
    body->AddSizer(left);
    page->waveform = new AudioWaveformComponent;
    page->waveform->SetSkinName("audio");
    left->Add(page->waveform);
    auto* properties = new CssContainer("audiocontainer");
    auto* propertyColumn = new AlignSizer(1);
    properties->SetSizer(propertyColumn);
    propertyColumn->Add(new EmptySpace(kUnsetLength, 0));
    auto* propertyRow = new AlignSizer(0);
    propertyColumn->AddSizer(propertyRow);
    auto* grid = new GridSizer;
    propertyRow->AddSizer(grid);
    BuildPropertyGrid(*grid, *page);
    page->randomPanel = BuildRandomPanel(*page);
    // Has to follow both grid builders, whose fields it changes.
    KeepBottomLines(*page);
    propertyRow->Add(page->randomPanel);
    left->Add(properties);

    AudioWorkspaceState* shared = &state;
    // The callback holds a share of the page and so keeps the control set alive, but only the
    // address of the state, which must outlive it. No label is passed, so steps stored this way
    // are named after their first command.
    state.applyPage = [shared, page](int32_t) { ApplyBusPage(*page, *shared); };
    BuildPageArea(*page);
    left->Add(page->pagePane);
    auto* right = new AlignSizer(1);
    body->AddSizer(right);
    BuildValueSide(*right, *page);
    // Runs once every control exists, because ConnectApply uses the pointers without a check.
    ConnectApply(*page, [shared, page](const char* label) { ApplyBusPage(*page, *shared, label); });
    state.updatePage = [shared, page] { UpdateBusPage(*page, *shared); };
    // Needs the New buttons, the waveform and the four transport images, so it follows the
    // builders.
    ConnectPageActions(page, state);
    page->presets->selectionHandlers.push_back([shared](int32_t index) { ApplyReverbPreset(*shared, index); });
    // These two lists change the live effect themselves instead of going through ConnectApply.
    page->effectType->selectionHandlers.push_back([shared](int32_t kind) { ChangeEffectType(*shared, kind); });
    return page;
}
