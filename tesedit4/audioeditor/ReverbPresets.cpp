/*
 * Keeps a process-wide table of reverb presets as two parallel vectors and copies a chosen record
 * into the workspace's mixer when that is an effect. FillReverbPresets has to run first; until
 * then no index is in range. A record travels as id and value pairs through SetEffectParam, after
 * which the workspace's page callbacks run.
 */
#include "audioeditor/ReverbPresets.h"

#include "audioeditor/AudioWorkspace.h"
#include "audioeditor/EffectKnobs.h"
#include "sound/bus/AudioMixer.h"

#include <utility>

namespace {

std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}

std::vector<ReverbPreset>& Records() {
    static std::vector<ReverbPreset> records;
    return records;
}

// The effect parameter id of every field of a record, in record order.
std::vector<std::pair<int32_t, float>> ParametersOf(const ReverbPreset& p) {
    // The ids don't follow the record's order (gainLF is 13, between 3 and 4), so each value is
    // paired with its id by hand; a new field needs its own pair.
    return {{0, p.density},
            {1, p.diffusion},
            {2, p.gain},
            {3, p.gainHF},
            {13, p.gainLF},
            {4, p.decayTime},
            {5, p.decayHFRatio},
            {14, p.decayLFRatio},
            {6, p.reflectionsGain},
            {7, p.reflectionsDelay},
            {15, p.reflectionsPan[0]},
            {16, p.reflectionsPan[1]},
            {17, p.reflectionsPan[2]},
            {8, p.lateReverbGain},
            {9, p.lateReverbDelay},
            {18, p.lateReverbPan[0]},
            {19, p.lateReverbPan[1]},
            {20, p.lateReverbPan[2]},
            {21, p.echoTime},
            {22, p.echoDepth},
            {23, p.modulationTime},
            {24, p.modulationDepth},
            {10, p.airAbsorptionGainHF},
            {25, p.hfReference},
            {26, p.lfReference},
            {11, p.roomRolloffFactor},
            {12, float(p.decayHFLimit)}};
}

} // namespace

const std::vector<std::string>& ReverbPresetNames() { return Names(); }
const std::vector<ReverbPreset>& ReverbPresets() { return Records(); }

void FillReverbPresets() {
    // The names alone tell whether the table is filled, so names and records must be added
    // together.
    if (!Names().empty()) return;
    // The values are matched to the fields by position, so reordering ReverbPreset would silently
    // shift them.
    const ReverbPreset generic = {1.0f,   1.0f,   0.3162f, 0.8913f, 1.0f,   1.49f,   0.83f,   1.0f,    0.05f,
                                  0.007f, {0, 0, 0},       1.2589f, 0.011f, {0, 0, 0},       0.25f,   0.0f,
                                  0.25f,  0.0f,   0.9943f, 5000.0f, 250.0f, 0.0f,    1};
    Records().push_back(generic);
    Names().push_back("GENERIC");
}

void ApplyReverbPreset(AudioWorkspaceState& state, int32_t index) {
    if (!state.mixerInstance) return;
    auto* effect = dynamic_cast<soundengine::AudioEffect*>(state.mixerInstance.get());
    if (effect != nullptr && index >= 0 && index < int32_t(Records().size()))
        for (const auto& [id, value] : ParametersOf(Records()[size_t(index)]))
            SetEffectParam(effect, id, value);
    // Both callbacks are optional and also run when the index was out of range.
    if (state.applyPage) state.applyPage(0);
    if (state.updatePage) state.updatePage();
}
