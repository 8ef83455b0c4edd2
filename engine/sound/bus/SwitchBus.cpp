/*
 * Plays one of several child busses, chosen by a game value, and changes between them at once, at
 * the end of the playing one, or with a crossfade. The children serve as templates: Instance
 * clones one, and the clones in current and next are what is rendered. RefreshValues brings in the
 * value and Render acts on it, so a change is heard from a later Render on. The value counts from
 * 1, and 0 means that no child plays.
 */
#include "data/schema/GameXmlIds.h"
#include "sound/bus/Containers.h"

#include <algorithm>
#include <cmath>

namespace soundengine {

std::unique_ptr<AudioBus> SwitchBus::Instance(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(children.size()) || !children[index]) return nullptr;
    std::unique_ptr<AudioBus> instance = children[index]->Clone();
    if (!instance) return nullptr;
    instance->parent = const_cast<SwitchBus*>(this);
    // A clone made after Start joins at the bus's present time instead of its own beginning.
    if (started) instance->Start(playTime);
    return instance;
}

void SwitchBus::SwitchTo() {
    current.reset();
    const auto index = static_cast<int32_t>(switchValue) - 1;
    current = Instance(index);
    currentIndex = index;
}

void SwitchBus::SelectWithFade() {
    // While a faded-in child is still in next, a further change of value waits; it is noticed once
    // the fade has moved next into current.
    if (next) return;
    const auto index = static_cast<int32_t>(switchValue) - 1;
    if (index < -1 || index >= static_cast<int32_t>(children.size()) || index == currentIndex) return;
    next = Instance(index);
    currentIndex = index;
    switchTime = playTime;
    // With contdcfs, a child that follows silence starts at full level instead of fading in.
    if (!current && contdcfs) {
        current = std::move(next);
        return;
    }
    crossfading = true;
}

// Asks the instance again for what it came short of; with cont a short
// instance is first replaced by a fresh one of the same child.
void SwitchBus::FillFrom(std::unique_ptr<AudioBus>& instance, int count) {
    std::fill(scratch, scratch + count, 0.0f);
    int filled = 0;
    // Starts at -1 so that the first pass runs; an instance that delivers 0 ends the loop, even
    // with cont.
    int last = -1;
    while (filled < count && instance && last != 0) {
        last = instance->Render(scratch + filled, count - filled, 0);
        filled += last;
        if (filled < count && cont && last > 0) {
            for (size_t i = 0; i < children.size(); ++i)
                if (children[i] && children[i]->objectId == instance->objectId) {
                    instance = Instance(static_cast<int32_t>(i));
                    break;
                }
        }
    }
}

void SwitchBus::MixFaded(std::unique_ptr<AudioBus>& instance, float* out, int count, float share) {
    if (!instance) return;
    FillFrom(instance, count);
    // FillFrom can replace the instance, and the replacement can be null.
    if (!instance) return;
    const float target = std::pow(10.0f, instance->volume / 20.0f) * share;
    const float left = std::clamp(1.0f - instance->pan, 0.0f, 1.0f);
    const float right = std::clamp(1.0f + instance->pan, 0.0f, 1.0f);
    // The gain moves to its target over 128 samples to avoid a click; a shorter block stores the
    // gain it reached. A pan of 0.5 gives left 0.5 and right 1.
    const float step = (target - instance->lastGain) / 128.0f;
    float g = instance->lastGain;
    for (int i = 0; i < count; ++i) {
        if (i < 128) g = instance->lastGain + step * static_cast<float>(i + 1);
        out[i] += scratch[i] * (i % 2 == 0 ? left : right) * g;
    }
    instance->lastGain = g;
}

int SwitchBus::Render(float* out, int count, int) {
    if (switchPending) {
        SwitchTo();
        switchPending = false;
    }
    const auto childCount = static_cast<int32_t>(children.size());
    if (!current) {
        if (!started && !cont) return 0;
        if (!cfade) {
            currentIndex = -1;
            const auto index = static_cast<int32_t>(switchValue) - 1;
            if (index >= -1 && index < childCount) SwitchTo();
        }
    }
    if (cfade) SelectWithFade();
    UpdateParameters();
    // count holds two samples per frame, hence the half.
    playTime += count * 0.5 / kBusRate;
    if (crossfading) {
        // cflen is in milliseconds, with at least 1 so the division holds. A quarter of the way
        // through, the square root gives both sides a share of 0.5.
        double t = (playTime - switchTime) / (std::max(cflen, 1) / 1000.0);
        if (!(t > 0)) t = 0;
        if (t < 1) {
            const auto in = static_cast<float>(std::sqrt(t));
            MixFaded(current, out, count, 1.0f - in);
            MixFaded(next, out, count, in);
            return count;
        }
        current = std::move(next);
        crossfading = false;
    }
    // Reports a full block though nothing was added, so that a bus without a chosen child is not
    // taken as ended.
    if (!current) return count;
    std::fill(scratch, scratch + count, 0.0f);
    const int n = current->Render(scratch, count, 0);
    for (int i = 0; i < n; ++i)
        out[i] += scratch[i] * current->gain;
    if (n >= count - 1 || !cont) return n;
    // An instance that delivers nothing ends the bus; the recursion below thus runs on an ever
    // smaller count.
    if (n == 0) return 0;
    if (contpo) {
        current.reset();
        return count;
    }
    // The value is looked at again here, so with cont and without cfade a change can take effect
    // when the playing instance runs out.
    SwitchTo();
    Render(out + n, count - n, 0);
    return count;
}

void SwitchBus::RefreshValues() {
    // An empty handle gives 0, which selects no child.
    switchValue = value.IsEmpty() ? 0.0f : value.GetFloat(xn::ValueFloat);
    for (auto& child : children)
        if (child) child->RefreshValues();
    if (current) current->RefreshValues();
    if (next) next->RefreshValues();
}

void SwitchBus::Start(double seconds) {
    started = true;
    playTime = seconds;
    if (current) current->Start(seconds);
    if (next) next->Start(seconds);
}

std::unique_ptr<AudioBus> SwitchBus::Clone() const {
    auto copy = std::make_unique<SwitchBus>();
    copy->cont = cont;
    copy->contpo = contpo;
    copy->contdcfs = contdcfs;
    copy->cfade = cfade;
    copy->cflen = cflen;
    copy->switchValue = switchValue;
    copy->value = value;
    CopyBaseTo(*copy);
    return copy;
}

} // namespace soundengine
