#pragma once

// The centre of the Audio page: one set of controls for whichever object the
// tree shows. BuildBusPage makes every control once and binds the state's
// update and apply callbacks to them; UpdateBusPage shows what the selected
// object's kind uses and loads it from the live instance; ApplyBusPage copies
// the controls into the instance and stores the instance's own text with two
// commands that undo as one step.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AlignSizer;
class AudioWaveformComponent;
class Bitmap;
class Button;
class CheckBox;
class ComboBox;
class Component;
class Container;
class CssContainer;
class EntrySpinner;
class Fader;
class GridSizer;
class Label;
class RadioButtonCollector;
class ScrollPane;
class SyncBusEditor;
class TesLinkCtrl;
class TesObjComboBox;
class TesObjTreeCtrl;
class TEditCommand;
class TesPathCtrl;
class wxString;
struct AudioWorkspaceState;

namespace soundengine {
class AudioBus;
class AudioMixer;
class BusVoice;
class MixBus;
} // namespace soundengine

struct BusPageControls {
    Label* caption = nullptr;
    Label* filenameLabel = nullptr;
    TesPathCtrl* path = nullptr;
    Button* newBlendTrack = nullptr;
    Button* newAutomation = nullptr;
    Button* newSend = nullptr;
    AudioWaveformComponent* waveform = nullptr;
    ScrollPane* pagePane = nullptr;
    CssContainer* pageArea = nullptr;
    Fader* fader = nullptr;

    Label* pitchLabel = nullptr;
    EntrySpinner* pitch = nullptr;
    Label* panLabel = nullptr;
    EntrySpinner* pan = nullptr;
    Label* lpfLabel = nullptr;
    EntrySpinner* lpf = nullptr;
    Label* hpfLabel = nullptr;
    EntrySpinner* hpf = nullptr;
    CheckBox* looping = nullptr;
    EntrySpinner* loopCount = nullptr;
    CheckBox* infinite = nullptr;
    Label* outputLabel = nullptr;
    TesLinkCtrl* outputBus = nullptr;
    Label* eqLabel = nullptr;
    ComboBox* generatorClass = nullptr;
    ComboBox* eq = nullptr;
    Label* effectTypeLabel = nullptr;
    ComboBox* effectType = nullptr;
    Label* presetsLabel = nullptr;
    ComboBox* presets = nullptr;
    CheckBox* crossfade = nullptr;
    EntrySpinner* crossfadeTime = nullptr;
    CheckBox* continuous = nullptr;
    CheckBox* playOnce = nullptr;
    CheckBox* dontCrossfadeFromSilence = nullptr;
    Label* switchLabel = nullptr;
    TesObjComboBox* switchLink = nullptr;

    Container* randomPanel = nullptr;
    RadioButtonCollector* playMode = nullptr;
    RadioButtonCollector* stepMode = nullptr;
    RadioButtonCollector* continuousType = nullptr;
    EntrySpinner* continuousDelay = nullptr;
    EntrySpinner* initialDelay = nullptr;
    EntrySpinner* delayJitter = nullptr;
    EntrySpinner* pitchRandomization = nullptr;
    EntrySpinner* volumeRandomization = nullptr;
    EntrySpinner* dontRepeat = nullptr;

    ScrollPane* syncPane = nullptr;
    SyncBusEditor* syncEditor = nullptr;
    Container* blendTracks = nullptr;
    Container* automations = nullptr;
    Container* sends = nullptr;
    CssContainer* childRows = nullptr;
    std::vector<Bitmap*> transport; // backward, play, pause, forward
    Container* valueGrid = nullptr;

    TesObjTreeCtrl* tree = nullptr;
};

// The effect kinds of the EffectType list, in item order (item data = index).
extern const char* const kEffectTypeNames[10];

// Builds the page into the centre's column and binds state.updatePage and
// state.applyPage; the controls live as long as the centre.
std::shared_ptr<BusPageControls> BuildBusPage(AlignSizer& centre, AudioWorkspaceState& state, TesObjTreeCtrl* tree);

void UpdateBusPage(BusPageControls& page, AudioWorkspaceState& state);
// The step is named after the label of the control the author changed
// (its key), or without one as its first command; what the controls leave
// as the object holds it writes nothing.
void ApplyBusPage(BusPageControls& page, AudioWorkspaceState& state, const char* label = nullptr);

// A row editor of element index of the live list, appended to its page list;
// its changes store the page, its remove button removes the element.
void AddSendRow(BusPageControls& page, AudioWorkspaceState& state, soundengine::AudioMixer& mixer, size_t index);
void AddBlendTrackRow(BusPageControls& page, AudioWorkspaceState& state, soundengine::MixBus& mix, size_t index);
// An automation row of the selection's live bus, mixer or container.
void AddAutomationRow(BusPageControls& page, AudioWorkspaceState& state, size_t index);
// The buttons' and the transport's handlers and the state's preview callback.
void ConnectPageActions(std::shared_ptr<BusPageControls> page, AudioWorkspaceState& state);

// The preview of the selection: the current container, or the last one
// through the current bus or effect; any earlier preview stops first. The
// value grid gets one row per game value the playing graph reads. The voice,
// or null when there is nothing to play.
soundengine::BusVoice* StartPreview(BusPageControls& page, AudioWorkspaceState& state, int32_t ms);
// Stops every preview, hides the blend tracks' play positions and empties
// the value grid.
void StopPreview(BusPageControls& page);
// Whether a preview plays; while one does, the value rows are fed to it.
bool PreviewPlays(BusPageControls& page);
void EmptyValueGrid(BusPageControls& page);
// Carries a changed game value into a playing graph; the caller holds the
// voice lock.
void SetValueInGraph(soundengine::AudioBus* node, int32_t valueId, float x);

// Whether the stored settings text is that of an Equalizer effect, read
// from the parsed text (either quote style).
bool IsEqualizerSettings(const std::string& stored);

// Runs the commands of one change as one undo step, named with the caption
// or, without one, as its first command; a failed one is logged by the
// command layer and the rest still run. The number that succeeded.
int32_t RunCommandGroup(const std::vector<TEditCommand>& commands, const wxString& caption);
