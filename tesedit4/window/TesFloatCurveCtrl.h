#pragma once

// A curve of 100 float samples in a float-list field with an int-list field
// marking its key samples. Setting a sample blends the samples between it
// and the keys on either side with the smoothstep.

#include "window/TesControl.h"

#include <cstdint>
#include <vector>

constexpr int32_t kCurveSampleCount = 100;

// After sample i changed: samples from the key before i to i and from i to
// the key after i follow h(t) = 3t² - 2t³ between their end values. Keys
// outside the vectors count as the first and last sample.
void BlendCurveAround(std::vector<float>& samples, const std::vector<int32_t>& keys, int32_t i);
// The sample under x in a control of width w; -1 when the control is too
// narrow to hold any (below 9 pixels the formula would divide by zero).
int32_t CurveSampleAt(int32_t x, int32_t w, int32_t count);
// The value for a pointer height y in a control of height h.
float CurveValueAt(int32_t y, int32_t h, float minimum, float maximum);

// The curve control: a left press or drag over a sample makes it a key at
// the pointer's height and re-blends its spans; the release writes both
// lists as one undo step. A right drag over an inner key removes it and
// writes at once.
class TesFloatCurveCtrl : public TesPanelCtrlBase {
public:
    TesFloatCurveCtrl();
    ~TesFloatCurveCtrl() override = default;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    bool ApplyToData() override;
    bool UpdateFromData() override;

    void SetRange(int32_t low, int32_t high);
    void SetKeyField(int32_t field) { keyField = field; }
    float GetSample(int32_t index) const;
    bool IsKey(int32_t index) const;
    void Reset();
    void Recompute(int32_t index) { BlendCurveAround(samples, keys, index); }
    int32_t GetHovered() const { return hovered; }
    bool IsModified() const { return modified; }

private:
    std::vector<float> samples;
    std::vector<int32_t> keys;
    int32_t sampleCount = kCurveSampleCount;
    float minimum = 0.0f;
    float maximum = 1.0f;
    int32_t hovered = -1;
    int32_t keyField = -1;
    bool modified = false;

    void SetHoveredSample(const Event& event);
    void RemoveKey();
};

// The undo caption of a curve edit: the translated caption with its first
// "%s" replaced by the object's translated table name and quoted name. The
// caption is never used as a format, so a translation with other "%"
// sequences cannot read past the arguments.
std::string CurveEditCaption(const std::string& caption, const std::string& tableName, const std::string& name);
