/*
 * Turns an effect's kind into a panel of knobs, driven by static tables of parameter ids,
 * captions, defaults and ranges. Building the panel walks the table for the kind, drops rows meant
 * for the EAX reverb where they don't apply, and makes a knob for each parameter row. A knob
 * starts from the effect's stored parameter, and a move writes back through SetEffectParam before
 * the caller's callback runs. The effect's parameter list is the shared state, and the knobs keep
 * a plain pointer to the effect, so it must outlive them.
 */
#include "audioeditor/EffectKnobs.h"

#include "audioeditor/Knob.h"
#include "datalayer/EditorTranslation.h"
#include "platform/TMutex.h"
#include "sound/RunningContainers.h"
#include "sound/bus/AudioMixer.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssContainer.h"
#include "ui/toolkit/Label.h"

#include <vector>

namespace {

// A group heading starts a new row below it; kRowBreak alone starts one.
struct KnobSpec {
    // Matches the number in the effect's parameter list once any kEaxOnly offset is taken off; a
    // negative result is a layout row, whose numbers go unread.
    int32_t id;
    const char* caption;
    float fallback;
    float minimum;
    float maximum;
};

constexpr int32_t kHeading = -1;
constexpr int32_t kRowBreak = -2;
constexpr int32_t kEaxReverb = 1;
// Ids at or above this mark only the EAX reverb's knobs.
constexpr int32_t kEaxOnly = 1000;

// Serves both reverb kinds from one list, so the order here is the order on screen, and
// BuildEffectKnobs filters it.
const std::vector<KnobSpec>& ReverbKnobs() {
    static const std::vector<KnobSpec> knobs = {
        {0, "Density", 1, 0, 1},
        {1, "Diffusion", 1, 0, 1},
        {2, "Gain", 0.32f, 0, 1},
        {3, "GainHF", 0.89f, 0, 1},
        {kEaxOnly + 13, "GainLF", 1, 0, 1},
        {4, "Time", 1.49f, 0.1f, 20},
        {5, "HFRatio", 0.83f, 0.1f, 2},
        {kEaxOnly + 14, "LFRatio", 1, 0.1f, 2},
        {kHeading, "Reflections", 0, 0, 0},
        {6, "Gain", 0.05f, 0, 3.16f},
        {7, "Delay", 0.007f, 0, 0.3f},
        {kHeading, "LateReverb", 0, 0, 0},
        {8, "Gain", 1.26f, 0, 10},
        {9, "Delay", 0.011f, 0, 0.1f},
        {kEaxOnly + kHeading, "Echo", 0, 0, 0},
        {kEaxOnly + 21, "Time", 0.25f, 0.075f, 0.25f},
        {kEaxOnly + 22, "Depth", 0, 0, 1},
        {kEaxOnly + kHeading, "Modulation", 0, 0, 0},
        {kEaxOnly + 23, "Time", 0.25f, 0.04f, 4},
        {kEaxOnly + 24, "Depth", 0, 0, 1},
        {kRowBreak, "", 0, 0, 0},
        {10, "AirAbsorptionGainHF", 0.994f, 0.892f, 1},
        {kEaxOnly + 25, "HFRef", 5000, 1000, 20000},
        {kEaxOnly + 26, "LFRef", 250, 20, 1000},
        {11, "RoomRollofFactor", 0, 0, 10},
        {12, "HFLimit", 0, 0, 1},
    };
    return knobs;
}

const std::vector<KnobSpec>& TypeKnobs(int32_t kind) {
    static const std::vector<KnobSpec> none;
    // Indexed by the effect's kind, so the empty entries must stay to hold their places: 0 and 1
    // are answered by ReverbKnobs and 8 has no knobs. Kind 2 gives the list that starts with
    // Phase.
    static const std::vector<std::vector<KnobSpec>> byType = {
        {},
        {},
        {{28, "Phase", 90, -180, 180},
         {29, "Rate", 1.1f, 0, 10},
         {30, "Depth", 0.1f, 0, 1},
         {31, "Feedback", 0.25f, -1, 1},
         {32, "Delay", 0.016f, 0, 0.016f}},
        {{33, "Edge", 0.2f, 0, 1},
         {34, "Gain", 0.05f, 0.01f, 1},
         {35, "LPCutoff", 8000, 80, 24000},
         {36, "EqCenter", 3600, 80, 24000},
         {37, "EqBandWidth", 3600, 80, 24000}},
        {{38, "Delay", 0.1f, 0, 0.207f},
         {39, "LRDelay", 0.1f, 0, 0.404f},
         {40, "Damping", 0.5f, 0, 0.99f},
         {41, "Feedback", 0.5f, 0, 1},
         {42, "Spread", -1, -1, 1}},
        {{43, "Waveform", 1, 0, 1},
         {44, "Phase", 0, -180, 180},
         {45, "Rate", 0.27f, 0, 10},
         {46, "Depth", 1, 0, 1},
         {47, "Feedback", -0.5f, -1, 1},
         {48, "Delay", 0.002f, 0, 0.004f}},
        {{49, "Freq", 440, 0, 8000}, {50, "HPCutoff", 800, 0, 24000}, {51, "Waveform", 0, 0, 2}},
        {{52, "Attack", 0.06f, 0.0001f, 1},
         {53, "Release", 0.06f, 0.0001f, 1},
         {54, "Resonance", 1000, 2, 1000},
         {55, "PeakGain", 11.22f, 0.00003f, 31621}},
        {},
        {{56, "LowGain", 1, 0.126f, 7.943f},
         {57, "LowCutoff", 200, 50, 800},
         {58, "Mid1Gain", 1, 0.126f, 7.943f},
         {59, "Mid1Center", 500, 200, 3000},
         {60, "Mid1Width", 1, 0.01f, 1},
         {61, "Mid2Gain", 1, 0.126f, 7.943f},
         {62, "Mid2Center", 3000, 1000, 8000},
         {63, "Mid2Width", 1, 0.01f, 1},
         {64, "HighGain", 1, 0.126f, 7.943f},
         {65, "HighCutoff", 6000, 4000, 16000}},
    };
    if (kind == 0 || kind == kEaxReverb) return ReverbKnobs();
    // A negative or too large kind gets the empty list, which leaves a panel without knobs.
    return kind >= 0 && kind < int32_t(byType.size()) ? byType[size_t(kind)] : none;
}

AlignSizer* NewRow(AlignSizer& column) {
    auto* row = new AlignSizer(0);
    column.AddSizer(row);
    return row;
}

void AddKnob(AlignSizer& row, soundengine::AudioEffect& effect, const KnobSpec& spec, int32_t id,
             const std::function<void(int32_t)>& apply) {
    auto* knob = new Knob;
    row.Add(knob);
    soundengine::AudioEffect* live = &effect;
    knob->onChange.push_back([live, id, apply](double value) {
        SetEffectParam(live, id, float(value));
        if (apply) apply(0);
    });
    knob->caption = tr(spec.caption);
    // Plain assignment doesn't run onChange, so building the panel doesn't call apply.
    knob->value = GetEffectParam(&effect, id, spec.fallback);
    // The HF limit is a switch: the knob keeps its own 0 to 1.
    if (id == 12) return;
    knob->minValue = spec.minimum;
    knob->maxValue = spec.maximum;
}

} // namespace

