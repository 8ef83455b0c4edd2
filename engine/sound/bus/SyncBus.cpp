/*
 * Plays tracks placed on a timeline, with markers that loop, jump, change on the beat or raise
 * events, and automations that steer volume and filters. Render works in pieces: it looks for the
 * next jump, cuts the piece shortly after it, starts the tracks that begin there, applies the
 * automations and mixes the running instances. When a jump cuts a block, Start moves the position,
 * and the loop renders the remainder from the new place. The children are templates; StartTrack
 * clones them into running, where they stay until they end or a Start drops them. RefreshValues
 * supplies the game values that marker conditions and automations use.
 */
#include "sound/bus/SyncBus.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "sound/bus/SettingsDocument.h"

#include <algorithm>
#include <cmath>

namespace soundengine {

namespace {

// A linear gain, equal to -100 dB. An instance is skipped when both its new and its last gain lie
// below it.
constexpr float kSilent = 0.00001f;
constexpr int kTailSamples = 128;

std::vector<AudioEventListener>& Listeners() {
    // Created on first use, so listeners can be added during static initialisation.
    static std::vector<AudioEventListener> listeners;
    return listeners;
}

struct Beat {
    double time = 0;
    int32_t number = 0;
    double length = 0;
};

} // namespace

void AddAudioEventListener(AudioEventListener listener) {
    Listeners().push_back(std::move(listener));
}

bool SyncMarker::Holds() const {
    // A marker without a value has no condition and holds; an operator not listed below does not.
    if (value.IsEmpty()) return true;
    switch (o) {
    case OperatorEQ: return currentValue == v;
    case OperatorNEQ: return currentValue != v;
    case OperatorLE: return currentValue <= v;
    case OperatorL: return currentValue < v;
    case OperatorGE: return currentValue >= v;
    case OperatorG: return currentValue > v;
    default: return false;
    }
}

bool SyncBus::TimelineEnded() const {
    // The position must be strictly past the end of every track and marker. With neither, the
    // timeline counts as ended at once.
    for (const SyncTrack& track : tracks)
        if (!(position > track.p + track.l)) return false;
    for (const SyncMarker& marker : markers)
        if (!(position > marker.p + marker.len)) return false;
    return true;
}

void SyncBus::StartTrack(size_t index, double at) {
    const SyncTrack& track = tracks[index];
    // A track whose child index names no child is passed over without a sound.
    if (track.i < 0 || track.i >= static_cast<int32_t>(children.size()) || !children[track.i]) return;
    std::unique_ptr<AudioBus> instance = children[track.i]->Clone();
    if (!instance) return;
    instance->parent = this;
    instance->Start(at);
    // Keeps the lane, which automations address, and the track's index, which RenderInstances uses
    // to find its times; tracks must therefore not be reordered while instances run.
    running.push_back({false, track.t, static_cast<int32_t>(index), std::move(instance)});
}

void SyncBus::Start(double seconds) {
    // What is playing gets 128 more samples, kept in tail and mixed into the start of the next
    // piece, so that the old sound does not stop dead at a jump. This must precede the clearing of
    // running.
    if (!running.empty()) {
        std::fill(std::begin(tail), std::end(tail), 0.0f);
        for (Running& r : running) {
            AudioBus& instance = *r.instance;
            const float gain = std::pow(10.0f, instance.volume / 20.0f);
            if (gain < kSilent && instance.lastGain < kSilent) continue;
            std::fill(scratch, scratch + kTailSamples, 0.0f);
            const int n = instance.Render(scratch, kTailSamples, 0);
            for (int i = 0; i < n; ++i)
                tail[i] += scratch[i] * LinearPanGain(instance.pan, i) * gain;
            instance.lastGain = gain;
        }
        tailPending = true;
        while (!running.empty())
            running.pop_back();
    }
    position = seconds;
    // Starts the tracks already under way at the new position: with p = 2, l = 4 and s = 1,
    // starting at 3 enters the child at 2 seconds. A track that begins exactly here is left out,
    // because Render starts it and it would sound twice.
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].p < seconds && seconds < tracks[i].p + tracks[i].l) StartTrack(i, seconds - tracks[i].p + tracks[i].s);
}

double SyncBus::TargetOf(int32_t id, double fallback) const {
    for (const SyncMarker& marker : markers)
        if (marker.id == id) return marker.p;
    return fallback;
}

