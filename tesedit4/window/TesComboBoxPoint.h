#pragma once

// A combo box bound to a point field: each item stands for one point, and
// an other-entry for any point not listed (choosing it writes nothing).

#include "window/ComboBox.h"
#include "window/TesControl.h"

#include <cstdint>
#include <vector>

struct PointChoice {
    int32_t index = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool isOther = false;
};

class TesComboBoxPoint : public ComboBox, public TesControl {
public:
    TesComboBoxPoint();
    ~TesComboBoxPoint() override = default;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void SetEnabled(bool on) override { ApplyEnabled(on); }
    bool ApplyToData() override;
    bool UpdateFromData() override;

    void AddPoint(const PointChoice& choice) { pointChoices.push_back(choice); }

private:
    std::vector<PointChoice> pointChoices;
};
