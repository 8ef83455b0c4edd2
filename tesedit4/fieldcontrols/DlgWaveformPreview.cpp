/*
 * Fills the dialog only after the file has proved to give samples, and plays it from the place a
 * click asks for. The constructor returns early for a file it cannot use, which leaves hasAudio
 * false and view null. Otherwise the registered factory makes the waveform and gets a callback
 * that leads through PlayFromMs and PlayFrom to voices, which plays a copy of source.
 */
#include "fieldcontrols/DlgWaveformPreview.h"

#include "datalayer/EditorTranslation.h"
#include "platform/Log.h"
#include "sound/bus/AudioSourceBus.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Label.h"

namespace {

constexpr float kViewHeight = 160;
constexpr float kDialogHeight = 300;

// Built at the first call, so a factory registered during static initialisation of another file
// finds it ready.
WaveformViewFactory& ViewFactory() {
    static WaveformViewFactory factory;
    return factory;
}

// A header without samples (a cut file) is no audio to show: a copy of the
// source is read, so the dialog's own starts at the beginning.
bool GivesSamples(const std::string& path) {
    soundengine::AudioSourceBus probe;
    float samples[128];
    return probe.SetSource(path) > 0 && probe.ReadSamples(samples, 128) > 0;
}

} // namespace

void SetWaveformViewFactory(WaveformViewFactory factory) { ViewFactory() = std::move(factory); }

DlgWaveformPreview::DlgWaveformPreview(const std::string& path, BaseContainer* root)
    : Dialog(""), source(std::make_unique<soundengine::AudioSourceBus>()) {
    const float rootWidth = root != nullptr ? root->GetSize().width : 0;
    SetRect({0, 0, 0.8f * rootWidth, kDialogHeight * UiScale()});
    SetTitle(tr("Preview"));
    auto* column = new AlignSizer(1);
    SetSizer(column);
    if (source->SetSource(path) <= 0 || source->decoder == nullptr || source->decoder->channels <= 0) return;
    if (!GivesSamples(path)) return;
    hasAudio = true;
    if (ViewFactory()) view = ViewFactory()(path, [this](int32_t ms) { return PlayFromMs(ms); });
    // A registered factory that returns null ends here too, so view is set whenever hasAudio is.
    if (view == nullptr) {
        Log(0, L"No waveform view is registered");
        view = new Component("waveform");
    }
    view->SetMinSize(kUnsetSize, kViewHeight);
    column->Add(view, -1, 0);
    column->Add(new Label(source->GetInfo()), -1, 0);
    auto* buttons = new AlignSizer(0);
    column->AddSizer(buttons, -1, 0);
    auto* close = new Button(tr("Close"));
    close->clickHandlers.push_back([this] { Close(1); });
    buttons->Add(close, -1, 0);
}

DlgWaveformPreview::~DlgWaveformPreview() { voices.StopAll(); }

soundengine::BusVoice* DlgWaveformPreview::PlayFrom(int64_t frame) {
    return hasAudio ? voices.Play(*source, frame) : nullptr;
}

soundengine::BusVoice* DlgWaveformPreview::PlayFromMs(int32_t ms) {
    const int rate = source->decoder != nullptr ? source->decoder->sampleRate : 0;
    // 1500 ms at a rate of 44100 is frame 66150, and a zero or negative time starts at frame 0.
    // The product is taken in 64 bits because at that rate 32 bits would overflow after about 48
    // seconds.
    return PlayFrom(ms > 0 ? int64_t(ms) * rate / 1000 : 0);
}
