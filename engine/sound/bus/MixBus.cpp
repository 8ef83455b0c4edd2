/*
 * Mixes the audible children into one block and works out their gains anew each time.
 * RefreshValues copies game values into the automation records and blend tracks; Render then
 * applies them in a fixed order: automation writes volumes, volumes become gains, and blend tracks
 * scale those gains. Render reports the full count even when nothing sounds, so this container
 * does not end by itself.
 */
#include "sound/bus/MixBus.h"

#include "data/schema/GameXmlIds.h"

#include <algorithm>
#include <cmath>

namespace soundengine {

namespace {

// Parameters 5 and 6 (a random container's delay) belong to that container.
enum Parameter { kVolume = 0, kPan = 1, kPitch = 2, kLowPass = 3, kHighPass = 4 };

// 0 for x <= 0, the square root up to 1, then 1: crossfades keep their power.
float Ramp(float x) {
    if (x <= 0) return 0;
    return x <= 1 ? std::sqrt(x) : 1.0f;
}

void SetPanPitchOrFilter(AudioBus& bus, int parameter, float value) {
    switch (parameter) {
    case kPan:
        bus.pan = std::clamp(value, -1.0f, 1.0f);
        break;
    case kPitch:
        bus.pitch = std::clamp(value, -24.0f, 24.0f);
        break;
    case kLowPass:
        bus.lpf = std::clamp(value, 0.0f, 100.0f);
        break;
    case kHighPass:
        bus.hpf = std::clamp(value, 0.0f, 100.0f);
        break;
    default:
        break;
    }
}

} // namespace

// A tid of -1 addresses this container, any other a child by index; indices out of range and empty
// children are passed over.
void MixBus::Automate() {
    for (const AutomationRecord& record : automations) {
        const float value = record.Transformed();
        if (record.tid == -1) {
            if (record.t == kVolume) {
                gain = std::clamp(value, 0.0f, 2.0f);
                volume = 20.0f * std::log10(gain);
            } else {
                SetPanPitchOrFilter(*this, record.t, value);
            }
            continue;
        }
        if (record.tid < 0 || record.tid >= static_cast<int32_t>(children.size()) || !children[record.tid]) continue;
        AudioBus& child = *children[record.tid];
        if (record.t == kVolume) {
            child.gain = std::clamp(value, 0.0f, 2.0f);
            // Render rebuilds the child's gain from volume, so volume is what carries the
            // automation: 0.5 becomes -6.02 dB and then 0.5 again. The floor of -100 avoids the
            // logarithm of zero.
            child.volume = child.gain < 0.0001f ? -100.0f : 20.0f * std::log10(child.gain);
        } else {
            SetPanPitchOrFilter(child, record.t, value);
        }
    }
}

// Order decides: the fades asked for by mi and mo are tested before those made from overlaps with
// the neighbours. With mi, s 0.2, l 0.4 and bi 0.25 the fade-in spans 0.2 to 0.3, so k 0.225 gives
// Ramp(0.25) = 0.5.
float BlendFactor(const BlendPoint& point, const BlendPoint* previous, const BlendPoint* next, float k) {
    const float j = point.s, l = point.l;
    const bool overlapsPrevious = previous != nullptr && k < previous->s + previous->l;
    const float previousEnd = previous != nullptr ? previous->s + previous->l : 0.0f;
    if (point.mi && k < j + point.bi * l) return Ramp((k - j) / (point.bi * l));
    if (point.mo && k > j + point.bo * l) return 1.0f - Ramp((k - j - point.bo * l) / (l * (1.0f - point.bo)));
    if (point.mo) return !point.mi && overlapsPrevious ? Ramp((k - j) / (previousEnd - j)) : 1.0f;
    if (!point.mi && overlapsPrevious) return Ramp((k - j) / (previousEnd - j));
    // Reached only without mo. A point from 0 to 0.6 whose next one starts at 0.4 gives 1 -
    // Ramp(0.25) = 0.5 at k 0.45.
    if (next != nullptr && k > next->s) return 1.0f - Ramp((k - next->s) / (j + l - next->s));
    return 1.0f;
}

void MixBus::ApplyBlendTrack(const BlendTrack& track) {
    // A value of 30 in a range of 10 to 50 gives k 0.5; values outside the range give k below 0 or
    // above 1.
    const float k = (track.currentValue - track.minimum) / (track.maximum - track.minimum);
    for (size_t i = 0; i < track.points.size(); ++i) {
        const BlendPoint& point = track.points[i];
        if (point.id < 0 || point.id >= static_cast<int32_t>(children.size()) || !children[point.id]) continue;
        AudioBus& child = *children[point.id];
        if (k < point.s - 0.01f || k > point.s + point.l + 0.01f) {
            child.gain = 0;
            continue;
        }
        const BlendPoint* previous = i > 0 ? &track.points[i - 1] : nullptr;
        const BlendPoint* next = i + 1 < track.points.size() ? &track.points[i + 1] : nullptr;
        // Overwrites the gain from any earlier point or track, so for a child named more than once
        // the last one counts.
        child.gain = BlendFactor(point, previous, next, k) * std::pow(10.0f, child.volume / 20.0f);
    }
}

int MixBus::Render(float* out, int count, int) {
    Automate();
    UpdateParameters();
    for (auto& child : children)
        if (child) child->gain = std::pow(10.0f, child->volume / 20.0f);
    for (const BlendTrack& track : blendTracks)
        ApplyBlendTrack(track);
    // A child just silenced is still mixed while its lastGain is audible.
    for (auto& child : children)
        if (child && (child->gain >= 0.00001f || child->lastGain >= 0.00001f)) MixChild(*child, out, count, scratch);
    return count;
}

void MixBus::RefreshValues() {
    for (BlendTrack& track : blendTracks) {
        track.currentValue = track.value.GetFloat(xn::ValueFloat);
        track.minimum = static_cast<float>(track.value.GetInt(xn::ValueRandomMin));
        track.maximum = static_cast<float>(track.value.GetInt(xn::ValueRandomMax));
    }
    for (AutomationRecord& record : automations)
        record.Refresh();
    for (auto& child : children)
        if (child) child->RefreshValues();
}

std::unique_ptr<AudioBus> MixBus::Clone() const {
    auto copy = std::make_unique<MixBus>();
    copy->automations = automations;
    copy->blendTracks = blendTracks;
    CopyBaseTo(*copy);
    return copy;
}

} // namespace soundengine
