/*
 * Plays clones of its children, held in instances, and mixes them into the block. Each Render
 * first lets StartOrContinue decide by time whether PlayNext starts a child, then mixes the
 * instances, oldest first, and drops those that end or have faded out. ctype sets how a continuous
 * container goes on: 0 overlaps, 1 leaves a gap, 2 chains child to child, 3 cuts at a fixed
 * interval. PlayHistory steers the choice of the next child.
 */
#include "data/schema/GameXmlIds.h"
#include "sound/bus/Containers.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace soundengine {

// xorshift64*, one state per thread.
float ContainerRandom(float x) {
    // A xorshift state of zero would stay zero, hence the constant; the variable's own location
    // makes threads differ.
    thread_local uint64_t state = 0x9E3779B97F4A7C15ull ^ reinterpret_cast<uintptr_t>(&state);
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    const uint64_t r = state * 0x2545F4914F6CDD1Dull;
    return x * static_cast<float>(static_cast<double>(r >> 11) * (1.0 / 9007199254740992.0));
}

std::vector<int32_t>& PlayHistory(int32_t objectId) {
    static std::unordered_map<int32_t, std::vector<int32_t>> histories;
    return histories[objectId];
}

void RandomBus::PlayNext(bool stopOthers) {
    if (stopOthers)
        while (!instances.empty())
            instances.pop_back();
    std::vector<int32_t>& history = PlayHistory(objectId.objectId);
    const auto count = static_cast<int32_t>(children.size());
    // Leaves at least one child free, or the redraw loop below would not end: with 3 children,
    // dontrp 5 becomes 2, and a history of 0 and 2 leaves 1.
    dontrp = std::min(dontrp, count - 1);
    int32_t r = 0;
    if (random) {
        r = static_cast<int32_t>(ContainerRandom(static_cast<float>(count) - 0.001f));
        while (static_cast<int32_t>(history.size()) > std::max(dontrp, 0))
            history.erase(history.begin());
        while (std::find(history.begin(), history.end(), r) != history.end())
            r = static_cast<int32_t>(ContainerRandom(static_cast<float>(count) - 0.001f));
    } else if (!history.empty()) {
        r = history.back() + 1 == count ? 0 : history.back() + 1;
        history.clear();
    }
    // Recorded even if the child is empty, so a sequence moves past it.
    history.push_back(r);
    std::unique_ptr<AudioBus> instance = children[r] ? children[r]->Clone() : nullptr;
    if (!instance) return;
    instance->parent = this;
    instance->RefreshValues();
    crossfadeTime = 0;
    // Replaces the child's own value: pitchr 2 gives -2 to 2, and volr 6 below gives a volume of
    // -6 to 0 dB.
    if (pitchr != 0) instance->pitch = static_cast<float>((ContainerRandom(2) - 1) * pitchr);
    if (volr != 0) instance->volume = static_cast<float>(-ContainerRandom(1) * volr);
    instances.push_back(std::move(instance));
}

void RandomBus::StartOrContinue(double dt) {
    if (startPending) {
        if (!continuous) {
            PlayNext(true);
            startPending = false;
        } else if (ctype == 1 && !(elapsed > delay)) {
            elapsed += dt;
        } else {
            startPending = false;
            Restart();
        }
        return;
    }
    if (!continuous) return;
    switch (ctype) {
    case 0:
        if (elapsed > cdelay) {
            PlayNext(false);
            elapsed = 0;
        }
        elapsed += dt;
        break;
    case 1:
        if (elapsed > cdelay + jitterOffset) Restart();
        // Time counts only while nothing plays, so the wait is silence between children: cdelay 1
        // and jitter 0.5 give 1 to 1.5 seconds.
        if (instances.empty()) elapsed += dt;
        break;
    case 3:
        // Restarting the count keeps one child per delay.
        if (elapsed > cdelay) {
            PlayNext(true);
            elapsed = 0;
        }
        elapsed += dt;
        break;
    default:
        break;
    }
}

bool RandomBus::MixFading(float* out, int n, float gain, const float pans[2], double dt) {
    // At most half of cdelay, so an older child is gone before the next one starts and a single
    // crossfadeTime serves. With cdelay 1 the fade lasts 0.5 seconds; at 0.375 the factor is
    // sqrt(0.25) = 0.5.
    const double length = std::min(0.5 * cdelay, 1.0);
    const auto faded = [&](double t) {
        const double x = 1.0 - t / length;
        return x > 0 ? static_cast<float>(gain * std::sqrt(x)) : 0.0f;
    };
    const float start = faded(crossfadeTime);
    crossfadeTime += static_cast<float>(dt);
    const float end = std::max(faded(crossfadeTime), 0.0f);
    const float step = (end - start) / static_cast<float>(std::max(n, 1));
    float g = start;
    for (int j = 0; j < n; ++j, g += step)
        out[j] += scratch[j] * pans[j % 2] * g;
    return start > 0;
}

int RandomBus::Render(float* out, int count, int) {
    if (children.empty()) return 0;
    UpdateParameters();
    const double dt = count * 0.5 / kBusRate;
    StartOrContinue(dt);
    // Returning the full count keeps a continuous container going through its gaps.
    if (instances.empty()) return continuous ? count : 0;
    int done = 0;
    int chained = 0; // children that came short at once cannot chain forever
    for (size_t k = 0; k < instances.size();) {
        AudioBus& instance = *instances[k];
        const bool newest = k + 1 == instances.size();
        const float gain = std::pow(10.0f, instance.volume / 20.0f);
        instance.gain = gain;
        const int wanted = count - done;
        std::fill(scratch, scratch + wanted, 0.0f);
        const int n = instance.Render(scratch, wanted, 0);
        const float pans[2] = {LinearPanGain(instance.pan, 0), LinearPanGain(instance.pan, 1)};
        bool keep = true;
        if (!newest) {
            keep = MixFading(out, n, gain, pans, dt);
        } else {
            for (int j = 0; j < n; ++j)
                out[done + j] += scratch[j] * pans[(done + j) % 2] * gain;
        }
        if (n < wanted) {
            instances.erase(instances.begin() + static_cast<ptrdiff_t>(k));
            // A child that ends after 300 of 1024 floats leaves the other 724 to its successor in
            // the same block, from out[300] on. The erase above has destroyed instance, so it must
            // not be used from here.
            if (newest && ctype == 2 && continuous && chained++ < static_cast<int>(children.size())) {
                PlayNext(true);
                done += n;
                k = 0;
                continue;
            }
            if (!continuous) return n;
            continue;
        }
        if (!keep) {
            instances.erase(instances.begin() + static_cast<ptrdiff_t>(k));
            continue;
        }
        ++k;
    }
    return count;
}

// Only running instances need this; PlayNext refreshes each new one.
void RandomBus::RefreshValues() {
    for (auto& instance : instances)
        instance->RefreshValues();
}

// Copies the settings, not the playing state: the copy begins with no instances and startPending
// set.
std::unique_ptr<AudioBus> RandomBus::Clone() const {
    auto copy = std::make_unique<RandomBus>();
    copy->random = random;
    copy->continuous = continuous;
    copy->ctype = ctype;
    copy->cdelay = cdelay;
    copy->delay = delay;
    copy->jitter = jitter;
    copy->dontrp = dontrp;
    copy->pitchr = pitchr;
    copy->volr = volr;
    CopyBaseTo(*copy);
    return copy;
}

} // namespace soundengine
