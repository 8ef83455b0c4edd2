#include "fieldcontrols/DlgWaveformPreview.h"

#include "datalayer/EditorTranslation.h"
#include "sound/bus/AudioSourceBus.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kViewHeight = 160;
constexpr float kDialogHeight = 300;
constexpr uint32_t kWaveColour = 0x00C08040;

} // namespace

bool AudioWaveformComponent::Load(soundengine::AudioSourceBus& source, int channels) {
    peaks.clear();
    frames = 0;
    if (channels <= 0) return false;
    std::vector<float> block(size_t(kFramesPerPeak * channels));
    for (;;) {
        const int got = source.ReadSamples(block.data(), int(block.size()));
        if (got <= 0) break;
        float peak = 0;
        for (int i = 0; i < got; ++i)
            peak = std::max(peak, std::fabs(block[size_t(i)]));
        peaks.push_back(peak);
        frames += got / channels;
        if (got < int(block.size())) break;
    }
    return frames > 0;
}

int64_t AudioWaveformComponent::FrameAt(float px) const {
    if (width <= 0 || frames <= 0) return 0;
    const float fraction = std::min(std::max(px / width, 0.0f), 1.0f);
    return std::min<int64_t>(int64_t(double(fraction) * double(frames)), frames - 1);
}

bool AudioWaveformComponent::HandleEvent(Event* event) {
    if (event->type == kEventLeftDown && playFrom) {
        playFrom(FrameAt(float(event->x)));
        return true;
    }
    return Component::HandleEvent(event);
}

void AudioWaveformComponent::Draw() {
    if (peaks.empty() || width <= 0) return;
    const UiPoint& at = DrawOffset();
    const float middle = height / 2;
    for (int32_t column = 0; column < int32_t(width); ++column) {
        const size_t first = size_t(double(column) / width * double(peaks.size()));
        const size_t last = std::max(first + 1, size_t(double(column + 1) / width * double(peaks.size())));
        float peak = 0;
        for (size_t i = first; i < last && i < peaks.size(); ++i)
            peak = std::max(peak, peaks[i]);
        const int32_t half = std::max(1, int32_t(peak * middle));
        UiFillRect(int32_t(at.x) + column, int32_t(at.y + middle) - half, 1, 2 * half, kWaveColour, 1.0f);
    }
}

DlgWaveformPreview::DlgWaveformPreview(const std::string& path, BaseContainer* root)
    : Dialog(""), source(std::make_unique<soundengine::AudioSourceBus>()) {
    const float rootWidth = root != nullptr ? root->GetSize().width : 0;
    SetRect({0, 0, 0.8f * rootWidth, kDialogHeight * UiScale()});
    SetTitle(tr("Preview"));
    auto* column = new AlignSizer(1);
    SetSizer(column);
    view = new AudioWaveformComponent;
    view->SetMinSize(kUnsetSize, kViewHeight);
    column->Add(view, -1, 0);
    if (source->SetSource(path) <= 0 || !view->Load(*source, source->decoder->channels)) return;
    hasAudio = true;
    view->playFrom = [this](int64_t frame) { PlayFrom(frame); };
    column->Add(new Label(source->GetInfo()), -1, 0);
    auto* buttons = new AlignSizer(0);
    column->AddSizer(buttons, -1, 0);
    auto* close = new Button(tr("Close"));
    close->clickHandlers.push_back([this] { Close(1); });
    buttons->Add(close, -1, 0);
}

DlgWaveformPreview::~DlgWaveformPreview() { voices.StopAll(); }

void DlgWaveformPreview::PlayFrom(int64_t frame) {
    if (hasAudio) voices.Play(*source, frame);
}
