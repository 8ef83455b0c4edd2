#pragma once

// The named reverb presets of the Audio page's Presets list: one record of
// the 27 reverb properties each, filled once per process, and the step that
// writes a preset into the selected effect.

#include <cstdint>
#include <string>
#include <vector>

struct AudioWorkspaceState;

struct ReverbPreset {
    float density, diffusion, gain, gainHF, gainLF, decayTime, decayHFRatio, decayLFRatio;
    float reflectionsGain, reflectionsDelay, reflectionsPan[3];
    float lateReverbGain, lateReverbDelay, lateReverbPan[3];
    float echoTime, echoDepth, modulationTime, modulationDepth;
    float airAbsorptionGainHF, hfReference, lfReference, roomRolloffFactor;
    int32_t decayHFLimit;
};

// The process-wide table, names and records in step; FillReverbPresets adds
// them only while the table is empty.
const std::vector<std::string>& ReverbPresetNames();
const std::vector<ReverbPreset>& ReverbPresets();
void FillReverbPresets();

// Writes preset i into the selected effect, then stores and rebuilds the
// page; nothing without a mixer, no parameter for a bus that is no effect.
void ApplyReverbPreset(AudioWorkspaceState& state, int32_t index);