// The beats of the tempo marks from `from` on: the first beat (next) and the
// first beat that opens a measure (measure).
static void NextBeats(const std::vector<SyncMarker>& markers, double from, Beat& next, Beat& measure) {
    bool haveNext = false;
    std::vector<const SyncMarker*> tempos;
    // Marks with a zero or negative tempo, bar or beat are left out, as these are divisors below.
    for (const SyncMarker& marker : markers)
        if (marker.typ == SyncMarker::kTempo && marker.tem > 0 && marker.bar > 0 && marker.beat > 0)
            tempos.push_back(&marker);
    for (size_t m = 0; m < tempos.size(); ++m) {
        const SyncMarker& tempo = *tempos[m];
        const double end = m + 1 < tempos.size() ? tempos[m + 1]->p : INFINITY;
        const double length = (60.0 / tempo.tem) * (4.0 / tempo.bar);
        const double start = std::max(from, tempo.p);
        if (start >= end) continue;
        // The small subtraction keeps a beat that falls exactly on start from being rounded up to
        // the following one.
        auto k = static_cast<int64_t>(std::ceil((start - tempo.p) / length - 1e-9));
        // Times are computed from the mark instead of summed up, so rounding errors do not build
        // up. After the last mark end is infinite, and the return at beat 0 ends the loop.
        for (double time = tempo.p + k * length; time < end; ++k, time = tempo.p + k * length) {
            const auto number = static_cast<int32_t>(k % tempo.beat);
            if (!haveNext) {
                next = {time, number, length};
                haveNext = true;
            }
            if (number == 0) {
                measure = {time, 0, length};
                return;
            }
        }
    }
}

void SyncBus::Transition(const SyncMarker& area, double) {
    double target = TargetOf(area.tar, 0);
    Beat next, measure;
    NextBeats(markers, std::max(position, area.p), next, measure);
    double moment = position;
    switch (area.beat) {
    case SyncMarker::NextBeat:
        moment = next.time;
        break;
    case SyncMarker::NextMeasure:
        moment = measure.time;
        break;
    case SyncMarker::NextBeatToMatchingBeat:
        moment = next.time;
        // Lands on the same beat of the target's measure: if the next beat is number 3 and lasts
        // 0.5 s, the jump goes 1.5 s past the target marker.
        target += next.length * next.number;
        break;
    default:
        break;
    }
    // The earliest moment wins, and a transition also wins a tie with a jump found before it. A
    // jump to its own moment is dropped, since it would lead nowhere.
    if ((nextJump == -1 || moment <= nextJump) && target != moment) {
        nextJump = moment;
        jumpTarget = target;
    }
}

void SyncBus::FindJump(double dt) {
    const double at = position;
    // -1 stands for none in both fields; Render tests them separately.
    nextJump = jumpTarget = -1;
    for (const SyncMarker& marker : markers) {
        switch (marker.typ) {
        case SyncMarker::kLoopToStart:
            // Among the jumps still ahead the nearest is kept; at equal positions the one earlier
            // in the list stays.
            if (marker.p >= at && (nextJump == -1 || marker.p < nextJump)) {
                nextJump = marker.p;
                jumpTarget = 0;
            }
            break;
        case SyncMarker::kEvent:
            // Events are raised looking back over the last dt, not ahead. The listeners run inside
            // Render, so a slow one delays the sound.
            if (at - dt <= marker.p && marker.p <= at)
                for (const AudioEventListener& listener : Listeners())
                    listener(marker.value);
            break;
        case SyncMarker::kJump:
            if (marker.p >= at && (nextJump == -1 || marker.p < nextJump) && marker.Holds()) {
                nextJump = marker.p;
                // A target id that no marker has leaves the target found so far, or -1, which
                // Render takes as no jump.
                jumpTarget = TargetOf(marker.tar, jumpTarget);
            }
            break;
        case SyncMarker::kTransition:
            // The area counts as soon as it overlaps the coming piece, and Transition then picks
            // the moment.
            if (marker.p + marker.len >= at && marker.p < at + dt && marker.Holds()) Transition(marker, dt);
            break;
        default:
            break;
        }
    }
}

void SyncBus::Automate() {
    for (const AutomationRecord& record : automations) {
        const float value = record.Transformed();
        const auto apply = [&record, value](AudioBus& bus, bool floorVolume) {
            // The value is a linear gain: 2 gives about +6 dB and 0.5 about -6 dB. With
            // floorVolume a gain under 0.0001 becomes -100 dB, where the logarithm of 0 would give
            // minus infinity.
            if (record.t == 0) {
                bus.gain = std::clamp(value, 0.0f, 2.0f);
                bus.volume = floorVolume && bus.gain < 0.0001f ? -100.0f : 20.0f * std::log10(bus.gain);
            } else if (record.t == 3) {
                bus.lpf = std::clamp(value, 0.0f, 100.0f);
            } else if (record.t == 4) {
                bus.hpf = std::clamp(value, 0.0f, 100.0f);
            }
        };
        // A tid of -1 addresses this bus; other values address the running instances of that lane.
        if (record.tid == -1) {
            apply(*this, false);
            continue;
        }
        for (Running& r : running)
            if (r.lane == record.tid) apply(*r.instance, true);
    }
}