void SetEffectParam(soundengine::AudioEffect* effect, int32_t id, float value) {
    if (effect == nullptr) return;
    bool found = false;
    for (auto& [number, stored] : effect->parameters) {
        if (number != id) continue;
        stored = value;
        found = true;
    }
    if (!found) effect->parameters.emplace_back(id, value);
    ContainerVoices& running = RunningContainers();
    TMutexLocker hold(&running.lock);
    // The lock covers both the check and Apply, so the voice list can't change between them for
    // code that takes the same lock.
    if (!running.voices.empty()) effect->Apply();
}

float GetEffectParam(soundengine::AudioEffect* effect, int32_t id, float fallback) {
    if (effect != nullptr)
        for (const auto& [number, stored] : effect->parameters)
            if (number == id) return stored;
    // Does nothing for a null effect, so the caller just gets the fallback.
    SetEffectParam(effect, id, fallback);
    return fallback;
}

void BuildEffectKnobs(Container& list, soundengine::AudioEffect& effect, const std::function<void(int32_t)>& apply) {
    auto* panel = new CssContainer("");
    panel->SetSkinClass("blendcontainer");
    auto* outer = new AlignSizer(1);
    panel->SetSizer(outer);
    auto* inner = new Container("");
    auto* column = new AlignSizer(1);
    inner->SetSizer(column);
    outer->Add(inner);
    // The list must already have an AlignSizer, as the cast isn't checked at run time.
    static_cast<AlignSizer*>(list.GetSizer())->Add(panel);
    AlignSizer* row = NewRow(*column);
    for (const KnobSpec& spec : TypeKnobs(effect.kind)) {
        // The offset also marks headings: kEaxOnly + kHeading is 999, so the test starts at 998
        // and the subtraction gives -1 back. Id 1013 becomes 13 in the same way, while a plain 12
        // stays 12.
        const bool eaxOnly = spec.id >= kEaxOnly - 2;
        if (eaxOnly && effect.kind != kEaxReverb) continue;
        const int32_t id = eaxOnly ? spec.id - kEaxOnly : spec.id;
        if (id == kHeading) {
            column->Add(new Label(tr(spec.caption)));
            row = NewRow(*column);
            continue;
        }
        if (id == kRowBreak) {
            row = NewRow(*column);
            continue;
        }
        AddKnob(*row, effect, spec, id, apply);
    }
}
