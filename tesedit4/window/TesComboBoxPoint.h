#pragma once

// A combo box bound to a point field: each item stands for one point, and
// an other-entry for any point not listed (choosing it writes nothing).

#include "platform/Geometry.h"
#include "window/ComboBox.h"
#include "window/TesControl.h"

#include <cstdint>
#include <functional>
#include <string>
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

    // What the other-entry shows while it stands for a stored point that no
    // item lists (its own text otherwise); unset, it keeps its own text.
    std::function<std::string(const wxPoint&)> otherText;

private:
    std::vector<PointChoice> pointChoices;
    std::string otherLabel; // the other-entry's own text

    // The other-entry's text for the point, or its own for null.
    void ShowOther(const wxPoint* point);
};