void SyncBus::RenderInstances(float* out, int part) {
    for (size_t k = 0; k < running.size();) {
        Running& r = running[k];
        AudioBus& instance = *r.instance;
        const SyncTrack& track = tracks[r.track];
        const float gain = std::pow(10.0f, instance.volume / 20.0f);
        if (gain < kSilent && instance.lastGain < kSilent) {
            // A silent instance is not rendered and so falls behind the timeline; the mark makes
            // it seek before it is heard again.
            r.reseek = true;
            ++k;
            continue;
        }
        if (r.reseek) {
            // At position 10, a track with p = 4 and s = 1 resumes at 7 seconds.
            instance.Start(std::max(position - track.p + track.s, 0.0));
            r.reseek = false;
        }
        std::fill(scratch, scratch + part, 0.0f);
        const int n = instance.Render(scratch, part, 0);
        // The gain runs from the last to the new value over 128 samples, so automation steps do
        // not click.
        const float step = (gain - instance.lastGain) / 128.0f;
        for (int i = 0; i < n; ++i) {
            const float g = i < 128 ? instance.lastGain + step * static_cast<float>(i) : gain;
            out[i] += scratch[i] * LinearPanGain(instance.pan, i) * g;
        }
        instance.lastGain = gain;
        // A short render means the child has ended. After an erase k stays, as the next instance
        // has moved into its place.
        if (n < part || position > track.p + track.l)
            running.erase(running.begin() + static_cast<ptrdiff_t>(k));
        else
            ++k;
    }
}

int SyncBus::Render(float* out, int count, int) {
    int offset = 0;
    int remaining = count;
    while (true) {
        // The piece's length in timeline seconds: 512 samples are 256 frames, about 5.8 ms at
        // pitch 1, and a higher pitch covers more of the timeline.
        const double dt = remaining * 0.5 / kBusRate * pitchFactor;
        if (TimelineEnded()) {
            // With looping set, loops = 0 repeats without end; otherwise the return of 0 reports
            // the bus as finished.
            if (!looping || (loops != 0 && loopsDone >= loops)) return 0;
            ++loopsDone;
            Start(0);
        }
        FindJump(dt);
        const double at = position;
        int part = remaining;
        // Ends the piece 16 frames after the jump and keeps it even, so left and right stay in
        // step. A jump 0.0099 s ahead at pitch 1 and 44100 Hz gives 453 frames, or 906 samples.
        if (nextJump != -1 && nextJump > at)
            part = std::min(remaining, 2 * static_cast<int>(std::ceil((nextJump - at) / pitchFactor * kBusRate + 16)));
        // A jump less than a millisecond away is taken now, before the tracks of this piece are
        // looked for.
        if (std::fabs(nextJump - at) < 0.001 && jumpTarget != -1) Start(jumpTarget);
        // The start counts as inside and the end as outside, so a track beginning on the border of
        // two adjoining pieces is started by the second one alone.
        for (size_t i = 0; i < tracks.size(); ++i)
            if (position <= tracks[i].p && tracks[i].p < position + dt) StartTrack(i, std::max(tracks[i].s, 0.0));
        // Runs after the tracks were started, so new instances have their automated volume from
        // the first sample on.
        Automate();
        position += dt;
        UpdateParameters();
        float* piece = out + offset;
        RenderInstances(piece, part);
        if (tailPending) {
            for (int i = 0; i < std::min(kTailSamples, part); ++i)
                piece[i] += tail[i];
            tailPending = false;
        }
        const int rest = remaining - part;
        if (rest == 0) return count;
        if (part >= 16) {
            // The last samples before the cut fade along a square, from 225/256 down to 1/256,
            // while the tail taken in Start carries the old sound on.
            for (int k = 1; k < 16; ++k)
                piece[part - 16 + k] *= static_cast<float>((16 - k) * (16 - k)) / 256.0f;
        } else {
            for (int i = 0; i < part; ++i)
                piece[i] *= (1.0f - static_cast<float>(i) / part) * (1.0f - static_cast<float>(i) / part);
        }
        if (jumpTarget != -1) Start(jumpTarget);
        offset += part;
        remaining = rest;
    }
}

void SyncBus::RefreshValues() {
    // Values are copied into the markers here, so Holds compares without a lookup while rendering.
    // Handles of another table leave currentValue as it is.
    for (SyncMarker& marker : markers)
        if (!marker.value.IsEmpty() && marker.value.GetRef().tableIndex == eValues)
            marker.currentValue = marker.value.GetInt(xn::ValueInt);
    for (AutomationRecord& record : automations)
        record.Refresh();
    for (Running& r : running)
        r.instance->RefreshValues();
}

