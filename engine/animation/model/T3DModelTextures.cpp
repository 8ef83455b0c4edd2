/*
 * Builds two lookup textures for the model's effects: a banded brightness ramp for toon shading
 * and a repeating noise picture. The ramp is computed on the CPU first and kept in m_toonRamp, so
 * it exists even with no graphics subsystem, while both textures need one.
 */
#include "animation/model/T3DModel.h"

#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TTexture.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

std::vector<float> ToonRamp(int32_t nuances) {
    std::vector<float> ramp(128, 1.0f);
    if (nuances <= 0 || nuances > 64) return ramp;
    // Only the lower 64 entries are banded: 4 nuances give steps of 16 holding 0, 1/3, 2/3 and 1.
    // With 5 the step is 12, so entries 60 to 63 keep the initial 1.
    const int32_t step = 64 / nuances;
    // One band has no steps between dark and light: it stays fully lit.
    const float last = nuances > 1 ? float(nuances - 1) : 1.0f;
    for (int32_t band = 0; band < nuances; ++band)
        for (int32_t j = band * step; j < (band + 1) * step; ++j)
            ramp[j] = nuances > 1 ? float(band) / last : 1.0f;
    return ramp;
}

void T3DModel::BuildToonRamp(int32_t nuances) {
    // The old texture goes first, so no outdated ramp stays beside the new band count when there
    // is no graphics subsystem.
    m_toonRampTexture.reset();
    m_effects.toonNuances = nuances;
    m_toonRamp = ToonRamp(nuances);
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics == nullptr) return;
    std::vector<float> texels(128 * 4);
    for (size_t j = 0; j < 128; ++j)
        for (size_t c = 0; c < 4; ++c)
            texels[j * 4 + c] = m_toonRamp[j];
    m_toonRampTexture.reset(graphics->CreateTexture());
    m_toonRampTexture->CreateFloat(128, 1);
    m_toonRampTexture->Upload(texels.data());
    m_toonRampTexture->SetSampling(false, kWrapClampToEdge, 0, 0, 0, 0);
}

void T3DModel::BuildNoiseTexture() {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics == nullptr) return;
    std::srand(unsigned(std::time(nullptr)));
    std::vector<uint8_t> texels(size_t(kPictureSize) * kPictureSize * 4);
    for (size_t i = 0; i < texels.size(); i += 4) {
        float v[4];
        float length = 0.0f;
        for (float& c : v) {
            c = float(std::rand()) / 2147483648.0f;
            length += c * c;
        }
        // Dividing by the length keeps each component within 0 to 1, which fits the byte
        // conversion; a draw of four zeros gives 0 instead of a division by zero.
        length = std::sqrt(length);
        for (size_t c = 0; c < 4; ++c)
            texels[i + c] = length > 0.0f ? uint8_t(v[c] / length * 255.0f) : 0;
    }
    m_noiseTexture.reset(graphics->CreateTexture());
    m_noiseTexture->Create(false, false, false, false, 4, kPictureSize, kPictureSize);
    m_noiseTexture->Upload(texels.data());
    m_noiseTexture->SetSampling(false, kWrapRepeat, 0, 0, 0, 0);
}