std::unique_ptr<AudioBus> SyncBus::Clone() const {
    auto copy = std::make_unique<SyncBus>();
    // The timeline is copied here, while running instances and the position are not, so the copy
    // needs its own Start to begin elsewhere than its initial position.
    copy->tracks = tracks;
    copy->markers = markers;
    copy->automations = automations;
    CopyBaseTo(*copy);
    return copy;
}

void SyncBus::ReadSettings(const JsonValue& element, const TObjectVector& linked, const TTessarline* root) {
    // Markers and automations are read just when "tracks" is present. What is read is appended to
    // what the bus holds, so the call expects a fresh bus.
    if (Has(element, "tracks")) {
        for (const JsonValue& t : JsonArray(element, "tracks").GetArray())
            tracks.push_back({JsonNumber(t, "p"), JsonNumber(t, "l"), JsonNumber(t, "s"), JsonInt(t, "t"), JsonInt(t, "i")});
        for (const JsonValue& m : JsonArray(element, "markers").GetArray()) {
            SyncMarker& marker = markers.emplace_back();
            marker.typ = JsonInt(m, "typ");
            marker.p = JsonNumber(m, "p");
            marker.len = JsonNumber(m, "len");
            marker.n = JsonString(m, "n");
            marker.bi = JsonInt(m, "bi");
            marker.id = JsonInt(m, "id");
            marker.tar = JsonInt(m, "tar");
            marker.tem = JsonInt(m, "tem");
            marker.beat = JsonInt(m, "beat");
            marker.bar = JsonInt(m, "bar");
            // The test is needed because LinkedObject reads an absent "sx" as index 0 and would
            // tie the marker to the first linked object, giving it a condition it does not have.
            if (Has(m, "sx") || Has(m, "sid")) marker.value = LinkedObject(m, linked, root, eValues);
            // The operator is taken along with its operand; without "v" both keep their initial
            // values.
            if (Has(m, "v")) {
                marker.v = JsonInt(m, "v");
                marker.o = JsonInt(m, "o");
            }
        }
        if (Has(element, "auto")) ReadAutomations(JsonArray(element, "auto"), linked, root, automations);
    }
    if (Has(element, "volume")) ReadCommonSettings(element);
}

void SyncBus::WriteSettings(JsonValue& object, std::vector<TObjectId>& ids, JsonAllocator& allocator) const {
    AddType(object, "sync", allocator);
    JsonValue trackArray(rapidjson::kArrayType);
    for (const SyncTrack& track : tracks) {
        JsonValue t(rapidjson::kObjectType);
        AddNumber(t, "p", track.p, allocator);
        AddNumber(t, "l", track.l, allocator);
        AddNumber(t, "s", track.s, allocator);
        t.AddMember("i", track.i, allocator);
        t.AddMember("t", track.t, allocator);
        trackArray.PushBack(t, allocator);
    }
    object.AddMember("tracks", trackArray, allocator);
    JsonValue markerArray(rapidjson::kArrayType);
    for (const SyncMarker& marker : markers) {
        JsonValue m(rapidjson::kObjectType);
        m.AddMember("bar", marker.bar, allocator);
        m.AddMember("beat", marker.beat, allocator);
        AddNumber(m, "len", marker.len, allocator);
        m.AddMember("id", marker.id, allocator);
        m.AddMember("bi", marker.bi, allocator);
        // The name is copied into the document through the allocator, so the document does not
        // depend on the marker's string staying alive.
        m.AddMember("n", JsonValue(marker.n.c_str(), static_cast<rapidjson::SizeType>(marker.n.size()), allocator), allocator);
        AddNumber(m, "p", marker.p, allocator);
        m.AddMember("tar", marker.tar, allocator);
        m.AddMember("tem", marker.tem, allocator);
        m.AddMember("typ", marker.typ, allocator);
        // Left out for a marker without a value, which ReadSettings then leaves empty. Markers and
        // automations share ids, so an object used by both gets one position.
        if (!marker.value.IsEmpty()) m.AddMember("sx", IndexOfObjectId(marker.value, ids), allocator);
        m.AddMember("v", marker.v, allocator);
        m.AddMember("o", marker.o, allocator);
        markerArray.PushBack(m, allocator);
    }
    object.AddMember("markers", markerArray, allocator);
    object.AddMember("auto", WriteAutomations(automations, ids, allocator), allocator);
    AudioBus::WriteSettings(object, ids, allocator);
}

} // namespace soundengine
